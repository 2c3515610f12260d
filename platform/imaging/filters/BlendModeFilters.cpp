// The blend modes and the remaining compositing operators of CICategoryCompositeOperation
// (CIAdditionCompositing and CISourceOverCompositing are in CompositeOperations.cpp). Each
// reads `inputImage` (S) and `inputBackgroundImage` (D) at the same place; the math is in
// CompositeMath.h.
#include "imaging/CIFilterRegistry.h"
#include "imaging/CIKernel.h"
#include "imaging/filters/CompositeMath.h"
#include "imaging/filters/FilterFamilies.h"

namespace imaging {

namespace {

using pixelmath::CompositeOperation;

// One kernel serves every operator in this file: the operator travels as the kernel's parameter,
// so adding a mode needs no new kernel. Input 0 is S and input 1 is D, which has to match the
// order of the list given to apply in buildComposite.
const CIColorKernel<CompositeOperation> kComposite("composite", [](const CIColorSpan& s, const CompositeOperation& op) {
    pixelmath::composite(op, s.in[0], s.in[1], s.out, s.count);
});

// Where an operator's result can be other than clear.
enum class Extent { Union, Intersection, Source, Background };

// Operator and extent are template arguments so that each pair yields a plain function that can be
// stored as a description's build step, with nothing to capture.
template <CompositeOperation op, Extent extent>
CIImagePtr buildComposite(const CIFilterValues& in)
{
    const CIImagePtr s = in.image(kCIInputImageKey);
    const CIImagePtr d = in.image(kCIInputBackgroundImageKey);
    // Both pictures are required: with either one unset there is no result, rather than the other
    // picture passed through.
    if (!s || !d)
        return nullptr;
    QRectF e;
    // The extent bounds where the kernel's result counts, so it must cover every place the
    // operator can leave colour. With S over x 0 to 10 and D over 5 to 20, Union gives 0 to 20,
    // Intersection 5 to 10, Source 0 to 10 and Background 5 to 20.
    switch (extent) {
    case Extent::Union: e = CIRectUnion(s->extent(), d->extent()); break;
    case Extent::Intersection: e = CIRectIntersection(s->extent(), d->extent()); break;
    case Extent::Source: e = s->extent(); break;
    case Extent::Background: e = d->extent(); break;
    }
    return kComposite.apply(e, {s, d}, op);
}

// Union is the default because it loses nothing whichever picture is present; a narrower extent is
// right only for an operator that is clear outside it. Names are taken as Latin-1, so a UTF-8
// literal beyond ASCII would come out garbled.
template <CompositeOperation op, Extent extent = Extent::Union>
CIFilterDescription compositeFilter(const char* name, const char* displayName, bool highDynamicRange = false)
{
    QStringList categories{kCICategoryCompositeOperation, kCICategoryVideo, kCICategoryStillImage,
                           kCICategoryInterlaced, kCICategoryNonSquarePixels};
    // Added before the built-in category so that the latter stays last in the list with or without
    // this one.
    if (highDynamicRange)
        categories << kCICategoryHighDynamicRange;
    categories << kCICategoryBuiltIn;
    return {
        .name = QLatin1String(name),
        .displayName = QLatin1String(displayName),
        .categories = categories,
        .inputs = {CIFilterInput::image(),
                   CIFilterInput::image(kCIInputBackgroundImageKey, QStringLiteral("Background Image"))},
        .build = buildComposite<op, extent>,
    };
}

} // namespace

void registerBlendModeFilters(FilterRegistry& registry)
{
    using Op = CompositeOperation;
    // Only Source Atop, In and Out narrow the extent: atop is clear where D is, in where either
    // is, out where S is. Multiply and MultiplyCompositing are separate operators, and only the
    // second is listed as high dynamic range.
    const CIFilterDescription filters[] = {
        compositeFilter<Op::Color>("CIColorBlendMode", "Color Blend Mode"),
        compositeFilter<Op::ColorBurn>("CIColorBurnBlendMode", "Color Burn Blend Mode"),
        compositeFilter<Op::ColorDodge>("CIColorDodgeBlendMode", "Color Dodge Blend Mode"),
        compositeFilter<Op::Darken>("CIDarkenBlendMode", "Darken Blend Mode"),
        compositeFilter<Op::Difference>("CIDifferenceBlendMode", "Difference Blend Mode"),
        compositeFilter<Op::Divide>("CIDivideBlendMode", "Divide Blend Mode"),
        compositeFilter<Op::Exclusion>("CIExclusionBlendMode", "Exclusion Blend Mode"),
        compositeFilter<Op::HardLight>("CIHardLightBlendMode", "Hard Light Blend Mode"),
        compositeFilter<Op::Hue>("CIHueBlendMode", "Hue Blend Mode"),
        compositeFilter<Op::Lighten>("CILightenBlendMode", "Lighten Blend Mode"),
        compositeFilter<Op::LinearBurn>("CILinearBurnBlendMode", "Linear Burn Blend Mode"),
        compositeFilter<Op::LinearDodge>("CILinearDodgeBlendMode", "Linear Dodge Blend Mode"),
        compositeFilter<Op::Luminosity>("CILuminosityBlendMode", "Luminosity Blend Mode"),
        compositeFilter<Op::Maximum>("CIMaximumCompositing", "Maximum", true),
        compositeFilter<Op::Minimum>("CIMinimumCompositing", "Minimum", true),
        compositeFilter<Op::Multiply>("CIMultiplyBlendMode", "Multiply Blend Mode"),
        compositeFilter<Op::MultiplyCompositing>("CIMultiplyCompositing", "Multiply", true),
        compositeFilter<Op::Overlay>("CIOverlayBlendMode", "Overlay Blend Mode"),
        compositeFilter<Op::PinLight>("CIPinLightBlendMode", "Pin Light Blend Mode"),
        compositeFilter<Op::Saturation>("CISaturationBlendMode", "Saturation Blend Mode"),
        compositeFilter<Op::Screen>("CIScreenBlendMode", "Screen Blend Mode"),
        compositeFilter<Op::SoftLight>("CISoftLightBlendMode", "Soft Light Blend Mode"),
        compositeFilter<Op::SourceAtop, Extent::Background>("CISourceAtopCompositing", "Source Atop", true),
        compositeFilter<Op::SourceIn, Extent::Intersection>("CISourceInCompositing", "Source In", true),
        compositeFilter<Op::SourceOut, Extent::Source>("CISourceOutCompositing", "Source Out", true),
        compositeFilter<Op::Subtract>("CISubtractBlendMode", "Subtract Blend Mode"),
    };
    // The array dies when this function returns, so nothing may keep a pointer or reference into
    // it.
    for (const CIFilterDescription& f : filters)
        registry.add(f);
}

} // namespace imaging
