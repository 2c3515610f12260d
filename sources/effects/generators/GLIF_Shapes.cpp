/*
 * Scatters random rectangles, circles or curved figures over the picture, painting them straight
 * through the QPainter. drawRect() measures the area and picks one of three methods by
 * _shapesType; in each of them figures with an even index are outlined and those with an odd one
 * filled. Colour, opacity, line width and geometry all come from consecutive random numbers, and
 * nothing is stored between runs. The order and number of draws therefore decide the result, and
 * an added or moved draw changes everything after it.
 */
#include "GLIF_Shapes.h"

#include "GLIFColorScheme.h"
#include "GLIFStroke.h"

#include "foundation/Random.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const GLIFInput shapesInputs[] = {
    {"GLIFShapesType", GLIFInput::Kind::Integer, 0, 2, 1},
    {"GLIFColorScheme", GLIFInput::Kind::Integer, 0, 20, 1},
    {"GLIFSchemeKeyColor", GLIFInput::Kind::Real, 0, 1, 0.59},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 0},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xffffffff},
};

std::int64_t draw()
{
    return Random::rand();
}

// A draw reduced to one of 256 levels from 0 to 1.
double byteDraw()
{
    return static_cast<double>(draw() % 256) / 255.0;
}

double real(std::int64_t value)
{
    return static_cast<double>(value);
}

// The line width of an outlined figure: 2 to 11 points.
double lineWidth(std::int64_t number)
{
    return real(number % 10 + 2);
}

} // namespace

GLIFInputTable GLIF_Shapes::inputs() const
{
    return shapesInputs;
}

void GLIF_Shapes::readAttributes(const QVariantMap& attributes)
{
    _shapesType = readInteger(attributes, QStringLiteral("GLIFShapesType"), 0);
}

void GLIF_Shapes::drawRect(QPainter& painter, const QRectF& rect)
{
    // The base class call stands before the size check, so it runs for an empty rectangle too.
    GLIFCoreObject::drawRect(painter, rect);
    const std::int64_t Wi = truncToInt64(rect.width());
    const std::int64_t Hi = truncToInt64(rect.height());
    // The sizes are used as divisors of the random numbers below, so 0 must not get through.
    if (Wi < 1 || Hi < 1)
        return;
    painter.save();
    switch (_shapesType) {
    case 0: drawRectangles(painter, Wi, Hi); break;
    case 1: drawCircles(painter, Wi, Hi); break;
    case 2: drawCurvedShapes(painter, Wi, Hi); break;
    // Other types add no figure.
    default: break;
    }
    painter.restore();
}

void GLIF_Shapes::drawRectangles(QPainter& painter, std::int64_t Wi, std::int64_t Hi) const
{
    for (int j = 0; j < 20; ++j) {
        const GLIFColor colour = computeSchemeColor(byteDraw(), schemeKeyColor(), colorScheme());
        const bool outlined = j % 2 == 0;
        double width = 0;
        // The width is drawn for outlines alone, so a filled rectangle uses one random number
        // fewer.
        if (outlined)
            width = lineWidth(draw());
        const double opacity = byteDraw();
        // Each draw has its own statement, because C++ does not fix the order in which function
        // arguments are evaluated. At a width of 400, x runs from -100 to 299 and w from 0 to 399,
        // so rectangles can cross the picture's edges.
        const std::int64_t x = draw() % Wi - Wi / 4;
        const std::int64_t y = draw() % Hi - Hi / 4;
        const std::int64_t w = draw() % Wi;
        const std::int64_t h = draw() % Hi;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addRect(QRectF(real(x), real(y), real(w), real(h)));
        if (outlined)
            GLIFStroke::stroke(painter, path, GLIFStroke::pen(GLIFStroke::withOpacity(colour, opacity), width));
        else
            GLIFStroke::fill(painter, path, GLIFStroke::withOpacity(colour, opacity));
    }
}

void GLIF_Shapes::drawCircles(QPainter& painter, std::int64_t Wi, std::int64_t Hi) const
{
    const std::int64_t m = std::min(Wi, Hi);
    for (int j = 0; j < 20; ++j) {
        const std::int64_t cx = draw() % Wi;
        const std::int64_t cy = draw() % Hi;
        // The radius stays below the shorter side and can be 0; the centre lies inside the
        // picture, but the circle may reach beyond it.
        const std::int64_t radius = draw() % m;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        const double r = real(radius);
        // The path starts at angle 0 of the circle, where arcTo() begins, so no extra line joins
        // the two.
        path.moveTo(real(cx) + r, real(cy));
        path.arcTo(QRectF(real(cx) - r, real(cy) - r, 2 * r, 2 * r), 0, 360);
        path.closeSubpath();
        const GLIFColor colour = computeSchemeColor(byteDraw(), schemeKeyColor(), colorScheme());
        if (j % 2 == 0) {
            const double width = lineWidth(draw());
            const double opacity = byteDraw();
            GLIFStroke::stroke(painter, path, GLIFStroke::pen(GLIFStroke::withOpacity(colour, opacity), width));
        } else {
            const double opacity = byteDraw();
            GLIFStroke::fill(painter, path, GLIFStroke::withOpacity(colour, opacity));
        }
    }
}

void GLIF_Shapes::drawCurvedShapes(QPainter& painter, std::int64_t Wi, std::int64_t Hi) const
{
    // Every coordinate is offset by the width, the vertical ones too.
    const std::int64_t W2 = 2 * Wi, H2 = 2 * Hi;
    for (int j = 0; j < 10; ++j) {
        // From 0 to 17 pieces, alternating between curves and straight lines and beginning with a
        // curve.
        const std::int64_t pieces = draw() % 18;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        // The end point is drawn for outlined figures as well, though only filled ones use it.
        const std::int64_t endX = draw() % W2;
        const std::int64_t endY = draw() % H2;
        const std::int64_t startX = draw() % W2 - Wi;
        const std::int64_t startY = draw() % H2 - Wi;
        path.moveTo(real(startX), real(startY));
        for (std::int64_t i = 0; i < pieces; ++i) {
            // Both kinds of piece use this draw, as the x of the first control point or of the
            // line's end. A curve takes five more numbers, a line one more.
            const std::int64_t a = draw() % W2;
            if (i % 2 == 0) {
                // At a width of 400 the draw of 0 to 799 becomes -200 to 599, half a width beyond
                // each side.
                const std::int64_t c1x = a - Wi + Wi / 2;
                const std::int64_t c1y = draw() % H2 - Wi + Hi / 2;
                const std::int64_t c2x = draw() % W2 - Wi + Wi / 2;
                const std::int64_t c2y = draw() % H2 - Wi + Hi / 2;
                const std::int64_t ex = draw() % W2 - Wi + Wi / 2;
                const std::int64_t ey = draw() % H2 - Wi + Hi / 2;
                path.cubicTo(real(c1x), real(c1y), real(c2x), real(c2y), real(ex), real(ey));
            } else {
                // With a size of 400 × 300 the line's y runs from -100 to 499, while its x is used
                // unshifted, from 0 to 799.
                const std::int64_t ly = draw() % H2 - Wi + Hi;
                path.lineTo(real(a), real(ly));
            }
        }
        const GLIFColor colour = computeSchemeColor(byteDraw(), schemeKeyColor(), colorScheme());
        // One draw with two uses: the line width of an outline, or the first control x of the
        // closing curve.
        const std::int64_t r = draw();
        if (j % 2 == 0) {
            const double width = lineWidth(r);
            const double opacity = byteDraw();
            GLIFStroke::stroke(painter, path, GLIFStroke::pen(GLIFStroke::withOpacity(colour, opacity), width));
        } else {
            const std::int64_t c1x = r % W2;
            const std::int64_t c1y = draw() % H2;
            const std::int64_t c2x = draw() % W2;
            const std::int64_t c2y = draw() % H2;
            // A filled figure gets one more curve to the end point drawn at the start, and
            // closeSubpath() then joins it to the starting point with a straight line. Even with 0
            // pieces it thus has a curve, whereas outlined figures are left open.
            path.cubicTo(real(c1x), real(c1y), real(c2x), real(c2y), real(endX - Wi), real(endY - Wi));
            path.closeSubpath();
            const double opacity = byteDraw();
            GLIFStroke::fill(painter, path, GLIFStroke::withOpacity(colour, opacity));
        }
    }
}
