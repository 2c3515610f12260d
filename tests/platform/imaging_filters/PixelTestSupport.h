// Helpers of the pixel-table tests: one pixel through a span function, sRGB 8-bit values.
#pragma once

#include "imaging/CIPixel.h"
#include "imaging/ColorSpace.h"
#include "imaging/filters/PixelMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pixeltest {

using Pixel = CIPixel;

// Linear value of an 8-bit sRGB code.
inline float lin8(int code)
{
    return imaging::srgbToLinear(float(code) / 255.0f);
}

// 8-bit sRGB code of a linear value in [0, 1].
inline int code8(float linear)
{
    return int(std::lround(imaging::pixelmath::clamp01(imaging::linearToSrgb(linear)) * 255.0f));
}

inline Pixel grey(float v, float a = 1.0f)
{
    return {v * a, v * a, v * a, a};
}

// The sRGB-encoded colour of a linear pixel.
inline Pixel encoded(const Pixel& p)
{
    return {imaging::linearToSrgb(p.r), imaging::linearToSrgb(p.g), imaging::linearToSrgb(p.b), p.a};
}

// Runs a one-pixel span through f(in, out, 1).
template <class F>
Pixel run(const Pixel& in, F&& f)
{
    Pixel out{};
    f(&in, &out, 1);
    return out;
}

inline ::testing::AssertionResult near(const Pixel& got, const Pixel& want, float tolerance)
{
    const float d[4] = {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a};
    for (float v : d)
        if (!(std::fabs(v) <= tolerance))
            return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ", "
                                                 << got.a << "), want (" << want.r << ", " << want.g << ", "
                                                 << want.b << ", " << want.a << ")";
    return ::testing::AssertionSuccess();
}

} // namespace pixeltest
