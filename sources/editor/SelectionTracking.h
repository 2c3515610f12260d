#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The geometry of grabbing and dragging the selection rectangle, in picture coordinates
// (y upwards). The stored selection may have a negative width or height while it is drawn
// leftwards or downwards; the normalised one never has.
namespace SelectionTracking {

// Which edges a drag moves; a corner sets one horizontal and one vertical bit, and no bit
// moves the whole rectangle.
enum Side : int { sideLeft = 1, sideRight = 2, sideTop = 4, sideBottom = 8 };

// The edges a press at `point` grabs, or nothing when it lies outside the selection widened
// by `margin` on every side. Outside corners come first, then the edges (left before right,
// top before bottom), then the inside. A flipped stored rectangle exchanges the edges, so
// that the visible edge under the pointer is the one that moves.
std::optional<int> grabbedSides(const QRectF& normalised, const QRectF& stored, const QPointF& point, double margin);

// The stored selection after a drag by `delta` of the rectangle grabbed as `grabbed`.
QRectF draggedSelection(const QRectF& grabbed, int sides, const QPointF& delta);

// The point moved into the picture (0 to the width and the height).
QPointF clampedIntoPicture(const QPointF& point, const QSizeF& picture);

} // namespace SelectionTracking
