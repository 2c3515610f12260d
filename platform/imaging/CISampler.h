// CISampler: how a kernel reads an input image at any position.
//
// Linear filtering interpolates the four pixel centres around a position (pixel (i, j) has
// its centre at (i + 0.5, j + 0.5)); nearest takes the pixel the position falls in. Outside
// the image's extent a sampler reads transparent, unless it clamps, in which case the
// edge pixels repeat outwards. While a kernel runs it reads through a CISamplerView.
#pragma once

#include "imaging/CIImage.h"
#include "imaging/CIRenderContext.h"

#include <cmath>

class CISampler {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Black, Clamp };

    CISampler() = default;
    explicit CISampler(CIImagePtr image, Filter filter = Filter::Linear, Wrap wrap = Wrap::Black)
        : m_image(std::move(image)), m_filter(filter), m_wrap(wrap)
    {
    }
    static CISampler samplerWithImage(CIImagePtr image) { return CISampler(std::move(image)); }

    const CIImagePtr& image() const { return m_image; }
    // The image's extent; infinite for a clamping sampler.
    QRectF extent() const;
    Filter filter() const { return m_filter; }
    Wrap wrap() const { return m_wrap; }

private:
    CIImagePtr m_image;
    Filter m_filter = Filter::Linear;
    Wrap m_wrap = Wrap::Black;
};

namespace imaging {

// Region of a source that sampling the given source-space rectangle of positions reads
// (the taps of linear filtering reach half a pixel beyond it), within the source's pixels;
// a clamping sampler reads the edge pixels nearest to the region instead.
PixelRect sampledRegion(const QRectF& positions, const PixelRect& sourcePixels, CISampler::Wrap wrap);

// Bilinear and nearest reads of rendered pixels; taps outside view.rect are transparent.
// The linear read sits in every resampling loop, so it is always inlined.
inline CIPixel tap(const PixelView& v, int x, int y)
{
    if (x < v.rect.x0 || x >= v.rect.x1 || y < v.rect.y0 || y >= v.rect.y1)
        return {};
    return v.row(y)[x - v.rect.x0];
}

// Four-lane float vectors (GCC vector extensions): one pixel per register.
using Lanes = float __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Lanes lanes(const CIPixel& p)
{
    return Lanes{p.r, p.g, p.b, p.a};
}

[[gnu::always_inline]] inline CIPixel lerp4(CIPixel p00, CIPixel p10, CIPixel p01, CIPixel p11, float fx, float fy)
{
    const float gx = 1.0f - fx, gy = 1.0f - fy;
    const Lanes v = (lanes(p00) * gx + lanes(p10) * fx) * gy + (lanes(p01) * gx + lanes(p11) * fx) * fy;
    return CIPixel{v[0], v[1], v[2], v[3]};
}

inline bool inSampleRange(double v)
{
    return v > -double(kMaxPixelCoordinate) && v < double(kMaxPixelCoordinate); // false for NaN
}

// floor() of a value inSampleRange, without a library call on every pixel.
inline int floorToInt(double v)
{
    const int i = int(v);
    return double(i) > v ? i - 1 : i;
}

[[gnu::always_inline]] inline CIPixel sampleLinear(const PixelView& v, double x, double y)
{
    const double u = x - 0.5, w = y - 0.5;
    if (!inSampleRange(u) || !inSampleRange(w))
        return {};
    const int i = floorToInt(u), j = floorToInt(w);
    const float fx = float(u - i), fy = float(w - j);
    if (i >= v.rect.x0 && j >= v.rect.y0 && i + 1 < v.rect.x1 && j + 1 < v.rect.y1) {
        const CIPixel* r0 = v.row(j) + (i - v.rect.x0);
        const CIPixel* r1 = r0 + v.stride;
        return lerp4(r0[0], r0[1], r1[0], r1[1], fx, fy);
    }
    return lerp4(tap(v, i, j), tap(v, i + 1, j), tap(v, i, j + 1), tap(v, i + 1, j + 1), fx, fy);
}

inline CIPixel sampleNearest(const PixelView& v, double x, double y)
{
    if (!inSampleRange(x) || !inSampleRange(y))
        return {};
    return tap(v, floorToInt(x), floorToInt(y));
}

} // namespace imaging

// The render-time face of a sampler: reads the pixels rendered for the kernel's region.
class CISamplerView {
public:
    CISamplerView() = default;
    CISamplerView(const imaging::PixelView& pixels, const imaging::PixelRect& sourcePixels, const QRectF& extent,
                  CISampler::Filter filter, CISampler::Wrap wrap)
        : m_pixels(pixels), m_source(sourcePixels), m_extent(extent), m_filter(filter), m_wrap(wrap)
    {
    }

    // The colour at a working-space position, filtered and wrapped as the sampler says.
    CIPixel sample(double x, double y) const
    {
        if (m_wrap == CISampler::Wrap::Clamp) {
            if (m_source.isEmpty())
                return {};
            x = std::clamp(x, m_source.x0 + 0.5, m_source.x1 - 0.5);
            y = std::clamp(y, m_source.y0 + 0.5, m_source.y1 - 0.5);
        }
        return m_filter == CISampler::Filter::Linear ? imaging::sampleLinear(m_pixels, x, y)
                                                     : imaging::sampleNearest(m_pixels, x, y);
    }
    // One pixel by its integer coordinates.
    CIPixel pixel(int x, int y) const
    {
        if (m_wrap == CISampler::Wrap::Clamp && !m_source.isEmpty()) {
            x = std::clamp(x, m_source.x0, m_source.x1 - 1);
            y = std::clamp(y, m_source.y0, m_source.y1 - 1);
        }
        return imaging::tap(m_pixels, x, y);
    }
    // The extent of the sampled image.
    QRectF extent() const { return m_extent; }
    const imaging::PixelView& pixels() const { return m_pixels; }

private:
    imaging::PixelView m_pixels;
    imaging::PixelRect m_source;
    QRectF m_extent;
    CISampler::Filter m_filter = CISampler::Filter::Linear;
    CISampler::Wrap m_wrap = CISampler::Wrap::Black;
};
