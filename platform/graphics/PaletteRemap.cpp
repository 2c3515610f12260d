// oneTBB comes before Qt, whose "emit" macro clashes with a name in TBB's headers.
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include "graphics/PaletteRemap.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int fineBits = 6; // the boxes searched: 64 per channel, 4 levels wide
constexpr int coarseBits = 5;

int squared(int v)
{
    return v * v;
}

// The palette entries that can be nearest to some colour of each box of a grid of `bits` boxes
// per channel, as one flat list with an offset per box (and one for the end).
struct BoxLists {
    std::vector<uint32_t> start;
    std::vector<uint8_t> entries;
};

struct Entries {
    const uint8_t* first;
    uint32_t count;
};

// Calls `candidate(index)` for the entries among `among` that can be the nearest to a colour of
// the box from `low` to `low + side - 1` in each channel: those not farther from the box's
// nearest colour than some entry is from its farthest.
template <typename Candidate>
void forEachCandidate(const std::vector<NearestColour::Rgb>& palette, Entries among, const int low[3], int side,
                      Candidate candidate)
{
    int bound = std::numeric_limits<int>::max();
    int nearest[256];
    for (uint32_t i = 0; i < among.count; ++i) {
        const NearestColour::Rgb& colour = palette[among.first[i]];
        int near = 0, far = 0;
        for (int c = 0; c < 3; ++c) {
            const int lo = low[c], hi = low[c] + side - 1, v = colour[c];
            if (v < lo)
                near += squared(lo - v);
            else if (v > hi)
                near += squared(v - hi);
            far += std::max(squared(v - lo), squared(v - hi));
        }
        nearest[i] = near;
        bound = std::min(bound, far);
    }
    for (uint32_t i = 0; i < among.count; ++i)
        if (nearest[i] <= bound)
            candidate(among.first[i]);
}

// `among(box)` gives the entries each box chooses from; count, then fill, in parallel.
template <typename Among>
BoxLists boxLists(const std::vector<NearestColour::Rgb>& palette, int bits, Among among)
{
    const int boxes = 1 << (3 * bits);
    const int side = 256 >> bits;
    const int mask = (1 << bits) - 1;
    const auto lowCorner = [&](int box, int low[3]) {
        low[0] = ((box >> (2 * bits)) & mask) * side;
        low[1] = ((box >> bits) & mask) * side;
        low[2] = (box & mask) * side;
    };
    BoxLists lists;
    lists.start.assign(size_t(boxes) + 1, 0);
    std::vector<uint32_t> counts(static_cast<size_t>(boxes));
    tbb::parallel_for(tbb::blocked_range<int>(0, boxes), [&](const tbb::blocked_range<int>& range) {
        for (int box = range.begin(); box != range.end(); ++box) {
            int low[3];
            lowCorner(box, low);
            uint32_t count = 0;
            forEachCandidate(palette, among(box), low, side, [&](int) { ++count; });
            counts[size_t(box)] = count;
        }
    });
    for (int box = 0; box < boxes; ++box)
        lists.start[size_t(box) + 1] = lists.start[size_t(box)] + counts[size_t(box)];
    lists.entries.resize(lists.start.back());
    tbb::parallel_for(tbb::blocked_range<int>(0, boxes), [&](const tbb::blocked_range<int>& range) {
        for (int box = range.begin(); box != range.end(); ++box) {
            int low[3];
            lowCorner(box, low);
            uint32_t at = lists.start[size_t(box)];
            forEachCandidate(palette, among(box), low, side, [&](int index) { lists.entries[at++] = uint8_t(index); });
        }
    });
    return lists;
}

} // namespace

NearestColour::NearestColour(std::vector<Rgb> palette)
    : palette_(std::move(palette))
{
    if (palette_.size() > 256)
        palette_.resize(256);
    if (palette_.empty()) {
        boxStart_.assign((size_t(1) << (3 * fineBits)) + 1, 0);
        return;
    }
    // Coarse boxes choose among the whole palette, fine boxes only among what their coarse box
    // kept: an entry that cannot be nearest anywhere in a box cannot be in a part of it either.
    std::vector<uint8_t> all(palette_.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = uint8_t(i);
    const BoxLists coarse = boxLists(palette_, coarseBits, [&](int) { return Entries { all.data(), uint32_t(all.size()) }; });
    BoxLists fine = boxLists(palette_, fineBits, [&](int box) {
        const int r = (box >> 12) & 63, g = (box >> 6) & 63, b = box & 63;
        const int parent = ((r >> 1) << 10) | ((g >> 1) << 5) | (b >> 1);
        const uint32_t first = coarse.start[size_t(parent)];
        return Entries { coarse.entries.data() + first, coarse.start[size_t(parent) + 1] - first };
    });
    boxStart_ = std::move(fine.start);
    candidates_ = std::move(fine.entries);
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
