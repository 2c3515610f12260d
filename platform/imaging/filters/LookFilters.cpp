// The fixed looks of the colour-effect family: the eight photo effects, CIThermal and
// CIXRay. Their recipes are in LookMath.h.
#include "imaging/CIFilterRegistry.h"
#include "imaging/filters/ColorFilterSupport.h"
#include "imaging/filters/FilterFamilies.h"
#include "imaging/filters/LookMath.h"

#include <memory>

namespace imaging {

namespace {

using namespace pixelmath;
using namespace colorfilters;

// The prepared look is shared by every copy of the kernel's arguments.
using LookArgs = std::shared_ptr<const PreparedLook>;
// The look arrives fully prepared, so a span costs only table reads, or the direct recipe when
// extrapolating. apply is const and changes nothing in the look, which lets spans share one
// object.
const CIColorKernel<LookArgs> kPhotoEffect("photoEffect", [](const CIColorSpan& s, const LookArgs& look) {
    look->apply(s.in[0], s.out, s.count);
});
const CIColorKernel<> kThermal("thermal", [](const CIColorSpan& s, const CINoParams&) { thermal(s.in[0], s.out, s.count); });
const CIColorKernel<> kXRay("xRay", [](const CIColorSpan& s, const CINoParams&) { xRay(s.in[0], s.out, s.count); });

// The effect is a template argument rather than a parameter, so each instantiation is a plain
// function of the filter values that can be stored as a filter's build. A missing input image
// gives a null result.
template <PhotoEffect effect>
CIImagePtr buildPhotoEffect(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The switch is read as a number, and anything other than 0 turns extrapolation on.
    const bool extrapolate = in.number(QStringLiteral("inputExtrapolate")) != 0.0;
    // The tables are computed here, once per built image, and not again for each span. With
    // extrapolation the constructor skips them.
    return applyPerPixel(kPhotoEffect, image, std::make_shared<const PreparedLook>(photoLook(effect), extrapolate));
}

// Category and listing order are fixed for the whole family; only the flag differs, true for the
// photo effects and false for CIThermal and CIXRay.
QStringList lookCategories(bool xmpSerializable)
{
    return colorCategories(kCICategoryColorEffect, ListingOrder::Later, xmpSerializable);
}

// Ties a name to its recipe at compile time. The effect given here must match the name passed
// beside it, as nothing checks the pair.
template <PhotoEffect effect>
CIFilterDescription photoEffectFilter(const char* name, const char* displayName)
{
    return {
        .name = QLatin1String(name),
        .displayName = QLatin1String(displayName),
        .categories = lookCategories(true),
        .inputs = {CIFilterInput::image(),
                   booleanInput(QStringLiteral("inputExtrapolate"), QStringLiteral("Extrapolate"), false)},
        .build = buildPhotoEffect<effect>,
    };
}

} // namespace

void registerLookFilters(FilterRegistry& registry)
{
    registry.add(photoEffectFilter<PhotoEffect::Chrome>("CIPhotoEffectChrome", "Photo Effect Chrome"));
    registry.add(photoEffectFilter<PhotoEffect::Fade>("CIPhotoEffectFade", "Photo Effect Fade"));
    registry.add(photoEffectFilter<PhotoEffect::Instant>("CIPhotoEffectInstant", "Photo Effect Instant"));
    registry.add(photoEffectFilter<PhotoEffect::Mono>("CIPhotoEffectMono", "Photo Effect Mono"));
    registry.add(photoEffectFilter<PhotoEffect::Noir>("CIPhotoEffectNoir", "Photo Effect Noir"));
    registry.add(photoEffectFilter<PhotoEffect::Process>("CIPhotoEffectProcess", "Photo Effect Process"));
    registry.add(photoEffectFilter<PhotoEffect::Tonal>("CIPhotoEffectTonal", "Photo Effect Tonal"));
    registry.add(photoEffectFilter<PhotoEffect::Transfer>("CIPhotoEffectTransfer", "Photo Effect Transfer"));
    // There is no extrapolation input, because the ramp is looked up at a clamped luma. The kernel
    // is passed as a template argument, which requires it to be an object with static storage, as
    // kThermal is at namespace scope.
    registry.add({
        .name = QStringLiteral("CIThermal"),
        .displayName = QStringLiteral("Thermal"),
        .categories = lookCategories(false),
        .inputs = {CIFilterInput::image()},
        .build = buildPictureOnly<kThermal>,
    });
    registry.add({
        .name = QStringLiteral("CIXRay"),
        .displayName = QStringLiteral("X-Ray"),
        .categories = lookCategories(false),
        .inputs = {CIFilterInput::image()},
        .build = buildPictureOnly<kXRay>,
    });
}

} // namespace imaging
