/*
 * Moves the pixels of one picture by pushes read from another. mapWarp wraps both in a node whose
 * render works in two passes: it first turns the map into one source position per output pixel,
 * then samples the input at those positions piece by piece. Each piece asks for the part of the
 * input its own positions reach, so the estimate in regionOfInterest does not limit what can be
 * read.
 */
#include "imaging/filters/MapWarp.h"

#include "imaging/CIKernel.h"
#include "imaging/CISampler.h"
#include "imaging/RenderPieces.h"

#include <cmath>

namespace imaging {

namespace {

class MapWarpNode final : public CIImage {
public:
    // input is copied into the list while map is moved, because input->extent() stands in the same
    // argument list and may be evaluated after it.
    MapWarpNode(CIImagePtr input, CIImagePtr map, const MapWarpParams& params)
        : CIImage(input->extent(), {input, std::move(map)}, 2), m_params(params)
    {
    }

    PixelRect regionOfInterest(std::size_t index, const PixelRect& rect) const override
    {
        // The slope reads one neighbour on each side. The margin must match the view taken in
        // render.
        if (index == 1)
            return rect.adjusted(-1, -1, 1, 1);
        // The cap is applied while the value is still a double, since converting one too large for
        // int is undefined. A reach of 10.2 gives 12 pixels.
        const int reach = int(std::min(std::ceil(m_params.reach) + 1.0, double(kMaxPixelCoordinate / 4)));
        return rect.adjusted(-reach, -reach, reach, reach);
    }

    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        const CIImage& input = *inputs()[0];
        const CIImage& map = *inputs()[1];
        const int w = rect.width();
        // One entry per pixel of rect, row by row with w entries to a row. Both passes rely on
        // this layout.
        Scratch<CIWarpPosition> positions(std::size_t(rect.area()));
        {
            const OwnedView m = ctx.view(map, rect.adjusted(-1, -1, 1, 1));
            const double k = m_params.scale;
            auto fill = [&](const auto& offset) { // offset(x, y, ox, oy): the map's push at pixel (x, y)
                for (int y = rect.y0; y < rect.y1; ++y) {
                    CIWarpPosition* out = positions.data() + std::ptrdiff_t(y - rect.y0) * w;
                    for (int x = rect.x0; x < rect.x1; ++x) {
                        double ox, oy;
                        offset(x, y, ox, oy);
                        // Positions count from pixel centres. With a scale of 40 and a push of
                        // 0.25, pixel 10 samples at 10.5 + 10 = 20.5.
                        out[x - rect.x0] = {x + 0.5 + k * ox, y + 0.5 + k * oy};
                    }
                }
            };
            if (m_params.kind == MapWarpParams::Kind::Displacement)
                fill([&](int x, int y, double& ox, double& oy) {
                    // A channel of 0.5 means no movement; 0 and 1 push by half the scale in
                    // opposite directions.
                    const CIPixel d = tap(m.view, x, y);
                    ox = d.r - 0.5;
                    oy = d.g - 0.5;
                });
            else // the central difference of the luma
                fill([&](int x, int y, double& ox, double& oy) {
                    // Halved because the two taps lie two pixels apart. A map of even luma moves
                    // nothing.
                    ox = 0.5 * (luma(tap(m.view, x + 1, y)) - luma(tap(m.view, x - 1, y)));
                    oy = 0.5 * (luma(tap(m.view, x, y + 1)) - luma(tap(m.view, x, y - 1)));
                });
        }
        auto regionOf = [&](const PixelRect& piece) {
            return PieceRegion{sampledRegion(positionBounds(positions.data(), rect, piece), input.pixelExtent(),
                                             CISampler::Wrap::Black)};
        };
        renderInPieces(rect, dst, stride, regionOf,
                       [&](const PixelRect& piece, CIPixel* out, std::ptrdiff_t, const PieceRegion& r) {
                           const OwnedView src = ctx.view(input, r.region);
                           const CISamplerView sampler(src.view, input.pixelExtent(), input.extent(),
                                                       CISampler::Filter::Linear, CISampler::Wrap::Black);
                           // Positions are indexed from the corner of rect but out from the corner
                           // of the piece, hence the two different offsets.
                           for (int y = piece.y0; y < piece.y1; ++y)
                               sampleRow(sampler,
                                         positions.data() + std::ptrdiff_t(y - rect.y0) * w + (piece.x0 - rect.x0),
                                         piece.width(), out + std::ptrdiff_t(y - piece.y0) * stride);
                       });
    }

private:
    MapWarpParams m_params;
};

} // namespace

CIImagePtr mapWarp(const CIImagePtr& input, const CIImagePtr& map, const MapWarpParams& params)
{
    // The input must not be null, as its extent is read at once.
    if (CIRectIsEmpty(input->extent()))
        return CIImage::emptyImage();
    return makeImageNode<MapWarpNode>(input, map, params);
}

} // namespace imaging
