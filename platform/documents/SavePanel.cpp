/*
 * Holds the save panel's settings and works out which file name the allowed extension leads to.
 * Concrete panels call the base setters and reuse the naming rule.
 */
#include "documents/SavePanel.h"

#include <QFileInfo>

SavePanel::~SavePanel()
{
    // The guarded pointer is null if a dialog has already deleted the widget as its child, and
    // deleting null does nothing.
    delete accessory_.data();
}

void SavePanel::setAllowedExtension(const QString& extension, const QStringList& alternatives)
{
    allowedExtension_ = extension;
    alternatives_ = alternatives;
}

void SavePanel::setAccessoryView(QWidget* accessory)
{
    // Setting the same widget again must not delete it.
    if (accessory == accessory_)
        return;
    delete accessory_.data();
    accessory_ = accessory;
}

QString SavePanel::nameWithExtension(const QString& name, const QString& extension,
                                     const QStringList& alternatives, const QStringList& knownExtensions)
{
    if (extension.isEmpty() || name.isEmpty())
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    if (dot > 0) {
        const QString suffix = name.mid(dot + 1).toLower();
        if (suffix == extension.toLower() || alternatives.contains(suffix, Qt::CaseInsensitive))
            return name;
        // With "jpg" allowed and "png" known, "photo.png" gives "photo.jpg"; "my.photo" has no
        // known suffix and gives "my.photo.jpg".
        if (knownExtensions.contains(suffix, Qt::CaseInsensitive))
            return name.left(dot + 1) + extension;
    }
    return name + QLatin1Char('.') + extension;
}

QString SavePanel::nameWithAllowedExtension(const QString& name) const
{
    return nameWithExtension(name, allowedExtension_, alternatives_, knownExtensions_);
}
