// Disintegrate with mask: the source leaves pixel by pixel in the order of the mask's
// levels, darkest first, and what remains casts a soft shadow on the target.
#include "imaging/CIKernel.h"
#include "imaging/Convolution.h"
#include "imaging/filters/PixelMath.h"
#include "imaging/filters/TransitionMath.h"
#include "imaging/filters/TransitionSupport.h"

namespace imaging::transitions {

namespace {

using namespace filterinputs;
using namespace pixelmath;

// Every channel of the coverage image is the share of the source that remains.
void coverageSpan(const CIColorSpan& s, const DisintegrateParams& p)
{
    forEachPixel(s, [&](CIPixel m) {
        const float c = disintegrateCoverage(p, m);
        return CIPixel{c, c, c, c};
    });
}
const CIColorKernel<DisintegrateParams> kCoverage("disintegrateCoverage", coverageSpan);

// Inputs: source, target, mask, and the shifted blurred coverage (the shadow).
void disintegrateSpan(const CIColorSpan& s, const DisintegrateParams& p)
{
    const CIPixel* source = s.in[0];
    const CIPixel* target = s.in[1];
    const CIPixel* mask = s.in[2];
    const CIPixel* shadow = s.in[3];
    for (int i = 0; i < s.count; ++i) {
        const float k = disintegrateCoverage(p, mask[i]);
        const CIPixel base = target[i] * (1.0f - k) + source[i] * k;
        const float dark = 1.0f - p.shadowDensity * clamp01(shadow[i].a) * (1.0f - k);
        s.out[i] = {base.r * dark, base.g * dark, base.b * dark, base.a};
    }
}
const CIColorKernel<DisintegrateParams> kDisintegrate("disintegrate", disintegrateSpan);

} // namespace

CIImagePtr buildDisintegrate(const CIFilterValues& in)
{
    const Pictures pics = picturesOf(in);
    const CIImagePtr mask = in.image(QStringLiteral("inputMaskImage"));
    if (!pics || !mask)
        return nullptr;
    DisintegrateParams p;
    // The level runs a little past both ends, so that time 0 keeps all of the source and
    // time 1 none of it; darker parts of the mask go first.
    const double t = in.number(kTimeKey);
    p.level = float(t * (1.0 + 2.0 * p.softness) - p.softness);
    p.shadowDensity = float(in.number(QStringLiteral("inputShadowDensity")));
    const CIImagePtr coverage = kCoverage.apply(pics.extent, {mask}, p);
    // The shadow: the remaining source's coverage, blurred (sigma half the radius, at most
    // 250 pixels) and offset.
    const double sigma = std::min(in.number(QStringLiteral("inputShadowRadius")) / 2.0, 250.0);
    CIImagePtr shadow = sigma > 0.0 ? convolveSeparable(coverage, gaussianWeights(sigma), gaussianWeights(sigma)) : coverage;
    const CIVector offset = in.vector(QStringLiteral("inputShadowOffset"));
    shadow = shadow->imageByApplyingTransform(
        QTransform::fromTranslate(std::clamp(offset.X(), -kFarAway, kFarAway), std::clamp(offset.Y(), -kFarAway, kFarAway)));
    return kDisintegrate.apply(pics.extent, {pics.source, pics.target, mask, shadow}, p);
}

} // namespace imaging::transitions
