// Transitions: a source picture (inputImage) changes into a target picture
// (inputTargetImage) as inputTime goes from 0 to 1. Each output covers both pictures;
// outside its own extent a picture is transparent. This file holds the transitions that
// mix the two pictures where they lie, and registers every transition; the per-pixel math
// is in TransitionMath.h, the page curls in PageCurlFilters.cpp.
#include "imaging/CIFilterRegistry.h"
#include "imaging/CIKernel.h"
#include "imaging/filters/FilterFamilies.h"
#include "imaging/filters/TransitionMath.h"
#include "imaging/filters/TransitionSupport.h"

#include <cmath>
#include <numbers>

namespace imaging {

// Builds images that blend or wipe from one picture to another, and fills the registry with the
// whole transition family. A builder first gathers both pictures and returns null if that fails.
// It then turns the time and the other inputs into geometry, such as an edge position, a radius or
// hole widths, and applies a file-level colour kernel over the common extent. The source is passed
// first and the target second, and the span functions rely on that order. Work that depends on the
// span's colour matching waits for the kernel, while work that is the same for all pixels is done
// once in the builder.
void registerPageCurlTransitions(FilterRegistry& registry); // PageCurlFilters.cpp

namespace {

using namespace filterinputs;
using namespace pixelmath;
using namespace transitions;

// ---------------------------------------------------------------- dissolve

void dissolveSpan(const CIColorSpan& s, const float& t)
{
    // The weights add up to 1, so areas where the pictures agree do not change during the
    // dissolve. At t = 0.25 the result is 0.75 of the source plus 0.25 of the target.
    const float k = 1.0f - t;
    forEachPixelPair(s, [&](CIPixel a, CIPixel b) { return a * k + b * t; });
}
const CIColorKernel<float> kDissolve("dissolve", dissolveSpan);

CIImagePtr buildDissolve(const CIFilterValues& in)
{
    const Pictures p = picturesOf(in);
    if (!p)
        return nullptr;
    // The mix does not depend on position, so time is the kernel's only parameter.
    return kDissolve.apply(p.extent, {p.source, p.target}, float(in.number(kTimeKey)));
}

// ---------------------------------------------------------------- swipe

struct SwipeArgs {
    // The colour is kept beside the parameters in its unmatched form, because matching goes
    // through the span and is not available while the filter is being built.
    SwipeParams p;
    CIColor color;
};
const CIColorKernel<SwipeArgs> kSwipe("swipe", [](const CIColorSpan& s, const SwipeArgs& a) {
    // The arguments are shared and const, so the matched colour goes into a copy made for this
    // span.
    SwipeParams p = a.p;
    // The alpha is replaced by 1, so the band's strength comes from the opacity input and not from
    // the colour.
    p.color = s.match(CIColor(a.color.red(), a.color.green(), a.color.blue(), 1.0));
    swipe(p, s.x, s.y, s.in[0], s.in[1], s.out, s.count);
});

CIImagePtr buildSwipe(const CIFilterValues& in)
{
    const Pictures pics = picturesOf(in);
    if (!pics)
        return nullptr;
    const Direction d = direction(in);
    // Reduces the extent to an interval along the direction of travel, so the sweep becomes a
    // one-dimensional problem at any angle.
    const Projection span = project(sweptExtent(in, pics.extent), d.x, d.y);
    SwipeArgs a;
    a.p.dirX = float(d.x);
    a.p.dirY = float(d.y);
    a.p.width = length(in, "inputWidth", 0.1);
    a.p.opacity = length(in, "inputOpacity");
    // The band's leading side is at the extent's trailing corner at time 0, its trailing
    // side at the leading corner at time 1.
    const double t = in.number(kTimeKey);
    // The travel is longer than the extent by the band's width, so that the band clears it at the
    // end. For an interval from 0 to 1000 and width 300, the edge is at 0, 650 and 1300 at times
    // 0, 0.5 and 1.
    a.p.edge = float(span.low + t * (span.length() + a.p.width));
    a.color = in.color(QStringLiteral("inputColor"));
    return kSwipe.apply(pics.extent, {pics.source, pics.target}, a);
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
    // The lower limit of 0.1 agrees with the minimum in this input's registration.
    p.width = length(in, "inputWidth", 0.1);
    p.opacity = length(in, "inputOpacity");
    // The lamp's colour acts on the light as its components stand (the platform does not
    // match it).
    const CIColor c = in.color(QStringLiteral("inputColor"));
    // Only the three colour components are taken; the alpha of the input colour has no effect.
    p.r = toFloat(c.red());
    p.g = toFloat(c.green());
    p.b = toFloat(c.blue());
    // The edge leaves the extent's trailing corner at time 0 and the band has passed its
    // leading corner at time 1, easing out: sin(pi t / 2) of the way.
    const Projection span = project(sweptExtent(in, pics.extent), d.x, d.y);
    const double t = in.number(kTimeKey);
    // The edge moves fast first and slows towards the end. For an interval from 0 to 1000 and
    // width 200, it has reached about 849 at time 0.5, where a linear sweep would be at 600, and
    // it stops at 1200.
    p.edge = float(span.low + std::sin(0.5 * std::numbers::pi * t) * (span.length() + p.width));
    return kCopyMachine.apply(pics.extent, {pics.source, pics.target}, p);
}

// ---------------------------------------------------------------- flash

struct FlashArgs {
    FlashParams p;
    CIColor color;
    // The arguments share ownership of the table, which keeps it alive for as long as a kernel
    // holds them.
    std::shared_ptr<const RayTable> rays;
};
const CIColorKernel<FlashArgs> kFlash("flash", [](const CIColorSpan& s, const FlashArgs& a) {
    FlashParams p = a.p;
    p.color = s.match(a.color);
    // The raw pointer is set in the span's own copy and borrows from a.rays, so it must not be
    // kept after the call.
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
    // The distance from the centre to the farthest corner: a circle of this radius covers the
    // extent even when the centre lies outside it. For a 300 by 400 extent centred on one of its
    // corners it is 500.
    double reach = 0.0;
    for (const QPointF& corner : {e.topLeft(), e.topRight(), e.bottomLeft(), e.bottomRight()})
        reach = std::max(reach, std::hypot(corner.x() - a.p.centerX, corner.y() - a.p.centerY));
    const double t = in.number(kTimeKey), threshold = in.number(QStringLiteral("inputFadeThreshold"));
    // The flash grows until the fade threshold, filling the extent then, and fades into the
    // target from there to time 1.
    const double grow = threshold > 0.0 ? std::min(1.0, t / threshold) : 1.0;
    // Squaring makes the growth start slowly: halfway to the threshold the radius is a quarter of
    // the reach. The cap is applied in double, before the value is narrowed to float.
    a.p.radius = float(std::min(reach * grow * grow, kFarAway));
    // The fade stays 0 up to the threshold and then rises linearly: with a threshold of 0.85 it is
    // 0.5 at time 0.925. A threshold of 1 leaves no interval to divide by, so the fade jumps to 1
    // at time 1.
    a.p.fade = t >= threshold ? (threshold < 1.0 ? float((t - threshold) / (1.0 - threshold)) : 1.0f) : 0.0f;
    a.p.maxStriationRadius = length(in, "inputMaxStriationRadius");
    a.p.striationStrength = length(in, "inputStriationStrength");
    a.p.striationContrast = length(in, "inputStriationContrast");
    a.p.time = float(t);
    a.color = in.color(QStringLiteral("inputColor"));
    // Must follow the assignments of the time and the contrast, which it reads back from a.p. The
    // table is made once here and shared by all spans.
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
    // One unit is pi times the radius, about 471 for the default of 150. The clamp keeps it above
    // zero and finite.
    p.unit = float(std::numbers::pi * std::clamp(in.number(QStringLiteral("inputRadius")), 1.0, kFarAway));
    // The holes' half-widths (in units of pi radius) grow in proportion to time up to the
    // sizes the platform's render shows at time 0.5013, then together until each family
    // alone is wider than its period just before time 1; time 1 is the target.
    constexpr double kMeasuredTime = 0.5013, kHalfA = 0.08505, kHalfB = 0.1155, kClose = 0.5;
    const double t = in.number(kTimeKey);
    // Passing the target in both slots makes the last frame independent of the hole widths, which
    // still have their default values at this point.
    if (t >= 1.0)
        return kMod.apply(pics.extent, {pics.target, pics.target}, p);
    // The two terms meet without a jump at the measured time, where grow is 1 and late is 0. At
    // half that time the half-widths are about 0.043 and 0.058; at 0.75065, midway through the
    // second stage, late is 0.25 and they are about 0.335 and 0.366.
    const double grow = t <= kMeasuredTime ? t / kMeasuredTime : 1.0;
    const double late = t > kMeasuredTime ? (t - kMeasuredTime) / (1.0 - kMeasuredTime) * kClose : 0.0;
    p.halfWidthA = float(kHalfA * grow + late);
    p.halfWidthB = float(kHalfB * grow + late);
    // Compression 1 keeps the bands straight across; larger values bend them, up to waves of
    // 0.2 units.
    const double compression = std::clamp(in.number(QStringLiteral("inputCompression")), 1.0, kFarAway);
    // The result is 0 for a compression of 1 and approaches 1 without reaching it. The default of
    // 300 gives about 0.997, so the wave is already close to its limit of 0.2. The clamp above
    // keeps the divisor at 1 or more.
    const double lean = (compression - 1.0) / compression;
    // Whole turns are removed while the angle is still a double, so a large angle does not lose
    // its fraction in the float phase.
    const double angle = std::fmod(in.number(QStringLiteral("inputAngle")), 2.0 * std::numbers::pi);
    p.wave = float(0.2 * lean);
    p.phase = float(angle);
    return kMod.apply(pics.extent, {pics.source, pics.target}, p);
}

} // namespace

// The key strings listed here are the ones the builders look up, so a key must be renamed in both
// places.
void registerTransitionFilters(FilterRegistry& registry)
{
    // Dissolve lists its categories itself and includes interlaced and non-square pixels: its mix
    // works on one pixel position at a time and has no geometry to distort.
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
    // The opacity has a minimum but no maximum, and its default of 1.3 is already above 1.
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
    // The fade threshold is held to 0 to 1 at both ends, and both ends are valid: buildFlash has a
    // separate case for each, since each would otherwise divide by zero.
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
    // The minimum of 1 for the radius and the compression is repeated by the clamps in buildMod,
    // so the two must be changed together.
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
    // The width accepts values down to 1 although its slider starts at 10; the slider is only the
    // suggested range. The scale may be negative.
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
    // The colour is declared opaque, in line with the kernel, which sets its alpha to 1.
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
    // The page curls go into the same registry, so one call to this function registers the whole
    // family.
    registerPageCurlTransitions(registry);
}

} // namespace imaging
