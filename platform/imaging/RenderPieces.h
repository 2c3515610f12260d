// Rendering a rectangle piece by piece when what it reads is far larger than itself.
//
// Resampling nodes (transforms, tiles, warps) read a source region that can dwarf the
// tile they render: strong minification, positions that jump about, wraps. Reading such
// a region whole would cost time and memory in proportion to the source, not to the
// output, so the tile is halved until every piece reads a region in proportion to its
// size; a single pixel reads only the taps it samples.
#pragma once

#include "imaging/CIGeometry.h"
#include "imaging/CIPixel.h"

#include <cstddef>

namespace imaging {

// What a piece reads. `compact` is false when no one region serves it well (for example
// taps on both sides of a wrap); such pieces are split, and a single pixel is handed to
// the leaf as it is.
struct PieceRegion {
    PixelRect region;
    bool compact = true;
};

inline bool needsSplitting(const PieceRegion& r, const PixelRect& piece)
{
    return !r.compact || r.region.area() > 4 * piece.area() + 16384;
}

// regionOf(piece) -> PieceRegion; leaf(piece, dst, stride, region) renders one piece.
template <class RegionOf, class Leaf>
void renderInPieces(const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride, const RegionOf& regionOf,
                    const Leaf& leaf)
{
    const PieceRegion r = regionOf(rect);
    if (rect.area() > 1 && needsSplitting(r, rect)) {
        if (rect.width() >= rect.height()) {
            const int mid = rect.x0 + rect.width() / 2;
            renderInPieces({rect.x0, rect.y0, mid, rect.y1}, dst, stride, regionOf, leaf);
            renderInPieces({mid, rect.y0, rect.x1, rect.y1}, dst + (mid - rect.x0), stride, regionOf, leaf);
        } else {
            const int mid = rect.y0 + rect.height() / 2;
            renderInPieces({rect.x0, rect.y0, rect.x1, mid}, dst, stride, regionOf, leaf);
            renderInPieces({rect.x0, mid, rect.x1, rect.y1}, dst + std::ptrdiff_t(mid - rect.y0) * stride, stride,
                           regionOf, leaf);
        }
        return;
    }
    leaf(rect, dst, stride, r);
}

} // namespace imaging
