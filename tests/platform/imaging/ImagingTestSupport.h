// Small pictures made by the tests, and pixel reads in working-space coordinates.
#pragma once

#include "imaging/CIContext.h"
#include "imaging/CIImage.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace imagingtest {

// A float picture whose pixel (x, y) (y upwards) is f(x, y), taken as working-space values
// when rendered without colour matching.
inline CIImagePtr floatImage(int w, int h, const std::function<CIPixel(int, int)>& f)
{
    QImage img(w, h, QImage::Format_RGBA32FPx4_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<CIPixel*>(img.scanLine(h - 1 - y));
        for (int x = 0; x < w; ++x)
            row[x] = f(x, y);
    }
    return CIImage::imageWithQImage(img);
}

// Reads a float render at working-space pixel (x, y) of the rendered rectangle's origin.
struct FloatRender {
    QImage image;
    int x0 = 0, y0 = 0;
    CIPixel at(int x, int y) const
    {
        const auto* row = reinterpret_cast<const CIPixel*>(image.constScanLine(image.height() - 1 - (y - y0)));
        return row[x - x0];
    }
};

inline FloatRender renderRaw(const CIImagePtr& image, const QRect& rect, CIContext::Options options = {})
{
    options.colorManaged = false;
    CIContext ctx(options);
    return {ctx.renderFloat(image, QRectF(rect)), rect.x(), rect.y()};
}

} // namespace imagingtest

namespace imagingtest {

// Pixel (x, y) of a test picture whose every pixel differs: (x/16, y/16, (x+y)/32, 1).
inline CIPixel indexed(int x, int y)
{
    return {x / 16.0f, y / 16.0f, (x + y) / 32.0f, 1.0f};
}

inline void expectPixel(const CIPixel& p, const CIPixel& q, float tolerance = 1e-6f)
{
    EXPECT_NEAR(p.r, q.r, tolerance);
    EXPECT_NEAR(p.g, q.g, tolerance);
    EXPECT_NEAR(p.b, q.b, tolerance);
    EXPECT_NEAR(p.a, q.a, tolerance);
}

} // namespace imagingtest
