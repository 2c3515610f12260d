// CIRenderContext: the state of one render, handed to every node and kernel while a
// CIContext renders. It knows whether colours are matched, gives kernels their colour
// arguments in the working space, renders inputs on demand and hands out scratch buffers.
#pragma once

#include "imaging/CIColor.h"
#include "imaging/CIGeometry.h"
#include "imaging/CIPixel.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

class CIImage;

namespace imaging {

// A block of pixels from the calling thread's pool; returned to it when destroyed, so
// rendering a tile allocates nothing once the pool is warm.
class ScratchBuffer {
public:
    ScratchBuffer() = default;
    explicit ScratchBuffer(std::size_t pixels);
    ~ScratchBuffer();
    ScratchBuffer(ScratchBuffer&& other) noexcept;
    ScratchBuffer& operator=(ScratchBuffer&& other) noexcept;
    CIPixel* data() const { return m_data; }

private:
    void release();
    CIPixel* m_data = nullptr;
    std::size_t m_capacity = 0;
};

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
    // render when there is one, else rendered now into scratch memory.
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
    std::unordered_map<const CIImage*, Cached> m_cache; // written only before tiles render
};
