/*
 * Turns dropped data into a colour or a picture. For a picture, loadPicture() tries a named one
 * first, lets picture data replace it, and then reads the first file if files are preferred or
 * nothing has been found so far. A step that fails gives a null picture, and the data and file
 * steps add an error text that loadPicture() hands on.
 */
#include "EditorDrops.h"

#include "ClipArtReader.h"
#include "PasteboardPictures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>

namespace EditorDrops {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("EditorDrops", text);
}

PicturePtr namedPicture(const QMimeData& data)
{
    if (!data.hasFormat(PasteboardPictures::namedImageType))
        return nullptr;
    const QString name = QString::fromUtf8(data.data(PasteboardPictures::namedImageType)).trimmed();
    if (PicturePtr full = loadFullSizedImage(name))
        return full;
    return Picture::imageNamed(name); // bare names only
}

// The picture of the first picture type offered (null when none is offered or it cannot be
// read, with the reason in `error`).
PicturePtr pictureFromData(const QMimeData& data, QString* error)
{
    QStringList types = PasteboardPictures::pictureTypes(data);
    if (types.isEmpty() && data.hasImage())
        types << QString(); // a picture only held inside this program
    if (types.isEmpty())
        return nullptr;
    // Only the first type is tried; when it cannot be read, the later ones are not.
    const QByteArray bytes = PasteboardPictures::pictureData(data, types.first());
    if (bytes.size() > PasteboardPictures::maximumFileBytes) {
        *error = tr("Pictures of more than 256 MB cannot be dropped.");
        return nullptr;
    }
    QString why;
    PicturePtr picture = Picture::fromData(bytes, &why);
    if (!picture)
        *error = tr("The dropped picture could not be read. %1").arg(why).trimmed();
    return picture;
}

PicturePtr pictureFromFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = tr("“%1” is not a picture file.").arg(info.fileName());
        return nullptr;
    }
    QString why;
    if (PicturePtr picture = Picture::fromFile(path, &why))
        return picture;
    // Clip art is tried only after the ordinary reader fails, and the message below keeps the
    // ordinary reader's reason.
    QString clipArtWhy;
    if (PicturePtr clipArt = loadHemeraImage2(path, &clipArtWhy))
        return clipArt;
    *error = tr("The file “%1” could not be opened. %2").arg(info.fileName(), why).trimmed();
    return nullptr;
}

} // namespace

// A drop accepted here can still fail in loadPicture(), for example when its file is not a
// picture.
bool canAccept(const QMimeData& data)
{
    return data.hasColor() || data.hasImage() || data.hasFormat(PasteboardPictures::namedImageType)
        || !PasteboardPictures::pictureTypes(data).isEmpty() || !PasteboardPictures::firstFileName(data).isEmpty();
}

std::optional<QColor> droppedColor(const QMimeData& data)
{
    if (!data.hasColor())
        return std::nullopt;
    // Colour data that does not convert gives an invalid colour, which counts as no colour.
    const QColor color = qvariant_cast<QColor>(data.colorData());
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

DroppedPicture loadPicture(const QMimeData& data, Preference preference)
{
    DroppedPicture dropped;
    dropped.picture = namedPicture(data);
    // An error means that data was offered but could not be used; it discards the named picture
    // too, so a file is then tried below under either preference.
    if (PicturePtr fromData = pictureFromData(data, &dropped.error); fromData || !dropped.error.isEmpty())
        dropped.picture = fromData;

    const QString path = PasteboardPictures::firstFileName(data);
    // With files preferred, a path decides alone: if that file cannot be read, the result is null
    // even when the data gave a picture.
    const bool readFile = preference == Preference::files ? !path.isEmpty() : !dropped.picture && !path.isEmpty();
    if (readFile) {
        QString error;
        dropped.picture = pictureFromFile(path, &error);
        dropped.error = error;
    }
    // A returned picture never comes with an error text.
    if (dropped.picture)
        dropped.error.clear();
    return dropped;
}

} // namespace EditorDrops
