/*
 * Holds the table of document types and answers questions about it by scanning it in order, so
 * when two types match, the earlier one wins. Most queries take a type name in any of its forms,
 * resolve it through find, and give an empty or false answer when it is unknown. Extensions and
 * MIME types are stored in lower case by fromJson, and lookups lower their argument to match.
 * Files are matched by extension first and by content only if that fails.
 */
#include "documents/DocumentTypes.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QMimeDatabase>

namespace {

// Reads a JSON array of strings. A value that is not an array gives an empty list, and items that
// are blank or not strings are dropped: [" TXT ", "", 3] with lowerCase becomes ["txt"].
QStringList stringList(const QJsonValue& value, bool lowerCase = false)
{
    QStringList out;
    for (const QJsonValue& item : value.toArray()) {
        const QString text = item.toString().trimmed();
        if (!text.isEmpty())
            out << (lowerCase ? text.toLower() : text);
    }
    return out;
}

QString withoutLeadingDot(const QString& extension)
{
    return extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
}

} // namespace

bool DocumentType::answersTo(const QString& typeName) const
{
    // The comparison is case-sensitive. The empty name is refused first, so it cannot match a type
    // whose identifier is empty.
    return !typeName.isEmpty() && (typeName == name || typeName == identifier || aliases.contains(typeName));
}

DocumentTypes::DocumentTypes(std::vector<DocumentType> types)
    : types_(std::move(types))
{
}

// Builds the table from JSON, keeping the usable entries even when others are rejected. Extensions
// must be listed without a dot, because forExtension strips it only from the text it is asked
// about.
DocumentTypes DocumentTypes::fromJson(const QJsonArray& array, QString* error)
{
    std::vector<DocumentType> types;
    int index = 0;
    for (const QJsonValue& value : array) {
        const QJsonObject entry = value.toObject();
        DocumentType type;
        type.name = entry.value(QStringLiteral("name")).toString();
        // The name stands in when the identifier is missing or not a string; displayName below
        // works the same way. The name must therefore be read first.
        type.identifier = entry.value(QStringLiteral("identifier")).toString(type.name);
        type.aliases = stringList(entry.value(QStringLiteral("aliases")));
        type.displayName = entry.value(QStringLiteral("displayName")).toString(type.name);
        type.extensions = stringList(entry.value(QStringLiteral("extensions")), true);
        type.mimeTypes = stringList(entry.value(QStringLiteral("mimeTypes")), true);
        type.readable = entry.value(QStringLiteral("readable")).toBool();
        type.writable = entry.value(QStringLiteral("writable")).toBool();
        if (type.name.isEmpty() || type.extensions.isEmpty()) {
            // Only the first rejected entry is described, and only if the caller passes in an
            // empty string. The index counts from 0 and includes rejected entries, so it gives the
            // position in the JSON array.
            if (error && error->isEmpty())
                *error = QStringLiteral("document type %1 has no name or no extensions").arg(index);
        } else {
            types.push_back(std::move(type));
        }
        ++index;
    }
    return DocumentTypes(std::move(types));
}

// The pointer refers into types_, so it must not outlive this table.
const DocumentType* DocumentTypes::find(const QString& typeName) const
{
    for (const DocumentType& type : types_)
        if (type.answersTo(typeName))
            return &type;
    return nullptr;
}

const DocumentType* DocumentTypes::forExtension(const QString& extension) const
{
    // ".TXT", "TXT" and "txt" all look for "txt". A file name without a suffix gives an empty
    // string, which ends the search at once.
    const QString wanted = withoutLeadingDot(extension).toLower();
    if (wanted.isEmpty())
        return nullptr;
    for (const DocumentType& type : types_)
        if (type.extensions.contains(wanted))
            return &type;
    return nullptr;
}

const DocumentType* DocumentTypes::forMimeType(const QString& mimeType) const
{
    const QString wanted = mimeType.toLower();
    for (const DocumentType& type : types_)
        if (type.mimeTypes.contains(wanted))
            return &type;
    return nullptr;
}

QString DocumentTypes::typeForExtension(const QString& extension) const
{
    const DocumentType* type = forExtension(extension);
    return type ? type->name : QString();
}

QString DocumentTypes::typeForFile(const QString& path) const
{
    if (const DocumentType* type = forExtension(QFileInfo(path).suffix()))
        return type->name;
    // A file without a known extension: look at its first bytes.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    // The exact MIME type is tried before its direct parents, so a specific type is preferred to a
    // general one. A file recognised as some special kind of text can still reach a type that
    // lists only text/plain. The result may be a type that is not readable; callers check that
    // separately.
    if (const DocumentType* type = forMimeType(mime.name()))
        return type->name;
    for (const QString& parent : mime.parentMimeTypes())
        if (const DocumentType* type = forMimeType(parent))
            return type->name;
    return QString();
}

bool DocumentTypes::isReadable(const QString& typeName) const
{
    const DocumentType* type = find(typeName);
    return type && type->readable;
}

bool DocumentTypes::isWritable(const QString& typeName) const
{
    const DocumentType* type = find(typeName);
    return type && type->writable;
}

bool DocumentTypes::sameType(const QString& a, const QString& b) const
{
    // Equal names count as the same type even when the table does not know them, but two empty
    // names do not. Otherwise `a` is resolved and `b` must be another form of it: for a type named
    // "Text" with the alias "Plain", "Plain" and "Text" are the same.
    if (a == b)
        return !a.isEmpty();
    const DocumentType* type = find(a);
    return type && type->answersTo(b);
}

QStringList DocumentTypes::readableTypes() const
{
    QStringList names;
    for (const DocumentType& type : types_)
        if (type.readable)
            names << type.name;
    return names;
}

QStringList DocumentTypes::writableTypes() const
{
    // These are identifiers, whereas readableTypes gives names. Both can be passed back to the
    // lookups here, but they should not be compared directly as strings.
    QStringList identifiers;
    for (const DocumentType& type : types_)
        if (type.writable)
            identifiers << type.identifier;
    return identifiers;
}

QStringList DocumentTypes::extensions(const QString& typeName) const
{
    const DocumentType* type = find(typeName);
    return type ? type->extensions : QStringList();
}

QString DocumentTypes::preferredExtension(const QString& typeName) const
{
    const DocumentType* type = find(typeName);
    // The first extension listed is the preferred one. fromJson guarantees that there is one; a
    // type passed straight to the constructor must have one as well.
    return type ? type->extensions.first() : QString();
}

QString DocumentTypes::identifier(const QString& typeName) const
{
    const DocumentType* type = find(typeName);
    return type ? type->identifier : QString();
}

QString DocumentTypes::displayName(const QString& typeName) const
{
    const DocumentType* type = find(typeName);
    // The text from the table is itself the translation key, so without a matching translation it
    // is shown as written.
    return type ? QCoreApplication::translate("DocumentTypes", type->displayName.toUtf8().constData())
                : QString();
}

QStringList DocumentTypes::readableExtensions() const
{
    // Types may share an extension, which is listed once at its first place: "txt, md" and "md,
    // html" give "txt, md, html".
    QStringList all;
    for (const DocumentType& type : types_)
        if (type.readable)
            for (const QString& extension : type.extensions)
                if (!all.contains(extension))
                    all << extension;
    return all;
}

QStringList DocumentTypes::openPanelNameFilters() const
{
    // Turns extensions into a pattern string: "txt" and "md" become "*.txt *.TXT *.md *.MD".
    auto patterns = [](const QStringList& extensions) {
        QStringList out;
        // Upper-case names too: listings on Linux match patterns case-sensitively.
        for (const QString& extension : extensions)
            out << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
        return out.join(QLatin1Char(' '));
    };
    QStringList filters;
    filters << QCoreApplication::translate("DocumentTypes", "All readable documents (%1)")
                   .arg(patterns(readableExtensions()));
    for (const DocumentType& type : types_)
        if (type.readable)
            filters << QStringLiteral("%1 (%2)").arg(displayName(type.name), patterns(type.extensions));
    // The combined filter comes first, followed by one filter for each readable type in table
    // order.
    return filters;
}
