#include "imaging/filters/Homography.h"

#include <algorithm>
#include <cmath>

namespace imaging {

namespace {

double cross(const QPointF& o, const QPointF& a, const QPointF& b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

} // namespace

bool isProperQuad(const std::array<QPointF, 4>& q)
{
    double size = 0.0;
    for (const QPointF& p : q) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
        for (const QPointF& o : q)
            size = std::max({size, std::fabs(p.x() - o.x()), std::fabs(p.y() - o.y())});
    }
    if (!(size > 0.0) || !std::isfinite(size * size))
        return false;
    // Every triangle of three corners must have an area that is not lost in rounding.
    const double tiny = 1e-9 * size * size;
    for (int skip = 0; skip < 4; ++skip) {
        std::array<QPointF, 3> t;
        int n = 0;
        for (int i = 0; i < 4; ++i)
            if (i != skip)
                t[std::size_t(n++)] = q[std::size_t(i)];
        if (!(std::fabs(cross(t[0], t[1], t[2])) > tiny))
            return false;
    }
    return true;
}

std::optional<Homography> Homography::inverted() const
{
    const auto& a = m;
    std::array<double, 9> adj{a[4] * a[8] - a[5] * a[7], a[2] * a[7] - a[1] * a[8], a[1] * a[5] - a[2] * a[4],
                              a[5] * a[6] - a[3] * a[8], a[0] * a[8] - a[2] * a[6], a[2] * a[3] - a[0] * a[5],
                              a[3] * a[7] - a[4] * a[6], a[1] * a[6] - a[0] * a[7], a[0] * a[4] - a[1] * a[3]};
    const double det = a[0] * adj[0] + a[1] * adj[3] + a[2] * adj[6];
    if (!std::isfinite(det) || det == 0.0)
        return std::nullopt;
    // The adjugate is the inverse up to a factor; dividing by det keeps the sign of w, so
    // points in front of this map's view stay in front after the round trip.
    Homography h;
    double largest = 0.0;
    for (std::size_t i = 0; i < 9; ++i) {
        h.m[i] = adj[i] / det;
        largest = std::max(largest, std::fabs(h.m[i]));
    }
    if (!std::isfinite(largest) || largest == 0.0)
        return std::nullopt;
    for (double& v : h.m)
        v /= largest;
    return h;
}

std::optional<Homography> Homography::rectToQuad(const QRectF& rect, const std::array<QPointF, 4>& q)
{
    if (!(rect.width() > 0.0 && rect.height() > 0.0) || !std::isfinite(rect.x()) || !std::isfinite(rect.y())
        || !std::isfinite(rect.width()) || !std::isfinite(rect.height()) || !isProperQuad(q))
        return std::nullopt;
    // The unit square onto the quad (lower left, lower right, upper right, upper left).
    const double x0 = q[0].x(), y0 = q[0].y(), x1 = q[1].x(), y1 = q[1].y();
    const double x2 = q[2].x(), y2 = q[2].y(), x3 = q[3].x(), y3 = q[3].y();
    const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const double den = dx1 * dy2 - dx2 * dy1;
    if (!(std::fabs(den) > 0.0))
        return std::nullopt;
    const double g = (sx * dy2 - dx2 * sy) / den;
    const double h = (dx1 * sy - sx * dy1) / den;
    // Columns: u coefficient, v coefficient, constant.
    Homography square;
    square.m = {x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1.0};
    // The rectangle onto the unit square.
    const double iw = 1.0 / rect.width(), ih = 1.0 / rect.height();
    const double ax = -rect.x() * iw, ay = -rect.y() * ih;
    Homography out;
    const auto& s = square.m;
    // square * [[iw 0 ax] [0 ih ay] [0 0 1]]
    for (int r = 0; r < 3; ++r) {
        const double c0 = s[std::size_t(3 * r)], c1 = s[std::size_t(3 * r + 1)], c2 = s[std::size_t(3 * r + 2)];
        out.m[std::size_t(3 * r)] = c0 * iw;
        out.m[std::size_t(3 * r + 1)] = c1 * ih;
        out.m[std::size_t(3 * r + 2)] = c0 * ax + c1 * ay + c2;
    }
    for (double v : out.m)
        if (!std::isfinite(v))
            return std::nullopt;
    // w must be positive over the rectangle's inside for the map to show it.
    const double wc = out.m[6] * (rect.x() + 0.5 * rect.width()) + out.m[7] * (rect.y() + 0.5 * rect.height()) + out.m[8];
    if (wc < 0.0)
        for (double& v : out.m)
            v = -v;
    return out;
}

} // namespace imaging
