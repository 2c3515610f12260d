// Shared pieces of the blur, sharpen, stylize and halftone families: category lists,
// input declarations, four-lane pixel arithmetic and the luma and clamped-blur helpers.
#pragma once

#include "imaging/CIFilterDescription.h"
#include "imaging/CIKernel.h"
#include "imaging/Convolution.h"
#include "imaging/filters/PixelMath.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace imaging::blurstylize {

// The platform lists Video and StillImage in either order, depending on the filter.
enum class Order { VideoFirst, StillImageFirst };
inline QStringList categoriesOf(const QString& family, Order order = Order::VideoFirst)
{
    if (order == Order::VideoFirst)
        return {family, kCICategoryVideo, kCICategoryStillImage, kCICategoryBuiltIn};
    return {family, kCICategoryStillImage, kCICategoryVideo, kCICategoryBuiltIn};
}
// The order the platform uses for its later stylize filters.
inline QStringList reversedStylizeCategories()
{
    return {kCICategoryBuiltIn, kCICategoryStillImage, kCICategoryVideo, kCICategoryStylize};
}

inline CIFilterInput number(const char* key, const char* displayName, const QString& type, double defaultValue)
{
    return CIFilterInput::number(QLatin1String(key), QLatin1String(displayName), type, defaultValue);
}
inline CIFilterInput scalar(const char* key, const char* displayName, double defaultValue)
{
    return number(key, displayName, kCIAttributeTypeScalar, defaultValue);
}
inline CIFilterInput distance(const char* key, const char* displayName, double defaultValue)
{
    return number(key, displayName, kCIAttributeTypeDistance, defaultValue);
}
inline CIFilterInput angle(double defaultValue = 0.0)
{
    return number("inputAngle", "Angle", kCIAttributeTypeAngle, defaultValue).slider(-M_PI, M_PI);
}
inline CIFilterInput center(const char* key = "inputCenter", const char* displayName = "Center")
{
    return CIFilterInput::vector(QLatin1String(key), QLatin1String(displayName), kCIAttributeTypePosition,
                                 CIVector{150, 150});
}

inline float toFloat(double v)
{
    return float(std::clamp(v, -1e30, 1e30));
}

// A pixel as a vector and back, each in one unaligned move (building the vector from the
// four members costs four loads and three shuffles).
using imaging::Lanes;
[[gnu::always_inline]] inline Lanes load(const CIPixel& p)
{
    Lanes v;
    std::memcpy(&v, &p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline CIPixel store(Lanes v)
{
    CIPixel p;
    std::memcpy(static_cast<void*>(&p), &v, sizeof p);
    return p;
}
[[gnu::always_inline]] inline Lanes vmin(Lanes a, Lanes b)
{
    return a < b ? a : b;
}
[[gnu::always_inline]] inline Lanes vmax(Lanes a, Lanes b)
{
    return a < b ? b : a;
}

// The straight luma of a premultiplied pixel.
inline float straightLuma(const CIPixel& p)
{
    return luma(p) * pixelmath::inverseAlpha(p.a);
}

// An opaque grey picture of the straight luma of image, over its extent.
CIImagePtr lumaImage(const CIImagePtr& image);
// A Gaussian blur of image with its edge pixels repeated outwards, cut to its extent: no
// dark rim where the picture meets the transparency around it. Deviations are limited to
// twice the picture's size.
CIImagePtr clampedBlur(const CIImagePtr& image, double sigma);
// The extent the platform gives a Gaussian blur of standard deviation sigma: grown by
// 8 sigma, then outwards to multiples of 16 pixels.
QRectF gaussianExtent(const QRectF& extent, double sigma);

// A cell or lattice index of a position in cell units, kept in a range where conversions
// to integers are defined whatever the inputs.
inline std::int64_t cellIndex(double v)
{
    return std::int64_t(std::floor(std::clamp(v, -1e15, 1e15)));
}

// Two numbers in [0, 1) that stay with a lattice cell (a mixing hash of its indices).
inline void cellJitter(std::int64_t i, std::int64_t j, std::uint64_t salt, double& u, double& v)
{
    std::uint64_t z = std::uint64_t(i) * 0x9E3779B97F4A7C15ull ^ (std::uint64_t(j) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full ^ salt;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    u = double(z >> 40) / double(1ull << 24);
    v = double((z >> 16) & 0xFFFFFF) / double(1ull << 24);
}

} // namespace imaging::blurstylize
