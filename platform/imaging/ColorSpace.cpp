/*
 * Converts rows of pixels between sRGB-encoded values and linear premultiplied ones, in 8-bit and
 * float form. The two curve functions are the base: the table constructor samples them once, after
 * which the 8-bit rows only look values up, while the float rows evaluate the curve for each
 * colour channel. Decoding looks up alpha and colour together and so needs no division. Encoding
 * has to divide by alpha, look up the straight value and multiply by alpha again, because the
 * curve is not linear.
 */
#include "imaging/ColorSpace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace imaging {

float srgbToLinear(float e)
{
    // The curve is applied to the magnitude and the sign is put back afterwards, since pow of a
    // negative base with a fractional exponent gives NaN. For example, -0.5 gives about -0.214.
    const float m = std::fabs(e);
    const float v = m <= 0.04045f ? m / 12.92f : std::pow((m + 0.055f) / 1.055f, 2.4f);
    return std::copysign(v, e);
}

float linearToSrgb(float l)
{
    const float m = std::fabs(l);
    const float v = m <= 0.0031308f ? m * 12.92f : 1.055f * std::pow(m, 1.0f / 2.4f) - 0.055f;
    return std::copysign(v, l);
}

namespace {

struct Tables {
    std::unique_ptr<float[]> decodeManaged{new float[256 * 256]};
    std::unique_ptr<float[]> decodePlain{new float[256 * 256]};
    // sRGB-encoded byte of a straight linear value u in 0...1, indexed by round(u * 65535).
    std::unique_ptr<std::uint8_t[]> encode{new std::uint8_t[65536]};
    // Pointers into the arrays above, which stay owned by the unique_ptrs.
    Decode8Table managed{nullptr}, plain{nullptr};

    Tables()
    {
        for (int a = 0; a < 256; ++a) {
            for (int c = 0; c < 256; ++c) {
                const int cc = c < a ? c : a; // invalid premultiplied bytes: colour above alpha
                const double alpha = a / 255.0;
                // Row a = 0 avoids the division and is zero throughout, as cc is 0 there too. For
                // a = 128, c = 64 the straight value is 0.5, which decodes to 0.214 and is stored
                // as 0.107; the plain table holds 64 / 255 = 0.251.
                const double straight = a > 0 ? double(cc) / a : 0.0;
                decodeManaged[std::size_t(a) * 256 + c] =
                    float(double(srgbToLinear(float(straight))) * alpha);
                decodePlain[std::size_t(a) * 256 + c] = float(cc / 255.0);
            }
        }
        for (int i = 0; i < 65536; ++i)
            encode[std::size_t(i)] =
                std::uint8_t(std::lround(double(linearToSrgb(float(i / 65535.0))) * 255.0));
        managed.value = decodeManaged.get();
        plain.value = decodePlain.get();
    }
};

const Tables& tables()
{
    static const Tables t; // thread-safe, made on first use
    return t;
}

inline float clampUnit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; // NaN gives 0
}

} // namespace

const Decode8Table& decodeTable(bool colorManaged)
{
    return colorManaged ? tables().managed : tables().plain;
}

void decodeRow8(const std::uint8_t* src, int count, CIPixel* dst, bool colorManaged)
{
    const Decode8Table& t = decodeTable(colorManaged);
    for (int i = 0; i < count; ++i)
        dst[i] = decodePixel8(src + 4 * i, t);
}

void encodeRow8(const CIPixel* src, int count, std::uint8_t* dst, bool colorManaged)
{
    if (!colorManaged) {
        for (int i = 0; i < count; ++i) {
            const float a = clampUnit(src[i].a);
            auto q = [a](float v) {
                // Limiting colour to a before rounding keeps every colour byte at or below the
                // alpha byte: with a = 0.5, a colour of 0.8 becomes 128, the same as alpha.
                v = v > 0.0f ? (v < a ? v : a) : 0.0f;
                return std::uint8_t(int(v * 255.0f + 0.5f));
            };
            std::uint8_t* d = dst + 4 * i;
            d[0] = q(src[i].r);
            d[1] = q(src[i].g);
            d[2] = q(src[i].b);
            d[3] = std::uint8_t(int(a * 255.0f + 0.5f));
        }
        return;
    }
    const std::uint8_t* enc = tables().encode.get();
    // Index of a straight value in the encoding table: clamped to 0...1, NaN to 0.
    auto index = [](float u) { return int(std::min(1.0f, std::max(0.0f, u)) * 65535.0f + 0.5f); };
    for (int i = 0; i < count; ++i) {
        std::uint8_t* d = dst + 4 * i;
        const CIPixel p = src[i];
        if (p.a >= 1.0f) { // opaque, the common case: no division
            d[0] = enc[index(p.r)];
            d[1] = enc[index(p.g)];
            d[2] = enc[index(p.b)];
            d[3] = 255;
            continue;
        }
        const float a = clampUnit(p.a);
        const int a8 = int(a * 255.0f + 0.5f);
        // Alpha below half a byte step rounds to 0, so the colour is dropped with it; this also
        // keeps zero and NaN alpha away from the division below.
        if (a8 == 0) {
            d[0] = d[1] = d[2] = d[3] = 0;
            continue;
        }
        const float inv = 1.0f / a;
        auto q = [&](float v) {
            const int e = enc[index(v * inv)];
            // Premultiplies in whole bytes, rounded to nearest. For v = 0.25 and a = 0.5 the
            // straight 0.5 encodes to 188, and (188 * 128 + 127) / 255 gives 94.
            return std::uint8_t(a8 == 255 ? e : (e * a8 + 127) / 255);
        };
        d[0] = q(p.r);
        d[1] = q(p.g);
        d[2] = q(p.b);
        d[3] = std::uint8_t(a8);
    }
}

namespace {

// Applies a transfer curve to the straight colour of each pixel, keeping alpha.
template <float (*curve)(float)>
void transferRow(const CIPixel* src, int count, CIPixel* dst)
{
    for (int i = 0; i < count; ++i) {
        // The pixel is copied before dst[i] is written, so a row can be converted in place.
        const CIPixel p = src[i];
        if (p.a > 0.0f) {
            const float k = 1.0f / p.a;
            dst[i] = {curve(p.r * k) * p.a, curve(p.g * k) * p.a, curve(p.b * k) * p.a, p.a};
        } else {
            // Without positive alpha there is nothing to divide by, so the curve acts on the
            // stored colour directly and the colour is kept, not cleared.
            dst[i] = {curve(p.r), curve(p.g), curve(p.b), p.a};
        }
    }
}

} // namespace

void encodeRowFloat(const CIPixel* src, int count, CIPixel* dst, bool colorManaged)
{
    if (colorManaged)
        transferRow<linearToSrgb>(src, count, dst);
    else if (src != dst)
        std::copy_n(src, count, dst);
}

void decodeRowFloat(const CIPixel* src, int count, CIPixel* dst, bool colorManaged)
{
    if (colorManaged)
        transferRow<srgbToLinear>(src, count, dst);
    else if (src != dst)
        std::copy_n(src, count, dst);
}

} // namespace imaging
