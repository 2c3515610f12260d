// Reading pictures into the picture document: files of every readable type, clip art, data.
#include "CEDocument.h"

#include "BitmapDrawing.h"
#include "ClipArtReader.h"
#include "documents/DocumentTypes.h"
#include "graphics/PictureFocus.h"

#include <cmath>

namespace {

const QString clipArtType = QStringLiteral("Hemera Photo Objects");

// Vector pictures are worked on at four times their point size.
constexpr double vectorPictureScale = 4;

} // namespace

bool CEDocument::readFromData(const QByteArray& data, const QString&, QString* error)
{
    QString readError;
    const PicturePtr picture = Picture::fromData(data, &readError);
    if (!picture) {
        if (error)
            *error = readError;
        return false;
    }
    setDPIFactor(picture->dpiFactor());
    return takeReadPicture(picture, error);
}

bool CEDocument::readFromURL(const QString& path, const QString& type, QString* error)
{
    if (documentTypes().sameType(type, clipArtType)) {
        // The clip art's mask becomes its transparency; the DPI factor stays as it is.
        const PicturePtr clipArt = loadHemeraImage2(path, error);
        return clipArt && takeReadPicture(clipArt, error);
    }
    setBFilter(true);
    setFilterImage(nullptr);
    // The picture is decoded from the file itself, never read whole into memory first.
    QString readError;
    const PicturePtr picture = Picture::fromFile(path, &readError);
    if (!picture) {
        if (error)
            *error = readError;
        return false;
    }
    setDPIFactor(picture->dpiFactor());
    const bool read = takeReadPicture(picture, error);
    documentDidRevertInWindows();
    return read;
}

bool CEDocument::revertToContentsOfURL(const QString& path, const QString& type, QString* error)
{
    const bool reverted = Document::revertToContentsOfURL(path, type, error);
    documentDidRevertInWindows();
    return reverted;
}

bool CEDocument::takeReadPicture(const PicturePtr& picture, QString* error)
{
    // A bitmap is redrawn at its pixel size, so that one point is one pixel from here on; a
    // vector picture (no pixels, no bits per sample) at four times its point size.
    const ImageRepPtr best = picture->bestRepresentation();
    QSizeF target = picture->pixelSize();
    if (!best || target.width() == 0 || target.height() == 0 || best->bitsPerSample() == 0)
        target = picture->size() * vectorPictureScale;
    target = QSizeF(std::round(target.width()), std::round(target.height()));
    if (!std::isfinite(target.width()) || !std::isfinite(target.height()) || target.width() < 1
        || target.height() < 1 || target.width() > maximumPixelSide || target.height() > maximumPixelSide) {
        if (error)
            *error = tr("The picture is too large (%1 × %2 pixels); pictures of at most %3 pixels a side "
                        "can be opened.")
                         .arg(target.width(), 0, 'f', 0)
                         .arg(target.height(), 0, 'f', 0)
                         .arg(maximumPixelSide);
        return false;
    }
    const PicturePtr redrawn = getImageWithSize(target);
    {
        PictureFocus focus(redrawn);
        if (!focus) {
            if (error)
                *error = tr("There is not enough memory to open the picture.");
            return false;
        }
        focus.painter()->setRenderHint(QPainter::SmoothPixmapTransform);
        picture->drawInRect(*focus.painter(), QRectF(QPointF(0, 0), target));
    }
    setImage(redrawn);
    // Kept as the reserve picture too, so that the window shows it instead of the sample.
    setReserveImage(redrawn);
    return true;
}

void CEDocument::documentDidRevertInWindows()
{
    for (IWindowController* controller : windowControllers())
        controller->documentDidRevert();
}
