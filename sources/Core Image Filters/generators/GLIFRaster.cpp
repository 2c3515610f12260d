/*
 * Buffers of doubles become colours in a bitmap, which is then wrapped as a picture, with or
 * without the generator's background. A bitmap starts transparent and colouring skips the unvalued
 * points, so these stay see-through and let the background show.
 */
#include "GLIFRaster.h"

#include "GLIFColorScheme.h"
#include "GLIFCoreObject.h"
#include "GLIFParallel.h"

#include <QPainter>

#include <cstring>

namespace GLIFRaster {

QImage makeBitmap(std::int64_t width, std::int64_t height)
{
    // Both sizes have to fit an int. When no image can be allocated the bitmap is null, which the
    // colouring checks for.
    QImage bitmap(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(Qt::transparent);
    return bitmap;
}

double noValueMarker()
{
    double marker;
    // Eight bytes of 0x40 make a double of about 32.5. Being above 1, it is skipped by both tests
    // for unvalued points.
    std::memset(&marker, 0x40, sizeof marker);
    return marker;
}

namespace {

// The rule is a template argument, so the choice between the tests is made at compile time and not
// at each pixel.
template <Unvalued unvalued>
void colouriseTiles(QImage& bitmap, const double* values, double lo, double hi)
{
    const int width = bitmap.width();
    const int height = bitmap.height();
    const qsizetype stride = bitmap.bytesPerLine();
    // Taken once before the threads start, because bits() may detach the image. The tiles do not
    // overlap, so the writes need no lock.
    std::uint8_t* const bits = bitmap.bits();
    // Tiles keep both the column-major buffer and the row-major bitmap in cache.
    tbb::parallel_for(tbb::blocked_range2d<int>(0, width, 64, 0, height, 64), [&](const tbb::blocked_range2d<int>& tile) {
        for (int x = tile.rows().begin(); x != tile.rows().end(); ++x) {
            const double* column = values + static_cast<qsizetype>(x) * height;
            std::uint8_t* pixel = bits + 4 * static_cast<qsizetype>(x);
            for (int y = tile.cols().begin(); y != tile.cols().end(); ++y) {
                const double value = column[y];
                if constexpr (unvalued == Unvalued::AboveOne) {
                    if (value > 1.0)
                        continue;
                } else if constexpr (unvalued == Unvalued::NotPositive) {
                    // Written as a negation so that NaN is skipped too.
                    if (!(value > 0.0 && value <= 1.0))
                        continue;
                }
                computeColorToMem(pixel + y * stride, value, lo, hi);
            }
        }
    });
}

} // namespace

void colourise(QImage& bitmap, const std::vector<double>& values, double lo, double hi, Unvalued unvalued)
{
    // The loops read through a raw pointer, so a buffer that is too short leaves the bitmap as it
    // was.
    if (bitmap.isNull()
        || values.size() < static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height()))
        return;
    switch (unvalued) {
    case Unvalued::None: colouriseTiles<Unvalued::None>(bitmap, values.data(), lo, hi); break;
    case Unvalued::AboveOne: colouriseTiles<Unvalued::AboveOne>(bitmap, values.data(), lo, hi); break;
    case Unvalued::NotPositive: colouriseTiles<Unvalued::NotPositive>(bitmap, values.data(), lo, hi); break;
    }
}

PicturePtr picture(const QImage& bitmap)
{
    return Picture::fromImage(bitmap);
}

PicturePtr pictureOnBackground(const QImage& bitmap, const GLIFCoreObject& generator)
{
    if (!generator.usesBackColor() || !generator.backColor().isValid())
        return Picture::fromImage(bitmap);
    QImage canvas = makeBitmap(bitmap.width(), bitmap.height());
    QPainter painter(&canvas);
    const QRectF whole(0, 0, canvas.width(), canvas.height());
    generator.drawBackgroundInRect(painter, whole);
    // Set after the generator has used the painter, so the bitmap is blended over the background
    // whatever mode was left.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, bitmap);
    // The painter has to let go of the canvas before the image is passed on.
    painter.end();
    return Picture::fromImage(canvas);
}

} // namespace GLIFRaster
