// Helpers of the pixel-table tests: one pixel through a span function, sRGB 8-bit values.
#pragma once

#include "imaging/filters/PixelMath.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace pixeltest {

using Pixel = std::array<float, 4>;

// Linear value of an 8-bit sRGB code.
inline float lin8(int code)
{
    return imaging::pixelmath::srgbDecodeExact(float(code) / 255.0f);
}

// 8-bit sRGB code of a linear value in [0, 1].
inline int code8(float linear)
{
    return int(std::lround(imaging::pixelmath::clamp01(imaging::pixelmath::srgbEncodeExact(linear)) * 255.0f));
}

inline Pixel grey(float v, float a = 1.0f)
{
    return {v * a, v * a, v * a, a};
}

// Runs a one-pixel span through f(in, out, 1).
template <class F>
Pixel run(const Pixel& in, F&& f)
{
    Pixel out{};
    f(in.data(), out.data(), std::size_t(1));
    return out;
}

inline ::testing::AssertionResult near(const Pixel& got, const Pixel& want, float tolerance)
{
    for (int c = 0; c < 4; ++c)
        if (!(std::fabs(got[std::size_t(c)] - want[std::size_t(c)]) <= tolerance))
            return ::testing::AssertionFailure()
                << "got (" << got[0] << ", " << got[1] << ", " << got[2] << ", " << got[3]
                << "), want (" << want[0] << ", " << want[1] << ", " << want[2] << ", " << want[3] << ")";
    return ::testing::AssertionSuccess();
}

} // namespace pixeltest
