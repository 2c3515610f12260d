// Compositing operations: two pictures, `inputImage` (S, the source) over or with
// `inputBackgroundImage` (D), read at the same place, premultiplied, in linear light.
#include "imaging/CIFilterRegistry.h"
#include "imaging/CIKernel.h"
#include "imaging/filters/Compositing.h"
#include "imaging/filters/FilterFamilies.h"

namespace imaging {

namespace {

void sourceOverSpan(const CIColorSpan& s, const CINoParams&)
{
    forEachPixelPair(s, [](CIPixel S, CIPixel D) {
        // S is not multiplied by its alpha, being premultiplied already. Alpha follows the same
        // rule as colour: 0.5 over 0.5 gives 0.75.
        const float k = 1.0f - S.a;
        return CIPixel{S.r + D.r * k, S.g + D.g * k, S.b + D.b * k, S.a + D.a * k};
    });
}

void additionSpan(const CIColorSpan& s, const CINoParams&)
{
    // No cap is applied in this function, so overlapping bright areas can add up to more than 1.
    forEachPixelPair(s, [](CIPixel S, CIPixel D) { return S + D; });
}

const CIColorKernel<> kSourceOver("sourceOver", sourceOverSpan);
const CIColorKernel<> kAddition("addition", additionSpan);

// The category list every compositing operation shares; the HDR ones add their flag.
QStringList compositeCategories(bool highDynamicRange)
{
    QStringList c{kCICategoryCompositeOperation, kCICategoryVideo, kCICategoryStillImage, kCICategoryInterlaced,
                  kCICategoryNonSquarePixels};
    // The flag goes in before the built-in category, so the list has to be assembled in this
    // order.
    if (highDynamicRange)
        c << kCICategoryHighDynamicRange;
    c << kCICategoryBuiltIn;
    return c;
}

std::vector<CIFilterInput> compositeInputs()
{
    // The background key has to be the one buildComposite looks up, or the build would find no
    // second picture.
    return {CIFilterInput::image(), CIFilterInput::image(kCIInputBackgroundImageKey, QStringLiteral("Background Image"))};
}

// Both pictures are needed; either missing gives no output.
template <CIImagePtr (*op)(const CIImagePtr&, const CIImagePtr&)>
CIImagePtr buildComposite(const CIFilterValues& in)
{
    const CIImagePtr s = in.image(kCIInputImageKey);
    const CIImagePtr d = in.image(kCIInputBackgroundImageKey);
    // sourceOver and addition dereference both pointers without a test of their own, so this check
    // must come before the call.
    if (!s || !d)
        return nullptr;
    return op(s, d);
}

} // namespace

// Both pictures must be non-null. The result covers the union of the extents because either
// picture can show where the other is clear: S.a = 0 makes k = 1 and lets D through whole.
CIImagePtr sourceOver(const CIImagePtr& source, const CIImagePtr& background)
{
    return kSourceOver.apply(CIRectUnion(source->extent(), background->extent()), {source, background});
}

CIImagePtr addition(const CIImagePtr& source, const CIImagePtr& background)
{
    // The union is needed here too, as adding a clear pixel leaves the other picture unchanged.
    return kAddition.apply(CIRectUnion(source->extent(), background->extent()), {source, background});
}

void registerCompositeOperationFilters(FilterRegistry& registry)
{
    // Naming the operation as a template argument gives each filter its own plain build function,
    // with nothing captured. A further operation with the same signature needs only another entry
    // like these.
    registry.add({
        .name = QStringLiteral("CIAdditionCompositing"),
        .displayName = QStringLiteral("Addition"),
        .categories = compositeCategories(true),
        .inputs = compositeInputs(),
        .build = buildComposite<addition>,
    });
    registry.add({
        .name = QStringLiteral("CISourceOverCompositing"),
        .displayName = QStringLiteral("Source Over"),
        .categories = compositeCategories(true),
        .inputs = compositeInputs(),
        .build = buildComposite<sourceOver>,
    });
}

} // namespace imaging
