// The blur filters (CICategoryBlur). The kernels are in BlurKernels.cpp and, for the box
// and Gaussian blurs, in the engine's Convolution.cpp; extents grow as the platform's do.
#include "imaging/CIFilterRegistry.h"
#include "imaging/filters/BlurKernels.h"
#include "imaging/filters/BlurStylizeSupport.h"
#include "imaging/filters/FilterFamilies.h"

namespace imaging {

namespace {

using namespace blurstylize;

// Shared by the builders that read a radius; it must stay spelled like the input name in the
// registrations below, or the lookup would ask for an input that was never declared.
const QString kRadius = QStringLiteral("inputRadius");

CIImagePtr buildBox(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The box must have a centre pixel, so the radius becomes an odd whole width: 10 gives 2 *
    // floor(4.5) + 1 = 9, and 11 gives 11. Values below 1, and NaN, give 1.
    return boxBlur(image, blurs::boxWidth(in.number(kRadius)));
}

CIImagePtr buildDisc(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // A radius that is not positive returns the picture itself. Above 32 the disc is applied to a
    // reduced picture: 100 is halved twice to 25, at a quarter of the size, while the extent still
    // grows by 102 on each side.
    return blurs::discBlur(image, in.number(kRadius));
}

CIImagePtr buildGaussian(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const double sigma = in.number(kRadius);
    // Written as a negation so that NaN is caught along with zero and negatives; the picture then
    // keeps its own extent.
    if (!(sigma > 0.0))
        return image;
    // The final extent is worked out from the unblurred picture and replaces whatever extent the
    // blur gave its result.
    return withExtent(gaussianBlur(image, sigma), gaussianExtent(image->extent(), sigma));
}

CIImagePtr buildMaskedVariable(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    const CIImagePtr mask = in.image(QStringLiteral("inputMask"));
    if (!image || !mask)
        return nullptr;
    // The mask's luma picks a place between six blur levels, the radius being the strongest. With
    // radius 6 and luma 0.75 the place is 4.5, so the pixel is half the blur of deviation 4 and
    // half that of deviation 5.
    return blurs::maskedVariableBlur(image, mask, in.number(kRadius));
}

CIImagePtr buildMedian(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The result keeps the picture's extent. The picture is not clamped first, so windows at its
    // edge reach outside it.
    return blurs::medianOf3x3(image);
}

CIImagePtr buildMotion(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    return blurs::motionBlur(image, in.number(kRadius), in.number(QStringLiteral("inputAngle")));
}

CIImagePtr buildNoiseReduction(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The noise level is a luma distance: at 0.02 a neighbour 0.01 away counts half and one 0.02
    // away not at all. It is also the luma range above which sharpening starts; sharpness 0 skips
    // that second pass.
    return blurs::noiseReduction(image, in.number(QStringLiteral("inputNoiseLevel")),
                                 in.number(QStringLiteral("inputSharpness")));
}

CIImagePtr buildZoom(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const CIVector c = in.vector(QStringLiteral("inputCenter"));
    return blurs::zoomBlur(image, c.X(), c.Y(), in.number(QStringLiteral("inputAmount")));
}

} // namespace

void registerBlurFilters(FilterRegistry& registry)
{
    // Built once and put first in the inputs of every filter here, under the key that the builders
    // read.
    const CIFilterInput image = CIFilterInput::image();
    // The identity is 1, not 0 as for the other radii, because a box one pixel wide averages a
    // pixel with itself.
    registry.add({
        .name = QStringLiteral("CIBoxBlur"),
        .displayName = QStringLiteral("Box Blur"),
        .categories = categoriesOf(kCICategoryBlur),
        // The radius is the width of the square, as on the platform.
        .inputs = {image, distance("inputRadius", "Radius", 10).min(1).slider(1, 100).identity(1)},
        .build = buildBox,
    });
    registry.add({
        .name = QStringLiteral("CIDiscBlur"),
        .displayName = QStringLiteral("Disc Blur"),
        .categories = categoriesOf(kCICategoryBlur),
        .inputs = {image, distance("inputRadius", "Radius", 8).min(0).slider(0, 100).identity(0)},
        .build = buildDisc,
    });
    // Identity 0 matches buildGaussian, which hands the picture back for that value.
    registry.add({
        .name = QStringLiteral("CIGaussianBlur"),
        .displayName = QStringLiteral("Gaussian Blur"),
        .categories = categoriesOf(kCICategoryBlur, Order::StillImageFirst),
        // The radius is the standard deviation.
        .inputs = {image, scalar("inputRadius", "Radius", 10).min(0).slider(0, 100).identity(0)},
        .build = buildGaussian,
    });
    // Neither picture input gets a default here, so buildMaskedVariable has to cope with a missing
    // mask.
    registry.add({
        .name = QStringLiteral("CIMaskedVariableBlur"),
        .displayName = QStringLiteral("Masked Variable Blur"),
        .categories = categoriesOf(kCICategoryBlur, Order::StillImageFirst),
        .inputs = {image, CIFilterInput::image(QStringLiteral("inputMask"), QStringLiteral("Mask")),
                   scalar("inputRadius", "Radius", 5).min(0).slider(0, 100).identity(0)},
        .build = buildMaskedVariable,
    });
    registry.add({
        .name = QStringLiteral("CIMedianFilter"),
        .displayName = QStringLiteral("Median"),
        .categories = categoriesOf(kCICategoryBlur, Order::StillImageFirst),
        .inputs = {image},
        .build = buildMedian,
    });
    registry.add({
        .name = QStringLiteral("CIMotionBlur"),
        .displayName = QStringLiteral("Motion Blur"),
        .categories = categoriesOf(kCICategoryBlur, Order::StillImageFirst),
        .inputs = {image, distance("inputRadius", "Radius", 20).min(0).slider(0, 100).identity(0), angle()},
        .build = buildMotion,
    });
    registry.add({
        .name = QStringLiteral("CINoiseReduction"),
        .displayName = QStringLiteral("Noise Reduction"),
        .categories = categoriesOf(kCICategoryBlur),
        .inputs = {image, scalar("inputNoiseLevel", "Noise Level", 0.02).min(0).slider(0, 0.1).identity(0),
                   scalar("inputSharpness", "Sharpness", 0.4).min(0).slider(0, 2)},
        .build = buildNoiseReduction,
    });
    // Unlike the radii above, the amount declares no minimum; the slider's 0 to 200 is given
    // separately, so the builder can't count on a positive value.
    registry.add({
        .name = QStringLiteral("CIZoomBlur"),
        .displayName = QStringLiteral("Zoom Blur"),
        .categories = categoriesOf(kCICategoryBlur, Order::StillImageFirst),
        .inputs = {image, center(), distance("inputAmount", "Amount", 20).slider(0, 200).identity(0)},
        .build = buildZoom,
    });
}

} // namespace imaging
