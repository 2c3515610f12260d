/*
 * Scatters small random figures over a picture and paints them one after another, later ones on
 * top. Attributes set the fields, drawRect passes them on with the colour scheme, and
 * drawStarField makes five draws per figure, builds a path for the chosen type and fills it under
 * a temporary turn. The path builders keep no state, but the irregular polygon draws from the same
 * random stream, so choosing it also changes the figures that follow.
 */
#include "GLIF_StarField.h"

#include "GLIFColorScheme.h"
#include "GLIFStroke.h"

#include "Geometry.h"
#include "foundation/Random.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double randMax = 2147483647.0;
constexpr double pi = std::numbers::pi;

const GLIFInput starFieldInputs[] = {
    {"GLIFDensity", GLIFInput::Kind::Integer, 1, 1000, 160},
    {"GLIFSize", GLIFInput::Kind::Integer, 1, 500, 139},
    {"GLIFShapesType", GLIFInput::Kind::Integer, 0, 2, 0},
    {"GLIFCount", GLIFInput::Kind::Integer, 1, 16, 4},
    {"GLIFColorScheme", GLIFInput::Kind::Integer, 0, 20, 0},
    {"GLIFSchemeKeyColor", GLIFInput::Kind::Real, 0, 1, 0.07},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 0},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xffffffff},
};

// Nested ovals or squares of sides s, s − s/n, …, filled by the even-odd rule so that
// they alternate as rings.
QPainterPath rings(double x, double y, double s, std::int64_t n, bool ovals)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    // Each box is inset by e/2 on every side, so all share one centre. With s = 100 and n = 4 the
    // sides are 100, 75, 50 and 25: the bands 100–75 and 50–25 are filled and the middle stays
    // empty. An odd n fills the middle; n below 1 gives an empty path.
    for (std::int64_t k = 0; k < n; ++k) {
        const double e = static_cast<double>(k) * s / static_cast<double>(n);
        const QRectF box(x + e / 2, y + e / 2, s - e, s - e);
        if (ovals)
            path.addEllipse(box);
        else
            path.addRect(box);
    }
    return path;
}

// A regular polygon whose turn from one corner to the next comes from `turn`.
template <class Turn>
QPainterPath polygon(double x, double y, double w, double h, std::int64_t n, Turn turn)
{
    // Corners are turned on a circle of radius h/2 and only the emitted copy is stretched by k, so
    // the stretch never builds up from corner to corner. For w = 200 and h = 100, k is 2 and the
    // corners lie on a 200 by 100 ellipse. h must not be 0.
    const double cx = x + w / 2, cy = y + h / 2, k = w / h;
    const auto stretched = [&](double px, double py) { return QPointF(cx + (px - cx) * k, py); };
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    double px = cx, py = y;
    path.moveTo(stretched(px, py));
    for (std::int64_t corner = 1; corner < n; ++corner) {
        rotatePoint(&px, &py, turn(), cx, cy);
        path.lineTo(stretched(px, py));
    }
    path.closeSubpath();
    return path;
}

} // namespace

GLIFInputTable GLIF_StarField::inputs() const
{
    return starFieldInputs;
}

void GLIF_StarField::readAttributes(const QVariantMap& attributes)
{
    _density = readInteger(attributes, QStringLiteral("GLIFDensity"), _density);
    _nSize = readInteger(attributes, QStringLiteral("GLIFSize"), _nSize);
    _shapesType = readInteger(attributes, QStringLiteral("GLIFShapesType"), _shapesType);
    _iCount = readInteger(attributes, QStringLiteral("GLIFCount"), _iCount);
}

void GLIF_StarField::drawRect(QPainter& painter, const QRectF& rect)
{
    GLIFCoreObject::drawRect(painter, rect);
    drawStarField(painter, truncToInt64(rect.width()), truncToInt64(rect.height()), _density, _nSize, _shapesType,
                  schemeKeyColor(), colorScheme(), _iCount);
}

void GLIF_StarField::drawStarField(QPainter& painter, std::int64_t width, std::int64_t height, std::int64_t density,
                                   std::int64_t size, std::int64_t type, double keyHue, CIFColorScheme scheme,
                                   std::int64_t count)
{
    const std::int64_t S = size;
    // S and both sums are divisors of the remainders below, so none may be 0.
    if (S < 1 || width + S < 1 || height + S < 1)
        return;
    const std::int64_t figures = density < 0 ? -density : density;
    for (std::int64_t figure = 0; figure < figures; ++figure) {
        // The range is widened by S so that figures can also enter across the left and top edges:
        // with width 800 and S = 139, x runs from 0 to 938 and the box starts between −139 and
        // 799.
        const std::int64_t x = Random::rand() % (width + S);
        const std::int64_t y = Random::rand() % (height + S);
        const std::int64_t angle = Random::rand() % 360;
        const double value = Random::rand() / randMax;
        // The side is at least 1, which keeps w / h defined in the path builders.
        const std::int64_t s = Random::rand() % S + 1;

        const double left = static_cast<double>(x - S), bottom = static_cast<double>(y - S);
        const double side = static_cast<double>(s);
        QPainterPath path;
        switch (type) {
        case 0: path = rings(left, bottom, side, count, true); break;
        case 2: path = PathStar(left, bottom, side, side, 3.0, count); break;
        case 3: path = PathPolygon(left, bottom, 2 * side, 2 * side, 3.0, count); break;
        case 4: path = PathHaosPolygon(left, bottom, 2 * side, 2 * side, 3.0, count); break;
        default: path = rings(left, bottom, side, count, false); break;
        }
        const QColor colour = computeSchemeColor(value, keyHue, scheme).toQColor();
        // The turn is about (x, y), not about the figure's centre.
        painter.save();
        // Qt applies the last transform to the points first: pivot to origin, turn, and back. The
        // pivot lies S, not s, from the box's start on both axes, so small figures swing on a wide
        // arc.
        painter.translate(static_cast<double>(x), static_cast<double>(y));
        painter.rotate(static_cast<double>(angle));
        painter.translate(-static_cast<double>(x), -static_cast<double>(y));
        GLIFStroke::fill(painter, path, colour);
        painter.restore();
    }
}

QPainterPath GLIF_StarField::PathStar(double x, double y, double w, double h, double ratio, std::int64_t n)
{
    const std::int64_t points = std::max<std::int64_t>(n, 2);
    const double inner = ratio == 0 ? 0.005 : ratio;
    const double k = w / h;
    const double cx = x + w / 2, cy = y + h / 2;
    const auto stretched = [&](double px, double py) { return QPointF(cx + (px - cx) * k, py); };
    double ox = cx, oy = y;
    double ix = cx, iy = cy - (h / 2) * inner;
    // Half a step puts this point midway between two outer ones: with 4 points the outer ones are
    // 90° apart and these sit at 45°. A ratio above 1 places them farther out than the outer
    // points.
    rotatePoint(&ix, &iy, pi / static_cast<double>(points), cx, cy);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(stretched(ox, oy));
    path.lineTo(stretched(ix, iy));
    const double turn = 2 * pi / static_cast<double>(points);
    for (std::int64_t i = 1; i < points; ++i) {
        rotatePoint(&ox, &oy, turn, cx, cy);
        rotatePoint(&ix, &iy, turn, cx, cy);
        path.lineTo(stretched(ox, oy));
        path.lineTo(stretched(ix, iy));
    }
    path.closeSubpath();
    return path;
}

QPainterPath GLIF_StarField::PathPolygon(double x, double y, double w, double h, double, std::int64_t n)
{
    const std::int64_t corners = std::max<std::int64_t>(n, 3);
    const double turn = 2 * pi / static_cast<double>(corners);
    return polygon(x, y, w, h, corners, [turn] { return turn; });
}

QPainterPath GLIF_StarField::PathHaosPolygon(double x, double y, double w, double h, double, std::int64_t n)
{
    const std::int64_t corners = std::max<std::int64_t>(n, 3);
    const double turn = 2 * pi / static_cast<double>(corners);
    return polygon(x, y, w, h, corners, [turn, corners] {
        const std::int64_t r = Random::rand();
        // The draw adds 0, 1/n or 2/n radians to the regular turn; for 4 corners that is 1.57,
        // 1.82 or 2.07. From 5 corners up the turns can sum to more than a full circle, and the
        // winding fill keeps the overlap filled.
        return std::min(static_cast<double>(r % 3) / static_cast<double>(corners) + turn, 2 * pi);
    });
}
