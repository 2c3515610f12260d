/*
 * Turns a generator's value buffer into a bitmap and the bitmap into a picture. colourise() picks
 * a compiled variant for the kind of unvalued entry, splits the bitmap into tiles that run in
 * parallel, and walks each tile in small squares. A background gets in either as the pixel for
 * unvalued entries, taken from backgroundPixel(), or as a layer beneath the finished bitmap in
 * pictureOnBackground().
 */
#include "GLIFRaster.h"

#include "GLIFColorScheme.h"
#include "GLIFCoreObject.h"
#include "GLIFParallel.h"

#include "graphics/ImageRep.h"

#include <QPainter>

#include <algorithm>
#include <bit>
#include <cstring>

// Packed pixels are stored as one 32-bit word, red in the lowest byte.
static_assert(std::endian::native == std::endian::little);

namespace GLIFRaster {

QImage makeBitmap(std::int64_t width, std::int64_t height, Start start)
{
    QImage bitmap(static_cast<int>(width), static_cast<int>(height), canvasFormat);
    // A new QImage holds uninitialised pixels, so they must be cleared unless the caller
    // overwrites them all. A failed allocation leaves a null image, which callers test for.
    if (start == Start::Transparent && !bitmap.isNull())
        bitmap.fill(Qt::transparent);
    return bitmap;
}

// The marker lies above 1, so AboveOne and NotPositive treat it as unvalued; under None it would
// be coloured like a position.
double noValueMarker()
{
    double marker;
    std::memset(&marker, 0x40, sizeof marker);
    return marker;
}

namespace {

// One block: columns x0..x1, rows y0..y1, walked in squares of 16 × 16 pixels. The
// buffer is column-major and the bitmap row-major, so a square reads 16 columns and
// writes 16 rows: few enough pages and lines to stay in the caches and the TLB.
// Everything comes by value, so that the pixel stores cannot make the compiler reload it.
template <Unvalued unvalued>
void colouriseBlock(const double* values, qsizetype columnHeight, std::uint8_t* bits, qsizetype stride, int x0,
                    int x1, int y0, int y1, double lo, double hi, std::uint32_t unvaluedPixel)
{
    constexpr int square = 16;
    for (int sy = y0; sy < y1; sy += square) {
        // The last square is cut at the block's edge: rows 0 to 40 are walked as 0–16, 16–32 and
        // 32–40.
        const int syEnd = std::min(sy + square, y1);
        for (int sx = x0; sx < x1; sx += square) {
            const int sxEnd = std::min(sx + square, x1);
            for (int x = sx; x < sxEnd; ++x) {
                // With a column height of 100, pixel (3, 7) reads entry 307 and writes 12 bytes
                // into row 7.
                const double* column = values + x * columnHeight;
                std::uint8_t* pixel = bits + 4 * static_cast<qsizetype>(x);
                for (int y = sy; y < syEnd; ++y) {
                    const double value = column[y];
                    // The test is written as "valued when in range", so a NaN fails it and gets
                    // the unvalued pixel. It is resolved at compile time, and None has no test at
                    // all.
                    bool valued = true;
                    if constexpr (unvalued == Unvalued::AboveOne)
                        valued = value <= 1.0;
                    else if constexpr (unvalued == Unvalued::NotPositive)
                        valued = value > 0.0 && value <= 1.0;
                    const std::uint32_t packed = valued ? packedHue(value, lo, hi) : unvaluedPixel;
                    std::memcpy(pixel + y * stride, &packed, sizeof packed);
                }
            }
        }
    }
}

template <Unvalued unvalued>
void colouriseTiles(QImage& bitmap, const double* values, double lo, double hi, std::uint32_t unvaluedPixel)
{
    const qsizetype height = bitmap.height();
    const qsizetype stride = bitmap.bytesPerLine();
    // bits() detaches a shared image, so it is called once here, before the tasks start, and they
    // share the plain pointer.
    std::uint8_t* const bits = bitmap.bits();
    // The range's rows are the picture's x and its columns are y. Tiles never overlap, so the
    // tasks write without locks.
    tbb::parallel_for(tbb::blocked_range2d<int>(0, bitmap.width(), 128, 0, bitmap.height(), 128),
                      [=](const tbb::blocked_range2d<int>& tile) {
                          colouriseBlock<unvalued>(values, height, bits, stride, tile.rows().begin(), tile.rows().end(),
                                                   tile.cols().begin(), tile.cols().end(), lo, hi, unvaluedPixel);
                      });
}

} // namespace

void colourise(QImage& bitmap, const std::vector<double>& values, double lo, double hi, Unvalued unvalued,
               std::uint32_t unvaluedPixel)
{
    // A buffer shorter than the bitmap would be read past its end, so the bitmap is then left as
    // it was.
    if (bitmap.isNull()
        || values.size() < static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height()))
        return;
    switch (unvalued) {
    case Unvalued::None: colouriseTiles<Unvalued::None>(bitmap, values.data(), lo, hi, unvaluedPixel); break;
    case Unvalued::AboveOne: colouriseTiles<Unvalued::AboveOne>(bitmap, values.data(), lo, hi, unvaluedPixel); break;
    case Unvalued::NotPositive:
        colouriseTiles<Unvalued::NotPositive>(bitmap, values.data(), lo, hi, unvaluedPixel);
        break;
    }
}

std::uint32_t backgroundPixel(const GLIFCoreObject& generator)
{
    if (!generator.usesBackColor() || !generator.backColor().isValid())
        return 0;
    // Filling a real 1 × 1 bitmap lets Qt do the rounding and premultiplying, so the result
    // matches a background painted on a full canvas.
    QImage pixel = makeBitmap(1, 1);
    QPainter painter(&pixel);
    generator.drawBackgroundInRect(painter, QRectF(0, 0, 1, 1));
    // The painter must finish before the pixel's bytes are read.
    painter.end();
    std::uint32_t packed;
    std::memcpy(&packed, pixel.constBits(), sizeof packed);
    return packed;
}

PicturePtr picture(const QImage& bitmap)
{
    if (bitmap.isNull())
        return nullptr;
    return Picture::fromImage(bitmap);
}

PicturePtr pictureOnBackground(const QImage& bitmap, const GLIFCoreObject& generator)
{
    if (!generator.usesBackColor() || !generator.backColor().isValid() || bitmap.isNull())
        return picture(bitmap);
    // The background needs a canvas of its own, because it must lie under pixels the bitmap
    // already holds; the given bitmap stays unchanged.
    QImage canvas = makeBitmap(bitmap.width(), bitmap.height());
    if (canvas.isNull())
        return nullptr;
    QPainter painter(&canvas);
    const QRectF whole(0, 0, canvas.width(), canvas.height());
    generator.drawBackgroundInRect(painter, whole);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(0, 0, bitmap);
    painter.end();
    return picture(canvas);
}

} // namespace GLIFRaster
