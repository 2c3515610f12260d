#include "imaging/CISampler.h"

QRectF CISampler::extent() const
{
    if (!m_image)
        return QRectF();
    return m_wrap == Wrap::Clamp && !CIRectIsEmpty(m_image->extent()) ? CIRectInfinite() : m_image->extent();
}

namespace imaging {

PixelRect sampledRegion(const QRectF& positions, const PixelRect& sourcePixels, CISampler::Wrap wrap)
{
    if (sourcePixels.isEmpty() || !(positions.width() >= 0 && positions.height() >= 0))
        return {};
    auto toInt = [](double v) {
        if (!(v > -kMaxPixelCoordinate)) return -kMaxPixelCoordinate;
        if (!(v < kMaxPixelCoordinate)) return kMaxPixelCoordinate;
        return int(v);
    };
    // Taps of a linear read at p are floor(p - 0.5) and the pixel after it; one more pixel
    // on each side absorbs rounding in the callers' position arithmetic.
    PixelRect r{toInt(std::floor(positions.x() - 0.5)) - 1, toInt(std::floor(positions.y() - 0.5)) - 1,
                toInt(std::floor(positions.x() + positions.width() - 0.5)) + 3,
                toInt(std::floor(positions.y() + positions.height() - 0.5)) + 3};
    if (wrap == CISampler::Wrap::Clamp) {
        auto cx = [&](int v) { return std::clamp(v, sourcePixels.x0, sourcePixels.x1); };
        auto cy = [&](int v) { return std::clamp(v, sourcePixels.y0, sourcePixels.y1); };
        r = {cx(r.x0), cy(r.y0), cx(r.x1), cy(r.y1)};
        if (r.x0 == r.x1) { r.x0 = std::min(r.x0, sourcePixels.x1 - 1); r.x1 = r.x0 + 1; }
        if (r.y0 == r.y1) { r.y0 = std::min(r.y0, sourcePixels.y1 - 1); r.y1 = r.y0 + 1; }
    }
    return r.intersected(sourcePixels);
}

} // namespace imaging
