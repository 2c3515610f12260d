/*
 * Builds the cursor zones for a view's state with the background first, and finds the type under a
 * point by searching them from the end.
 */
#include "EditorCursorRects.h"

#include "EffectTypes.h"

namespace EditorCursorRects {

std::vector<CursorRect> rects(const State& state)
{
    if (!state.hasPicture)
        return {{state.visible, arrow}};
    if (state.selected) {
        const QRectF s = state.selection.intersected(state.visible);
        const double X = s.x(), Y = s.y(), W = s.width(), H = s.height(), m = state.margin;
        // With margin 6, a selection at (100, 100) of 50 by 40 gets an inner zone at (106, 106) of
        // 38 by 28 and a right edge zone from x = 144 to 156.
        return {
            {state.visible, box},
            {QRectF(X + m, Y + m, W - 2 * m, H - 2 * m), state.mouseDown ? closedHand : openHand},
            {QRectF(X - m, Y, 2 * m, H), resizeHorizontal},
            {QRectF(X + W - m, Y, 2 * m, H), resizeHorizontal},
            {QRectF(X, Y + H - m, W, 2 * m), resizeVertical},
            {QRectF(X, Y - m, W, 2 * m), resizeVertical},
            {QRectF(X - m, Y + H, m, m), resizeDiagonalDown},
            {QRectF(X + W, Y - m, m, m), resizeDiagonalDown},
            {QRectF(X + W, Y + H, m, m), resizeDiagonalUp},
            {QRectF(X - m, Y - m, m, m), resizeDiagonalUp},
        };
    }
    // Border pointing wins over edit mode 0, so the target needs a nonzero edit mode.
    int type = arrow;
    if (state.pointingMode == pointingBorder)
        type = openHand;
    else if (state.editMode == 0)
        type = box;
    else if (state.pointingMode == pointingCenter)
        type = target;
    return {{state.visible, type}};
}

int typeAt(const std::vector<CursorRect>& zones, const QPointF& point)
{
    // A selection 10 wide gives an inner zone of width 10 - 12 = -2; the size test skips it, since
    // QRectF::contains() accepts negative sizes.
    for (auto zone = zones.rbegin(); zone != zones.rend(); ++zone)
        if (zone->rect.width() > 0 && zone->rect.height() > 0 && zone->rect.contains(point))
            return zone->type;
    return arrow;
}

} // namespace EditorCursorRects
