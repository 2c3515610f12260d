#pragma once

class QPainter;
class QPainterPath;

// Drawing state the generators start from. Qt's defaults differ from the drawing model
// the generators were designed for (square caps, bevel joins, odd-even fills), and a
// generator must never depend on what another one left behind, so every drawing starts
// from this state and sets the rest of its pen itself.
namespace GLIFDrawing {

// Antialiased drawing, a black pen of width 1 with butt caps and miter joins, a black
// brush, source-over composition.
void setDefaults(QPainter& painter);

// An empty path that fills by the non-zero winding rule.
QPainterPath windingPath();

} // namespace GLIFDrawing
