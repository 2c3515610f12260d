#include "GLIFDrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace GLIFDrawing {

void setDefaults(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    QPen pen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt measures the miter limit from the join point in pen widths, half the length
    // by which the usual limit of 10 measures the whole miter.
    pen.setMiterLimit(5.0);
    painter.setPen(pen);
    painter.setBrush(Qt::black);
}

QPainterPath windingPath()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace GLIFDrawing
