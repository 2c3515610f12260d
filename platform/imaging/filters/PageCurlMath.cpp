/*
 * Works out which layers of a curling page show at one output position, how far along the travel
 * direction to sample each, and how dark the page's shadow is beyond its edge. Both functions
 * depend only on their arguments.
 */
#include "imaging/filters/PageCurlMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace imaging::pixelmath {

PageCurlLayers pageCurlLayers(const PageCurlGeometry& g, double u)
{
    constexpr double pi = std::numbers::pi;
    PageCurlLayers l;
    const double r = g.radius;
    const double behind = g.lift - u; // how far behind the lifting line
    if (behind <= 0.0) {
        l.flat = true;
        l.folded = true;
        // Seen at uc + a - pi r: a = pi r + (u - uc).
        const double a = pi * r - behind;
        l.foldedShift = (g.lift - a) - u;
        return l;
    }
    if (behind <= r) {
        l.cylinder = true;
        // The asin gives the near quarter turn and pi minus it the far one: 50 behind with r = 100
        // gives pi / 6 and 5 pi / 6.
        l.frontAngle = std::asin(std::min(1.0, behind / r));
        l.backAngle = pi - l.frontAngle;
        l.frontShift = (g.lift - r * l.frontAngle) - u;
        l.backShift = (g.lift - r * l.backAngle) - u;
    }
    return l;
}

float pageCurlShadowAlpha(const PageCurlShadow& s, double beyondEdge, double across)
{
    // Written negated so that a NaN distance also gives no shadow.
    if (!(beyondEdge > 0.0 && beyondEdge < s.reach))
        return 0.0f;
    const double falloff = 0.481 * std::pow(1.0 - beyondEdge / s.reach, 1.71);
    const double k = 1.0 / (s.sigma * std::numbers::sqrt2);
    const double share = 0.5 * (std::erf((s.acrossHigh - across) * k) - std::erf((s.acrossLow - across) * k));
    return float(std::clamp(s.amount * falloff * share, 0.0, 1.0));
}

} // namespace imaging::pixelmath
