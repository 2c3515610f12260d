// Kernels: the three ways a filter computes pixels, as on the platform.
//
//   CIColorKernel<Params>  one output pixel from the input pixels at the same place;
//                          the function gets a row span of every input and of the output.
//   CIWarpKernel<Params>   the function maps a row of output positions to source
//                          positions; the engine then samples the input there.
//   CIKernel<Params>       free reads through samplers over a whole output tile, with a
//                          region-of-interest function saying what each input must supply.
//
// A kernel is a constant made once per process (a function-local or namespace-scope
// `static const`), holding a plain function pointer; `apply` gives a lazy CIImagePtr
// whose node keeps a copy of Params. The function runs once per row (or tile), never once
// per pixel through a virtual call, so the per-pixel loop is the kernel's own and inlines.
//
// Params is any copyable struct of the kernel's arguments. Colours stay CIColor in it and
// are matched into the working space inside the function with span.match(colour), because
// whether colours are matched is decided by the context that renders.
//
// Example, a colour kernel that scales every channel:
//
//     struct Gain { float k; };
//     void gainSpan(const CIColorSpan& s, const Gain& p)
//     {
//         forEachPixel(s, [&](CIPixel c) { return c * p.k; });
//     }
//     static const CIColorKernel<Gain> kGain("gain", gainSpan);
//     CIImagePtr out = kGain.apply(image->extent(), {image}, Gain{2.0f});
#pragma once

#include "imaging/CIImage.h"
#include "imaging/CIRenderContext.h"
#include "imaging/CISampler.h"
#include "imaging/RenderPieces.h"

#include <array>
#include <initializer_list>
#include <vector>

struct CINoParams {};

// ---------------------------------------------------------------- colour kernels

struct CIColorSpan {
    int count = 0;               // pixels in the span
    int x = 0, y = 0;            // the first pixel; its centre is at (x + 0.5, y + 0.5)
    const CIPixel* const* in = nullptr; // in[k]: the span of image input k
    int inputCount = 0;
    CIPixel* out = nullptr;      // the output span; it may be the same memory as in[0]
    CIRenderContext* context = nullptr;

    CIPixel match(const CIColor& color) const { return context->match(color); }
    // The same spans as interleaved RGBA floats, for span functions written on float*.
    const float* inFloats(int k) const { return reinterpret_cast<const float*>(in[k]); }
    float* outFloats() const { return reinterpret_cast<float*>(out); }
};

// Loops for colour kernels; each inlines f into the span loop.
template <class F>
inline void forEachPixel(const CIColorSpan& s, F&& f) // f(CIPixel premultiplied) -> CIPixel
{
    const CIPixel* in = s.in[0];
    for (int i = 0; i < s.count; ++i)
        s.out[i] = f(in[i]);
}

template <class F>
inline void forEachPixelPair(const CIColorSpan& s, F&& f) // f(S = in[0], D = in[1]) -> CIPixel
{
    const CIPixel* a = s.in[0];
    const CIPixel* b = s.in[1];
    for (int i = 0; i < s.count; ++i)
        s.out[i] = f(a[i], b[i]);
}

// f(CIPixel straight) -> CIPixel straight: the colour divided by alpha (0 where alpha is
// 0) goes in, the result is premultiplied by its own alpha again.
template <class F>
inline void forEachUnpremultiplied(const CIColorSpan& s, F&& f)
{
    const CIPixel* in = s.in[0];
    for (int i = 0; i < s.count; ++i)
        s.out[i] = premultiplied(f(unpremultiplied(in[i])));
}

// f(float x, float y) -> CIPixel for kernels without inputs (generators) or that need the
// position of each pixel; (x, y) is the pixel's centre.
template <class F>
inline void forEachPosition(const CIColorSpan& s, F&& f)
{
    const float y = float(s.y) + 0.5f;
    for (int i = 0; i < s.count; ++i)
        s.out[i] = f(float(s.x + i) + 0.5f, y);
}

namespace imaging {

inline constexpr int kMaxKernelImages = 8;

std::vector<CIImagePtr> kernelInputs(std::initializer_list<CIImagePtr> images);

template <class Params>
class ColorKernelNode final : public CIImage {
public:
    using Function = void (*)(const CIColorSpan&, const Params&);
    ColorKernelNode(const char* name, Function fn, const QRectF& extent, std::vector<CIImagePtr> images,
                    const Params& params)
        : CIImage(extent, std::move(images), 0), m_name(name), m_fn(fn), m_params(params)
    {
    }

    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        const auto& ins = inputs();
        const int n = int(ins.size());
        std::array<ScratchBuffer, kMaxKernelImages> buffers;
        if (n > 0)
            ctx.render(*ins[0], rect, dst, stride); // the first input renders in place
        const int w = rect.width();
        for (int k = 1; k < n; ++k) {
            buffers[std::size_t(k)] = ScratchBuffer(std::size_t(rect.area()));
            ctx.render(*ins[std::size_t(k)], rect, buffers[std::size_t(k)].data(), w);
        }
        std::array<const CIPixel*, kMaxKernelImages> rows{};
        CIColorSpan span;
        span.count = w;
        span.x = rect.x0;
        span.in = rows.data();
        span.inputCount = n;
        span.context = &ctx;
        for (int y = rect.y0; y < rect.y1; ++y) {
            const std::ptrdiff_t r = y - rect.y0;
            span.y = y;
            span.out = dst + r * stride;
            if (n > 0)
                rows[0] = span.out;
            for (int k = 1; k < n; ++k)
                rows[std::size_t(k)] = buffers[std::size_t(k)].data() + r * w;
            m_fn(span, m_params);
        }
    }

    const char* name() const { return m_name; }

private:
    const char* m_name;
    Function m_fn;
    Params m_params;
};

} // namespace imaging

template <class Params = CINoParams>
class CIColorKernel {
public:
    using Function = void (*)(const CIColorSpan&, const Params&);
    constexpr CIColorKernel(const char* name, Function fn) : m_name(name), m_fn(fn) {}

    // The kernel over `extent` (its domain of definition: transparent outside) with up to
    // eight image inputs, read at the same place as each output pixel; a null image reads
    // as transparent.
    CIImagePtr apply(const QRectF& extent, std::initializer_list<CIImagePtr> images, const Params& params = {}) const
    {
        if (images.size() > std::size_t(imaging::kMaxKernelImages) || CIRectIsEmpty(extent))
            return CIImage::emptyImage();
        return makeImageNode<imaging::ColorKernelNode<Params>>(m_name, m_fn, extent, imaging::kernelInputs(images),
                                                             params);
    }
    const char* name() const { return m_name; }

private:
    const char* m_name;
    Function m_fn;
};

// ---------------------------------------------------------------- warp kernels

struct CIWarpPosition {
    double x = 0.0, y = 0.0;
};

struct CIWarpSpan {
    int count = 0;                     // pixels in the span
    int x = 0, y = 0;                  // the first pixel; its centre is at (x + 0.5, y + 0.5)
    CIWarpPosition* source = nullptr;  // to fill: where to sample the input for each pixel
    CIRenderContext* context = nullptr;
};

namespace imaging {

// The source rectangle the positions of piece (a part of rect, whose positions are stored
// row by row) fall in; NaN positions are left out.
QRectF positionBounds(const CIWarpPosition* positions, const PixelRect& rect, const PixelRect& piece);
void sampleRow(const CISamplerView& sampler, const CIWarpPosition* positions, int count, CIPixel* out);

template <class Params>
class WarpKernelNode final : public CIImage {
public:
    using Function = void (*)(const CIWarpSpan&, const Params&);
    using RegionFunction = QRectF (*)(const QRectF&, const Params&);
    WarpKernelNode(const char* name, Function fn, RegionFunction roi, const QRectF& extent, const CISampler& sampler,
                   const Params& params)
        : CIImage(extent, {sampler.image() ? sampler.image() : CIImage::emptyImage()}, 2), m_name(name), m_fn(fn),
          m_roi(roi), m_filter(sampler.filter()), m_wrap(sampler.wrap()), m_params(params)
    {
    }

    // Without a region function the region is found from the positions themselves while
    // rendering; for planning the whole input may be read.
    PixelRect regionOfInterest(std::size_t, const PixelRect& rect) const override
    {
        const PixelRect source = inputs().front()->pixelExtent();
        if (!m_roi)
            return source;
        return sampledRegion(m_roi(rect.toRectF(), m_params), source, m_wrap);
    }

    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        const CIImage& input = *inputs().front();
        const int w = rect.width();
        Scratch<CIWarpPosition> positions(std::size_t(rect.area()));
        CIWarpSpan span;
        span.count = w;
        span.x = rect.x0;
        span.context = &ctx;
        for (int y = rect.y0; y < rect.y1; ++y) {
            span.y = y;
            span.source = positions.data() + std::ptrdiff_t(y - rect.y0) * w;
            m_fn(span, m_params);
        }
        auto regionOf = [&](const PixelRect& piece) {
            const QRectF wanted = m_roi ? m_roi(piece.toRectF(), m_params) : positionBounds(positions.data(), rect, piece);
            return PieceRegion{sampledRegion(wanted, input.pixelExtent(), m_wrap)};
        };
        renderInPieces(rect, dst, stride, regionOf, [&](const PixelRect& piece, CIPixel* out, std::ptrdiff_t, const PieceRegion& r) {
            const OwnedView src = ctx.view(input, r.region);
            const CISamplerView sampler(src.view, input.pixelExtent(), input.extent(), m_filter, m_wrap);
            for (int y = piece.y0; y < piece.y1; ++y)
                sampleRow(sampler, positions.data() + std::ptrdiff_t(y - rect.y0) * w + (piece.x0 - rect.x0),
                          piece.width(), out + std::ptrdiff_t(y - piece.y0) * stride);
        });
    }

private:
    const char* m_name;
    Function m_fn;
    RegionFunction m_roi;
    CISampler::Filter m_filter;
    CISampler::Wrap m_wrap;
    Params m_params;
};

} // namespace imaging

template <class Params = CINoParams>
class CIWarpKernel {
public:
    using Function = void (*)(const CIWarpSpan&, const Params&);
    // The source rectangle that the positions of a destination rectangle fall in. Without
    // one the engine finds it from the positions the kernel gives.
    using RegionFunction = QRectF (*)(const QRectF& destination, const Params&);
    constexpr CIWarpKernel(const char* name, Function fn, RegionFunction roi = nullptr)
        : m_name(name), m_fn(fn), m_roi(roi)
    {
    }

    CIImagePtr apply(const QRectF& extent, const CISampler& input, const Params& params = {}) const
    {
        if (CIRectIsEmpty(extent))
            return CIImage::emptyImage();
        return makeImageNode<imaging::WarpKernelNode<Params>>(m_name, m_fn, m_roi, extent, input, params);
    }
    const char* name() const { return m_name; }

private:
    const char* m_name;
    Function m_fn;
    RegionFunction m_roi;
};

// ---------------------------------------------------------------- general kernels

struct CIKernelTile {
    imaging::PixelRect rect;                 // the output pixels to compute
    CIPixel* out = nullptr;                  // row 0 is rect.y0
    std::ptrdiff_t stride = 0;               // in pixels
    const CISamplerView* samplers = nullptr; // one per input, in apply's order
    int samplerCount = 0;
    CIRenderContext* context = nullptr;

    CIPixel* row(int y) const { return out + std::ptrdiff_t(y - rect.y0) * stride; }
    const CISamplerView& sampler(int index) const { return samplers[index]; }
    CIPixel match(const CIColor& color) const { return context->match(color); }
};

namespace imaging {

template <class Params>
class GeneralKernelNode final : public CIImage {
public:
    using Function = void (*)(const CIKernelTile&, const Params&);
    using RegionFunction = QRectF (*)(int, const QRectF&, const Params&);
    GeneralKernelNode(const char* name, Function fn, RegionFunction roi, bool wholeInputs, const QRectF& extent,
                      std::vector<CISampler> samplers, const Params& params)
        : CIImage(extent, imagesOf(samplers), 2 * int(samplers.size())), m_name(name), m_fn(fn), m_roi(roi),
          m_wholeInputs(wholeInputs), m_samplers(std::move(samplers)), m_params(params)
    {
    }

    PixelRect regionOfInterest(std::size_t index, const PixelRect& rect) const override
    {
        const CIImage& input = *inputs()[index];
        if (m_wholeInputs)
            return input.pixelExtent();
        const QRectF wanted = m_roi ? m_roi(int(index), rect.toRectF(), m_params) : rect.toRectF();
        return sampledRegion(wanted, input.pixelExtent(), m_samplers[index].wrap());
    }
    bool readsWholeInput(std::size_t) const override { return m_wholeInputs; }

    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        const std::size_t n = inputs().size();
        std::array<OwnedView, kMaxKernelImages> views;
        std::array<CISamplerView, kMaxKernelImages> samplers;
        for (std::size_t k = 0; k < n; ++k) {
            const CIImage& input = *inputs()[k];
            views[k] = ctx.view(input, regionOfInterest(k, rect));
            samplers[k] = CISamplerView(views[k].view, input.pixelExtent(), input.extent(), m_samplers[k].filter(),
                                        m_samplers[k].wrap());
        }
        CIKernelTile tile{rect, dst, stride, samplers.data(), int(n), &ctx};
        m_fn(tile, m_params);
    }

private:
    static std::vector<CIImagePtr> imagesOf(const std::vector<CISampler>& samplers)
    {
        std::vector<CIImagePtr> images;
        for (const CISampler& s : samplers)
            images.push_back(s.image() ? s.image() : CIImage::emptyImage());
        return images;
    }

    const char* m_name;
    Function m_fn;
    RegionFunction m_roi;
    bool m_wholeInputs;
    std::vector<CISampler> m_samplers;
    Params m_params;
};

} // namespace imaging

template <class Params = CINoParams>
class CIKernel {
public:
    using Function = void (*)(const CIKernelTile&, const Params&);
    // The rectangle of positions input `index` is read at while computing a destination
    // rectangle; without one it is the destination rectangle itself.
    using RegionFunction = QRectF (*)(int index, const QRectF& destination, const Params&);
    enum class Reads { Region, WholeInputs };

    constexpr CIKernel(const char* name, Function fn, RegionFunction roi = nullptr, Reads reads = Reads::Region)
        : m_name(name), m_fn(fn), m_roi(roi), m_whole(reads == Reads::WholeInputs)
    {
    }

    CIImagePtr apply(const QRectF& extent, std::initializer_list<CISampler> inputs, const Params& params = {}) const
    {
        if (inputs.size() > std::size_t(imaging::kMaxKernelImages) || CIRectIsEmpty(extent))
            return CIImage::emptyImage();
        return makeImageNode<imaging::GeneralKernelNode<Params>>(m_name, m_fn, m_roi, m_whole, extent,
                                                               std::vector<CISampler>(inputs), params);
    }
    const char* name() const { return m_name; }

private:
    const char* m_name;
    Function m_fn;
    RegionFunction m_roi;
    bool m_whole;
};
