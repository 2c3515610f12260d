/*
 * Recolours spans of pixels, one free function per effect, with no state carried from one pixel to
 * the next. Most effects hand a small lambda to forEachStraight when the formula needs the true
 * colour, or to forEachPremultiplied when it can be written on the stored values. The two
 * vignettes loop by hand instead, because they need the index to know where each pixel lies.
 * Values that are the same for the whole span are worked out before the loop.
 */
#include "imaging/filters/ColorEffectMath.h"

#include <algorithm>

namespace imaging::pixelmath {

void colorCrossPolynomial(const ColorCrossPolynomialParams& p, const CIPixel* in, CIPixel* out,
                          int count)
{
    auto cross = [](const std::array<float, 10>& c, float r, float g, float b) {
        return c[0] * r + c[1] * g + c[2] * b + c[3] * r * r + c[4] * g * g + c[5] * b * b
            + c[6] * r * g + c[7] * g * b + c[8] * b * r + c[9];
    };
    forEachStraight(in, out, count, [&](CIPixel& c) {
        // The inputs are copied first because c.r is overwritten before the green and blue
        // polynomials read it.
        const float r = c.r, g = c.g, b = c.b;
        c.r = cross(p.channels[0], r, g, b);
        c.g = cross(p.channels[1], r, g, b);
        c.b = cross(p.channels[2], r, g, b);
    });
}

void colorInvert(const CIPixel* in, CIPixel* out, int count)
{
    // (1 - u) a = a - rgb: no division needed.
    forEachPremultiplied(in, out, count, [](CIPixel& c) {
        c.r = c.a - c.r;
        c.g = c.a - c.g;
        c.b = c.a - c.b;
    });
}

CIPixel GradientRow::at(float t) const
{
    if (count <= 0 || !pixels)
        return {};
    // One pixel has no neighbour to blend with, and last - 1 below would be -1.
    if (count == 1)
        return pixels[0];
    const int last = count - 1;
    const float p = clamp01(t) * float(last);
    // At t = 1 p equals last, so the cap keeps i + 1 inside the row and f becomes 1, which yields
    // the last pixel. With count = 5 and t = 0.6, p is 2.4, so pixel 2 is blended 0.4 of the way
    // to pixel 3.
    const int i = std::min(int(p), last - 1);
    const float f = p - float(i);
    return pixels[i] + (pixels[i + 1] - pixels[i]) * f;
}

void colorMap(const GradientRow& gradient, const CIPixel* in, CIPixel* out, int count)
{
    forEachPremultiplied(in, out, count, [&](CIPixel& c) {
        // Luma is linear, so one multiplication of the premultiplied luma gives the straight luma.
        const float k = inverseAlpha(c.a);
        const CIPixel g = gradient.at(luma(c.r, c.g, c.b) * k);
        // A negative or NaN alpha counts as 0. The gradient pixel is premultiplied already, so
        // scaling all four components keeps it so: gradient alpha 0.5 under pixel alpha 0.5 gives
        // 0.25.
        const float a = c.a > 0.0f ? c.a : 0.0f;
        c = {g.r * a, g.g * a, g.b * a, g.a * a};
    });
}

void colorMonochrome(RGB color, float intensity, const CIPixel* in, CIPixel* out, int count)
{
    const float colorLuma = luma(color.r, color.g, color.b);
    forEachStraight(in, out, count, [&](CIPixel& c) {
        const float l = luma(c.r, c.g, c.b);
        // One equal shift for all three components keeps the differences between them, and so the
        // character of the tint.
        const float shift = l - colorLuma;
        float t[3] = {color.r + shift, color.g + shift, color.b + shift};
        // Pull the tint into [0, 1] about l without changing its luma.
        const float lo = std::min({t[0], t[1], t[2]});
        const float hi = std::max({t[0], t[1], t[2]});
        // k puts the lowest component on 0: l = 0.2 and lo = -0.2 give k = 0.5, and 0.2 - 0.4 *
        // 0.5 = 0. The second test avoids dividing by a vanishing difference.
        if (lo < 0.0f && l - lo > 1e-12f) {
            const float k = l / (l - lo);
            for (float& v : t)
                v = l + (v - l) * k;
        }
        // hi dates from before the lower pull, so when both branches run their factors multiply.
        // For l in [0, 1] neither factor exceeds 1, so this pull cannot undo the first.
        if (hi > 1.0f && hi - l > 1e-12f) {
            const float k = (1.0f - l) / (hi - l);
            for (float& v : t)
                v = l + (v - l) * k;
        }
        c.r = mix(c.r, t[0], intensity);
        c.g = mix(c.g, t[1], intensity);
        c.b = mix(c.b, t[2], intensity);
    });
}

void colorPosterize(float levels, const CIPixel* in, CIPixel* out, int count)
{
    // Fewer than two levels leave one value, 0; beyond a million levels the steps are far
    // below any output precision, so the clamped colour passes through.
    if (!(levels >= 2.0f)) {
        forEachStraight(in, out, count, [](CIPixel& c) { c.r = c.g = c.b = 0.0f; });
        return;
    }
    if (levels > 1.0e6f) {
        forEachStraight(in, out, count, [](CIPixel& c) {
            c.r = clamp01(c.r);
            c.g = clamp01(c.g);
            c.b = clamp01(c.b);
        });
        return;
    }
    const float n = levels;
    const float top = n - 1.0f;
    // The range is cut into n equal bands, and min folds x = 1 into the top one. Dividing by top
    // stretches the results over [0, 1]: with 4 levels, 0.6 falls in band 2 and becomes 2/3.
    auto step = [n, top](float x) { return std::min(std::floor(clamp01(x) * n), top) / top; };
    forEachStraight(in, out, count, [&](CIPixel& c) {
        c.r = step(c.r);
        c.g = step(c.g);
        c.b = step(c.b);
    });
}

void falseColor(CIPixel color0, CIPixel color1, const CIPixel* in, CIPixel* out, int count)
{
    forEachStraight(in, out, count, [&](CIPixel& c) {
        const float l = luma(c.r, c.g, c.b);
        c.r = mix(color0.r, color1.r, l);
        c.g = mix(color0.g, color1.g, l);
        c.b = mix(color0.b, color1.b, l);
        // Multiplying by the pixel's own alpha keeps clear input clear, whatever the ramp holds.
        c.a = mix(color0.a, color1.a, l) * c.a;
    });
}

void maskToAlpha(const CIPixel* in, CIPixel* out, int count)
{
    forEachPremultiplied(in, out, count, [](CIPixel& c) {
        // The clamp matters because m becomes the alpha, while luma can leave [0, 1] for
        // out-of-range colours.
        const float m = clamp01(luma(c.r, c.g, c.b));
        c = {m, m, m, m};
    });
}

// The largest and smallest component commute with scaling by alpha >= 0, so the
// premultiplied colour serves as it is.
void maximumComponent(const CIPixel* in, CIPixel* out, int count)
{
    forEachPremultiplied(in, out, count, [](CIPixel& c) { c.r = c.g = c.b = std::max({c.r, c.g, c.b}); });
}

void minimumComponent(const CIPixel* in, CIPixel* out, int count)
{
    forEachPremultiplied(in, out, count, [](CIPixel& c) { c.r = c.g = c.b = std::min({c.r, c.g, c.b}); });
}

void sepiaTone(float intensity, const CIPixel* in, CIPixel* out, int count)
{
    const SrgbCurves& curves = SrgbCurves::shared();
    forEachStraight(in, out, count, [&](CIPixel& c) {
        const float r = curves.encode(c.r), g = curves.encode(c.g), b = curves.encode(c.b);
        // The red and green weights add up to 1.351 and 1.203, so bright input would overshoot
        // without the clamp. Encoded white becomes (1, 1, 0.937).
        const float sr = clamp01(0.393f * r + 0.769f * g + 0.189f * b);
        const float sg = clamp01(0.349f * r + 0.686f * g + 0.168f * b);
        const float sb = clamp01(0.272f * r + 0.534f * g + 0.131f * b);
        // The mix happens before decoding, so intensity 0.5 is halfway between encoded values, not
        // linear ones.
        c.r = curves.decode(mix(r, sr, intensity));
        c.g = curves.decode(mix(g, sg, intensity));
        c.b = curves.decode(mix(b, sb, intensity));
    });
}

void vignette(const VignetteParams& p, float x, float y, const CIPixel* in, CIPixel* out,
              int count)
{
    // (d / radius)^2 = distance^2 / (halfDiagonal radius)^2: no square root per pixel.
    const double scale = double(p.halfDiagonal) * double(p.radius);
    // A zero, negative or NaN scale shrinks the falloff to a point: a pixel exactly at the centre
    // keeps falloff 1 and the others get 0.
    const bool point = !(scale > 0.0);
    const float inverseScale2 = point ? 0.0f : float(1.0 / (scale * scale));
    const float dy = y - p.centerY;
    const float dy2 = dy * dy;
    for (int i = 0; i < count; ++i) {
        const float dx = x + float(i) - p.centerX;
        const float d2 = dx * dx + dy2;
        float falloff;
        if (point) {
            falloff = d2 == 0.0f ? 1.0f : 0.0f;
        } else {
            // At a distance of halfDiagonal * radius q is 2 and the falloff 0.25, so full
            // intensity leaves a quarter of the light there.
            const float q = 1.0f + d2 * inverseScale2;
            falloff = 1.0f / (q * q);
        }
        const float f = 1.0f - p.intensity * (1.0f - falloff);
        out[i] = {in[i].r * f, in[i].g * f, in[i].b * f, in[i].a};
    }
}

void vignetteEffect(const VignetteEffectParams& p, float x, float y, const CIPixel* in, CIPixel* out,
                    int count)
{
    // The defaults, radius 150 and falloff 0.5, fade between 75 and 225 pixels from the centre.
    const float inner = p.radius * (1.0f - p.falloff);
    const float outer = p.radius * (1.0f + p.falloff);
    const float dy = y - p.centerY;
    for (int i = 0; i < count; ++i) {
        const float dx = x + float(i) - p.centerX;
        const float f = 1.0f - p.intensity * smoothstep(inner, outer, std::sqrt(dx * dx + dy * dy));
        out[i] = {in[i].r * f, in[i].g * f, in[i].b * f, in[i].a};
    }
}

} // namespace imaging::pixelmath
