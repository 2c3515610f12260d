// oneTBB first: Qt's `emit` macro breaks its headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "BitmapDrawing.h"

#include "graphics/PictureFocus.h"
#include "imaging/CIContext.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace {

// The finite test turns away infinite sides, which the comparisons with 0 would let through; a NaN
// side fails as well.
bool hasArea(const QSizeF& size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

bool isZeroSize(const QSizeF& size)
{
    return size.width() == 0 && size.height() == 0;
}

QRectF rectOfSize(const QSizeF& size)
{
    return QRectF(QPointF(0, 0), size);
}

// Draws `source` into (0, 0, sourceRect size) of a new canvas of `canvasSize` through
// `placement` (in the canvas's y-up points). Null when the canvas cannot be focused.
PicturePtr drawTransformed(const PicturePtr& source, const QSizeF& canvasSize, const QSizeF& drawSize,
                           const QTransform& placement)
{
    // The canvas has one pixel per point, so canvasSize is also its pixel size.
    PicturePtr canvas = getImageWithSize(canvasSize);
    PictureFocus focus(canvas);
    if (!focus)
        return nullptr;
    QPainter& painter = *focus.painter();
    // Combining puts the placement in front of the transform the focus has already set up;
    // replacing that transform would lose the y-up coordinates.
    painter.setTransform(placement, true);
    // Turning or mirroring a bitmap at its own pixel size moves whole pixels: sampling the
    // nearest pixel keeps their values exact, where filtering would round them.
    const ImageRepPtr best = source->bestRepresentation();
    // The sizes must match for the nearest-pixel path: a 400 × 200 bitmap drawn at 400 × 200 is
    // copied pixel for pixel, drawn at 800 × 400 it is filtered. A picture without a best
    // representation counts as not matching.
    const bool wholePixels = best && best->isBitmap() && QSizeF(best->pixelsWide(), best->pixelsHigh()) == drawSize;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !wholePixels);
    source->drawInRect(painter, rectOfSize(drawSize), QRectF(), QPainter::CompositionMode_Source);
    return canvas;
}

} // namespace

PicturePtr getImageWithSize(const QSizeF& size)
{
    return Picture::withSize(size);
}

std::shared_ptr<BitmapImageRep> getBitmapImageRep(const PicturePtr& picture)
{
    return picture ? picture->firstBitmapRepresentation() : nullptr;
}

PicturePtr rasterizeImage(const PicturePtr& picture, const QSizeF& size)
{
    if (!picture)
        return nullptr;
    const ImageRepPtr best = picture->bestRepresentation();
    if (!best)
        return nullptr;
    // One zero side is enough to drop the requested size, so 300 × 0 counts as no size at all.
    const bool sized = size.width() != 0 && size.height() != 0;
    const QSizeF ownPixels(best->pixelsWide(), best->pixelsHigh());
    if (best->isBitmap()) {
        // This changes the caller's own picture: its pixels stay, its point size does not.
        picture->setSize(sized ? size : ownPixels);
        return picture;
    }
    QSizeF target = sized ? size : ownPixels;
    // Zero bits per sample marks a representation without pixels of its own. If it reports no
    // pixel size either, the point size is doubled: 100 × 50 points give a 200 × 100 canvas.
    if (best->bitsPerSample() == 0 && (target.width() == 0 || target.height() == 0))
        target = picture->size() * 2;
    return drawTransformed(picture, target, target, QTransform());
}

PicturePtr rotateImage(const PicturePtr& picture, int direction)
{
    if (!picture)
        return nullptr;
    const ImageRepPtr best = picture->bestRepresentation();
    QSizeF s = picture->pixelSize();
    // Without usable pixels the turn is drawn at four times the point size, so 100 × 50 points are
    // drawn as 400 × 200 into a 200 × 400 canvas.
    if (s.width() == 0 || s.height() == 0 || (best && best->bitsPerSample() == 0))
        s = picture->size() * 4;
    // A source point (x, y) lands at (S.height − y, x) turning counter-clockwise and at
    // (y, S.width − x) turning clockwise.
    const QTransform placement = direction == 0 ? QTransform(0, 1, -1, 0, s.height(), 0)
                                                : QTransform(0, -1, 1, 0, 0, s.width());
    PicturePtr rotated = drawTransformed(picture, s.transposed(), s, placement);
    // The canvas came out with one point per pixel. Setting the turned point size restores the
    // density: the 200 × 400 canvas of a picture of 100 × 50 points becomes 50 × 100 points, still
    // four pixels per point.
    if (rotated)
        rotated->setSize(picture->size().transposed());
    return rotated;
}

PicturePtr flipImage(const PicturePtr& picture, int direction, const QSizeF& size)
{
    if (!picture)
        return nullptr;
    // Unlike in rasterizeImage, both sides must be zero for the pixel size to step in.
    const QSizeF target = isZeroSize(size) ? picture->pixelSize() : size;
    // Negating an axis moves the picture to the negative side of the origin, and the shift by the
    // full side brings it back: at a width of 300, x = 0 lands at 300 and x = 300 at 0. Any
    // direction other than 1 mirrors top to bottom.
    const QTransform placement = direction == 1 ? QTransform(-1, 0, 0, 1, target.width(), 0)
                                                : QTransform(1, 0, 0, -1, 0, target.height());
    return drawTransformed(picture, target, target, placement);
}

PicturePtr applyMaskImage(const PicturePtr& picture, const PicturePtr& mask, const PicturePtr& destination)
{
    if (!picture || !mask)
        return nullptr;
    const QSizeF size = picture->size();
    // A destination that is one of the inputs cannot be drawn into while it is read.
    const bool reusable = destination && destination->size() == size && destination != picture
        && destination != mask;
    PicturePtr result = reusable ? destination : getImageWithSize(size);
    {
        // The inner block ends the focus, and with it the drawing, before the result's size is set
        // and the result is handed out.
        PictureFocus focus(result);
        if (!focus)
            return nullptr;
        QPainter& painter = *focus.painter();
        const QRectF all = rectOfSize(result->size());
        // Copy, not source-over: a reused destination's old pixels must not show through.
        picture->drawInRect(painter, all, QRectF(), QPainter::CompositionMode_Source);
        // Destination-in multiplies what is already drawn by the mask's alpha, so the picture has
        // to be drawn first. An opaque pixel under a mask alpha of 128 ends with alpha 128.
        mask->drawInRect(painter, all, QRectF(), QPainter::CompositionMode_DestinationIn);
    }
    result->setSize(size);
    return result;
}

void convertMaskImage2(const PicturePtr& picture)
{
    if (!picture || picture->representations().empty())
        return;
    const ImageRepPtr first = picture->representations().front();
    if (!first->isBitmap() || first->hasAlpha() || first->bitsPerSample() != 8)
        return;
    const auto grey = std::static_pointer_cast<BitmapImageRep>(first);
    // The loop below steps from pixel to pixel through interleaved samples, which a planar bitmap
    // does not have.
    if (grey->isPlanar())
        return;
    const QImage& source = grey->image();
    QImage mask(source.size(), canvasFormat);
    if (source.isNull() || mask.isNull())
        return;

    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    const int sourceStep = grey->bitsPerPixel() / 8;
    // The non-const bits() may detach the image, so the pointer is fetched once here, before
    // several threads write through it.
    uchar* maskBits = mask.bits();
    const qsizetype maskStride = mask.bytesPerLine();
    const int width = source.width();
    // Each task writes its own rows and reads the shared source, so no locking is needed. The
    // grain of 64 rows keeps small images from being split up.
    tbb::parallel_for(tbb::blocked_range<int>(0, source.height(), 64), [&](const tbb::blocked_range<int>& rows) {
        for (int y = rows.begin(); y != rows.end(); ++y) {
            const uchar* in = sourceBits + y * sourceStride;
            uchar* out = maskBits + y * maskStride;
            for (int x = 0; x < width; ++x, in += sourceStep, out += 4) {
                // Black stays 0 in premultiplied form whatever the alpha is, so the colour bytes
                // need no scaling: a grey value of 200 becomes 0, 0, 0, 200.
                out[0] = out[1] = out[2] = 0;
                out[3] = in[0];
            }
        }
    });

    // The mask takes over the grey bitmap's point size, and it is added before the old
    // representation goes, so the picture is not left empty in between.
    picture->addRepresentation(std::make_shared<BitmapImageRep>(mask, grey->size()));
    picture->removeRepresentation(first);
}

QRectF getFitRect(const QSizeF& inner, const QSizeF& outer)
{
    if (!hasArea(inner) || !hasArea(outer))
        return QRectF();
    const double ratio = inner.width() / inner.height();
    // An outer size wider in proportion than the inner one limits the height, otherwise the width.
    // Fitting 200 × 100 into 300 × 300 compares 1 with 2 and gives 300 × 150, placed at (0, 75).
    const QSizeF fitted = outer.width() / outer.height() > ratio ? QSizeF(ratio * outer.height(), outer.height())
                                                                 : QSizeF(outer.width(), outer.width() / ratio);
    return QRectF(QPointF((outer.width() - fitted.width()) * 0.5, (outer.height() - fitted.height()) * 0.5), fitted);
}

bool rasterizeCIImage(const CIImagePtr& image, const PicturePtr& destination)
{
    if (!image || !destination || !hasArea(destination->size()))
        return false;
    const QRectF area = rectOfSize(destination->size());
    const QImage pixels = CIContext().render(image, area);
    // The destination has not been touched yet, so a refused render leaves its old content in
    // place.
    if (pixels.isNull())
        return false;
    return imageFromCGImageRef(pixels, destination, area) != nullptr;
}

PicturePtr imageFromCGImageRef(const QImage& bitmap, PicturePtr destination, const QRectF& rect)
{
    if (bitmap.isNull())
        return nullptr;
    // The new picture gets one point per bitmap pixel; rect is still used as given and is not
    // adapted to it.
    if (!destination)
        destination = getImageWithSize(QSizeF(bitmap.size()));
    // A fresh canvas the bitmap covers exactly takes the bitmap itself: clearing and drawing
    // would give the same pixels.
    if (destination->representations().empty() && destination->size() == QSizeF(bitmap.size())
        && rect == rectOfSize(destination->size())) {
        destination->addRepresentation(std::make_shared<BitmapImageRep>(bitmap));
        return destination;
    }
    PictureFocus focus(destination);
    if (!focus)
        return nullptr;
    QPainter& painter = *focus.painter();
    painter.save();
    // Filling with transparent under source-over would change nothing; source mode really erases
    // the old pixels. The save and restore keep that mode from reaching the drawing below.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rectOfSize(destination->size()), Qt::transparent);
    painter.restore();
    Picture::fromImage(bitmap)->drawInRect(painter, rect);
    return destination;
}
