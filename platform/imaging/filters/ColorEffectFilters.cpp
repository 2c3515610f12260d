// Colour-effect filters (CICategoryColorEffect) other than the fixed looks: per-pixel colour
// kernels over the input's extent (CIColorMap also reads its gradient); the math is in
// ColorEffectMath.h.
#include "imaging/CIFilterRegistry.h"
#include "imaging/filters/ColorEffectMath.h"
#include "imaging/filters/ColorFilterSupport.h"
#include "imaging/filters/FilterFamilies.h"

#include <cmath>

namespace imaging {

namespace {

using namespace pixelmath;
using namespace colorfilters;

// ---------------------------------------------------------------- kernels

const CIColorKernel<ColorCrossPolynomialParams> kCrossPolynomial(
    "colorCrossPolynomial",
    [](const CIColorSpan& s, const ColorCrossPolynomialParams& p) { colorCrossPolynomial(p, s.in[0], s.out, s.count); });
const CIColorKernel<> kInvert("colorInvert",
                              [](const CIColorSpan& s, const CINoParams&) { colorInvert(s.in[0], s.out, s.count); });

// The colour is kept as a CIColor rather than an RGB because its conversion needs the span, which
// exists only once the kernel runs.
struct MonochromeArgs {
    CIColor color;
    float intensity;
};
const CIColorKernel<MonochromeArgs> kMonochrome("colorMonochrome", [](const CIColorSpan& s, const MonochromeArgs& p) {
    colorMonochrome(matchedRGB(s, p.color), p.intensity, s.in[0], s.out, s.count);
});
const CIColorKernel<float> kPosterize("colorPosterize", [](const CIColorSpan& s, const float& levels) {
    colorPosterize(levels, s.in[0], s.out, s.count);
});

// Both colours wait unconverted for the same reason as in MonochromeArgs; their alpha travels with
// them.
struct FalseColorArgs {
    CIColor color0, color1;
};
const CIColorKernel<FalseColorArgs> kFalseColor("falseColor", [](const CIColorSpan& s, const FalseColorArgs& p) {
    // Joins the converted RGB to the colour's own alpha, which needs no colour conversion. The
    // components are not multiplied by alpha here, so falseColor receives straight colours
    // although they are held in a CIPixel.
    auto straight = [&](const CIColor& c) {
        const RGB rgb = matchedRGB(s, c);
        return CIPixel{rgb.r, rgb.g, rgb.b, float(c.alpha())};
    };
    falseColor(straight(p.color0), straight(p.color1), s.in[0], s.out, s.count);
});
const CIColorKernel<> kMaskToAlpha("maskToAlpha",
                                   [](const CIColorSpan& s, const CINoParams&) { maskToAlpha(s.in[0], s.out, s.count); });
const CIColorKernel<> kMaximumComponent(
    "maximumComponent", [](const CIColorSpan& s, const CINoParams&) { maximumComponent(s.in[0], s.out, s.count); });
const CIColorKernel<> kMinimumComponent(
    "minimumComponent", [](const CIColorSpan& s, const CINoParams&) { minimumComponent(s.in[0], s.out, s.count); });
const CIColorKernel<float> kSepia("sepiaTone", [](const CIColorSpan& s, const float& intensity) {
    sepiaTone(intensity, s.in[0], s.out, s.count);
});
const CIColorKernel<VignetteParams> kVignette("vignette", [](const CIColorSpan& s, const VignetteParams& p) {
    // s.x and s.y are the whole-number position of the span's first pixel, and adding 0.5 gives
    // its centre: pixel (10, 4) is shaded as (10.5, 4.5). Without it the shading would sit half a
    // pixel off.
    vignette(p, float(s.x) + 0.5f, float(s.y) + 0.5f, s.in[0], s.out, s.count);
});
const CIColorKernel<VignetteEffectParams> kVignetteEffect(
    "vignetteEffect", [](const CIColorSpan& s, const VignetteEffectParams& p) {
        // The same pixel-centre coordinates as for kVignette, here measured against the centre
        // given by inputCenter.
        vignetteEffect(p, float(s.x) + 0.5f, float(s.y) + 0.5f, s.in[0], s.out, s.count);
    });

// CIColorMap reads the bottom row of its gradient's pixels directly: input 0 is the
// picture (read where each output pixel lies), input 1 the gradient.
struct ColorMapArgs {
    // buildColorMap rejects an empty extent before filling this in, so the row has at least one
    // pixel and the width computed in colorMapRegion cannot be negative.
    PixelRect gradient; // the gradient's pixels; its row y0 is the one used
};

// Tells which area of each input a destination needs. The picture is needed only where the output
// lies; the gradient's whole row is needed whatever the destination, since any pixel may map to
// any place on it. For a gradient with x from 0 to 256 and y0 = 0, the result starts at (0.5, 0.5)
// with width 255 and height 0, reaching from the first pixel centre to the last.
QRectF colorMapRegion(int index, const QRectF& destination, const ColorMapArgs& p)
{
    if (index == 0)
        return destination;
    // The centres of the row's pixels.
    return QRectF(p.gradient.x0 + 0.5, p.gradient.y0 + 0.5, p.gradient.width() - 1, 0.0);
}

// Fetches the gradient row once per tile, then for each line copies the picture's pixels to the
// output and recolours them there.
void colorMapTile(const CIKernelTile& t, const ColorMapArgs& p)
{
    // The gradient's pixels are addressed directly, without interpolation by the sampler; g.rect
    // says which pixels the view holds, in the same coordinates as p.gradient.
    const PixelView& g = t.sampler(1).pixels();
    // One pixel high: the upper bounds of a PixelRect are exclusive, so y0 + 1 ends the row.
    const PixelRect row{p.gradient.x0, p.gradient.y0, p.gradient.x1, p.gradient.y0 + 1};
    GradientRow gradient;
    // The whole row must be present before a pointer into it is formed. If it is not, gradient
    // stays as default-constructed and colorMap gets that, rather than reading past the view.
    if (g.rect.contains(row))
        gradient = {g.row(row.y0) + (row.x0 - g.rect.x0), row.width()};
    const CISamplerView& image = t.sampler(0);
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        // Output lines are addressed by absolute y, while out itself is indexed from 0 at the
        // tile's left edge; hence t.rect.x0 + i when reading the picture.
        CIPixel* out = t.row(y);
        const int w = t.rect.width();
        for (int i = 0; i < w; ++i)
            out[i] = image.pixel(t.rect.x0 + i, y);
        // Works in place: out is both source and destination, so colorMap has to finish reading a
        // pixel before it overwrites it.
        colorMap(gradient, out, out, w);
    }
}

// colorMapRegion and colorMapTile must stay in step: a tile that reads beyond the region declared
// for an input could find those pixels absent.
const CIKernel<ColorMapArgs> kColorMap("colorMap", colorMapTile, colorMapRegion);

// ---------------------------------------------------------------- builds

CIImagePtr buildCrossPolynomial(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    ColorCrossPolynomialParams p;
    // Three rows of ten coefficients, for red, green and blue; there is no input for alpha.
    p.channels = {components<10>(in.vector(QStringLiteral("inputRedCoefficients"))),
                  components<10>(in.vector(QStringLiteral("inputGreenCoefficients"))),
                  components<10>(in.vector(QStringLiteral("inputBlueCoefficients")))};
    // The default coefficients of ColorCrossPolynomialParams count as the identity, so equality
    // with them skips the kernel.
    if (p.channels == ColorCrossPolynomialParams{}.channels)
        return image;
    return applyPerPixel(kCrossPolynomial, image, p);
}

CIImagePtr buildColorMap(const CIFilterValues& in)
{
    // Both pictures are fetched first because either one being absent leaves nothing to build.
    // gradient is not const, as it may be replaced by a cropped version below.
    const CIImagePtr image = in.image(kCIInputImageKey);
    CIImagePtr gradient = in.image(QStringLiteral("inputGradientImage"));
    if (!image || !gradient)
        return nullptr;
    // A gradient without bounds (a constant colour, say) is read over its unit square.
    if (!CIRectIsFinite(gradient->extent()) || CIRectIsInfinite(gradient->extent()))
        gradient = gradient->imageByCroppingToRect(QRectF(0, 0, 1, 1));
    // Taken after the crop, so it is bounded. An unbounded gradient image is reduced to the unit
    // square from (0, 0) to (1, 1).
    const PixelRect pixels = gradient->pixelExtent();
    // A gradient without pixels gives an empty image, unlike a missing gradient, which gives null.
    if (pixels.isEmpty())
        return CIImage::emptyImage();
    // The output covers the picture's extent; the gradient's size has no effect on it. The sampler
    // order fixes the indices used in colorMapRegion and colorMapTile: 0 for the picture, 1 for
    // the gradient.
    return kColorMap.apply(image->extent(), {CISampler(image), CISampler(gradient)}, ColorMapArgs{pixels});
}

CIImagePtr buildMonochrome(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const double intensity = in.number(QStringLiteral("inputIntensity"));
    // Tested before the colour is read, since at zero intensity the colour makes no difference to
    // the result.
    if (intensity == 0.0)
        return image;
    return applyPerPixel(kMonochrome, image, MonochromeArgs{in.color(QStringLiteral("inputColor")), toFloat(intensity)});
}

CIImagePtr buildPosterize(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // Posterizing has no level count treated as an identity, so the kernel is applied for every
    // value.
    return applyPerPixel(kPosterize, image, toFloat(in.number(QStringLiteral("inputLevels"))));
}

CIImagePtr buildFalseColor(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    return applyPerPixel(kFalseColor, image,
                         FalseColorArgs{in.color(QStringLiteral("inputColor0")), in.color(QStringLiteral("inputColor1"))});
}

CIImagePtr buildSepia(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const double intensity = in.number(QStringLiteral("inputIntensity"));
    if (intensity == 0.0)
        return image;
    return applyPerPixel(kSepia, image, toFloat(intensity));
}

CIImagePtr buildVignette(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The extent supplies both the centre and the scale of the shading, so cropping the image
    // beforehand moves and resizes the vignette.
    const QRectF e = image->extent();
    const double intensity = in.number(QStringLiteral("inputIntensity"));
    // The shape comes from the extent: without a finite one there is nothing to shade.
    if (intensity == 0.0 || CIRectIsEmpty(e) || CIRectIsInfinite(e) || !CIRectIsFinite(e))
        return image;
    VignetteParams p;
    // In the same coordinates as the pixel centres the kernel passes: an extent of 400 by 300 at
    // (10, 20) has its centre at (210, 170).
    p.centerX = toFloat(e.center().x());
    p.centerY = toFloat(e.center().y());
    // The distance from the centre to a corner. For 400 by 300 the diagonal is 500, so this is
    // 250.
    p.halfDiagonal = toFloat(0.5 * std::hypot(e.width(), e.height()));
    p.radius = toFloat(in.number(QStringLiteral("inputRadius")));
    p.intensity = toFloat(intensity);
    return applyPerPixel(kVignette, image, p);
}

// Unlike buildVignette, this takes centre and radius from the inputs and never looks at the
// extent, so an unbounded image can be shaded too.
CIImagePtr buildVignetteEffect(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const CIVector center = in.vector(QStringLiteral("inputCenter"));
    VignetteEffectParams p;
    p.centerX = toFloat(center.X());
    p.centerY = toFloat(center.Y());
    p.radius = toFloat(in.number(QStringLiteral("inputRadius")));
    p.intensity = toFloat(in.number(QStringLiteral("inputIntensity")));
    p.falloff = toFloat(in.number(QStringLiteral("inputFalloff")));
    // Negative intensities are valid and go to the kernel; only zero returns the image as it was.
    if (p.intensity == 0.0f)
        return image;
    return applyPerPixel(kVignetteEffect, image, p);
}

// CISepiaTone is the one effect here that asks for the XMP-serializable category.
QStringList effectCategories(bool xmpSerializable = false)
{
    return colorCategories(kCICategoryColorEffect, ListingOrder::Later, xmpSerializable);
}

// The vignettes depend on the position, so they are not for non-square pixels.
QStringList vignetteCategories()
{
    // The last false marks the filters as unsuitable for non-square pixels. The one before it is
    // the XMP flag, which has to be written out to reach the fourth argument.
    return colorCategories(kCICategoryColorEffect, ListingOrder::Later, false, false);
}

// Makes a default of ten coefficients that are zero apart from a 1 at index `one`. The index is
// not checked, so it must lie in 0 to 9; 1 gives (0, 1, 0, 0, 0, 0, 0, 0, 0, 0).
CIFilterInput coefficients(const char* key, const char* displayName, int one)
{
    std::vector<double> v(10, 0.0);
    v[std::size_t(one)] = 1.0;
    return CIFilterInput::vector(QLatin1String(key), QLatin1String(displayName), QString(), CIVector(v));
}

// Saves the string conversions for colour inputs. The type needs stating only where it differs
// from the plain colour type, as for CIColorMonochrome.
CIFilterInput color(const char* key, const char* displayName, const CIColor& c,
                    const QString& type = kCIAttributeTypeColor)
{
    return CIFilterInput::color(QLatin1String(key), QLatin1String(displayName), c, type);
}

} // namespace

// Adds the effects to the registry in the order written. Keys are repeated as literals in the
// builds, so renaming an input means changing both places.
void registerColorEffectFilters(FilterRegistry& registry)
{
    // The 1 sits at index 0 for red, 1 for green and 2 for blue, so each output component starts
    // from a different single term.
    registry.add({
        .name = QStringLiteral("CIColorCrossPolynomial"),
        .displayName = QStringLiteral("Color Cross Polynomial"),
        .categories = effectCategories(),
        .inputs = {CIFilterInput::image(), coefficients("inputRedCoefficients", "Red Coefficients", 0),
                   coefficients("inputGreenCoefficients", "Green Coefficients", 1),
                   coefficients("inputBlueCoefficients", "Blue Coefficients", 2)},
        .build = buildCrossPolynomial,
    });
    registry.add({
        .name = QStringLiteral("CIColorInvert"),
        .displayName = QStringLiteral("Color Invert"),
        .categories = effectCategories(),
        .inputs = {CIFilterInput::image()},
        .build = buildPictureOnly<kInvert>,
    });
    // Prepared outside the record because its type is changed after construction, from that of an
    // ordinary image input to a gradient.
    CIFilterInput gradient = CIFilterInput::image(QStringLiteral("inputGradientImage"), QStringLiteral("Gradient Image"));
    gradient.type = kCIAttributeTypeGradient;
    registry.add({
        .name = QStringLiteral("CIColorMap"),
        .displayName = QStringLiteral("Color Map"),
        .categories = effectCategories(),
        .inputs = {CIFilterInput::image(), gradient},
        .build = buildColorMap,
    });
    // Intensity defaults to 1, so the filter takes effect without any setting; identity(0) names
    // the value at which buildMonochrome returns the input.
    registry.add({
        .name = QStringLiteral("CIColorMonochrome"),
        .displayName = QStringLiteral("Color Monochrome"),
        .categories = effectCategories(),
        .inputs = {CIFilterInput::image(),
                   color("inputColor", "Color", CIColor(0.6, 0.45, 0.3, 1.0), kCIAttributeTypeOpaqueColor),
                   scalarInput("inputIntensity", "Intensity", 1.0).min(0).slider(0, 1).identity(0)},
        .build = buildMonochrome,
    });
    // No identity is declared, in line with buildPosterize having no shortcut. The lower bound is
    // 1 although the slider starts at 2.
    registry.add({
        .name = QStringLiteral("CIColorPosterize"),
        .displayName = QStringLiteral("Color Posterize"),
        .categories = effectCategories(),
        .inputs = {CIFilterInput::image(), scalarInput("inputLevels", "Levels", 6.0).min(1).slider(2, 30)},
        .build = buildPosterize,
    });
    // The keys count from 0 but the displayed names from 1: inputColor0 is shown as "Color 1".
    registry.add({
        .name = QStringLiteral("CIFalseColor"),
        .displayName = QStringLiteral("False Color"),
        .categories = effectCategories(),
        .inputs = {CIFilterInput::image(), color("inputColor0", "Color 1", CIColor(0.3, 0.0, 0.0, 1.0)),
                   color("inputColor1", "Color 2", CIColor(1.0, 0.9, 0.8, 1.0))},
        .build = buildFalseColor,
    });
    registry.add({
        .name = QStringLiteral("CIMaskToAlpha"),
        .displayName = QStringLiteral("Mask to Alpha"),
        .categories = effectCategories(),
        .inputs = {CIFilterInput::image()},
        .build = buildPictureOnly<kMaskToAlpha>,
    });
    registry.add({
        .name = QStringLiteral("CIMaximumComponent"),
        .displayName = QStringLiteral("Maximum Component"),
        .categories = effectCategories(),
        .inputs = {CIFilterInput::image()},
        .build = buildPictureOnly<kMaximumComponent>,
    });
    registry.add({
        .name = QStringLiteral("CIMinimumComponent"),
        .displayName = QStringLiteral("Minimum Component"),
        .categories = effectCategories(),
        .inputs = {CIFilterInput::image()},
        .build = buildPictureOnly<kMinimumComponent>,
    });
    registry.add({
        .name = QStringLiteral("CISepiaTone"),
        .displayName = QStringLiteral("Sepia Tone"),
        .categories = effectCategories(true),
        .inputs = {CIFilterInput::image(), scalarInput("inputIntensity", "Intensity", 1.0).min(0).slider(0, 1).identity(0)},
        .build = buildSepia,
    });
    // Intensity defaults to 0, so buildVignette returns the image untouched until it is set. The
    // radius is a factor from 0 to 2, not a length in pixels.
    registry.add({
        .name = QStringLiteral("CIVignette"),
        .displayName = QStringLiteral("Vignette"),
        .categories = vignetteCategories(),
        .inputs = {CIFilterInput::image(),
                   scalarInput("inputIntensity", "Intensity", 0.0).range(-1, 1).slider(-1, 1).identity(0),
                   scalarInput("inputRadius", "Radius", 1.0).range(0, 2).slider(0, 2)},
        .build = buildVignette,
    });
    // Here intensity defaults to 1, so the effect shows at once. Centre and radius are a position
    // and a distance in image coordinates, and the radius has no upper bound beyond the slider's
    // 2000.
    registry.add({
        .name = QStringLiteral("CIVignetteEffect"),
        .displayName = QStringLiteral("Vignette Effect"),
        .categories = vignetteCategories(),
        .inputs = {CIFilterInput::image(),
                   CIFilterInput::vector(QStringLiteral("inputCenter"), QStringLiteral("Center"),
                                         kCIAttributeTypePosition, CIVector{150.0, 150.0}),
                   CIFilterInput::number(QStringLiteral("inputRadius"), QStringLiteral("Radius"),
                                         kCIAttributeTypeDistance, 150.0)
                       .min(0)
                       .slider(0, 2000),
                   scalarInput("inputIntensity", "Intensity", 1.0).range(-1, 1).slider(-1, 1).identity(0),
                   scalarInput("inputFalloff", "Falloff", 0.5).range(0, 1).slider(0, 1)},
        .build = buildVignetteEffect,
    });
}

} // namespace imaging
