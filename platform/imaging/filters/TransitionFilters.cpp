// Transitions: a source picture (inputImage) changes into a target picture
// (inputTargetImage) as inputTime goes from 0 to 1. Each output covers both pictures;
// outside its own extent a picture is transparent. The per-pixel math is in
// TransitionMath.h, the page curls in PageCurlFilters.cpp.
#include "imaging/CIFilterRegistry.h"
#include "imaging/CIKernel.h"
#include "imaging/filters/FilterFamilies.h"
#include "imaging/Convolution.h"
#include "imaging/filters/FilterInputs.h"
#include "imaging/filters/PixelMath.h"
#include "imaging/filters/TransitionMath.h"

#include <cmath>
#include <numbers>

namespace imaging {

void registerPageCurlTransitions(FilterRegistry& registry); // PageCurlFilters.cpp

namespace {

using namespace filterinputs;
using namespace pixelmath;

QStringList transitionCategories()
{
    return {kCICategoryTransition, kCICategoryVideo, kCICategoryStillImage, kCICategoryBuiltIn};
}

float length(const CIFilterValues& in, const char* key, double smallest = 0.0)
{
    return float(std::clamp(in.number(QLatin1String(key)), smallest, kFarAway));
}

// An angle input as its unit direction (the angle reduced first, so huge angles stay exact
// enough and finite).
struct Direction {
    double x = 1.0, y = 0.0;
};
Direction direction(const CIFilterValues& in, const char* key = "inputAngle")
{
    const double a = std::fmod(in.number(QLatin1String(key)), 2.0 * std::numbers::pi);
    return {std::cos(a), std::sin(a)};
}

// The inputExtent rectangle, within the far-away range; an empty one is the pictures'.
QRectF sweptExtent(const CIFilterValues& in, const QRectF& pictures)
{
    const CIVector v = in.vector(kExtentKey);
    const QRectF r(coordinate(v.X()), coordinate(v.Y()), std::clamp(v.Z(), 0.0, kFarAway), std::clamp(v.W(), 0.0, kFarAway));
    if (!CIRectIsEmpty(r.normalized()))
        return r.normalized();
    return CIRectIsFinite(pictures) && !CIRectIsInfinite(pictures) ? pictures : QRectF(0, 0, 300, 300);
}

struct Pictures {
    CIImagePtr source, target;
    QRectF extent; // the union of both
    explicit operator bool() const { return source && target; }
};

Pictures picturesOf(const CIFilterValues& in)
{
    Pictures p{in.image(kCIInputImageKey), in.image(kTargetImageKey), {}};
    if (p)
        p.extent = CIRectUnion(p.source->extent(), p.target->extent());
    return p;
}

// ---------------------------------------------------------------- dissolve

void dissolveSpan(const CIColorSpan& s, const float& t)
{
    const float k = 1.0f - t;
    forEachPixelPair(s, [&](CIPixel a, CIPixel b) { return a * k + b * t; });
}
const CIColorKernel<float> kDissolve("dissolve", dissolveSpan);

CIImagePtr buildDissolve(const CIFilterValues& in)
{
    const Pictures p = picturesOf(in);
    if (!p)
        return nullptr;
    return kDissolve.apply(p.extent, {p.source, p.target}, float(in.number(kTimeKey)));
}

// ---------------------------------------------------------------- swipe

struct SwipeArgs {
    SwipeParams p;
    CIColor color;
};
const CIColorKernel<SwipeArgs> kSwipe("swipe", [](const CIColorSpan& s, const SwipeArgs& a) {
    SwipeParams p = a.p;
    p.color = s.match(CIColor(a.color.red(), a.color.green(), a.color.blue(), 1.0));
    swipe(p, s.x, s.y, s.in[0], s.in[1], s.out, s.count);
});

CIImagePtr buildSwipe(const CIFilterValues& in)
{
    const Pictures pics = picturesOf(in);
    if (!pics)
        return nullptr;
    const Direction d = direction(in);
    const Projection span = project(sweptExtent(in, pics.extent), d.x, d.y);
    SwipeArgs a;
    a.p.dirX = float(d.x);
    a.p.dirY = float(d.y);
    a.p.width = length(in, "inputWidth", 0.1);
    a.p.opacity = length(in, "inputOpacity");
    // The band's leading side is at the extent's trailing corner at time 0, its trailing
    // side at the leading corner at time 1.
    const double t = in.number(kTimeKey);
    a.p.edge = float(span.low + t * (span.length() + a.p.width));
    a.color = in.color(QStringLiteral("inputColor"));
    return kSwipe.apply(pics.extent, {pics.source, pics.target}, a);
}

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

// ---------------------------------------------------------------- copy machine

const CIColorKernel<CopyMachineParams> kCopyMachine("copyMachine", [](const CIColorSpan& s, const CopyMachineParams& p) {
    copyMachine(p, s.x, s.y, s.in[0], s.in[1], s.out, s.count);
});

CIImagePtr buildCopyMachine(const CIFilterValues& in)
{
    const Pictures pics = picturesOf(in);
    if (!pics)
        return nullptr;
    const Direction d = direction(in);
    CopyMachineParams p;
    p.dirX = float(d.x);
    p.dirY = float(d.y);
    p.width = length(in, "inputWidth", 0.1);
    p.opacity = length(in, "inputOpacity");
    // The lamp's colour acts on the light as its components stand (the platform does not
    // match it).
    const CIColor c = in.color(QStringLiteral("inputColor"));
    p.r = toFloat(c.red());
    p.g = toFloat(c.green());
    p.b = toFloat(c.blue());
    // The edge leaves the extent's trailing corner at time 0 and the band has passed its
    // leading corner at time 1, easing out: sin(pi t / 2) of the way.
    const Projection span = project(sweptExtent(in, pics.extent), d.x, d.y);
    const double t = in.number(kTimeKey);
    p.edge = float(span.low + std::sin(0.5 * std::numbers::pi * t) * (span.length() + p.width));
    return kCopyMachine.apply(pics.extent, {pics.source, pics.target}, p);
}

// ---------------------------------------------------------------- flash

struct FlashArgs {
    FlashParams p;
    CIColor color;
    std::shared_ptr<const RayTable> rays;
};
const CIColorKernel<FlashArgs> kFlash("flash", [](const CIColorSpan& s, const FlashArgs& a) {
    FlashParams p = a.p;
    p.color = s.match(a.color);
    p.rays = a.rays.get();
    flash(p, s.x, s.y, s.in[0], s.in[1], s.out, s.count);
});

CIImagePtr buildFlash(const CIFilterValues& in)
{
    const Pictures pics = picturesOf(in);
    if (!pics)
        return nullptr;
    FlashArgs a;
    const CIVector c = in.vector(kCenterKey);
    a.p.centerX = coordinate(c.X());
    a.p.centerY = coordinate(c.Y());
    const QRectF e = sweptExtent(in, pics.extent);
    double reach = 0.0;
    for (const QPointF& corner : {e.topLeft(), e.topRight(), e.bottomLeft(), e.bottomRight()})
        reach = std::max(reach, std::hypot(corner.x() - a.p.centerX, corner.y() - a.p.centerY));
    const double t = in.number(kTimeKey), threshold = in.number(QStringLiteral("inputFadeThreshold"));
    // The flash grows until the fade threshold, filling the extent then, and fades into the
    // target from there to time 1.
    const double grow = threshold > 0.0 ? std::min(1.0, t / threshold) : 1.0;
    a.p.radius = float(std::min(reach * grow * grow, kFarAway));
    a.p.fade = t >= threshold ? (threshold < 1.0 ? float((t - threshold) / (1.0 - threshold)) : 1.0f) : 0.0f;
    a.p.maxStriationRadius = length(in, "inputMaxStriationRadius");
    a.p.striationStrength = length(in, "inputStriationStrength");
    a.p.striationContrast = length(in, "inputStriationContrast");
    a.p.time = float(t);
    a.color = in.color(QStringLiteral("inputColor"));
    a.rays = makeRayTable(a.p.time, kSunbeamLobes, a.p.striationContrast);
    return kFlash.apply(pics.extent, {pics.source, pics.target}, a);
}

// ---------------------------------------------------------------- mod

const CIColorKernel<ModParams> kMod("mod", [](const CIColorSpan& s, const ModParams& p) {
    modTransition(p, s.x, s.y, s.in[0], s.in[1], s.out, s.count);
});

CIImagePtr buildMod(const CIFilterValues& in)
{
    const Pictures pics = picturesOf(in);
    if (!pics)
        return nullptr;
    ModParams p;
    const CIVector c = in.vector(kCenterKey);
    p.centerX = coordinate(c.X());
    p.centerY = coordinate(c.Y());
    p.unit = float(std::numbers::pi * std::clamp(in.number(QStringLiteral("inputRadius")), 1.0, kFarAway));
    // The holes' half-widths (in units of pi radius) grow in proportion to time up to the
    // sizes the platform's render shows at time 0.5013, then together until each family
    // alone is wider than its period just before time 1; time 1 is the target.
    constexpr double kMeasuredTime = 0.5013, kHalfA = 0.08505, kHalfB = 0.1155, kClose = 0.5;
    const double t = in.number(kTimeKey);
    if (t >= 1.0)
        return kMod.apply(pics.extent, {pics.target, pics.target}, p);
    const double grow = t <= kMeasuredTime ? t / kMeasuredTime : 1.0;
    const double late = t > kMeasuredTime ? (t - kMeasuredTime) / (1.0 - kMeasuredTime) * kClose : 0.0;
    p.halfWidthA = float(kHalfA * grow + late);
    p.halfWidthB = float(kHalfB * grow + late);
    // Compression 1 keeps the bands straight across; larger values tilt the two families
    // apart along the angle.
    const double compression = std::clamp(in.number(QStringLiteral("inputCompression")), 1.0, kFarAway);
    const double lean = (compression - 1.0) / compression;
    const double angle = std::fmod(in.number(QStringLiteral("inputAngle")), 2.0 * std::numbers::pi);
    p.tiltA = float(lean * std::cos(angle));
    p.tiltB = float(lean * std::sin(angle));
    return kMod.apply(pics.extent, {pics.source, pics.target}, p);
}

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

// ---------------------------------------------------------------- disintegrate

const CIColorKernel<DisintegrateParams> kCoverage("disintegrateCoverage",
                                                  [](const CIColorSpan& s, const DisintegrateParams& p) {
                                                      forEachPixel(s, [&](CIPixel m) {
                                                          const float c = disintegrateCoverage(p, m);
                                                          return CIPixel{c, c, c, c};
                                                      });
                                                  });

// Inputs: source, target, coverage, shifted blurred coverage (the shadow).
const CIColorKernel<DisintegrateParams> kDisintegrate("disintegrate", [](const CIColorSpan& s,
                                                                       const DisintegrateParams& p) {
    const CIPixel* source = s.in[0];
    const CIPixel* target = s.in[1];
    const CIPixel* coverage = s.in[2];
    const CIPixel* shadow = s.in[3];
    for (int i = 0; i < s.count; ++i) {
        const float k = coverage[i].a;
        const CIPixel base = target[i] * (1.0f - k) + source[i] * k;
        const float dark = 1.0f - p.shadowDensity * clamp01(shadow[i].a) * (1.0f - k);
        s.out[i] = {base.r * dark, base.g * dark, base.b * dark, base.a};
    }
});

CIImagePtr buildDisintegrate(const CIFilterValues& in)
{
    const Pictures pics = picturesOf(in);
    const CIImagePtr mask = in.image(QStringLiteral("inputMaskImage"));
    if (!pics || !mask)
        return nullptr;
    DisintegrateParams p;
    // The level runs a little past both ends, so that time 0 keeps all of the source and
    // time 1 none of it; darker parts of the mask go first.
    const double t = in.number(kTimeKey);
    p.level = float(t * (1.0 + 2.0 * p.softness) - p.softness);
    p.shadowDensity = float(in.number(QStringLiteral("inputShadowDensity")));
    const CIImagePtr coverage = kCoverage.apply(pics.extent, {mask}, p);
    // The shadow: the remaining source's coverage, blurred (sigma half the radius, at most
    // 250 pixels) and offset.
    const double sigma = std::min(in.number(QStringLiteral("inputShadowRadius")) / 2.0, 250.0);
    CIImagePtr shadow = sigma > 0.0 ? convolveSeparable(coverage, gaussianWeights(sigma), gaussianWeights(sigma)) : coverage;
    const CIVector offset = in.vector(QStringLiteral("inputShadowOffset"));
    shadow = shadow->imageByApplyingTransform(
        QTransform::fromTranslate(std::clamp(offset.X(), -kFarAway, kFarAway), std::clamp(offset.Y(), -kFarAway, kFarAway)));
    return kDisintegrate.apply(pics.extent, {pics.source, pics.target, coverage, shadow}, p);
}

} // namespace

void registerTransitionFilters(FilterRegistry& registry)
{
    registry.add({
        .name = QStringLiteral("CIDissolveTransition"),
        .displayName = QStringLiteral("Dissolve"),
        .categories = {kCICategoryTransition, kCICategoryVideo, kCICategoryStillImage, kCICategoryInterlaced,
                       kCICategoryNonSquarePixels, kCICategoryBuiltIn},
        .inputs = {CIFilterInput::image(), targetImage(), time()},
        .build = buildDissolve,
    });
    registry.add({
        .name = QStringLiteral("CIBarsSwipeTransition"),
        .displayName = QStringLiteral("Bars Swipe Transition"),
        .categories = transitionCategories(),
        .inputs = {CIFilterInput::image(), targetImage(),
                   number("inputAngle", "Angle", kCIAttributeTypeAngle, std::numbers::pi).slider(0, 2 * std::numbers::pi),
                   number("inputWidth", "Width", kCIAttributeTypeDistance, 30).min(2).slider(2, 300),
                   number("inputBarOffset", "Bar Offset", kCIAttributeTypeScalar, 10).min(1).slider(1, 100), time()},
        .build = buildBarsSwipe,
    });
    registry.add({
        .name = QStringLiteral("CICopyMachineTransition"),
        .displayName = QStringLiteral("Copy Machine"),
        .categories = transitionCategories(),
        .inputs = {CIFilterInput::image(), targetImage(), extent(),
                   color("inputColor", "Color", CIColor(0.6, 1, 0.8, 1), kCIAttributeTypeOpaqueColor), time(),
                   number("inputAngle", "Angle", kCIAttributeTypeAngle, 0).min(0).slider(0, 2 * std::numbers::pi),
                   number("inputWidth", "Width", kCIAttributeTypeDistance, 200).min(0.1).slider(0.1, 500),
                   number("inputOpacity", "Opacity", kCIAttributeTypeScalar, 1.3).min(0).slider(0, 3)},
        .build = buildCopyMachine,
    });
    registry.add({
        .name = QStringLiteral("CIDisintegrateWithMaskTransition"),
        .displayName = QStringLiteral("Disintegrate With Mask"),
        .categories = transitionCategories(),
        .inputs = {CIFilterInput::image(), targetImage(),
                   CIFilterInput::image(QStringLiteral("inputMaskImage"), QStringLiteral("Mask Image")), time(),
                   number("inputShadowRadius", "Shadow Radius", kCIAttributeTypeDistance, 8).min(0).slider(0, 50),
                   number("inputShadowDensity", "Shadow Density", kCIAttributeTypeScalar, 0.65).range(0, 1).slider(0, 1),
                   CIFilterInput::vector(QStringLiteral("inputShadowOffset"), QStringLiteral("Shadow Offset"),
                                         kCIAttributeTypeOffset, CIVector{0, 0})},
        .build = buildDisintegrate,
    });
    registry.add({
        .name = QStringLiteral("CIFlashTransition"),
        .displayName = QStringLiteral("Flash"),
        .categories = transitionCategories(),
        .inputs = {CIFilterInput::image(), targetImage(), center(), extent(),
                   color("inputColor", "Color", CIColor(1, 0.8, 0.6, 1)), time(),
                   number("inputMaxStriationRadius", "Maximum Striation Radius", kCIAttributeTypeScalar, 2.58)
                       .min(0)
                       .slider(0, 10),
                   number("inputStriationStrength", "Striation Strength", kCIAttributeTypeScalar, 0.5).min(0).slider(0, 3),
                   number("inputStriationContrast", "Striation Contrast", kCIAttributeTypeScalar, 1.375).min(0).slider(0, 5),
                   number("inputFadeThreshold", "Fade Threshold", kCIAttributeTypeScalar, 0.85).range(0, 1).slider(0, 1)},
        .build = buildFlash,
    });
    registry.add({
        .name = QStringLiteral("CIModTransition"),
        .displayName = QStringLiteral("Mod"),
        .categories = transitionCategories(),
        .inputs = {CIFilterInput::image(), targetImage(), center(), time(),
                   number("inputAngle", "Angle", kCIAttributeTypeAngle, 2).slider(-std::numbers::pi, std::numbers::pi),
                   number("inputRadius", "Radius", kCIAttributeTypeDistance, 150).min(1).slider(1, 200),
                   number("inputCompression", "Compression", kCIAttributeTypeDistance, 300).min(1).slider(1, 800)},
        .build = buildMod,
    });
    registry.add({
        .name = QStringLiteral("CIRippleTransition"),
        .displayName = QStringLiteral("Ripple"),
        .categories = transitionCategories(),
        .inputs = {CIFilterInput::image(), targetImage(),
                   CIFilterInput::image(QStringLiteral("inputShadingImage"), QStringLiteral("Shading Image")), center(),
                   extent(), time(), number("inputWidth", "Width", kCIAttributeTypeDistance, 100).min(1).slider(10, 300),
                   number("inputScale", "Scale", kCIAttributeTypeScalar, 50).min(-50).slider(-50, 50)},
        .build = buildRipple,
    });
    registry.add({
        .name = QStringLiteral("CISwipeTransition"),
        .displayName = QStringLiteral("Swipe"),
        .categories = transitionCategories(),
        .inputs = {CIFilterInput::image(), targetImage(), extent(),
                   color("inputColor", "Color", CIColor(1, 1, 1, 1), kCIAttributeTypeOpaqueColor), time(),
                   number("inputAngle", "Angle", kCIAttributeTypeAngle, 0).slider(-std::numbers::pi, std::numbers::pi),
                   number("inputWidth", "Width", kCIAttributeTypeDistance, 300).min(0.1).slider(0.1, 800),
                   number("inputOpacity", "Opacity", kCIAttributeTypeScalar, 0).min(0).slider(0, 1)},
        .build = buildSwipe,
    });
    registerPageCurlTransitions(registry);
}

} // namespace imaging
