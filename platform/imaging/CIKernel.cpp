/*
 * Holds the parts of the kernel nodes that do not depend on Params: preparing a colour kernel's
 * inputs, and bounding and sampling the positions a warp kernel wrote.
 */
#include "imaging/CIKernel.h"

#include <algorithm>
#include <cmath>

namespace imaging {

// Nulls become the empty image, keeping each input's index and letting nodes dereference inputs
// unchecked.
std::vector<CIImagePtr> kernelInputs(std::initializer_list<CIImagePtr> images)
{
    std::vector<CIImagePtr> out;
    out.reserve(images.size());
    for (const CIImagePtr& image : images)
        out.push_back(image ? image : CIImage::emptyImage());
    return out;
}

QRectF positionBounds(const CIWarpPosition* positions, const PixelRect& rect, const PixelRect& piece)
{
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int y = piece.y0; y < piece.y1; ++y) {
        // Rows are as wide as rect, not piece: with rect 8 wide, a piece starting 3 right and 2 up
        // begins at index 19.
        const CIWarpPosition* row = positions + std::ptrdiff_t(y - rect.y0) * rect.width() + (piece.x0 - rect.x0);
        for (int i = 0; i < piece.width(); ++i) {
            x0 = std::min(x0, row[i].x); // std::min keeps the first argument for NaN
            x1 = std::max(x1, row[i].x);
            y0 = std::min(y0, row[i].y);
            y1 = std::max(y1, row[i].y);
        }
    }
    // If all x or all y are NaN, the bounds stay inverted and fail this test.
    if (!(x1 >= x0 && y1 >= y0))
        return QRectF(0, 0, -1, -1); // no usable position: nothing is read
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

void sampleRow(const CISamplerView& sampler, const CIWarpPosition* positions, int count, CIPixel* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = sampler.sample(positions[i].x, positions[i].y);
}

} // namespace imaging
