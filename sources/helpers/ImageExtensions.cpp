/*
 * Measures pictures, turns them into engine images or PNG data, and makes scaled or faded copies.
 * The shorter scaling functions only choose arguments for the six-argument imageByScalingToSize,
 * which either copies the picture, carries an animated bitmap over whole, or draws into a new
 * picture. A null picture gives a neutral result: a null pointer, empty data, a zero size or a
 * factor of 1.
 */
#include "ImageExtensions.h"

#include "graphics/PictureFocus.h"

#include <QPainter>

#include <cmath>

namespace lumitrope {

QSizeF pixelSize(const PicturePtr& picture)
{
    return picture ? picture->pixelSize() : QSizeF(0, 0);
}

QSizeF dpiFactor(const PicturePtr& picture)
{
    return picture ? picture->dpiFactor() : QSizeF(1, 1);
}

CIImagePtr coreImage(const PicturePtr& picture)
{
    if (!picture || picture->representations().empty())
        return nullptr;
    // A bitmap's own pixels are used directly; only a picture without one, such as a vector
    // drawing, has to be rendered first.
    if (const auto bitmap = picture->firstBitmapRepresentation())
        return CIImage::imageWithQImage(bitmap->image());
    const QImage drawn = picture->renderedImage();
    return drawn.isNull() ? nullptr : CIImage::imageWithQImage(drawn);
}

} // namespace lumitrope

namespace LMAdditional {

std::shared_ptr<BitmapImageRep> largestBitmapImageRep(const PicturePtr& picture)
{
    if (!picture)
        return nullptr;
    std::shared_ptr<BitmapImageRep> largest;
    for (const ImageRepPtr& rep : picture->representations())
        if (rep->isBitmap() && (!largest || rep->size().width() >= largest->size().width()))
            largest = std::static_pointer_cast<BitmapImageRep>(rep);
    return largest;
}

QByteArray PNGRepresentation(const PicturePtr& picture)
{
    const auto bitmap = largestBitmapImageRep(picture);
    return bitmap ? encodePNG(bitmap->image(), bitmap->resolution()) : QByteArray();
}

PicturePtr imageByScalingToSize(const PicturePtr& picture, const QSizeF& size, double fraction, bool flip,
                                bool proportionally, bool allowAnimation)
{
    if (!picture)
        return nullptr;
    const QSizeF own = picture->size();
    // This test uses the requested size, before any proportional fitting, and returns a copy, so
    // the caller gets a separate picture even when nothing changes.
    if (!flip && fraction == 1.0 && own == size)
        return picture->copy();

    QSizeF target = size;
    // Only the side of the request that matches the picture's longer side counts, so the result
    // may exceed the other one: 400 × 200 scaled to 100 × 20 becomes 100 × 50. A square picture
    // skips this and takes the requested size as it is, even when that is not square.
    if (proportionally && own.width() != own.height()) {
        if (own.width() > own.height())
            target = QSizeF(size.width(), size.width() * own.height() / own.width());
        else
            target = QSizeF(size.height() * own.width() / own.height(), size.height());
    }
    PicturePtr scaled = Picture::withSize(target);

    const ImageRepPtr best = picture->bestRepresentation();
    // The cast is valid only after isBitmap() has been checked, so the order of these tests
    // matters. The frames are not redrawn: the clone goes into a picture that already has the
    // target size. Any opacity below 1 leads to the drawing path below instead.
    if (allowAnimation && fraction == 1.0 && best && best->isBitmap()
        && std::static_pointer_cast<BitmapImageRep>(best)->frameCount() >= 2) {
        scaled->addRepresentation(best->clone());
        return scaled;
    }

    PictureFocus focus(scaled);
    if (!focus)
        return nullptr;
    QPainter& painter = *focus.painter();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Maps y to height − y, so with a height of 16 the row at 0 lands at 16. Passing true combines
    // this with the painter's present transform instead of replacing it.
    if (flip) // drawn with the origin at the top left: upside down
        painter.setTransform(QTransform(1, 0, 0, -1, 0, target.height()), true);
    picture->drawInRect(painter, QRectF(QPointF(0, 0), target), QRectF(), QPainter::CompositionMode_Source,
                        fraction);
    return scaled;
}

PicturePtr imageByScalingToSize(const PicturePtr& picture, const QSizeF& size)
{
    return imageByScalingToSize(picture, size, 1.0, false, true, true);
}

PicturePtr imageByScalingToSize(const PicturePtr& picture, const QSizeF& size, double fraction)
{
    return imageByScalingToSize(picture, size, fraction, false, true, true);
}

PicturePtr imageByFadingToFraction(const PicturePtr& picture, double fraction)
{
    return picture ? imageByScalingToSize(picture, picture->size(), fraction, false, false, true) : nullptr;
}

PicturePtr imageByScalingForMenuItem(const PicturePtr& picture)
{
    // With animation off, an animated picture that needs scaling is drawn as a still one. A 64 ×
    // 32 picture becomes 16 × 8.
    return imageByScalingToSize(picture, QSizeF(16, 16), 1.0, false, true, false);
}

CIImagePtr imageTransformedToRect(const CIImagePtr& image, const QRectF& rect)
{
    if (!image)
        return nullptr;
    const QRectF extent = image->extent();
    if (CIRectIsInfinite(extent))
        return image;
    // The infinite extent must be handled before this test, which would otherwise answer it with
    // the empty image. Ruling out empty extents here also keeps the divisions below from dividing
    // by zero.
    if (CIRectIsEmpty(extent) || !CIRectIsFinite(extent) || CIRectIsEmpty(rect) || !CIRectIsFinite(rect))
        return CIImage::emptyImage();
    // For an extent at (10, 20) of 100 × 50 and a rectangle at (0, 0) of 200 × 200, the factors
    // are 2 and 4; the corner moves to (20, 80) and the translation is (−20, −80).
    const double sx = rect.width() / extent.width(), sy = rect.height() / extent.height();
    // Scaling moves the extent's corner to (x·sx, y·sy); the translation takes it to the
    // rectangle's corner.
    const QTransform fit = QTransform::fromScale(sx, sy)
        * QTransform::fromTranslate(rect.x() - extent.x() * sx, rect.y() - extent.y() * sy);
    return image->imageByApplyingTransform(fit);
}

} // namespace LMAdditional
