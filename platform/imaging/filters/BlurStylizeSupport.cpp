#include "imaging/filters/BlurStylizeSupport.h"

namespace imaging::blurstylize {

namespace {

const CIColorKernel<> kLuma("straightLuma", [](const CIColorSpan& s, const CINoParams&) {
    forEachPixel(s, [](CIPixel p) {
        const float y = straightLuma(p);
        return CIPixel{y, y, y, 1.0f};
    });
});

} // namespace

CIImagePtr lumaImage(const CIImagePtr& image)
{
    return kLuma.apply(image->extent(), {image});
}

CIImagePtr clampedBlur(const CIImagePtr& image, double sigma)
{
    if (!(sigma > 0.0))
        return image;
    // Past twice the picture's size a wider blur of its repeated edges changes nothing
    // visible, while its cost grows with the area the reduction reads.
    const QRectF e = image->extent();
    if (CIRectIsFinite(e) && !CIRectIsInfinite(e))
        sigma = std::min(sigma, 2.0 * std::max({e.width(), e.height(), 1.0}));
    return gaussianBlur(image->imageByClampingToExtent(), sigma)->imageByCroppingToRect(image->extent());
}

QRectF gaussianExtent(const QRectF& e, double sigma)
{
    if (CIRectIsInfinite(e) || CIRectIsEmpty(e) || !(sigma > 0.0))
        return e;
    const double g = 8.0 * std::min(sigma, kMaxGaussianSigma);
    const double x0 = std::floor((e.x() - g) / 16.0) * 16.0, y0 = std::floor((e.y() - g) / 16.0) * 16.0;
    const double x1 = std::ceil((e.x() + e.width() + g) / 16.0) * 16.0;
    const double y1 = std::ceil((e.y() + e.height() + g) / 16.0) * 16.0;
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

} // namespace imaging::blurstylize
