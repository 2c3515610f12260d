#include "imaging/Convolution.h"

#include "imaging/CIRenderContext.h"

#include <algorithm>
#include <cmath>

namespace imaging {

namespace {

constexpr int kMaxWeights = 4097;

class ConvolutionNode final : public CIImage {
public:
    ConvolutionNode(CIImagePtr input, std::vector<float> h, std::vector<float> v)
        : CIImage(grown(input->extent(), int(h.size() / 2), int(v.size() / 2)), {input}, 2),
          m_h(std::move(h)), m_v(std::move(v)), m_rx(int(m_h.size() / 2)), m_ry(int(m_v.size() / 2))
    {
    }

    PixelRect regionOfInterest(std::size_t, const PixelRect& rect) const override
    {
        return rect.adjusted(-m_rx, -m_ry, m_rx, m_ry);
    }

    // Wide kernels read far beyond each tile: their input is rendered once per render.
    bool readsWholeInput(std::size_t) const override { return m_rx > 32 || m_ry > 32; }

    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        const PixelRect roi = regionOfInterest(0, rect);
        const OwnedView src = ctx.view(*inputs().front(), roi);
        const int w = rect.width();
        const int rows = roi.height();
        // Horizontal pass over every row the vertical pass needs.
        ScratchBuffer across(std::size_t(w) * std::size_t(rows));
        const int nh = int(m_h.size());
        for (int r = 0; r < rows; ++r) {
            const CIPixel* in = src.view.row(roi.y0 + r) + (roi.x0 - src.view.rect.x0);
            CIPixel* out = across.data() + std::ptrdiff_t(r) * w;
            for (int x = 0; x < w; ++x) {
                CIPixel sum{};
                const CIPixel* p = in + x; // pixel x - rx of the row
                for (int k = 0; k < nh; ++k)
                    sum = sum + p[k] * m_h[std::size_t(k)];
                out[x] = sum;
            }
        }
        const int nv = int(m_v.size());
        for (int y = 0; y < rect.height(); ++y) {
            CIPixel* out = dst + std::ptrdiff_t(y) * stride;
            std::fill_n(out, w, CIPixel{});
            for (int k = 0; k < nv; ++k) {
                const CIPixel* in = across.data() + std::ptrdiff_t(y + k) * w;
                const float weight = m_v[std::size_t(k)];
                for (int x = 0; x < w; ++x)
                    out[x] = out[x] + in[x] * weight;
            }
        }
    }

private:
    static QRectF grown(const QRectF& e, int rx, int ry)
    {
        if (CIRectIsInfinite(e) || CIRectIsEmpty(e))
            return e;
        return e.adjusted(-rx, -ry, rx, ry);
    }

    std::vector<float> m_h, m_v;
    int m_rx, m_ry;
};

bool usable(const std::vector<float>& w)
{
    return !w.empty() && w.size() % 2 == 1 && int(w.size()) <= kMaxWeights
        && std::all_of(w.begin(), w.end(), [](float v) { return std::isfinite(v); });
}

} // namespace

CIImagePtr convolveSeparable(const CIImagePtr& input, std::vector<float> horizontal, std::vector<float> vertical)
{
    if (!input || !usable(horizontal) || !usable(vertical) || CIRectIsEmpty(input->extent()))
        return CIImage::emptyImage();
    return makeImageNode<ConvolutionNode>(input, std::move(horizontal), std::move(vertical));
}

std::vector<float> gaussianWeights(double sigma)
{
    if (!(sigma > 0.0))
        return {1.0f};
    const int radius = int(std::min(2048.0, std::ceil(3.0 * std::min(sigma, 1e6))));
    std::vector<float> w(std::size_t(2 * radius + 1));
    double total = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        const double v = std::exp(-(i * i) / (2.0 * sigma * sigma));
        w[std::size_t(i + radius)] = float(v);
        total += v;
    }
    for (float& v : w)
        v = float(v / total);
    return w;
}

} // namespace imaging
