/*
 * Evaluates generator and gradient patterns one row of pixels at a time. Work that depends only on
 * the row or the parameters is done ahead of the loops; each pixel's offset from the pattern's
 * centre or start then becomes a blend weight or a light level. The light generators take their
 * streaks from hashed lattice noise, computed per pixel or read from a table that makeRayTable
 * fills beforehand. Nothing is kept between calls, so a pixel does not depend on how its row is
 * split into spans.
 */
#include "imaging/filters/PatternMath.h"

#include "imaging/filters/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace imaging::pixelmath {

namespace {

inline CIPixel mixPixels(const CIPixel& a, const CIPixel& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline float centre(int v)
{
    return float(v) + 0.5f;
}

// The 32-bit finaliser of MurmurHash3: every input bit affects every output bit.
inline std::uint32_t mix32(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

inline float unitFloat(std::uint32_t h)
{
    // Only the top 24 bits are used, as a float holds those exactly; the largest result is 1 -
    // 2^-24, so rounding never yields 1.
    return float(h >> 8) * (1.0f / 16777216.0f);
}

} // namespace

float squareWave(float u, float soft)
{
    // floor keeps the cells regular below zero: u = -0.5 gives t = 1.5, the odd cell next to cell
    // 0.
    const float t = u - 2.0f * std::floor(u * 0.5f); // [0, 2): [0, 1) even cell, [1, 2) odd cell
    if (!(soft > 0.0f))
        return t >= 1.0f ? 1.0f : 0.0f;
    // Signed distance to the nearest cell edge, positive inside the odd cell.
    const float e = t >= 1.0f ? 0.5f - std::fabs(t - 1.5f) : std::fabs(t - 0.5f) - 0.5f;
    return smoothstep(-soft, soft, e);
}

void checkerboard(const CheckerboardParams& p, int x0, int y, CIPixel* out, int count)
{
    const float inv = 1.0f / p.width;
    // Sharpness 1 gives a hard step; sharpness 0 gives 0.5, so the blend zones of neighbouring
    // edges meet in mid-cell.
    const float soft = 0.5f * (1.0f - p.sharpness);
    const float qy = squareWave((centre(y) - p.centerY) * inv, soft);
    for (int i = 0; i < count; ++i) {
        const float qx = squareWave((centre(x0 + i) - p.centerX) * inv, soft);
        // A soft exclusive-or of the two waves: (0, 0) and (1, 1) give color0, (1, 0) gives
        // color1, and 0.5 on either axis gives an even mix.
        out[i] = mixPixels(p.color0, p.color1, qx + qy - 2.0f * qx * qy);
    }
}

void stripes(const StripesParams& p, int x0, int, CIPixel* out, int count)
{
    const float inv = 1.0f / p.width;
    const float soft = 0.5f * (1.0f - p.sharpness);
    // The colours are passed in the reverse order to the checkerboard's, because the wave is 0 on
    // the stripe that starts at centerX and that stripe takes color1.
    for (int i = 0; i < count; ++i)
        out[i] = mixPixels(p.color1, p.color0, squareWave((centre(x0 + i) - p.centerX) * inv, soft));
}

std::uint32_t hashPosition(std::int32_t x, std::int32_t y, std::uint32_t channel)
{
    // The products are unsigned, so overflow wraps. channel + 1 lets channel 0 contribute too, and
    // adding y again between the two mixes separates positions on different rows whose first hash
    // is equal.
    const std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ (channel + 1u) * 0xcb1ab31fu;
    return mix32(mix32(h) + std::uint32_t(y));
}

void randomNoise(int x0, int y, CIPixel* out, int count)
{
    for (int i = 0; i < count; ++i) {
        const int x = x0 + i;
        out[i] = {unitFloat(hashPosition(x, y, 0)), unitFloat(hashPosition(x, y, 1)), unitFloat(hashPosition(x, y, 2)),
                  unitFloat(hashPosition(x, y, 3))};
    }
}

float angularNoise(float angle, float time, int lobes)
{
    // Value noise on a (angle, time) lattice, periodic in angle; the time axis crosses four
    // lattice rows between 0 and 1, so the pattern changes smoothly as time goes.
    const float a = float(lobes) * clamp01(angle * float(0.5 / std::numbers::pi) + 0.5f);
    const float t = 4.0f * clamp01(time);
    // The upper limits matter at the far ends: time = 1 gives t = 4, which becomes row 3 with ft =
    // 1 and so reads row 4 in full.
    const int i0 = std::min(int(a), lobes - 1), j0 = std::min(int(t), 3);
    // The last lobe blends back into lobe 0, so there is no seam where the angle jumps from pi to
    // -pi.
    const int i1 = (i0 + 1) % lobes;
    const float fa = a - float(i0), ft = t - float(j0);
    const float wa = fa * fa * (3.0f - 2.0f * fa), wt = ft * ft * (3.0f - 2.0f * ft);
    // The lobe count serves as the hash channel, giving generators with different counts unrelated
    // patterns.
    auto v = [&](int i, int j) { return unitFloat(hashPosition(i, j, std::uint32_t(lobes))); };
    const float low = v(i0, j0) + (v(i1, j0) - v(i0, j0)) * wa;
    const float high = v(i0, j0 + 1) + (v(i1, j0 + 1) - v(i0, j0 + 1)) * wa;
    return low + (high - low) * wt;
}

std::shared_ptr<const RayTable> makeRayTable(float time, int lobes, float contrast)
{
    auto table = std::make_shared<RayTable>();
    // Both ends are stored, -pi at index 0 and pi at kRaySamples, so that rayAt can read entry i +
    // 1 without wrapping.
    for (int i = 0; i <= kRaySamples; ++i) {
        const float angle = float((double(i) / kRaySamples - 0.5) * 2.0 * std::numbers::pi);
        (*table)[std::size_t(i)] = std::pow(angularNoise(angle, time, lobes), contrast);
    }
    return table;
}

float rayAt(const RayTable& table, float angle)
{
    const float p = kRaySamples * clamp01(angle * float(0.5 / std::numbers::pi) + 0.5f);
    // An angle of pi gives p = 2048; limiting i to 2047 leaves f = 1 and reads the last entry
    // without running past it.
    const int i = std::min(int(p), kRaySamples - 1);
    const float f = p - float(i);
    return table[std::size_t(i)] + (table[std::size_t(i) + 1] - table[std::size_t(i)]) * f;
}

void starShine(const StarShineParams& p, int x0, int y, CIPixel* out, int count)
{
    const float dy = centre(y) - p.centerY;
    const float r2 = p.radius * p.radius;
    for (int i = 0; i < count; ++i) {
        const float dx = centre(x0 + i) - p.centerX;
        const float d2 = dx * dx + dy * dy;
        // The exact centre gets a huge finite value in place of a division by zero. An infinity
        // would turn a colour channel of 0 into NaN before the min below could cap it.
        const float glow = d2 > 0.0f ? r2 / d2 : (r2 > 0.0f ? 1.0e30f : 0.0f);
        // u and v are the distances to the two perpendicular arms, found by rotating the offset;
        // the smaller one shapes the cross.
        const float u = std::fabs(dx * p.cosAngle + dy * p.sinAngle);
        const float v = std::fabs(dy * p.cosAngle - dx * p.sinAngle);
        const float m = std::min(u, v) * p.inverseCrossWidth;
        const float cross = p.crossGain / (p.crossEpsilon + m * m) * std::exp(-d2 * p.inverseTwoSigmaSquared);
        out[i] = {std::min(1.0f, p.r * glow + cross), std::min(1.0f, p.g * glow + cross),
                  std::min(1.0f, p.b * glow + cross), std::min(1.0f, glow + cross)};
    }
}

CIPixel sunbeamsAt(const SunbeamsParams& p, float dx, float dy)
{
    const float R = p.sunRadius;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float disc = 1.0f - smoothstep(0.95f * R, 1.05f * R, d);
    float outside = 0.0f;
    // Inside 0.95 R the disc is solid, so the rays and the glow are skipped there.
    if (disc < 1.0f) {
        const float reach = R * p.maxStriationRadius;
        // q runs from 0 at the rim to 1 where the rays end: R = 40 and a maximum of 2.58 give a
        // reach of 103.2, so they stop at d = 143.2. With no reach, q = 1 leaves the rays out.
        const float q = reach > 0.0f ? std::max(0.0f, d - R) / reach : 1.0f;
        if (q < 1.0f) {
            const float angle = std::atan2(dy, dx);
            const float n = p.rays ? rayAt(*p.rays, angle)
                                   : std::pow(angularNoise(angle, p.time, kSunbeamLobes), p.striationContrast);
            outside += p.striationStrength * n * (1.0f - q) * (1.0f - q);
        }
        // Holding the distance at R or more caps the glow at 0.25 where the disc's edge fades.
        const float near = std::max(d, R);
        outside += near > 0.0f ? 0.25f * (R * R) / (near * near) : 0.0f;
    }
    // The outside light fills only the share the disc leaves. Scaling the colour by the result
    // also premultiplies it.
    const float a = std::min(1.0f, disc + (1.0f - disc) * outside);
    return {p.r * a, p.g * a, p.b * a, a};
}

void sunbeams(const SunbeamsParams& p, int x0, int y, CIPixel* out, int count)
{
    const float dy = centre(y) - p.centerY;
    for (int i = 0; i < count; ++i)
        out[i] = sunbeamsAt(p, centre(x0 + i) - p.centerX, dy);
}

void lenticularHalo(const LenticularHaloParams& p, int x0, int y, CIPixel* out, int count)
{
    // The floor keeps the division in ring() finite when the halo width is zero.
    const float half = std::max(p.haloWidth * 0.5f, 1.0e-3f);
    const float spread = (1.0f - p.haloOverlap) * half;
    // An overlap above 1 makes spread negative and swaps the red and blue rings, so its size
    // bounds the zone. The defaults give half = 43.5 and spread of about 10, hence a zone from
    // about 16.5 to 123.5.
    const float inner = p.haloRadius - std::fabs(spread) - half, outer = p.haloRadius + std::fabs(spread) + half;
    const float dy = centre(y) - p.centerY;
    for (int i = 0; i < count; ++i) {
        const float dx = centre(x0 + i) - p.centerX;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (!(d > inner && d < outer)) {
            out[i] = {};
            continue;
        }
        auto ring = [&](float radius) {
            const float k = (d - radius) / half;
            return std::max(0.0f, 1.0f - k * k);
        };
        const float angle = std::atan2(dy, dx);
        const float n = p.rays ? rayAt(*p.rays, angle)
                               : std::pow(angularNoise(angle, p.time, kHaloLobes), p.striationContrast);
        // Noise of 0.5 leaves the ring as it is; a strength of 0.5 varies it between 0.75 and 1.25
        // for n in [0, 1].
        const float streak = std::max(0.0f, 1.0f + p.striationStrength * (n - 0.5f));
        const float r = clamp01(p.r * ring(p.haloRadius - spread) * streak);
        const float g = clamp01(p.g * ring(p.haloRadius) * streak);
        const float b = clamp01(p.b * ring(p.haloRadius + spread) * streak);
        // Taking the largest channel as alpha keeps the premultiplied colour from exceeding it.
        out[i] = {r, g, b, std::max({r, g, b})};
    }
}

// ---------------------------------------------------------------- gradients

void linearGradient(const LinearGradientParams& p, int x0, int y, CIPixel* out, int count)
{
    if (p.degenerate) {
        std::fill(out, out + count, p.color1);
        return;
    }
    // dirX and dirY already include the division by the squared length: points 200 apart in x give
    // dirX = 0.005, so 100 along gives t = 0.5.
    const float base = (centre(y) - p.y0) * p.dirY;
    for (int i = 0; i < count; ++i) {
        float t = clamp01(base + (centre(x0 + i) - p.x0) * p.dirX);
        if (p.smooth)
            t = t * t * (3.0f - 2.0f * t);
        out[i] = mixPixels(p.color0, p.color1, t);
    }
}

void radialGradient(const RadialGradientParams& p, int x0, int y, CIPixel* out, int count)
{
    const float dy = centre(y) - p.centerY;
    const float span = p.radius1 - p.radius0;
    // A negative span works as well: radii 100 and 5 give t = 0 at d = 100 and t = 1 at d = 5.
    const float inv = span != 0.0f ? 1.0f / span : 0.0f;
    for (int i = 0; i < count; ++i) {
        const float dx = centre(x0 + i) - p.centerX;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float t = span != 0.0f ? clamp01((d - p.radius0) * inv) : (d < p.radius0 ? 0.0f : 1.0f);
        out[i] = mixPixels(p.color0, p.color1, t);
    }
}

void gaussianGradient(const GaussianGradientParams& p, int x0, int y, CIPixel* out, int count)
{
    const float sigma = p.radius / 3.0f;
    const float k = sigma > 0.0f ? 1.0f / (2.0f * sigma * sigma) : 0.0f;
    const float dy = centre(y) - p.centerY;
    for (int i = 0; i < count; ++i) {
        const float dx = centre(x0 + i) - p.centerX;
        const float d2 = dx * dx + dy * dy;
        // Without a positive sigma only a pixel centre exactly on the gradient's centre gets
        // color0. Otherwise the weight at d = radius is exp(-4.5), about 0.011.
        const float w = sigma > 0.0f ? std::exp(-d2 * k) : (d2 > 0.0f ? 0.0f : 1.0f);
        out[i] = mixPixels(p.color1, p.color0, w);
    }
}

} // namespace imaging::pixelmath
