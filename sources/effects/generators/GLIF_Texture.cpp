#include "GLIF_Texture.h"

#include "GLIFParallel.h"
#include "GLIFPixelCanvas.h"
#include "GLIFRaster.h"

#include "foundation/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const GLIFInput textureInputs[] = {
    {"GLIFIter", GLIFInput::Kind::Integer, 1, 100, 73},
    {"GLIFTile", GLIFInput::Kind::Integer, 1, 10, 1},
    {"GLIFShapesType", GLIFInput::Kind::Integer, 0, 2, 0},
    {"GLIFColorScheme", GLIFInput::Kind::Integer, 0, 20, 4},
    {"GLIFSchemeKeyColor", GLIFInput::Kind::Real, 0.0, 1.0, 0.52},
};

// v mod n for a v that lies within a few n of the range 0 ... n − 1.
inline std::int64_t wrapped(std::int64_t v, std::int64_t n)
{
    while (v >= n)
        v -= n;
    while (v < 0)
        v += n;
    return v;
}

// Runs `steps` steps of a walk whose every step takes `perStep` numbers: the numbers are
// drawn a block at a time, in order, and each step gets a pointer to its own.
template <class Step>
void walkSteps(std::int64_t steps, int perStep, Step step)
{
    constexpr std::int64_t block = 4096;
    std::vector<int> numbers(static_cast<std::size_t>(block * perStep));
    for (std::int64_t done = 0; done < steps; done += block) {
        const std::int64_t count = std::min(block, steps - done);
        Random::rand(std::span<int>(numbers.data(), static_cast<std::size_t>(count * perStep)));
        const int* drawn = numbers.data();
        for (std::int64_t i = 0; i < count; ++i, drawn += perStep)
            step(drawn);
    }
}

} // namespace

GLIFInputTable GLIF_Texture::inputs() const
{
    return textureInputs;
}

void GLIF_Texture::readAttributes(const QVariantMap& attributes)
{
    // Absent keys keep the values of the previous run.
    _nIter = readInteger(attributes, QStringLiteral("GLIFIter"), _nIter);
    _iTile = readInteger(attributes, QStringLiteral("GLIFTile"), _iTile);
    _shapesType = readInteger(attributes, QStringLiteral("GLIFShapesType"), _shapesType);
}

PicturePtr GLIF_Texture::generate(std::int64_t width, std::int64_t height)
{
    return textureGeneratorWidth(width, height);
}

PicturePtr GLIF_Texture::textureGeneratorWidth(std::int64_t width, std::int64_t height)
{
    const std::int64_t n = std::clamp<std::int64_t>(std::abs(_iTile), 1, 9);
    const std::int64_t w = width / n;
    const std::int64_t h = height / n;
    QImage canvas = GLIFRaster::makeBitmap(width, height);
    if (canvas.isNull())
        return nullptr;
    std::vector<double>& values = valueBuffer();
    const bool compute = needsUpdateCashe() || values.size() != static_cast<std::size_t>(w * h);
    // The start point is drawn in every run.
    const int startX = Random::rand();
    const int startY = Random::rand();
    if (w < 1 || h < 1) {
        // A picture narrower or lower than the tile count has no tile: it stays transparent.
        values.clear();
        return GLIFRaster::picture(canvas);
    }
    if (compute)
        walk(w, h, startX % w, startY % h);

    // The tile, row 0 at its top, coloured by the scheme.
    std::vector<std::uint32_t> tile(static_cast<std::size_t>(w * h));
    const double key = schemeKeyColor();
    const CIFColorScheme scheme = colorScheme();
    const double* const fractions = values.data();
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, w, 16), [&](const tbb::blocked_range<std::int64_t>& columns) {
        for (std::int64_t c = columns.begin(); c != columns.end(); ++c)
            for (std::int64_t r = 0; r < h; ++r)
                tile[static_cast<std::size_t>(r * w + c)] = GLIFPixelCanvas::packedSchemeColor(fractions[c * h + r], key, scheme);
    });

    // Tiles are laid from the lower left corner: picture row R shows tile row
    // h − 1 − ((H − 1 − R) mod h), cut at the top and at the right edge.
    std::uint8_t* const bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, height, 32), [&](const tbb::blocked_range<std::int64_t>& rows) {
        for (std::int64_t row = rows.begin(); row != rows.end(); ++row) {
            const std::int64_t r = h - 1 - (height - 1 - row) % h;
            const std::uint32_t* const source = tile.data() + r * w;
            std::uint8_t* const line = bits + row * stride;
            for (std::int64_t x = 0; x < width; x += w)
                std::memcpy(line + 4 * x, source, static_cast<std::size_t>(4 * std::min(w, width - x)));
        }
    });
    return GLIFRaster::picture(canvas);
}

// The walk: N = trunc(w·h·iter/5) steps; each adds (draw mod 5) to the count of the
// current point, then moves it (types 0 and 2 with two draws, type 1 with one). The
// values are the counts as fractions of the largest count.
void GLIF_Texture::walk(std::int64_t w, std::int64_t h, std::int64_t x, std::int64_t y)
{
    std::vector<double>& values = valueBuffer();
    values.assign(static_cast<std::size_t>(w * h), 0.0);
    std::vector<std::int64_t> counts(static_cast<std::size_t>(w * h), 0);
    std::int64_t* const count = counts.data();
    const std::int64_t steps = truncToInt64(static_cast<double>(w * h * _nIter) / 5.0);
    const std::int64_t type = _shapesType;
    // The numbers of a step, in order: the increment, the move across, the move up or down.
    if (type == 0) {
        walkSteps(steps, 3, [&](const int* drawn) {
            count[x * h + y] += drawn[0] % 5;
            x = wrapped(x - 1 + drawn[1] % 3, w);
            y = wrapped(y - 1 + drawn[2] % 3, h);
        });
    } else if (type == 1) {
        walkSteps(steps, 2, [&](const int* drawn) {
            count[x * h + y] += drawn[0] % 5;
            x = wrapped(x - 1 + drawn[1] % 3, w);
            y = wrapped(y + 1, h);
        });
    } else {
        // The sideways sway 3·sin(y/d) of each row; a tile under 20 rows has none.
        const std::int64_t d = h / 20;
        std::vector<double> sway(static_cast<std::size_t>(h), 0.0);
        if (d > 0)
            for (std::int64_t row = 0; row < h; ++row)
                sway[static_cast<std::size_t>(row)] = 3 * std::sin(static_cast<double>(row) / static_cast<double>(d));
        const double dw = static_cast<double>(w);
        walkSteps(steps, 3, [&](const int* drawn) {
            count[x * h + y] += drawn[0] % 5;
            const double moved =
                static_cast<double>(drawn[1] % 3) + (static_cast<double>(x) + sway[static_cast<std::size_t>(y)]) - 1 + dw;
            x = wrapped(truncToInt64(moved), w);
            y = wrapped(y - 1 + drawn[2] % 3, h);
        });
    }
    const std::int64_t largest = *std::max_element(counts.begin(), counts.end());
    // With no count at all (no step, or only zero increments) every value is 0.
    const double divisor = largest > 0 ? static_cast<double>(largest) : 1.0;
    for (std::size_t i = 0; i < counts.size(); ++i)
        values[i] = static_cast<double>(counts[i]) / divisor;
}
