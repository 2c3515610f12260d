/*
 * Holds the fixed filter categories as plain data and hands out one shared, read-only copy. Small
 * helpers each fill a Row for one kind of entry; makeCategories adjusts the few rows that need
 * more than a helper offers and lists everything by category; fixedCategories builds the result on
 * first use. No platform test, translation or registration runs here: a row only carries its Shown
 * condition, its localised flag and its function pointer for the code that reads the table. Names
 * and identifiers are pointers to string literals, so rows can be copied freely.
 */
#include "FilterCatalogTables.h"

#include "filters/OwnFilters.h"

namespace FilterCatalog::tables {

namespace {

// A panel built from the filter's attribute descriptions.
Row built(const char* name, const char* identifier, int style, Shown shown = Shown::Always, bool multiPoints = false)
{
    // The string tag "50" is what marks such a row; defaults, maximum and bits stay empty unless
    // the caller sets them on the returned Row. Designated initialisers must follow the order in
    // which Row declares its fields, so reordering that struct stops these helpers from compiling.
    return {.name = name, .identifier = identifier, .style = style, .tag = tag50, .multiPoints = multiPoints,
            .shown = shown};
}

// Fixed numeric rows: no tag (or the given one), with defaults and maybe a maximum.
Row fixedRows(const char* name, const char* identifier, int style, std::vector<double> defaults, Tag t = noTag,
              std::optional<double> max = {})
{
    // An omitted maximum and a maximum of 0 are different: Color Invert leaves the optional empty,
    // while Crop passes 0 and so holds a value. The same goes for the tag, where noTag is absent
    // and tag(0) is present with the value 0. Rows made here are shown on every platform unless
    // the caller changes the field afterwards, as is done for Sobel.
    return {.name = name, .identifier = identifier, .style = style, .tag = t, .defaults = std::move(defaults),
            .max = max};
}

// Wraps a row from built or fixedRows, so that either kind of panel can belong to one of the
// program's own filters. The row is taken by value, and the changed copy is returned.
Row own(Row row, RegisterOwnFilter registerOwn)
{
    // Only the address is stored; building the table registers nothing.
    row.registerOwn = registerOwn;
    return row;
}

// The tag and the group tag are separate values, and neither identifies a group alone: Rectangular
// Tiles and Kaleidoscope Tiles share tag 32 but have group tags 1 and 2. Photo Effects and Blur
// even share the pair 33 and 3, so only the name and identifier tell those two apart.
Row group(const char* name, const char* identifier, int style, int t, int groupTag, std::vector<Row> members,
          Shown shown = Shown::Always, bool localised = false)
{
    // The condition and the localised flag apply to the group row alone. Members keep their own
    // fields, so the photo effects stay at Shown::Always although their group asks for
    // MountainLion.
    return {.name = name, .identifier = identifier, .style = style, .tag = tag(t), .shown = shown,
            .localised = localised, .members = std::move(members), .groupTag = groupTag};
}

// A member row for the Photo Effects group, carrying the same tag 33 as the group.
Row photoEffect(const char* name, const char* identifier)
{
    // The three zeros and the maximum of 0 are stored values, not absent ones: the defaults list
    // has three elements and the optional is filled.
    return {.name = name, .identifier = identifier, .style = 0, .tag = tag(33), .defaults = {0, 0, 0}, .max = 0};
}

// A member row for the Blur group. Only the first default varies; the other two are padded with 0
// to keep three values, so Gaussian Blur becomes {7, 0, 0} with a maximum of 15.
Row blur(const char* name, const char* identifier, double defaultValue, double max)
{
    return {.name = name, .identifier = identifier, .style = 0, .tag = tag(33), .defaults = {defaultValue, 0, 0},
            .max = max};
}

// A member row for the tile groups. It takes a complete Tag rather than a number because one
// member needs the string form, and an optional maximum because that same member has none.
Row tile(const char* name, const char* identifier, Tag t, std::vector<double> defaults, std::optional<double> max)
{
    // The maximum does not bound all the defaults: Fourfold Reflected stores {0, 100, 100} beside
    // 3.14. Tile names are marked as localised whatever their group's own flag says.
    return {.name = name, .identifier = identifier, .style = 1, .tag = t, .defaults = std::move(defaults),
            .max = max, .localised = true};
}

// Rows that need a field no helper parameter covers are prepared as locals first and then named in
// the big list, which copies them. The sorted flag of a category is only recorded; the rows stay
// in the order written here.
std::vector<Category> makeCategories()
{
    using S = Shown;
    // built has no parameter for the localised flag, so it is set on the finished row.
    Row lanczos = built("Lanczos Scale", "CILanczosScaleTransform", 0);
    lanczos.localised = true;
    // Unlike the other rows from built that are listed under Style, this one also gets defaults, a
    // maximum and bits, while keeping the string tag "50".
    Row shading = own(built("OV Shaded Materials", "CIFShadingFilter", 0), OwnFilters::registerShading);
    shading.defaults = {15, 0, 0};
    shading.max = 15;
    // Assigning 0 fills the optional, which a reader can tell from a row that has no bits at all.
    shading.bits = 0;
    // The tag is given as tag(0) so that it is present; leaving the argument out would give noTag.
    // The maximum 20 equals the largest of the three defaults.
    Row net = own(fixedRows("OV Net Distortion", "CIFNetDistortion", 0, {8, 5, 20}, tag(0), 20),
                  OwnFilters::registerNetDistortion);
    net.bits = 0;
    Row sobel = own(fixedRows("OV Sobel", "CIFSobel", 0, {1, 0, 0}, tag(0), 10), OwnFilters::registerSobel);
    sobel.bits = 0;
    // The only row with the inverted condition: it is meant for platforms where the ElCapitan
    // answer is false.
    sobel.shown = S::NotElCapitan;
    // Shown::Always is spelled out merely to reach the localised parameter behind it. The two
    // members share the tag 31 and the maximum, but their second defaults differ: 100 against
    // 1.57.
    Row acute = group("Acute Angle Tiles", "AcuteAngleTiles", 1, 31, 1,
                      {tile("Fourfold Reflected", "CIFourfoldReflectedTile", tag(31), {0, 100, 100}, 3.14),
                       tile("Fourfold Translated", "CIFourfoldTranslatedTile", tag(31), {0, 1.57, 100}, 3.14)},
                      S::Always, true);
    // Tag 32 is shared with the kaleidoscope group below; group tag 1 keeps the two apart.
    Row rectangular = group("Rectangular Tiles", "TiledTextures", 1, 32, 1,
                            {tile("Fourfold Rotated", "CIFourfoldRotatedTile", tag(32), {0, 100, 100}, 3.14),
                             tile("Glide Reflected", "CIGlideReflectedTile", tag(32), {0, 100, 0}, 3.14)},
                            S::Always, true);
    // The group leaves its own localised flag false although its members, made by tile, have it
    // set. Twelvefold Reflected is the exception among them: its tag is the string "32", its
    // defaults list is empty and its maximum is absent, so a reader must not index its defaults
    // blindly.
    Row kaleidoscopeTiles = group("Kaleidoscope Tiles", "ReflectedTextures", 1, 32, 2,
                                  {tile("Eightfold Reflected", "CIEightfoldReflectedTile", tag(32), {0, 100, 0}, 3.14),
                                   tile("Twelvefold Reflected", "CITwelvefoldReflectedTile", tagString(32), {}, {}),
                                   tile("Sixfold Reflected", "CISixfoldReflectedTile", tag(32), {0, 100, 0}, 3.14),
                                   tile("Sixfold Rotated", "CISixfoldRotatedTile", tag(32), {0, 100, 0}, 3.14),
                                   tile("Triangle Tile", "CITriangleTile", tag(32), {0, 100, 0}, 3.14)});

    // The outer order is the display order of the categories. Each begins with its name and sorted
    // flag, and only Crop, with its single row, has the flag false. Where a row sets multiPoints,
    // its condition has to be written out first, even when it is Always, since the arguments are
    // positional. Median shows the barest form: no tag, no defaults and no maximum.
    return {
        {"Crop", false, {fixedRows("Crop", "Crop", 255, {0, 0, 0}, tag(1), 0)}},
        {"Transform",
         true,
         {built("Affine Transform", "CIAffineTransform", 1), lanczos,
          built("Nine Part Stretched", "CINinePartStretched", 0, S::Sierra, true),
          own(built("OV Transform", "CIFAffineTransform2Filter", 0), OwnFilters::registerAffineTransform1),
          built("Perspective Correction", "CIPerspectiveCorrection", 0, S::Mavericks, true),
          built("Perspective Transform", "CIPerspectiveTransform", 0, S::Always, true),
          built("Perspective Transform With Extent", "CIPerspectiveTransformWithExtent", 0, S::ElCapitan, true),
          built("Straighten", "CIStraightenFilter", 0), built("Stretch Crop", "CIStretchCrop", 0)}},
        {"Color",
         true,
         {built("CMYK Halftone", "CICMYKHalftone", 1), built("Color Clamp", "CIColorClamp", 0, S::MountainLion),
          built("Color Controls", "CIColorControls", 0),
          built("Color Cross Polynomial", "CIColorCrossPolynomial", 0, S::MountainLion),
          fixedRows("Color Invert", "CIColorInvert", 0, {0, 0, 0}), built("Color Map", "CIColorMap", 0),
          built("Color Matrix", "CIColorMatrix", 0), built("Color Monochrome", "CIColorMonochrome", 2),
          built("Color Polynomial", "CIColorPolynomial", 0, S::MountainLion),
          fixedRows("Color Posterize", "CIColorPosterize", 0, {5.37, 0, 0}),
          fixedRows("Comic Effect", "CIComicEffect", 0, {0, 0, 0}),
          built("Constant Color", "CIConstantColorGenerator", 2), built("Exposure Adjust", "CIExposureAdjust", 0),
          built("False Color", "CIFalseColor", 2), built("Gamma Adjust", "CIGammaAdjust", 0),
          built("Highlight and Shadow", "CIHighlightShadowAdjust", 0), built("Hue Adjust", "CIHueAdjust", 0),
          built("Linear to sRGB Tone Curve", "CILinearToSRGBToneCurve", 0, S::Mavericks),
          built("Mask To Alpha", "CIMaskToAlpha", 0),
          own(built("OV Bi-Color", "CIFBlackWhiteFilter", 2), OwnFilters::registerBlackWhite),
          own(fixedRows("OV Transparent", "CIFTransparentFilter", 0, {0.25, 0, 0}),
              OwnFilters::registerTransparentFilter),
          own(built("OV Transparent Color", "CIFTransparentColorFilter", 2), OwnFilters::registerTransparentColor),
          group("Photo Effects", "PhotoEffects", 0, 33, 3,
                {photoEffect("Photo Effect Chrome", "CIPhotoEffectChrome"),
                 photoEffect("Photo Effect Fade", "CIPhotoEffectFade"),
                 photoEffect("Photo Effect Instant", "CIPhotoEffectInstant"),
                 photoEffect("Photo Effect Mono", "CIPhotoEffectMono"),
                 photoEffect("Photo Effect Noir", "CIPhotoEffectNoir"),
                 photoEffect("Photo Effect Process", "CIPhotoEffectProcess"),
                 photoEffect("Photo Effect Tonal", "CIPhotoEffectTonal"),
                 photoEffect("Photo Effect Transfer", "CIPhotoEffectTransfer")},
                S::MountainLion, true),
          built("Sepia Tone", "CISepiaTone", 0), built("Spot Color", "CISpotColor", 2),
          built("sRGB Tone Curve to Linear", "CISRGBToneCurveToLinear", 0, S::Mavericks),
          built("Thermal", "CIThermal", 0, S::Sierra), built("Tone Curve", "CIToneCurve", 0),
          built("Vibrance", "CIVibrance", 0), built("Vignette", "CIVignette", 0, S::MountainLion),
          built("Vignette Effect", "CIVignetteEffect", 1, S::MountainLion),
          built("White Point Adjust", "CIWhitePointAdjust", 2)}},
        {"Focus",
         true,
         {group("Blur", "BlurFilters", 0, 33, 3,
                {blur("Gaussian Blur", "CIGaussianBlur", 7, 15), blur("Box Blur", "CIBoxBlur", 7, 20),
                 blur("Disc Blur", "CIDiscBlur", 6, 15)}),
          built("Depth of Field", "CIDepthOfField", 0, S::Always, true),
          fixedRows("Median", "CIMedianFilter", 0, {}),
          fixedRows("Motion Blur", "CIMotionBlur", 0, {42, 0.5, 0}, tag(0), 50),
          fixedRows("Noise Reduction", "CINoiseReduction", 0, {0.25, 0, 70}),
          fixedRows("Sharpen Luminance", "CISharpenLuminance", 0, {4, 0, 0}),
          fixedRows("Unsharp Mask", "CIUnsharpMask", 0, {1, 0.25, 0}), built("Zoom Blur", "CIZoomBlur", 1)}},
        {"Distortion",
         true,
         {built("Affine Clamp", "CIAffineClamp", 1), built("Bump Distortion", "CIBumpDistortion", 1),
          built("Bump Distortion Linear", "CIBumpDistortionLinear", 1),
          built("Circular Splash", "CICircleSplashDistortion", 1), built("Circular Wrap", "CICircularWrap", 1),
          built("Clamp", "CIClamp", 0, S::Sierra), built("Displacement Distortion", "CIDisplacementDistortion", 0),
          built("Glass Distortion", "CIGlassDistortion", 1),
          built("Glass Lozenge", "CIGlassLozenge", 0, S::Always, true),
          built("Hole Distortion", "CIHoleDistortion", 1),
          built("Light Tunnel Distortion", "CILightTunnel", 1, S::ElCapitan),
          built("Nine Part Tiled", "CINinePartTiled", 0, S::Sierra, true), net,
          built("Pinch Distortion", "CIPinchDistortion", 1), built("Torus Lens", "CITorusLensDistortion", 1),
          built("Twirl Distortion", "CITwirlDistortion", 1), built("Vortex Distortion", "CIVortexDistortion", 1)}},
        {"Style",
         true,
         {fixedRows("Bloom", "CIBloom", 0, {10, 0.6, 0}), built("Crystallize", "CICrystallize", 1),
          fixedRows("Edge Work", "CIEdgeWork", 0, {2.5, 0, 0}), built("Edges", "CIEdges", 0),
          fixedRows("Gloom", "CIGloom", 0, {10, 0.6, 0}),
          built("Height Field From Mask", "CIHeightFieldFromMask", 0),
          built("Hexagonal Pixellate", "CIHexagonalPixellate", 1),
          fixedRows("Line Overlay", "CILineOverlay", 0, {0.07, 0.71, 1.5}), shading, sobel,
          built("Pixellate", "CIPixellate", 1), built("Pointillize", "CIPointillize", 1),
          fixedRows("Random Generator", "CIRandomGenerator", 0, {1, 1, 1})}},
        {"Halftone",
         true,
         {built("Circular Screen", "CICircularScreen", 1), built("Dot Screen", "CIDotScreen", 1),
          built("Hatched Screen", "CIHatchedScreen", 1), built("Line Screen", "CILineScreen", 1),
          built("Maximum Component", "CIMaximumComponent", 0), built("Minimum Component", "CIMinimumComponent", 0),
          built("X-Ray", "CIXRay", 0, S::Sierra)}},
        {"Tile",
         true,
         {acute, built("Affine Tile", "CIAffineTile", 1), built("Droste", "CIDroste", 0, S::Always, true),
          built("Kaleidoscope", "CIKaleidoscope", 1), kaleidoscopeTiles, built("Op Tile", "CIOpTile", 1),
          own(built("OV Square Tile", "CIFOffset", 1), OwnFilters::registerOffset),
          built("Parallelogram Tile", "CIParallelogramTile", 1),
          built("Perspective Tile", "CIPerspectiveTile", 0, S::Always, true), rectangular,
          built("Triangle Kaleidoscope", "CITriangleKaleidoscope", 1, S::ElCapitan)}},
        {"Lumine",
         true,
         {built("Gaussian Gradient", "CIGaussianGradient", 3), built("Lenticular Halo", "CILenticularHaloGenerator", 3),
          built("Linear Gradient", "CILinearGradient", 0, S::Always, true),
          built("Radial Gradient", "CIRadialGradient", 3),
          built("Smooth Linear Gradient", "CISmoothLinearGradient", 0, S::ElCapitan, true),
          built("Spot Light", "CISpotLight", 0, S::Always, true),
          built("Starshine Generator", "CIStarShineGenerator", 3), built("Sunbeams", "CISunbeamsGenerator", 3)}},
        {"Overlap",
         true,
         {[] {
              // A lambda called on the spot lets this row be finished in place, because built
              // accepts no defaults.
              Row bars = built("Bars Swipe Transition", "CIBarsSwipeTransition", 0);
              // Four values instead of the usual three, so the fourth default, 0.3, is filled as
              // well. Code reading the list has to go by its size.
              bars.defaults = {2.38, 30, 10, 0.3};
              return bars;
          }(),
          built("Blend with Alpha Mask", "CIBlendWithAlphaMask", 0, S::MountainLion),
          built("Blend With Mask", "CIBlendWithMask", 0), built("Checkerboard Generator", "CICheckerboardGenerator", 3),
          built("Copy Machine", "CICopyMachineTransition", 0),
          built("Disintegrate With Mask", "CIDisintegrateWithMaskTransition", 0),
          built("Dissolve", "CIDissolveTransition", 0), built("Flash", "CIFlashTransition", 3),
          built("Masked Variable Blur", "CIMaskedVariableBlur", 0, S::Mavericks),
          [] {
              // Finished in place like Bars Swipe Transition, but with style 1.
              Row mod = built("Mod Transition", "CIModTransition", 1);
              mod.defaults = {0.25, 0, 70, 0.2};
              return mod;
          }(),
          built("Page Curl", "CIPageCurlTransition", 0),
          built("Page Curl With Shadow", "CIPageCurlWithShadowTransition", 0),
          built("Ripple", "CIRippleTransition", 1), built("Stripes", "CIStripesGenerator", 3),
          built("Swipe", "CISwipeTransition", 0)}},
    };
}

} // namespace

// Callers may keep the reference, or pointers into the rows, because the table is neither changed
// nor destroyed before the program ends.
const std::vector<Category>& fixedCategories()
{
    // A local static is initialised once, on the first call, and C++ guarantees this even when
    // several threads arrive together. Later calls only return the reference.
    static const std::vector<Category> categories = makeCategories();
    return categories;
}

} // namespace FilterCatalog::tables
