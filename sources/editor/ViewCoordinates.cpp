/*
 * Converts points and rectangles between picture, view and widget coordinates. Widget conversions
 * chain the scale-and-shift step with a vertical flip.
 */
#include "ViewCoordinates.h"

// At height 100, y 10 with height 20 becomes 70, and 70 becomes 10 again.
QRectF flippedRect(const QRectF& rect, double height)
{
    const QRectF r = rect.normalized();
    return { r.x(), height - r.y() - r.height(), r.width(), r.height() };
}

QPointF flippedPoint(const QPointF& point, double height)
{
    return { point.x(), height - point.y() };
}

// A scale that is not positive becomes 1, so viewToPicture() never divides by zero.
PictureViewMapping::PictureViewMapping(double scale, const QPointF& origin, double viewHeight)
    : scale_(scale > 0 ? scale : 1.0)
    , origin_(origin)
    , viewHeight_(viewHeight)
{
}

QPointF PictureViewMapping::toView(const QPointF& picture) const
{
    return picture * scale_ + origin_;
}

QPointF PictureViewMapping::viewToPicture(const QPointF& view) const
{
    return (view - origin_) / scale_;
}

QPointF PictureViewMapping::toWidget(const QPointF& picture) const
{
    return flippedPoint(toView(picture), viewHeight_);
}

QPointF PictureViewMapping::toPicture(const QPointF& widget) const
{
    return viewToPicture(flippedPoint(widget, viewHeight_));
}

QRectF PictureViewMapping::toWidget(const QRectF& picture) const
{
    return QRectF(toWidget(picture.topLeft()), toWidget(picture.bottomRight())).normalized();
}

QRectF PictureViewMapping::toPicture(const QRectF& widget) const
{
    return QRectF(toPicture(widget.topLeft()), toPicture(widget.bottomRight())).normalized();
}

QTransform PictureViewMapping::transform() const
{
    // Must agree with toWidget(): scale 2, origin (10, 20) and height 300 take (5, 5) to (20, 270)
    // both ways.
    return QTransform(scale_, 0, 0, -scale_, origin_.x(), viewHeight_ - origin_.y());
}
