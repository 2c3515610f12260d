// Colour-adjustment filters (CICategoryColorAdjustment): per-pixel colour kernels over the
// input's extent, in linear light; the math is in ColorAdjustMath.h. Inputs that make a
// filter an exact identity give the input image back unchanged.
#include "imaging/CIFilterRegistry.h"
#include "imaging/filters/ColorAdjustMath.h"
#include "imaging/filters/ColorFilterSupport.h"
#include "imaging/filters/FilterFamilies.h"

#include <numbers>

namespace imaging {

namespace {

using namespace pixelmath;
using namespace colorfilters;

// Used for the filters listed as ListingOrder::Earlier. CIExposureAdjust is the one caller that
// passes true for xmpSerializable.
QStringList adjustmentCategories(bool xmpSerializable = false)
{
    return colorCategories(kCICategoryColorAdjustment, ListingOrder::Earlier, xmpSerializable);
}

// CIColorClamp and CIColorPolynomial take these instead. No XMP flag is passed, so the default of
// colorCategories applies.
QStringList laterAdjustmentCategories()
{
    return colorCategories(kCICategoryColorAdjustment, ListingOrder::Later);
}

// ---------------------------------------------------------------- kernels

const CIColorKernel<ColorClampParams> kColorClamp("colorClamp", [](const CIColorSpan& s, const ColorClampParams& p) {
    // s.in[0] is the span of the one input picture and s.out the result; the pixel math sees only
    // count pixels at a time and knows nothing of their position.
    colorClamp(p, s.in[0], s.out, s.count);
});
const CIColorKernel<ColorControlsParams> kColorControls(
    "colorControls", [](const CIColorSpan& s, const ColorControlsParams& p) { colorControls(p, s.in[0], s.out, s.count); });
const CIColorKernel<ColorMatrixParams> kColorMatrix("colorMatrix", [](const CIColorSpan& s, const ColorMatrixParams& p) {
    colorMatrix(p, s.in[0], s.out, s.count);
});
const CIColorKernel<ColorPolynomialParams> kColorPolynomial(
    "colorPolynomial",
    [](const CIColorSpan& s, const ColorPolynomialParams& p) { colorPolynomial(p, s.in[0], s.out, s.count); });
// The kernels with a single float are named constants with static lifetime because buildScalar
// takes them by reference as template arguments; a temporary or a local could not be used there.
const CIColorKernel<float> kExposure("exposureAdjust", [](const CIColorSpan& s, const float& ev) {
    exposureAdjust(ev, s.in[0], s.out, s.count);
});
const CIColorKernel<float> kGamma("gammaAdjust", [](const CIColorSpan& s, const float& power) {
    gammaAdjust(power, s.in[0], s.out, s.count);
});
const CIColorKernel<float> kHue("hueAdjust", [](const CIColorSpan& s, const float& angle) {
    hueAdjust(angle, s.in[0], s.out, s.count);
});
const CIColorKernel<> kLinearToSRGB("linearToSRGB", [](const CIColorSpan& s, const CINoParams&) {
    linearToSRGBToneCurve(s.in[0], s.out, s.count);
});
const CIColorKernel<> kSRGBToLinear("sRGBToLinear", [](const CIColorSpan& s, const CINoParams&) {
    sRGBToneCurveToLinear(s.in[0], s.out, s.count);
});
// The parameter is the finished curve, not its points. buildToneCurve constructs it once per
// build, and each span only evaluates it through the const reference.
const CIColorKernel<ToneCurve> kToneCurve("toneCurve", [](const CIColorSpan& s, const ToneCurve& curve) {
    toneCurve(curve, s.in[0], s.out, s.count);
});
const CIColorKernel<float> kVibrance("vibrance", [](const CIColorSpan& s, const float& amount) {
    vibrance(amount, s.in[0], s.out, s.count);
});
// The white stays a CIColor until the span is processed, because matchedRGB needs the span to
// convert it. whitePointAdjust expects linear working-space components, so the conversion has to
// come first.
const CIColorKernel<CIColor> kWhitePoint("whitePointAdjust", [](const CIColorSpan& s, const CIColor& white) {
    whitePointAdjust(matchedRGB(s, white), s.in[0], s.out, s.count);
});

// ---------------------------------------------------------------- builds

CIImagePtr buildColorClamp(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // There is no identity shortcut here: even the default range of 0 to 1 changes extended-range
    // pixels, for example 1.5 becomes 1.
    return applyPerPixel(kColorClamp, image,
                         ColorClampParams{components<4>(in.vector(QStringLiteral("inputMinComponents"))),
                                          components<4>(in.vector(QStringLiteral("inputMaxComponents")))});
}

CIImagePtr buildColorControls(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The order follows the member order of ColorControlsParams: saturation, brightness, contrast.
    // All three are floats, so swapping two of them would still compile.
    const ColorControlsParams p{toFloat(in.number(QStringLiteral("inputSaturation"))),
                                toFloat(in.number(QStringLiteral("inputBrightness"))),
                                toFloat(in.number(QStringLiteral("inputContrast")))};
    // The test runs on the floats the kernel would get. At these values the luma mix keeps the
    // colour, (x - 0.5) * 1 + 0.5 is x, and the bias adds nothing.
    if (p.saturation == 1.0f && p.brightness == 0.0f && p.contrast == 1.0f)
        return image;
    return applyPerPixel(kColorControls, image, p);
}

CIImagePtr buildColorMatrix(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    ColorMatrixParams p;
    // Each vector is one output component's row, in the order r, g, b, a. With inputRVector at (0,
    // 1, 0, 0), for instance, the output red is the input green.
    p.rows = {components<4>(in.vector(QStringLiteral("inputRVector"))),
              components<4>(in.vector(QStringLiteral("inputGVector"))),
              components<4>(in.vector(QStringLiteral("inputBVector"))),
              components<4>(in.vector(QStringLiteral("inputAVector")))};
    p.bias = components<4>(in.vector(QStringLiteral("inputBiasVector")));
    // The default member values of ColorMatrixParams serve as the identity, so changing them in
    // the struct also changes which settings skip the kernel.
    const ColorMatrixParams identity;
    if (p.rows == identity.rows && p.bias == identity.bias)
        return image;
    return applyPerPixel(kColorMatrix, image, p);
}

CIImagePtr buildColorPolynomial(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    ColorPolynomialParams p;
    // Coefficients run from the constant term upwards. With (0.1, 0.5, 0, 0) a component of 0.4
    // becomes 0.1 + 0.5 * 0.4 = 0.3.
    p.channels = {components<4>(in.vector(QStringLiteral("inputRedCoefficients"))),
                  components<4>(in.vector(QStringLiteral("inputGreenCoefficients"))),
                  components<4>(in.vector(QStringLiteral("inputBlueCoefficients"))),
                  components<4>(in.vector(QStringLiteral("inputAlphaCoefficients")))};
    // The default (0, 1, 0, 0) is x' = x. All four channels, alpha included, must match it exactly
    // for the input image to be returned.
    if (p.channels == ColorPolynomialParams{}.channels)
        return image;
    return applyPerPixel(kColorPolynomial, image, p);
}

// A filter of one number that is the identity at `identity` (a whole number: not every
// compiler takes floating-point template arguments yet).
template <const CIColorKernel<float>& kernel, const char* key, int identity>
CIImagePtr buildScalar(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The key is a template argument, so each instantiation reads one fixed input; it has to be
    // the key under which the filter registers that input.
    const double v = in.number(QLatin1String(key));
    // The comparison is exact and made on the double, before it is narrowed for the kernel, so any
    // other value, however close, still runs the kernel.
    if (v == identity)
        return image;
    return applyPerPixel(kernel, image, toFloat(v));
}

// Named arrays are needed because a string literal cannot be a template argument. Registration
// uses the same constants, so the declared key and the key that is read cannot drift apart.
constexpr char kEV[] = "inputEV";
constexpr char kPower[] = "inputPower";
constexpr char kAngle[] = "inputAngle";
constexpr char kAmount[] = "inputAmount";

// Entry i belongs with entry i of kToneCurveDefaults. Both buildToneCurve and the registration
// loop walk the two arrays with a fixed count of 5, so a change in length must be made in all four
// places.
const QString kToneCurvePoints[] = {QStringLiteral("inputPoint0"), QStringLiteral("inputPoint1"),
                                    QStringLiteral("inputPoint2"), QStringLiteral("inputPoint3"),
                                    QStringLiteral("inputPoint4")};
const CIVector kToneCurveDefaults[] = {{0.0, 0.0}, {0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}, {1.0, 1.0}};

CIImagePtr buildToneCurve(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    std::vector<ToneCurve::Point> points;
    // Stays true only while every point equals its own default exactly. Moving inputPoint1 to
    // (0.3, 0.3) keeps the points on y = x, yet the kernel then runs.
    bool identity = true;
    for (int i = 0; i < 5; ++i) {
        const CIVector v = in.vector(kToneCurvePoints[i]);
        // The points may come in any order of x, as the curve keeps them sorted. Push order still
        // matters for equal x, where the later point counts: inputPoint4 wins over inputPoint3.
        points.push_back({v.X(), v.Y()});
        identity = identity && v.X() == kToneCurveDefaults[i].X() && v.Y() == kToneCurveDefaults[i].Y();
    }
    // The boolean input is read as a number; anything other than zero switches extrapolation on.
    const bool extrapolate = in.number(QStringLiteral("inputExtrapolate")) != 0.0;
    // Without extrapolation the default curve is not an identity, because ToneCurve::map clamps
    // first: a linear 2.25 gives v = 1.5, which is cut to 1, so the result is 1.
    if (identity && extrapolate) // the default curve is the line y = x, continued both ways
        return image;
    return applyPerPixel(kToneCurve, image, ToneCurve(std::move(points), extrapolate));
}

CIImagePtr buildWhitePoint(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const CIColor white = in.color(QStringLiteral("inputColor"));
    // Alpha is left out of the test because the kernel passes only an RGB to whitePointAdjust; a
    // white with alpha 0.5 also returns the image.
    if (white.red() == 1.0 && white.green() == 1.0 && white.blue() == 1.0)
        return image;
    return applyPerPixel(kWhitePoint, image, white);
}

// Key and name are read as Latin-1, so they should be plain literals. Inputs such as matrix rows
// leave the type as an empty string.
CIFilterInput vectorInput(const char* key, const char* displayName, const CIVector& defaultValue,
                          const QString& type = QString())
{
    return CIFilterInput::vector(QLatin1String(key), QLatin1String(displayName), type, defaultValue);
}

} // namespace

// Hands the registry one record per filter, joining its declared inputs to its build function. The
// builds look inputs up by key string, so a key changed here but not in the build still compiles
// and fails to match only at run time.
void registerColorAdjustmentFilters(FilterRegistry& registry)
{
    registry.add({
        .name = QStringLiteral("CIColorClamp"),
        .displayName = QStringLiteral("Color Clamp"),
        .categories = laterAdjustmentCategories(),
        .inputs = {CIFilterInput::image(), vectorInput("inputMinComponents", "Min Components", {0, 0, 0, 0}),
                   vectorInput("inputMaxComponents", "Max Components", {1, 1, 1, 1})},
        .build = buildColorClamp,
    });
    // min() and slider() are separate settings: saturation has a lower bound of 0 and no upper
    // bound, though its slider ends at 2. The identity values are the ones buildColorControls
    // tests for.
    registry.add({
        .name = QStringLiteral("CIColorControls"),
        .displayName = QStringLiteral("Color Controls"),
        .categories = adjustmentCategories(),
        .inputs = {CIFilterInput::image(), scalarInput("inputSaturation", "Saturation", 1.0).min(0).slider(0, 2).identity(1),
                   scalarInput("inputBrightness", "Brightness", 0.0).min(-1).slider(-1, 1).identity(0),
                   scalarInput("inputContrast", "Contrast", 1.0).min(0).slider(0.25, 4).identity(1)},
        .build = buildColorControls,
    });
    // These defaults repeat the identity rows and zero bias of ColorMatrixParams. With them
    // buildColorMatrix returns the image itself, so the two sets should change together.
    registry.add({
        .name = QStringLiteral("CIColorMatrix"),
        .displayName = QStringLiteral("Color Matrix"),
        .categories = adjustmentCategories(),
        .inputs = {CIFilterInput::image(), vectorInput("inputRVector", "Red Vector", {1, 0, 0, 0}),
                   vectorInput("inputGVector", "Green Vector", {0, 1, 0, 0}),
                   vectorInput("inputBVector", "Blue Vector", {0, 0, 1, 0}),
                   vectorInput("inputAVector", "Alpha Vector", {0, 0, 0, 1}),
                   vectorInput("inputBiasVector", "Bias Vector", {0, 0, 0, 0})},
        .build = buildColorMatrix,
    });
    // Each default is the line x' = x, matching the defaults of ColorPolynomialParams that
    // buildColorPolynomial compares with.
    registry.add({
        .name = QStringLiteral("CIColorPolynomial"),
        .displayName = QStringLiteral("Color Polynomial"),
        .categories = laterAdjustmentCategories(),
        .inputs = {CIFilterInput::image(), vectorInput("inputRedCoefficients", "Red Coefficients", {0, 1, 0, 0}),
                   vectorInput("inputGreenCoefficients", "Green Coefficients", {0, 1, 0, 0}),
                   vectorInput("inputBlueCoefficients", "Blue Coefficients", {0, 1, 0, 0}),
                   vectorInput("inputAlphaCoefficients", "Alpha Coefficients", {0, 1, 0, 0})},
        .build = buildColorPolynomial,
    });
    // The template's 0 must agree with identity(0): 2^0 is 1. There is no lower bound, and an EV
    // of -1 halves the colour.
    registry.add({
        .name = QStringLiteral("CIExposureAdjust"),
        .displayName = QStringLiteral("Exposure Adjust"),
        .categories = adjustmentCategories(true),
        .inputs = {CIFilterInput::image(), scalarInput(kEV, "EV", 0.0).slider(-10, 10).identity(0)},
        .build = buildScalar<kExposure, kEV, 0>,
    });
    registry.add({
        .name = QStringLiteral("CIGammaAdjust"),
        .displayName = QStringLiteral("Gamma Adjust"),
        .categories = adjustmentCategories(),
        .inputs = {CIFilterInput::image(), scalarInput(kPower, "Power", 1.0).slider(0.25, 4).identity(1)},
        .build = buildScalar<kGamma, kPower, 1>,
    });
    // Built with CIFilterInput::number so that the input carries the angle type. Only an angle of
    // exactly 0 skips the kernel; a full turn of 2 pi does not.
    registry.add({
        .name = QStringLiteral("CIHueAdjust"),
        .displayName = QStringLiteral("Hue Adjust"),
        .categories = adjustmentCategories(),
        .inputs = {CIFilterInput::image(),
                   CIFilterInput::number(QLatin1String(kAngle), QStringLiteral("Angle"), kCIAttributeTypeAngle, 0.0)
                       .slider(-std::numbers::pi, std::numbers::pi)
                       .identity(0)},
        .build = buildScalar<kHue, kAngle, 0>,
    });
    registry.add({
        .name = QStringLiteral("CILinearToSRGBToneCurve"),
        .displayName = QStringLiteral("Linear to sRGB Tone Curve"),
        .categories = adjustmentCategories(),
        .inputs = {CIFilterInput::image()},
        .build = buildPictureOnly<kLinearToSRGB>,
    });
    registry.add({
        .name = QStringLiteral("CISRGBToneCurveToLinear"),
        .displayName = QStringLiteral("sRGB Tone Curve to Linear"),
        .categories = adjustmentCategories(),
        .inputs = {CIFilterInput::image()},
        .build = buildPictureOnly<kSRGBToLinear>,
    });
    // The list is assembled beforehand so that keys and defaults come from the arrays
    // buildToneCurve uses. The order is image, points 0 to 4, then the switch.
    std::vector<CIFilterInput> toneCurveInputs{CIFilterInput::image()};
    for (int i = 0; i < 5; ++i)
        toneCurveInputs.push_back(CIFilterInput::vector(kToneCurvePoints[i], QStringLiteral("Point %1").arg(i),
                                                        kCIAttributeTypeOffset, kToneCurveDefaults[i]));
    // Off by default, so a tone curve with untouched points still runs its kernel and limits
    // values to 0 to 1.
    toneCurveInputs.push_back(booleanInput(QStringLiteral("inputExtrapolate"), QStringLiteral("Extrapolate"), false));
    registry.add({
        .name = QStringLiteral("CIToneCurve"),
        .displayName = QStringLiteral("Tone Curve"),
        .categories = adjustmentCategories(),
        .inputs = toneCurveInputs,
        .build = buildToneCurve,
    });
    // As a worked case, amount 0.5 on a colour with max - min = 0.2 gives k = 1 + 0.5 * 0.8 = 1.4,
    // while a fully spread colour (max - min = 1) keeps k = 1.
    registry.add({
        .name = QStringLiteral("CIVibrance"),
        .displayName = QStringLiteral("Vibrance"),
        .categories = adjustmentCategories(),
        .inputs = {CIFilterInput::image(), scalarInput(kAmount, "Amount", 0.0).range(-1, 1).slider(-1, 1).identity(0)},
        .build = buildScalar<kVibrance, kAmount, 0>,
    });
    // The default white has all three components at 1, the case in which buildWhitePoint returns
    // the input.
    registry.add({
        .name = QStringLiteral("CIWhitePointAdjust"),
        .displayName = QStringLiteral("White Point Adjust"),
        .categories = adjustmentCategories(),
        .inputs = {CIFilterInput::image(),
                   CIFilterInput::color(QStringLiteral("inputColor"), QStringLiteral("Color"), CIColor(1, 1, 1, 1))},
        .build = buildWhitePoint,
    });
}

} // namespace imaging
