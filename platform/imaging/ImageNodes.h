// The engine's built-in image nodes: sources (bitmap, constant colour, empty) and the
// geometric operations (affine transform, crop, clamp, affine tile). Filters reach them
// through CIImage's operations; they are declared here for the renderer and the tests.
#pragma once

#include "imaging/CIImage.h"
#include "imaging/CIRenderContext.h"

#include <QImage>
#include <QTransform>

namespace imaging {

class BitmapNode final : public CIImage {
public:
    explicit BitmapNode(QImage bitmap); // RGBA8888_Premultiplied or RGBA32FPx4_Premultiplied
    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override;
    const QImage& bitmap() const { return m_bitmap; }
    bool isFloat() const { return m_float; }

private:
    QImage m_bitmap;
    bool m_float;
};

class ColorNode final : public CIImage {
public:
    explicit ColorNode(const CIColor& color);
    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override;
    const CIColor& color() const { return m_color; }

private:
    CIColor m_color;
};

class EmptyNode final : public CIImage {
public:
    EmptyNode();
    void render(CIRenderContext&, const PixelRect&, CIPixel*, std::ptrdiff_t) const override {}
};

// Resamples its source through an affine transform (linear filtering); an integral
// translation moves pixels without resampling.
class AffineNode final : public CIImage {
public:
    // transform must be invertible and finite (CIImage::imageByApplyingTransform checks).
    AffineNode(CIImagePtr source, const QTransform& transform);
    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override;
    PixelRect regionOfInterest(std::size_t index, const PixelRect& rect) const override;
    const CIImagePtr& source() const { return inputs().front(); }
    const QTransform& transform() const { return m_transform; }

private:
    void renderPart(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const;
    QTransform m_transform, m_inverse;
    bool m_integralShift;
    int m_dx = 0, m_dy = 0;
};

class CropNode final : public CIImage {
public:
    CropNode(CIImagePtr source, const QRectF& rect); // rect normalised, meeting the extent
    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override;
    const CIImagePtr& source() const { return inputs().front(); }
    const QRectF& cropRect() const { return m_rect; }

private:
    QRectF m_rect;
};

// Infinite: every position reads the nearest pixel of `area` in the source.
class ClampNode final : public CIImage {
public:
    ClampNode(CIImagePtr source, const PixelRect& area); // area not empty
    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override;
    PixelRect regionOfInterest(std::size_t index, const PixelRect& rect) const override;
    const PixelRect& area() const { return m_area; }

private:
    PixelRect clampedRegion(const PixelRect& rect) const;
    PixelRect m_area;
};

// Infinite: the source's pixels repeated with its own size as the period, the tiled plane
// transformed by `transform`; linear filtering with wrapped taps, so joins are seamless.
class TileNode final : public CIImage {
public:
    TileNode(CIImagePtr source, const QTransform& transform); // finite source, invertible transform
    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override;
    PixelRect regionOfInterest(std::size_t index, const PixelRect& rect) const override;
    bool readsWholeInput(std::size_t) const override { return true; }

private:
    QTransform m_inverse;
};

// The affine part of a transform is usable: finite entries and a non-zero determinant.
bool isUsableTransform(const QTransform& t);
// The bounding box of rect under t; infinite stays infinite, overflow gives infinite.
QRectF mapExtent(const QTransform& t, const QRectF& rect);
// The bounding box of the pixel centres of rect mapped by t.
QRectF mapPixelCentres(const QTransform& t, const PixelRect& rect);

} // namespace imaging
