#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

class QPainter;

namespace LMAdditional {

// The painter's current mapping from its user space to device pixels.
QTransform currentTransform(const QPainter& painter);

// The point moved to the centre of the device pixel that holds it, under `toDevice`, so
// that a one-pixel line through it is drawn sharp. A transform that cannot be inverted
// leaves the point unchanged.
QPointF prettyPoint(const QPointF& point, const QTransform& toDevice);
QPointF prettyPoint(const QPointF& point, const QPainter& painter);

// The centre of a picture of `size`, (width / 2, height / 2), mapped through the transform.
QPointF centerForImageSize(const QTransform& transform, const QSizeF& size);

} // namespace LMAdditional
