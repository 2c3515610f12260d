// Per-pixel helpers shared by the colour and compositing filters.
//
// Pixels are four interleaved floats (r, g, b, a): linear sRGB, premultiplied alpha, the
// engine's working space. Span functions take `count` pixels from `in` and write them to
// `out`; `in` and `out` may be the same buffer. Nothing here allocates, and every function
// is defined for every float, NaN and infinities included (no float-to-int conversion of an
// unchecked value), so hostile filter inputs give odd colours, never undefined behaviour.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace imaging::pixelmath {

struct RGB {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

struct RGBA {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// Rec.709 luma weights, used for every greyscale decision of the colour filters.
inline constexpr float kLumaR = 0.2125f;
inline constexpr float kLumaG = 0.7154f;
inline constexpr float kLumaB = 0.0721f;

inline float luma(float r, float g, float b)
{
    return kLumaR * r + kLumaG * g + kLumaB * b;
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

// The straight (un-premultiplied) colour of a pixel; transparent pixels have colour 0.
inline float inverseAlpha(float a)
{
    return a > 0.0f ? 1.0f / a : 0.0f;
}

// Exact sRGB transfer functions, mirrored for negative values (f(-x) = -f(x)).
float srgbEncodeExact(float linear);
float srgbDecodeExact(float encoded);

// Table-driven transfer functions: linear interpolation in a 4096-step table over [0, 1]
// (error below 2e-5), the exact curves outside it. Fetch the tables once per span.
class SrgbCurves {
public:
    static const SrgbCurves& shared();

    float encode(float x) const { return lookup(m_encode, x, srgbEncodeExact); }
    float decode(float x) const { return lookup(m_decode, x, srgbDecodeExact); }

    static constexpr int kSteps = 4096;

private:
    SrgbCurves();
    static float lookup(const float* table, float x, float (*exact)(float))
    {
        if (x >= 0.0f && x <= 1.0f) {
            const float p = x * float(kSteps);
            const int i = std::min(int(p), kSteps - 1);
            const float t = p - float(i);
            return table[i] + (table[i + 1] - table[i]) * t;
        }
        return exact(x);
    }

    float m_encode[kSteps + 1];
    float m_decode[kSteps + 1];
};

// Runs f(RGBA&) on the straight colour of each pixel and premultiplies the result by the
// alpha f leaves. For operations that are not linear in the colour.
template <class F>
inline void forEachStraight(const float* in, float* out, std::size_t count, F&& f)
{
    for (std::size_t i = 0; i < count; ++i) {
        const float* s = in + 4 * i;
        float* d = out + 4 * i;
        const float k = inverseAlpha(s[3]);
        RGBA p{s[0] * k, s[1] * k, s[2] * k, s[3]};
        f(p);
        d[0] = p.r * p.a;
        d[1] = p.g * p.a;
        d[2] = p.b * p.a;
        d[3] = p.a;
    }
}

// Runs f(RGBA&) on each premultiplied pixel as it stands.
template <class F>
inline void forEachPremultiplied(const float* in, float* out, std::size_t count, F&& f)
{
    for (std::size_t i = 0; i < count; ++i) {
        const float* s = in + 4 * i;
        float* d = out + 4 * i;
        RGBA p{s[0], s[1], s[2], s[3]};
        f(p);
        d[0] = p.r;
        d[1] = p.g;
        d[2] = p.b;
        d[3] = p.a;
    }
}

// A colour ramp sampled at evenly spaced positions t = 0 ... 1, read with linear
// interpolation; t outside [0, 1] (and NaN) reads the nearer end.
template <int N>
struct Ramp {
    static_assert(N >= 2);
    RGBA entries[N];

    RGBA at(float t) const
    {
        const float p = clamp01(t) * float(N - 1);
        const int i = std::min(int(p), N - 2);
        const float f = p - float(i);
        const RGBA& a = entries[i];
        const RGBA& b = entries[i + 1];
        return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                a.a + (b.a - a.a) * f};
    }
};

} // namespace imaging::pixelmath
