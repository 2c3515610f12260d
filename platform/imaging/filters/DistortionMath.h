// The warps of the distortion filters: for an output position, the source position the
// input is sampled at. Each function is pure and inlines into its kernel's row loop.
//
// Notation: c the centre, R the radius, d = p - c, rho = |d|, r = rho / R. Angles are
// counter-clockwise (y up). Positions that read nothing are kNoSource.
#pragma once

#include "imaging/filters/WarpSupport.h"

#include <cmath>

namespace imaging::distortion {

using warpfilters::kNoSource;

struct Radial {
    double cx = 0, cy = 0, radius = 1;
};

// Bump: inside the circle samples move towards (scale > 0) or away from the centre along a
// smooth profile that is 1 at the centre and 0, with zero slope, at the rim.
struct BumpParams {
    Radial at;
    double scale = 0;
};

inline CIWarpPosition bumpSource(const BumpParams& p, double x, double y)
{
    const double dx = x - p.at.cx, dy = y - p.at.cy;
    const double r = std::sqrt(dx * dx + dy * dy) / p.at.radius;
    if (!(r < 1.0))
        return {x, y};
    const double k = 1.0 - p.scale * (1.0 - warpfilters::smoothstep01(r));
    return {p.at.cx + dx * k, p.at.cy + dy * k};
}

// The same profile across the band within R of the line through c at `angle`.
struct BumpLinearParams {
    Radial at;
    double scale = 0, nx = 0, ny = 1; // (nx, ny): the normal of the line
};

inline CIWarpPosition bumpLinearSource(const BumpLinearParams& p, double x, double y)
{
    const double t = (x - p.at.cx) * p.nx + (y - p.at.cy) * p.ny;
    const double r = std::fabs(t) / p.at.radius;
    if (!(r < 1.0))
        return {x, y};
    const double shift = t * p.scale * (1.0 - warpfilters::smoothstep01(r));
    return {x - p.nx * shift, y - p.ny * shift};
}

// The disc is kept; outside it every ray repeats the colour of its point on the rim.
inline CIWarpPosition circleSplashSource(const Radial& p, double x, double y)
{
    const double dx = x - p.cx, dy = y - p.cy;
    const double rho = std::sqrt(dx * dx + dy * dy);
    if (rho <= p.radius)
        return {x, y};
    const double k = p.radius / rho;
    return {p.cx + dx * k, p.cy + dy * k};
}

// The input wrapped round a transparent circle: its bottom row lies on the circle at
// arc length 1:1, its middle column straight above the centre (turned by angle), its
// rows going outwards.
struct CircularWrapParams {
    Radial at;
    double angle = 0;
    double midX = 0, minY = 0, halfWidth = 0; // of the input's extent
};

inline CIWarpPosition circularWrapSource(const CircularWrapParams& p, double x, double y)
{
    const double dx = x - p.at.cx, dy = y - p.at.cy;
    const double rho = std::sqrt(dx * dx + dy * dy);
    if (rho < p.at.radius)
        return kNoSource;
    double phi = std::numbers::pi / 2 + p.angle - warpfilters::fastAtan2(dy, dx);
    phi -= 2 * std::numbers::pi * std::floor(phi * (0.5 / std::numbers::pi) + 0.5); // into [-pi, pi)
    const double arc = p.at.radius * phi;
    if (std::fabs(arc) > p.halfWidth)
        return kNoSource;
    return {p.midX + arc, p.minY + (rho - p.at.radius)};
}

// Opens a transparent hole and pushes the picture outwards, keeping area: the ring from R
// to rho shows the source disc of radius sqrt(rho^2 - R^2).
inline CIWarpPosition holeSource(const Radial& p, double x, double y)
{
    const double dx = x - p.cx, dy = y - p.cy;
    const double rho2 = dx * dx + dy * dy;
    const double r2 = p.radius * p.radius;
    if (!(rho2 > r2))
        return kNoSource;
    const double k = std::sqrt((rho2 - r2) / rho2);
    return {p.cx + dx * k, p.cy + dy * k};
}

// The disc is kept; outside it the rim's colours wind outwards on logarithmic spirals,
// one radian per e-fold of radius, turned by rotation.
struct LightTunnelParams {
    Radial at;
    double rotation = 0;
};

inline CIWarpPosition lightTunnelSource(const LightTunnelParams& p, double x, double y)
{
    const double dx = x - p.at.cx, dy = y - p.at.cy;
    const double rho = std::sqrt(dx * dx + dy * dy);
    if (rho <= p.at.radius)
        return {x, y};
    const double a = warpfilters::fastAtan2(dy, dx) - (p.rotation + std::log(rho / p.at.radius));
    return {p.at.cx + p.at.radius * std::cos(a), p.at.cy + p.at.radius * std::sin(a)};
}

// Pinch: inside the circle samples move away from the centre, most at the centre, which
// shows a wider, smaller view.
inline CIWarpPosition pinchSource(const BumpParams& p, double x, double y)
{
    const double dx = x - p.at.cx, dy = y - p.at.cy;
    const double r = std::sqrt(dx * dx + dy * dy) / p.at.radius;
    if (!(r < 1.0))
        return {x, y};
    const double k = 1.0 + p.scale * (1.0 - r) * (1.0 - r);
    return {p.at.cx + dx * k, p.at.cy + dy * k};
}

// Twirl and vortex: a rotation about c by an angle that falls from `angle` at the centre
// to 0 at the rim (smoothly for the twirl, quadratically for the vortex).
struct SwirlParams {
    Radial at;
    double angle = 0;
};

template <bool Vortex>
inline CIWarpPosition swirlSource(const SwirlParams& p, double x, double y)
{
    const double dx = x - p.at.cx, dy = y - p.at.cy;
    const double r = std::sqrt(dx * dx + dy * dy) / p.at.radius;
    if (!(r < 1.0))
        return {x, y};
    const double fall = Vortex ? (1.0 - r) * (1.0 - r) : 1.0 - warpfilters::smoothstep01(r);
    const double phi = p.angle * fall;
    const double c = std::cos(phi), s = std::sin(phi);
    // The content turns by +phi, so the source is the position turned by -phi.
    return {p.at.cx + c * dx + s * dy, p.at.cy - s * dx + c * dy};
}

// Refraction through a round-topped glass bar of half-width a, seen from straight above:
// e is the offset from the bar's spine (|e| = delta < a). Returns false where the ray is
// totally reflected.
inline bool refractedOffset(double ex, double ey, double delta, double a, double eta, double& ox, double& oy)
{
    const double h = std::sqrt(std::max(a * a - delta * delta, 0.0));
    const double len = std::sqrt(delta * delta + h * h);
    if (!(len > 0.0)) {
        ox = oy = 0.0;
        return true;
    }
    const double nx = ex / len, ny = ey / len, nz = h / len;
    const double ci = nz;
    const double k = 1.0 - eta * eta * (1.0 - ci * ci);
    if (k < 0.0)
        return false;
    const double f = eta * ci - std::sqrt(k);
    const double tx = f * nx, ty = f * ny, tz = -eta + f * nz;
    if (!(tz < 0.0))
        return false;
    const double travel = h / -tz;
    ox = tx * travel;
    oy = ty * travel;
    return std::isfinite(ox) && std::isfinite(oy);
}

// A capsule-shaped lens round the segment p0-p1.
struct LozengeParams {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double radius = 1, eta = 1; // eta = 1 / refraction
};

inline CIWarpPosition lozengeSource(const LozengeParams& p, double x, double y)
{
    const double sx = p.x1 - p.x0, sy = p.y1 - p.y0;
    const double len2 = sx * sx + sy * sy;
    double t = len2 > 0.0 ? ((x - p.x0) * sx + (y - p.y0) * sy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = x - (p.x0 + t * sx), ey = y - (p.y0 + t * sy);
    const double delta = std::sqrt(ex * ex + ey * ey);
    if (!(delta < p.radius))
        return {x, y};
    double ox, oy;
    if (!refractedOffset(ex, ey, delta, p.radius, p.eta, ox, oy))
        return kNoSource;
    return {x + ox, y + oy};
}

// A ring-shaped lens: the spine is the circle of the radius, the cross-section half the width.
struct TorusParams {
    Radial at;
    double halfWidth = 1, eta = 1;
};

inline CIWarpPosition torusSource(const TorusParams& p, double x, double y)
{
    const double dx = x - p.at.cx, dy = y - p.at.cy;
    const double rho = std::sqrt(dx * dx + dy * dy);
    const double delta = rho - p.at.radius;
    if (!(std::fabs(delta) < p.halfWidth) || !(rho > 0.0))
        return {x, y};
    const double ex = delta * dx / rho, ey = delta * dy / rho;
    double ox, oy;
    if (!refractedOffset(ex, ey, std::fabs(delta), p.halfWidth, p.eta, ox, oy))
        return kNoSource;
    return {x + ox, y + oy};
}

// ---- nine-part stretch and tile, per axis ----

struct NinePartAxis {
    double b0 = 0, b1 = 0, grow = 0;
    bool tiled = false, mirrorOddTiles = false;
};

inline double ninePartSource(const NinePartAxis& a, double v)
{
    if (v < a.b0)
        return v;
    const double middleEnd = a.b1 + a.grow;
    if (v >= middleEnd)
        return v - a.grow;
    const double span = a.b1 - a.b0;
    if (!a.tiled)
        return a.b0 + (v - a.b0) * span / (span + a.grow);
    const double t = (v - a.b0) / span;
    const double tile = std::floor(t);
    double f = t - tile;
    if (a.mirrorOddTiles && std::fmod(tile, 2.0) != 0.0)
        f = 1.0 - f;
    return a.b0 + f * span;
}

struct NinePartParams {
    NinePartAxis x, y;
};

inline CIWarpPosition ninePartSource(const NinePartParams& p, double x, double y)
{
    return {ninePartSource(p.x, x), ninePartSource(p.y, y)};
}

// ---- stretch crop ----

// Fits the input into (0, 0, W, H): the axis that must grow more is stretched (with the
// centre stretched more as centreStretch grows), the other cropped.
struct StretchCropParams {
    double midX = 0, midY = 0;      // of the input
    double halfW = 1, halfH = 1;    // of the output
    double srcHalfStretched = 1;    // half the input's size along the stretched axis
    double cubic = 0;               // a': the share of the cubic term
    double invScaleOther = 1;       // 1 / scale of the cropped axis
    bool stretchX = true;
};

inline CIWarpPosition stretchCropSource(const StretchCropParams& p, double x, double y)
{
    const double ux = (x - p.halfW), uy = (y - p.halfH);
    if (p.stretchX) {
        const double u = ux / p.halfW;
        const double g = (1.0 - p.cubic) * u + p.cubic * u * u * u;
        return {p.midX + p.srcHalfStretched * g, p.midY + uy * p.invScaleOther};
    }
    const double u = uy / p.halfH;
    const double g = (1.0 - p.cubic) * u + p.cubic * u * u * u;
    return {p.midX + ux * p.invScaleOther, p.midY + p.srcHalfStretched * g};
}

// ---- Droste ----

// The picture recurring inside its inset rectangle, optionally as a spiral: z = p - C in
// the log-polar plane is multiplied by (periodicity - i strands L / 2 pi), brought into one
// period of length L = ln K, and the result is moved by powers of K until it lands in the
// picture outside the inset.
struct DrosteParams {
    double cx = 0, cy = 0;                  // centre of the inset
    double invZoom = 1, cosRot = 1, sinRot = 0;
    double mulRe = 1, mulIm = 0;            // the complex multiplier
    double period = 1, scale = 2;           // L and K
    double logInner = 0;                    // start of the period window
    double insetHalfW = 0, insetHalfH = 0;  // the inset, about C
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the input's extent
};

inline CIWarpPosition drosteSource(const DrosteParams& p, double x, double y)
{
    const double dx = (x - p.cx) * p.invZoom, dy = (y - p.cy) * p.invZoom;
    const double zx = dx * p.cosRot + dy * p.sinRot, zy = -dx * p.sinRot + dy * p.cosRot;
    const double m2 = zx * zx + zy * zy;
    if (!(m2 > 0.0))
        return {p.cx, p.cy};
    // The logarithm, exponential and turn in float precision (a few thousandths of a pixel
    // at most) at half the cost; the rest stays in double.
    const double lr = 0.5 * std::log(float(m2)), th = warpfilters::fastAtan2(zy, zx);
    double wr = lr * p.mulRe - th * p.mulIm;
    const double wi = lr * p.mulIm + th * p.mulRe;
    wr -= p.period * std::floor((wr - p.logInner) / p.period);
    double mag = std::exp(float(wr));
    constexpr double kTurn = 2 * std::numbers::pi;
    const float turn = float(wi - kTurn * std::floor(wi * (1.0 / kTurn) + 0.5));
    const double ux = std::cos(turn), uy = std::sin(turn);
    for (int i = 0; i < 8; ++i) {
        const double sx = ux * mag, sy = uy * mag;
        if (std::fabs(sx) < p.insetHalfW && std::fabs(sy) < p.insetHalfH) {
            mag *= p.scale;
            continue;
        }
        const double ax = p.cx + sx, ay = p.cy + sy;
        if (ax < p.x0 || ax > p.x1 || ay < p.y0 || ay > p.y1) {
            mag /= p.scale;
            continue;
        }
        return {ax, ay};
    }
    return kNoSource;
}

} // namespace imaging::distortion
