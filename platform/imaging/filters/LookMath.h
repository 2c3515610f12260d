// Fixed looks: the eight photo effects, CIThermal and CIXRay.
//
// The platform publishes no numbers for these looks, so each is a small recipe of our own on
// sRGB-encoded values e (what a viewer perceives), decoded back to linear at the end:
//   sat(e, s)   = Y(e) + (e - Y(e)) s          (saturation about the luma)
//   con(e, k)   = (e - 0.5) k + 0.5            (contrast about mid grey)
//   pow(e, g)                                   (tone; g < 1 brightens)
//   lift(e,b,w) = b + e (w - b)  per channel   (black and white points, a colour cast)
// Colour looks apply sat, con, pow, lift in that order; monochrome looks take the luma of e,
// optionally through a smoothstep S-curve, then con. Without extrapolation e is clamped to
// [0, 1] before and after the recipe.
#pragma once

#include "imaging/filters/PixelMath.h"

#include <algorithm>
#include <vector>

namespace imaging::pixelmath {

struct PhotoLook {
    bool monochrome = false;
    bool sCurve = false;        // monochrome only
    float saturation = 1.0f;    // colour only
    float contrast = 1.0f;
    float gamma = 1.0f;         // colour only
    RGB black{0.0f, 0.0f, 0.0f};
    RGB white{1.0f, 1.0f, 1.0f};
};

enum class PhotoEffect { Chrome, Fade, Instant, Mono, Noir, Process, Tonal, Transfer };

// The recipe of each photo effect:
//   Chrome    sat 1.25, con 1.15                          vivid, punchy
//   Fade      sat 0.70, lift black 0.10, white 0.95       washed out, raised blacks
//   Instant   sat 0.80, lift (.08 .06 .04) / (1 .98 .90)  warm shadows, yellowed whites
//   Mono      luma, con 0.90                              soft black and white
//   Noir      luma, S-curve, con 1.30                     hard black and white
//   Process   sat 0.85, con 0.90, lift (0 .03 .08) / (.94 1 1)   cool cast, lower contrast
//   Tonal     luma                                         plain black and white
//   Transfer  sat 1.05, pow 0.90, lift (.04 .02 0) / (1 .97 .88) warm, brighter
PhotoLook photoLook(PhotoEffect effect);

// A look ready to render. Without extrapolation everything after the saturation step is
// one function per channel of a value in [-0.5, 1.5] (saturation of at most 1.5 keeps it
// there), read from a table with linear interpolation; with it the recipe runs as written.
class PreparedLook {
public:
    PreparedLook(const PhotoLook& look, bool extrapolate);
    void apply(const CIPixel* in, CIPixel* out, int count) const;

private:
    static constexpr int kSteps = 4096;
    static constexpr float kLow = -0.5f, kHigh = 1.5f;
    static float tail(const float* table, float v)
    {
        const float p = (std::clamp(v, kLow, kHigh) - kLow) * (float(kSteps) / (kHigh - kLow));
        const int i = std::min(int(p), kSteps - 1);
        const float f = p - float(i);
        return table[i] + (table[i + 1] - table[i]) * f;
    }
    void applyExtrapolating(const CIPixel* in, CIPixel* out, int count) const;

    PhotoLook m_look;
    bool m_extrapolate;
    std::vector<float> m_tails; // kSteps + 1 values per channel; a monochrome look has one
};

// Prepares the look and applies it: for tests and one-off use (the tables take a moment).
void photoEffect(const PhotoLook& look, bool extrapolate, const CIPixel* in, CIPixel* out, int count);

// CIThermal: t = clamp(enc(Y)), a heat ramp in sRGB-encoded colour through the stops
// 0 (0, 0, .5), .25 (.45, 0, .75), .5 (.9, .1, .35), .7 (1, .45, 0), .85 (1, .8, 0),
// 1 (1, 1, .75).
void thermal(const CIPixel* in, CIPixel* out, int count);

// CIXRay: t = 1 - clamp(enc(Y)), sRGB-encoded (0.82 t, 0.94 t, t): an inverted, cold image.
void xRay(const CIPixel* in, CIPixel* out, int count);

} // namespace imaging::pixelmath
