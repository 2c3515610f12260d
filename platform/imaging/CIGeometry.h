// Rectangles of the image-filter engine.
//
// Extents are QRectF in working-space units (pixels, y upwards, origin at the lower left):
// x() and y() are the minimum corner, width() and height() the size. Three kinds exist:
// finite, empty (any rectangle without area, QRectF() by convention) and infinite
// (CIRectInfinite(), the same huge rectangle the platform uses). PixelRect is the integer,
// half-open pixel grid the renderer works on.
#pragma once

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdint>

// The infinite rectangle: every image without bounds (generators, clamps, tiles) has it.
inline QRectF CIRectInfinite()
{
    return QRectF(-8.988465674311579e307, -8.988465674311579e307, 1.7976931348623157e308,
                  1.7976931348623157e308);
}

// A rectangle counts as infinite when it is at least as large as the infinite rectangle
// on either axis (a union or a transform of the infinite rectangle stays infinite).
inline bool CIRectIsInfinite(const QRectF& r)
{
    return r.width() >= 1.0e300 || r.height() >= 1.0e300;
}

inline bool CIRectIsFinite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

// Empty also covers NaN sizes (NaN <= 0 is false, so test the positive case).
inline bool CIRectIsEmpty(const QRectF& r)
{
    return !(r.width() > 0.0 && r.height() > 0.0);
}

// Intersection and union that treat empty and infinite rectangles as the platform does.
QRectF CIRectIntersection(const QRectF& a, const QRectF& b);
QRectF CIRectUnion(const QRectF& a, const QRectF& b);

namespace imaging {

// Pixel coordinates are kept within +-2^30 so that sums and areas of rectangles never
// overflow; anything beyond lies outside every picture the engine can render.
inline constexpr int kMaxPixelCoordinate = 1 << 30;

// A half-open rectangle of whole pixels [x0, x1) x [y0, y1); pixel (i, j) covers
// [i, i+1) x [j, j+1) and is read at its centre (i + 0.5, j + 0.5).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t area() const { return isEmpty() ? 0 : std::int64_t(width()) * height(); }
    bool contains(const PixelRect& o) const
    {
        return o.isEmpty() || (o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1);
    }
    PixelRect intersected(const PixelRect& o) const
    {
        PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        return r.isEmpty() ? PixelRect{} : r;
    }
    PixelRect united(const PixelRect& o) const
    {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    PixelRect adjusted(int dx0, int dy0, int dx1, int dy1) const;
    QRectF toRectF() const { return QRectF(x0, y0, width(), height()); }
    bool operator==(const PixelRect&) const = default;
};

// The pixels an extent touches (rounded outwards), limited to the coordinate range.
PixelRect pixelRectCovering(const QRectF& extent);

} // namespace imaging
