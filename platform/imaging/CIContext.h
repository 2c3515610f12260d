// CIContext renders images into pictures.
//
// A render is demand-driven and tiled: the requested rectangle is cut into tiles, each
// tile asks the graph for exactly the pixels it needs, and tiles render in parallel
// (oneTBB). Nodes that read their input all over (tiles, free warps) get that input
// rendered once per render into a buffer. The call returns when the picture is complete.
//
// Colour: pictures are sRGB on the way in and out, the working space is linear. A context
// made with colorManaged = false passes values through unchanged (for exact numeric work).
#pragma once

#include "imaging/CIImage.h"

#include <QImage>
#include <QRectF>

#include <cstdint>

class CIContext {
public:
    struct Options {
        bool colorManaged = true;
        bool multithreaded = true;
        // Side of the square tiles; 0 lets the engine choose (about 256, less for deep graphs).
        int tileSize = 0;
        // The largest input (in pixels, 16 bytes each) rendered once per render for the
        // nodes that read it all over; larger ones are read piece by piece instead.
        std::int64_t cacheLimitPixels = std::int64_t(1) << 26;
    };

    CIContext() = default;
    explicit CIContext(const Options& options) : m_options(options) {}

    const Options& options() const { return m_options; }

    // The pixels of rect (working-space units, y upwards; a fractional rectangle grows to
    // whole pixels) as the program's bitmap, 8-bit premultiplied RGBA whose top row is the
    // top of rect. A null picture when there is no image or the rectangle is refused
    // (infinite, not finite, or larger than kMaxRenderSide / kMaxRenderPixels).
    QImage render(const CIImagePtr& image, const QRectF& rect) const;
    // The same into an existing 8-bit premultiplied picture of exactly rect's pixel size;
    // false (picture untouched) when refused.
    bool render(const CIImagePtr& image, const QRectF& rect, QImage& destination) const;
    // The same as float RGBA premultiplied (QImage::Format_RGBA32FPx4_Premultiplied),
    // sRGB-encoded when colours are matched, unclamped.
    QImage renderFloat(const CIImagePtr& image, const QRectF& rect) const;

    static constexpr int kMaxRenderSide = 1 << 16;
    static constexpr std::int64_t kMaxRenderPixels = std::int64_t(1) << 29;

private:
    Options m_options;
};
