// Transitions: a source picture (inputImage) changes into a target picture
// (inputTargetImage) as inputTime goes from 0 to 1. Each output covers both pictures;
// outside its own extent a picture is transparent. The per-pixel math is in
// TransitionMath.h, the page curls in PageCurlFilters.cpp.
#include "imaging/CIFilterRegistry.h"
#include "imaging/CIKernel.h"
#include "imaging/filters/FilterFamilies.h"
#include "imaging/filters/FilterInputs.h"

namespace imaging {

namespace {

using namespace filterinputs;

struct Pictures {
    CIImagePtr source, target;
    QRectF extent; // the union of both
    explicit operator bool() const { return source && target; }
};

Pictures picturesOf(const CIFilterValues& in)
{
    Pictures p{in.image(kCIInputImageKey), in.image(kTargetImageKey), {}};
    if (p)
        p.extent = CIRectUnion(p.source->extent(), p.target->extent());
    return p;
}

// ---------------------------------------------------------------- dissolve

void dissolveSpan(const CIColorSpan& s, const float& t)
{
    const float k = 1.0f - t;
    forEachPixelPair(s, [&](CIPixel a, CIPixel b) { return a * k + b * t; });
}
const CIColorKernel<float> kDissolve("dissolve", dissolveSpan);

CIImagePtr buildDissolve(const CIFilterValues& in)
{
    const Pictures p = picturesOf(in);
    if (!p)
        return nullptr;
    return kDissolve.apply(p.extent, {p.source, p.target}, float(in.number(kTimeKey)));
}

} // namespace

void registerTransitionFilters(FilterRegistry& registry)
{
    registry.add({
        .name = QStringLiteral("CIDissolveTransition"),
        .displayName = QStringLiteral("Dissolve"),
        .categories = {kCICategoryTransition, kCICategoryVideo, kCICategoryStillImage, kCICategoryInterlaced,
                       kCICategoryNonSquarePixels, kCICategoryBuiltIn},
        .inputs = {CIFilterInput::image(), targetImage(), time()},
        .build = buildDissolve,
    });
}

} // namespace imaging
