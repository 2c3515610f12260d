#include "imaging/CIRenderContext.h"

#include "imaging/CIImage.h"
#include "imaging/ColorSpace.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace imaging {

namespace {

// Per-thread free list of pixel blocks. Blocks come in powers of two so that the few
// sizes a render asks for are served again and again.
class ScratchPool {
public:
    CIPixel* acquire(std::size_t pixels, std::size_t& capacity)
    {
        std::size_t best = m_free.size();
        for (std::size_t i = 0; i < m_free.size(); ++i)
            if (m_free[i].capacity >= pixels && (best == m_free.size() || m_free[i].capacity < m_free[best].capacity))
                best = i;
        if (best < m_free.size()) {
            Block b = std::move(m_free[best]);
            m_free.erase(m_free.begin() + std::ptrdiff_t(best));
            m_held -= b.capacity;
            capacity = b.capacity;
            return b.pixels.release();
        }
        capacity = 4096;
        while (capacity < pixels)
            capacity *= 2;
        return new CIPixel[capacity];
    }

    void release(CIPixel* data, std::size_t capacity)
    {
        // Keep at most 16 Mi pixels (256 MiB) per thread; larger leftovers are freed.
        constexpr std::size_t kMaxHeld = std::size_t(1) << 24;
        if (m_held + capacity > kMaxHeld) {
            delete[] data;
            return;
        }
        m_free.push_back({std::unique_ptr<CIPixel[]>(data), capacity});
        m_held += capacity;
    }

private:
    struct Block {
        std::unique_ptr<CIPixel[]> pixels;
        std::size_t capacity;
    };
    std::vector<Block> m_free;
    std::size_t m_held = 0;
};

ScratchPool& pool()
{
    thread_local ScratchPool p;
    return p;
}

void clearRows(CIPixel* dst, std::ptrdiff_t stride, int width, int height)
{
    for (int y = 0; y < height; ++y)
        std::fill_n(dst + y * stride, width, CIPixel{});
}

} // namespace

ScratchBuffer::ScratchBuffer(std::size_t pixels)
{
    m_data = pool().acquire(std::max<std::size_t>(pixels, 1), m_capacity);
}

ScratchBuffer::~ScratchBuffer()
{
    release();
}

ScratchBuffer::ScratchBuffer(ScratchBuffer&& other) noexcept
    : m_data(other.m_data), m_capacity(other.m_capacity)
{
    other.m_data = nullptr;
    other.m_capacity = 0;
}

ScratchBuffer& ScratchBuffer::operator=(ScratchBuffer&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = other.m_data;
        m_capacity = other.m_capacity;
        other.m_data = nullptr;
        other.m_capacity = 0;
    }
    return *this;
}

void ScratchBuffer::release()
{
    if (m_data)
        pool().release(m_data, m_capacity);
    m_data = nullptr;
    m_capacity = 0;
}

} // namespace imaging

using imaging::PixelRect;

CIPixel CIRenderContext::match(const CIColor& color) const
{
    auto finite = [](double v) {
        return std::isfinite(v) ? float(v) : 0.0f;
    };
    const float a = finite(color.alpha());
    CIPixel straight{finite(color.red()), finite(color.green()), finite(color.blue()), a};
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
        v.view = {c->pixels.get(), c->rect.width(), c->rect};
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
