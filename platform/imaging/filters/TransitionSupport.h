// Pieces shared by the transition filters: the two pictures and their common extent, and
// the inputs every transition reads the same way. The builds that live in their own files
// are declared here for the registration in TransitionFilters.cpp.
#pragma once

#include "imaging/CIFilterDescription.h"
#include "imaging/filters/FilterInputs.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace imaging::transitions {

using filterinputs::kFarAway;

inline QStringList transitionCategories()
{
    return {kCICategoryTransition, kCICategoryVideo, kCICategoryStillImage, kCICategoryBuiltIn};
}

inline float length(const CIFilterValues& in, const char* key, double smallest = 0.0)
{
    return float(std::clamp(in.number(QLatin1String(key)), smallest, kFarAway));
}

// An angle input as its unit direction (the angle reduced first, so huge angles stay exact
// enough and finite).
struct Direction {
    double x = 1.0, y = 0.0;
};
inline Direction direction(const CIFilterValues& in, const char* key = "inputAngle")
{
    const double a = std::fmod(in.number(QLatin1String(key)), 2.0 * std::numbers::pi);
    return {std::cos(a), std::sin(a)};
}

// The inputExtent rectangle, within the far-away range; an empty one is the pictures'.
inline QRectF sweptExtent(const CIFilterValues& in, const QRectF& pictures)
{
    using filterinputs::coordinate;
    const CIVector v = in.vector(filterinputs::kExtentKey);
    const QRectF r(coordinate(v.X()), coordinate(v.Y()), std::clamp(v.Z(), 0.0, kFarAway),
                   std::clamp(v.W(), 0.0, kFarAway));
    if (!CIRectIsEmpty(r.normalized()))
        return r.normalized();
    return CIRectIsFinite(pictures) && !CIRectIsInfinite(pictures) ? pictures : QRectF(0, 0, 300, 300);
}

struct Pictures {
    CIImagePtr source, target;
    QRectF extent; // the union of both
    explicit operator bool() const { return source && target; }
};

inline Pictures picturesOf(const CIFilterValues& in)
{
    Pictures p{in.image(kCIInputImageKey), in.image(filterinputs::kTargetImageKey), {}};
    if (p)
        p.extent = CIRectUnion(p.source->extent(), p.target->extent());
    return p;
}

CIImagePtr buildBarsSwipe(const CIFilterValues& in);    // DisplacingTransitions.cpp
CIImagePtr buildRipple(const CIFilterValues& in);       // DisplacingTransitions.cpp
CIImagePtr buildDisintegrate(const CIFilterValues& in); // DisintegrateTransition.cpp

} // namespace imaging::transitions
