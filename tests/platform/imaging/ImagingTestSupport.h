// Small pictures made by the tests, and pixel reads in working-space coordinates.
#pragma once

#include "imaging/CIContext.h"
#include "imaging/CIImage.h"

#include <QImage>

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
