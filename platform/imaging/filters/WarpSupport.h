// Shared pieces of the distortion, geometry and tile families: input declarations, reading
// points, the per-row loop of a warp kernel, and the small geometric helpers the warps use.
#pragma once

#include "imaging/CIFilterDescription.h"
#include "imaging/CIFilterRegistry.h"
#include "imaging/CIKernel.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace imaging::warpfilters {

// A source position that reads transparent (the sampler treats NaN as outside every picture).
inline constexpr CIWarpPosition kNoSource{std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::quiet_NaN()};

struct Point {
    double x = 0.0, y = 0.0;
};

inline Point point(const CIFilterValues& in, const char* key)
{
    const CIVector v = in.vector(QLatin1String(key));
    return {v.X(), v.Y()};
}

inline double number(const CIFilterValues& in, const char* key)
{
    return in.number(QLatin1String(key));
}

// f(x, y) -> CIWarpPosition for the centre (x, y) of every pixel of the span.
template <class F>
[[gnu::always_inline]] inline void forEachWarpPosition(const CIWarpSpan& s, F&& f)
{
    const double y = double(s.y) + 0.5;
    for (int i = 0; i < s.count; ++i)
        s.source[i] = f(double(s.x + i) + 0.5, y);
}

// ---- input declarations ----

inline CIFilterInput position(const char* key, const char* displayName, double x, double y)
{
    return CIFilterInput::vector(QLatin1String(key), QLatin1String(displayName), kCIAttributeTypePosition,
                                 CIVector{x, y});
}

inline CIFilterInput center(double x = 150, double y = 150)
{
    return position("inputCenter", "Center", x, y);
}

inline CIFilterInput numberInput(const char* key, const char* displayName, const QString& type, double value)
{
    return CIFilterInput::number(QLatin1String(key), QLatin1String(displayName), type, value);
}

inline CIFilterInput distance(const char* key, const char* displayName, double value)
{
    return numberInput(key, displayName, kCIAttributeTypeDistance, value);
}

inline CIFilterInput scalar(const char* key, const char* displayName, double value)
{
    return numberInput(key, displayName, kCIAttributeTypeScalar, value);
}

inline CIFilterInput angle(const char* key, const char* displayName, double value)
{
    return numberInput(key, displayName, kCIAttributeTypeAngle, value);
}

inline CIFilterInput boolean(const char* key, const char* displayName, bool value)
{
    CIFilterInput in = numberInput(key, displayName, kCIAttributeTypeBoolean, value ? 1.0 : 0.0);
    in.defaultValue = value;
    return in.range(0, 1);
}

// Registers a filter of a family under `categories`: its picture input, then `inputs`.
inline void addFilter(FilterRegistry& registry, const QStringList& categories, const char* name,
                      const char* displayName, std::vector<CIFilterInput> inputs, CIFilterBuild build)
{
    inputs.insert(inputs.begin(), CIFilterInput::image());
    registry.add({
        .name = QLatin1String(name),
        .displayName = QLatin1String(displayName),
        .categories = categories,
        .inputs = std::move(inputs),
        .build = build,
    });
}

// ---- geometry ----

inline bool isUsableExtent(const QRectF& e)
{
    return !CIRectIsEmpty(e) && !CIRectIsInfinite(e) && CIRectIsFinite(e);
}

// atan2(y, x) to within 1e-7 radians without a library call, for the per-pixel warps:
// the ratio of the smaller to the larger coordinate is brought below tan(pi / 12) and a
// short odd series finishes it. atan2(0, 0) is 0; NaN in gives NaN out.
inline double fastAtan2(double y, double x)
{
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (std::isnan(ax) || std::isnan(ay))
        return ax + ay;
    const double big = std::max(ax, ay), small = std::min(ax, ay);
    if (!(big > 0.0))
        return 0.0; // the origin
    double z = small / big, offset = 0.0;
    constexpr double kTan15 = 0.2679491924311227, kSqrt3 = 1.7320508075688772;
    if (z > kTan15) { // atan z = pi/6 + atan((z sqrt3 - 1) / (z + sqrt3))
        z = (z * kSqrt3 - 1.0) / (z + kSqrt3);
        offset = std::numbers::pi / 6;
    }
    const double z2 = z * z;
    double a = offset + z * (1.0 + z2 * (-1.0 / 3 + z2 * (1.0 / 5 + z2 * (-1.0 / 7 + z2 * (1.0 / 9 - z2 / 11)))));
    if (ay > ax)
        a = std::numbers::pi / 2 - a;
    if (x < 0.0)
        a = std::numbers::pi - a;
    return y < 0.0 ? -a : a;
}

// x^2 (3 - 2x) on [0, 1].
inline double smoothstep01(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// t - floor(t), in [0, 1).
inline double fract(double t)
{
    return t - std::floor(t);
}

// The period-2 triangle wave onto [0, 1]: |t - 2 round(t / 2)|.
inline double triangleWave(double t)
{
    return std::fabs(t - 2.0 * std::floor(t * 0.5 + 0.5));
}

} // namespace imaging::warpfilters
