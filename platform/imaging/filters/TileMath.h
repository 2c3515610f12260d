// The folds of the symmetric tile filters. Each works in the tile frame
// q = R(-angle) (p - c) / w and answers F(q), a point of the source cell; the output is
// the input sampled at c + w R(angle) F(q). The folds are written with reflections and
// comparisons, not trigonometry, because they run once per output pixel.
#pragma once

#include "imaging/filters/WarpSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace imaging::tiles {

using warpfilters::fract;
using warpfilters::triangleWave;

inline constexpr double kSqrt3 = 1.7320508075688772;

struct Vec {
    double x = 0, y = 0;
};

struct TileFrame {
    double cx = 0, cy = 0, cosA = 1, sinA = 0, width = 1, invWidth = 1;

    Vec toFrame(double x, double y) const
    {
        const double dx = x - cx, dy = y - cy;
        return {(cosA * dx + sinA * dy) * invWidth, (-sinA * dx + cosA * dy) * invWidth};
    }
    CIWarpPosition fromFrame(Vec f) const
    {
        return {cx + width * (cosA * f.x - sinA * f.y), cy + width * (sinA * f.x + cosA * f.y)};
    }
};

// ---- square and parallelogram lattices ----

// p4m: mirrors at 0, 45, 90 and 135 degrees through every lattice point; the cell is the
// triangle 0 <= y <= x <= 1.
inline Vec eightfoldFold(Vec q)
{
    const double x = triangleWave(q.x), y = triangleWave(q.y);
    return y > x ? Vec{y, x} : Vec{x, y};
}

// Skewed lattice coordinates of q on edges (1, 0) and (cos a, sin a).
struct Skew {
    double cosA = 0, invSinA = 1;
    void split(Vec q, double& u, double& v) const
    {
        v = q.y * invSinA;
        u = q.x - v * cosA;
    }
    Vec join(double u, double v, double sinA) const { return {u + v * cosA, v * sinA}; }
};

struct SkewFold {
    Skew skew;
    double sinA = 1;
};

// The parallelogram mirrored across its sides.
inline Vec fourfoldReflectedFold(const SkewFold& s, Vec q)
{
    double u, v;
    s.skew.split(q, u, v);
    return s.skew.join(triangleWave(u), triangleWave(v), s.sinA);
}

// The parallelogram repeated by translation only.
inline Vec fourfoldTranslatedFold(const SkewFold& s, Vec q)
{
    double u, v;
    s.skew.split(q, u, v);
    return s.skew.join(fract(u), fract(v), s.sinA);
}

// The unit square mirrored into every parallelogram cell (sheared into it).
inline Vec parallelogramFold(const SkewFold& s, Vec q)
{
    double u, v;
    s.skew.split(q, u, v);
    return {triangleWave(u), triangleWave(v)};
}

// p4: the unit square and its copies turned by 90, 180 and 270 degrees about the origin.
inline Vec fourfoldRotatedFold(Vec q)
{
    const double x = q.x + 1.0 - 2.0 * std::floor((q.x + 1.0) * 0.5) - 1.0;
    const double y = q.y + 1.0 - 2.0 * std::floor((q.y + 1.0) * 0.5) - 1.0;
    if (x >= 0.0)
        return y >= 0.0 ? Vec{x, y} : Vec{-y, x};
    return y >= 0.0 ? Vec{y, -x} : Vec{-x, -y};
}

// pg: columns of the unit square along x, every other one mirrored top to bottom.
inline Vec glideFold(Vec q)
{
    const double i = std::floor(q.x);
    double yf = fract(q.y);
    if (std::fmod(i, 2.0) != 0.0)
        yf = 1.0 - yf;
    return {q.x - i, yf};
}

// p2 on the triangle grid: up triangles repeat the cell, down triangles show it turned
// by 180 degrees about the middle of the shared edge.
inline Vec triangleTileFold(Vec q)
{
    const double v = q.y * (2.0 / kSqrt3);
    const double u = q.x - 0.5 * v;
    double fu = fract(u), fv = fract(v);
    if (fu + fv > 1.0) {
        fu = 1.0 - fu;
        fv = 1.0 - fv;
    }
    return {fu + 0.5 * fv, fv * (kSqrt3 / 2)};
}

// ---- the hexagonal frame ----

// q relative to the centre of its hexagon (circumradius 1, corners at 0, 60, ... degrees,
// centres on i (3/2, sqrt3/2) + j (0, sqrt3)), by rounding cube coordinates.
inline Vec hexOffset(Vec q)
{
    const double a = q.x * (2.0 / 3.0);
    const double b = (-q.x / 3.0) + q.y * (kSqrt3 / 3.0);
    const double c = -a - b;
    double ra = std::round(a), rb = std::round(b), rc = std::round(c);
    const double da = std::fabs(ra - a), db = std::fabs(rb - b), dc = std::fabs(rc - c);
    if (da > db && da > dc)
        ra = -rb - rc;
    else if (db > dc)
        rb = -ra - rc;
    return {q.x - 1.5 * ra, q.y - kSqrt3 * (rb + 0.5 * ra)};
}

// Mirror of v in the line through the origin with unit direction (ux, uy).
inline Vec mirror(Vec v, double ux, double uy)
{
    const double d = 2.0 * (v.x * ux + v.y * uy);
    return {d * ux - v.x, d * uy - v.y};
}

inline constexpr double kCos60 = 0.5, kSin60 = kSqrt3 / 2;

// v turned into the wedge [0, 60) degrees by a multiple of 60 degrees.
inline Vec rotateIntoSixth(Vec v)
{
    // The sector k = floor(angle / 60 degrees), found with the lines at 60 and 120 degrees.
    const bool upper = v.y >= 0.0;
    Vec w = upper ? v : Vec{-v.x, -v.y}; // half turn: now in [0, 180)
    const double s60 = w.y * kCos60 - w.x * kSin60;   // > 0 beyond 60 degrees
    const double s120 = w.y * -kCos60 - w.x * kSin60; // > 0 beyond 120 degrees
    if (s120 > 0.0) // turn by -120 degrees
        w = {w.x * -kCos60 + w.y * kSin60, -w.x * kSin60 + w.y * -kCos60};
    else if (s60 > 0.0) // turn by -60 degrees
        w = {w.x * kCos60 + w.y * kSin60, -w.x * kSin60 + w.y * kCos60};
    if (w.y < 0.0) // the boundary rounding can leave a hair below 0
        w.y = 0.0;
    return w;
}

// p3m1: the equilateral triangle 0, (1, 0), (cos 60, sin 60), mirrored in all its edges.
inline Vec sixfoldReflectedFold(Vec q)
{
    Vec v = hexOffset(q);
    if (v.y < 0.0)
        v.y = -v.y; // mirror at 0 degrees
    if (v.y * -kCos60 - v.x * kSin60 > 0.0) // beyond 120 degrees: mirror at 120
        v = mirror(v, -kCos60, kSin60);
    if (v.y * kCos60 - v.x * kSin60 > 0.0) // beyond 60 degrees: mirror at 60
        v = mirror(v, kCos60, kSin60);
    return v;
}

// p6: the same triangle turned by multiples of 60 degrees about the hexagon centres.
inline Vec sixfoldRotatedFold(Vec q)
{
    return rotateIntoSixth(hexOffset(q));
}

// p6m: the half triangle 0, (1, 0), (sqrt3/2) (cos 30, sin 30), mirrored every 30 degrees.
inline Vec twelvefoldFold(Vec q)
{
    Vec v = rotateIntoSixth(hexOffset(q));
    constexpr double c30 = kSqrt3 / 2, s30 = 0.5;
    if (v.y * c30 - v.x * s30 > 0.0) // beyond 30 degrees
        v = mirror(v, c30, s30);
    return v;
}

// ---- polar ----

// The kaleidoscope: the wedge of angle pi / n from angle theta, mirrored and turned n
// times about c. Up to kMaxTableSectors sectors the turns come from a table, so that a
// pixel costs one atan2 and no other trigonometry.
inline constexpr int kMaxTableSectors = 65;

struct KaleidoscopeParams {
    double cx = 0, cy = 0, theta = 0, sector = 1, half = 0.5; // sector = 2 pi / n
    int sectors = 0;                                          // table entries; 0: no table
    double cosTheta = 1, sinTheta = 0, cosHalf = 1, sinHalf = 0;
    std::array<double, kMaxTableSectors> cosTurn{}, sinTurn{}; // of -k sector

    KaleidoscopeParams() = default;
    KaleidoscopeParams(double x, double y, double angle, double count)
        : cx(x), cy(y), theta(angle), sector(2 * std::numbers::pi / count), half(std::numbers::pi / count)
    {
        cosTheta = std::cos(theta);
        sinTheta = std::sin(theta);
        cosHalf = std::cos(half);
        sinHalf = std::sin(half);
        const double n = std::ceil(count);
        if (n <= kMaxTableSectors) {
            sectors = int(n);
            for (int k = 0; k < sectors; ++k) {
                cosTurn[std::size_t(k)] = std::cos(-k * sector);
                sinTurn[std::size_t(k)] = std::sin(-k * sector);
            }
        }
    }
};

inline CIWarpPosition kaleidoscopeSource(const KaleidoscopeParams& p, double x, double y)
{
    const double dx = x - p.cx, dy = y - p.cy;
    if (p.sectors == 0) {
        const double r = std::sqrt(dx * dx + dy * dy);
        double phi = std::atan2(dy, dx) - p.theta;
        phi -= 2 * std::numbers::pi * std::floor(phi / (2 * std::numbers::pi)); // the seam along theta
        phi -= p.sector * std::floor(phi / p.sector);
        if (phi > p.half)
            phi = p.sector - phi;
        const double a = p.theta + phi;
        return {p.cx + r * std::cos(a), p.cy + r * std::sin(a)};
    }
    // Into the frame of the wedge, into sector 0, then mirrored into its first half.
    Vec v{p.cosTheta * dx + p.sinTheta * dy, -p.sinTheta * dx + p.cosTheta * dy};
    double phi = warpfilters::fastAtan2(v.y, v.x);
    if (phi < 0.0)
        phi += 2 * std::numbers::pi;
    const std::size_t k = std::size_t(std::clamp(int(phi / p.sector), 0, p.sectors - 1));
    v = {p.cosTurn[k] * v.x - p.sinTurn[k] * v.y, p.sinTurn[k] * v.x + p.cosTurn[k] * v.y};
    if (p.cosHalf * v.y - p.sinHalf * v.x > 0.0)
        v = mirror(v, p.cosHalf, p.sinHalf);
    return {p.cx + p.cosTheta * v.x - p.sinTheta * v.y, p.cy + p.sinTheta * v.x + p.cosTheta * v.y};
}

// Op tile: cells of width w, each showing the input about its own centre shrunk by 1/scale.
struct OpTileParams {
    double cx = 0, cy = 0, cosA = 1, sinA = 0, width = 1, scale = 1;
};

inline CIWarpPosition opTileSource(const OpTileParams& p, double x, double y)
{
    const double dx = x - p.cx, dy = y - p.cy;
    const double qx = p.cosA * dx + p.sinA * dy, qy = -p.sinA * dx + p.cosA * dy;
    const double mx = p.width * std::round(qx / p.width), my = p.width * std::round(qy / p.width);
    const double sx = mx + (qx - mx) * p.scale, sy = my + (qy - my) * p.scale;
    return {p.cx + p.cosA * sx - p.sinA * sy, p.cy + p.sinA * sx + p.cosA * sy};
}

// The number of triangle edges between p and the central triangle of the triangle
// kaleidoscope: centroid (px, py), edge normals n_i towards its corners, inradius r,
// height h.
struct TriangleCount {
    double px = 0, py = 0, r = 1, invH = 1;
    double nx[3]{}, ny[3]{};
    double at(double x, double y) const
    {
        double n = 0.0;
        for (int i = 0; i < 3; ++i)
            n += std::fabs(std::floor(((x - px) * nx[i] + (y - py) * ny[i] + r) * invH));
        return n;
    }
};

} // namespace imaging::tiles
