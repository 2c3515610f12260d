#include "GLIF_CircleRipples.h"

#include "GLIFColorScheme.h"
#include "GLIFParallel.h"
#include "GLIFPixelCanvas.h"
#include "GLIFRaster.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const GLIFInput circleRipplesInputs[] = {
    {"GLIFResolution", GLIFInput::Kind::Integer, 1, 25, 1},
    {"GLIFSize", GLIFInput::Kind::Integer, 5, 600, 101},
    {"GLIFKoef", GLIFInput::Kind::Integer, 1, 40, 7},
    {"GLIFShapesType", GLIFInput::Kind::Integer, 0, 1, 0},
    {"GLIFColorRangeMin", GLIFInput::Kind::Real, 0.0, 1.0, 0.0},
    {"GLIFColorRangeMax", GLIFInput::Kind::Real, 0.0, 1.0, 1.0},
};

} // namespace

GLIFInputTable GLIF_CircleRipples::inputs() const
{
    return circleRipplesInputs;
}

void GLIF_CircleRipples::readAttributes(const QVariantMap& attributes)
{
    _nResolution = readInteger(attributes, QStringLiteral("GLIFResolution"), 1);
    _dSize = readInteger(attributes, QStringLiteral("GLIFSize"), 1);
    _koef = readInteger(attributes, QStringLiteral("GLIFKoef"), 2);
    _GLIFType = readInteger(attributes, QStringLiteral("GLIFShapesType"), 0);
}

bool GLIF_CircleRipples::drawCanvas(QPainter& painter, std::int64_t width, std::int64_t height)
{
    _nResolution = std::max<std::int64_t>(_nResolution, 1);
    const QImage picture = drawCircleRipples(width, height, static_cast<double>(_dSize), _nResolution, colorRangeMin(),
                                             colorRangeMax(), _koef, _GLIFType);
    if (picture.isNull())
        return false;
    GLIFPixelCanvas::drawBitmap(painter, picture);
    return true;
}

// Everything is laid on whole pixels, so the quarter, its turned copies and the tiles are
// worked out pixel by pixel. In y-up tile pixels (tx, ty) of a tile of side 2S, the quarter
// pixel (u, v) shown is: (tx, ty) in the lower left, (ty, 2S − 1 − tx) in the lower right
// (turned by 90°), (2S − 1 − tx, 2S − 1 − ty) in the upper right (180°) and
// (2S − 1 − ty, tx) in the upper left (270°).
QImage drawCircleRipples(std::int64_t width, std::int64_t height, double quarterSide, std::int64_t resolution,
                         double lo, double hi, std::int64_t divisor, std::int64_t type)
{
    const std::int64_t side = truncToInt64(quarterSide);
    if (side < 1 || divisor < 1 || resolution < 1)
        return {};
    // The quarter, y up: the cell at (x, y) covers x ... x + R − 1 and y ... y + R − 1.
    std::vector<std::uint32_t> quarter(static_cast<std::size_t>(side * side));
    for (std::int64_t y = 0; y < side; y += resolution)
        for (std::int64_t x = 0; x < side; x += resolution) {
            const std::int64_t q = type == 0 ? x * x + y * y : x * x - y * y;
            const double value = static_cast<double>((std::abs(q) / divisor) % side) / quarterSide;
            const std::uint32_t pixel = GLIFPixelCanvas::packedPixel(computeColor(value, lo, hi).toQColor());
            for (std::int64_t v = y; v < std::min(y + resolution, side); ++v)
                std::fill_n(quarter.data() + v * side + x, std::min(resolution, side - x), pixel);
        }
    const auto at = [&](std::int64_t u, std::int64_t v) { return quarter[static_cast<std::size_t>(v * side + u)]; };

    // The tile, y up.
    const std::int64_t tileSide = 2 * side;
    std::vector<std::uint32_t> tile(static_cast<std::size_t>(tileSide * tileSide));
    for (std::int64_t ty = 0; ty < tileSide; ++ty)
        for (std::int64_t tx = 0; tx < tileSide; ++tx) {
            std::uint32_t pixel;
            if (ty < side)
                pixel = tx < side ? at(tx, ty) : at(ty, tileSide - 1 - tx);
            else
                pixel = tx < side ? at(tileSide - 1 - ty, tx) : at(tileSide - 1 - tx, tileSide - 1 - ty);
            tile[static_cast<std::size_t>(ty * tileSide + tx)] = pixel;
        }

    // Tiles from the lower left corner: picture row R (from the top) is tile row
    // (H − 1 − R) mod 2S counted upwards.
    QImage picture = GLIFRaster::makeBitmap(width, height, GLIFRaster::Start::Unset);
    if (picture.isNull())
        return {};
    std::uint8_t* const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, height, 32), [&](const tbb::blocked_range<std::int64_t>& rows) {
        for (std::int64_t row = rows.begin(); row != rows.end(); ++row) {
            const std::uint32_t* const source = tile.data() + ((height - 1 - row) % tileSide) * tileSide;
            std::uint8_t* const line = bits + row * stride;
            for (std::int64_t x = 0; x < width; x += tileSide)
                std::memcpy(line + 4 * x, source, static_cast<std::size_t>(4 * std::min(tileSide, width - x)));
        }
    });
    return picture;
}
