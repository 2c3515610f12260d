// Per-pixel math of the colour-adjustment filters (CIColorClamp ... CIWhitePointAdjust).
//
// Every function maps `count` premultiplied linear CIPixel pixels from `in` to `out` (which may
// alias). Operations that are not linear in the colour work on the straight colour and
// premultiply again; nothing is clamped unless the operation itself clamps, so extended-range
// values pass through. Colour parameters arrive already in the working space (linear).
#pragma once

#include "imaging/filters/PixelMath.h"

#include <array>
#include <cstddef>
#include <vector>

namespace imaging::pixelmath {

struct ColorClampParams {
    std::array<float, 4> minimum{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, 4> maximum{1.0f, 1.0f, 1.0f, 1.0f};
};
void colorClamp(const ColorClampParams& p, const CIPixel* in, CIPixel* out, int count);

// Saturation (a mix with the luma), then contrast about 0.5, then brightness (a bias).
struct ColorControlsParams {
    float saturation = 1.0f;
    float brightness = 0.0f;
    float contrast = 1.0f;
};
void colorControls(const ColorControlsParams& p, const CIPixel* in, CIPixel* out, int count);

// rows[k] holds the weights of (r, g, b, a) for output component k; bias is added after.
struct ColorMatrixParams {
    std::array<std::array<float, 4>, 4> rows{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    std::array<float, 4> bias{0.0f, 0.0f, 0.0f, 0.0f};
};
void colorMatrix(const ColorMatrixParams& p, const CIPixel* in, CIPixel* out, int count);

// channels[k] holds c0..c3 of x' = c0 + c1 x + c2 x^2 + c3 x^3 for component k (r, g, b, a).
struct ColorPolynomialParams {
    std::array<std::array<float, 4>, 4> channels{{{0, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}}};
};
void colorPolynomial(const ColorPolynomialParams& p, const CIPixel* in, CIPixel* out, int count);

// rgb * 2^ev.
void exposureAdjust(float ev, const CIPixel* in, CIPixel* out, int count);

// sign(x) |x|^power per straight colour component.
void gammaAdjust(float power, const CIPixel* in, CIPixel* out, int count);

// Rotation of the colour cube by `angle` radians about its grey axis.
void hueAdjust(float angle, const CIPixel* in, CIPixel* out, int count);

void linearToSRGBToneCurve(const CIPixel* in, CIPixel* out, int count);
void sRGBToneCurveToLinear(const CIPixel* in, CIPixel* out, int count);

// The curve of CIToneCurve: a natural cubic spline through up to five (x, y) points,
// evaluated on v = sign(x) sqrt(|x|) and squared back (a gamma-2 space). Points with
// non-finite coordinates are ignored; of points with equal x the later one counts.
class ToneCurve {
public:
    struct Point {
        double x = 0.0, y = 0.0;
    };
    ToneCurve(std::vector<Point> points, bool extrapolate);

    // The curve in its own (gamma-2) space.
    float evaluate(float v) const;
    // The whole mapping of one linear component.
    float map(float x) const
    {
        const float v = std::copysign(std::sqrt(std::fabs(x)), x);
        float w;
        if (!m_extrapolate)
            w = lookup(clamp01(v));
        else
            w = v >= 0.0f && v <= 1.0f ? lookup(v) : evaluate(v);
        return std::copysign(w * w, w);
    }

private:
    static constexpr int kSteps = 1024;
    double spline(double x) const;
    float lookup(float v) const
    {
        const float p = v * float(kSteps);
        const int i = std::min(int(p), kSteps - 1);
        const float t = p - float(i);
        return m_table[std::size_t(i)] + (m_table[std::size_t(i) + 1] - m_table[std::size_t(i)]) * t;
    }

    std::vector<Point> m_points;          // sorted by x, distinct x
    std::vector<double> m_second;         // second derivatives at the points
    std::vector<float> m_table;           // kSteps + 1 samples of the curve over [0, 1]
    bool m_extrapolate = false;
};
void toneCurve(const ToneCurve& curve, const CIPixel* in, CIPixel* out, int count);

// Saturation change weighted towards dull colours: k = 1 + amount (1 - (max - min)).
void vibrance(float amount, const CIPixel* in, CIPixel* out, int count);

// Per-component scaling so that white becomes `white` (linear).
void whitePointAdjust(RGB white, const CIPixel* in, CIPixel* out, int count);

} // namespace imaging::pixelmath
