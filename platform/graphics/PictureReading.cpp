// Reading pictures from files and bytes, and named pictures.
#include "graphics/Picture.h"

#include "foundation/ResourceLocator.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPicture>
#include <QSvgRenderer>

#include <cmath>

namespace {

// PDF documents and SVG drawings read whole into memory are bounded; bitmaps are decoded from the file itself.
constexpr qint64 maximumWholeReadBytes = 256LL * 1024 * 1024;
// Qt's decoders refuse to allocate more than this many megabytes for one picture.
constexpr int decodeAllocationLimitMB = 1024;

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

QString tooLarge(double width, double height)
{
    return QStringLiteral("The picture is too large (%1 × %2 pixels); pictures of at most %3 pixels a side can be opened.")
        .arg(width, 0, 'f', 0)
        .arg(height, 0, 'f', 0)
        .arg(maximumPixelSide);
}

// A PDF file starts with "%PDF-", possibly after some leading bytes; a bitmap format the image
// reader recognises by its content wins, so that a picture mentioning "%PDF-" stays a picture.
bool looksLikePDF(QIODevice& device)
{
    const QByteArray head = device.peek(1024);
    if (head.startsWith("%PDF-"))
        return true;
    return head.contains("%PDF-") && QImageReader::imageFormat(&device).isEmpty();
}

PicturePtr pictureFromPDF(const QByteArray& bytes, QString* error)
{
    const auto rep = VectorImageRep::fromPDF(bytes, error);
    if (!rep)
        return nullptr;
    // Vector pictures are worked on at four times their point size.
    const QSizeF points = rep->size();
    if (points.width() * 4 > maximumPixelSide || points.height() * 4 > maximumPixelSide) {
        setError(error, tooLarge(points.width() * 4, points.height() * 4));
        return nullptr;
    }
    auto picture = Picture::withSize(points);
    picture->addRepresentation(rep);
    return picture;
}

// An SVG drawing stays a vector picture: recorded once, at its own size in points, so that it is
// drawn sharp at whatever size it is used (the document works on it at four times that size).
bool looksLikeSVG(QIODevice& device)
{
    const QByteArray format = QImageReader::imageFormat(&device);
    return format == "svg" || format == "svgz";
}

PicturePtr pictureFromSVG(QIODevice& device, QString* error)
{
    QSvgRenderer renderer(device.readAll());
    const QSizeF points = renderer.defaultSize();
    if (!renderer.isValid() || points.isEmpty()) {
        setError(error, QStringLiteral("The SVG drawing cannot be read."));
        return nullptr;
    }
    if (points.width() * 4 > maximumPixelSide || points.height() * 4 > maximumPixelSide) {
        setError(error, tooLarge(points.width() * 4, points.height() * 4));
        return nullptr;
    }
    QPicture recording;
    {
        QPainter painter(&recording);
        renderer.render(&painter, QRectF(QPointF(0, 0), points));
    }
    auto picture = Picture::withSize(points);
    picture->addRepresentation(std::make_shared<VectorImageRep>(recording, points));
    return picture;
}

PicturePtr pictureFromBitmapDevice(QIODevice& device, QString* error)
{
    QImageReader::setAllocationLimit(decodeAllocationLimitMB);
    const QSizeF dpi = resolutionOfImageFile(device);
    QImageReader reader(&device);
    reader.setAutoTransform(true); // photographs turned by their orientation tag come out upright
    if (!reader.canRead()) {
        setError(error, QStringLiteral("The file is not a picture in a format this program can read."));
        return nullptr;
    }
    const QSize announced = reader.size();
    if (announced.isValid() && (announced.width() > maximumPixelSide || announced.height() > maximumPixelSide)) {
        setError(error, tooLarge(announced.width(), announced.height()));
        return nullptr;
    }
    // Only animations count their frames: Qt's TIFF reader, asked for its page count before it
    // reads, loses its place in the file and logs an error.
    const int frames = reader.supportsAnimation() ? reader.imageCount() : 1;
    const QImage image = reader.read();
    if (image.isNull()) {
        setError(error, QStringLiteral("The picture cannot be read: %1").arg(reader.errorString()));
        return nullptr;
    }
    if (image.width() > maximumPixelSide || image.height() > maximumPixelSide) {
        setError(error, tooLarge(image.width(), image.height()));
        return nullptr;
    }
    QSizeF points(image.size());
    if (!dpi.isEmpty()) {
        // A quarter turn by the orientation tag exchanges the two resolutions as well.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSizeF d = turned ? dpi.transposed() : dpi;
        points = QSizeF(image.width() * 72.0 / d.width(), image.height() * 72.0 / d.height());
    }
    auto picture = Picture::withSize(points);
    picture->addRepresentation(std::make_shared<BitmapImageRep>(image, points, frames));
    return picture;
}

QHash<QString, PicturePtr>& namedPictures()
{
    static QHash<QString, PicturePtr> pictures;
    return pictures;
}

bool isBareName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

PicturePtr Picture::fromData(const QByteArray& data, QString* error)
{
    if (data.isEmpty()) {
        setError(error, QStringLiteral("There is no picture data."));
        return nullptr;
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    if (looksLikePDF(buffer))
        return pictureFromPDF(data, error);
    if (looksLikeSVG(buffer))
        return pictureFromSVG(buffer, error);
    return pictureFromBitmapDevice(buffer, error);
}

PicturePtr Picture::fromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("The file \"%1\" cannot be opened.").arg(QFileInfo(path).fileName()));
        return nullptr;
    }
    if (looksLikePDF(file)) {
        if (file.size() > maximumWholeReadBytes) {
            setError(error, QStringLiteral("The PDF document \"%1\" is too large.").arg(QFileInfo(path).fileName()));
            return nullptr;
        }
        return pictureFromPDF(file.readAll(), error);
    }
    if (looksLikeSVG(file)) {
        if (file.size() > maximumWholeReadBytes) {
            setError(error, QStringLiteral("The SVG drawing \"%1\" is too large.").arg(QFileInfo(path).fileName()));
            return nullptr;
        }
        return pictureFromSVG(file, error);
    }
    return pictureFromBitmapDevice(file, error);
}

PicturePtr Picture::imageNamed(const QString& name)
{
    QHash<QString, PicturePtr>& pictures = namedPictures();
    if (const auto it = pictures.constFind(name); it != pictures.constEnd())
        return it.value();
    if (!isBareName(name))
        return nullptr;

    static const char* const extensions[] = {"png", "tiff", "tif", "jpg", "jpeg", "gif", "pdf", "bmp"};
    QString path = ResourceLocator::pathForResource(name);
    for (const char* extension : extensions) {
        if (!path.isEmpty() && QFileInfo(path).isFile())
            break;
        path = ResourceLocator::pathForResource(name, QString::fromLatin1(extension));
    }
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    QString error;
    PicturePtr picture = fromFile(path, &error);
    if (!picture) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    picture->name_ = name;
    pictures.insert(name, picture);
    return picture;
}

bool Picture::setName(const QString& name)
{
    QHash<QString, PicturePtr>& pictures = namedPictures();
    const PicturePtr self = weak_from_this().lock();
    if (!self)
        return false;
    if (!name.isEmpty()) {
        const auto it = pictures.constFind(name);
        if (it != pictures.constEnd() && it.value() != self)
            return false;
    }
    if (!name_.isEmpty())
        pictures.remove(name_);
    name_ = name;
    if (!name.isEmpty())
        pictures.insert(name, self);
    return true;
}
