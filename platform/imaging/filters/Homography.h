// Plane projective maps (homographies) for the perspective filters: the map of a rectangle
// onto four corners, its inverse, and applying it in double precision.
#pragma once

#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>

namespace imaging {

struct Homography {
    // (x, y) -> ((m[0] x + m[1] y + m[2]) / w, (m[3] x + m[4] y + m[5]) / w), w = m[6] x + m[7] y + m[8]
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    // The image of (x, y); false where it lies on or beyond the line at infinity (w <= 0).
    bool map(double x, double y, double& ox, double& oy) const
    {
        const double w = m[6] * x + m[7] * y + m[8];
        if (!(w > 0.0))
            return false;
        ox = (m[0] * x + m[1] * y + m[2]) / w;
        oy = (m[3] * x + m[4] * y + m[5]) / w;
        return true;
    }

    // The inverse map, or nothing for a singular one; scaled so that the inverse keeps
    // w > 0 on the side this map's domain lies on.
    std::optional<Homography> inverted() const;

    // The map that sends the corners of rect (lower left, lower right, upper right, upper
    // left, y upwards) to the four points; nothing when the rectangle has no area, a
    // point is not finite, or three of the points lie on one line (no such map exists).
    static std::optional<Homography> rectToQuad(const QRectF& rect, const std::array<QPointF, 4>& corners);
};

// True when the four points make a quadrilateral: finite, no three on one line.
bool isProperQuad(const std::array<QPointF, 4>& corners);

} // namespace imaging
