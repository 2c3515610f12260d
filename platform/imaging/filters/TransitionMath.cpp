#include "imaging/filters/TransitionMath.h"

#include "imaging/filters/PatternMath.h"
#include "imaging/filters/PixelMath.h"

#include <algorithm>
#include <cmath>

namespace imaging::pixelmath {

namespace {

inline CIPixel mixPixels(const CIPixel& a, const CIPixel& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline CIPixel clampPixel(const CIPixel& p)
{
    const float a = clamp01(p.a);
    return {std::clamp(p.r, 0.0f, a), std::clamp(p.g, 0.0f, a), std::clamp(p.b, 0.0f, a), a};
}

inline float centre(int v)
{
    return float(v) + 0.5f;
}

} // namespace

Projection project(const QRectF& rect, double dx, double dy)
{
    const double u[4] = {rect.left() * dx + rect.top() * dy, rect.right() * dx + rect.top() * dy,
                         rect.left() * dx + rect.bottom() * dy, rect.right() * dx + rect.bottom() * dy};
    return {*std::min_element(u, u + 4), *std::max_element(u, u + 4)};
}

void swipe(const SwipeParams& p, int x0, int y, const CIPixel* source, const CIPixel* target, CIPixel* out, int count)
{
    const float inv = 1.0f / p.width;
    const float base = centre(y) * p.dirY;
    for (int i = 0; i < count; ++i) {
        const float u = centre(x0 + i) * p.dirX + base;
        const float s = clamp01((p.edge - u) * inv);
        const CIPixel mixed = mixPixels(source[i], target[i], s);
        const float tint = clamp01(p.opacity * 4.0f * s * (1.0f - s));
        out[i] = tint > 0.0f ? mixPixels(mixed, p.color, tint) : mixed;
    }
}

float copyMachineLight(float x)
{
    if (!(x > 0.0f && x < 1.0f))
        return 0.0f;
    // A quick rise behind the edge, a plateau, and a fall over the last 40 % of the band.
    return 0.55f * smoothstep(0.0f, 0.075f, x) * (1.0f - smoothstep(0.6f, 1.0f, x));
}

void copyMachine(const CopyMachineParams& p, int x0, int y, const CIPixel* source, const CIPixel* target, CIPixel* out,
                 int count)
{
    const float inv = 1.0f / p.width;
    const float base = centre(y) * p.dirY;
    constexpr float kLamp = 1.15f;
    for (int i = 0; i < count; ++i) {
        const float behind = p.edge - (centre(x0 + i) * p.dirX + base);
        if (!(behind > 0.0f)) {
            out[i] = source[i];
            continue;
        }
        const float x = behind * inv;
        const CIPixel s = source[i];
        const CIPixel mixed = mixPixels(s, target[i], smoothstep(0.0f, 0.1f, x));
        const float light = p.opacity * copyMachineLight(x);
        if (light > 0.0f)
            out[i] = clampPixel({mixed.r + light * (s.r + kLamp * p.r), mixed.g + light * (s.g + kLamp * p.g),
                                 mixed.b + light * (s.b + kLamp * p.b), mixed.a + light * (s.a + kLamp)});
        else
            out[i] = mixed;
    }
}

// One family of bands around `middle`: its lower edges repeat every periodLow units, its
// upper edges every periodHigh. A position is in band n when it lies above lower edge n
// and below upper edge n; bands that have grown wider than a period overlap the next.
static float bandCoverage(float v, float unit, float middle, float halfWidth, float periodLow, float periodHigh)
{
    if (!(halfWidth > 0.0f))
        return 0.0f;
    const float low = (v - (middle - halfWidth) * unit) / (periodLow * unit);
    const float high = (v - (middle + halfWidth) * unit) / (periodHigh * unit);
    const float n = std::floor(low);
    float best = 0.0f;
    for (float k : {n, n - 1.0f}) {
        // Pixel distances to the two edges of band k; positive inside it.
        const float above = (low - k) * periodLow * unit;
        const float below = (k - high) * periodHigh * unit;
        best = std::max(best, clamp01(std::min(above, below) + 0.5f));
    }
    return best;
}

float modCoverage(const ModParams& p, float x, float y)
{
    // Edge periods and band middles (in units of pi radius) as the platform's render shows
    // them at compression 1.
    const float qx = x - p.centerX, qy = y - p.centerY;
    float va = qy, vb = qy;
    if (p.wave > 0.0f) {
        // Each family waves along the bands with its own wavelength (2 and 1.4 units) and a
        // phase set by the angle; the slopes stay below 1, so no band folds over itself.
        const float s = qx / p.unit;
        const float amplitude = p.wave * p.unit;
        va += amplitude * std::sin(s * 3.1416f + p.phase);
        vb += amplitude * std::sin(s * 4.4880f + 1.7f - p.phase);
    }
    const float a = bandCoverage(va, p.unit, 0.70485f, p.halfWidthA, 1.00426f, 1.00885f);
    const float b = bandCoverage(vb, p.unit, 1.0064f, p.halfWidthB, 1.00751f, 1.00573f);
    return std::max(a, b);
}

void modTransition(const ModParams& p, int x0, int y, const CIPixel* source, const CIPixel* target, CIPixel* out,
                   int count)
{
    const float cy = centre(y);
    for (int i = 0; i < count; ++i)
        out[i] = mixPixels(source[i], target[i], modCoverage(p, centre(x0 + i), cy));
}

void flash(const FlashParams& p, int x0, int y, const CIPixel* source, const CIPixel* target, CIPixel* out, int count)
{
    SunbeamsParams light;
    light.centerX = p.centerX;
    light.centerY = p.centerY;
    light.sunRadius = p.radius;
    light.maxStriationRadius = p.maxStriationRadius;
    light.striationStrength = p.striationStrength;
    light.striationContrast = p.striationContrast;
    light.time = p.time;
    light.rays = p.rays;
    const float dy = centre(y) - p.centerY;
    const float fade = smoothstep(0.0f, 1.0f, p.fade);
    for (int i = 0; i < count; ++i) {
        const CIPixel f = sunbeamsAt(light, centre(x0 + i) - p.centerX, dy);
        const float k = f.a; // the flash's strength here, 0 ... 1
        const CIPixel lit = clampPixel(source[i] + p.color * k);
        out[i] = fade > 0.0f ? mixPixels(lit, target[i], fade) : lit;
    }
}

float disintegrateCoverage(const DisintegrateParams& p, const CIPixel& mask)
{
    const float level = clamp01(luma(mask));
    return smoothstep(p.level - p.softness, p.level + p.softness, level);
}

} // namespace imaging::pixelmath
