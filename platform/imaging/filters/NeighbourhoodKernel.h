// Kernels that read a small neighbourhood of every pixel (median, gradients, discs): each
// input is rendered over the tile grown by a margin, transparent outside the input, so the
// kernel's loops index rows directly without bounds checks.
#pragma once

#include "imaging/CIImage.h"
#include "imaging/CIRenderContext.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace imaging {

inline constexpr int kMaxNeighbourhoodInputs = 4;

struct NeighbourhoodTile {
    PixelRect rect;              // the output pixels to compute
    CIPixel* out = nullptr;      // row 0 is rect.y0
    std::ptrdiff_t stride = 0;
    int margin = 0;
    std::array<PixelView, kMaxNeighbourhoodInputs> in{}; // each covers rect grown by margin
    int inputCount = 0;
    CIRenderContext* context = nullptr;

    CIPixel* row(int y) const { return out + std::ptrdiff_t(y - rect.y0) * stride; }
    // Input k's row y (any y within the margin), indexed by x - rect.x0 + margin.
    const CIPixel* inputRow(int k, int y) const { return in[std::size_t(k)].row(y); }
};

// The straight luma of every pixel input k supplies, row by row ((width + 2 margin) per row).
inline void fillStraightLumas(const NeighbourhoodTile& t, int k, float* out)
{
    const int cols = t.rect.width() + 2 * t.margin;
    for (int y = t.rect.y0 - t.margin; y < t.rect.y1 + t.margin; ++y) {
        const CIPixel* in = t.inputRow(k, y);
        for (int x = 0; x < cols; ++x) {
            const CIPixel p = in[x];
            *out++ = p.a > 0.0f ? luma(p) / p.a : 0.0f;
        }
    }
}

template <class Params>
class NeighbourhoodNode final : public CIImage {
public:
    using Function = void (*)(const NeighbourhoodTile&, const Params&);
    NeighbourhoodNode(Function fn, const QRectF& extent, int margin, std::vector<CIImagePtr> images, const Params& params)
        : CIImage(extent, std::move(images), kMaxNeighbourhoodInputs + 1), m_fn(fn), m_margin(margin), m_params(params)
    {
    }

    PixelRect regionOfInterest(std::size_t, const PixelRect& rect) const override
    {
        return rect.adjusted(-m_margin, -m_margin, m_margin, m_margin);
    }
    bool readsWholeInput(std::size_t) const override { return m_margin > 32; }

    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        NeighbourhoodTile tile;
        tile.rect = rect;
        tile.out = dst;
        tile.stride = stride;
        tile.margin = m_margin;
        tile.inputCount = int(inputs().size());
        tile.context = &ctx;
        const PixelRect roi = regionOfInterest(0, rect);
        std::array<OwnedView, kMaxNeighbourhoodInputs> views;
        for (std::size_t k = 0; k < inputs().size(); ++k) {
            views[k] = ctx.view(*inputs()[k], roi);
            if (!views[k].view.data) { // refused as too large: nothing to compute from
                for (int y = 0; y < rect.height(); ++y)
                    std::fill_n(dst + std::ptrdiff_t(y) * stride, rect.width(), CIPixel{});
                return;
            }
            // A cached input may be larger than the region: point the view at the region.
            const PixelView& v = views[k].view;
            tile.in[k] = PixelView{v.row(roi.y0) + (roi.x0 - v.rect.x0), v.stride, roi};
        }
        m_fn(tile, m_params);
    }

private:
    Function m_fn;
    int m_margin;
    Params m_params;
};

// The kernel over extent with up to four inputs read `margin` pixels around each output
// pixel; a null input reads as transparent.
template <class Params>
CIImagePtr applyNeighbourhood(typename NeighbourhoodNode<Params>::Function fn, const QRectF& extent, int margin,
                              std::initializer_list<CIImagePtr> images, const Params& params)
{
    if (CIRectIsEmpty(extent) || images.size() > std::size_t(kMaxNeighbourhoodInputs) || margin < 0)
        return CIImage::emptyImage();
    std::vector<CIImagePtr> ins;
    for (const CIImagePtr& i : images)
        ins.push_back(i ? i : CIImage::emptyImage());
    return makeImageNode<NeighbourhoodNode<Params>>(fn, extent, margin, std::move(ins), params);
}

} // namespace imaging
