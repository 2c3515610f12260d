/*
 * Moves points between user space and device pixels; the painter form of prettyPoint gets its
 * transform from currentTransform and hands it to the other form.
 */
#include "DrawingAdditions.h"

#include <QPainter>

#include <cmath>

namespace LMAdditional {

QTransform currentTransform(const QPainter& painter)
{
    return painter.deviceTransform();
}

QPointF prettyPoint(const QPointF& point, const QTransform& toDevice)
{
    bool invertible = false;
    const QTransform toUser = toDevice.inverted(&invertible);
    if (!invertible)
        return point;
    const QPointF device = toDevice.map(point);
    // Rounds down, then adds half a pixel: device (10.2, 7.9) becomes (10.5, 7.5), and -0.3
    // becomes -0.5.
    return toUser.map(QPointF(std::floor(device.x()) + 0.5, std::floor(device.y()) + 0.5));
}

QPointF prettyPoint(const QPointF& point, const QPainter& painter)
{
    return prettyPoint(point, currentTransform(painter));
}

QPointF centerForImageSize(const QTransform& transform, const QSizeF& size)
{
    return transform.map(QPointF(size.width() * 0.5, size.height() * 0.5));
}

} // namespace LMAdditional
