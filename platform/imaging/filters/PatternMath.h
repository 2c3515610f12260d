// Per-pixel math of the generators and gradients: each evaluates a pattern at pixel
// centres (x0 + i + 0.5, y + 0.5), i = 0 ... count - 1, in working-space coordinates (y
// upwards), and writes premultiplied linear pixels. Colours arrive matched into the working
// space and premultiplied. Parameters are finite (the builds clamp them), so every function
// stays finite, and none converts an unchecked float to an integer.
#pragma once

#include "imaging/CIPixel.h"

#include <array>
#include <cstdint>
#include <memory>

namespace imaging::pixelmath {

// The soft square wave of the checkerboard and the stripes: 0 on cells whose index
// floor(u) is even, 1 on odd ones, blended over a zone of half-width `soft` (in cell units,
// 0 = a hard step, 0.5 = a smooth wave) around every cell edge.
float squareWave(float u, float soft);

// Square cells of side `width` with a corner at the centre: color0 on the cell whose
// lower-left corner is the centre and every second cell from it, color1 on the others.
struct CheckerboardParams {
    float centerX = 150.0f, centerY = 150.0f;
    float width = 80.0f;
    float sharpness = 1.0f;
    CIPixel color0, color1;
};
void checkerboard(const CheckerboardParams& p, int x0, int y, CIPixel* out, int count);

// Vertical stripes of `width` starting at centerX: color1 on the stripe that starts at the
// centre and every second one, color0 on the others.
struct StripesParams {
    float centerX = 150.0f;
    float width = 80.0f;
    float sharpness = 1.0f;
    CIPixel color0, color1;
};
void stripes(const StripesParams& p, int x0, int y, CIPixel* out, int count);

// Four independent values uniform in [0, 1) per pixel, a hash of the pixel's integer
// position (the same every render, no state).
std::uint32_t hashPosition(std::int32_t x, std::int32_t y, std::uint32_t channel);
void randomNoise(int x0, int y, CIPixel* out, int count);

// A smooth periodic noise around a circle: `lobes` cells per turn, value in [0, 1], its
// pattern drifting with `time` (0 ... 1). Used for the rays of the light generators.
float angularNoise(float angle, float time, int lobes);

// angularNoise(angle, time, lobes)^contrast at kRaySamples + 1 angles around the circle, made
// once per render so that each pixel looks its rays up (rayAt) instead of computing them.
inline constexpr int kRaySamples = 2048;
using RayTable = std::array<float, kRaySamples + 1>;
std::shared_ptr<const RayTable> makeRayTable(float time, int lobes, float contrast);
float rayAt(const RayTable& table, float angle);

inline constexpr int kSunbeamLobes = 37;
inline constexpr int kHaloLobes = 64;

// A glow I = (radius / d)^2 in the colour, plus a neutral cross along crossAngle and
// crossAngle + 90 degrees: J = 10^crossOpacity / (10^epsilon + (m / crossWidth)^2) * g(d),
// with m the distance to the nearer arm and g a Gaussian of sigma = radius crossScale / 3.
struct StarShineParams {
    float centerX = 150.0f, centerY = 150.0f;
    float radius = 50.0f;
    float cosAngle = 1.0f, sinAngle = 0.0f;
    float crossGain = 0.01f;     // 10^crossOpacity
    float crossEpsilon = 0.01f;  // 10^epsilon
    float inverseCrossWidth = 0.4f;
    float inverseTwoSigmaSquared = 0.0f;
    float r = 1.0f, g = 0.8f, b = 0.6f; // linear colour
};
void starShine(const StarShineParams& p, int x0, int y, CIPixel* out, int count);

// A disc of the colour with a soft edge, rays from angularNoise reaching maxStriationRadius
// sun radii past the edge, and a faint glow 0.25 (R / d)^2 outside.
struct SunbeamsParams {
    float centerX = 150.0f, centerY = 150.0f;
    float sunRadius = 40.0f;
    float maxStriationRadius = 2.58f;
    float striationStrength = 0.5f;
    float striationContrast = 1.375f;
    float time = 0.0f;
    const RayTable* rays = nullptr; // of time and contrast; computed per pixel without one
    float r = 1.0f, g = 0.5f, b = 0.0f; // linear colour
};
CIPixel sunbeamsAt(const SunbeamsParams& p, float dx, float dy);
void sunbeams(const SunbeamsParams& p, int x0, int y, CIPixel* out, int count);

// Three rings (red inside, blue outside) of half-width haloWidth / 2 around haloRadius,
// pulled together by haloOverlap, streaked by angularNoise.
struct LenticularHaloParams {
    float centerX = 150.0f, centerY = 150.0f;
    float haloRadius = 70.0f;
    float haloWidth = 87.0f;
    float haloOverlap = 0.77f;
    float striationStrength = 0.5f;
    float striationContrast = 1.0f;
    float time = 0.0f;
    const RayTable* rays = nullptr; // of time and contrast; computed per pixel without one
    float r = 1.0f, g = 0.9f, b = 0.8f; // linear colour
};
void lenticularHalo(const LenticularHaloParams& p, int x0, int y, CIPixel* out, int count);

// ---------------------------------------------------------------- gradients

// mix(color0, color1, t) with t the projection of the position on point0 -> point1,
// clamped to [0, 1]; smooth passes t through smoothstep first. When the two points
// coincide every position is past point1.
struct LinearGradientParams {
    float x0 = 0.0f, y0 = 0.0f;
    float dirX = 0.0f, dirY = 0.0f; // (point1 - point0) / |point1 - point0|^2
    bool degenerate = false;
    bool smooth = false;
    CIPixel color0, color1;
};
void linearGradient(const LinearGradientParams& p, int x0, int y, CIPixel* out, int count);

// t = (d - radius0) / (radius1 - radius0) clamped; equal radii give a hard step.
struct RadialGradientParams {
    float centerX = 150.0f, centerY = 150.0f;
    float radius0 = 5.0f, radius1 = 100.0f;
    CIPixel color0, color1;
};
void radialGradient(const RadialGradientParams& p, int x0, int y, CIPixel* out, int count);

// mix(color1, color0, exp(-d^2 / (2 sigma^2))) with sigma = radius / 3.
struct GaussianGradientParams {
    float centerX = 150.0f, centerY = 150.0f;
    float radius = 300.0f;
    CIPixel color0, color1;
};
void gaussianGradient(const GaussianGradientParams& p, int x0, int y, CIPixel* out, int count);

} // namespace imaging::pixelmath
