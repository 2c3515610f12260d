/*
 * Delivers image pixels and matched colours during a render. Both render and view look first for a
 * cached buffer that covers the whole rectangle they need; failing that, render calls the image,
 * passing this context along, and view goes through render to fill scratch memory. The cache must
 * be complete before tiles render, because lookups take no lock.
 */
#include "imaging/CIRenderContext.h"

#include "imaging/CIImage.h"
#include "imaging/ColorSpace.h"

#include <QDebug>

#include <algorithm>
#include <cstring>
#include <vector>

namespace imaging {

namespace {

void clearRows(CIPixel* dst, std::ptrdiff_t stride, int width, int height)
{
    for (int y = 0; y < height; ++y)
        std::fill_n(dst + y * stride, width, CIPixel{});
}

} // namespace

} // namespace imaging

using imaging::PixelRect;

CIPixel CIRenderContext::match(const CIColor& color) const
{
    auto finite = [](double v) {
        return std::isfinite(v) ? float(v) : 0.0f;
    };
    const float a = finite(color.alpha());
    CIPixel straight{finite(color.red()), finite(color.green()), finite(color.blue()), a};
    // Decoding comes before premultiplying because the sRGB curve is not linear: red 0.5 at alpha
    // 0.5 becomes about 0.214, then 0.107, while decoding the product 0.25 would give about 0.051.
    if (m_colorManaged) {
        straight.r = imaging::srgbToLinear(straight.r);
        straight.g = imaging::srgbToLinear(straight.g);
        straight.b = imaging::srgbToLinear(straight.b);
    }
    return premultiplied(straight);
}

void CIRenderContext::render(const CIImage& image, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride)
{
    if (rect.isEmpty())
        return;
    const PixelRect inner = rect.intersected(image.pixelExtent());
    if (inner != rect) {
        // Transparent around the extent: clear the whole request, then fill the inside.
        imaging::clearRows(dst, stride, rect.width(), rect.height());
        if (inner.isEmpty())
            return;
        // Moves dst to the first pixel of inner: with rect starting at (-2, 0), inner at (0, 3)
        // and a stride of 10, it advances 3 * 10 + 2 = 32 pixels.
        dst += std::ptrdiff_t(inner.y0 - rect.y0) * stride + (inner.x0 - rect.x0);
    }
    if (const Cached* c = cached(&image); c && c->rect.contains(inner)) {
        const std::ptrdiff_t cstride = c->rect.width();
        for (int y = inner.y0; y < inner.y1; ++y) {
            const CIPixel* src = c->pixels.get() + std::ptrdiff_t(y - c->rect.y0) * cstride + (inner.x0 - c->rect.x0);
            std::memcpy(dst + std::ptrdiff_t(y - inner.y0) * stride, src, sizeof(CIPixel) * std::size_t(inner.width()));
        }
        return;
    }
    image.render(*this, inner, dst, stride);
}

imaging::OwnedView CIRenderContext::view(const CIImage& image, const PixelRect& rect)
{
    imaging::OwnedView v;
    if (const Cached* c = cached(&image); c && c->rect.contains(rect)) {
        // Points into the cache and leaves storage empty, so the view must not outlive the context
        // or a replacement of that entry.
        v.view = {c->pixels.get(), c->rect.width(), c->rect};
        return v;
    }
    // Checked before any allocation: 2^26 pixels of 16 bytes are 1 GiB, so 8192 x 8192 is the
    // largest square accepted.
    if (rect.area() > kMaxViewPixels) {
        if (!m_warnedLargeView.exchange(true))
            qWarning("CIRenderContext: a region of %d x %d pixels is too large to render; it reads transparent",
                     rect.width(), rect.height());
        return v;
    }
    v.storage = imaging::ScratchBuffer(std::size_t(std::max<std::int64_t>(rect.area(), 1)));
    v.view = {v.storage.data(), rect.width(), rect};
    render(image, rect, v.storage.data(), rect.width());
    return v;
}

void CIRenderContext::addCached(const CIImage* image, Cached cached)
{
    m_cache[image] = std::move(cached);
}

const CIRenderContext::Cached* CIRenderContext::cached(const CIImage* image) const
{
    if (m_cache.empty())
        return nullptr;
    auto it = m_cache.find(image);
    return it == m_cache.end() ? nullptr : &it->second;
}
