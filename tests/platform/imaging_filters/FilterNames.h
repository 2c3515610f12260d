// The filters of the colour, look, compositing, generator, gradient, transition, distortion,
// geometry, tile, blur, sharpen, stylize and halftone families, by category.
#pragma once

#include <cstddef>
#include <iterator>

namespace filternames {

// Constant tables of filter names, one array per family, plus one flat table that joins them at
// compile time. Tests walk a family's array to check that its filters are registered in the
// matching category, and compare the array's length with the category's size, so adding or
// dropping a name here changes what those tests expect. The joined table takes its size and its
// contents from the family arrays, so a name added to a family reaches it without another edit. A
// new family has to be added there twice, once in the size and once in the copying. The arrays are
// inline constants, so several test sources can include them and share one definition.
inline constexpr const char* kColorAdjustment[] = {
    "CIColorClamp", "CIColorControls", "CIColorMatrix", "CIColorPolynomial", "CIExposureAdjust", "CIGammaAdjust",
    "CIHueAdjust", "CILinearToSRGBToneCurve", "CISRGBToneCurveToLinear", "CIToneCurve", "CIVibrance",
    "CIWhitePointAdjust"};

// The table test requires the category to hold exactly these names and no others, so a colour
// effect registered without being listed here fails on the count.
inline constexpr const char* kColorEffect[] = {
    "CIColorCrossPolynomial", "CIColorInvert", "CIColorMap", "CIColorMonochrome", "CIColorPosterize",
    "CIFalseColor", "CIMaskToAlpha", "CIMaximumComponent", "CIMinimumComponent", "CIPhotoEffectChrome",
    "CIPhotoEffectFade", "CIPhotoEffectInstant", "CIPhotoEffectMono", "CIPhotoEffectNoir", "CIPhotoEffectProcess",
    "CIPhotoEffectTonal", "CIPhotoEffectTransfer", "CISepiaTone", "CIThermal", "CIVignette", "CIVignetteEffect",
    "CIXRay"};

// The compositing filters of this family (CIAdditionCompositing and CISourceOverCompositing
// belong to the engine's core).
inline constexpr const char* kComposite[] = {
    "CIColorBlendMode", "CIColorBurnBlendMode", "CIColorDodgeBlendMode", "CIDarkenBlendMode",
    "CIDifferenceBlendMode", "CIDivideBlendMode", "CIExclusionBlendMode", "CIHardLightBlendMode", "CIHueBlendMode",
    "CILightenBlendMode", "CILinearBurnBlendMode", "CILinearDodgeBlendMode", "CILuminosityBlendMode",
    "CIMaximumCompositing", "CIMinimumCompositing", "CIMultiplyBlendMode", "CIMultiplyCompositing",
    "CIOverlayBlendMode", "CIPinLightBlendMode", "CISaturationBlendMode", "CIScreenBlendMode",
    "CISoftLightBlendMode", "CISourceAtopCompositing", "CISourceInCompositing", "CISourceOutCompositing",
    "CISubtractBlendMode"};

// Nothing compares this list with the size of its category; its names are checked one by one
// through kAll.
inline constexpr const char* kGenerator[] = {
    "CICheckerboardGenerator", "CIConstantColorGenerator", "CILenticularHaloGenerator", "CIRandomGenerator",
    "CIStarShineGenerator", "CIStripesGenerator", "CISunbeamsGenerator"};

inline constexpr const char* kGradient[] = {"CIGaussianGradient", "CILinearGradient", "CIRadialGradient",
                                            "CISmoothLinearGradient"};

// The table test asks that the category contains these names but does not compare sizes, so
// further transitions may be registered without failing it.
inline constexpr const char* kTransition[] = {
    "CIBarsSwipeTransition", "CICopyMachineTransition", "CIDisintegrateWithMaskTransition", "CIDissolveTransition",
    "CIFlashTransition", "CIModTransition", "CIPageCurlTransition", "CIPageCurlWithShadowTransition",
    "CIRippleTransition", "CISwipeTransition"};
// Has to be the whole category: the table test compares the category's size with this array's
// length, with nothing added for filters listed elsewhere.
inline constexpr const char* kDistortion[] = {
    "CIBumpDistortion", "CIBumpDistortionLinear", "CICircleSplashDistortion", "CICircularWrap",
    "CIDisplacementDistortion", "CIDroste", "CIGlassDistortion", "CIGlassLozenge", "CIHoleDistortion",
    "CILightTunnel", "CINinePartStretched", "CINinePartTiled", "CIPinchDistortion", "CIStretchCrop",
    "CITorusLensDistortion", "CITwirlDistortion", "CIVortexDistortion"};

// The geometry adjustments beyond crop and affine transform.
inline constexpr const char* kGeometry[] = {"CILanczosScaleTransform", "CIPerspectiveCorrection",
                                            "CIPerspectiveTransform", "CIPerspectiveTransformWithExtent",
                                            "CIStraightenFilter"};

// The tile effects beyond clamp, affine clamp and affine tile.
inline constexpr const char* kTile[] = {
    "CIEightfoldReflectedTile", "CIFourfoldReflectedTile", "CIFourfoldRotatedTile", "CIFourfoldTranslatedTile",
    "CIGlideReflectedTile", "CIKaleidoscope", "CIOpTile", "CIParallelogramTile", "CIPerspectiveTile",
    "CISixfoldReflectedTile", "CISixfoldRotatedTile", "CITriangleKaleidoscope", "CITriangleTile",
    "CITwelvefoldReflectedTile"};

// The blur, sharpen, stylize and halftone filters.
inline constexpr const char* kBlurStylize[] = {
    "CIBoxBlur", "CIDiscBlur", "CIGaussianBlur", "CIMaskedVariableBlur", "CIMedianFilter", "CIMotionBlur",
    "CINoiseReduction", "CIZoomBlur", "CISharpenLuminance", "CIUnsharpMask", "CIBlendWithAlphaMask",
    "CIBlendWithMask", "CIBloom", "CIComicEffect", "CICrystallize", "CIDepthOfField", "CIEdgeWork", "CIEdges",
    "CIGloom", "CIHeightFieldFromMask", "CIHexagonalPixellate", "CIHighlightShadowAdjust", "CILineOverlay",
    "CIPixellate", "CIPointillize", "CIShadedMaterial", "CISpotColor", "CISpotLight", "CICMYKHalftone",
    "CICircularScreen", "CIDotScreen", "CIHatchedScreen", "CILineScreen"};

// The lambda runs at compile time and returns the filled table by value, so kAll is ready before
// any test starts. A write past the end of the array would not be a constant expression and so
// would not compile.
inline constexpr auto kAll = [] {
    // An aggregate around a plain array, because an array cannot be returned from a function. The
    // array's length is the sum of the family lengths, at present 12 + 22 + 26 + 7 + 4 + 10 + 17 +
    // 5 + 14 + 33 = 150.
    struct All {
        const char* names[std::size(kColorAdjustment) + std::size(kColorEffect) + std::size(kComposite)
                          + std::size(kGenerator) + std::size(kGradient) + std::size(kTransition)
                          + std::size(kDistortion) + std::size(kGeometry) + std::size(kTile)
                          + std::size(kBlurStylize)];
        // With end() this lets a range-based for loop walk kAll directly, giving the names in the
        // order in which they were copied.
        const char* const* begin() const { return names; }
        const char* const* end() const { return names + std::size(names); }
    } all{};
    // One index runs on through the loops, so each family starts where the one before ended: the
    // adjustments fill 0 to 11, the effects start at 12 and the compositing filters at 34. A
    // family counted in the size but not copied would leave null pointers at the end, since the
    // braces above clear the array.
    std::size_t i = 0;
    for (const char* n : kColorAdjustment) all.names[i++] = n;
    for (const char* n : kColorEffect) all.names[i++] = n;
    for (const char* n : kComposite) all.names[i++] = n;
    for (const char* n : kGenerator) all.names[i++] = n;
    for (const char* n : kGradient) all.names[i++] = n;
    for (const char* n : kTransition) all.names[i++] = n;
    for (const char* n : kDistortion) all.names[i++] = n;
    for (const char* n : kGeometry) all.names[i++] = n;
    for (const char* n : kTile) all.names[i++] = n;
    for (const char* n : kBlurStylize) all.names[i++] = n;
    return all;
}();

} // namespace filternames
