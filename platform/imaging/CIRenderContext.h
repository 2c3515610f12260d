// CIRenderContext: the state of one render, handed to every node and kernel while a
// CIContext renders. It knows whether colours are matched, gives kernels their colour
// arguments in the working space, renders inputs on demand and hands out scratch buffers.
#pragma once

#include "imaging/CIColor.h"
#include "imaging/CIGeometry.h"
#include "imaging/CIPixel.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CIImage;

namespace imaging {

// Per-thread free lists of blocks, so that rendering a tile allocates nothing once the
// pools are warm. Blocks come in powers of two; a thread keeps at most 256 MiB.
template <class T>
class ScratchPool {
public:
    static ScratchPool& forThisThread()
    {
        thread_local ScratchPool pool;
        return pool;
    }

    T* acquire(std::size_t count, std::size_t& capacity)
    {
        std::size_t best = m_free.size();
        for (std::size_t i = 0; i < m_free.size(); ++i)
            if (m_free[i].capacity >= count && (best == m_free.size() || m_free[i].capacity < m_free[best].capacity))
                best = i;
        if (best < m_free.size()) {
            Block b = std::move(m_free[best]);
            m_free.erase(m_free.begin() + std::ptrdiff_t(best));
            m_held -= b.capacity * sizeof(T);
            capacity = b.capacity;
            return b.data.release();
        }
        capacity = 4096;
        while (capacity < count)
            capacity *= 2;
        return new T[capacity];
    }

    void release(T* data, std::size_t capacity)
    {
        constexpr std::size_t kMaxHeldBytes = std::size_t(256) << 20;
        if (m_held + capacity * sizeof(T) > kMaxHeldBytes) {
            delete[] data;
            return;
        }
        m_free.push_back({std::unique_ptr<T[]>(data), capacity});
        m_held += capacity * sizeof(T);
    }

private:
    struct Block {
        std::unique_ptr<T[]> data;
        std::size_t capacity;
    };
    std::vector<Block> m_free;
    std::size_t m_held = 0;
};

// A block of `count` elements from the calling thread's pool, returned to it on destruction.
template <class T>
class Scratch {
public:
    Scratch() = default;
    explicit Scratch(std::size_t count) : m_pool(&ScratchPool<T>::forThisThread())
    {
        m_data = m_pool->acquire(count ? count : 1, m_capacity);
    }
    ~Scratch() { release(); }
    Scratch(Scratch&& o) noexcept : m_pool(o.m_pool), m_data(o.m_data), m_capacity(o.m_capacity) { o.m_data = nullptr; }
    Scratch& operator=(Scratch&& o) noexcept
    {
        if (this != &o) {
            release();
            m_pool = o.m_pool;
            m_data = o.m_data;
            m_capacity = o.m_capacity;
            o.m_data = nullptr;
        }
        return *this;
    }
    T* data() const { return m_data; }

private:
    void release()
    {
        if (m_data)
            m_pool->release(m_data, m_capacity);
        m_data = nullptr;
    }
    ScratchPool<T>* m_pool = nullptr;
    T* m_data = nullptr;
    std::size_t m_capacity = 0;
};

using ScratchBuffer = Scratch<CIPixel>;

// Read access to rendered pixels: pixel (x, y) of rect is row(y)[x - rect.x0].
struct PixelView {
    const CIPixel* data = nullptr;
    std::ptrdiff_t stride = 0;
    PixelRect rect;
    const CIPixel* row(int y) const { return data + std::ptrdiff_t(y - rect.y0) * stride; }
};

// A view that may own the buffer it points into.
struct OwnedView {
    PixelView view;
    ScratchBuffer storage;
};

} // namespace imaging

class CIRenderContext {
public:
    explicit CIRenderContext(bool colorManaged) : m_colorManaged(colorManaged) {}

    bool colorManaged() const { return m_colorManaged; }

    // A colour argument in the working space: premultiplied, and decoded from sRGB when
    // colours are matched. Non-finite components count as 0.
    CIPixel match(const CIColor& color) const;

    // Renders rect of image into dst (stride in pixels; row 0 is the bottom row). Parts
    // outside the image's extent are transparent.
    void render(const CIImage& image, const imaging::PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride);
    // The pixels of image over rect, read straight from a buffer rendered earlier in this
    // render when there is one, else rendered now into scratch memory. A rectangle of more
    // than kMaxViewPixels gives an empty view (it reads transparent) and a log line: nodes
    // split their work so that this never happens, and nothing can exhaust memory.
    static constexpr std::int64_t kMaxViewPixels = std::int64_t(1) << 26;
    imaging::OwnedView view(const CIImage& image, const imaging::PixelRect& rect);

    // ---- used by CIContext while planning a render ----
    struct Cached {
        std::unique_ptr<CIPixel[]> pixels;
        imaging::PixelRect rect;
    };
    void addCached(const CIImage* image, Cached cached);
    const Cached* cached(const CIImage* image) const;

private:
    bool m_colorManaged;
    std::atomic<bool> m_warnedLargeView{false};
    std::unordered_map<const CIImage*, Cached> m_cache; // written only before tiles render
};
