// Generators: pictures without an input picture, infinite in extent, so that any region
// can be rendered; each evaluates only the pixels a render asks for. The pattern math is
// in PatternMath.h.
#include "imaging/CIFilterRegistry.h"
#include "imaging/CIKernel.h"
#include "imaging/filters/FilterFamilies.h"
#include "imaging/filters/FilterInputs.h"
#include "imaging/filters/PatternMath.h"

#include <cmath>
#include <numbers>

namespace imaging {

namespace {

using namespace filterinputs;
using namespace pixelmath;

// Seven picture sources without an input image are defined and registered here. A render starts in
// a build function, which reads the named inputs, clamps them into a plain parameter struct and
// applies one of the constant kernels over the infinite rectangle. The kernel's span function
// later receives a run of pixels, converts the colours to the working space and calls the pattern
// function with the start position, output pointer and count. Constant Color is the exception, as
// it needs no kernel. Ray tables are computed in the build and shared with the spans through the
// kernel argument.
QStringList generatorCategories()
{
    return {kCICategoryGenerator, kCICategoryVideo, kCICategoryStillImage, kCICategoryBuiltIn};
}

// A length input as a kernel argument: at least `smallest`, at most far away.
float length(const CIFilterValues& in, const char* key, double smallest = 0.0)
{
    // The clamp runs in double before the cast, so the float cannot overflow. With a smallest of
    // 0.001, an input of 0 becomes 0.001 and 5e8 becomes 1e7. Callers pass that floor for widths
    // that must not reach zero, such as a divisor.
    return float(std::clamp(in.number(QLatin1String(key)), smallest, kFarAway));
}

// The colour of a CIColor in the working space, straight, alpha ignored.
struct LinearRGB {
    float r, g, b;
};
// Used for light patterns, which take bare r, g and b instead of a matched pixel.
LinearRGB straightRGB(const CIColorSpan& s, const CIColor& c)
{
    // Alpha is forced to 1 before matching, so premultiplication cannot scale the components: a
    // colour with alpha 0 still gives its full red, green and blue.
    const CIPixel p = s.match(CIColor(c.red(), c.green(), c.blue(), 1.0));
    return {p.r, p.g, p.b};
}

// The argument a kernel carries from build to render. The colours stay as CIColor here because
// matching them needs the span, which exists only while rendering.
template <class Params>
struct Colored {
    Params pattern;
    CIColor color0, color1;
    // Shared ownership keeps the table alive as long as the kernel argument, while the pattern
    // parameters only borrow a raw pointer to it.
    std::shared_ptr<const RayTable> rays = nullptr; // for the patterns with rays
};

// ---------------------------------------------------------------- kernels

const CIColorKernel<Colored<CheckerboardParams>> kCheckerboard(
    "checkerboard", [](const CIColorSpan& s, const Colored<CheckerboardParams>& p) {
        // The argument is const, so the span works on a copy and fills in the matched colours
        // there. The colour fields of p.pattern are not set by the build and must not be read
        // before this.
        CheckerboardParams q = p.pattern;
        q.color0 = s.match(p.color0);
        q.color1 = s.match(p.color1);
        checkerboard(q, s.x, s.y, s.out, s.count);
    });

// Follows the same copy, match and call steps as the checkerboard.
const CIColorKernel<Colored<StripesParams>> kStripes("stripes", [](const CIColorSpan& s, const Colored<StripesParams>& p) {
    StripesParams q = p.pattern;
    q.color0 = s.match(p.color0);
    q.color1 = s.match(p.color1);
    stripes(q, s.x, s.y, s.out, s.count);
});

// The pixel position is all that is passed to the noise function. There is no seed or time input,
// so a caller has nothing to vary the pattern with.
const CIColorKernel<> kRandom("random", [](const CIColorSpan& s, const CINoParams&) {
    randomNoise(s.x, s.y, s.out, s.count);
});

// Adapts a one-colour light pattern to the kernel's span signature. The pattern function is a
// template argument, so each instantiation is an ordinary function that a kernel can hold without
// captured state. Only color0 is read, and color1 is ignored.
template <class Params, void (*fn)(const Params&, int, int, CIPixel*, int)>
void lightSpan(const CIColorSpan& s, const Colored<Params>& p)
{
    Params q = p.pattern;
    const LinearRGB c = straightRGB(s, p.color0);
    q.r = c.r;
    q.g = c.g;
    q.b = c.b;
    // The check is made at compile time, so parameter structs without a rays member still compile.
    // The borrowed pointer is valid only while p holds the table, which covers the call below.
    if constexpr (requires { q.rays; })
        q.rays = p.rays.get();
    fn(q, s.x, s.y, s.out, s.count);
}

const CIColorKernel<Colored<StarShineParams>> kStarShine("starShine", lightSpan<StarShineParams, starShine>);
const CIColorKernel<Colored<SunbeamsParams>> kSunbeams("sunbeams", lightSpan<SunbeamsParams, sunbeams>);
const CIColorKernel<Colored<LenticularHaloParams>> kLenticularHalo("lenticularHalo",
                                                                  lightSpan<LenticularHaloParams, lenticularHalo>);

// ---------------------------------------------------------------- builds

CIImagePtr buildConstantColor(const CIFilterValues& in)
{
    // The colour goes to the image as it is, with its alpha, unlike the light patterns that drop
    // it.
    return CIImage::imageWithColor(in.color(QStringLiteral("inputColor")));
}

CIImagePtr buildCheckerboard(const CIFilterValues& in)
{
    const CIVector c = in.vector(kCenterKey);
    CheckerboardParams p;
    p.centerX = coordinate(c.X());
    p.centerY = coordinate(c.Y());
    // The floor keeps a width of 0 from reaching the pattern math as zero.
    p.width = length(in, "inputWidth", 1.0e-3);
    p.sharpness = float(in.number(QStringLiteral("inputSharpness")));
    // The empty braces are the sampler list, since a generator reads no picture. The rays member
    // is left out and falls back to null.
    return kCheckerboard.apply(CIRectInfinite(), {},
                               {p, in.color(QStringLiteral("inputColor0")), in.color(QStringLiteral("inputColor1"))});
}

// Only the x of the center is read, so moving the center up or down does not change the stripes.
CIImagePtr buildStripes(const CIFilterValues& in)
{
    StripesParams p;
    p.centerX = coordinate(in.vector(kCenterKey).X());
    p.width = length(in, "inputWidth", 1.0e-3);
    p.sharpness = float(in.number(QStringLiteral("inputSharpness")));
    return kStripes.apply(CIRectInfinite(), {},
                          {p, in.color(QStringLiteral("inputColor0")), in.color(QStringLiteral("inputColor1"))});
}

CIImagePtr buildRandom(const CIFilterValues&)
{
    return kRandom.apply(CIRectInfinite(), {});
}

// Turns the user's units into factors that the span can multiply with, so that divisions, powers
// and trigonometry are done once per build and not per pixel.
CIImagePtr buildStarShine(const CIFilterValues& in)
{
    const CIVector c = in.vector(kCenterKey);
    StarShineParams p;
    p.centerX = coordinate(c.X());
    p.centerY = coordinate(c.Y());
    p.radius = length(in, "inputRadius");
    const double angle = in.number(QStringLiteral("inputCrossAngle"));
    // The angle is in radians and is first reduced to less than one full turn. A negative angle
    // keeps its sign, which sine and cosine handle correctly.
    p.cosAngle = float(std::cos(std::fmod(angle, 2.0 * std::numbers::pi)));
    p.sinAngle = float(std::sin(std::fmod(angle, 2.0 * std::numbers::pi)));
    // Opacity and epsilon are powers of ten; beyond 10^30 nothing changes on screen.
    p.crossGain = float(std::pow(10.0, std::min(in.number(QStringLiteral("inputCrossOpacity")), 30.0)));
    // The default of -2 gives 0.01. The cap of 30 keeps the power inside the float range, which
    // ends near 3.4e38.
    p.crossEpsilon = float(std::pow(10.0, std::min(in.number(QStringLiteral("inputEpsilon")), 30.0)));
    // The default width of 2.5 gives 0.4, and a width of 0 gives about 1000 instead of a division
    // by zero.
    p.inverseCrossWidth = 1.0f / length(in, "inputCrossWidth", 1.0e-3);
    // A third of radius times scale is the spread of a bell curve. With the defaults, 50 * 15 / 3
    // is 250, and the factor below is 1 / (2 * 62500) = 0.000008. The lower bound matters when
    // radius or scale is 0, as the next line divides by the square.
    const double sigma = std::clamp(double(p.radius) * in.number(QStringLiteral("inputCrossScale")) / 3.0, 1.0e-3, kFarAway);
    p.inverseTwoSigmaSquared = float(1.0 / (2.0 * sigma * sigma));
    // The second colour and the ray table are empty because this pattern uses neither.
    return kStarShine.apply(CIRectInfinite(), {}, {p, in.color(QStringLiteral("inputColor")), {}, nullptr});
}

CIImagePtr buildSunbeams(const CIFilterValues& in)
{
    const CIVector c = in.vector(kCenterKey);
    SunbeamsParams p;
    p.centerX = coordinate(c.X());
    p.centerY = coordinate(c.Y());
    p.sunRadius = length(in, "inputSunRadius");
    // This input is declared as a scalar, not a distance, but gets the same limits of 0 and 1e7.
    p.maxStriationRadius = length(in, "inputMaxStriationRadius");
    p.striationStrength = length(in, "inputStriationStrength");
    p.striationContrast = length(in, "inputStriationContrast");
    p.time = float(in.number(kTimeKey));
    // The table is made once here from the time, the lobe constant and the contrast, then shared
    // by all spans of this image. Another time or contrast therefore needs a new build.
    return kSunbeams.apply(CIRectInfinite(), {},
                           {p, in.color(QStringLiteral("inputColor")), {},
                            makeRayTable(p.time, kSunbeamLobes, p.striationContrast)});
}

// Works like the sunbeams build, but with three halo measures and its own lobe constant for the
// ray table.
CIImagePtr buildLenticularHalo(const CIFilterValues& in)
{
    const CIVector c = in.vector(kCenterKey);
    LenticularHaloParams p;
    p.centerX = coordinate(c.X());
    p.centerY = coordinate(c.Y());
    p.haloRadius = length(in, "inputHaloRadius");
    p.haloWidth = length(in, "inputHaloWidth");
    p.haloOverlap = length(in, "inputHaloOverlap");
    p.striationStrength = length(in, "inputStriationStrength");
    p.striationContrast = length(in, "inputStriationContrast");
    p.time = float(in.number(kTimeKey));
    return kLenticularHalo.apply(CIRectInfinite(), {},
                                 {p, in.color(QStringLiteral("inputColor")), {},
                                  makeRayTable(p.time, kHaloLobes, p.striationContrast)});
}

// Colour defaults and slider ranges the listing leaves out come from the platform's
// documentation; the checkerboard and stripes alternate white and black.
std::vector<CIFilterInput> twoColorPatternInputs()
{
    // The keys count from 0 while the display names count from 1, so inputColor0 is shown as Color
    // 1.
    return {center(),
            color("inputColor0", "Color 1", CIColor(1, 1, 1, 1)),
            color("inputColor1", "Color 2", CIColor(0, 0, 0, 1)),
            number("inputWidth", "Width", kCIAttributeTypeDistance, 80).slider(0, 800),
            number("inputSharpness", "Sharpness", kCIAttributeTypeScalar, 1).range(0, 1).slider(0, 1)};
}

} // namespace

// Each build looks its values up by the key strings declared here, so a key must be spelled the
// same in both places. None of these filters declares an input image.
void registerGeneratorFilters(FilterRegistry& registry)
{
    registry.add({
        .name = QStringLiteral("CIConstantColorGenerator"),
        .displayName = QStringLiteral("Constant Color"),
        .categories = generatorCategories(),
        // The platform's default is opaque red.
        .inputs = {CIFilterInput::color(QStringLiteral("inputColor"), QStringLiteral("Color"), CIColor(1, 0, 0, 1))},
        .build = buildConstantColor,
    });
    registry.add({
        .name = QStringLiteral("CICheckerboardGenerator"),
        .displayName = QStringLiteral("Checkerboard"),
        .categories = generatorCategories(),
        .inputs = twoColorPatternInputs(),
        .build = buildCheckerboard,
    });
    // The time input is given the scalar type in place of the default time type, but keeps its
    // range of 0 to 1.
    registry.add({
        .name = QStringLiteral("CILenticularHaloGenerator"),
        .displayName = QStringLiteral("Lenticular Halo"),
        .categories = generatorCategories(),
        .inputs = {center(), color("inputColor", "Color", CIColor(1, 0.9, 0.8, 1)),
                   number("inputHaloRadius", "Halo Radius", kCIAttributeTypeDistance, 70).min(0).slider(0, 1000),
                   number("inputHaloWidth", "Halo Width", kCIAttributeTypeDistance, 87).min(0).slider(0, 300),
                   number("inputHaloOverlap", "Halo Overlap", kCIAttributeTypeScalar, 0.77).min(0).slider(0, 1),
                   number("inputStriationStrength", "Striation Strength", kCIAttributeTypeScalar, 0.5).min(0).slider(0, 3),
                   number("inputStriationContrast", "Striation Contrast", kCIAttributeTypeScalar, 1).min(0).slider(0, 5),
                   time(kCIAttributeTypeScalar)},
        .build = buildLenticularHalo,
    });
    registry.add({
        .name = QStringLiteral("CIRandomGenerator"),
        .displayName = QStringLiteral("Random Generator"),
        .categories = generatorCategories(),
        .inputs = {},
        .build = buildRandom,
    });
    // Cross opacity and epsilon are exponents of ten, which is why their minimum is -8 and not 0:
    // the slider from -8 to 0 spans factors from 0.00000001 to 1. The cross angle has no minimum,
    // so negative angles are accepted.
    registry.add({
        .name = QStringLiteral("CIStarShineGenerator"),
        .displayName = QStringLiteral("Star Shine"),
        .categories = generatorCategories(),
        .inputs = {center(), color("inputColor", "Color", CIColor(1, 0.8, 0.6, 1)),
                   number("inputRadius", "Radius", kCIAttributeTypeDistance, 50).min(0).slider(0, 300),
                   number("inputCrossScale", "Cross Scale", kCIAttributeTypeScalar, 15).min(0).slider(0, 100),
                   number("inputCrossAngle", "Cross Angle", kCIAttributeTypeAngle, 0.6).slider(0, 2 * std::numbers::pi),
                   number("inputCrossOpacity", "Cross Opacity", kCIAttributeTypeScalar, -2).min(-8).slider(-8, 0),
                   number("inputCrossWidth", "Cross Width", kCIAttributeTypeDistance, 2.5).min(0).slider(0, 10),
                   number("inputEpsilon", "Epsilon", kCIAttributeTypeScalar, -2).min(-8).slider(-8, 0)},
        .build = buildStarShine,
    });
    // Shares the checkerboard's input list, including a full center position of which the build
    // reads only x.
    registry.add({
        .name = QStringLiteral("CIStripesGenerator"),
        .displayName = QStringLiteral("Stripes"),
        .categories = generatorCategories(),
        .inputs = twoColorPatternInputs(),
        .build = buildStripes,
    });
    registry.add({
        .name = QStringLiteral("CISunbeamsGenerator"),
        .displayName = QStringLiteral("Sunbeams"),
        .categories = generatorCategories(),
        .inputs = {center(), color("inputColor", "Color", CIColor(1, 0.5, 0, 1)),
                   number("inputSunRadius", "Sun Radius", kCIAttributeTypeDistance, 40).min(0).slider(0, 800),
                   number("inputMaxStriationRadius", "Maximum Striation Radius", kCIAttributeTypeScalar, 2.58)
                       .min(0)
                       .slider(0, 10),
                   number("inputStriationStrength", "Striation Strength", kCIAttributeTypeScalar, 0.5).min(0).slider(0, 3),
                   number("inputStriationContrast", "Striation Contrast", kCIAttributeTypeScalar, 1.375).min(0).slider(0, 5),
                   time(kCIAttributeTypeScalar)},
        .build = buildSunbeams,
    });
}

} // namespace imaging
