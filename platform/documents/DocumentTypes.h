#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <vector>

// One kind of file the program reads or writes.
struct DocumentType {
    QString name;           // the type name a document of this kind carries ("JPEG Image", "public.png")
    QString identifier;     // the uniform type identifier ("public.jpeg")
    QStringList aliases;    // older names of the same type ("Portable Network Graphics Image")
    QString displayName;    // shown to the user ("JPEG image")
    QStringList extensions; // lower case; the first is the one written
    QStringList mimeTypes;
    bool readable = false;
    bool writable = false;

    // True when `typeName` is this type's name, identifier or one of its aliases.
    bool answersTo(const QString& typeName) const;
};

// The table of document types, as the application information resource declares them.
// Every look-up takes any of a type's names: its name, its identifier or an alias.
class DocumentTypes {
public:
    DocumentTypes() = default;
    explicit DocumentTypes(std::vector<DocumentType> types);

    // Reads the "DocumentTypes" array of the application information. Entries without a
    // name or without extensions are skipped with `error` describing the first one.
    static DocumentTypes fromJson(const QJsonArray& array, QString* error = nullptr);

    const std::vector<DocumentType>& all() const { return types_; }
    bool isEmpty() const { return types_.empty(); }

    const DocumentType* find(const QString& typeName) const;
    const DocumentType* forExtension(const QString& extension) const;
    const DocumentType* forMimeType(const QString& mimeType) const;

    // The type name of a file: by its extension, else by what its contents look like.
    // Empty when the program declares no such type.
    QString typeForFile(const QString& path) const;
    QString typeForExtension(const QString& extension) const;

    bool isReadable(const QString& typeName) const;
    bool isWritable(const QString& typeName) const;
    bool sameType(const QString& a, const QString& b) const;

    // Names of the readable types, and identifiers of the writable ones, in table order.
    QStringList readableTypes() const;
    QStringList writableTypes() const;

    QStringList extensions(const QString& typeName) const;
    QString preferredExtension(const QString& typeName) const;
    QString identifier(const QString& typeName) const;
    QString displayName(const QString& typeName) const;

    // Every extension the program can open, and the open panel's filters built from them.
    QStringList readableExtensions() const;
    QStringList openPanelNameFilters() const;

private:
    std::vector<DocumentType> types_;
};
