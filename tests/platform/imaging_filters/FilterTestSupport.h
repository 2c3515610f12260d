// Helpers of the filter tests: small float pictures, filters set up by key, raw renders.
#pragma once

#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"
#include "imaging/CIImage.h"

#include <QImage>
#include <QVariant>

#include <memory>
#include <vector>

namespace filtertest {

// A float picture of w x h pixels, listed bottom row first (y upwards), taken as
// working-space values by a context without colour matching.
inline CIImagePtr picture(int w, int h, const std::vector<CIPixel>& pixels)
{
    QImage img(w, h, QImage::Format_RGBA32FPx4_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<CIPixel*>(img.scanLine(h - 1 - y));
        for (int x = 0; x < w; ++x)
            row[x] = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    }
    return CIImage::imageWithQImage(img);
}

inline CIImagePtr row(const std::vector<CIPixel>& pixels)
{
    return picture(int(pixels.size()), 1, pixels);
}

// A filter with its defaults set and the given inputs.
inline std::unique_ptr<CIFilter> filter(const QString& name, const QVariantMap& inputs)
{
    auto f = CIFilter::filterWithName(name);
    if (f) {
        f->setDefaults();
        f->setValuesForKeysWithDictionary(inputs);
    }
    return f;
}

inline QVariant image(const CIImagePtr& i)
{
    return QVariant::fromValue(i);
}

// Working-space pixel (x, y) of a render of rect without colour matching.
struct RawRender {
    QImage image;
    QRect rect;
    CIPixel at(int x, int y) const
    {
        const auto* line = reinterpret_cast<const CIPixel*>(image.constScanLine(rect.height() - 1 - (y - rect.y())));
        return line[x - rect.x()];
    }
};

inline RawRender renderRaw(const CIImagePtr& image, const QRect& rect)
{
    CIContext context({.colorManaged = false});
    return {context.renderFloat(image, QRectF(rect)), rect};
}

} // namespace filtertest
