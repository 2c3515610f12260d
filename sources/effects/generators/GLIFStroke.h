#pragma once

#include "GLIFColorScheme.h"

#include <QColor>
#include <QPen>

class GLIFCoreObject;
class QPainter;
class QPainterPath;
class QPointF;

// Pens, colours and the few drawing steps the vector generators share. Every stroke is
// made with a whole pen of its own, so that no generator depends on what another one
// drew before it.
namespace GLIFStroke {

// The miter limit of the drawing model the generators were designed for: a miter may be
// ten line widths long, measured from the inner to the outer corner.
inline constexpr double designMiterLimit = 10.0;

// A solid pen. Qt measures the miter limit from the join point, half the length the
// design limit measures, so the limit is halved.
QPen pen(const QColor& colour, double width, Qt::PenCapStyle cap = Qt::FlatCap,
         Qt::PenJoinStyle join = Qt::MiterJoin);

// The colour with the alpha of `opacity`.
QColor withOpacity(const GLIFColor& colour, double opacity);

// The outline colour of the generators whose background check box means "Line Color:":
// the background colour when it is on and set, else black.
QColor outlineColour(const GLIFCoreObject& generator);

// A fill without outline, and an outline without fill; each leaves its pen and brush set.
void fill(QPainter& painter, const QPainterPath& path, const QColor& colour);
void stroke(QPainter& painter, const QPainterPath& path, const QPen& pen);

// A straight line; one of zero length shows as a dot when the caps are round or square
// (Qt drops zero-length pieces of a path).
void line(QPainter& painter, const QPointF& from, const QPointF& to, const QPen& pen);

} // namespace GLIFStroke
