/*
 * Produces pixels for the basic nodes of the image graph: bitmaps, constant colours, and sources
 * that are moved, cropped, edge-extended or repeated. Each node fixes its extent when it is built,
 * and its render fills a rectangle of dst, pulling source pixels through the render context.
 * Geometry runs backwards: output pixel centres are mapped through the stored inverse transform to
 * find where to read. The affine and tile nodes therefore rely on an invertible transform, which
 * isUsableTransform tests. Strides count pixels, and bitmap rows are flipped because y grows
 * upwards here.
 */
#include "imaging/ImageNodes.h"

#include "imaging/CISampler.h"
#include "imaging/ColorSpace.h"
#include "imaging/RenderPieces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace imaging {

namespace {

void clearRect(CIPixel* dst, std::ptrdiff_t stride, int width, int height)
{
    for (int y = 0; y < height; ++y)
        std::fill_n(dst + y * stride, width, CIPixel{});
}

bool isIntegral(double v)
{
    // The magnitude test rejects infinity, which equals its own floor, and keeps the value small
    // enough for the conversion to int in AffineNode. NaN fails the first comparison.
    return std::floor(v) == v && std::fabs(v) < kMaxPixelCoordinate;
}

} // namespace

bool isUsableTransform(const QTransform& t)
{
    const double e[] = {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
    for (double v : e)
        if (!std::isfinite(v))
            return false;
    // Finite elements can still have a determinant that overflows, or underflows to 0: a scale of
    // 1e-200 on both axes gives 0 and is refused.
    const double det = t.m11() * t.m22() - t.m12() * t.m21();
    if (!(std::fabs(det) > 0.0) || !std::isfinite(det))
        return false;
    bool invertible = false;
    const QTransform inv = t.inverted(&invertible);
    const double ie[] = {inv.m11(), inv.m12(), inv.m21(), inv.m22(), inv.dx(), inv.dy()};
    // The inverse can overflow although the determinant is fine: a scale of 1e-10 with a shift of
    // 1e300 needs an inverse shift of about -1e310.
    for (double v : ie)
        if (!std::isfinite(v))
            return false;
    return invertible;
}

namespace {

// The bounding box of the four corners x0/x1 by y0/y1 mapped by t.
QRectF mappedBox(const QTransform& t, double x0, double y0, double x1, double y1)
{
    // Starting from opposite infinities lets the first corner set all four bounds. Every corner is
    // tried because a rotation or mirror changes which one is outermost: scaling x by -1 turns
    // 0...10 into -10...0.
    double lx = INFINITY, ly = INFINITY, hx = -INFINITY, hy = -INFINITY;
    for (double x : {x0, x1})
        for (double y : {y0, y1}) {
            const double mx = t.m11() * x + t.m21() * y + t.dx();
            const double my = t.m12() * x + t.m22() * y + t.dy();
            lx = std::min(lx, mx);
            hx = std::max(hx, mx);
            ly = std::min(ly, my);
            hy = std::max(hy, my);
        }
    return QRectF(lx, ly, hx - lx, hy - ly);
}

} // namespace

QRectF mapExtent(const QTransform& t, const QRectF& r)
{
    if (CIRectIsEmpty(r))
        return QRectF();
    if (CIRectIsInfinite(r))
        return CIRectInfinite();
    const QRectF out = mappedBox(t, r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    // A finite rectangle whose mapped box overflows is reported as infinite, so callers never get
    // infinite or NaN edges from the arithmetic.
    return CIRectIsFinite(out) ? out : CIRectInfinite();
}

QRectF mapPixelCentres(const QTransform& t, const PixelRect& rect)
{
    // The box spans sampling positions, not pixel edges: under the identity, columns 0 to 4 give
    // 0.5...3.5, and a single pixel gives a box of zero size.
    return mappedBox(t, rect.x0 + 0.5, rect.y0 + 0.5, rect.x1 - 0.5, rect.y1 - 0.5);
}

// ---- BitmapNode ----

BitmapNode::BitmapNode(QImage bitmap)
    : CIImage(QRectF(0, 0, bitmap.width(), bitmap.height()), {}), m_bitmap(std::move(bitmap)),
      m_float(m_bitmap.format() == QImage::Format_RGBA32FPx4_Premultiplied)
{
}

void BitmapNode::render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const
{
    const int h = m_bitmap.height();
    for (int y = rect.y0; y < rect.y1; ++y) {
        const uchar* line = m_bitmap.constScanLine(h - 1 - y);
        CIPixel* out = dst + std::ptrdiff_t(y - rect.y0) * stride;
        if (m_float)
            decodeRowFloat(reinterpret_cast<const CIPixel*>(line) + rect.x0, rect.width(), out, ctx.colorManaged());
        else
            decodeRow8(line + 4 * std::ptrdiff_t(rect.x0), rect.width(), out, ctx.colorManaged());
    }
}

// ---- ColorNode, EmptyNode ----

ColorNode::ColorNode(const CIColor& color) : CIImage(CIRectInfinite(), {}), m_color(color) {}

void ColorNode::render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const
{
    // Matched once for the whole rectangle, since the colour does not vary by pixel.
    const CIPixel p = ctx.match(m_color);
    for (int y = 0; y < rect.height(); ++y)
        std::fill_n(dst + y * stride, rect.width(), p);
}

EmptyNode::EmptyNode() : CIImage(QRectF(), {}) {}

// ---- AffineNode ----

AffineNode::AffineNode(CIImagePtr source, const QTransform& transform)
    : CIImage(mapExtent(transform, source->extent()), {source}, 2), m_transform(transform),
      m_inverse(transform.inverted())
{
    // A move by whole pixels needs no resampling, so render can pass dst straight to the source
    // with a shifted rectangle and the pixels stay exact.
    m_integralShift = transform.type() <= QTransform::TxTranslate && isIntegral(transform.dx())
        && isIntegral(transform.dy());
    if (m_integralShift) {
        m_dx = int(transform.dx());
        m_dy = int(transform.dy());
    }
}

PixelRect AffineNode::regionOfInterest(std::size_t, const PixelRect& rect) const
{
    // Output pixel x comes from source pixel x - m_dx: with a shift of 10, columns 10 to 20 read
    // columns 0 to 10.
    if (m_integralShift)
        return rect.adjusted(-m_dx, -m_dy, -m_dx, -m_dy);
    return sampledRegion(mapPixelCentres(m_inverse, rect), source()->pixelExtent(), CISampler::Wrap::Black);
}

void AffineNode::render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const
{
    if (m_integralShift) {
        ctx.render(*source(), rect.adjusted(-m_dx, -m_dy, -m_dx, -m_dy), dst, stride);
        return;
    }
    renderPart(ctx, rect, dst, stride);
}

void AffineNode::renderPart(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const
{
    const double a = m_inverse.m11(), b = m_inverse.m12(), c = m_inverse.m21(), d = m_inverse.m22();
    const double tx = m_inverse.dx(), ty = m_inverse.dy();
    renderInPieces(
        rect, dst, stride, [&](const PixelRect& piece) { return PieceRegion{regionOfInterest(0, piece)}; },
        [&](const PixelRect& piece, CIPixel* out0, std::ptrdiff_t, const PieceRegion& r) {
            // No source pixel contributes to this piece, yet dst must still be written, so it
            // becomes transparent.
            if (r.region.isEmpty()) {
                clearRect(out0, stride, piece.width(), piece.height());
                return;
            }
            const OwnedView src = ctx.view(*source(), r.region);
            for (int y = piece.y0; y < piece.y1; ++y) {
                const double yc = y + 0.5;
                // Positions depend on the pixel's own coordinates only, never on where a
                // tile or piece starts, so every tiling of a render gives the same bits.
                const double rowX = c * yc + tx, rowY = d * yc + ty;
                CIPixel* out = out0 + std::ptrdiff_t(y - piece.y0) * stride;
                for (int x = piece.x0; x < piece.x1; ++x) {
                    const double xc = x + 0.5;
                    out[x - piece.x0] = sampleLinear(src.view, a * xc + rowX, b * xc + rowY);
                }
            }
        });
}

// ---- CropNode ----

CropNode::CropNode(CIImagePtr source, const QRectF& rect)
    : CIImage(CIRectIntersection(source->extent(), rect), {source}), m_rect(rect)
{
}

void CropNode::render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const
{
    // The source is rendered directly into dst, and the partly covered edges are then scaled in
    // place.
    ctx.render(*source(), rect, dst, stride);
    if (CIRectIsInfinite(m_rect))
        return;
    // Edge pixels the rectangle covers only in part keep that part of their value.
    const double rx0 = m_rect.x(), rx1 = m_rect.x() + m_rect.width();
    const double ry0 = m_rect.y(), ry1 = m_rect.y() + m_rect.height();
    auto coverage = [](int p, double lo, double hi) {
        // The length of pixel p that lies within lo...hi: for lo = 2.25, pixel 2 gives 3 - 2.25 =
        // 0.75. Pixels outside give a negative length, clamped to 0.
        return float(std::clamp(std::min(p + 1.0, hi) - std::max(double(p), lo), 0.0, 1.0));
    };
    for (int y = rect.y0; y < rect.y1; ++y) {
        const float cy = coverage(y, ry0, ry1);
        CIPixel* row = dst + std::ptrdiff_t(y - rect.y0) * stride;
        if (cy < 1.0f)
            for (int x = 0; x < rect.width(); ++x)
                row[x] = row[x] * cy;
        // Just the outer columns are tested, which relies on rect not reaching past the pixels the
        // crop touches: any column between them is then fully covered. Corner pixels are scaled by
        // both cy and cx.
        for (int x : {rect.x0, rect.x1 - 1}) {
            const float cx = coverage(x, rx0, rx1);
            if (cx < 1.0f)
                row[x - rect.x0] = row[x - rect.x0] * cx;
            // With one column both list entries are the same pixel. Its coverage already accounts
            // for both edges, so a second pass would apply it twice: a crop of 2.25...2.75 must
            // give 0.5, not 0.25.
            if (rect.width() == 1)
                break;
        }
    }
}

// ---- ClampNode ----

ClampNode::ClampNode(CIImagePtr source, const PixelRect& area)
    : CIImage(CIRectInfinite(), {source}, 1), m_area(area)
{
}

// The far edges are exclusive, so the last pixel is clamped and 1 added back. The result is never
// empty for a non-empty rect: with an area of 0 to 10, columns -5 to -2 give column 0 alone. The
// area itself must not be empty, as std::clamp needs ordered bounds.
PixelRect ClampNode::clampedRegion(const PixelRect& rect) const
{
    auto cx = [&](int v) { return std::clamp(v, m_area.x0, m_area.x1 - 1); };
    auto cy = [&](int v) { return std::clamp(v, m_area.y0, m_area.y1 - 1); };
    return {cx(rect.x0), cy(rect.y0), cx(rect.x1 - 1) + 1, cy(rect.y1 - 1) + 1};
}

PixelRect ClampNode::regionOfInterest(std::size_t, const PixelRect& rect) const
{
    return clampedRegion(rect);
}

void ClampNode::render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const
{
    const PixelRect region = clampedRegion(rect);
    const OwnedView src = ctx.view(*inputs().front(), region);
    // Columns left of, inside and right of the area.
    const int left = std::clamp(m_area.x0 - rect.x0, 0, rect.width());
    // Bounded by what left leaves over, so the three parts add up to the width even when rect
    // misses the area. With an area of 0 to 10, columns -5 to 20 split into 5, 10 and 10.
    const int right = std::clamp(rect.x1 - m_area.x1, 0, rect.width() - left);
    const int middle = rect.width() - left - right;
    for (int y = rect.y0; y < rect.y1; ++y) {
        // Rows above or below the area repeat its nearest row. The offset is needed because the
        // view may start left of the region asked for.
        const CIPixel* in = src.view.row(std::clamp(y, m_area.y0, m_area.y1 - 1)) + (region.x0 - src.view.rect.x0);
        CIPixel* out = dst + std::ptrdiff_t(y - rect.y0) * stride;
        std::fill_n(out, left, in[0]);
        // With no middle part the source offset could fall outside the region, so the pointer is
        // formed only when there is something to copy.
        if (middle > 0)
            std::memcpy(out + left, in + (rect.x0 + left - region.x0), sizeof(CIPixel) * std::size_t(middle));
        std::fill_n(out + left + middle, right, in[region.width() - 1]);
    }
}

// ---- TileNode ----

TileNode::TileNode(CIImagePtr source, const QTransform& transform)
    : CIImage(CIRectInfinite(), {source}, 1), m_inverse(transform.inverted())
{
}

PixelRect TileNode::regionOfInterest(std::size_t, const PixelRect&) const
{
    // A rectangle can wrap anywhere in the period, so the whole tile is declared; render narrows
    // this for each piece when it can.
    return inputs().front()->pixelExtent();
}

namespace {

// Folds v (relative to the first pixel centre of a period) into the period: the two taps
// of a linear read and the weight of the second.
inline void wrapTaps(double v, int period, int& i0, int& i1, float& f)
{
    // v - k * period is exact for whole k, so every path folds a position identically.
    double m = v - std::floor(v / period) * period;
    // For v = -1e-20 and a period of 4 the subtraction rounds to exactly 4, which is folded back
    // to 0 here.
    if (!(m >= 0 && m < period))
        m = m >= period ? m - period : (m < 0 ? m + period : 0); // rounding of the quotient; NaN
    // Adding the period to a tiny negative m can round to the period itself, hence the second
    // test. It guarantees an index of 0 to period - 1 below.
    if (!(m >= 0 && m < period))
        m = 0;
    const int fl = floorToInt(m);
    i0 = fl;
    f = float(m - fl);
    // The right-hand neighbour of the last pixel is the first: with a period of 4, v = 3.25 gives
    // taps 3 and 0 with weight 0.25.
    i1 = i0 + 1 == period ? 0 : i0 + 1;
}

// The taps' range along one axis, within one period when they fit in one: [lo, hi) in
// period coordinates, or false when they cross a wrap or span a period.
bool tapRange(double first, double last, int period, int& lo, int& hi)
{
    // Periods of 1 or 2 pixels fail for every range, so such tiles have no compact region.
    if (!(last - first < period - 2)) // also false for NaN
        return false;
    // The small slack covers rounding: the sampling loop computes its positions by a different
    // sequence of operations and may land just across a whole number.
    const double l = std::floor(first - 1e-6), h = std::floor(last + 1e-6) + 1;
    const double k = std::floor(l / period);
    // h is the second tap of the last position and must share the period of l. With a period of
    // 10, 12.3...15.6 gives l = 12, h = 16 and the range 2 to 7, while 12.3...19.2 reaches h = 20
    // and is refused.
    if (std::floor(h / period) != k)
        return false;
    lo = int(l - k * period);
    hi = int(h - k * period) + 1;
    return true;
}

} // namespace

void TileNode::render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const
{
    const CIImage& source = *inputs().front();
    const PixelRect tile = source.pixelExtent();
    const int w = tile.width(), h = tile.height();
    const double a = m_inverse.m11(), b = m_inverse.m12(), c = m_inverse.m21(), d = m_inverse.m22();
    // Folding in the tile's origin and half a pixel makes 0 the centre of the tile's first pixel,
    // as wrapTaps expects.
    const double tx = m_inverse.dx() - tile.x0 - 0.5, ty = m_inverse.dy() - tile.y0 - 0.5;

    // The one sampling loop every path shares; fetch(i, j) reads the tile's pixel (i, j).
    auto sampleInto = [&](const PixelRect& piece, CIPixel* out0, const auto& fetch) {
        for (int y = piece.y0; y < piece.y1; ++y) {
            const double yc = y + 0.5;
            const double rowX = c * yc + tx, rowY = d * yc + ty;
            CIPixel* out = out0 + std::ptrdiff_t(y - piece.y0) * stride;
            for (int x = piece.x0; x < piece.x1; ++x) {
                const double xc = x + 0.5;
                int i0, i1, j0, j1;
                float fx, fy;
                wrapTaps(a * xc + rowX, w, i0, i1, fx);
                wrapTaps(b * xc + rowY, h, j0, j1, fy);
                out[x - piece.x0] = lerp4(fetch(i0, j0), fetch(i1, j0), fetch(i0, j1), fetch(i1, j1), fx, fy);
            }
        }
    };
    // The returned function keeps a reference to v, so the view must outlive the sampling that
    // uses it.
    auto fromView = [&](const PixelView& v) {
        return [&v, &tile](int i, int j) { return v.row(tile.y0 + j)[tile.x0 + i - v.rect.x0]; };
    };

    // A source rendered once for this render serves every tile directly.
    if (const CIRenderContext::Cached* cached = ctx.cached(&source); cached && cached->rect.contains(tile)) {
        // A view onto the cached pixels without taking ownership. It must contain the whole tile,
        // because wrapped taps can fall on any of its pixels.
        const PixelView whole{cached->pixels.get(), cached->rect.width(), cached->rect};
        sampleInto(rect, dst, fromView(whole));
        return;
    }
    // Otherwise each piece reads the part of one period its taps fall in.
    auto regionOf = [&](const PixelRect& piece) {
        const QRectF p = mapPixelCentres(m_inverse, piece);
        int x0, x1, y0, y1;
        // Both axes must fit: a wrap along one of them is enough to make the piece not compact.
        if (!tapRange(p.x() - tile.x0 - 0.5, p.x() + p.width() - tile.x0 - 0.5, w, x0, x1)
            || !tapRange(p.y() - tile.y0 - 0.5, p.y() + p.height() - tile.y0 - 0.5, h, y0, y1))
            return PieceRegion{{}, false};
        return PieceRegion{PixelRect{tile.x0 + std::max(x0, 0), tile.y0 + std::max(y0, 0), tile.x0 + std::min(x1, w),
                                     tile.y0 + std::min(y1, h)}};
    };
    renderInPieces(rect, dst, stride, regionOf, [&](const PixelRect& piece, CIPixel* out, std::ptrdiff_t, const PieceRegion& r) {
        if (r.compact) {
            const OwnedView v = ctx.view(source, r.region);
            sampleInto(piece, out, fromView(v.view));
            return;
        }
        // A single pixel whose taps straddle a wrap: read each tap on its own.
        sampleInto(piece, out, [&](int i, int j) {
            CIPixel p;
            // Renders a one-pixel rectangle of the source for each tap, four per output pixel,
            // which is why this path is left for pieces with no compact region.
            ctx.render(source, {tile.x0 + i, tile.y0 + j, tile.x0 + i + 1, tile.y0 + j + 1}, &p, 1);
            return p;
        });
    });
}

} // namespace imaging
