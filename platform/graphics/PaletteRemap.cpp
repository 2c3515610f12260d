// oneTBB comes before Qt, whose "emit" macro clashes with a name in TBB's headers.
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include "graphics/PaletteRemap.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int boxCount = 32 * 32 * 32;

int squared(int v)
{
    return v * v;
}

// Squared distances from a palette colour to the nearest and the farthest colour of a box.
void boxDistances(const NearestColour::Rgb& colour, int box, int& nearest, int& farthest)
{
    const int low[3] = { ((box >> 10) & 31) << 3, ((box >> 5) & 31) << 3, (box & 31) << 3 };
    nearest = 0;
    farthest = 0;
    for (int c = 0; c < 3; ++c) {
        const int lo = low[c], hi = low[c] + 7, v = colour[c];
        if (v < lo)
            nearest += squared(lo - v);
        else if (v > hi)
            nearest += squared(v - hi);
        farthest += std::max(squared(v - lo), squared(v - hi));
    }
}

// Calls `candidate(index)` for every palette entry that can be the nearest to a colour of `box`:
// those not farther from the box's nearest colour than some entry is from its farthest.
template <typename Candidate>
void forEachCandidate(const std::vector<NearestColour::Rgb>& palette, int box, Candidate candidate)
{
    int bound = std::numeric_limits<int>::max();
    int nearest[256];
    for (size_t i = 0; i < palette.size(); ++i) {
        int farthest = 0;
        boxDistances(palette[i], box, nearest[i], farthest);
        bound = std::min(bound, farthest);
    }
    for (size_t i = 0; i < palette.size(); ++i)
        if (nearest[i] <= bound)
            candidate(int(i));
}

} // namespace

NearestColour::NearestColour(std::vector<Rgb> palette)
    : palette_(std::move(palette))
{
    if (palette_.size() > 256)
        palette_.resize(256);
    boxStart_.assign(boxCount + 1, 0);
    if (palette_.empty())
        return;
    // Count, then fill: two passes keep the candidate lists in one flat array.
    std::vector<uint32_t> counts(boxCount);
    tbb::parallel_for(tbb::blocked_range<int>(0, boxCount), [&](const tbb::blocked_range<int>& range) {
        for (int box = range.begin(); box != range.end(); ++box) {
            uint32_t count = 0;
            forEachCandidate(palette_, box, [&](int) { ++count; });
            counts[box] = count;
        }
    });
    for (int box = 0; box < boxCount; ++box)
        boxStart_[box + 1] = boxStart_[box] + counts[box];
    candidates_.resize(boxStart_[boxCount]);
    tbb::parallel_for(tbb::blocked_range<int>(0, boxCount), [&](const tbb::blocked_range<int>& range) {
        for (int box = range.begin(); box != range.end(); ++box) {
            uint32_t at = boxStart_[box];
            forEachCandidate(palette_, box, [&](int index) { candidates_[at++] = uint8_t(index); });
        }
    });
}

int NearestColour::nearest(int r, int g, int b) const
{
    const int box = boxOf(r, g, b);
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (uint32_t i = boxStart_[box]; i < boxStart_[box + 1]; ++i) {
        const Rgb& p = palette_[candidates_[i]];
        const int distance = squared(p[0] - r) + squared(p[1] - g) + squared(p[2] - b);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidates_[i];
        }
    }
    return best;
}

std::vector<uint8_t> remapToPalette(const QImage& rgba, const NearestColour& palette, int transparentIndex,
                                    bool dither)
{
    const int width = rgba.width();
    const int height = rgba.height();
    std::vector<uint8_t> indices(size_t(width) * size_t(height), uint8_t(std::max(0, transparentIndex)));
    if (palette.isEmpty())
        return indices;

    if (!dither) {
        tbb::parallel_for(tbb::blocked_range<int>(0, height), [&](const tbb::blocked_range<int>& rows) {
            for (int y = rows.begin(); y != rows.end(); ++y) {
                const uchar* p = rgba.constScanLine(y);
                uint8_t* out = indices.data() + size_t(y) * size_t(width);
                // Neighbouring pixels often share a colour: remember the last answer.
                quint32 lastColour = 0xFFFFFFFF;
                uint8_t lastIndex = 0;
                for (int x = 0; x < width; ++x, p += 4) {
                    if (p[3] == 0)
                        continue;
                    const quint32 colour = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16);
                    if (colour != lastColour) {
                        lastColour = colour;
                        lastIndex = uint8_t(palette.nearest(p[0], p[1], p[2]));
                    }
                    out[x] = lastIndex;
                }
            }
        });
        return indices;
    }

    // Floyd-Steinberg, in serpentine order (each row in the other direction), so that errors do
    // not drift one way. Errors are kept in sixteenths, for this row and the next, with one
    // spare pixel at either end.
    std::vector<int> current(size_t(width + 2) * 3, 0), next(size_t(width + 2) * 3, 0);
    for (int y = 0; y < height; ++y) {
        const uchar* row = rgba.constScanLine(y);
        uint8_t* out = indices.data() + size_t(y) * size_t(width);
        const bool leftToRight = (y % 2) == 0;
        const int step = leftToRight ? 1 : -1;
        std::fill(next.begin(), next.end(), 0);
        for (int i = 0; i < width; ++i) {
            const int x = leftToRight ? i : width - 1 - i;
            const uchar* p = row + size_t(x) * 4;
            if (p[3] == 0)
                continue; // transparent pixels take no error and give none
            int* error = &current[size_t(x + 1) * 3];
            int wanted[3];
            for (int c = 0; c < 3; ++c)
                wanted[c] = std::clamp(int(p[c]) + error[c] / 16, 0, 255);
            const int index = palette.nearest(wanted[0], wanted[1], wanted[2]);
            out[x] = uint8_t(index);
            int* ahead = &current[size_t(x + 1 + step) * 3];
            int* belowBehind = &next[size_t(x + 1 - step) * 3];
            int* below = &next[size_t(x + 1) * 3];
            int* belowAhead = &next[size_t(x + 1 + step) * 3];
            const NearestColour::Rgb& chosen = palette.colour(index);
            for (int c = 0; c < 3; ++c) {
                const int e = wanted[c] - chosen[c];
                ahead[c] += 7 * e;
                belowBehind[c] += 3 * e;
                below[c] += 5 * e;
                belowAhead[c] += e;
            }
        }
        std::swap(current, next);
    }
    return indices;
}
