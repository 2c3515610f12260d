#include "GLIF_Texture.h"

#include "GLIFParallel.h"
#include "GLIFPixelCanvas.h"
#include "GLIFRaster.h"

#include "foundation/Random.h"

#pragma push_macro("emit")
#undef emit
#include <tbb/parallel_for.h>
#pragma pop_macro("emit")

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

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

// Steps of the walk are handled in chunks; each chunk reads its numbers from the stream
// a block at a time.
constexpr std::int64_t chunkSteps = 1 << 20;
constexpr std::int64_t blockSteps = 4096;

template <class Step>
void forEachStepOfChunk(const Random::Stream& stream, int perStep, std::int64_t steps, std::int64_t chunk, Step step)
{
    std::vector<int> numbers(static_cast<std::size_t>(blockSteps * perStep));
    const std::int64_t end = std::min((chunk + 1) * chunkSteps, steps);
    for (std::int64_t t = chunk * chunkSteps; t < end; t += blockSteps) {
        const std::int64_t count = std::min(blockSteps, end - t);
        stream.read(static_cast<std::size_t>(t * perStep), std::span<int>(numbers.data(), static_cast<std::size_t>(count * perStep)));
        for (std::int64_t i = 0; i < count; ++i)
            step(numbers.data() + i * perStep);
    }
}

std::int64_t floorMod(std::int64_t v, std::int64_t n)
{
    const std::int64_t r = v % n;
    return r < 0 ? r + n : r;
}

// The visit counts in squares of 8 × 8 cells, so that a step to a neighbour mostly stays
// in the same cache lines.
class CountTable {
public:
    CountTable(std::int64_t w, std::int64_t h)
        : blockRows_((h + 7) / 8), size_(static_cast<std::size_t>((w + 7) / 8 * blockRows_ * 64)),
          counts_(new std::uint32_t[size_])
    {
        // Zeroed in parallel: a large table's first touch costs more than its counting.
        std::uint32_t* const counts = counts_.get();
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, size_, 1 << 16), [counts](const tbb::blocked_range<std::size_t>& range) {
            std::fill(counts + range.begin(), counts + range.end(), 0u);
        });
    }
    // Counts of 32 bits: a cell would need more than 500 million visits to overflow.
    std::uint32_t& at(std::int64_t x, std::int64_t y)
    {
        return counts_[static_cast<std::size_t>((((x >> 3) * blockRows_ + (y >> 3)) << 6) | ((x & 7) << 3) | (y & 7))];
    }

    // The largest count (the padding of the squares holds zeros).
    std::uint32_t largest() const { return size_ == 0 ? 0 : *std::max_element(counts_.get(), counts_.get() + size_); }

private:
    std::int64_t blockRows_;
    std::size_t size_;
    std::unique_ptr<std::uint32_t[]> counts_;
};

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
    // The tiles cover every pixel, unless there is no tile at all.
    QImage canvas = GLIFRaster::makeBitmap(width, height, w < 1 || h < 1 ? GLIFRaster::Start::Transparent : GLIFRaster::Start::Unset);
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

    // The tile, row 0 at its top, coloured by the scheme. The values are counts over the
    // largest count, so there are few of them: their colours are worked out once.
    std::unique_ptr<std::uint32_t[]> tile(new std::uint32_t[static_cast<std::size_t>(w * h)]);
    const double key = schemeKeyColor();
    const CIFColorScheme scheme = colorScheme();
    const double* const fractions = values.data();
    const std::int64_t largest = _largestCount;
    std::vector<double> countValues(static_cast<std::size_t>(largest + 1));
    std::vector<std::uint32_t> colours(countValues.size());
    for (std::int64_t count = 0; count <= largest; ++count) {
        const double value = static_cast<double>(count) / static_cast<double>(std::max<std::int64_t>(largest, 1));
        countValues[static_cast<std::size_t>(count)] = value;
        colours[static_cast<std::size_t>(count)] = GLIFPixelCanvas::packedSchemeColor(value, key, scheme);
    }
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, w, 16), [&](const tbb::blocked_range<std::int64_t>& columns) {
        for (std::int64_t c = columns.begin(); c != columns.end(); ++c)
            for (std::int64_t r = 0; r < h; ++r) {
                const double value = fractions[c * h + r];
                // The count the value stands for, when it is one of the kept run's.
                const std::int64_t count = truncToInt64(value * static_cast<double>(largest) + 0.5);
                const bool known = count >= 0 && count <= largest && countValues[static_cast<std::size_t>(count)] == value;
                tile[static_cast<std::size_t>(r * w + c)] =
                    known ? colours[static_cast<std::size_t>(count)] : GLIFPixelCanvas::packedSchemeColor(value, key, scheme);
            }
    });

    // Tiles are laid from the lower left corner: picture row R shows tile row
    // h − 1 − ((H − 1 − R) mod h), cut at the top and at the right edge.
    std::uint8_t* const bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, height, 32), [&](const tbb::blocked_range<std::int64_t>& rows) {
        for (std::int64_t row = rows.begin(); row != rows.end(); ++row) {
            const std::int64_t r = h - 1 - (height - 1 - row) % h;
            const std::uint32_t* const source = tile.get() + r * w;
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
    // Every value is written below.
    values.resize(static_cast<std::size_t>(w * h));
    CountTable counts(w, h);
    const std::int64_t steps = truncToInt64(static_cast<double>(w * h * _nIter) / 5.0);
    const std::int64_t type = _shapesType;
    // The numbers of a step, in order: the increment, the move across, the move up or down
    // (none for type 1, which climbs one row a step).
    const int perStep = type == 1 ? 2 : 3;
    const Random::Stream stream = Random::Stream::take(static_cast<std::size_t>(steps * perStep));
    const std::int64_t chunks = (steps + chunkSteps - 1) / chunkSteps;
    if (type == 0 || type == 1) {
        // Each move adds −1, 0 or 1 to a coordinate (modulo the tile), so where a chunk
        // starts is the start point plus the moves of the chunks before it: the chunks sum
        // their moves, then walk, all in parallel. The counts only add up, in any order.
        const bool climbs = type == 1;
        std::vector<std::int64_t> across(static_cast<std::size_t>(chunks), 0), up(static_cast<std::size_t>(chunks), 0);
        tbb::parallel_for(std::int64_t{0}, chunks, [&](std::int64_t chunk) {
            std::int64_t dx = 0, dy = 0;
            forEachStepOfChunk(stream, perStep, steps, chunk, [&](const int* drawn) {
                dx += drawn[1] % 3 - 1;
                dy += climbs ? 1 : drawn[2] % 3 - 1;
            });
            across[static_cast<std::size_t>(chunk)] = dx;
            up[static_cast<std::size_t>(chunk)] = dy;
        });
        std::vector<std::int64_t> startX(static_cast<std::size_t>(chunks)), startY(static_cast<std::size_t>(chunks));
        for (std::int64_t chunk = 0; chunk < chunks; ++chunk) {
            startX[static_cast<std::size_t>(chunk)] = x;
            startY[static_cast<std::size_t>(chunk)] = y;
            x = floorMod(x + across[static_cast<std::size_t>(chunk)], w);
            y = floorMod(y + up[static_cast<std::size_t>(chunk)], h);
        }
        tbb::parallel_for(std::int64_t{0}, chunks, [&](std::int64_t chunk) {
            std::int64_t cx = startX[static_cast<std::size_t>(chunk)];
            std::int64_t cy = startY[static_cast<std::size_t>(chunk)];
            forEachStepOfChunk(stream, perStep, steps, chunk, [&](const int* drawn) {
                std::atomic_ref<std::uint32_t>(counts.at(cx, cy)).fetch_add(static_cast<std::uint32_t>(drawn[0] % 5), std::memory_order_relaxed);
                cx = wrapped(cx - 1 + drawn[1] % 3, w);
                cy = climbs ? wrapped(cy + 1, h) : wrapped(cy - 1 + drawn[2] % 3, h);
            });
        });
    } else {
        // The sideways sway 3·sin(y/d) of each row; a tile under 20 rows has none. The move
        // across depends on the row, so this walk goes step after step.
        const std::int64_t d = h / 20;
        std::vector<double> sway(static_cast<std::size_t>(h), 0.0);
        if (d > 0)
            for (std::int64_t row = 0; row < h; ++row)
                sway[static_cast<std::size_t>(row)] = 3 * std::sin(static_cast<double>(row) / static_cast<double>(d));
        const double dw = static_cast<double>(w);
        for (std::int64_t chunk = 0; chunk < chunks; ++chunk)
            forEachStepOfChunk(stream, perStep, steps, chunk, [&](const int* drawn) {
                counts.at(x, y) += static_cast<std::uint32_t>(drawn[0] % 5);
                const double moved = static_cast<double>(drawn[1] % 3)
                    + (static_cast<double>(x) + sway[static_cast<std::size_t>(y)]) - 1 + dw;
                x = wrapped(truncToInt64(moved), w);
                y = wrapped(y - 1 + drawn[2] % 3, h);
            });
    }
    const std::uint32_t largest = counts.largest();
    // With no count at all (no step, or only zero increments) every value is 0.
    _largestCount = largest;
    const double divisor = largest > 0 ? static_cast<double>(largest) : 1.0;
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, w, 16), [&](const tbb::blocked_range<std::int64_t>& columns) {
        for (std::int64_t x = columns.begin(); x != columns.end(); ++x)
            for (std::int64_t y = 0; y < h; ++y)
                values[static_cast<std::size_t>(x * h + y)] = static_cast<double>(counts.at(x, y)) / divisor;
    });
}
