/*
 * Splits a picture into triangles by dropping random points into one large triangle, then paints
 * each with its own scheme colour and an outline. triangulate returns points and index triples
 * into them, and drawRect walks the triples in list order, which decides both colour and painting
 * order.
 */
#include "GLIF_Triangles.h"

#include "GLIFColorScheme.h"
#include "GLIFStroke.h"

#include "foundation/Random.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const GLIFInput trianglesInputs[] = {
    {"GLIFCount", GLIFInput::Kind::Integer, 2, 50, 7},
    {"GLIFWidthLine", GLIFInput::Kind::Real, 0, 10, 1},
    {"GLIFColorScheme", GLIFInput::Kind::Integer, 0, 20, 5},
    {"GLIFSchemeKeyColor", GLIFInput::Kind::Real, 0, 1, 0.28},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 0},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xffffffff},
};

std::int64_t cross(const QPoint& a, const QPoint& b, const QPoint& p)
{
    // Twice the signed area of a, b, p; the sign tells on which side of the line ab the point
    // lies. The products are taken in 64 bits because they can exceed an int.
    return static_cast<std::int64_t>(b.x() - a.x()) * (p.y() - a.y())
         - static_cast<std::int64_t>(b.y() - a.y()) * (p.x() - a.x());
}

// Whether p lies in the closed triangle abc (its edges and corners included), exactly:
// the coordinates are whole numbers.
bool inClosedTriangle(const QPoint& a, const QPoint& b, const QPoint& c, const QPoint& p)
{
    const std::int64_t d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    // Corners come in either winding, so the signs need only agree, not be positive. A zero is
    // neither sign, which lets points on an edge pass.
    const bool someNegative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool somePositive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(someNegative && somePositive);
}

} // namespace

GLIFInputTable GLIF_Triangles::inputs() const
{
    return trianglesInputs;
}

void GLIF_Triangles::readAttributes(const QVariantMap& attributes)
{
    _nTriangle = readInteger(attributes, QStringLiteral("GLIFCount"), 7);
    _widthLine = readDouble(attributes, QStringLiteral("GLIFWidthLine"), 3.0);
}

GLIF_Triangles::Triangulation GLIF_Triangles::triangulate(std::int64_t count, std::int64_t width, std::int64_t height)
{
    Triangulation result;
    if (count < 2 || width < 1 || height < 1)
        return result;
    const int Wi = static_cast<int>(width), Hi = static_cast<int>(height);
    // The first triangle holds the whole picture.
    result.points = {QPoint(-(Wi / 2), -(Hi / 2)), QPoint(0, Wi + Hi + 10), QPoint(Wi + Hi + 10, 0)};
    result.triangles = {{0, 1, 2}};
    // Adds count − 1 points. Each replaces one triangle by three, so the result has 2 · count − 1
    // triangles: 13 for a count of 7.
    for (std::int64_t i = 3; i <= count + 1; ++i) {
        const int x = static_cast<int>(Random::rand() % Wi);
        const int y = static_cast<int>(Random::rand() % Hi);
        const QPoint point(x, y);
        const std::size_t index = result.points.size();
        result.points.push_back(point);
        for (std::size_t t = 0; t < result.triangles.size(); ++t) {
            // A copy, not a reference, since the push_back calls below may move the vector's
            // storage.
            const auto [a, b, c] = result.triangles[t];
            if (!inClosedTriangle(result.points[a], result.points[b], result.points[c], point))
                continue;
            result.triangles.push_back({index, a, b});
            result.triangles.push_back({index, a, c});
            result.triangles.push_back({index, b, c});
            // Erasing keeps the order of the rest, on which their colours depend. Only the first
            // match is split: a point on a shared edge leaves the neighbour whole and adds a flat
            // triangle.
            result.triangles.erase(result.triangles.begin() + static_cast<std::ptrdiff_t>(t));
            break;
        }
    }
    return result;
}

void GLIF_Triangles::drawRect(QPainter& painter, const QRectF& rect)
{
    // Every point is drawn before anything is painted; the background is never filled.
    const Triangulation triangulation = triangulate(_nTriangle, truncToInt64(rect.width()), truncToInt64(rect.height()));
    const std::size_t m = triangulation.triangles.size();
    const QPen outline = GLIFStroke::pen(GLIFStroke::outlineColour(*this), _widthLine, Qt::FlatCap, Qt::BevelJoin);
    for (std::size_t k = 0; k < m; ++k) {
        const auto [a, b, c] = triangulation.triangles[k];
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.moveTo(triangulation.points[a]);
        path.lineTo(triangulation.points[b]);
        path.lineTo(triangulation.points[c]);
        path.closeSubpath();
        // k / m stays below 1: with 13 triangles the last value is 12/13. With none the loop
        // doesn't run, so m is never a zero divisor.
        const QColor colour =
            computeSchemeColor(static_cast<double>(k) / static_cast<double>(m), schemeKeyColor(), colorScheme()).toQColor();
        // A thin edge in the fill colour closes the seams between neighbouring fills.
        GLIFStroke::stroke(painter, path, GLIFStroke::pen(colour, 1.0, Qt::FlatCap, Qt::BevelJoin));
        GLIFStroke::fill(painter, path, colour);
        // The outline goes last, over the thin edge. A later neighbour paints over part of it
        // along a shared side, then draws that side again with its own outline.
        GLIFStroke::stroke(painter, path, outline);
    }
}
