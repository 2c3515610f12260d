#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// The panel that asks where to save a document. It can carry an accessory view below the
// file chooser (the export options), and it accepts exactly one extension, which the
// document changes while the panel runs when the user picks another format.
//
// This base keeps the panel's settings; a concrete panel shows them (QtSavePanel) or plays
// a scripted answer (the tests' panel).
class SavePanel {
public:
    virtual ~SavePanel();

    void setTitle(const QString& title) { title_ = title; }
    QString title() const { return title_; }

    void setDirectory(const QString& directory) { directory_ = directory; }
    QString directory() const { return directory_; }

    // The file name proposed in the name field, without folder.
    void setNameFieldValue(const QString& name) { nameFieldValue_ = name; }
    QString nameFieldValue() const { return nameFieldValue_; }

    // The one extension the chosen name will carry (without dot). `knownExtensions` are
    // extensions the panel replaces rather than keeps in front of the allowed one, so that
    // "photo.png" becomes "photo.jpg" when the format changes to JPEG. `alternatives` are
    // other spellings of the allowed one that are kept as typed ("jpeg" for "jpg").
    virtual void setAllowedExtension(const QString& extension, const QStringList& alternatives = {});
    QString allowedExtension() const { return allowedExtension_; }
    QStringList alternativeExtensions() const { return alternatives_; }
    void setKnownExtensions(const QStringList& extensions) { knownExtensions_ = extensions; }

    // The accessory view, shown below the file chooser. The panel owns it from here on
    // (a concrete panel may hand it to its dialog as a child; it is deleted once either way).
    virtual void setAccessoryView(QWidget* accessory);
    QWidget* accessoryView() const { return accessory_; }

    // Asked before the panel takes a chosen name; false keeps the panel open (the check has
    // told the user why), so that the accessory's settings can be corrected in place.
    using AcceptCheck = std::function<bool()>;
    void setAcceptCheck(AcceptCheck check) { acceptCheck_ = std::move(check); }
    bool acceptCheckPasses() const { return !acceptCheck_ || acceptCheck_(); }

    // Shows the panel and waits for the user. True when a file name was chosen.
    virtual bool runModal() = 0;

    // The chosen file, an absolute path that carries the allowed extension.
    QString selectedFile() const { return selectedFile_; }

    // `name` with the allowed extension: kept when it already ends in it (or an
    // alternative), a known other extension replaced, otherwise the extension appended.
    static QString nameWithExtension(const QString& name, const QString& extension,
                                     const QStringList& alternatives, const QStringList& knownExtensions);
    QString nameWithAllowedExtension(const QString& name) const;

protected:
    void setSelectedFile(const QString& path) { selectedFile_ = path; }

private:
    QString title_;
    QString directory_;
    QString nameFieldValue_;
    QString allowedExtension_;
    QStringList alternatives_;
    QStringList knownExtensions_;
    QPointer<QWidget> accessory_;
    QString selectedFile_;
    AcceptCheck acceptCheck_;
};
