/*
 * Restyles spans of linear-light pixels by working on sRGB-encoded values and decoding the result.
 * A photo effect starts as a recipe from photoLook, which PreparedLook turns into tables of
 * everything after the saturation step; apply then does encoding, luma and saturation per pixel
 * and reads the rest. The same tail functions fill those tables and serve the extrapolating path
 * directly, so a change to them reaches both. The thermal and X-ray looks take another route: the
 * luma of a pixel picks a colour from a ramp that is built once and shared.
 */
#include "imaging/filters/LookMath.h"

#include <array>

namespace imaging::pixelmath {

// Starts from the neutral defaults of PhotoLook and sets only what differs, so Tonal needs nothing
// but the monochrome flag. A monochrome look ignores saturation, gamma, black and white, since
// monoTail does not read them.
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

namespace {

// What follows the saturation step for one channel: contrast, tone, black and white point,
// the clamp unless extrapolating, and the decoding to linear light.
float colorTail(const PhotoLook& look, int channel, float v, bool extrapolate)
{
    const float black[3] = {look.black.r, look.black.g, look.black.b};
    const float white[3] = {look.white.r, look.white.g, look.white.b};
    float e = (v - 0.5f) * look.contrast + 0.5f;
    // The power is taken of the magnitude and the sign put back, because pow of a negative base
    // with a fractional exponent is NaN. Negative values do occur: the tables start at -0.5.
    if (look.gamma != 1.0f)
        e = std::copysign(std::pow(std::fabs(e), look.gamma), e);
    // With Fade, an e of 0.5 becomes 0.10 + 0.5 * 0.85 = 0.525. Without extrapolation the clamp
    // must follow this step, as the lift can still leave a value outside [0, 1].
    e = black[channel] + e * (white[channel] - black[channel]);
    return srgbToLinear(extrapolate ? e : clamp01(e));
}

// The same for the grey of a monochrome look.
float monoTail(const PhotoLook& look, float y, bool extrapolate)
{
    // The curve holds 0, 0.5 and 1 in place and steepens the middle: 0.25 becomes 0.15625, which
    // Noir's contrast of 1.30 then takes to about 0.053.
    if (look.sCurve)
        y = smoothstep(0.0f, 1.0f, y);
    const float e = (y - 0.5f) * look.contrast + 0.5f;
    return srgbToLinear(extrapolate ? e : clamp01(e));
}

} // namespace

// With extrapolation the input has no bounds that a table could cover, so m_tails stays empty and
// apply has to take the direct path.
PreparedLook::PreparedLook(const PhotoLook& look, bool extrapolate) : m_look(look), m_extrapolate(extrapolate)
{
    if (extrapolate)
        return;
    // Tables lie one after another in the order red, green, blue, each kSteps + 1 long. apply
    // finds them by that spacing.
    const int channels = look.monochrome ? 1 : 3;
    m_tails.resize(std::size_t(channels) * (kSteps + 1));
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i <= kSteps; ++i) {
            // Both ends are included: step 0 is -0.5, step 2048 is 0.5 and step 4096 is 1.5. The
            // extra entry is what lets tail read table[i + 1] for its last interval.
            const float v = kLow + (kHigh - kLow) * float(i) / float(kSteps);
            m_tails[std::size_t(c) * (kSteps + 1) + std::size_t(i)] =
                look.monochrome ? monoTail(look, v, false) : colorTail(look, c, v, false);
        }
}

void PreparedLook::apply(const CIPixel* in, CIPixel* out, int count) const
{
    // This test must stay ahead of any table access, since an extrapolating look has no tables.
    if (m_extrapolate)
        return applyExtrapolating(in, out, count);
    // The encoded colour is clamped to [0, 1], which is the curve of the clamped colour.
    const SrgbCurves& curves = SrgbCurves::shared();
    const float* r = m_tails.data();
    if (m_look.monochrome) {
        forEachStraight(in, out, count, [&](CIPixel& c) {
            const float y = luma(curves.encodeClamped(c.r), curves.encodeClamped(c.g), curves.encodeClamped(c.b));
            c.r = c.g = c.b = tail(r, y);
        });
        return;
    }
    const float* g = r + (kSteps + 1);
    const float* b = g + (kSteps + 1);
    const float s = m_look.saturation;
    forEachStraight(in, out, count, [&](CIPixel& c) {
        const float er = curves.encodeClamped(c.r), eg = curves.encodeClamped(c.g), eb = curves.encodeClamped(c.b);
        const float y = luma(er, eg, eb);
        // Saturation moves the channel away from the luma: with y 0.4, er 0.8 and s 1.25 the table
        // is read at 0.9. The result may leave [0, 1], which is why the table reaches beyond it;
        // at 1.25, the strongest saturation in photoLook, it stays within [-0.25, 1.25].
        c.r = tail(r, y + (er - y) * s);
        c.g = tail(g, y + (eg - y) * s);
        c.b = tail(b, y + (eb - y) * s);
    });
}

// Follows the same steps as apply, but with the unclamped encoding and with the tails evaluated
// for each pixel, so values below 0 or above 1 survive. It costs more per pixel, as each tail
// decodes and may take a power.
void PreparedLook::applyExtrapolating(const CIPixel* in, CIPixel* out, int count) const
{
    const SrgbCurves& curves = SrgbCurves::shared();
    if (m_look.monochrome) {
        forEachStraight(in, out, count, [&](CIPixel& c) {
            const float y = luma(curves.encode(c.r), curves.encode(c.g), curves.encode(c.b));
            c.r = c.g = c.b = monoTail(m_look, y, true);
        });
        return;
    }
    const float s = m_look.saturation;
    forEachStraight(in, out, count, [&](CIPixel& c) {
        const float er = curves.encode(c.r), eg = curves.encode(c.g), eb = curves.encode(c.b);
        const float y = luma(er, eg, eb);
        c.r = colorTail(m_look, 0, y + (er - y) * s, true);
        c.g = colorTail(m_look, 1, y + (eg - y) * s, true);
        c.b = colorTail(m_look, 2, y + (eb - y) * s, true);
    });
}

// Without extrapolation each call fills 4097 entries per channel before the first pixel, whatever
// the count.
void photoEffect(const PhotoLook& look, bool extrapolate, const CIPixel* in, CIPixel* out, int count)
{
    PreparedLook(look, extrapolate).apply(in, out, count);
}

namespace {

// 1024 equal intervals make i / 1024 exact in float, and the thermal stops at 0.25 and 0.5 fall
// exactly on entries 256 and 512.
constexpr int kRampSize = 1025;
using LookRamp = Ramp<kRampSize>;

// Builds a ramp of linear colours from a function of t giving sRGB-encoded colours.
template <class F>
LookRamp makeRamp(F encodedAt)
{
    LookRamp ramp;
    for (int i = 0; i < kRampSize; ++i) {
        const RGB e = encodedAt(float(i) / float(kRampSize - 1));
        // Decoding happens here, once per entry, so a lookup yields linear light directly. The
        // alpha of 1 is a filler: applyLumaRamp copies the colour channels alone.
        ramp.entries[i] = {srgbToLinear(e.r), srgbToLinear(e.g), srgbToLinear(e.b), 1.0f};
    }
    return ramp;
}

const LookRamp& thermalRamp()
{
    // A function-local static is built on first use, and the language makes that initialization
    // safe when several threads arrive together.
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
        // Finds the segment holding t. The bound stops i at 4, so stops[i + 1] exists even for t =
        // 1. For t = 0.6, i ends at 2 and f is 0.5, giving (0.95, 0.275, 0.175). Stops must keep
        // rising strictly, or f would divide by zero.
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
        // Inverts the tone: t = 0 gives (0.82, 0.94, 1) and t = 1 gives black.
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
        // Here the luma is taken in linear light and then encoded, whereas the photo effects
        // encode each channel first. The clamped encoding keeps the ramp position in [0, 1], and
        // the pixel's alpha is left alone.
        const CIPixel r = ramp.at(curves.encodeClamped(luma(c.r, c.g, c.b)));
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
