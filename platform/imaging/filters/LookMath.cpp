#include "imaging/filters/LookMath.h"

#include <array>

namespace imaging::pixelmath {

PhotoLook photoLook(PhotoEffect effect)
{
    PhotoLook look;
    switch (effect) {
    case PhotoEffect::Chrome:
        look.saturation = 1.25f;
        look.contrast = 1.15f;
        break;
    case PhotoEffect::Fade:
        look.saturation = 0.70f;
        look.black = {0.10f, 0.10f, 0.10f};
        look.white = {0.95f, 0.95f, 0.95f};
        break;
    case PhotoEffect::Instant:
        look.saturation = 0.80f;
        look.black = {0.08f, 0.06f, 0.04f};
        look.white = {1.00f, 0.98f, 0.90f};
        break;
    case PhotoEffect::Mono:
        look.monochrome = true;
        look.contrast = 0.90f;
        break;
    case PhotoEffect::Noir:
        look.monochrome = true;
        look.sCurve = true;
        look.contrast = 1.30f;
        break;
    case PhotoEffect::Process:
        look.saturation = 0.85f;
        look.contrast = 0.90f;
        look.black = {0.00f, 0.03f, 0.08f};
        look.white = {0.94f, 1.00f, 1.00f};
        break;
    case PhotoEffect::Tonal:
        look.monochrome = true;
        break;
    case PhotoEffect::Transfer:
        look.saturation = 1.05f;
        look.gamma = 0.90f;
        look.black = {0.04f, 0.02f, 0.00f};
        look.white = {1.00f, 0.97f, 0.88f};
        break;
    }
    return look;
}

void photoEffect(const PhotoLook& look, bool extrapolate, const CIPixel* in, CIPixel* out,
                 int count)
{
    const SrgbCurves& curves = SrgbCurves::shared();
    auto limit = [extrapolate](float x) { return extrapolate ? x : clamp01(x); };
    auto contrast = [k = look.contrast](float e) { return (e - 0.5f) * k + 0.5f; };
    const bool toned = look.gamma != 1.0f;
    auto tone = [g = look.gamma](float e) { return std::copysign(std::pow(std::fabs(e), g), e); };

    if (look.monochrome) {
        forEachStraight(in, out, count, [&](CIPixel& c) {
            float y = luma(limit(curves.encode(c.r)), limit(curves.encode(c.g)),
                           limit(curves.encode(c.b)));
            if (look.sCurve)
                y = smoothstep(0.0f, 1.0f, y);
            const float grey = curves.decode(limit(contrast(y)));
            c.r = c.g = c.b = grey;
        });
        return;
    }
    const float s = look.saturation;
    const RGB b = look.black;
    const RGB w = look.white;
    forEachStraight(in, out, count, [&](CIPixel& c) {
        float e[3] = {limit(curves.encode(c.r)), limit(curves.encode(c.g)), limit(curves.encode(c.b))};
        const float y = luma(e[0], e[1], e[2]);
        for (float& v : e) {
            v = contrast(y + (v - y) * s);
            if (toned)
                v = tone(v);
        }
        c.r = curves.decode(limit(b.r + e[0] * (w.r - b.r)));
        c.g = curves.decode(limit(b.g + e[1] * (w.g - b.g)));
        c.b = curves.decode(limit(b.b + e[2] * (w.b - b.b)));
    });
}

namespace {

constexpr int kRampSize = 1025;
using LookRamp = Ramp<kRampSize>;

// Builds a ramp of linear colours from a function of t giving sRGB-encoded colours.
template <class F>
LookRamp makeRamp(F encodedAt)
{
    LookRamp ramp;
    for (int i = 0; i < kRampSize; ++i) {
        const RGB e = encodedAt(float(i) / float(kRampSize - 1));
        ramp.entries[i] = {srgbToLinear(e.r), srgbToLinear(e.g), srgbToLinear(e.b), 1.0f};
    }
    return ramp;
}

const LookRamp& thermalRamp()
{
    static const LookRamp ramp = makeRamp([](float t) {
        struct Stop {
            float t;
            RGB c;
        };
        static constexpr std::array<Stop, 6> stops{{{0.00f, {0.00f, 0.00f, 0.50f}},
                                                    {0.25f, {0.45f, 0.00f, 0.75f}},
                                                    {0.50f, {0.90f, 0.10f, 0.35f}},
                                                    {0.70f, {1.00f, 0.45f, 0.00f}},
                                                    {0.85f, {1.00f, 0.80f, 0.00f}},
                                                    {1.00f, {1.00f, 1.00f, 0.75f}}}};
        std::size_t i = 0;
        while (i + 2 < stops.size() && t > stops[i + 1].t)
            ++i;
        const Stop& a = stops[i];
        const Stop& b = stops[i + 1];
        const float f = (t - a.t) / (b.t - a.t);
        return RGB{mix(a.c.r, b.c.r, f), mix(a.c.g, b.c.g, f), mix(a.c.b, b.c.b, f)};
    });
    return ramp;
}

const LookRamp& xRayRamp()
{
    static const LookRamp ramp = makeRamp([](float t) {
        const float v = 1.0f - t;
        return RGB{0.82f * v, 0.94f * v, v};
    });
    return ramp;
}

// Colours a straight pixel by the ramp at the sRGB-encoded luma of its colour.
void applyLumaRamp(const LookRamp& ramp, const CIPixel* in, CIPixel* out, int count)
{
    const SrgbCurves& curves = SrgbCurves::shared();
    forEachStraight(in, out, count, [&](CIPixel& c) {
        const CIPixel r = ramp.at(curves.encode(luma(c.r, c.g, c.b)));
        c.r = r.r;
        c.g = r.g;
        c.b = r.b;
    });
}

} // namespace

void thermal(const CIPixel* in, CIPixel* out, int count)
{
    applyLumaRamp(thermalRamp(), in, out, count);
}

void xRay(const CIPixel* in, CIPixel* out, int count)
{
    applyLumaRamp(xRayRamp(), in, out, count);
}

} // namespace imaging::pixelmath
