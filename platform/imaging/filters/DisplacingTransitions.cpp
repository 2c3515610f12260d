// The transitions that move pixels: the bars swipe slides bars of the source away, the
// ripple refracts both pictures on a travelling ring. Both read their pictures through
// samplers away from each output pixel.
#include "imaging/CIKernel.h"
#include "imaging/filters/PixelMath.h"
#include "imaging/filters/TransitionMath.h"
#include "imaging/filters/TransitionSupport.h"

#include <cmath>
#include <numbers>

namespace imaging::transitions {

namespace {

using namespace filterinputs;
using namespace pixelmath;

// ---------------------------------------------------------------- bars swipe

// Bars of `width` across d, numbered from the source's trailing corner; bar k slides along
// its own length by (lead - barOffset k)^2 pixels, uncovering the target.
struct BarsArgs {
    double dirX = -1.0, dirY = 0.0;     // d
    double lowest = 0.0;                // the smallest u = p.d over the source
    double width = 30.0, barOffset = 10.0, lead = 0.0;
    QRectF source;
};

double barShift(const BarsArgs& a, double u)
{
    const double k = std::max(0.0, std::floor((u - a.lowest) / a.width));
    const double s = std::max(0.0, a.lead - a.barOffset * k);
    return s * s;
}

QRectF barsRegion(int index, const QRectF& destination, const BarsArgs& a)
{
    if (index == 1)
        return destination;
    // The bars a rectangle meets move by the shifts of its corners' bars and those between.
    const Projection span = project(destination, a.dirX, a.dirY);
    const double s0 = barShift(a, span.low), s1 = barShift(a, span.high);
    const double mx = a.dirY, my = -a.dirX;
    const double most = std::max(s0, s1);
    QRectF r = destination;
    return r.united(destination.translated(-most * mx, -most * my)).adjusted(-1, -1, 1, 1);
}

void barsTile(const CIKernelTile& t, const BarsArgs& a)
{
    const CISamplerView& source = t.sampler(0);
    const CISamplerView& target = t.sampler(1);
    const double mx = a.dirY, my = -a.dirX;
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        CIPixel* out = t.row(y);
        const double py = y + 0.5;
        for (int x = t.rect.x0; x < t.rect.x1; ++x) {
            const double px = x + 0.5;
            const double shift = barShift(a, px * a.dirX + py * a.dirY);
            const double qx = px - shift * mx, qy = py - shift * my;
            const bool onSource = qx >= a.source.left() && qx < a.source.right() && qy >= a.source.top()
                && qy < a.source.bottom();
            out[x - t.rect.x0] = onSource ? source.sample(qx, qy) : target.pixel(x, y);
        }
    }
}
const CIKernel<BarsArgs> kBars("barsSwipe", barsTile, barsRegion);

// The length of the line {p : p.d = u} inside rect.
double chordLength(const QRectF& rect, double dx, double dy, double u)
{
    // p = u d + s m with m = (-dy, dx): find the interval of s inside rect.
    double low = -1.0e300, high = 1.0e300;
    auto clip = [&](double base, double step, double lo, double hi) {
        if (std::abs(step) < 1.0e-12) {
            if (base < lo || base > hi)
                high = low - 1.0;
            return;
        }
        double s0 = (lo - base) / step, s1 = (hi - base) / step;
        if (s0 > s1)
            std::swap(s0, s1);
        low = std::max(low, s0);
        high = std::min(high, s1);
    };
    clip(u * dx, -dy, rect.left(), rect.right());
    clip(u * dy, dx, rect.top(), rect.bottom());
    return std::max(0.0, high - low);
}

} // namespace

CIImagePtr buildBarsSwipe(const CIFilterValues& in)
{
    const Pictures pics = picturesOf(in);
    if (!pics)
        return nullptr;
    BarsArgs a;
    const Direction d = direction(in);
    a.dirX = d.x;
    a.dirY = d.y;
    a.source = pics.source->extent();
    if (CIRectIsInfinite(a.source) || CIRectIsEmpty(a.source))
        a.source = sweptExtent(in, pics.extent);
    const Projection across = project(a.source, d.x, d.y);
    a.lowest = across.low;
    a.width = std::clamp(in.number(QStringLiteral("inputWidth")), 2.0, kFarAway);
    a.barOffset = std::clamp(in.number(QStringLiteral("inputBarOffset")), 1.0, kFarAway);
    // The lead grows in proportion to time so that the slowest bar has just cleared the
    // source at time 1: bar k needs a lead of sqrt(its longest chord) + barOffset k (the
    // platform's render matches this to a tenth of a pixel).
    const int bars = int(std::min(4096.0, std::ceil(across.length() / a.width - 1.0e-9)));
    const double cornerU[4] = {a.source.left() * d.x + a.source.top() * d.y, a.source.right() * d.x + a.source.top() * d.y,
                               a.source.left() * d.x + a.source.bottom() * d.y,
                               a.source.right() * d.x + a.source.bottom() * d.y};
    double speed = 0.0;
    for (int k = 0; k < bars; ++k) {
        const double u0 = a.lowest + k * a.width, u1 = std::min(across.high, u0 + a.width);
        double chord = std::max(chordLength(a.source, d.x, d.y, u0), chordLength(a.source, d.x, d.y, u1));
        for (double u : cornerU)
            if (u > u0 && u < u1)
                chord = std::max(chord, chordLength(a.source, d.x, d.y, u));
        speed = std::max(speed, std::sqrt(chord) + a.barOffset * k);
    }
    a.lead = in.number(kTimeKey) * std::min(speed, 1.0e7);
    return kBars.apply(pics.extent, {CISampler(pics.source), CISampler(pics.target)}, a);
}

namespace {

// ---------------------------------------------------------------- ripple

// A ring of `width` travels out from the centre; inside it the target, outside the source,
// on it both refracted radially by the slope of a cos^2 wave and lit by the shading image.
struct RippleArgs {
    double centerX = 150.0, centerY = 150.0;
    double radius = 0.0;  // of the ring's middle now
    double half = 50.0;   // half the ring's width
    double scale = 50.0;
    QRectF shading;       // the shading image's extent
};

QRectF rippleRegion(int index, const QRectF& destination, const RippleArgs& a)
{
    if (index == 2)
        return a.shading;
    const double reach = std::abs(a.scale) * std::numbers::pi / 4.0 + 1.0;
    return destination.adjusted(-reach, -reach, reach, reach);
}

void rippleTile(const CIKernelTile& t, const RippleArgs& a)
{
    const CISamplerView& source = t.sampler(0);
    const CISamplerView& target = t.sampler(1);
    const CISamplerView& shading = t.sampler(2);
    const SrgbCurves& curves = SrgbCurves::shared();
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        CIPixel* out = t.row(y);
        const double dy = y + 0.5 - a.centerY;
        for (int x = t.rect.x0; x < t.rect.x1; ++x) {
            const double dx = x + 0.5 - a.centerX;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double w = (d - a.radius) / a.half;
            CIPixel& o = out[x - t.rect.x0];
            if (w < -1.0) {
                o = target.pixel(x, y);
                continue;
            }
            if (!(w <= 1.0)) {
                o = source.pixel(x, y);
                continue;
            }
            // h = cos^2(pi w / 2); its slope -pi/2 sin(pi w) moves the sample radially.
            const double slope = -0.5 * std::numbers::pi * std::sin(std::numbers::pi * w);
            const double h = 0.5 + 0.5 * std::cos(std::numbers::pi * w);
            const double move = a.scale * slope * 0.5;
            const double ux = d > 0.0 ? dx / d : 0.0, uy = d > 0.0 ? dy / d : 0.0;
            const double sx = x + 0.5 + move * ux, sy = y + 0.5 + move * uy;
            const float k = smoothstep(-1.0f, 1.0f, float(w));
            CIPixel c = target.sample(sx, sy) * (1.0f - k) + source.sample(sx, sy) * k;
            // The shading image's row through its middle, read across by the slope: its
            // grey level (as seen, sRGB) doubles or darkens the colour where the wave stands.
            const double u = 0.5 + 0.5 * slope / (0.5 * std::numbers::pi);
            const CIPixel s = shading.sample(a.shading.left() + u * a.shading.width(), a.shading.center().y());
            const float level = s.a > 0.0f ? curves.encodeClamped(luma(s) / s.a) * s.a : 0.0f;
            const float gain = 1.0f + float(h) * (2.0f * level - 1.0f);
            o = {c.r * gain, c.g * gain, c.b * gain, c.a};
        }
    }
}
const CIKernel<RippleArgs> kRipple("ripple", rippleTile, rippleRegion);

} // namespace

CIImagePtr buildRipple(const CIFilterValues& in)
{
    const Pictures pics = picturesOf(in);
    const CIImagePtr shading = in.image(QStringLiteral("inputShadingImage"));
    if (!pics || !shading)
        return nullptr;
    RippleArgs a;
    const CIVector c = in.vector(kCenterKey);
    a.centerX = coordinate(c.X());
    a.centerY = coordinate(c.Y());
    const QRectF e = sweptExtent(in, pics.extent);
    double reach = 0.0;
    for (const QPointF& corner : {e.topLeft(), e.topRight(), e.bottomLeft(), e.bottomRight()})
        reach = std::max(reach, std::hypot(corner.x() - a.centerX, corner.y() - a.centerY));
    const double width = std::clamp(in.number(QStringLiteral("inputWidth")), 1.0, kFarAway);
    a.half = width / 2.0;
    // The ring starts just outside the centre and ends with its inner side past the
    // farthest corner.
    a.radius = -a.half + in.number(kTimeKey) * (reach + width);
    a.scale = std::clamp(in.number(QStringLiteral("inputScale")), -1000.0, 1000.0);
    a.shading = shading->extent();
    if (CIRectIsInfinite(a.shading) || CIRectIsEmpty(a.shading))
        a.shading = QRectF(0, 0, 1, 1);
    return kRipple.apply(pics.extent, {CISampler(pics.source), CISampler(pics.target), CISampler(shading)}, a);
}

} // namespace imaging::transitions
