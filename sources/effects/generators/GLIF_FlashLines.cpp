/*
 * Draws a series of line segments, each a small step on from the one before, over a background.
 * Eight random numbers fix the two starting points and their steps, and from there the whole trail
 * is determined. drawRect supplies the stored settings and the hue range; drawFlashLines draws the
 * current segment, then moves both ends and lets bounce turn their steps at the edges.
 */
#include "GLIF_FlashLines.h"

#include "GLIFColorScheme.h"
#include "GLIFStroke.h"

#include "foundation/Random.h"

#include <QPainter>

#include <algorithm>

namespace {

const GLIFInput flashLinesInputs[] = {
    {"GLIFCurveRange", GLIFInput::Kind::Integer, 1, 2000, 832, 0xffffffff, GLIFInput::Described::Fully, true},
    {"GLIFWidthLine", GLIFInput::Kind::Real, 0, 10, 1},
    {"GLIFColorRangeMin", GLIFInput::Kind::Real, 0, 1, 0.18},
    {"GLIFColorRangeMax", GLIFInput::Kind::Real, 0, 1, 0.61},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 0},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xffffffff},
};

// A step that turns back when the coordinate has left 0 .. limit; the coordinate itself
// comes back with the next move.
void bounce(std::int64_t coordinate, std::int64_t limit, std::int64_t& step)
{
    // With limit 100, a coordinate of 98 and a step of 5 reach 103; the step becomes −5 and the
    // next move returns to 98. As the size of the step stays the same, one turn is enough to get
    // back inside.
    if (coordinate > limit || coordinate < 0)
        step = -step;
}

} // namespace

GLIFInputTable GLIF_FlashLines::inputs() const
{
    return flashLinesInputs;
}

void GLIF_FlashLines::readAttributes(const QVariantMap& attributes)
{
    // At least one segment is kept, so the division by the count is defined.
    _curveRange = std::max<std::int64_t>(readInteger(attributes, QStringLiteral("GLIFCurveRange"), 1000), 1);
    _widthLine = readDouble(attributes, QStringLiteral("GLIFWidthLine"), 1.0);
}

void GLIF_FlashLines::drawRect(QPainter& painter, const QRectF& rect)
{
    drawBackgroundInRect(painter, rect);
    drawFlashLines(painter, truncToInt64(rect.width()), truncToInt64(rect.height()), _curveRange, _widthLine,
                   colorRangeMin(), colorRangeMax());
}

void GLIF_FlashLines::drawFlashLines(QPainter& painter, std::int64_t width, std::int64_t height, std::int64_t count,
                                     double lineWidth, double hueStart, double hueEnd)
{
    std::int64_t r[8];
    for (std::int64_t& number : r)
        number = Random::rand();
    // The numbers are already taken here, so an empty picture uses up eight as well. The test also
    // protects the remainders and the division below from zero.
    if (count <= 0 || width < 1 || height < 1)
        return;
    std::int64_t x1 = r[0] % width, y1 = r[1] % height;
    std::int64_t x2 = r[2] % width, y2 = r[3] % height;
    // The second end always moves 1 to 4 points further per step than the first.
    std::int64_t vx1 = 5 - r[4] % 10, vy1 = 5 - r[5] % 10;
    // First-end steps start between −4 and 5. Remainders of 3 for r[4] and 2 for r[6] give vx1 = 2
    // and vx2 = 5. Afterwards each of the four steps changes sign on its own.
    std::int64_t vx2 = r[6] % 4 + 1 + vx1, vy2 = r[7] % 4 + 1 + vy1;

    double t = 0;
    const double step = 1.0 / static_cast<double>(count);
    for (std::int64_t i = 0; i < count; ++i) {
        const QPen pen = GLIFStroke::pen(computeColor(t, hueStart, hueEnd).toQColor(), lineWidth);
        GLIFStroke::line(painter, QPointF(static_cast<double>(x1), static_cast<double>(y1)),
                         QPointF(static_cast<double>(x2), static_cast<double>(y2)), pen);
        // t stops one step short of 1: four segments use 0, 0.25, 0.5 and 0.75.
        t += step;
        x1 += vx1;
        bounce(x1, width, vx1);
        x2 += vx2;
        bounce(x2, width, vx2);
        y1 += vy1;
        bounce(y1, height, vy1);
        y2 += vy2;
        bounce(y2, height, vy2);
    }
}
