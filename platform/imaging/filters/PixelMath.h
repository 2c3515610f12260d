// Per-pixel helpers shared by the colour and compositing filters.
//
// Pixels are CIPixel: linear sRGB, premultiplied alpha, the engine's working space. Span
// functions take `count` pixels from `in` and write them to `out`; `in` and `out` may be
// the same buffer. Nothing here allocates, and every function is defined for every float,
// NaN and infinities included (no float-to-int conversion of an unchecked value), so
// hostile filter inputs give odd colours, never undefined behaviour.
#pragma once

#include "imaging/CIPixel.h"
#include "imaging/ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace imaging::pixelmath {

struct RGB {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

// The luma of three components, with the weights of ::luma(CIPixel).
inline float luma(float r, float g, float b)
{
    return ::luma(CIPixel{r, g, b, 0.0f});
}

inline float clamp01(float x)
{
    // Written so that NaN comes out as 0 rather than staying NaN.
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}

inline float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Hermite step; edge0 == edge1 is a hard step at the edge.
inline float smoothstep(float edge0, float edge1, float x)
{
    if (!(edge1 > edge0))
        return x < edge0 ? 0.0f : 1.0f;
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// The factor that gives the straight colour of a pixel; 0 for transparent pixels.
inline float inverseAlpha(float a)
{
    return a > 0.0f ? 1.0f / a : 0.0f;
}

// The sRGB transfer curves of the engine (ColorSpace.h) read from 4096-step tables over
// [0, 1] with linear interpolation (error below 2e-5), exact outside. For colour kernels
// that encode and decode every pixel; fetch the tables once per span.
class SrgbCurves {
public:
    static const SrgbCurves& shared();

    float encode(float x) const
    {
        const float y = lookup(m_encode, x);
        return x >= 0.0f && x <= 1.0f ? y : imaging::linearToSrgb(x);
    }
    float decode(float x) const
    {
        const float y = lookup(m_decode, x);
        return x >= 0.0f && x <= 1.0f ? y : imaging::srgbToLinear(x);
    }
    // The curves of x clamped to [0, 1] (NaN reads 0): branch-free, the fastest form.
    float encodeClamped(float x) const { return lookup(m_encode, x); }
    float decodeClamped(float x) const { return lookup(m_decode, x); }

    static constexpr int kSteps = 4096;

private:
    SrgbCurves();
    static float lookup(const float* table, float x)
    {
        const float p = clamp01(x) * float(kSteps);
        const int i = std::min(int(p), kSteps - 1);
        const float t = p - float(i);
        return table[i] + (table[i + 1] - table[i]) * t;
    }

    float m_encode[kSteps + 1];
    float m_decode[kSteps + 1];
};

// Runs f(CIPixel&) on the straight colour of each pixel and premultiplies the result by
// the alpha f leaves. For operations that are not linear in the colour.
template <class F>
inline void forEachStraight(const CIPixel* in, CIPixel* out, int count, F&& f)
{
    for (int i = 0; i < count; ++i) {
        const float k = inverseAlpha(in[i].a);
        CIPixel p{in[i].r * k, in[i].g * k, in[i].b * k, in[i].a};
        f(p);
        out[i] = premultiplied(p);
    }
}

// Runs f(CIPixel&) on each premultiplied pixel as it stands.
template <class F>
inline void forEachPremultiplied(const CIPixel* in, CIPixel* out, int count, F&& f)
{
    for (int i = 0; i < count; ++i) {
        CIPixel p = in[i];
        f(p);
        out[i] = p;
    }
}

// A colour ramp sampled at evenly spaced positions t = 0 ... 1, read with linear
// interpolation; t outside [0, 1] (and NaN) reads the nearer end.
template <int N>
struct Ramp {
    static_assert(N >= 2);
    CIPixel entries[N];

    CIPixel at(float t) const
    {
        const float p = clamp01(t) * float(N - 1);
        const int i = std::min(int(p), N - 2);
        const float f = p - float(i);
        return entries[i] + (entries[i + 1] - entries[i]) * f;
    }
};

} // namespace imaging::pixelmath
