#include "GLIFStroke.h"

#include "GLIFCoreObject.h"

#include <QPainter>
#include <QPainterPath>

namespace GLIFStroke {

QPen pen(const QColor& colour, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPen result(colour, width, Qt::SolidLine, cap, join);
    result.setMiterLimit(designMiterLimit * 0.5);
    return result;
}

QColor withOpacity(const GLIFColor& colour, double opacity)
{
    GLIFColor translucent = colour;
    translucent.alpha = opacity < 0.0 ? 0.0 : (opacity > 1.0 ? 1.0 : opacity);
    return translucent.toQColor();
}

QColor outlineColour(const GLIFCoreObject& generator)
{
    if (generator.usesBackColor() && generator.backColor().isValid())
        return generator.backColor();
    return QColor(Qt::black);
}

// The pen and brush stay set after a fill or stroke: a recording then holds only the
// changes, which keeps drawings of thousands of figures small and quick to replay.
void fill(QPainter& painter, const QPainterPath& path, const QColor& colour)
{
    // A lone starting point draws nothing.
    if (path.elementCount() < 2)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(path);
}

void stroke(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    if (path.elementCount() < 2)
        return;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void line(QPainter& painter, const QPointF& from, const QPointF& to, const QPen& pen)
{
    painter.setPen(pen);
    if (from == to) {
        if (pen.capStyle() != Qt::FlatCap)
            painter.drawPoint(from);
        return;
    }
    painter.drawLine(from, to);
}

} // namespace GLIFStroke
