/*
 * Handles dragging a selection in picture coordinates with y upwards. A press is first classified:
 * no value means it missed, 0 means the whole selection moves, and side bits name the edges to
 * pull. Those bits and the movement are then applied to the rectangle as it was when grabbed, so
 * the movement is a total and not a step.
 */
#include "SelectionTracking.h"

#include <algorithm>

namespace SelectionTracking {

namespace {

// Strictly between: the zones' borders belong to neither side.
bool between(double low, double value, double high)
{
    return low < value && value < high;
}

int exchanged(int sides, int one, int other)
{
    const bool hasOne = sides & one, hasOther = sides & other;
    // Both bits are cleared first, so a lone side changes into its opposite while other sides stay
    // untouched.
    sides &= ~(one | other);
    return sides | (hasOne ? other : 0) | (hasOther ? one : 0);
}

} // namespace

std::optional<int> grabbedSides(const QRectF& normalised, const QRectF& stored, const QPointF& point, double margin)
{
    const double x = normalised.x(), y = normalised.y(), w = normalised.width(), h = normalised.height();
    const double px = point.x(), py = point.y(), m = margin;
    if (!between(x - m, px, x + w + m) || !between(y - m, py, y + h + m))
        return std::nullopt;

    // Corners need a point outside on both axes. With a 100 × 50 selection at the origin and
    // margin 5, (-2, 52) grabs left and top, but (2, 48) grabs only left, as the vertical edges
    // are tested before the horizontal ones.
    const bool leftOut = between(x - m, px, x), rightOut = between(x + w, px, x + w + m);
    const bool topOut = between(y + h, py, y + h + m), bottomOut = between(y - m, py, y);
    int sides = 0;
    if (leftOut && topOut)
        sides = sideLeft | sideTop;
    else if (rightOut && bottomOut)
        sides = sideRight | sideBottom;
    else if (rightOut && topOut)
        sides = sideRight | sideTop;
    else if (leftOut && bottomOut)
        sides = sideLeft | sideBottom;
    else if (between(x - m, px, x + m))
        sides = sideLeft;
    else if (between(x + w - m, px, x + w + m))
        sides = sideRight;
    else if (between(y + h - m, py, y + h + m))
        sides = sideTop;
    else if (between(y - m, py, y + m))
        sides = sideBottom;

    // With a negative width the stored origin is the visible right edge: x 100 and width -40 show
    // 60 to 100, so pulling the edge at 60 must change only the width, which is what the right
    // side does.
    if (stored.width() < 0)
        sides = exchanged(sides, sideLeft, sideRight);
    if (stored.height() < 0)
        sides = exchanged(sides, sideTop, sideBottom);
    return sides;
}

QRectF draggedSelection(const QRectF& grabbed, int sides, const QPointF& delta)
{
    double x = grabbed.x(), y = grabbed.y(), w = grabbed.width(), h = grabbed.height();
    const double dx = delta.x(), dy = delta.y();
    if (sides == 0)
        return QRectF(x + dx, y + dy, w, h);
    if (sides & sideLeft) {
        // Moving x and shrinking the width together holds the opposite edge still. From x 10 and
        // width 50, a dx of 70 gives x 80 and width -20: the selection turns over instead of
        // stopping.
        x = grabbed.x() + dx;
        w = grabbed.width() - dx;
    }
    if (sides & sideRight)
        w = grabbed.width() + dx;
    if (sides & sideTop)
        h = grabbed.height() + dy;
    if (sides & sideBottom) {
        y = grabbed.y() + dy;
        h = grabbed.height() - dy;
    }
    return QRectF(x, y, w, h);
}

QPointF clampedIntoPicture(const QPointF& point, const QSizeF& picture)
{
    // The upper limit is kept at 0 or more because std::clamp requires its limits in order.
    return QPointF(std::clamp(point.x(), 0.0, std::max(0.0, picture.width())),
                   std::clamp(point.y(), 0.0, std::max(0.0, picture.height())));
}

} // namespace SelectionTracking
