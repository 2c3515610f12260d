// Pixel tables of the colour-adjustment and colour-effect math, worked out by hand.
#include "PixelTestSupport.h"

#include "imaging/filters/ColorAdjustMath.h"
#include "imaging/filters/ColorEffectMath.h"

#include <functional>
#include <numbers>
#include <vector>

namespace {

using namespace imaging::pixelmath;
using pixeltest::grey;
using pixeltest::lin8;
using pixeltest::Pixel;

using Span = std::function<void(const CIPixel*, CIPixel*, int)>;

// One table row: a span, one input pixel and the pixel it must produce. Brace-initialised pixels
// are premultiplied as written, while grey(v, a) takes the straight value and multiplies it by
// alpha, so grey(0.2, 0.5) stands for {0.1, 0.1, 0.1, 0.5}. Mixing up the two forms shifts the
// expected colour of translucent rows.
struct Case {
    const char* what;
    Span span;
    Pixel in;
    Pixel want;
    // A row that leaves this out is held to 1e-4. A wider value suits an expectation rounded to
    // whole sRGB bytes: near byte 157 one step is about 0.0047 in linear light, so rounding alone
    // can cost about half of that.
    float tolerance = 1e-4f;
};

// The trace puts the row's text into a failure message, since the assertion line is the same for
// the whole table. EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
void check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(pixeltest::near(pixeltest::run(c.in, c.span), c.want, c.tolerance));
    }
}

// Binds a parameter value in front of the (in, out, n) arguments, so that functions with different
// parameter types fit the one Span type. The lambda holds its own copy of params; when P is a
// pointer just the pointer is copied, and the object behind it has to outlive the check() call.
template <class P, class F>
Span with(P params, F f)
{
    return [params, f](const CIPixel* in, CIPixel* out, int n) { f(params, in, out, n); };
}

// Byte 128 is 128/255 = 0.50196, slightly above half, so this differs from the 0.214041 that the
// tables use for sRGB 0.5. The two are not interchangeable at a tolerance of 1e-4.
const float srgbHalf = lin8(128); // about 0.2158

TEST(ColorAdjustMathTest, ClampControlsMatrixPolynomial)
{
    ColorClampParams lifted;
    lifted.minimum = {0.2f, 0.2f, 0.2f, 0.0f};
    // Red has its minimum above its maximum, which pins the order of the two limits: raising 0.5
    // to 0.8 and then capping at 0.3 gives 0.3, whereas the reverse order would give 0.8.
    // std::clamp is undefined for such bounds.
    ColorClampParams inverted;
    inverted.minimum = {0.8f, 0.0f, 0.0f, 0.0f};
    inverted.maximum = {0.3f, 1.0f, 1.0f, 1.0f};

    // The members run saturation, brightness, contrast, with 1, 0, 1 as the neutral setting.
    // Contrast 2 computes (x - 0.5) * 2 + 0.5, taking 0.25 to 0 and 0.75 to 1.
    ColorControlsParams desaturate{0.0f, 0.0f, 1.0f};
    ColorControlsParams brighter{1.0f, 0.1f, 1.0f};
    ColorControlsParams contrast2{1.0f, 0.0f, 2.0f};

    // Rows that are not assigned stay at the identity, so halving red leaves green, blue and alpha
    // as they were.
    ColorMatrixParams halfRed;
    halfRed.rows[0] = {0.5f, 0.0f, 0.0f, 0.0f};
    // With a zero input the result is the bias alone: straight red 0.5 at alpha 1. The bias must
    // therefore reach pixels whose alpha is 0, and a shortcut that skips clear pixels would break
    // this row.
    ColorMatrixParams alphaBias;
    alphaBias.bias = {0.5f, 0.0f, 0.0f, 1.0f};
    ColorMatrixParams swapRedBlue;
    swapRedBlue.rows[0] = {0, 0, 1, 0};
    swapRedBlue.rows[2] = {1, 0, 0, 0};

    // Coefficients rise in power from the constant term, so index 2 is the square: 0.5 becomes
    // 0.25. At half alpha the straight 0.5 is squared, giving a stored 0.125 rather than the
    // square of the stored 0.25.
    ColorPolynomialParams square;
    square.channels[0] = square.channels[1] = square.channels[2] = {0, 0, 1, 0};
    // Alpha becomes 0.25 + a, which turns a clear pixel into black at alpha 0.25.
    ColorPolynomialParams alphaFloor;
    alphaFloor.channels[3] = {0.25f, 1, 0, 0};

    check({
        {"clamp: defaults pull extended values into 0..1", with(ColorClampParams{}, colorClamp),
         {1.5f, -0.2f, 0.5f, 1.0f}, {1.0f, 0.0f, 0.5f, 1.0f}},
        {"clamp: a minimum lifts black", with(lifted, colorClamp), grey(0.0f), grey(0.2f)},
        {"clamp: works on the straight colour", with(lifted, colorClamp), grey(0.1f, 0.5f),
         grey(0.2f, 0.5f)},
        {"clamp: a minimum above its maximum gives the maximum", with(inverted, colorClamp),
         {0.5f, 0.5f, 0.5f, 1.0f}, {0.3f, 0.5f, 0.5f, 1.0f}},
        {"controls: saturation 0 gives the luma of red", with(desaturate, colorControls),
         {1.0f, 0.0f, 0.0f, 1.0f}, grey(0.2125f)},
        {"controls: brightness is a bias", with(brighter, colorControls), grey(0.0f), grey(0.1f)},
        {"controls: contrast 2 about 0.5, low", with(contrast2, colorControls), grey(0.25f), grey(0.0f)},
        {"controls: contrast 2 about 0.5, high", with(contrast2, colorControls), grey(0.75f), grey(1.0f)},
        {"controls: contrast on a translucent pixel", with(contrast2, colorControls),
         grey(0.75f, 0.5f), grey(1.0f, 0.5f)},
        {"matrix: half the red of opaque red", with(halfRed, colorMatrix), {1, 0, 0, 1}, {0.5f, 0, 0, 1}},
        {"matrix: rows mix components", with(swapRedBlue, colorMatrix), {0.1f, 0.2f, 0.3f, 1.0f},
         {0.3f, 0.2f, 0.1f, 1.0f}},
        {"matrix: an alpha bias colours transparent pixels", with(alphaBias, colorMatrix),
         {0, 0, 0, 0}, {0.5f, 0, 0, 1}},
        {"polynomial: squares", with(square, colorPolynomial), grey(0.5f), grey(0.25f)},
        {"polynomial: squares the straight colour", with(square, colorPolynomial), grey(0.5f, 0.5f),
         grey(0.25f, 0.5f)},
        {"polynomial: alpha has its own coefficients", with(alphaFloor, colorPolynomial),
         {0, 0, 0, 0}, {0, 0, 0, 0.25f}},
    });
}

TEST(ColorAdjustMathTest, ExposureGammaHueToneCurves)
{
    // The factor is 2 to the power ev. Multiplying premultiplied values gives the same result as
    // multiplying straight ones, so alpha needs no special care here.
    auto exposure = [](float ev) { return with(ev, exposureAdjust); };
    // Negative input keeps its sign and the power acts on the magnitude: -0.5 gives -0.25, where a
    // plain square would give +0.25.
    auto gamma = [](float p) { return with(p, gammaAdjust); };
    auto hue = [](float a) { return with(a, hueAdjust); };
    // Angles are in radians. A third of a turn about the grey axis moves each primary exactly onto
    // the next one, which gives expected values free of rounding.
    const float third = float(2.0 * std::numbers::pi / 3.0);
    // The tone curve numbers follow the sRGB formula: 1.055 * 0.5^(1/2.4) - 0.055 = 0.735357, and
    // at the knee 12.92 * 0.0031308 = 0.04045. The same power branch continues above 1, so 2.0
    // gives 1.3532 instead of being clipped.
    check({
        {"exposure +1 doubles linear light", exposure(1.0f), grey(srgbHalf), grey(2.0f * srgbHalf)},
        {"exposure -1 halves", exposure(-1.0f), grey(1.0f), grey(0.5f)},
        {"exposure keeps alpha", exposure(1.0f), grey(0.2f, 0.5f), {0.2f, 0.2f, 0.2f, 0.5f}},
        {"gamma 2", gamma(2.0f), grey(0.5f), grey(0.25f)},
        {"gamma acts on the straight colour", gamma(2.0f), grey(0.5f, 0.5f), grey(0.25f, 0.5f)},
        {"gamma mirrors negative values", gamma(2.0f), {-0.5f, 0.0f, 1.0f, 1.0f}, {-0.25f, 0.0f, 1.0f, 1.0f}},
        {"hue: a third turn takes red to green", hue(third), {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"hue: and green to blue", hue(third), {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"hue: greys stay", hue(1.0f), grey(0.3f), grey(0.3f)},
        {"hue: a full turn is the identity", hue(float(2.0 * std::numbers::pi)), {0.1f, 0.5f, 0.9f, 1},
         {0.1f, 0.5f, 0.9f, 1}},
        {"linear to sRGB at 0.5", linearToSRGBToneCurve, grey(0.5f), grey(0.735357f)},
        {"linear to sRGB at the knee", linearToSRGBToneCurve, grey(0.0031308f), grey(0.04045f)},
        {"linear to sRGB mirrors negatives", linearToSRGBToneCurve, {-0.5f, 0, 1, 1}, {-0.735357f, 0, 1, 1}},
        {"linear to sRGB above 1 follows the power", linearToSRGBToneCurve, grey(2.0f), grey(1.3532f)},
        {"sRGB to linear at 0.5", sRGBToneCurveToLinear, grey(0.5f), grey(0.214041f)},
        {"sRGB to linear at 0.7354", sRGBToneCurveToLinear, grey(0.735357f), grey(0.5f)},
        {"sRGB to linear on the straight colour", sRGBToneCurveToLinear, grey(0.5f, 0.5f),
         grey(0.214041f, 0.5f)},
    });
}

TEST(ColorAdjustMathTest, ToneCurveSplineThroughItsPoints)
{
    const std::vector<ToneCurve::Point> identity{{0, 0}, {0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}, {1, 1}};
    // Lowering just the middle node makes a curve whose result is easy to trace: linear 0.25 has
    // the square root 0.5, the curve takes that to 0.25, and squaring gives 0.0625. For the
    // identity, input 4.0 becomes 2.0 on the curve's axis, which either stops at 1 or continues at
    // slope 1 and squares back to 4.
    std::vector<ToneCurve::Point> darker = identity;
    darker[2].y = 0.25;
    const ToneCurve plain(identity, false);
    const ToneCurve dark(darker, false);
    const ToneCurve extrapolating(identity, true);
    // Out-of-order points, a NaN point and a duplicate x: sorted, dropped, the later kept.
    const ToneCurve messy({{1, 1}, {0.5, 0.9}, {NAN, 0.3}, {0, 0}, {0.5, 0.25}}, false);

    // Binds a pointer to the curve, so the ToneCurve objects must be named locals that live until
    // check() returns; a temporary passed here would dangle.
    auto curve = [](const ToneCurve& c) { return with(&c, [](const ToneCurve* t, const CIPixel* in, CIPixel* out, int n) { toneCurve(*t, in, out, n); }); };
    check({
        {"default points are the identity", curve(plain), {0.1f, 0.4f, 0.9f, 1}, {0.1f, 0.4f, 0.9f, 1}},
        {"the curve passes through (0.5, 0.25) in the gamma-2 space", curve(dark), grey(0.25f),
         grey(0.0625f)},
        {"without extrapolation values above 1 stop at the last point", curve(plain), grey(4.0f), grey(1.0f)},
        {"with extrapolation the end slope continues", curve(extrapolating), grey(4.0f), grey(4.0f)},
        {"points are sorted and the later duplicate counts", curve(messy), grey(0.25f), grey(0.0625f)},
    });
    // Between the nodes the natural spline bends: under the lowered middle point the curve
    // dips below the straight line at x = 0.375 (v^2 with v = spline(0.375) < 0.375).
    EXPECT_LT(dark.evaluate(0.375f), 0.375f);
    // 0.75 is a node of the curve, so lowering its neighbour must not move it. The argument is on
    // the curve's own axis, without the square root that toneCurve applies to pixels.
    EXPECT_NEAR(dark.evaluate(0.75f), 0.75f, 1e-6f);
}

TEST(ColorAdjustMathTest, VibranceAndWhitePoint)
{
    // The gain on the distance from luma is 1 + amount * (1 - spread). For the dull colour red
    // becomes 0.303125 + 0.196875 * 1.75 = 0.647656; pure red has spread 1, hence gain 1, and
    // stays put.
    auto vib = [](float a) { return with(a, vibrance); };
    check({
        {"vibrance 0 is the identity", vib(0.0f), {0.5f, 0.25f, 0.25f, 1}, {0.5f, 0.25f, 0.25f, 1}},
        {"vibrance leaves greys", vib(1.0f), grey(0.4f), grey(0.4f)},
        // spread 0.25, k = 1.75, Y = 0.303125
        {"vibrance raises a dull colour", vib(1.0f), {0.5f, 0.25f, 0.25f, 1}, {0.647656f, 0.210156f, 0.210156f, 1}},
        {"vibrance spares a saturated colour", vib(1.0f), {1, 0, 0, 1}, {1, 0, 0, 1}},
        {"white point maps white to the colour", with(RGB{1.0f, srgbHalf, srgbHalf}, whitePointAdjust),
         grey(1.0f), {1.0f, srgbHalf, srgbHalf, 1}},
        {"white point keeps black", with(RGB{1.0f, 0.5f, 0.2f}, whitePointAdjust), grey(0.0f), grey(0.0f)},
    });
}

TEST(ColorEffectMathTest, PolynomialInvertMapMonochrome)
{
    // Of the ten coefficients the last is the constant and index 6 is the red-green product, 0.5 *
    // 0.5 = 0.25. Channels left unassigned pass their own component through.
    ColorCrossPolynomialParams constantRed;
    constantRed.channels[0] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    ColorCrossPolynomialParams redTimesGreen;
    redTimesGreen.channels[0] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0};

    const CIPixel blackWhite[] = {{0, 0, 0, 1}, {1, 1, 1, 1}};
    const CIPixel rgb[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const CIPixel whiteClear[] = {{1, 1, 1, 1}, {0, 0, 0, 0}};
    // Luma 0 reads the first pixel and luma 1 the last, so the position is luma * (count - 1):
    // 0.25 over three pixels lands at 0.5, an even mix of red and green. Mixing is done on
    // premultiplied pixels, so white fading to clear gives {0.5, 0.5, 0.5, 0.5} at the middle,
    // still white when straightened.
    const GradientRow blackToWhite{blackWhite, 2}, primaries{rgb, 3}, fading{whiteClear, 2};
    auto map = [](const GradientRow& g) {
        return with(&g, [](const GradientRow* r, const CIPixel* in, CIPixel* out, int n) { colorMap(*r, in, out, n); });
    };
    const RGB defaultTint{lin8(153), lin8(115), lin8(77)}; // sRGB (0.6, 0.45, 0.3)
    auto mono = [](RGB c, float i) {
        return with(std::pair{c, i}, [](std::pair<RGB, float> p, const CIPixel* in, CIPixel* out, int n) {
            colorMonochrome(p.first, p.second, in, out, n);
        });
    };
    check({
        {"cross polynomial: the constant term", with(constantRed, colorCrossPolynomial),
         {0.2f, 0.3f, 0.4f, 1}, {1.0f, 0.3f, 0.4f, 1}},
        {"cross polynomial: the r g term", with(redTimesGreen, colorCrossPolynomial),
         {0.5f, 0.5f, 0, 1}, {0.25f, 0.5f, 0, 1}},
        {"invert: black to white", colorInvert, grey(0.0f), grey(1.0f)},
        {"invert: red to cyan", colorInvert, {1, 0, 0, 1}, {0, 1, 1, 1}},
        {"invert: in linear light", colorInvert, grey(0.214f), grey(0.786f)},
        {"invert: translucent", colorInvert, {0.1f, 0.2f, 0.3f, 0.5f}, {0.4f, 0.3f, 0.2f, 0.5f}},
        {"map: a black-white gradient gives the luma", map(blackToWhite), {1, 0, 0, 1}, grey(0.2125f)},
        {"map: luma 0.5 reads the middle pixel", map(primaries), grey(0.5f), {0, 1, 0, 1}},
        {"map: luma 0.25 lies between the first two", map(primaries), grey(0.25f), {0.5f, 0.5f, 0, 1}},
        {"map: the gradient's alpha carries over", map(fading), grey(0.5f), grey(1.0f, 0.5f)},
        {"map: times the input's alpha", map(blackToWhite), grey(1.0f, 0.5f), grey(1.0f, 0.5f)},
        {"monochrome: intensity 0 is the identity", mono(defaultTint, 0.0f), {0.1f, 0.5f, 0.9f, 1},
         {0.1f, 0.5f, 0.9f, 1}},
        {"monochrome: a black tint gives the luma", mono(RGB{}, 1.0f), {1, 0, 0, 1}, grey(0.2125f)},
        {"monochrome: sRGB grey 128 in the default tint is about sRGB (157, 121, 86)",
         mono(defaultTint, 1.0f), grey(srgbHalf), {lin8(157), lin8(121), lin8(86), 1}, 0.004f},
        {"monochrome: white stays white", mono(defaultTint, 1.0f), grey(1.0f), grey(1.0f)},
    });
}

TEST(ColorEffectMathTest, PosterizeFalseColorMaskComponentsSepia)
{
    // The bin is floor(x * levels), capped at levels - 1, and the output is bin / (levels - 1).
    // With 6 levels 0.19 gives bin 1 and 0.2, while 1.0 would reach bin 6 without the cap. One
    // level makes that divisor zero, and the table expects 0 there.
    auto poster = [](float levels) { return with(levels, colorPosterize); };
    const CIPixel dark{0.3f, 0.0f, 0.0f, 1.0f}, light{1.0f, 0.9f, 0.8f, 1.0f};
    auto falsec = [](CIPixel a, CIPixel b) {
        return with(std::pair{a, b}, [](std::pair<CIPixel, CIPixel> p, const CIPixel* in, CIPixel* out, int n) {
            falseColor(p.first, p.second, in, out, n);
        });
    };
    // A clear end colour shows that the ramp mixes straight components and premultiplies
    // afterwards: halfway to light is (0.5, 0.45, 0.4) at alpha 0.5, stored as (0.25, 0.225, 0.2).
    // This differs from colorMap, which mixes premultiplied pixels.
    const CIPixel clear{0.0f, 0.0f, 0.0f, 0.0f};
    // The sepia rows work on sRGB-encoded values: 0.5 gives 0.6755, 0.6015 and 0.4685, so white
    // would reach 1.351, 1.203 and 0.937, and the first two are held at 1.
    check({
        {"posterize 6: 0.1 falls in the first bin", poster(6), grey(0.1f), grey(0.0f)},
        {"posterize 6: 0.19 in the second", poster(6), grey(0.19f), grey(0.2f)},
        {"posterize 6: 0.5 in the fourth", poster(6), grey(0.5f), grey(0.6f)},
        {"posterize 6: 1 in the last", poster(6), grey(1.0f), grey(1.0f)},
        {"posterize 2: just below half", poster(2), grey(0.49f), grey(0.0f)},
        {"posterize 2: half", poster(2), grey(0.5f), grey(1.0f)},
        {"posterize 1 leaves one value", poster(1), grey(0.7f), grey(0.0f)},
        {"posterize: the straight colour is binned", poster(2), grey(0.8f, 0.5f), grey(1.0f, 0.5f)},
        {"false colour: black takes colour 0", falsec(dark, light), grey(0.0f), {0.3f, 0, 0, 1}},
        {"false colour: white takes colour 1", falsec(dark, light), grey(1.0f), {1.0f, 0.9f, 0.8f, 1}},
        {"false colour: luma 0.5 halfway", falsec(dark, light), grey(0.5f), {0.65f, 0.45f, 0.4f, 1}},
        {"false colour: ramp alpha", falsec(clear, light), grey(0.5f), {0.25f, 0.225f, 0.2f, 0.5f}},
        {"mask to alpha: black is clear", maskToAlpha, grey(0.0f), {0, 0, 0, 0}},
        {"mask to alpha: white is opaque white", maskToAlpha, grey(1.0f), grey(1.0f)},
        {"mask to alpha: sRGB grey 128 gives its linear value", maskToAlpha, grey(srgbHalf),
         grey(1.0f, srgbHalf)},
        {"maximum component", maximumComponent, {0.2f, 0.5f, 0.9f, 1}, grey(0.9f)},
        {"minimum component", minimumComponent, {0.2f, 0.5f, 0.9f, 1}, grey(0.2f)},
        {"maximum component of a translucent pixel", maximumComponent, {0.1f, 0.25f, 0.45f, 0.5f},
         grey(0.9f, 0.5f)},
        {"sepia: sRGB 0.5 grey", with(1.0f, sepiaTone), grey(0.214041f),
         {imaging::srgbToLinear(0.6755f), imaging::srgbToLinear(0.6015f), imaging::srgbToLinear(0.4685f), 1}},
        {"sepia: white", with(1.0f, sepiaTone), grey(1.0f), {1, 1, imaging::srgbToLinear(0.937f), 1}},
        {"sepia: intensity 0 keeps the colour", with(0.0f, sepiaTone), {0.1f, 0.5f, 0.9f, 1},
         {0.1f, 0.5f, 0.9f, 1}},
    });
}

TEST(ColorEffectMathTest, VignettesDependOnPosition)
{
    // A 5 x 3 picture: centre (2.5, 1.5); its corner pixel centres lie at (0.5, 0.5) and
    // (4.5, 2.5), so a half diagonal of sqrt(5) puts them at d = 1.
    VignetteParams v;
    v.centerX = 2.5f;
    v.centerY = 1.5f;
    // Distances are divided by this length. The corner pixel centre is 2 across and 1 down from
    // the centre, hence sqrt(5), not the longer distance to the picture's outer corner.
    v.halfDiagonal = std::sqrt(5.0f);
    v.intensity = 1.0f;
    v.radius = 1.0f;
    CIPixel row[5];
    for (CIPixel& p : row)
        p = grey(0.8f);
    CIPixel out[5];
    // The two coordinates are the centre of the first pixel, and x grows by 1 along the span. The
    // factor fits 1 / (1 + (d / radius)^2)^2: d = 1 gives 1/4 at radius 1 and 1 / 1.25^2 = 0.64 at
    // radius 2.
    vignette(v, 0.5f, 0.5f, row, out, 5);
    EXPECT_NEAR(out[0].r, 0.8f * 0.25f, 1e-6f) << "corner at d = 1, radius 1: a quarter";
    // Starting at x = 0.5, index 2 sits at 2.5, exactly on the centre, where d is 0.
    vignette(v, 0.5f, 1.5f, row, out, 5);
    EXPECT_NEAR(out[2].r, 0.8f, 1e-6f) << "the centre pixel keeps its value";
    v.radius = 2.0f;
    vignette(v, 4.5f, 2.5f, row, out, 1);
    EXPECT_NEAR(out[0].r, 0.8f * 0.64f, 1e-6f) << "radius 2: 64 %";
    EXPECT_EQ(out[0].a, 1.0f);
    v.intensity = 0.0f;
    vignette(v, 0.5f, 0.5f, row, out, 5);
    // An exact comparison, so intensity 0 must leave no rounding error behind.
    EXPECT_EQ(out[0].r, 0.8f) << "intensity 0 changes nothing";

    VignetteEffectParams e; // centre (150, 150), radius 150, falloff 0.5, intensity 1
    vignetteEffect(e, 150.0f, 150.0f, row, out, 1);
    EXPECT_NEAR(out[0].r, 0.8f, 1e-6f);
    vignetteEffect(e, 300.0f, 150.0f, row, out, 1);
    EXPECT_NEAR(out[0].r, 0.4f, 1e-6f) << "at the radius: half";
    // The distance is 225 = 150 * (1 + 0.5), the outer end of the fade.
    vignetteEffect(e, 150.0f, 375.0f, row, out, 1);
    EXPECT_NEAR(out[0].r, 0.0f, 1e-6f) << "beyond radius (1 + falloff): black";
    e.falloff = 0.0f;
    // Two pixels at distances 149 and 150 straddle the edge, and a distance equal to the radius
    // counts as outside. With falloff 0 the fade has no width, so a ramp divided by that width
    // would have no defined value here.
    vignetteEffect(e, 299.0f, 150.0f, row, out, 2);
    EXPECT_EQ(out[0].r, 0.8f) << "falloff 0: a hard edge, inside";
    EXPECT_EQ(out[1].r, 0.0f) << "falloff 0: at the radius";
}

} // namespace
