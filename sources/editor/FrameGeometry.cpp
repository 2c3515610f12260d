/*
 * Places a frame and its drop shadow by arithmetic on the given rectangles and sizes alone,
 * keeping no state.
 */
#include "FrameGeometry.h"

#include <algorithm>
#include <cmath>

namespace FrameGeometry {

QRectF insetFrameRect(const QRectF& fit, double inset)
{
    // Written as a negation so that a NaN width is caught too; the division by the width below
    // relies on it.
    if (!(fit.width() > 0) || !std::isfinite(inset))
        return fit;
    const double dx = 0.25 * fit.width() * inset;
    // Keeps the proportions: a 400 × 200 fit with inset 0.1 gives dx 10 and dy 5, hence 380 × 190.
    const double dy = dx * fit.height() / fit.width();
    return fit.adjusted(dx, dy, -dx, -dy);
}

QRectF dropShadowRect(const QRectF& frame, double sideways)
{
    const double d = (frame.width() + frame.height()) * 0.5 * 0.02;
    return { frame.x() - d + sideways, frame.y() - 1.25 * d, frame.width() + 2 * d, frame.height() + 2 * d };
}

double shadowSidewaysOffset(const QSizeF& picture)
{
    const double k = std::min(picture.width() / 960.0, picture.height() / 680.0);
    return std::isfinite(k) ? k : 0.0;
}

bool castsDropShadow(bool frameIsBorder, bool frameIsVector, bool borderDropShadow, bool hasShadowPicture)
{
    return (!frameIsBorder || frameIsVector) && borderDropShadow && hasShadowPicture;
}

} // namespace FrameGeometry
