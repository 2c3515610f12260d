// Distortion filters (CICategoryDistortionEffect): warp kernels whose source positions
// are in DistortionMath.h, and the two warps driven by a map picture (MapWarp.h).
#include "imaging/CIFilterRegistry.h"
#include "imaging/ImageNodes.h"
#include "imaging/filters/DistortionMath.h"
#include "imaging/filters/FilterFamilies.h"
#include "imaging/filters/MapWarp.h"

#include <cmath>

namespace imaging {

namespace {

using namespace distortion;
using namespace warpfilters;

// A warp kernel whose every position comes from Source(params, x, y).
template <class Params, CIWarpPosition (*Source)(const Params&, double, double)>
void warpSpan(const CIWarpSpan& s, const Params& p)
{
    // Source is a template argument rather than a pointer held in the parameters, so each kernel
    // gets its own loop with the position function fixed at compile time.
    forEachWarpPosition(s, [&](double x, double y) { return Source(p, x, y); });
}

// The kernels hold no filter values; each build passes its own parameters to apply. Bump and pinch
// share BumpParams and differ only in the position function.
const CIWarpKernel<BumpParams> kBump("bumpDistortion", warpSpan<BumpParams, bumpSource>);
const CIWarpKernel<BumpLinearParams> kBumpLinear("bumpDistortionLinear", warpSpan<BumpLinearParams, bumpLinearSource>);
const CIWarpKernel<Radial> kCircleSplash("circleSplash", warpSpan<Radial, circleSplashSource>);
const CIWarpKernel<CircularWrapParams> kCircularWrap("circularWrap", warpSpan<CircularWrapParams, circularWrapSource>);
const CIWarpKernel<Radial> kHole("holeDistortion", warpSpan<Radial, holeSource>);
const CIWarpKernel<LightTunnelParams> kLightTunnel("lightTunnel", warpSpan<LightTunnelParams, lightTunnelSource>);
const CIWarpKernel<BumpParams> kPinch("pinchDistortion", warpSpan<BumpParams, pinchSource>);
const CIWarpKernel<SwirlParams> kTwirl("twirlDistortion", warpSpan<SwirlParams, swirlSource<false>>);
const CIWarpKernel<SwirlParams> kVortex("vortexDistortion", warpSpan<SwirlParams, swirlSource<true>>);
const CIWarpKernel<LozengeParams> kLozenge("glassLozenge", warpSpan<LozengeParams, lozengeSource>);
const CIWarpKernel<TorusParams> kTorus("torusLens", warpSpan<TorusParams, torusSource>);
const CIWarpKernel<NinePartParams> kNinePart("ninePart", warpSpan<NinePartParams, ninePartSource>);
const CIWarpKernel<StretchCropParams> kStretchCrop("stretchCrop", warpSpan<StretchCropParams, stretchCropSource>);
const CIWarpKernel<DrosteParams> kDroste("droste", warpSpan<DrosteParams, drosteSource>);

// The radius is passed on unchecked. The builds whose position function divides by it (bump,
// linear bump, pinch, twirl, vortex, light tunnel) must test it first.
Radial radialOf(const CIFilterValues& in)
{
    const Point c = point(in, "inputCenter");
    return {c.x, c.y, number(in, "inputRadius")};
}

// The warps that change nothing outside a circle keep the input's extent.
template <class Params>
CIImagePtr warpInPlace(const CIWarpKernel<Params>& kernel, const CIImagePtr& image, const Params& p)
{
    return kernel.apply(image->extent(), CISampler(image), p);
}

// A warp inside a circle by one strength (a scale or an angle): none at strength 0 or
// without a radius.
template <class Params>
CIImagePtr radialWarp(const CIFilterValues& in, const CIWarpKernel<Params>& kernel, const char* strengthKey)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // Params must be an aggregate of a Radial followed by one double, as BumpParams and
    // SwirlParams are.
    const double strength = number(in, strengthKey);
    const Params p{radialOf(in), strength};
    // Written as !(radius > 0) so that NaN is caught along with zero and negative values, before
    // the position function divides by the radius. At strength 0 each position would map to
    // itself, so the pass is skipped.
    if (strength == 0.0 || !(p.at.radius > 0.0))
        return image;
    return warpInPlace(kernel, image, p);
}

// The lenses bend by 1 / refraction; none bends without limit.
double inverseRefraction(double refraction)
{
    // At zero or below, the huge value makes refractedOffset fail for every ray, so the inside of
    // the lens reads nothing. A refraction of 2 gives 0.5.
    return refraction > 0.0 ? 1.0 / refraction : 1e300;
}

CIImagePtr buildBump(const CIFilterValues& in)
{
    // With scale 0.5 the factor at the centre is 1 - 0.5 = 0.5: samples lie at half their
    // distance, so the middle appears twice as large. A negative scale makes it smaller.
    return radialWarp(in, kBump, "inputScale");
}

CIImagePtr buildBumpLinear(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const double a = number(in, "inputAngle");
    // The line runs along (cos a, sin a), and its normal is that direction turned a quarter
    // counter-clockwise. Angle 0 gives (0, 1): a horizontal band whose samples move only
    // vertically. The extra normal is why radialWarp cannot build these parameters.
    const BumpLinearParams p{radialOf(in), number(in, "inputScale"), -std::sin(a), std::cos(a)};
    if (p.scale == 0.0 || !(p.at.radius > 0.0))
        return image;
    return warpInPlace(kBumpLinear, image, p);
}

CIImagePtr buildCircleSplash(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // Tested before the infinite extent below is applied, since an empty picture has no colours to
    // spread.
    if (CIRectIsEmpty(image->extent()))
        return CIImage::emptyImage();
    // The streaks go on for ever.
    return kCircleSplash.apply(CIRectInfinite(), CISampler(image), radialOf(in));
}

CIImagePtr buildCircularWrap(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const QRectF e = image->extent();
    if (CIRectIsEmpty(e))
        return CIImage::emptyImage();
    // Must come before the centre, lower edge and half width are taken from the extent.
    if (!isUsableExtent(e))
        return image; // a picture without bounds has no width to wrap
    CircularWrapParams p;
    p.at = radialOf(in);
    // Whole turns are dropped first, so 2.5 pi becomes 0.5 pi; the position function then adds a
    // small number and loses no precision to a large one.
    p.angle = std::remainder(number(in, "inputAngle"), 2 * std::numbers::pi);
    p.midX = e.center().x();
    p.minY = e.y();
    // Arcs longer than this read nothing. The circle also sets a limit: at radius 150 it offers pi
    // * 150 = 471 on each side of the middle, so a picture 1200 wide loses about 129 at either
    // end.
    p.halfWidth = 0.5 * e.width();
    // Rows reach at most R + height from the centre.
    const double reach = p.at.radius + e.height() + 1.0;
    // The square is centred on the circle and includes one unit of margin. Radius 150 and height
    // 100 give a reach of 251, hence a side of 502.
    return kCircularWrap.apply(QRectF(p.at.cx - reach, p.at.cy - reach, 2 * reach, 2 * reach), CISampler(image), p);
}

CIImagePtr buildDisplacement(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    const CIImagePtr map = in.image(QStringLiteral("inputDisplacementImage"));
    if (!image || !map)
        return nullptr;
    const double scale = number(in, "inputScale");
    // Tested after the map, so a missing map gives null even at scale 0.
    if (scale == 0.0)
        return image;
    return mapWarp(image, map, {MapWarpParams::Kind::Displacement, scale, 0.5 * std::fabs(scale)});
}

CIImagePtr buildGlass(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    // Not const, because a bounded texture is replaced below by its tiled form.
    CIImagePtr texture = in.image(QStringLiteral("inputTexture"));
    if (!image || !texture)
        return nullptr;
    const double scale = number(in, "inputScale");
    const QRectF t = texture->extent();
    // An empty texture leaves the picture as it is, whereas a missing one gives null.
    if (scale == 0.0 || CIRectIsEmpty(t))
        return image;
    // A texture that fails this test is used as it stands, and inputCenter then has no effect.
    if (isUsableExtent(t)) {
        // The texture repeats with its own size, its centre on inputCenter.
        const Point c = point(in, "inputCenter");
        // A texture covering (0, 0) to (100, 100) with inputCenter (150, 150) is moved by (100,
        // 100).
        const QTransform shift = QTransform::fromTranslate(c.x - t.center().x(), c.y - t.center().y());
        // An extreme centre can make the shift unusable, and a texture without pixels has nothing
        // to repeat.
        if (!isUsableTransform(shift) || texture->pixelExtent().isEmpty())
            return image;
        texture = makeImageNode<TileNode>(texture, shift);
    }
    return mapWarp(image, texture, {MapWarpParams::Kind::LumaSlope, scale, 0.5 * std::fabs(scale)});
}

CIImagePtr buildLozenge(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const Point a = point(in, "inputPoint0"), b = point(in, "inputPoint1");
    const double refraction = number(in, "inputRefraction");
    const LozengeParams p{a.x, a.y, b.x, b.y, number(in, "inputRadius"), inverseRefraction(refraction)};
    // At refraction 1 the computed offset is zero everywhere. The two points may coincide:
    // lozengeSource then measures from the first one, which gives a round lens.
    if (refraction == 1.0 || !(p.radius > 0.0))
        return image;
    return warpInPlace(kLozenge, image, p);
}

CIImagePtr buildHole(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // Radius 150 makes a position 250 from the centre read from sqrt(250^2 - 150^2) = 200. As the
    // extent stays the input's, content pushed past its edges is cut off.
    return warpInPlace(kHole, image, radialOf(in));
}

CIImagePtr buildLightTunnel(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const LightTunnelParams p{radialOf(in), number(in, "inputRotation")};
    // The position function takes log(rho / R), so a positive radius is required here.
    if (!(p.at.radius > 0.0) || CIRectIsEmpty(image->extent()))
        return image;
    return kLightTunnel.apply(CIRectInfinite(), CISampler(image), p);
}

// The nine-part filters grow the extent by the grow amount; breakpoints that do not make a
// middle part leave the picture as it is.
CIImagePtr buildNinePart(const CIFilterValues& in, bool tiled)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const QRectF e = image->extent();
    const Point b0 = point(in, "inputBreakpoint0"), b1 = point(in, "inputBreakpoint1");
    const Point grow = point(in, "inputGrowAmount");
    // Both spans must be strictly positive, because the tiled branch of ninePartSource divides by
    // them.
    if (!isUsableExtent(e) || !(b1.x > b0.x) || !(b1.y > b0.y) || (grow.x == 0.0 && grow.y == 0.0))
        return image;
    // A negative grow shrinks the middle part, never below nothing.
    const double gx = std::max(grow.x, b0.x - b1.x), gy = std::max(grow.y, b0.y - b1.y);
    // Read only for the tiled filter, the one that declares this input. Only the vertical axis
    // ever mirrors its odd tiles.
    const bool flip = tiled && in.number(QStringLiteral("inputFlipYTiles")) != 0.0;
    const NinePartParams p{{b0.x, b1.x, gx, tiled, false}, {b0.y, b1.y, gy, tiled, flip}};
    // The origin stays put, so growth goes to the right and up: 200 x 200 with a grow of 100 each
    // way becomes 300 x 300.
    const QRectF out(e.x(), e.y(), e.width() + gx, e.height() + gy);
    // A shrink can exceed the picture itself: breakpoints 50 and 150 allow -100, which leaves
    // nothing of a width of 80. An infinite grow also ends here.
    if (CIRectIsEmpty(out) || !CIRectIsFinite(out))
        return CIImage::emptyImage();
    // With breakpoints 50 and 150 and a grow of 100, position 170 reads 50 + 120 * 100 / 200 = 110
    // when stretched. Tiled, it lies 0.2 into the second tile and reads 70, or 130 if that tile is
    // mirrored.
    return kNinePart.apply(out, CISampler(image), p);
}

CIImagePtr buildNinePartStretched(const CIFilterValues& in)
{
    return buildNinePart(in, false);
}

CIImagePtr buildNinePartTiled(const CIFilterValues& in)
{
    return buildNinePart(in, true);
}

CIImagePtr buildPinch(const CIFilterValues& in)
{
    // Scale 0.5 gives a factor of 1.5 at the centre, so samples there lie half as far out again.
    return radialWarp(in, kPinch, "inputScale");
}

CIImagePtr buildStretchCrop(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const QRectF e = image->extent();
    const Point size = point(in, "inputSize");
    if (!isUsableExtent(e))
        return image;
    // The negated test also rejects a NaN size. The upper limit keeps the output within the pixel
    // coordinate range.
    if (!(size.x >= 1.0 && size.y >= 1.0) || size.x > kMaxPixelCoordinate || size.y > kMaxPixelCoordinate)
        return CIImage::emptyImage();
    const double crop = number(in, "inputCropAmount"), centre = number(in, "inputCenterStretchAmount");
    const double kx = size.x / e.width(), ky = size.y / e.height();
    StretchCropParams p;
    p.midX = e.center().x();
    p.midY = e.center().y();
    p.halfW = 0.5 * size.x;
    p.halfH = 0.5 * size.y;
    // The axis with the larger scale is stretched. On a tie both scales are equal, cubic comes out
    // 0 and the result is a plain resize.
    p.stretchX = kx >= ky;
    // The cropped axis shows between all of the input (no crop) and the part that the
    // stretched axis's scale leaves (crop only).
    const double kBig = p.stretchX ? kx : ky, kSmall = p.stretchX ? ky : kx;
    const double srcOther = p.stretchX ? e.height() : e.width();
    const double outOther = p.stretchX ? size.y : size.x;
    // For a 1000 x 1000 input, a 1280 x 720 output and crop 0.25, the scales are 1.28 and 0.72,
    // and 1000 + (562.5 - 1000) * 0.25 = 890.6 rows show.
    const double visible = srcOther + (outOther / kBig - srcOther) * crop;
    const double scaleOther = visible > 0.0 ? outOther / visible : kSmall;
    p.invScaleOther = 1.0 / scaleOther;
    p.srcHalfStretched = 0.5 * (p.stretchX ? e.width() : e.height());
    // Zero when both axes end up at the same scale, as at crop 1. The linear and cubic shares sum
    // to 1, so the output's edges still meet the input's edges whatever this value is; only the
    // spacing between them changes.
    p.cubic = centre * (1.0 - scaleOther / kBig);
    return kStretchCrop.apply(QRectF(0, 0, size.x, size.y), CISampler(image), p);
}

CIImagePtr buildTorus(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const double refraction = number(in, "inputRefraction");
    // Radius 160 and width 80 put the glass between 120 and 200 from the centre. The radius needs
    // no test, as torusSource never divides by it.
    const TorusParams p{radialOf(in), 0.5 * number(in, "inputWidth"), inverseRefraction(refraction)};
    if (refraction == 1.0 || !(p.halfWidth > 0.0))
        return image;
    return warpInPlace(kTorus, image, p);
}

CIImagePtr buildTwirl(const CIFilterValues& in)
{
    return radialWarp(in, kTwirl, "inputAngle");
}

CIImagePtr buildVortex(const CIFilterValues& in)
{
    return radialWarp(in, kVortex, "inputAngle");
}

CIImagePtr buildDroste(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const QRectF e = image->extent();
    const Point a = point(in, "inputInsetPoint0"), b = point(in, "inputInsetPoint1");
    // Absolute differences here and the mean below let the two points be any pair of opposite
    // corners.
    const double insetW = std::fabs(b.x - a.x), insetH = std::fabs(b.y - a.y);
    if (!isUsableExtent(e) || !(insetW > 0.0) || !(insetH > 0.0))
        return image;
    // The scale between nested copies; without one the picture does not recur.
    const double scale = std::min(e.width() / insetW, e.height() / insetH);
    // A ratio near 1 would bring the period close to 0, and drosteSource divides by the period.
    if (!(scale > 1.0001) || !std::isfinite(scale))
        return image;
    const double period = std::log(scale);
    DrosteParams p;
    p.cx = 0.5 * (a.x + b.x);
    p.cy = 0.5 * (a.y + b.y);
    p.invZoom = 1.0 / number(in, "inputZoom");
    const double rotation = number(in, "inputRotation");
    p.cosRot = std::cos(rotation);
    p.sinRot = std::sin(rotation);
    p.mulRe = number(in, "inputPeriodicity");
    // One turn about the centre moves the log radius by strands * period and the angle by
    // periodicity turns. Whole values of both therefore join without a seam where the angle wraps.
    // A scale of 4 and one strand give -1.386 / 6.283 = -0.22.
    p.mulIm = -number(in, "inputStrands") * period / (2 * std::numbers::pi);
    p.period = period;
    p.scale = scale;
    // The window starts at the largest circle inside the inset. For a 200 x 200 inset and scale 4
    // it covers radii from 100 to 400; positions still in the inset's corners are scaled up by
    // drosteSource's loop.
    p.logInner = std::log(0.5 * std::min(insetW, insetH));
    p.insetHalfW = 0.5 * insetW;
    p.insetHalfH = 0.5 * insetH;
    p.x0 = e.x();
    p.y0 = e.y();
    p.x1 = e.x() + e.width();
    p.y1 = e.y() + e.height();
    if (!std::isfinite(p.mulIm) || !std::isfinite(p.logInner))
        return image;
    return kDroste.apply(CIRectInfinite(), CISampler(image), p);
}

QStringList distortionCategories()
{
    return {kCICategoryDistortionEffect, kCICategoryVideo, kCICategoryStillImage, kCICategoryBuiltIn};
}

// The minimum serves as both the hard limit and the start of the slider. The hole passes 0.01 to
// exclude a radius of 0.
CIFilterInput radius(double value, double sliderMax, double minimum = 0.0)
{
    return distance("inputRadius", "Radius", value).min(minimum).slider(minimum, sliderMax);
}

// The lenses' index of refraction: 1 bends nothing.
CIFilterInput refraction()
{
    // The identity value matches the early return at refraction 1 in the lens builds.
    return scalar("inputRefraction", "Refraction", 1.7).min(0).slider(0, 5).identity(1);
}

std::vector<CIFilterInput> ninePartInputs(bool tiled)
{
    std::vector<CIFilterInput> inputs{
        position("inputBreakpoint0", "Breakpoint0", 50, 50), position("inputBreakpoint1", "Breakpoint1", 150, 150),
        CIFilterInput::vector(QStringLiteral("inputGrowAmount"), QStringLiteral("Grow Amount"), kCIAttributeTypeOffset,
                              CIVector{100, 100})};
    if (tiled)
        inputs.push_back(boolean("inputFlipYTiles", "Flip Y Tiles", false));
    return inputs;
}

// A filter of the family: its name, its inputs after the picture, and its build.
struct Declaration {
    const char* name;
    const char* displayName;
    std::vector<CIFilterInput> inputs;
    CIFilterBuild build;
};

// The keys here must match the strings the builds read, and identity values mark where a build
// returns the picture unchanged. Angles are in radians.
std::vector<Declaration> declarations()
{
    const double pi = std::numbers::pi;
    return {
        {"CIBumpDistortion", "Bump Distortion",
         {center(), radius(300, 600), scalar("inputScale", "Scale", 0.5).slider(-1, 1).identity(0)}, buildBump},
        {"CIBumpDistortionLinear", "Bump Distortion Linear",
         {center(), radius(300, 600), angle("inputAngle", "Angle", 0).slider(0, 2 * pi),
          scalar("inputScale", "Scale", 0.5).min(-1).slider(-1, 1).identity(0)},
         buildBumpLinear},
        {"CICircleSplashDistortion", "Circle Splash Distortion", {center(), radius(150, 1000)}, buildCircleSplash},
        {"CICircularWrap", "Circular Wrap Distortion",
         {center(), radius(150, 600), angle("inputAngle", "Angle", 0).slider(-pi, pi)}, buildCircularWrap},
        {"CIDisplacementDistortion", "Displacement Distortion",
         {CIFilterInput::image(QStringLiteral("inputDisplacementImage"), QStringLiteral("Displacement Image")),
          distance("inputScale", "Scale", 50).min(0).slider(0, 200).identity(0)},
         buildDisplacement},
        {"CIDroste", "Droste",
         {position("inputInsetPoint0", "Inset Point 0", 200, 200), position("inputInsetPoint1", "Inset Point 1", 400, 400),
          scalar("inputStrands", "Strands", 1).range(-10, 10).slider(-2, 2),
          scalar("inputPeriodicity", "Periodicity", 1).min(1).slider(1, 5),
          angle("inputRotation", "Rotation", 0).slider(0, 2 * pi),
          scalar("inputZoom", "Zoom", 1).min(0.01).slider(0.01, 5)},
         buildDroste},
        {"CIGlassDistortion", "Glass Distortion",
         {CIFilterInput::image(QStringLiteral("inputTexture"), QStringLiteral("Texture")), center(),
          distance("inputScale", "Scale", 200).min(0).slider(0, 500).identity(0)},
         buildGlass},
        {"CIGlassLozenge", "Glass Lozenge",
         {position("inputPoint0", "Point 0", 150, 150), position("inputPoint1", "Point 1", 350, 150),
          radius(100, 1000), refraction()},
         buildLozenge},
        {"CIHoleDistortion", "Hole Distortion", {center(), radius(150, 1000, 0.01)}, buildHole},
        {"CILightTunnel", "Light Tunnel Distortion",
         {center(), distance("inputRadius", "Radius", 100).slider(0, 500),
          angle("inputRotation", "Rotation", 0).slider(-2 * pi, 2 * pi)},
         buildLightTunnel},
        {"CINinePartStretched", "Nine Part Stretched", ninePartInputs(false), buildNinePartStretched},
        {"CINinePartTiled", "Nine Part Tiled", ninePartInputs(true), buildNinePartTiled},
        {"CIPinchDistortion", "Pinch Distortion",
         {center(), radius(300, 1000), scalar("inputScale", "Scale", 0.5).min(0).slider(0, 2).identity(0)}, buildPinch},
        {"CIStretchCrop", "Stretch Crop",
         {position("inputSize", "Size", 1280, 720),
          scalar("inputCropAmount", "Crop Amount", 0.25).range(0, 1).slider(0, 1),
          scalar("inputCenterStretchAmount", "Center Stretch Amount", 0.25).range(0, 1).slider(0, 1)},
         buildStretchCrop},
        {"CITorusLensDistortion", "Torus Lens Distortion",
         {center(), radius(160, 500), distance("inputWidth", "Width", 80).min(0).slider(0, 200), refraction()},
         buildTorus},
        {"CITwirlDistortion", "Twirl Distortion",
         {center(), radius(300, 500), angle("inputAngle", "Angle", pi).slider(-4 * pi, 4 * pi).identity(0)}, buildTwirl},
        {"CIVortexDistortion", "Vortex Distortion",
         {center(), radius(300, 800), angle("inputAngle", "Angle", 18 * pi).slider(-30 * pi, 30 * pi).identity(0)},
         buildVortex},
    };
}

} // namespace

void registerDistortionFilters(FilterRegistry& registry)
{
    // The temporary vector lives until the loop ends, and the reference is not const so that each
    // input list can be moved out.
    for (Declaration& filter : declarations())
        addFilter(registry, distortionCategories(), filter.name, filter.displayName, std::move(filter.inputs),
                  filter.build);
}

} // namespace imaging
