#include "ClipArtReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<uchar, 8> signature { 0x89, 0x48, 0x50, 0x49, 0x0D, 0x0A, 0x1A, 0x0A };
const QString fullSizePrefix = QStringLiteral("FULLSIZE_");
const QString folderInDataLocation = QStringLiteral("Orravane Software/ClipArt/Images");

QStringList& testFolders()
{
    static QStringList folders;
    return folders;
}

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

quint32 littleEndianWord(const QByteArray& bytes, int index)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + 4 * index;
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// The block at words `offsetWord` and `offsetWord + 1` as a view of the file's bytes (no copy);
// null when it does not lie wholly inside the file. Bounds are summed in 64 bits, so an offset
// and a length that wrap around in 32 bits cannot pass.
QByteArray blockView(const QByteArray& file, int offsetWord)
{
    const quint64 offset = littleEndianWord(file, offsetWord);
    const quint64 length = littleEndianWord(file, offsetWord + 1);
    if (length == 0 || offset + length > quint64(file.size()))
        return QByteArray();
    return QByteArray::fromRawData(file.constData() + offset, static_cast<qsizetype>(length));
}

// The mask's alpha as an 8-bit image: a grey mask gives its grey value (white opaque); a mask
// with an alpha channel keeps that alpha; a colour mask without alpha gives its grey value.
QImage maskAlpha(const Picture& mask)
{
    QImage image;
    if (const auto bitmap = mask.firstBitmapRepresentation())
        image = bitmap->image();
    else
        image = mask.renderedImage();
    if (image.isNull())
        return QImage();
    if (image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Alpha8);
    const QImage grey = image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
    // The grey bytes read as alpha, without copying.
    QImage alpha(grey.constBits(), grey.width(), grey.height(), grey.bytesPerLine(), QImage::Format_Alpha8);
    return alpha.copy();
}

bool isBareFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

namespace ClipArt {

QStringList folders()
{
    if (!testFolders().isEmpty())
        return testFolders();
    return QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, folderInDataLocation, QStandardPaths::LocateDirectory);
}

void setFoldersForTesting(const QStringList& folders)
{
    testFolders() = folders;
}

} // namespace ClipArt

PicturePtr loadHemeraImage2(const QString& path, QString* error)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("The clip-art file \"%1\" cannot be opened.").arg(info.fileName()));
        return nullptr;
    }
    if (file.size() > ClipArt::maximumFileSize) {
        setError(error, QStringLiteral("The clip-art file \"%1\" is too large.").arg(info.fileName()));
        return nullptr;
    }
    return ClipArt::pictureFromData(file.read(ClipArt::maximumFileSize), info.fileName(), error);
}

PicturePtr ClipArt::pictureFromData(const QByteArray& bytes, const QString& fileName, QString* error)
{
    if (bytes.size() > ClipArt::maximumFileSize) {
        setError(error, QStringLiteral("The clip-art file \"%1\" is too large.").arg(fileName));
        return nullptr;
    }
    const auto* head = reinterpret_cast<const uchar*>(bytes.constData());
    if (bytes.size() < ClipArt::headerSize || !std::equal(signature.begin(), signature.end(), head)) {
        setError(error, QStringLiteral("\"%1\" is not a clip-art file.").arg(fileName));
        return nullptr;
    }
    const QByteArray pictureBlock = blockView(bytes, 3);
    const QByteArray maskBlock = blockView(bytes, 5);
    if (pictureBlock.isNull() || maskBlock.isNull()) {
        setError(error, QStringLiteral("The clip-art file \"%1\" is damaged.").arg(fileName));
        return nullptr;
    }

    QString decodeError;
    const PicturePtr picture = Picture::fromData(pictureBlock, &decodeError);
    if (!picture) {
        setError(error, QStringLiteral("The picture of the clip-art file \"%1\" cannot be read. %2")
                            .arg(fileName, decodeError));
        return nullptr;
    }
    const PicturePtr mask = Picture::fromData(maskBlock);
    const QImage alpha = mask ? maskAlpha(*mask) : QImage();
    if (alpha.isNull())
        return picture;

    // The picture stretched over the mask's pixels, then cut out by the mask's grey value.
    QImage cutOut = picture->renderedImage(alpha.size());
    if (cutOut.isNull()) {
        setError(error, QStringLiteral("The clip-art file \"%1\" cannot be drawn.").arg(fileName));
        return nullptr;
    }
    {
        QPainter painter(&cutOut);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, alpha);
    }
    return Picture::fromImage(cutOut, mask->size());
}

PicturePtr loadHemeraImage2(const QString& path)
{
    return loadHemeraImage2(path, nullptr);
}

PicturePtr loadFullSizedImage(const QString& name)
{
    // The name comes from drops and catalogues that any program can fill: a path that could
    // leave the clip-art folders is not looked up.
    if (!isBareFileName(name))
        return nullptr;
    const QString fullName = name.startsWith(fullSizePrefix) ? name : fullSizePrefix + name;
    if (PicturePtr named = Picture::imageNamed(fullName))
        return named;

    for (const QString& folder : ClipArt::folders()) {
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo(path).isFile())
            continue;
        const PicturePtr picture = QFileInfo(name).suffix().compare(QLatin1String("hpi"), Qt::CaseInsensitive) == 0
            ? loadHemeraImage2(path)
            : Picture::fromFile(path);
        if (!picture)
            continue;
        picture->setName(fullName);
        return picture;
    }
    return nullptr;
}
