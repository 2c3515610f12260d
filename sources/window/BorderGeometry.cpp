/*
 * Computes where a picture sits inside a border. Margins are listed as left, right, top and bottom
 * distances, reassigned to sides by kind, and used to shrink the fitting rectangle to a limit;
 * that limit then governs the magnify factor and the origin. The functions keep no state between
 * calls.
 */
#include "BorderGeometry.h"

#include <algorithm>
#include <cmath>

namespace BorderGeometry {

// The braces build a whole new value from the old fields before the assignment overwrites them.
void MarginKinds::rotateLeft()
{
    *this = { top, bottom, right, left };
}

void MarginKinds::rotateRight()
{
    *this = { bottom, top, left, right };
}

void MarginKinds::flipHorizontal()
{
    std::swap(left, right);
}

void MarginKinds::flipVertical()
{
    std::swap(top, bottom);
}

std::array<double, 4> marginList(
    const QSizeF& maskSize, int leftKind, bool hasMargins, const std::array<double, 4>& edges, QSizeF stretch)
{
    // Only a quarter turn puts the description's top or bottom on the left; a mirror or a
    // half turn keeps the picture's width where it was.
    const bool quarterTurned = leftKind == 2 || leftKind == 3;
    const double w = quarterTurned ? maskSize.height() : maskSize.width();
    const double h = quarterTurned ? maskSize.width() : maskSize.height();
    const double fx = stretch.width(), fy = stretch.height();
    if (!hasMargins)
        return { edges[0] * fx, 0, fy * edges[2], 0 };
    // The second and fourth edges are positions, turned here into distances from the far side:
    // width 100 and edge 90 give a margin of 10.
    return { edges[0] * fx, w - fx * edges[1], fy * edges[2], h - fy * edges[3] };
}

BorderMargins permutedMargins(const std::array<double, 4>& list, const MarginKinds& kinds, double scale)
{
    // A kind outside 0 to 3 gives a zero margin.
    const auto at = [&list](int kind) { return kind >= 0 && kind < 4 ? list[size_t(kind)] : 0.0; };
    return { at(kinds.left) * scale, at(kinds.right) * scale, at(kinds.top) * scale,
        at(kinds.bottom) * scale };
}

QRectF limitRect(const QRectF& fit, const BorderMargins& m, double pixel)
{
    // Rounded outwards and widened by a pixel on both sides: with pixel 1, a left edge at 15.3
    // becomes 14 and a width of 80.4 becomes 83.
    return { std::floor(fit.x() + m.left) - pixel, std::floor(fit.y() + m.bottom) - pixel,
        std::ceil(fit.width() - m.left - m.right) + 2 * pixel,
        std::ceil(fit.height() - m.bottom - m.top) + 2 * pixel };
}

double normalMagnifyFactor(const QSizeF& picture, const QRectF& limit, double magnification)
{
    double f = 1.0;
    for (;;) {
        // Stops once either side fits: 200 by 100 in a limit of 100 by 80 ends near 0.8, with the
        // width still overhanging. The 0.01 floor ends the search for tiny limits.
        if (picture.width() * f <= limit.width() || picture.height() * f <= limit.height())
            return f + magnification - 1.0;
        f += -5e-05;
        if (f <= 0.01)
            return magnification;
    }
}

QPointF limitedOrigin(const QPointF& wanted, const QSizeF& picture, const QRectF& fit, const BorderMargins& m,
    const QRectF& limit, double factor)
{
    const double sw = picture.width(), sh = picture.height();
    // When the scaled picture would end short of the limit's far edge, its own far edge is pinned;
    // otherwise the origin may not pass the limit's near edge.
    const double x = limit.width() > sw * factor + (wanted.x() - limit.x())
        ? sw - fit.x() - m.right - sw * factor
        : std::min(wanted.x(), limit.x());
    const double y = limit.height() > sh * factor + (wanted.y() - limit.y())
        ? sh - fit.y() - m.top - sh * factor
        : std::min(wanted.y(), limit.y());
    return { x, y };
}

QPointF centredOrigin(const QSizeF& picture, const QRectF& limit, double factor)
{
    return { limit.x() - (picture.width() * factor - limit.width()) * 0.5,
        limit.y() - (picture.height() * factor - limit.height()) * 0.5 };
}

QPointF magnifiedOrigin(const QPointF& origin, const QSizeF& picture, double factorBefore, double factorAfter)
{
    const double a = picture.width() * factorBefore;
    const double b = picture.width() * factorAfter;
    const double k = b / a;
    // A zero width or factor makes the ratio infinite or NaN, and the origin then stays put.
    if (!std::isfinite(k))
        return origin;
    const double dx = picture.width() * 0.5 - origin.x(), dy = picture.height() * 0.5 - origin.y();
    return { origin.x() - (dx * k - dx), origin.y() - (dy * k - dy) };
}

int rotatedMaskState(int state, bool clockwise)
{
    // Bits 2 and 3 count quarter turns and wrap round; the low two bits hold the mirrors. State 13
    // turned clockwise becomes 1.
    const int q = (state >> 2) & 3;
    const int turned = clockwise ? (q == 3 ? 0 : q + 1) : (q == 0 ? 3 : q - 1);
    return (turned << 2) | (state & 3);
}

int flippedMaskState(int state, bool horizontally)
{
    return state ^ (horizontally ? 1 : 2);
}

} // namespace BorderGeometry
