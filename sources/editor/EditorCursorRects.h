#pragma once

#include <QRectF>

#include <vector>

// The cursor zones of a picture view: rectangles in the view's y-up coordinates, each with
// the cursor type the window controller turns into a cursor. Where zones overlap, the later
// one decides, so the first is the background of the rest.
struct CursorRect {
    QRectF rect;
    int type = 0;
};

namespace EditorCursorRects {

// Cursor types: the four resize cursors, the editor's box, the arrow, the open and closed
// hands and the target for placing a centre.
enum Type : int {
    resizeHorizontal = 0,
    resizeVertical = 1,
    resizeDiagonalDown = 2, // top-left and bottom-right corners
    resizeDiagonalUp = 3, // top-right and bottom-left corners
    box = 4,
    arrow = 7,
    openHand = 8,
    closedHand = 9,
    target = 267,
};

struct State {
    bool hasPicture = false;
    bool selected = false;
    bool mouseDown = false;
    QRectF selection; // normalised, in view coordinates
    QRectF visible; // the part of the view on screen, in view coordinates
    double margin = 6; // six screen points in view coordinates
    int editMode = 0;
    int pointingMode = 0;
};

std::vector<CursorRect> rects(const State& state);

// The type of the last zone that holds `point`, or the arrow outside every zone.
int typeAt(const std::vector<CursorRect>& zones, const QPointF& point);

} // namespace EditorCursorRects
