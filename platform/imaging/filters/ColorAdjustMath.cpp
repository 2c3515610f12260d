#include "imaging/filters/ColorAdjustMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace imaging::pixelmath {

namespace {

// A product that overflowed, held at the largest finite float of its sign.
inline float saturated(float x)
{
    return std::clamp(x, -FLT_MAX, FLT_MAX);
}

} // namespace

void colorClamp(const ColorClampParams& p, const CIPixel* in, CIPixel* out, int count)
{
    // Max after min: where a minimum exceeds its maximum, the maximum wins.
    auto bound = [](float x, float lo, float hi) { return std::min(std::max(x, lo), hi); };
    forEachStraight(in, out, count, [&](CIPixel& c) {
        c.r = bound(c.r, p.minimum[0], p.maximum[0]);
        c.g = bound(c.g, p.minimum[1], p.maximum[1]);
        c.b = bound(c.b, p.minimum[2], p.maximum[2]);
        c.a = bound(c.a, p.minimum[3], p.maximum[3]);
    });
}

void colorControls(const ColorControlsParams& p, const CIPixel* in, CIPixel* out, int count)
{
    // All three steps are affine in the straight colour, so they act on the premultiplied
    // colour directly: rgb' = k mix(Y, rgb, s) + a (0.5 (1 - k) + brightness).
    const float s = p.saturation;
    const float k = p.contrast;
    const float offset = 0.5f * (1.0f - k) + p.brightness;
    forEachPremultiplied(in, out, count, [&](CIPixel& c) {
        const float y = luma(c.r, c.g, c.b);
        const float bias = c.a * offset;
        c.r = k * mix(y, c.r, s) + bias;
        c.g = k * mix(y, c.g, s) + bias;
        c.b = k * mix(y, c.b, s) + bias;
    });
}

void colorMatrix(const ColorMatrixParams& p, const CIPixel* in, CIPixel* out, int count)
{
    const auto& m = p.rows;
    const auto& bias = p.bias;
    forEachStraight(in, out, count, [&](CIPixel& c) {
        const CIPixel u = c;
        c.r = m[0][0] * u.r + m[0][1] * u.g + m[0][2] * u.b + m[0][3] * u.a + bias[0];
        c.g = m[1][0] * u.r + m[1][1] * u.g + m[1][2] * u.b + m[1][3] * u.a + bias[1];
        c.b = m[2][0] * u.r + m[2][1] * u.g + m[2][2] * u.b + m[2][3] * u.a + bias[2];
        c.a = m[3][0] * u.r + m[3][1] * u.g + m[3][2] * u.b + m[3][3] * u.a + bias[3];
    });
}

void colorPolynomial(const ColorPolynomialParams& p, const CIPixel* in, CIPixel* out, int count)
{
    auto poly = [](const std::array<float, 4>& c, float x) {
        return c[0] + x * (c[1] + x * (c[2] + x * c[3]));
    };
    const auto& ch = p.channels;
    forEachStraight(in, out, count, [&](CIPixel& c) {
        c.r = poly(ch[0], c.r);
        c.g = poly(ch[1], c.g);
        c.b = poly(ch[2], c.b);
        c.a = poly(ch[3], c.a);
    });
}

void exposureAdjust(float ev, const CIPixel* in, CIPixel* out, int count)
{
    // A huge EV would make the factor infinite and a black pixel NaN (0 * inf); the factor
    // and the products saturate at the largest float instead, so black stays black and every
    // other value goes as far towards white (or black) as a float reaches.
    const float scale = std::min(std::exp2(ev), FLT_MAX);
    forEachPremultiplied(in, out, count, [&](CIPixel& c) {
        c.r = saturated(c.r * scale);
        c.g = saturated(c.g * scale);
        c.b = saturated(c.b * scale);
    });
}

void gammaAdjust(float power, const CIPixel* in, CIPixel* out, int count)
{
    // A huge power (or a negative one on black) overflows to infinity, which turns NaN once
    // premultiplied by a clear pixel's alpha; the value saturates at the largest float.
    auto gamma = [power](float x) { return std::copysign(std::min(std::pow(std::fabs(x), power), FLT_MAX), x); };
    forEachStraight(in, out, count, [&](CIPixel& c) {
        c.r = gamma(c.r);
        c.g = gamma(c.g);
        c.b = gamma(c.b);
    });
}

void hueAdjust(float angle, const CIPixel* in, CIPixel* out, int count)
{
    // Rodrigues' rotation about (1, 1, 1) / sqrt(3); linear, so premultiplied values can be
    // rotated as they are.
    const double c = std::cos(double(angle));
    const double s = std::sin(double(angle));
    const float k = float((1.0 - c) / 3.0);
    const float q = float(s / std::numbers::sqrt3);
    const float d = float(c) + k;
    const float m1 = k - q;
    const float m2 = k + q;
    forEachPremultiplied(in, out, count, [&](CIPixel& px) {
        const float r = px.r, g = px.g, b = px.b;
        px.r = d * r + m1 * g + m2 * b;
        px.g = m2 * r + d * g + m1 * b;
        px.b = m1 * r + m2 * g + d * b;
    });
}

void linearToSRGBToneCurve(const CIPixel* in, CIPixel* out, int count)
{
    const SrgbCurves& curves = SrgbCurves::shared();
    forEachStraight(in, out, count, [&](CIPixel& c) {
        c.r = curves.encode(c.r);
        c.g = curves.encode(c.g);
        c.b = curves.encode(c.b);
    });
}

void sRGBToneCurveToLinear(const CIPixel* in, CIPixel* out, int count)
{
    const SrgbCurves& curves = SrgbCurves::shared();
    forEachStraight(in, out, count, [&](CIPixel& c) {
        c.r = curves.decode(c.r);
        c.g = curves.decode(c.g);
        c.b = curves.decode(c.b);
    });
}

ToneCurve::ToneCurve(std::vector<Point> points, bool extrapolate) : m_extrapolate(extrapolate)
{
    std::erase_if(points, [](const Point& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    for (const Point& p : points) {
        if (!m_points.empty() && m_points.back().x == p.x)
            m_points.back() = p;
        else
            m_points.push_back(p);
    }
    if (m_points.empty())
        m_points = {{0.0, 0.0}, {1.0, 1.0}};

    // Natural spline: second derivatives from the tridiagonal system, zero at both ends.
    const std::size_t n = m_points.size();
    m_second.assign(n, 0.0);
    if (n > 2) {
        std::vector<double> upper(n, 0.0), rhs(n, 0.0);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const double h0 = m_points[i].x - m_points[i - 1].x;
            const double h1 = m_points[i + 1].x - m_points[i].x;
            const double slope0 = (m_points[i].y - m_points[i - 1].y) / h0;
            const double slope1 = (m_points[i + 1].y - m_points[i].y) / h1;
            const double diag = 2.0 * (h0 + h1) - h0 * upper[i - 1];
            upper[i] = h1 / diag;
            rhs[i] = (6.0 * (slope1 - slope0) - h0 * rhs[i - 1]) / diag;
        }
        for (std::size_t i = n - 2; i >= 1; --i)
            m_second[i] = rhs[i] - upper[i] * m_second[i + 1];
    }

    m_table.resize(kSteps + 1);
    for (int i = 0; i <= kSteps; ++i)
        m_table[std::size_t(i)] = evaluate(float(double(i) / kSteps));
}

double ToneCurve::spline(double x) const
{
    const std::size_t n = m_points.size();
    const Point& first = m_points.front();
    const Point& last = m_points.back();
    if (n == 1)
        return first.y;
    auto segmentSlope = [&](std::size_t i, bool atStart) {
        // First derivative of segment i (points i, i+1) at its start or end.
        const double h = m_points[i + 1].x - m_points[i].x;
        const double chord = (m_points[i + 1].y - m_points[i].y) / h;
        return atStart ? chord - h * (2.0 * m_second[i] + m_second[i + 1]) / 6.0
                       : chord + h * (m_second[i] + 2.0 * m_second[i + 1]) / 6.0;
    };
    if (x <= first.x)
        return m_extrapolate ? first.y + (x - first.x) * segmentSlope(0, true) : first.y;
    if (x >= last.x)
        return m_extrapolate ? last.y + (x - last.x) * segmentSlope(n - 2, false) : last.y;
    std::size_t i = 0;
    while (i + 2 < n && x > m_points[i + 1].x)
        ++i;
    const double h = m_points[i + 1].x - m_points[i].x;
    const double a = (m_points[i + 1].x - x) / h;
    const double b = 1.0 - a;
    return a * m_points[i].y + b * m_points[i + 1].y
        + ((a * a * a - a) * m_second[i] + (b * b * b - b) * m_second[i + 1]) * h * h / 6.0;
}

float ToneCurve::evaluate(float v) const
{
    // Points far out (1e30) make the curve overflow a float; it is held where its square,
    // and the difference of two table entries, stay finite.
    constexpr double limit = 1e18;
    return float(std::clamp(spline(double(v)), -limit, limit));
}

void toneCurve(const ToneCurve& curve, const CIPixel* in, CIPixel* out, int count)
{
    forEachStraight(in, out, count, [&](CIPixel& c) {
        c.r = curve.map(c.r);
        c.g = curve.map(c.g);
        c.b = curve.map(c.b);
    });
}

void vibrance(float amount, const CIPixel* in, CIPixel* out, int count)
{
    forEachStraight(in, out, count, [&](CIPixel& c) {
        const float spread = clamp01(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}));
        const float k = 1.0f + amount * (1.0f - spread);
        const float y = luma(c.r, c.g, c.b);
        c.r = y + (c.r - y) * k;
        c.g = y + (c.g - y) * k;
        c.b = y + (c.b - y) * k;
    });
}

void whitePointAdjust(RGB white, const CIPixel* in, CIPixel* out, int count)
{
    forEachPremultiplied(in, out, count, [&](CIPixel& c) {
        c.r *= white.r;
        c.g *= white.g;
        c.b *= white.b;
    });
}

} // namespace imaging::pixelmath
