#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

// The editor keeps every position in picture coordinates: origin at the lower-left corner of
// the picture, y upwards, one unit per point of the picture. Its views lay out in view
// coordinates, also y upwards, from the view's lower-left corner. Qt paints and reports the
// pointer in widget coordinates, y downwards from the top-left corner. This is the one place
// where the two meet.

// A rectangle given y-up inside a container of `height` (or y-down: the conversion is its
// own inverse), in the other convention.
QRectF flippedRect(const QRectF& rect, double height);
QPointF flippedPoint(const QPointF& point, double height);

// How a picture lies in a view of height `viewHeight`: zoomed by `scale`, with its point
// (0, 0) at the view point `origin` (y-up). A picture point p lies at the view point
// p · scale + origin.
class PictureViewMapping {
public:
    PictureViewMapping(double scale, const QPointF& origin, double viewHeight);

    double scale() const { return scale_; }
    QPointF origin() const { return origin_; }
    double viewHeight() const { return viewHeight_; }

    // Picture coordinates to y-up view coordinates and back.
    QPointF toView(const QPointF& picture) const;
    QPointF viewToPicture(const QPointF& view) const;

    // Picture coordinates to Qt's widget coordinates and back; rectangles come out with a
    // positive width and height.
    QPointF toWidget(const QPointF& picture) const;
    QPointF toPicture(const QPointF& widget) const;
    QRectF toWidget(const QRectF& picture) const;
    QRectF toPicture(const QRectF& widget) const;

    // The painter transform from picture coordinates to widget coordinates.
    QTransform transform() const;

private:
    double scale_;
    QPointF origin_;
    double viewHeight_;
};
