/*
 * Combines two equally long pixel spans into a third, choosing the formula once per span rather
 * than once per pixel. The switch in composite passes a small lambda to one of three loop
 * templates. Two of them recover straight colours, call the blend function and weight its result
 * by the shared coverage, differing in whether the blend sees one component or a whole colour; the
 * third works on premultiplied pixels directly. Each loop reads both input pixels before it writes
 * the result, which is what allows the output to share memory with either input.
 */
#include "imaging/filters/CompositeMath.h"

#include "imaging/filters/PixelMath.h"

#include <algorithm>

namespace imaging::pixelmath {

namespace {

// PDF compositing with a separable blend function b(cb, cs) applied per component.
template <class Blend>
void separable(const CIPixel* source, const CIPixel* background, CIPixel* out, int count, Blend b)
{
    for (int i = 0; i < count; ++i) {
        const CIPixel s = source[i], d = background[i];
        const float ks = inverseAlpha(s.a), kd = inverseAlpha(d.a);
        // The blend returns a straight colour, so it needs the full weight Sa Da, whereas s and d
        // carry their own alpha already and need only the other picture's uncovered share. With Sa
        // = 0.5 over Da = 1 the weights are keepS = 0, keepD = 0.5 and both = 0.5.
        const float both = s.a * d.a;
        const float keepS = 1.0f - d.a, keepD = 1.0f - s.a;
        out[i] = {keepS * s.r + keepD * d.r + both * b(d.r * kd, s.r * ks),
                  keepS * s.g + keepD * d.g + both * b(d.g * kd, s.g * ks),
                  keepS * s.b + keepD * d.b + both * b(d.b * kd, s.b * ks),
                  s.a + d.a - both};
    }
}

// PDF compositing with a non-separable blend function b(cb, cs) on whole colours.
template <class Blend>
void nonSeparable(const CIPixel* source, const CIPixel* background, CIPixel* out, int count, Blend b)
{
    for (int i = 0; i < count; ++i) {
        const CIPixel s = source[i], d = background[i];
        const float ks = inverseAlpha(s.a), kd = inverseAlpha(d.a);
        const float both = s.a * d.a;
        const float keepS = 1.0f - d.a, keepD = 1.0f - s.a;
        // The blend takes the background first, the reverse of the span order; swapping the two
        // would turn Hue or Color into a different mode.
        const RGB blended = b(RGB{d.r * kd, d.g * kd, d.b * kd}, RGB{s.r * ks, s.g * ks, s.b * ks});
        out[i] = {keepS * s.r + keepD * d.r + both * blended.r, keepS * s.g + keepD * d.g + both * blended.g,
                  keepS * s.b + keepD * d.b + both * blended.b, s.a + d.a - both};
    }
}

// An operator on the four premultiplied components of S and D.
template <class Op>
void componentWise(const CIPixel* source, const CIPixel* background, CIPixel* out, int count, Op op)
{
    for (int i = 0; i < count; ++i)
        out[i] = op(source[i], background[i]);
}

// The PDF helpers of the non-separable modes.
float lum(const RGB& c)
{
    // The weights add up to 1, so adding d to every component raises the result by exactly d.
    // setLum relies on this.
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

RGB clipColor(RGB c)
{
    // Both pulls scale about l, which leaves the luminosity as it was. All three measures are
    // taken before c changes.
    const float l = lum(c);
    const float n = std::min({c.r, c.g, c.b});
    const float x = std::max({c.r, c.g, c.b});
    if (n < 0.0f && l - n > 1e-12f) {
        // With l = 0.3 and n = -0.1, k is 0.75 and the lowest component lands on 0.3 - 0.4 * 0.75
        // = 0.
        const float k = l / (l - n);
        c = {l + (c.r - l) * k, l + (c.g - l) * k, l + (c.b - l) * k};
    }
    if (x > 1.0f && x - l > 1e-12f) {
        // With l = 0.6 and x = 1.4, k is 0.5 and the highest component lands on 0.6 + 0.8 * 0.5 =
        // 1.
        const float k = (1.0f - l) / (x - l);
        c = {l + (c.r - l) * k, l + (c.g - l) * k, l + (c.b - l) * k};
    }
    return c;
}

RGB setLum(const RGB& c, float l)
{
    // The shift can push a component out of [0, 1], hence the clipping afterwards.
    const float d = l - lum(c);
    return clipColor({c.r + d, c.g + d, c.b + d});
}

float sat(const RGB& c)
{
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// The PDF's SetSat moves the smallest component to 0, the largest to s and the middle one
// proportionally in between, which is one affine map of every component.
RGB setSat(const RGB& c, float s)
{
    const float lo = std::min({c.r, c.g, c.b});
    const float hi = std::max({c.r, c.g, c.b});
    // A grey has no spread to stretch, and dividing by it would fail, so it becomes black; setLum
    // then lifts it to a grey of the wanted luminosity.
    if (!(hi > lo))
        return {0.0f, 0.0f, 0.0f};
    // For (0.2, 0.6, 0.4) and s = 0.8, k is 2 and the result is (0, 0.8, 0.4).
    const float k = s / (hi - lo);
    return {(c.r - lo) * k, (c.g - lo) * k, (c.b - lo) * k};
}

float hardLight(float cb, float cs)
{
    // The two halves meet at cs = 0.5, where both give cb.
    return cs <= 0.5f ? 2.0f * cb * cs : 1.0f - 2.0f * (1.0f - cb) * (1.0f - cs);
}

float softLight(float cb, float cs)
{
    // cs = 0.5 leaves cb unchanged, and cs = 0 darkens it to cb squared.
    if (cs <= 0.5f)
        return cb - (1.0f - 2.0f * cs) * cb * (1.0f - cb);
    // The cubic stands in for the square root near black, where the root's slope grows without
    // bound. Both give 0.5 at cb = 0.25, so there is no jump.
    const float g = cb <= 0.25f ? ((16.0f * cb - 12.0f) * cb + 4.0f) * cb : std::sqrt(cb);
    return cb + (2.0f * cs - 1.0f) * (g - cb);
}

} // namespace

void composite(CompositeOperation op, const CIPixel* s, const CIPixel* d, CIPixel* out, int n)
{
    using Op = CompositeOperation;
    // There is no default case: a value outside the enumeration leaves out unwritten.
    switch (op) {
    case Op::Color:
        return nonSeparable(s, d, out, n, [](RGB cb, RGB cs) { return setLum(cs, lum(cb)); });
    case Op::Hue:
        // Saturation has to come first, because setSat changes the luminosity, while the shift in
        // setLum keeps the spread between components unless clipping shrinks it.
        return nonSeparable(s, d, out, n,
                            [](RGB cb, RGB cs) { return setLum(setSat(cs, sat(cb)), lum(cb)); });
    case Op::Luminosity:
        return nonSeparable(s, d, out, n, [](RGB cb, RGB cs) { return setLum(cb, lum(cs)); });
    case Op::Saturation:
        return nonSeparable(s, d, out, n,
                            [](RGB cb, RGB cs) { return setLum(setSat(cb, sat(cs)), lum(cb)); });
    case Op::ColorBurn:
        return separable(s, d, out, n, [](float cb, float cs) {
            // This test precedes the one on cs so that a white background stays white even under a
            // black source. Otherwise cb = 0.8 with cs = 0.5 gives 1 - 0.4 = 0.6.
            if (cb >= 1.0f) return 1.0f;
            if (cs <= 0.0f) return 0.0f;
            return 1.0f - std::min(1.0f, (1.0f - cb) / cs);
        });
    case Op::ColorDodge:
        return separable(s, d, out, n, [](float cb, float cs) {
            // Testing cb first keeps a black background black even under a white source. Otherwise
            // cb = 0.3 with cs = 0.5 gives 0.6.
            if (cb <= 0.0f) return 0.0f;
            if (cs >= 1.0f) return 1.0f;
            return std::min(1.0f, cb / (1.0f - cs));
        });
    case Op::Darken:
        return separable(s, d, out, n, [](float cb, float cs) { return std::min(cb, cs); });
    case Op::Difference:
        return separable(s, d, out, n, [](float cb, float cs) { return std::fabs(cb - cs); });
    case Op::Divide:
        return separable(s, d, out, n, [](float cb, float cs) {
            // Division by zero is settled by hand: a positive background saturates to 1, and black
            // over black stays 0.
            if (cs == 0.0f) return cb > 0.0f ? 1.0f : 0.0f;
            return std::min(1.0f, cb / cs);
        });
    case Op::Exclusion:
        return separable(s, d, out, n, [](float cb, float cs) { return cb + cs - 2.0f * cb * cs; });
    case Op::HardLight:
        return separable(s, d, out, n, [](float cb, float cs) { return hardLight(cb, cs); });
    case Op::Lighten:
        return separable(s, d, out, n, [](float cb, float cs) { return std::max(cb, cs); });
    case Op::LinearBurn:
        return separable(s, d, out, n, [](float cb, float cs) { return std::max(0.0f, cb + cs - 1.0f); });
    case Op::LinearDodge:
        return separable(s, d, out, n, [](float cb, float cs) { return std::min(1.0f, cb + cs); });
    case Op::Multiply:
        return separable(s, d, out, n, [](float cb, float cs) { return cb * cs; });
    case Op::Overlay:
        // Overlay is hard light with the roles swapped, so the background decides between
        // darkening and lightening.
        return separable(s, d, out, n, [](float cb, float cs) { return hardLight(cs, cb); });
    case Op::PinLight:
        return separable(s, d, out, n, [](float cb, float cs) {
            // A dark source caps the background and a light one lifts it: for cb = 0.5, cs = 0.2
            // gives 0.4 and cs = 0.9 gives 0.8.
            return cs < 0.5f ? std::min(cb, 2.0f * cs) : std::max(cb, 2.0f * cs - 1.0f);
        });
    case Op::Screen:
        return separable(s, d, out, n, [](float cb, float cs) { return cb + cs - cb * cs; });
    case Op::SoftLight:
        return separable(s, d, out, n, [](float cb, float cs) { return softLight(cb, cs); });
    case Op::Subtract:
        return separable(s, d, out, n, [](float cb, float cs) { return std::max(0.0f, cb - cs); });
    case Op::Maximum:
        return componentWise(s, d, out, n, [](CIPixel a, CIPixel b) {
            return CIPixel{std::max(a.r, b.r), std::max(a.g, b.g), std::max(a.b, b.b), std::max(a.a, b.a)};
        });
    case Op::Minimum:
        return componentWise(s, d, out, n, [](CIPixel a, CIPixel b) {
            return CIPixel{std::min(a.r, b.r), std::min(a.g, b.g), std::min(a.b, b.b), std::min(a.a, b.a)};
        });
    case Op::MultiplyCompositing:
        return componentWise(s, d, out, n,
                             [](CIPixel a, CIPixel b) { return CIPixel{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; });
    case Op::SourceAtop:
        return componentWise(s, d, out, n, [](CIPixel a, CIPixel b) {
            // The same formula applied to alpha gives Sa Da + Da (1 - Sa) = Da, so b.a is stored
            // directly.
            const float k = 1.0f - a.a;
            return CIPixel{a.r * b.a + b.r * k, a.g * b.a + b.g * k, a.b * b.a + b.b * k, b.a};
        });
    case Op::SourceIn:
        return componentWise(s, d, out, n,
                             [](CIPixel a, CIPixel b) { return CIPixel{a.r * b.a, a.g * b.a, a.b * b.a, a.a * b.a}; });
    case Op::SourceOut:
        return componentWise(s, d, out, n, [](CIPixel a, CIPixel b) {
            // k is 0 where the background is opaque, which removes the source there, alpha
            // included.
            const float k = 1.0f - b.a;
            return CIPixel{a.r * k, a.g * k, a.b * k, a.a * k};
        });
    }
}

} // namespace imaging::pixelmath
