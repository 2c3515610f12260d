#include "imaging/Convolution.h"

#include "imaging/CIRenderContext.h"

#include "imaging/CISampler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace imaging {

namespace {

using Lanes = imaging::Lanes;

// A pixel as a vector and back, each in one unaligned move (building the vector from the
// four members costs four loads and three shuffles).
inline Lanes load(const CIPixel& p)
{
    Lanes v;
    std::memcpy(&v, &p, sizeof v);
    return v;
}

inline CIPixel store(Lanes v)
{
    CIPixel p;
    std::memcpy(static_cast<void*>(&p), &v, sizeof p);
    return p;
}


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
        const OwnedView src = ctx.view(*inputs().front(), regionOfInterest(0, rect));
        convolveSeparableInto(src.view, rect, m_h, m_v, dst, stride);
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

} // namespace

namespace {

// Two pixels in one eight-lane vector: one register on processors with 256-bit vectors,
// two elsewhere. Moved with memcpy in place: no function takes or returns one, so the
// calling convention never depends on the processor.
using Pair = float __attribute__((vector_size(32)));

} // namespace

// Built twice: for processors with fused multiply-add and 256-bit vectors (chosen when the
// program loads) and for every other x86-64 processor.
__attribute__((target_clones("fma", "default")))
void convolveSeparableInto(const PixelView& src, const PixelRect& rect, const std::vector<float>& h,
                           const std::vector<float>& v, CIPixel* dst, std::ptrdiff_t stride)
{
    const int rx = int(h.size() / 2), ry = int(v.size() / 2);
    const int w = rect.width(), rows = rect.height() + 2 * ry;
    if (!src.data) {
        for (int y = 0; y < rect.height(); ++y)
            std::fill_n(dst + std::ptrdiff_t(y) * stride, w, CIPixel{});
        return;
    }
    // Horizontal pass over every row the vertical pass needs, each sum kept in a register.
    // Rows are a cache line longer than the tile: the vertical pass reads down columns, and
    // rows a power of two apart would all fall in the same cache sets.
    const int pitch = w + 4;
    Scratch<Lanes> across(std::size_t(pitch) * std::size_t(rows));
    const int nh = int(h.size());
    const float* hw = h.data();
    for (int r = 0; r < rows; ++r) {
        const CIPixel* in = src.row(rect.y0 - ry + r) + (rect.x0 - rx - src.rect.x0);
        Lanes* out = across.data() + std::ptrdiff_t(r) * pitch;
        int x = 0;
        for (; x + 4 <= w; x += 4) { // four pixels share each weight, two per wide vector
            Pair s01{0, 0, 0, 0, 0, 0, 0, 0}, s23 = s01;
            const CIPixel* p = in + x; // pixel x - rx of the row
            for (int k = 0; k < nh; ++k) {
                const float weight = hw[k];
                Pair a, b;
                std::memcpy(&a, p + k, sizeof a);
                std::memcpy(&b, p + k + 2, sizeof b);
                s01 += a * weight;
                s23 += b * weight;
            }
            std::memcpy(out + x, &s01, sizeof s01);
            std::memcpy(out + x + 2, &s23, sizeof s23);
        }
        for (; x < w; ++x) {
            Lanes sum{0, 0, 0, 0};
            const CIPixel* p = in + x;
            for (int k = 0; k < nh; ++k)
                sum += load(p[k]) * hw[k];
            out[x] = sum;
        }
    }
    // Vertical pass: four pixels at a time, their sums in registers down the column.
    const int nv = int(v.size());
    const float* vw = v.data();
    for (int y = 0; y < rect.height(); ++y) {
        const Lanes* column = across.data() + std::ptrdiff_t(y) * pitch;
        CIPixel* out = dst + std::ptrdiff_t(y) * stride;
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            Pair s01{0, 0, 0, 0, 0, 0, 0, 0}, s23 = s01;
            const Lanes* p = column + x;
            for (int k = 0; k < nv; ++k, p += pitch) {
                const float weight = vw[k];
                Pair a, b;
                std::memcpy(&a, p, sizeof a);
                std::memcpy(&b, p + 2, sizeof b);
                s01 += a * weight;
                s23 += b * weight;
            }
            std::memcpy(static_cast<void*>(out + x), &s01, sizeof s01);
            std::memcpy(static_cast<void*>(out + x + 2), &s23, sizeof s23);
        }
        for (; x < w; ++x) {
            Lanes sum{0, 0, 0, 0};
            const Lanes* p = column + x;
            for (int k = 0; k < nv; ++k, p += pitch)
                sum += *p * vw[k];
            out[x] = store(sum);
        }
    }
}

namespace {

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


namespace {

QRectF grownExtent(const QRectF& e, double dx, double dy)
{
    if (CIRectIsInfinite(e) || CIRectIsEmpty(e))
        return e;
    return e.adjusted(-dx, -dy, dx, dy);
}

// Box means by running sums. Only the part of the region of interest inside the input is
// read, so that a wide box over a small picture reads the picture, not the margins.
class BoxBlurNode final : public CIImage {
public:
    BoxBlurNode(CIImagePtr input, int half)
        : CIImage(grownExtent(input->extent(), half, half), {input}, 2), m_half(half)
    {
    }

    PixelRect regionOfInterest(std::size_t, const PixelRect& rect) const override
    {
        return rect.adjusted(-m_half, -m_half, m_half, m_half);
    }
    // Running sums cost the same whatever the width; only very wide boxes, whose tiles would
    // each read far more than their own area, have their input rendered once.
    bool readsWholeInput(std::size_t) const override { return m_half > 128; }

    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        const CIImage& input = *inputs().front();
        const int h = m_half, w = rect.width();
        const PixelRect src = regionOfInterest(0, rect).intersected(input.pixelExtent());
        if (src.isEmpty()) {
            for (int y = 0; y < rect.height(); ++y)
                std::fill_n(dst + std::ptrdiff_t(y) * stride, w, CIPixel{});
            return;
        }
        const OwnedView view = ctx.view(input, src);
        // Horizontal sums of every source row, over the tile's columns.
        const int rows = src.height();
        Scratch<Lanes> across(std::size_t(w) * std::size_t(rows));
        for (int r = 0; r < rows; ++r) {
            const CIPixel* in = view.view.row(src.y0 + r) + (src.x0 - view.view.rect.x0) - src.x0; // index by x
            Lanes* out = across.data() + std::ptrdiff_t(r) * w;
            Lanes acc{0, 0, 0, 0};
            for (int x = std::max(rect.x0 - h, src.x0); x <= std::min(rect.x0 + h, src.x1 - 1); ++x)
                acc += load(in[x]);
            for (int i = 0; i < w; ++i) {
                const int x = rect.x0 + i;
                out[i] = acc;
                const int enter = x + h + 1, leave = x - h;
                if (enter >= src.x0 && enter < src.x1)
                    acc += load(in[enter]);
                if (leave >= src.x0 && leave < src.x1)
                    acc -= load(in[leave]);
            }
        }
        // Vertical running sums of those rows.
        const float norm = 1.0f / (float(2 * h + 1) * float(2 * h + 1));
        Scratch<Lanes> acc{std::size_t(w)};
        std::fill_n(acc.data(), w, Lanes{0, 0, 0, 0});
        auto rowOf = [&](int y) { return across.data() + std::ptrdiff_t(y - src.y0) * w; };
        for (int y = std::max(rect.y0 - h, src.y0); y <= std::min(rect.y0 + h, src.y1 - 1); ++y) {
            const Lanes* in = rowOf(y);
            for (int i = 0; i < w; ++i)
                acc.data()[i] += in[i];
        }
        for (int y = rect.y0; y < rect.y1; ++y) {
            CIPixel* out = dst + std::ptrdiff_t(y - rect.y0) * stride;
            Lanes* a = acc.data();
            for (int i = 0; i < w; ++i)
                out[i] = store(a[i] * norm);
            const int enter = y + h + 1, leave = y - h;
            if (enter >= src.y0 && enter < src.y1) {
                const Lanes* in = rowOf(enter);
                for (int i = 0; i < w; ++i)
                    a[i] += in[i];
            }
            if (leave >= src.y0 && leave < src.y1) {
                const Lanes* in = rowOf(leave);
                for (int i = 0; i < w; ++i)
                    a[i] -= in[i];
            }
        }
    }

private:
    int m_half;
};

QRectF reducedExtent(const QRectF& e, const PixelRect& pixels, int k)
{
    if (CIRectIsInfinite(e) || CIRectIsEmpty(e))
        return e;
    auto down = [k](int v) { return v >= 0 ? v / k : -((-v + k - 1) / k); };
    auto up = [k](int v) { return v >= 0 ? (v + k - 1) / k : -((-v) / k); };
    const int x0 = down(pixels.x0), y0 = down(pixels.y0), x1 = up(pixels.x1), y1 = up(pixels.y1);
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

class ReduceNode final : public CIImage {
public:
    ReduceNode(CIImagePtr input, int k)
        : CIImage(reducedExtent(input->extent(), input->pixelExtent(), k), {input}, 1), m_k(k)
    {
    }

    PixelRect regionOfInterest(std::size_t, const PixelRect& rect) const override
    {
        return scaled(rect).intersected(inputs().front()->pixelExtent());
    }

    // rect at full resolution, within the coordinate range.
    PixelRect scaled(const PixelRect& rect) const
    {
        auto up = [this](int v) {
            return int(std::clamp<std::int64_t>(std::int64_t(v) * m_k, -kMaxPixelCoordinate, kMaxPixelCoordinate));
        };
        return {up(rect.x0), up(rect.y0), up(rect.x1), up(rect.y1)};
    }

    // One band of k source rows per reduced row, and only the part inside the input: a
    // large k over a small picture reads the picture alone.
    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        const CIImage& input = *inputs().front();
        const int k = m_k, w = rect.width();
        const float norm = 1.0f / (float(k) * float(k));
        Scratch<Lanes> sums{std::size_t(w)};
        for (int y = rect.y0; y < rect.y1; ++y) {
            Lanes* s = sums.data();
            std::fill_n(s, w, Lanes{0, 0, 0, 0});
            const PixelRect band = scaled({rect.x0, y, rect.x1, y + 1}).intersected(input.pixelExtent());
            if (!band.isEmpty()) {
                const OwnedView view = ctx.view(input, band);
                for (int j = band.y0; j < band.y1 && view.view.data; ++j) {
                    const CIPixel* in = view.view.row(j) + (band.x0 - view.view.rect.x0);
                    for (int x = band.x0; x < band.x1;) {
                        const int cell = x / k - rect.x0 + (x < 0 && x % k ? -1 : 0);
                        const int end = std::min(band.x1, (cell + rect.x0 + 1) * k);
                        Lanes acc = s[cell];
                        for (; x < end; ++x)
                            acc += load(in[x - band.x0]);
                        s[cell] = acc;
                    }
                }
            }
            CIPixel* out = dst + std::ptrdiff_t(y - rect.y0) * stride;
            for (int i = 0; i < w; ++i)
                out[i] = store(s[i] * norm);
        }
    }

private:
    int m_k;
};

QRectF enlargedExtent(const QRectF& e, const PixelRect& pixels, int k)
{
    if (CIRectIsInfinite(e) || CIRectIsEmpty(e))
        return e;
    return QRectF(double(pixels.x0) * k, double(pixels.y0) * k, double(pixels.width()) * k, double(pixels.height()) * k);
}

class EnlargeNode final : public CIImage {
public:
    EnlargeNode(CIImagePtr input, int k)
        : CIImage(enlargedExtent(input->extent(), input->pixelExtent(), k), {input}, 1), m_k(k)
    {
    }

    // Low-resolution pixel index and weight of the right-hand neighbour for position v.
    static void taps(int v, int k, int& i, float& f)
    {
        const double u = (v + 0.5) / k - 0.5;
        i = floorToInt(u);
        f = float(u - i);
    }

    PixelRect regionOfInterest(std::size_t, const PixelRect& rect) const override
    {
        int i0, i1, j0, j1;
        float f;
        taps(rect.x0, m_k, i0, f);
        taps(rect.x1 - 1, m_k, i1, f);
        taps(rect.y0, m_k, j0, f);
        taps(rect.y1 - 1, m_k, j1, f);
        return PixelRect{i0, j0, i1 + 2, j1 + 2};
    }

    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        const PixelRect roi = regionOfInterest(0, rect);
        const OwnedView view = ctx.view(*inputs().front(), roi);
        const int w = rect.width();
        if (!view.view.data) {
            for (int y = 0; y < rect.height(); ++y)
                std::fill_n(dst + std::ptrdiff_t(y) * stride, w, CIPixel{});
            return;
        }
        Scratch<int> column{std::size_t(w)};
        Scratch<float> weight{std::size_t(w)};
        for (int x = 0; x < w; ++x)
            taps(rect.x0 + x, m_k, column.data()[x], weight.data()[x]);
        
        Scratch<Lanes> mixed{std::size_t(roi.width())};
        for (int y = rect.y0; y < rect.y1; ++y) {
            int j;
            float fy;
            taps(y, m_k, j, fy);
            const CIPixel* r0 = view.view.row(j) + (roi.x0 - view.view.rect.x0);
            const CIPixel* r1 = view.view.row(j + 1) + (roi.x0 - view.view.rect.x0);
            Lanes* m = mixed.data();
            const float gy = 1.0f - fy;
            for (int i = 0; i < roi.width(); ++i)
                m[i] = load(r0[i]) * gy + load(r1[i]) * fy;
            CIPixel* out = dst + std::ptrdiff_t(y - rect.y0) * stride;
            for (int x = 0; x < w; ++x) {
                const int c = column.data()[x] - roi.x0;
                const float fx = weight.data()[x];
                out[x] = store(m[c] * (1.0f - fx) + m[c + 1] * fx);
            }
        }
    }

private:
    int m_k;
};

class ExtentNode final : public CIImage {
public:
    ExtentNode(CIImagePtr input, const QRectF& extent) : CIImage(extent, {input}) {}
    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        ctx.render(*inputs().front(), rect, dst, stride);
    }
};

} // namespace

CIImagePtr boxBlur(const CIImagePtr& input, int width)
{
    if (!input || CIRectIsEmpty(input->extent()))
        return CIImage::emptyImage();
    if (width <= 1)
        return input;
    const int half = (std::min(width, kMaxBoxWidth) - 1) / 2;
    return makeImageNode<BoxBlurNode>(input, half);
}

CIImagePtr reduceByBoxes(const CIImagePtr& input, int k)
{
    if (!input || CIRectIsEmpty(input->extent()))
        return CIImage::emptyImage();
    if (k <= 1)
        return input;
    return makeImageNode<ReduceNode>(input, k);
}

CIImagePtr enlargeLinearly(const CIImagePtr& input, int k)
{
    if (!input || CIRectIsEmpty(input->extent()))
        return CIImage::emptyImage();
    if (k <= 1)
        return input;
    return makeImageNode<EnlargeNode>(input, k);
}

CIImagePtr withExtent(const CIImagePtr& input, const QRectF& extent)
{
    if (!input || CIRectIsEmpty(extent) || CIRectIsEmpty(input->extent()))
        return CIImage::emptyImage();
    if (extent == input->extent())
        return input;
    return makeImageNode<ExtentNode>(input, extent);
}

CIImagePtr gaussianBlur(const CIImagePtr& input, double sigma)
{
    if (!input || CIRectIsEmpty(input->extent()))
        return CIImage::emptyImage();
    if (!(sigma > 0.0))
        return input;
    sigma = std::min(sigma, kMaxGaussianSigma);
    if (sigma < 2 * kReducedGaussianSigma) {
        std::vector<float> w = gaussianWeights(sigma);
        return convolveSeparable(input, w, w);
    }
    // The largest power of two that leaves at least kReducedGaussianSigma to blur with at
    // the reduced size.
    int k = 1;
    while (sigma / (2 * k) >= kReducedGaussianSigma && k < (1 << 14))
        k *= 2;
    const double reduced = std::sqrt(std::max(0.0, sigma * sigma / (double(k) * k) - 0.25));
    std::vector<float> w = gaussianWeights(reduced);
    return enlargeLinearly(convolveSeparable(reduceByBoxes(input, k), w, w), k);
}

} // namespace imaging
