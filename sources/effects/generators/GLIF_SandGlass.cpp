#include "GLIF_SandGlass.h"

#include "GLIFColorScheme.h"
#include "GLIFParallel.h"
#include "GLIFRaster.h"

#include "foundation/Random.h"

#include <cmath>
#include <cstring>

namespace {

const GLIFInput sandGlassInputs[] = {
    {"GLIFFactor", GLIFInput::Kind::Real, 0.01, 10.0, 1.83},
    {"GLIFShapesType", GLIFInput::Kind::Integer, 0, 4, 2},
    {"GLIFColorRangeMin", GLIFInput::Kind::Real, 0.0, 1.0, 0.0},
    {"GLIFColorRangeMax", GLIFInput::Kind::Real, 0.0, 1.0, 1.0},
};

// The fractional part of a tangent ratio as a level; a ratio above the limit gives 0, and
// so does the 0/0 of the quarter's corner.
double tangentLevel(double t, double limit)
{
    if (!(t <= limit))
        t = 0;
    return (t - std::trunc(t)) * 255;
}

// The level of quarter pixel (x, y) by the formulas that draw no random numbers.
double formulaLevel(std::int64_t type, std::int64_t x, std::int64_t y, double f)
{
    const double dx = static_cast<double>(x);
    const double dy = static_cast<double>(y);
    switch (type) {
    case 0:
        if (y == 0)
            return 0;
        return static_cast<double>(truncToInt64(static_cast<double>(x * x / y) * f) % 256);
    case 1: return (std::sin(dx * dy / 10000 * f) + 1) * 127.5;
    case 2: return tangentLevel(std::fabs(std::tan((dx - dy) / 100 * f) / std::tan((dx + dy) / 100)), 2);
    default: return tangentLevel(std::fabs(std::tan((dx * dy) / 100 * f / 200) / std::tan((dx + dy) / 100)), 3.5);
    }
}

} // namespace

GLIFInputTable GLIF_SandGlass::inputs() const
{
    return sandGlassInputs;
}

void GLIF_SandGlass::readAttributes(const QVariantMap& attributes)
{
    _iFactor = readDouble(attributes, QStringLiteral("GLIFFactor"), 1.0);
    _shapesType = readInteger(attributes, QStringLiteral("GLIFShapesType"), 0);
}

PicturePtr GLIF_SandGlass::generate(std::int64_t width, std::int64_t height)
{
    return sandGlassGeneratorWidth(width, height);
}

// The quarter is w × h = ⌊W/2⌋ × ⌊H/2⌋; it stands as computed in the upper right (its
// column 0 on the vertical centre line, its row 0 at the top), turned by 180° in the lower
// left, mirrored left to right in the upper left and top to bottom in the lower right. An
// odd width leaves the rightmost column transparent, an odd height the top row.
PicturePtr GLIF_SandGlass::sandGlassGeneratorWidth(std::int64_t width, std::int64_t height)
{
    const std::int64_t w = width / 2;
    const std::int64_t h = height / 2;
    std::vector<double>& values = valueBuffer();
    if (needsUpdateCashe() || values.size() != static_cast<std::size_t>(w * h))
        computeLevels(w, h);

    QImage bitmap = GLIFRaster::makeBitmap(width, height);
    if (bitmap.isNull())
        return nullptr;
    const double lo = colorRangeMin();
    const double hi = colorRangeMax();
    const double* const levels = values.data();
    std::uint8_t* const bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    const std::int64_t topOffset = height - 2 * h;
    // The levels are stored column by column and the pixels row by row: squares of 16 × 16
    // keep both in the caches.
    tbb::parallel_for(tbb::blocked_range2d<std::int64_t>(0, w, 64, 0, h, 64), [&](const tbb::blocked_range2d<std::int64_t>& tile) {
        constexpr std::int64_t square = 16;
        for (std::int64_t sx = tile.rows().begin(); sx < tile.rows().end(); sx += square)
            for (std::int64_t sy = tile.cols().begin(); sy < tile.cols().end(); sy += square)
                for (std::int64_t x = sx; x < std::min(sx + square, tile.rows().end()); ++x)
                    for (std::int64_t y = sy; y < std::min(sy + square, tile.cols().end()); ++y) {
                        const std::uint32_t pixel = packedHue(levels[x * h + y] / 255, lo, hi);
                        std::uint8_t* const upper = bits + (topOffset + y) * stride;
                        std::uint8_t* const lower = bits + (height - 1 - y) * stride;
                        std::memcpy(upper + 4 * (w + x), &pixel, 4);
                        std::memcpy(upper + 4 * (w - 1 - x), &pixel, 4);
                        std::memcpy(lower + 4 * (w + x), &pixel, 4);
                        std::memcpy(lower + 4 * (w - 1 - x), &pixel, 4);
                    }
    });
    return GLIFRaster::picture(bitmap);
}

void GLIF_SandGlass::computeLevels(std::int64_t w, std::int64_t h)
{
    std::vector<double>& values = valueBuffer();
    values.assign(static_cast<std::size_t>(w * h), 0.0);
    double* const levels = values.data();
    const double f = _iFactor;
    if (_shapesType >= 4) {
        // One number per quarter pixel, row by row.
        std::vector<int> draws(static_cast<std::size_t>(w * h));
        Random::rand(std::span<int>(draws));
        tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, h, 16), [&](const tbb::blocked_range<std::int64_t>& rows) {
            for (std::int64_t y = rows.begin(); y != rows.end(); ++y)
                for (std::int64_t x = 0; x < w; ++x) {
                    const std::int64_t r = draws[static_cast<std::size_t>(y * w + x)];
                    const double grain = static_cast<double>((r % 20) - 10) * f + static_cast<double>((x + y) % 256);
                    // The remainder keeps the sign: a level can be negative.
                    levels[x * h + y] = static_cast<double>(truncToInt64(grain) % 256);
                }
        });
        return;
    }
    const std::int64_t type = _shapesType;
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, w, 8), [&](const tbb::blocked_range<std::int64_t>& columns) {
        for (std::int64_t x = columns.begin(); x != columns.end(); ++x)
            for (std::int64_t y = 0; y < h; ++y)
                levels[x * h + y] = formulaLevel(type, x, y, f);
    });
}
