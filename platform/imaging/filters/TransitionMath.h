// Per-pixel math of the transitions. S is the source and T the target, premultiplied
// linear pixels read at the same position; positions are the pixel centres
// (x0 + i + 0.5, y + 0.5). Parameters are finite (the builds clamp them) and times are
// within [0, 1]. `out` may alias `source`.
#pragma once

#include "imaging/CIPixel.h"
#include "imaging/filters/PatternMath.h"

#include <QRectF>

namespace imaging::pixelmath {

// The interval a rectangle covers along a unit direction (dx, dy).
struct Projection {
    double low = 0.0, high = 0.0;
    double length() const { return high - low; }
};
Projection project(const QRectF& rect, double dx, double dy);

// A soft straight wipe: a band of `width` travels along d across the extent; behind it
// the target, ahead of it the source, tinted towards `color` by opacity in the band.
struct SwipeParams {
    float dirX = 1.0f, dirY = 0.0f;
    float edge = 0.0f;   // where the band's trailing side is: the target is complete behind it
    float width = 300.0f;
    float opacity = 0.0f;
    CIPixel color;
};
void swipe(const SwipeParams& p, int x0, int y, const CIPixel* source, const CIPixel* target, CIPixel* out, int count);

// A light bar sweeping along d: ahead of its edge the source, behind it the target, with a
// band of `width` lit by the lamp (whose colour is used as it is given, not matched) and a
// faint copy of the source.
struct CopyMachineParams {
    float dirX = 1.0f, dirY = 0.0f;
    float edge = 0.0f;
    float width = 200.0f;
    float opacity = 1.3f;
    float r = 0.6f, g = 1.0f, b = 0.8f;
};
// The brightness of the light at x = distance behind the edge / width (0 ... 1).
float copyMachineLight(float x);
void copyMachine(const CopyMachineParams& p, int x0, int y, const CIPixel* source, const CIPixel* target, CIPixel* out,
                 int count);

// Holes through which the target shows, in two families of bands whose four edges repeat
// with slightly different periods (in units of pi radius), so the holes change along the
// bands' length; compression above its minimum 1 bends the two families into waves of
// different lengths, so that they cross in irregular holes.
struct ModParams {
    float centerX = 150.0f, centerY = 150.0f;
    float unit = 471.2389f;   // pi radius
    float halfWidthA = 0.0f, halfWidthB = 0.0f; // of the two band families, in units
    float wave = 0.0f;                          // amplitude of the bends, in units
    float phase = 0.0f;                         // of the waves, radians
};
// The fraction of the target at a position (0 = source, 1 = target).
float modCoverage(const ModParams& p, float x, float y);
void modTransition(const ModParams& p, int x0, int y, const CIPixel* source, const CIPixel* target, CIPixel* out,
                   int count);

// A flash from the centre: rays and a disc that grow until they fill the frame, added to
// the source; after fadeThreshold the flash fades into the target.
struct FlashParams {
    float centerX = 150.0f, centerY = 150.0f;
    float radius = 0.0f;       // of the flash's disc now
    float fade = 0.0f;         // 0 while growing, then up to 1 (all target)
    float maxStriationRadius = 2.58f;
    float striationStrength = 0.5f;
    float striationContrast = 1.375f;
    float time = 0.0f;
    const RayTable* rays = nullptr;
    CIPixel color;             // premultiplied
};
void flash(const FlashParams& p, int x0, int y, const CIPixel* source, const CIPixel* target, CIPixel* out, int count);

// The mask's level at which a pixel of the source has gone (see disintegrateCoverage).
struct DisintegrateParams {
    float level = 0.0f;
    float softness = 0.01f;
    float shadowDensity = 0.65f;
};
// 1 where the source remains, 0 where it has gone, from the mask's luma.
float disintegrateCoverage(const DisintegrateParams& p, const CIPixel& mask);

} // namespace imaging::pixelmath
