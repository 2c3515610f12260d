// Per-pixel math of the colour-effect filters (CIColorCrossPolynomial ... CIVignetteEffect;
// the photo looks, CIThermal and CIXRay are in LookMath.h).
//
// Same conventions as ColorAdjustMath.h: premultiplied linear CIPixel spans, `in` may alias
// `out`, colour parameters already linear and straight.
#pragma once

#include "imaging/filters/PixelMath.h"

#include <array>
#include <cstddef>

namespace imaging::pixelmath {

// For each output component (r, g, b) the ten coefficients of
// c0 r + c1 g + c2 b + c3 r^2 + c4 g^2 + c5 b^2 + c6 rg + c7 gb + c8 br + c9.
struct ColorCrossPolynomialParams {
    std::array<std::array<float, 10>, 3> channels{{{1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                                   {0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
                                                   {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}}};
};
void colorCrossPolynomial(const ColorCrossPolynomialParams& p, const CIPixel* in, CIPixel* out,
                          int count);

// rgb' = 1 - rgb on the straight colour.
void colorInvert(const CIPixel* in, CIPixel* out, int count);

// The gradient of CIColorMap: a row of premultiplied pixels, left to right (not owned).
// Luma 0 reads the centre of the first pixel, luma 1 the centre of the last, linear in
// between; an empty row reads transparent.
struct GradientRow {
    const CIPixel* pixels = nullptr;
    int count = 0;
    CIPixel at(float t) const;
};
void colorMap(const GradientRow& gradient, const CIPixel* in, CIPixel* out, int count);

// Shades of one colour: the colour moved to each pixel's luma (kept in gamut about that
// luma), mixed with the original by `intensity`.
void colorMonochrome(RGB color, float intensity, const CIPixel* in, CIPixel* out, int count);

// `levels` evenly spaced values per colour component, on the straight colour in [0, 1].
void colorPosterize(float levels, const CIPixel* in, CIPixel* out, int count);

// A ramp from color0 (luma 0) to color1 (luma 1), alpha included; colours straight.
void falseColor(CIPixel color0, CIPixel color1, const CIPixel* in, CIPixel* out, int count);

// White with the luma of the (premultiplied) input as alpha.
void maskToAlpha(const CIPixel* in, CIPixel* out, int count);

void maximumComponent(const CIPixel* in, CIPixel* out, int count);
void minimumComponent(const CIPixel* in, CIPixel* out, int count);

// A brown tone on sRGB-encoded values, mixed with the original by `intensity`.
void sepiaTone(float intensity, const CIPixel* in, CIPixel* out, int count);

// Position-dependent effects read the pixel centres (x + i, y) for i = 0 ... count - 1,
// in working-space coordinates (y upwards).
//
// CIVignette: a cos^4-style falloff 1 / (1 + (d / radius)^2)^2 of the distance d from the
// centre of the image, measured in half diagonals; f = 1 - intensity (1 - falloff).
struct VignetteParams {
    float centerX = 0.0f, centerY = 0.0f;
    float halfDiagonal = 1.0f;
    float radius = 1.0f;
    float intensity = 0.0f;
};
void vignette(const VignetteParams& p, float x, float y, const CIPixel* in, CIPixel* out,
              int count);

// CIVignetteEffect: f = 1 - intensity smoothstep(radius (1 - falloff), radius (1 + falloff), d)
// with d the distance in pixels from the centre.
struct VignetteEffectParams {
    float centerX = 150.0f, centerY = 150.0f;
    float radius = 150.0f;
    float intensity = 1.0f;
    float falloff = 0.5f;
};
void vignetteEffect(const VignetteEffectParams& p, float x, float y, const CIPixel* in, CIPixel* out,
                    int count);

} // namespace imaging::pixelmath
