// The sharpening filters (CICategorySharpen): the detail above a Gaussian blur added back,
// of the luma alone or of every channel.
#include "imaging/CIFilterRegistry.h"
#include "imaging/filters/BlurStylizeSupport.h"
#include "imaging/filters/FilterFamilies.h"
#include "imaging/filters/SharpenKernels.h"

namespace imaging {

namespace sharpen {

namespace {

using namespace blurstylize;

// in[0] the picture, in[1] its blurred luma.
void sharpenLumaSpan(const CIColorSpan& s, const float& amount)
{
    for (int i = 0; i < s.count; ++i) {
        const CIPixel p = s.in[0][i];
        // The luma difference is in straight colour, so it is scaled by alpha before being added
        // to premultiplied channels: amount 0.4, lumas 0.6 and 0.5 and alpha 0.5 give d = 0.02.
        // The same d goes to all three channels, which keeps the differences between them.
        const float d = amount * (straightLuma(p) - s.in[1][i].r) * p.a;
        s.out[i] = CIPixel{p.r + d, p.g + d, p.b + d, p.a};
    }
}
const CIColorKernel<float> kSharpenLuma("sharpenLuminance", sharpenLumaSpan);

// in + amount * (in - blurred), every channel.
void unsharpSpan(const CIColorSpan& s, const float& amount)
{
    for (int i = 0; i < s.count; ++i) {
        const Lanes p = load(s.in[0][i]);
        // With amount 0.5, a value of 0.6 over a blurred 0.5 becomes 0.65; flat areas, where both
        // are equal, stay as they are.
        s.out[i] = store(p + (p - load(s.in[1][i])) * amount);
    }
}
const CIColorKernel<float> kUnsharp("unsharpMask", unsharpSpan);

} // namespace

CIImagePtr sharpenLuminance(const CIImagePtr& image, double sharpness, double radius)
{
    // The negated test also catches a NaN radius. A negative sharpness goes through and softens
    // the luma instead.
    if (sharpness == 0.0 || !(radius > 0.0))
        return image;
    const CIImagePtr blurred = clampedBlur(lumaImage(image), radius);
    // The list order sets the kernel's in[0] and in[1]. Passing the source's extent keeps the
    // result the size of the picture.
    return kSharpenLuma.apply(image->extent(), {image, blurred}, toFloat(sharpness));
}

CIImagePtr unsharpMask(const CIImagePtr& image, double radius, double intensity)
{
    if (intensity == 0.0 || !(radius > 0.0))
        return image;
    return kUnsharp.apply(image->extent(), {image, clampedBlur(image, radius)}, toFloat(intensity));
}

} // namespace sharpen

namespace {

CIImagePtr buildSharpenLuminance(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // Sharpness comes before radius here, while unsharpMask takes the radius first; all are
    // doubles, so the compiler would not notice a swap.
    return sharpen::sharpenLuminance(image, in.number(QStringLiteral("inputSharpness")),
                                     in.number(QStringLiteral("inputRadius")));
}

CIImagePtr buildUnsharpMask(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    return sharpen::unsharpMask(image, in.number(QStringLiteral("inputRadius")),
                                in.number(QStringLiteral("inputIntensity")));
}

} // namespace

void registerSharpenFilters(FilterRegistry& registry)
{
    using namespace blurstylize;
    // The build function looks these inputs up by name, so a name changed here must change there
    // too.
    registry.add({
        .name = QStringLiteral("CISharpenLuminance"),
        .displayName = QStringLiteral("Sharpen Luminance"),
        .categories = categoriesOf(kCICategorySharpen),
        .inputs = {CIFilterInput::image(), scalar("inputSharpness", "Sharpness", 0.4).slider(0, 2).identity(0),
                   scalar("inputRadius", "Radius", 1.69).slider(0, 20)},
        .build = buildSharpenLuminance,
    });
    // Radius and intensity both have a minimum of 0 here, whereas the luminance filter sets none.
    registry.add({
        .name = QStringLiteral("CIUnsharpMask"),
        .displayName = QStringLiteral("Unsharp Mask"),
        .categories = categoriesOf(kCICategorySharpen),
        .inputs = {CIFilterInput::image(), distance("inputRadius", "Radius", 2.5).min(0).slider(0, 100),
                   scalar("inputIntensity", "Intensity", 0.5).min(0).slider(0, 1).identity(0)},
        .build = buildUnsharpMask,
    });
}

} // namespace imaging
