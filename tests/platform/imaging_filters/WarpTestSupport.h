// Helpers of the warp tests: a picture whose colour tells where it was sampled, so that
// a render of a warp shows, pixel by pixel, the source position the warp chose.
#pragma once

#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace warptest {

// Red and green ramp linearly with x and y (a thousandth per unit, exact under bilinear
// reads): the colour of a sample at (sx, sy) is (sx / 1000, sy / 1000, 0.25, 1).
inline CIImagePtr positionPicture(int w, int h, double x0 = 0, double y0 = 0)
{
    std::vector<CIPixel> pixels;
    pixels.reserve(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back({float((x + 0.5) / 1000.0), float((y + 0.5) / 1000.0), 0.25f, 1.0f});
    const CIImagePtr p = filtertest::picture(w, h, pixels);
    return x0 == 0 && y0 == 0 ? p : p->imageByApplyingTransform(QTransform::fromTranslate(x0, y0));
}

struct Sample {
    double x = 0, y = 0, alpha = 0;
};

// Where the output pixel whose lower-left corner is (x, y) read the position picture.
inline Sample sourceAt(const CIImagePtr& out, int x, int y)
{
    const CIPixel p = filtertest::renderRaw(out, QRect(x, y, 1, 1)).at(x, y);
    if (!(p.a > 0.0f))
        return {0, 0, p.a};
    return {1000.0 * p.r / p.a, 1000.0 * p.g / p.a, p.a};
}

inline ::testing::AssertionResult readsAt(const Sample& s, double x, double y, double tolerance)
{
    if (!(s.alpha > 0.999))
        return ::testing::AssertionFailure() << "transparent (alpha " << s.alpha << "), want (" << x << ", " << y << ")";
    if (std::fabs(s.x - x) <= tolerance && std::fabs(s.y - y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "read (" << s.x << ", " << s.y << "), want (" << x << ", " << y << ")";
}

inline QVariant vec(double x, double y)
{
    return QVariant::fromValue(CIVector{x, y});
}

} // namespace warptest
