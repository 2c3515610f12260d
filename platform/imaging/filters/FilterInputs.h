// Input declarations shared by the generator, gradient and transition families: the
// platform spells these inputs the same way in every filter that has them.
#pragma once

#include "imaging/CIFilterDescription.h"

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cfloat>

namespace imaging::filterinputs {

// Constant-initialised, so that filters registered while other files are still being
// initialised (from a static initialiser) see them.
inline constexpr QLatin1String kTargetImageKey("inputTargetImage");
inline constexpr QLatin1String kTimeKey("inputTime");
inline constexpr QLatin1String kCenterKey("inputCenter");
inline constexpr QLatin1String kExtentKey("inputExtent");

inline CIFilterInput targetImage()
{
    return CIFilterInput::image(kTargetImageKey, QStringLiteral("Target Image"));
}

// A time of a transition: 0 shows the source, 1 the target; values outside are clamped.
inline CIFilterInput time(const QString& type = kCIAttributeTypeTime)
{
    return CIFilterInput::number(kTimeKey, QStringLiteral("Time"), type, 0.0).range(0, 1).slider(0, 1).identity(0);
}

inline CIFilterInput center(const CIVector& defaultValue = CIVector{150, 150})
{
    return CIFilterInput::vector(kCenterKey, QStringLiteral("Center"), kCIAttributeTypePosition, defaultValue);
}

inline CIFilterInput extent(const CIVector& defaultValue = CIVector{0, 0, 300, 300})
{
    return CIFilterInput::vector(kExtentKey, QStringLiteral("Extent"), kCIAttributeTypeRectangle, defaultValue);
}

inline CIFilterInput number(const char* key, const char* displayName, const QString& type, double defaultValue)
{
    return CIFilterInput::number(QLatin1String(key), QLatin1String(displayName), type, defaultValue);
}

inline CIFilterInput color(const char* key, const char* displayName, const CIColor& defaultValue,
                           const QString& type = kCIAttributeTypeColor)
{
    return CIFilterInput::color(QLatin1String(key), QLatin1String(displayName), defaultValue, type);
}

// A finite double as a float, saturating instead of overflowing.
inline float toFloat(double v)
{
    return float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)));
}

// Positions beyond this are as far as infinity for every pattern here, and keep the
// float arithmetic of the kernels finite.
inline constexpr double kFarAway = 1.0e7;

inline float coordinate(double v)
{
    return float(std::clamp(v, -kFarAway, kFarAway));
}

} // namespace imaging::filterinputs
