/*
 * Holds several representations of one image and answers questions about size, drawing and
 * encoding through a single chosen one. The choice is made anew on each call, so adding or
 * removing a representation takes effect at once. The picture's size in points is separate from
 * the sizes of its representations; the ratio of the chosen one's pixels to those points gives the
 * resolution written into TIFF and PNG data. Vector drawings are rendered to pixels before
 * encoding.
 */
#include "graphics/Picture.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

Picture::Picture(const QSizeF& size)
    : size_(size)
{
}

Picture::~Picture() = default;

PicturePtr Picture::withSize(const QSizeF& size)
{
    return std::make_shared<Picture>(size);
}

PicturePtr Picture::fromImage(const QImage& image, const QSizeF& size)
{
    if (image.isNull())
        return nullptr;
    auto rep = std::make_shared<BitmapImageRep>(image, size);
    // Taking the size from the representation, not the argument, matters when the argument is
    // empty: the representation has then settled on one point per pixel.
    auto picture = std::make_shared<Picture>(rep->size());
    picture->addRepresentation(rep);
    return picture;
}

PicturePtr Picture::copy() const
{
    auto picture = std::make_shared<Picture>(size_);
    for (const ImageRepPtr& rep : reps_)
        picture->reps_.push_back(rep->clone());
    return picture;
}

void Picture::addRepresentation(const ImageRepPtr& rep)
{
    // Duplicates are judged by pointer, so two equal clones can both be held. Null is dropped here
    // because the loops over the list dereference every entry.
    if (rep && std::find(reps_.begin(), reps_.end(), rep) == reps_.end())
        reps_.push_back(rep);
}

void Picture::removeRepresentation(const ImageRepPtr& rep)
{
    std::erase(reps_, rep);
}

std::shared_ptr<BitmapImageRep> Picture::firstBitmapRepresentation() const
{
    for (const ImageRepPtr& rep : reps_)
        if (rep->isBitmap())
            return std::static_pointer_cast<BitmapImageRep>(rep);
    return nullptr;
}

ImageRepPtr Picture::bestRepresentation() const
{
    ImageRepPtr best;
    // Starting at -1 lets even a bitmap of 0 pixels win over a vector drawing. The strict
    // comparison below keeps the earliest of equally large bitmaps.
    qint64 bestPixels = -1;
    for (const ImageRepPtr& rep : reps_) {
        if (!rep->isBitmap())
            continue;
        const qint64 pixels = qint64(rep->pixelsWide()) * rep->pixelsHigh();
        if (pixels > bestPixels) {
            best = rep;
            bestPixels = pixels;
        }
    }
    if (best)
        return best;
    return reps_.empty() ? nullptr : reps_.front();
}

bool Picture::isVector() const
{
    const ImageRepPtr best = bestRepresentation();
    return best && best->isVector();
}

QSizeF Picture::pixelSize() const
{
    const ImageRepPtr best = bestRepresentation();
    if (best && best->pixelsWide() > 0 && best->pixelsHigh() > 0)
        return QSizeF(best->pixelsWide(), best->pixelsHigh());
    return size_;
}

QSizeF Picture::dpiFactor() const
{
    const QSizeF pixels = pixelSize();
    const auto factor = [](double pixels, double points) {
        // Zero points make this infinite or NaN, which the next line turns into 1. For example,
        // 300 pixels over 72 points give about 4.17, which the encoders multiply by 72 to get 300
        // dpi.
        const double f = pixels / points;
        return points > 0 && std::isfinite(f) && f > 0 ? f : 1.0;
    };
    return QSizeF(factor(pixels.width(), size_.width()), factor(pixels.height(), size_.height()));
}

void Picture::drawInRect(QPainter& painter, const QRectF& rect, const QRectF& fromRect,
                         QPainter::CompositionMode mode, qreal fraction) const
{
    const ImageRepPtr best = bestRepresentation();
    if (!best || rect.isEmpty())
        return;
    // The part asked for, in the representation's own points.
    QRectF from;
    // With a 100 × 50 point picture and a 200 × 100 point representation, x 10 and width 20 become
    // 20 and 40. Otherwise the rectangle stays empty, which draws the whole representation.
    if (!fromRect.isEmpty() && !size_.isEmpty()) {
        const double sx = best->size().width() / size_.width();
        const double sy = best->size().height() / size_.height();
        from = QRectF(fromRect.x() * sx, fromRect.y() * sy, fromRect.width() * sx, fromRect.height() * sy);
    }
    painter.save();
    painter.setCompositionMode(mode);
    painter.setOpacity(painter.opacity() * std::clamp(fraction, 0.0, 1.0));
    best->draw(painter, rect, from);
    painter.restore();
}

QImage Picture::renderedImage(QSize pixels) const
{
    const ImageRepPtr best = bestRepresentation();
    if (!best)
        return QImage();
    // The range is tested before the cast to int, which drops fractions: 100.7 points give 100
    // pixels, while 0.5 gives a null image.
    if (pixels.isEmpty() && best->isVector()) {
        const QSizeF size = pixelSize();
        if (std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() >= 1
            && size.height() >= 1 && size.width() <= maximumPixelSide && size.height() <= maximumPixelSide)
            pixels = QSize(static_cast<int>(size.width()), static_cast<int>(size.height()));
        else
            return QImage();
    }
    return best->render(pixels);
}

QByteArray Picture::TIFFRepresentation(TiffCompression compression) const
{
    const ImageRepPtr best = bestRepresentation();
    if (!best)
        return QByteArray();
    // A bitmap is encoded from its stored pixels, so its grey or colour layout reaches the encoder
    // without a conversion to the canvas format.
    const QImage image = best->isBitmap() ? std::static_pointer_cast<BitmapImageRep>(best)->image() : renderedImage();
    if (image.isNull())
        return QByteArray();
    const QSizeF factor = dpiFactor();
    return encodeTIFF(image, compression, QSizeF(72 * factor.width(), 72 * factor.height()));
}

QByteArray Picture::PNGRepresentation() const
{
    const ImageRepPtr best = bestRepresentation();
    if (!best)
        return QByteArray();
    const QSizeF factor = dpiFactor();
    const QSizeF dpi(72 * factor.width(), 72 * factor.height());
    if (best->isBitmap())
        return encodePNG(std::static_pointer_cast<BitmapImageRep>(best)->image(), dpi);
    const QImage image = renderedImage();
    return image.isNull() ? QByteArray() : encodePNG(image, dpi);
}
