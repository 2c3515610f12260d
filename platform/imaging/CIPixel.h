// CIPixel: one pixel of the engine's working space (linear sRGB primaries, float,
// premultiplied alpha, extended range). Kernels read and write rows of them.
#pragma once

#include <algorithm>
#include <cmath>

struct CIPixel {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    friend CIPixel operator+(CIPixel p, CIPixel q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
    friend CIPixel operator-(CIPixel p, CIPixel q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
    friend CIPixel operator*(CIPixel p, float k) { return {p.r * k, p.g * k, p.b * k, p.a * k}; }
    friend CIPixel operator*(float k, CIPixel p) { return p * k; }
    bool operator==(const CIPixel&) const = default;
};

static_assert(sizeof(CIPixel) == 4 * sizeof(float), "pixels are packed RGBA floats");

// Straight colour from premultiplied: rgb divided by alpha, 0 where alpha is 0.
inline CIPixel unpremultiplied(CIPixel p)
{
    if (!(p.a > 0.0f))
        return {0.0f, 0.0f, 0.0f, p.a};
    const float k = 1.0f / p.a;
    return {p.r * k, p.g * k, p.b * k, p.a};
}

inline CIPixel premultiplied(CIPixel u)
{
    return {u.r * u.a, u.g * u.a, u.b * u.a, u.a};
}

// Rec. 709 luma of linear values, the weights the platform's grey operations use.
inline float luma(CIPixel p)
{
    return 0.2125f * p.r + 0.7154f * p.g + 0.0721f * p.b;
}
