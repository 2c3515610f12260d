// Gradients: infinite pictures that blend two colours along a line, between two circles or
// along a bell curve, in premultiplied linear light. The math is in PatternMath.h.
#include "imaging/CIFilterRegistry.h"
#include "imaging/CIKernel.h"
#include "imaging/filters/FilterFamilies.h"
#include "imaging/filters/FilterInputs.h"
#include "imaging/filters/PatternMath.h"

namespace imaging {

namespace {

using namespace filterinputs;
using namespace pixelmath;

// Linear, smooth linear, radial and Gaussian gradients all take one route. A build function
// reduces the inputs to a shape struct of clamped floats, and applyGradient joins it with the two
// colours and applies the kernel over the infinite rectangle. During rendering, gradientSpan
// matches the colours to the working space and calls the pattern function for a run of pixels. The
// two linear filters share one kernel and differ only in a flag.
QStringList gradientCategories()
{
    return {kCICategoryGradient, kCICategoryVideo, kCICategoryStillImage, kCICategoryBuiltIn};
}

// The shape is complete except for its colours, which stay unmatched in the two fields below until
// a span is rendered.
template <class Params>
struct Gradient {
    Params shape;
    CIColor color0, color1;
};

// One body serves the three kernels, with the pattern function fixed at compile time. It copies
// the shape because the argument is const and the matched colours have to be stored in it.
template <class Params, void (*fn)(const Params&, int, int, CIPixel*, int)>
void gradientSpan(const CIColorSpan& s, const Gradient<Params>& p)
{
    Params q = p.shape;
    q.color0 = s.match(p.color0);
    q.color1 = s.match(p.color1);
    fn(q, s.x, s.y, s.out, s.count);
}

const CIColorKernel<Gradient<LinearGradientParams>> kLinear("linearGradient",
                                                            gradientSpan<LinearGradientParams, linearGradient>);
const CIColorKernel<Gradient<RadialGradientParams>> kRadial("radialGradient",
                                                            gradientSpan<RadialGradientParams, radialGradient>);
const CIColorKernel<Gradient<GaussianGradientParams>> kGaussian("gaussianGradient",
                                                                gradientSpan<GaussianGradientParams, gaussianGradient>);

// Params is deduced from both the kernel and the shape, so passing a shape to the wrong kernel
// does not compile. The colour keys are read here for every gradient, which means each filter must
// declare inputColor0 and inputColor1.
template <class Params>
CIImagePtr applyGradient(const CIColorKernel<Gradient<Params>>& kernel, const CIFilterValues& in, const Params& shape)
{
    return kernel.apply(CIRectInfinite(), {},
                        {shape, in.color(QStringLiteral("inputColor0")), in.color(QStringLiteral("inputColor1"))});
}

// Negative radii become 0 and huge ones 1e7, before the cast to float.
float radius(const CIFilterValues& in, const char* key)
{
    return float(std::clamp(in.number(QLatin1String(key)), 0.0, kFarAway));
}

// The flag is a template argument so that both variants are plain functions that can be registered
// as a build without captured state.
template <bool smooth>
CIImagePtr buildLinear(const CIFilterValues& in)
{
    const CIVector a = in.vector(QStringLiteral("inputPoint0")), b = in.vector(QStringLiteral("inputPoint1"));
    LinearGradientParams p;
    p.x0 = coordinate(a.X());
    p.y0 = coordinate(a.Y());
    // The differences are taken from the clamped float positions, so the direction fits the start
    // point stored in p, even when an input lies beyond the limit.
    const double dx = double(coordinate(b.X())) - p.x0, dy = double(coordinate(b.Y())) - p.y0;
    const double length2 = dx * dx + dy * dy;
    // Points closer than about a millionth of a unit count as one point, which avoids dividing by
    // a length near zero. The negated comparison also catches a length that is not a number.
    p.degenerate = !(length2 > 1.0e-12);
    if (!p.degenerate) {
        // Dividing by the squared length makes the dot product with an offset from point 0 run
        // from 0 at point 0 to 1 at point 1. For (0, 0) to (200, 200) the squared length is 80000
        // and both parts are 0.0025, so the offset (100, 100) gives 0.25 + 0.25 = 0.5.
        p.dirX = float(dx / length2);
        p.dirY = float(dy / length2);
    }
    p.smooth = smooth;
    return applyGradient(kLinear, in, p);
}

// The radii are passed on as given: they are neither sorted nor forced apart, so the first may be
// larger than the second or equal to it.
CIImagePtr buildRadial(const CIFilterValues& in)
{
    const CIVector c = in.vector(kCenterKey);
    RadialGradientParams p;
    p.centerX = coordinate(c.X());
    p.centerY = coordinate(c.Y());
    p.radius0 = radius(in, "inputRadius0");
    p.radius1 = radius(in, "inputRadius1");
    return applyGradient(kRadial, in, p);
}

// There is one radius here, and it may be 0.
CIImagePtr buildGaussian(const CIFilterValues& in)
{
    const CIVector c = in.vector(kCenterKey);
    GaussianGradientParams p;
    p.centerX = coordinate(c.X());
    p.centerY = coordinate(c.Y());
    p.radius = radius(in, "inputRadius");
    return applyGradient(kGaussian, in, p);
}

// Shared by the plain and the smooth linear gradient, so a changed default affects both. The
// default line is the diagonal from the origin to (200, 200).
std::vector<CIFilterInput> linearInputs()
{
    return {CIFilterInput::vector(QStringLiteral("inputPoint0"), QStringLiteral("Point 0"), kCIAttributeTypePosition,
                                  CIVector{0, 0}),
            CIFilterInput::vector(QStringLiteral("inputPoint1"), QStringLiteral("Point 1"), kCIAttributeTypePosition,
                                  CIVector{200, 200}),
            color("inputColor0", "Color 1", CIColor(1, 1, 1, 1)), color("inputColor1", "Color 2", CIColor(0, 0, 0, 1))};
}

} // namespace

void registerGradientFilters(FilterRegistry& registry)
{
    // Colour defaults from the platform's documentation: white to black, and white to
    // clear for the bell curve.
    registry.add({
        .name = QStringLiteral("CIGaussianGradient"),
        .displayName = QStringLiteral("Gaussian Gradient"),
        .categories = gradientCategories(),
        .inputs = {center(), color("inputColor0", "Color 1", CIColor(1, 1, 1, 1)),
                   color("inputColor1", "Color 2", CIColor(0, 0, 0, 0)),
                   number("inputRadius", "Radius", kCIAttributeTypeDistance, 300).min(0).slider(0, 800)},
        .build = buildGaussian,
    });
    // The false argument selects the variant with the smooth flag off, and CISmoothLinearGradient
    // below is the same build with it on.
    registry.add({
        .name = QStringLiteral("CILinearGradient"),
        .displayName = QStringLiteral("Linear Gradient"),
        .categories = gradientCategories(),
        .inputs = linearInputs(),
        .build = buildLinear<false>,
    });
    // The keys count from 0 and the display names from 1, so inputRadius0 is shown as Radius 1.
    registry.add({
        .name = QStringLiteral("CIRadialGradient"),
        .displayName = QStringLiteral("Radial Gradient"),
        .categories = gradientCategories(),
        .inputs = {center(), number("inputRadius0", "Radius 1", kCIAttributeTypeDistance, 5).min(0).slider(0, 800),
                   number("inputRadius1", "Radius 2", kCIAttributeTypeDistance, 100).min(0).slider(0, 800),
                   color("inputColor0", "Color 1", CIColor(1, 1, 1, 1)),
                   color("inputColor1", "Color 2", CIColor(0, 0, 0, 1))},
        .build = buildRadial,
    });
    registry.add({
        .name = QStringLiteral("CISmoothLinearGradient"),
        .displayName = QStringLiteral("Smooth Linear Gradient"),
        .categories = gradientCategories(),
        .inputs = linearInputs(),
        .build = buildLinear<true>,
    });
}

} // namespace imaging
