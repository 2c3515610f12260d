// The stylize filters (CICategoryStylize); the kernels are in StylizeKernels.cpp and
// CellKernels.cpp. The comic effect chains the CMYK halftone and the line overlay.
#include "imaging/CIFilterRegistry.h"
#include "imaging/filters/BlurStylizeSupport.h"
#include "imaging/filters/Compositing.h"
#include "imaging/filters/FilterFamilies.h"
#include "imaging/filters/HalftoneKernels.h"
#include "imaging/filters/StylizeKernels.h"

namespace imaging {

namespace {

using namespace blurstylize;

// Keys for the build functions. The registrations below spell "inputRadius" out again, so the two
// spellings must stay equal.
const QString kRadius = QStringLiteral("inputRadius");
const QString kMaskImage = QStringLiteral("inputMaskImage");

// The channel is a template argument, so one body serves both mask filters and each instantiation
// still has the plain signature that registration takes.
template <stylize::MaskChannel channel>
CIImagePtr buildMaskBlend(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey), background = in.image(kCIInputBackgroundImageKey);
    const CIImagePtr mask = in.image(kMaskImage);
    // All three pictures are required; a missing one gives a null result rather than a partial
    // blend.
    if (!image || !background || !mask)
        return nullptr;
    return stylize::blendWithMask(image, background, mask, channel);
}

// Bloom and gloom share this body and read the same two inputs; only the kind passed on to
// stylize::glow differs.
template <stylize::Glow kind>
CIImagePtr buildGlow(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    return stylize::glow(image, in.number(kRadius), in.number(QStringLiteral("inputIntensity")), kind);
}

CIImagePtr buildComic(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // Both layers are made from the source picture, so the lines follow its own edges and not
    // those of the halftone dots.
    const CIImagePtr colours = halftone::cmykHalftone(image, halftone::Screen{}, 1.0, 0.5);
    // The lines go over the colours, and the empty braces take the overlay's own default values.
    // Changing the defaults registered for CILineOverlay therefore does not change the comic
    // effect.
    return sourceOver(stylize::lineOverlay(image, {}), colours);
}

// The pixelations size their cells by inputScale, the crystals and dots by inputRadius.
enum class CellSize { Scale, Radius };

// The kernel is a template argument, so any function taking a picture, a centre and one size can
// become a filter without a wrapper of its own. The second argument says which input holds that
// size.
template <CIImagePtr (*cells)(const CIImagePtr&, double, double, double), CellSize size>
CIImagePtr buildCells(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const CIVector c = in.vector(QStringLiteral("inputCenter"));
    // The key chosen must be one that the filter registers: an instantiation with CellSize::Scale
    // needs inputScale among its inputs, the others inputRadius.
    return cells(image, c.X(), c.Y(), in.number(size == CellSize::Scale ? QStringLiteral("inputScale") : kRadius));
}

CIImagePtr buildDepthOfField(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const CIVector p0 = in.vector(QStringLiteral("inputPoint0")), p1 = in.vector(QStringLiteral("inputPoint1"));
    // Named fields keep the eight numbers apart. There are two radii: unsharpRadius belongs to the
    // unsharp mask, while radius comes from the plain inputRadius.
    stylize::DepthOfFieldValues v;
    v.x0 = p0.X();
    v.y0 = p0.Y();
    v.x1 = p1.X();
    v.y1 = p1.Y();
    v.saturation = in.number(QStringLiteral("inputSaturation"));
    v.unsharpRadius = in.number(QStringLiteral("inputUnsharpMaskRadius"));
    v.unsharpIntensity = in.number(QStringLiteral("inputUnsharpMaskIntensity"));
    v.radius = in.number(kRadius);
    return stylize::depthOfField(image, v);
}

CIImagePtr buildEdgeWork(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    return stylize::edgeWork(image, in.number(kRadius));
}

CIImagePtr buildEdges(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // This filter has an intensity and no radius, unlike the edge work filter above.
    return stylize::edges(image, in.number(QStringLiteral("inputIntensity")));
}

CIImagePtr buildHeightField(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    return stylize::heightFieldFromMask(image, in.number(kRadius));
}

CIImagePtr buildHighlightShadow(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The order is radius, shadow, highlight. All three are doubles, so a swap would compile, yet
    // the neutral values differ: 0 for the shadow and 1 for the highlight.
    return stylize::highlightShadowAdjust(image, in.number(kRadius), in.number(QStringLiteral("inputShadowAmount")),
                                          in.number(QStringLiteral("inputHighlightAmount")));
}

CIImagePtr buildLineOverlay(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The five numbers read here replace the struct's defaults, so for this filter the values
    // registered with its inputs are the ones that count.
    stylize::LineOverlayValues v;
    v.noiseLevel = in.number(QStringLiteral("inputNRNoiseLevel"));
    v.sharpness = in.number(QStringLiteral("inputNRSharpness"));
    v.edgeIntensity = in.number(QStringLiteral("inputEdgeIntensity"));
    v.threshold = in.number(QStringLiteral("inputThreshold"));
    v.contrast = in.number(QStringLiteral("inputContrast"));
    return stylize::lineOverlay(image, v);
}

CIImagePtr buildShadedMaterial(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    const CIImagePtr shading = in.image(QStringLiteral("inputShadingImage"));
    // The shading picture is as necessary as the source; without either there is no result.
    if (!image || !shading)
        return nullptr;
    return stylize::shadedMaterial(image, shading, in.number(QStringLiteral("inputScale")));
}

CIImagePtr buildSpotColor(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    std::array<stylize::SpotColorRange, 3> ranges;
    for (int k = 0; k < 3; ++k) {
        // Input names count from 1 and the array from 0: k = 0 reads inputCenterColor1,
        // inputReplacementColor1, inputCloseness1 and inputContrast1. spotColorInputs builds its
        // names in the same way, and the two must stay in step.
        const QString n = QString::number(k + 1);
        // The values fill the range by position: centre, replacement, closeness, contrast. The
        // last two are both numbers, so their order needs care.
        ranges[std::size_t(k)] = {in.color(QStringLiteral("inputCenterColor") + n),
                                  in.color(QStringLiteral("inputReplacementColor") + n),
                                  in.number(QStringLiteral("inputCloseness") + n),
                                  in.number(QStringLiteral("inputContrast") + n)};
    }
    return stylize::spotColor(image, ranges);
}

CIImagePtr buildSpotLight(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    stylize::SpotLightValues v;
    const CIVector pos = in.vector(QStringLiteral("inputLightPosition"));
    const CIVector at = in.vector(QStringLiteral("inputLightPointsAt"));
    // Both points are three-dimensional, so each is copied by index; the registered defaults
    // supply three components for each.
    for (int i = 0; i < 3; ++i) {
        v.position[i] = pos.valueAtIndex(i);
        v.pointsAt[i] = at.valueAtIndex(i);
    }
    v.brightness = in.number(QStringLiteral("inputBrightness"));
    v.concentration = in.number(QStringLiteral("inputConcentration"));
    v.color = in.color(QStringLiteral("inputColor"));
    return stylize::spotLight(image, v);
}

// The spot colour defaults (documented as sRGB values): a dark, a rose and a skin range.
struct SpotDefaults {
    // The field order matters, as the table below fills the entries by position.
    CIColor center, replacement;
    double closeness, contrast;
};
// Entry k supplies the defaults of the inputs numbered k + 1. The loops over the ranges use a
// fixed count of 3, so adding an entry also means changing them and the array in buildSpotColor.
const SpotDefaults kSpotDefaults[3] = {
    {CIColor(0.0784, 0.0627, 0.0706), CIColor(0.4392, 0.1961, 0.1843), 0.22, 0.98},
    {CIColor(0.5255, 0.3059, 0.3451), CIColor(0.9137, 0.5608, 0.5059), 0.15, 0.98},
    {CIColor(0.9216, 0.4549, 0.3333), CIColor(0.9098, 0.7529, 0.6078), 0.5, 0.99},
};

// Builds the list in a loop because the three ranges differ only in number and defaults: the
// picture comes first, then four inputs per range, 13 in all.
std::vector<CIFilterInput> spotColorInputs()
{
    std::vector<CIFilterInput> inputs{CIFilterInput::image()};
    for (int k = 0; k < 3; ++k) {
        const QString n = QString::number(k + 1);
        const SpotDefaults& d = kSpotDefaults[k];
        inputs.push_back(CIFilterInput::color("inputCenterColor" + n, "Center Color " + n, d.center));
        inputs.push_back(CIFilterInput::color("inputReplacementColor" + n, "Replacement Color " + n, d.replacement));
        // Closeness has a slider that ends at 0.5, which is also the third range's default, but no
        // maximum is set on the input itself.
        inputs.push_back(CIFilterInput::number("inputCloseness" + n, "Closeness " + n, kCIAttributeTypeScalar,
                                               d.closeness)
                             .min(0)
                             .slider(0, 0.5));
        inputs.push_back(CIFilterInput::number("inputContrast" + n, "Contrast " + n, kCIAttributeTypeScalar, d.contrast)
                             .min(0)
                             .slider(0, 1));
    }
    return inputs;
}

} // namespace

// Describes every stylize filter to the registry: its names, its inputs with defaults and limits,
// its categories and the function that builds its result. The build functions find inputs by name,
// so the order within a list does not affect them, but each name they read has to appear there.
void registerStylizeFilters(FilterRegistry& registry)
{
    // These descriptions are made once and copied into each list that uses them.
    const CIFilterInput image = CIFilterInput::image();
    const CIFilterInput background =
        CIFilterInput::image(kCIInputBackgroundImageKey, QStringLiteral("Background Image"));
    const CIFilterInput maskImage = CIFilterInput::image(kMaskImage, QStringLiteral("Mask Image"));
    const QStringList categories = categoriesOf(kCICategoryStylize);
    // The list is taken by value so that it can be moved into the registry entry. The categories
    // are passed each time because two filters use a different list from the rest.
    auto add = [&](const char* name, const char* displayName, std::vector<CIFilterInput> inputs, CIFilterBuild build,
                   const QStringList& cats) {
        registry.add({.name = QLatin1String(name), .displayName = QLatin1String(displayName), .categories = cats,
                      .inputs = std::move(inputs), .build = build});
    };
    // The two mask filters take the same inputs and differ only in the mask channel they read:
    // alpha here, green in the next.
    add("CIBlendWithAlphaMask", "Blend With Alpha Mask", {image, background, maskImage},
        buildMaskBlend<stylize::MaskChannel::Alpha>, categories);
    add("CIBlendWithMask", "Blend With Mask", {image, background, maskImage}, buildMaskBlend<stylize::MaskChannel::Green>,
        categories);
    // An intensity of 0 is marked as the identity, the setting at which the filter is meant to
    // leave the picture alone; the default of 0.5 has a visible effect.
    add("CIBloom", "Bloom",
        {image, distance("inputRadius", "Radius", 10).min(0).slider(0, 100),
         scalar("inputIntensity", "Intensity", 0.5).min(0).slider(0, 1).identity(0)},
        buildGlow<stylize::Glow::Bloom>, categories);
    add("CIComicEffect", "Comic Effect", {image}, buildComic, categories);
    // The minimum of 1 keeps the cell size away from zero; the other cell filters below set the
    // same limit on their radius or scale.
    add("CICrystallize", "Crystallize", {image, distance("inputRadius", "Radius", 20).min(1).slider(1, 100), center()},
        buildCells<stylize::crystallize, CellSize::Radius>, categories);
    // The default points lie 300 apart on a horizontal line at y = 300. The three unsharp and
    // radius settings are plain scalars here, although other filters register their radius as a
    // distance.
    add("CIDepthOfField", "Depth of Field",
        {image,
         CIFilterInput::vector(QStringLiteral("inputPoint0"), QStringLiteral("Point 0"), kCIAttributeTypePosition,
                               CIVector{0, 300}),
         CIFilterInput::vector(QStringLiteral("inputPoint1"), QStringLiteral("Point 1"), kCIAttributeTypePosition,
                               CIVector{300, 300}),
         scalar("inputSaturation", "Saturation", 1.5).min(0).slider(0, 10),
         scalar("inputUnsharpMaskRadius", "Unsharp Mask Radius", 2.5).min(0).slider(0, 10),
         scalar("inputUnsharpMaskIntensity", "Unsharp Mask Intensity", 0.5).min(0).slider(0, 10),
         scalar("inputRadius", "Radius", 6).min(0).slider(0, 30)},
        buildDepthOfField, categories);
    add("CIEdgeWork", "Edge Work", {image, distance("inputRadius", "Radius", 3).min(0).slider(0, 20)}, buildEdgeWork,
        categories);
    add("CIEdges", "Edges", {image, scalar("inputIntensity", "Intensity", 1).min(0).slider(0, 10)}, buildEdges,
        categories);
    // The inputs repeat those of CIBloom, defaults included, because both filters go through
    // buildGlow.
    add("CIGloom", "Gloom",
        {image, distance("inputRadius", "Radius", 10).min(0).slider(0, 100),
         scalar("inputIntensity", "Intensity", 0.5).min(0).slider(0, 1).identity(0)},
        buildGlow<stylize::Glow::Gloom>, categories);
    add("CIHeightFieldFromMask", "Height Field From Mask",
        {image, distance("inputRadius", "Radius", 10).min(0).slider(0, 300)}, buildHeightField, categories);
    add("CIHexagonalPixellate", "Hexagonal Pixelate",
        {image, center(), distance("inputScale", "Scale", 8).min(1).slider(1, 100)},
        buildCells<stylize::hexagonalPixellate, CellSize::Scale>, categories);
    // The defaults are the identity values, so the filter starts out neutral. The highlight slider
    // begins at 0.3, but the range accepts values down to 0.
    add("CIHighlightShadowAdjust", "Highlight and Shadow Adjust",
        {image, scalar("inputRadius", "Radius", 0).min(0).slider(0, 10),
         scalar("inputShadowAmount", "Shadow Amount", 0).range(-1, 1).slider(-1, 1).identity(0),
         scalar("inputHighlightAmount", "Highlight Amount", 1).range(0, 1).slider(0.3, 1).identity(1)},
        buildHighlightShadow, categories);
    // Contrast has a minimum of 0.25 rather than 0, and the categories come from
    // reversedStylizeCategories() instead of the shared list.
    add("CILineOverlay", "Line Overlay",
        {image, scalar("inputNRNoiseLevel", "NR Noise Level", 0.07).min(0).slider(0, 0.1),
         scalar("inputNRSharpness", "NR Sharpness", 0.71).min(0).slider(0, 2),
         scalar("inputEdgeIntensity", "Edge Intensity", 1).min(0).slider(0, 200),
         scalar("inputThreshold", "Threshold", 0.1).min(0).slider(0, 1),
         scalar("inputContrast", "Contrast", 50).min(0.25).slider(0.25, 200)},
        buildLineOverlay, reversedStylizeCategories());
    add("CIPixellate", "Pixelate", {image, center(), distance("inputScale", "Scale", 8).min(1).slider(1, 100)},
        buildCells<stylize::pixellate, CellSize::Scale>, categories);
    add("CIPointillize", "Pointillize", {image, distance("inputRadius", "Radius", 20).min(1).slider(1, 100), center()},
        buildCells<stylize::pointillize, CellSize::Radius>, categories);
    // The shading picture has its own key, which buildShadedMaterial reads by the same spelling. A
    // scale of 0 is allowed here, unlike the scale of the pixelations.
    add("CIShadedMaterial", "Shaded Material",
        {image, CIFilterInput::image(QStringLiteral("inputShadingImage"), QStringLiteral("Shading Image")),
         distance("inputScale", "Scale", 10).min(0).slider(0, 200)},
        buildShadedMaterial, categories);
    // The inputs come from spotColorInputs so that their numbered names are generated instead of
    // written out 12 times.
    add("CISpotColor", "Spot Color", spotColorInputs(), buildSpotColor, reversedStylizeCategories());
    // By default the light stands at height 150 and points at (200, 200) on the plane z = 0. The
    // concentration's minimum of 0.001 keeps it above zero.
    add("CISpotLight", "Spot Light",
        {image,
         CIFilterInput::vector(QStringLiteral("inputLightPosition"), QStringLiteral("Light Position"),
                               kCIAttributeTypePosition3, CIVector{400, 600, 150}),
         CIFilterInput::vector(QStringLiteral("inputLightPointsAt"), QStringLiteral("Light Points At"),
                               kCIAttributeTypePosition3, CIVector{200, 200, 0}),
         distance("inputBrightness", "Brightness", 3).min(0).slider(0, 10),
         scalar("inputConcentration", "Concentration", 0.1).min(0.001).slider(0.001, 1.5),
         CIFilterInput::color(QStringLiteral("inputColor"), QStringLiteral("Color"), CIColor(1, 1, 1, 1),
                              kCIAttributeTypeOpaqueColor)},
        buildSpotLight, categories);
}

} // namespace imaging
