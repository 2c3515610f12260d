// The page curls: CIPageCurlTransition (lit by a shading picture) and
// CIPageCurlWithShadowTransition (casting a shadow on what it uncovers). The geometry is
// in PageCurlMath.h.
#include "imaging/CIFilterRegistry.h"
#include "imaging/CIKernel.h"
#include "imaging/filters/FilterInputs.h"
#include "imaging/filters/PageCurlMath.h"
#include "imaging/filters/PixelMath.h"
#include "imaging/filters/TransitionMath.h"
#include "imaging/filters/TransitionSupport.h"

#include <cmath>
#include <numbers>

namespace imaging {

namespace {

using namespace filterinputs;
using namespace pixelmath;
using transitions::transitionCategories;

// What every tile of one curl shares. buildCurl sets either shadowed or shaded, and shaded also
// promises a fourth sampler, which curlTile reads only under that flag.
struct CurlArgs {
    PageCurlGeometry geometry;
    bool shadowed = false;
    PageCurlShadow shadow;
    bool shaded = false;
    QRectF shading; // the shading picture's extent
};

// Source-over for premultiplied pixels, so the top colour is added without being multiplied by its
// alpha.
inline CIPixel over(const CIPixel& top, const CIPixel& below)
{
    return top + below * (1.0f - top.a);
}

// The shading picture's row through its middle, read across by the cylinder's slope; its
// level as seen (sRGB) doubles or darkens the colour, mid grey leaving it as it is.
inline CIPixel shade(const CISamplerView& shading, const QRectF& extent, const SrgbCurves& curves, CIPixel c,
                     double angle)
{
    // The angle runs across the picture's width: 0 reads the right edge, a quarter turn the middle
    // and a half turn the left edge.
    const double u = 0.5 + 0.5 * std::cos(angle);
    const CIPixel s = shading.sample(extent.left() + u * extent.width(), extent.center().y());
    // The sample is premultiplied, so its luma is divided by alpha before encoding. A transparent
    // sample counts as mid grey, which avoids a division by zero and leaves the colour unchanged.
    const float level = s.a > 0.0f ? curves.encodeClamped(luma(s) / s.a) : 0.5f;
    const float gain = 2.0f * level;
    return {c.r * gain, c.g * gain, c.b * gain, c.a};
}

// Builds each pixel from the bottom up: target, shadow, flat page, the cylinder's front and back
// layers, then the folded part. The order of these steps is the stacking order of the paper, so
// they cannot be swapped.
void curlTile(const CIKernelTile& t, const CurlArgs& a)
{
    const CISamplerView& page = t.sampler(0);
    const CISamplerView& target = t.sampler(1);
    const CISamplerView& backside = t.sampler(2);
    const SrgbCurves& curves = SrgbCurves::shared();
    const PageCurlGeometry& g = a.geometry;
    // The cylinder spans the distances from here to g.lift; below this line the target is
    // uncovered.
    const double edge = g.lift - g.radius;
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        CIPixel* out = t.row(y);
        const double py = y + 0.5;
        for (int x = t.rect.x0; x < t.rect.x1; ++x) {
            const double px = x + 0.5;
            // Distance along the curl direction, on which the layers depend. The shadow also needs
            // the distance across it, px * -dirY + py * dirX.
            const double u = px * g.dirX + py * g.dirY;
            const PageCurlLayers l = pageCurlLayers(g, u);
            CIPixel c = target.pixel(x, y);
            if (a.shadowed && u < edge) {
                const float s = pageCurlShadowAlpha(a.shadow, edge - u, px * -g.dirY + py * g.dirX);
                // Lays black of alpha s over the target. On a transparent pixel an s of 0.4 leaves
                // black with alpha 0.4, so the shadow also shows beyond the target.
                c = {c.r * (1.0f - s), c.g * (1.0f - s), c.b * (1.0f - s), c.a + s * (1.0f - c.a)};
            }
            if (l.flat)
                c = over(page.pixel(x, y), c);
            if (l.cylinder) {
                CIPixel front = page.sample(px + l.frontShift * g.dirX, py + l.frontShift * g.dirY);
                CIPixel back = backside.sample(px + l.backShift * g.dirX, py + l.backShift * g.dirY);
                if (a.shaded) {
                    front = shade(t.sampler(3), a.shading, curves, front, l.frontAngle);
                    back = shade(t.sampler(3), a.shading, curves, back, l.backAngle);
                }
                // The paper rises through the front layer and bends back over itself, so the back
                // layer covers the front.
                c = over(back, over(front, c));
            }
            if (l.folded)
                c = over(backside.sample(px + l.foldedShift * g.dirX, py + l.foldedShift * g.dirY), c);
            out[x - t.rect.x0] = c;
        }
    }
}

// What a destination rectangle reads of each picture: the target where it lies, the
// page and its backside along d by the shifts of the layers the rectangle meets.
QRectF curlRegion(int index, const QRectF& destination, const CurlArgs& a)
{
    const PageCurlGeometry& g = a.geometry;
    if (index == 1)
        return destination;
    // Shading depends on the cylinder's angle and not on where the pixel lies, so any tile may
    // need the whole width.
    if (index == 3)
        return a.shading;
    const Projection span = project(destination, g.dirX, g.dirY);
    constexpr double pi = std::numbers::pi;
    double low = 0.0, high = 0.0; // the range of shifts
    bool any = false;
    // Widens the range by two shifts given in either order; the first call replaces the initial
    // zeros, which are not a shift anyone asked for.
    auto include = [&](double k0, double k1) {
        low = any ? std::min({low, k0, k1}) : std::min(k0, k1);
        high = any ? std::max({high, k0, k1}) : std::max(k0, k1);
        any = true;
    };
    const bool meetsCylinder = span.high >= g.lift - g.radius && span.low <= g.lift;
    const bool meetsFlat = span.high >= g.lift;
    if (index == 0) {
        if (meetsFlat)
            include(0.0, 0.0);
        // Paper at angle q round the cylinder is seen at lift - r sin q but comes from lift - r q,
        // a shift of r (sin q - q). For q from 0 to a quarter turn and a radius of 100 that is 0
        // down to about -57.1.
        if (meetsCylinder)
            include(g.radius * (1.0 - pi / 2.0), 0.0);
    } else {
        // The same formula for the second quarter turn: with a radius of 100 the shifts run from
        // about -57.1 to -314.2.
        if (meetsCylinder)
            include(-pi * g.radius, g.radius * (1.0 - pi / 2.0));
        if (meetsFlat) {
            // Past the half turn the paper lies flat again, facing back, so each unit ahead of the
            // lift line comes from one unit further behind it. At a radius of 100, distances of 0
            // to 50 give shifts from about -314.2 to -414.2.
            const double ahead0 = std::max(0.0, span.low - g.lift), ahead1 = span.high - g.lift;
            include(-pi * g.radius - 2.0 * ahead1, -pi * g.radius - 2.0 * ahead0);
        }
    }
    // The rectangle meets no layer of this picture, so nothing of it is read.
    if (!any)
        return QRectF();
    const QRectF r0 = destination.translated(low * g.dirX, low * g.dirY);
    const QRectF r1 = destination.translated(high * g.dirX, high * g.dirY);
    // All shifts lie on one line along d, so the box around the two extremes holds those between.
    // The extra pixel leaves room for interpolation at the border.
    return r0.united(r1).adjusted(-1, -1, 1, 1);
}

// The two functions belong together: a layer or shift added to curlTile must also be covered by
// curlRegion, or tiles would sample outside what was requested.
const CIKernel<CurlArgs> kCurl("pageCurl", curlTile, curlRegion);

// Where the page's corners are seen: the page lies within their box and its own extent.
QRectF curledPageBounds(const PageCurlGeometry& g, const QRectF& page)
{
    QRectF bounds = page;
    for (const QPointF& p : {page.topLeft(), page.topRight(), page.bottomLeft(), page.bottomRight()}) {
        const double u = p.x() * g.dirX + p.y() * g.dirY;
        const double a = g.lift - u;
        // The corner is at or ahead of the lift line, still flat, and already inside the page's
        // rectangle.
        if (a <= 0.0)
            continue;
        // Up to half a turn the corner is on the cylinder, beyond that on the folded part. With
        // lift 400, radius 100 and u 0, a is 400 and the corner is seen at about 485.8.
        const double seen = a < std::numbers::pi * g.radius ? g.lift - g.radius * std::sin(a / g.radius)
                                                            : g.lift + a - std::numbers::pi * g.radius;
        const double k = seen - u;
        // QRectF::united ignores a rectangle of zero width and height, so the point has to be
        // grown before it can extend the bounds.
        bounds = bounds.united(QRectF(p.x() + k * g.dirX, p.y() + k * g.dirY, 0, 0).adjusted(-2, -2, 2, 2));
    }
    return bounds;
}

// Serves both filters. Any missing picture gives null, but the shading picture is demanded only
// when there is no shadow.
CIImagePtr buildCurl(const CIFilterValues& in, bool withShadow)
{
    CIImagePtr page = in.image(kCIInputImageKey);
    const CIImagePtr target = in.image(kTargetImageKey);
    const CIImagePtr backside = in.image(QStringLiteral("inputBacksideImage"));
    const CIImagePtr shading = withShadow ? nullptr : in.image(QStringLiteral("inputShadingImage"));
    if (!page || !target || !backside || (!withShadow && !shading))
        return nullptr;
    // An empty extent means the page's own; a page without bounds is cut to the extent.
    const CIVector v = in.vector(kExtentKey);
    QRectF swept = QRectF(coordinate(v.X()), coordinate(v.Y()), std::clamp(v.Z(), 0.0, kFarAway),
                          std::clamp(v.W(), 0.0, kFarAway))
                       .normalized();
    // Corners and projections need a finite page. One without bounds is cut to the given extent,
    // or to the target's when that is empty; if it is still infinite or empty, the target is
    // returned as it is.
    if (CIRectIsInfinite(page->extent()))
        page = page->imageByCroppingToRect(CIRectIsEmpty(swept) ? target->extent() : swept);
    if (CIRectIsInfinite(page->extent()) || CIRectIsEmpty(page->extent()))
        return target; // nothing that could curl
    if (CIRectIsEmpty(swept))
        swept = page->extent();

    CurlArgs a;
    PageCurlGeometry& g = a.geometry;
    const double angle = std::fmod(in.number(QStringLiteral("inputAngle")), 2.0 * std::numbers::pi);
    g.dirX = std::cos(angle);
    g.dirY = std::sin(angle);
    // The lower limit keeps the division by the radius in curledPageBounds defined.
    g.radius = std::clamp(in.number(QStringLiteral("inputRadius")), 0.01, kFarAway);
    const Projection span = project(swept, g.dirX, g.dirY);
    // At time 0 the lift line lies on the near end of the swept area, so the page is flat. The
    // added radius lets the whole cylinder clear the far end: for a span of 0 to 600 and a radius
    // of 100, time 1 gives lift 700 and an edge at 600.
    g.lift = span.low + in.number(kTimeKey) * (span.length() + g.radius);

    QRectF extent = CIRectUnion(curledPageBounds(g, page->extent()), target->extent());
    if (withShadow) {
        a.shadowed = true;
        const double size = in.number(QStringLiteral("inputShadowSize"));
        // The shadow leaves with the page over the last twentieth of the time.
        a.shadow.amount = in.number(QStringLiteral("inputShadowAmount")) * std::min(1.0, (1.0 - in.number(kTimeKey)) / 0.05);
        // With a radius of 100 and a size of 0.5 the reach is 37.5 and sigma 12.5. Sigma has a
        // floor of 0.5, so it stays positive at size 0.
        a.shadow.reach = 0.75 * g.radius * size;
        a.shadow.sigma = std::max(0.5, 0.25 * g.radius * size);
        QRectF back = backside->extent();
        if (CIRectIsInfinite(back) || CIRectIsEmpty(back))
            back = page->extent();
        // Measured on the same across axis that curlTile passes to pageCurlShadowAlpha; the two
        // must agree.
        const Projection across = project(back, -g.dirY, g.dirX);
        a.shadow.acrossLow = across.low;
        a.shadow.acrossHigh = across.high;
        // Three sigmas past the reach leave room for the soft edge: 37.5 + 3 * 12.5 = 75 in the
        // example above.
        const double grow = std::min(a.shadow.reach + 3.0 * a.shadow.sigma, kFarAway);
        extent = CIRectUnion(extent, target->extent().adjusted(-grow, -grow, grow, grow));
        return kCurl.apply(extent, {CISampler(page), CISampler(target), CISampler(backside)}, a);
    }
    a.shaded = true;
    a.shading = shading->extent();
    // shade needs a finite width and centre to place its samples, so a shading picture without a
    // usable extent is read over a unit square.
    if (CIRectIsInfinite(a.shading) || CIRectIsEmpty(a.shading))
        a.shading = QRectF(0, 0, 1, 1);
    return kCurl.apply(extent, {CISampler(page), CISampler(target), CISampler(backside), CISampler(shading)}, a);
}

CIImagePtr buildPageCurl(const CIFilterValues& in)
{
    return buildCurl(in, false);
}

CIImagePtr buildPageCurlWithShadow(const CIFilterValues& in)
{
    return buildCurl(in, true);
}

CIFilterInput angleInput()
{
    return number("inputAngle", "Angle", kCIAttributeTypeAngle, 0).slider(-std::numbers::pi, std::numbers::pi);
}

// The minimum repeats the lower limit in buildCurl; keep the two equal.
CIFilterInput radiusInput()
{
    return number("inputRadius", "Radius", kCIAttributeTypeDistance, 100).min(0.01).slider(0.01, 400);
}

CIFilterInput backsideInput()
{
    return CIFilterInput::image(QStringLiteral("inputBacksideImage"), QStringLiteral("Backside Image"));
}

} // namespace

void registerPageCurlTransitions(FilterRegistry& registry)
{
    registry.add({
        .name = QStringLiteral("CIPageCurlTransition"),
        .displayName = QStringLiteral("Page Curl"),
        .categories = transitionCategories(),
        .inputs = {CIFilterInput::image(), targetImage(), backsideInput(),
                   CIFilterInput::image(QStringLiteral("inputShadingImage"), QStringLiteral("Shading Image")), extent(),
                   time(), angleInput(), radiusInput()},
        .build = buildPageCurl,
    });
    // The extent defaults to zero size, which buildCurl takes as the page's own extent.
    registry.add({
        .name = QStringLiteral("CIPageCurlWithShadowTransition"),
        .displayName = QStringLiteral("Page Curl With Shadow"),
        .categories = transitionCategories(),
        .inputs = {CIFilterInput::image(), targetImage(), backsideInput(), extent(CIVector{0, 0, 0, 0}), time(),
                   angleInput(), radiusInput(),
                   number("inputShadowSize", "Shadow Size", kCIAttributeTypeDistance, 0.5).range(0, 1).slider(0, 1),
                   number("inputShadowAmount", "Shadow Amount", kCIAttributeTypeDistance, 0.7).range(0, 1).slider(0, 1),
                   CIFilterInput::vector(QStringLiteral("inputShadowExtent"), QStringLiteral("Shadow Extent"),
                                         kCIAttributeTypeRectangle, CIVector{0, 0, 0, 0})},
        .build = buildPageCurlWithShadow,
    });
}

} // namespace imaging
