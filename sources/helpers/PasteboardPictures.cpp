/*
 * Finds local file names and pictures in Qt MIME data; a caller can list the types first and then
 * fetch the bytes of one by name.
 */
#include "PasteboardPictures.h"

#include "graphics/ImageEncoding.h"

#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace PasteboardPictures {

const QString namedImageType = QStringLiteral("Named Image PasteBoard Type");

namespace {

const QString tiffMimeType = QStringLiteral("image/tiff");
const QString pdfMimeType = QStringLiteral("application/pdf");

} // namespace

QString firstFileName(const QMimeData& data)
{
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

QStringList pictureTypes(const QMimeData& data)
{
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    QStringList types;
    // TIFF is held back here and put in front afterwards, so it is listed once: PNG, TIFF, PDF
    // comes out as TIFF, PNG, PDF.
    for (const QString& format : data.formats())
        if (format != tiffMimeType && (format == pdfMimeType || readable.contains(format.toLatin1())))
            types << format;
    if (data.hasFormat(tiffMimeType))
        types.prepend(tiffMimeType);
    return types;
}

QByteArray pictureData(const QMimeData& data, const QString& type)
{
    if (!type.isEmpty())
        return data.data(type);
    // Without an image the cast gives a null QImage, and the caller gets empty bytes.
    const QImage image = qvariant_cast<QImage>(data.imageData());
    return image.isNull() ? QByteArray() : encodePNG(image);
}

} // namespace PasteboardPictures
