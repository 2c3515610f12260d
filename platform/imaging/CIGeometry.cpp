/*
 * Combines extents in doubles and turns them into whole-pixel rectangles. Empty and infinite
 * operands are settled before any corner arithmetic, so the huge sizes of the infinite rectangle
 * do not enter the sums. The pixel functions clamp each coordinate to the allowed range and give
 * the default rectangle for every empty result, which keeps equality tests on empties meaningful.
 */
#include "imaging/CIGeometry.h"

QRectF CIRectIntersection(const QRectF& a, const QRectF& b)
{
    // Must come before the infinite tests: empty with infinite is empty.
    if (CIRectIsEmpty(a) || CIRectIsEmpty(b))
        return QRectF();
    if (CIRectIsInfinite(a))
        return b;
    if (CIRectIsInfinite(b))
        return a;
    const double x0 = std::max(a.x(), b.x());
    const double y0 = std::max(a.y(), b.y());
    const double x1 = std::min(a.x() + a.width(), b.x() + b.width());
    const double y1 = std::min(a.y() + a.height(), b.y() + b.height());
    // Rectangles that only touch are empty too: spans 0..10 and 10..20 give x0 = x1 = 10.
    if (!(x1 > x0 && y1 > y0))
        return QRectF();
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

QRectF CIRectUnion(const QRectF& a, const QRectF& b)
{
    if (CIRectIsEmpty(a))
        return CIRectIsEmpty(b) ? QRectF() : b;
    if (CIRectIsEmpty(b))
        return a;
    if (CIRectIsInfinite(a) || CIRectIsInfinite(b))
        return CIRectInfinite();
    const double x0 = std::min(a.x(), b.x());
    const double y0 = std::min(a.y(), b.y());
    const double x1 = std::max(a.x() + a.width(), b.x() + b.width());
    const double y1 = std::max(a.y() + a.height(), b.y() + b.height());
    const QRectF r(x0, y0, x1 - x0, y1 - y0);
    // Finite corners far enough apart can overflow the size, which then becomes the infinite
    // rectangle.
    return CIRectIsFinite(r) ? r : CIRectInfinite();
}

namespace imaging {

namespace {
int clampCoordinate(double v)
{
    // The negated test also sends NaN to the lower limit. Both limits are checked before the cast,
    // since converting an out-of-range double to int is undefined.
    if (!(v > -kMaxPixelCoordinate))
        return -kMaxPixelCoordinate;
    if (!(v < kMaxPixelCoordinate))
        return kMaxPixelCoordinate;
    return int(v);
}
} // namespace

PixelRect PixelRect::adjusted(int dx0, int dy0, int dx1, int dy1) const
{
    // Growing an empty rectangle leaves it empty, wherever it lay.
    if (isEmpty())
        return {};
    auto add = [](int a, int d) {
        return clampCoordinate(double(a) + double(d));
    };
    PixelRect r{add(x0, dx0), add(y0, dy0), add(x1, dx1), add(y1, dy1)};
    return r.isEmpty() ? PixelRect{} : r;
}

PixelRect pixelRectCovering(const QRectF& extent)
{
    if (CIRectIsEmpty(extent))
        return {};
    if (CIRectIsInfinite(extent))
        return {-kMaxPixelCoordinate, -kMaxPixelCoordinate, kMaxPixelCoordinate, kMaxPixelCoordinate};
    // A hair of tolerance keeps 9.9999999 from growing a whole pixel row.
    constexpr double eps = 1e-9;
    // Edges 1.2 and 4.2 become 1 and 5. The tolerance is added before floor and taken off before
    // ceil, so a right edge of 10.0000000001 stays 10.
    PixelRect r{clampCoordinate(std::floor(extent.x() + eps)),
                clampCoordinate(std::floor(extent.y() + eps)),
                clampCoordinate(std::ceil(extent.x() + extent.width() - eps)),
                clampCoordinate(std::ceil(extent.y() + extent.height() - eps))};
    return r.isEmpty() ? PixelRect{} : r;
}

} // namespace imaging
