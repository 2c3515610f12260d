/*
 * Draws a Hilbert curve by mutual recursion of four routines, one for each orientation of the
 * basic three-sided cup. drawRect prepares a fresh GLIFHilbertState with the step length, pen
 * settings and four random scheme colours, then starts a_func at the origin. Each routine passes
 * its directions and neighbours to curvePiece, which moves the shared position through segment and
 * strokes one cup. Because position and colour live in that shared state, the order of the calls
 * is what joins the parts into one curve.
 */
#include "GLIF_HilbertCurve.h"

#include "GLIFColorScheme.h"
#include "GLIFStroke.h"

#include "foundation/Random.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double randMax = 2147483647.0;

const GLIFInput hilbertInputs[] = {
    {"GLIFCurveRange", GLIFInput::Kind::Integer, 3, 9, 6},
    {"GLIFSize", GLIFInput::Kind::Real, 1, 10, 6},
    {"GLIFTypeCaps", GLIFInput::Kind::Integer, 0, 2, 0},
    {"GLIFColorScheme", GLIFInput::Kind::Integer, 0, 20, 1},
    {"GLIFSchemeKeyColor", GLIFInput::Kind::Real, 0, 1, 0.5},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 0},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xffffffff},
};

enum class Direction { E, N, W, S };

// Moves the pen one step and adds the segment, reaching stDelta past both ends, as a
// piece of its own.
void segment(GLIFHilbertState& state, QPainterPath& path, Direction direction)
{
    // The position advances by u alone, while the drawn line is longer by d at each end. The
    // pieces are separate subpaths and get no line joins, so this overlap fills the corners. From
    // x = 0 with u = 13 and d = 3, E draws from −3 to 16 and leaves currX at 13.
    const std::int64_t x = state.currX, y = state.currY, u = state.u, d = state.stDelta;
    const auto at = [](std::int64_t px, std::int64_t py) { return QPointF(static_cast<double>(px), static_cast<double>(py)); };
    switch (direction) {
    case Direction::E:
        path.moveTo(at(x - d, y));
        path.lineTo(at(x + u + d, y));
        state.currX = x + u;
        break;
    case Direction::N:
        path.moveTo(at(x, y - d));
        path.lineTo(at(x, y + u + d));
        state.currY = y + u;
        break;
    case Direction::W:
        path.moveTo(at(x + d, y));
        path.lineTo(at(x - u - d, y));
        state.currX = x - u;
        break;
    case Direction::S:
        path.moveTo(at(x, y + d));
        path.lineTo(at(x, y - u - d));
        state.currY = y - u;
        break;
    }
}

void takeColour(GLIFHilbertState& state)
{
    // The remainder of 4 has to match the size of arColor.
    state.current = state.arColor[static_cast<std::size_t>(state.iPointer)];
    state.iPointer = (state.iPointer + 1) % 4;
}

void a_func(GLIFHilbertState& state, std::int64_t level);
void b_func(GLIFHilbertState& state, std::int64_t level);
void c_func(GLIFHilbertState& state, std::int64_t level);
void d_func(GLIFHilbertState& state, std::int64_t level);

using Routine = void (*)(GLIFHilbertState&, std::int64_t);

// One routine of the curve: the first routine, a stroke of three segments around two
// calls of the middle routine, then the last routine. The stroke takes the colour that
// is current when it is drawn, which the nested calls may have changed.
void curvePiece(GLIFHilbertState& state, std::int64_t level, Routine first, Routine middle, Routine last,
                Direction s1, Direction s2, Direction s3)
{
    if (level < 1)
        return;
    // Level 0 draws nothing, so level 1 is a single cup. Each level adds one cup around four calls
    // of the level below, which makes (4^n − 1)/3 strokes: 5 for order 2 and 1365 for order 6.
    first(state, level - 1);
    QPainterPath path;
    segment(state, path, s1);
    // In a level 2 call starting at colour 0, the first part takes 0, this stroke takes 1, and the
    // two middle parts take 2 and 3. The stroke is then drawn in 3, and the last part takes 0
    // again.
    takeColour(state);
    middle(state, level - 1);
    segment(state, path, s2);
    middle(state, level - 1);
    segment(state, path, s3);
    GLIFStroke::stroke(*state.painter, path, GLIFStroke::pen(state.current, state.stWidthLine, state.stTypeCaps));
    last(state, level - 1);
}

// Starts at one corner and ends (2^level − 1) steps further along N, with no net move in x. The
// other three routines do the same along S, W and E, which lets the parts meet end to end.
void a_func(GLIFHilbertState& state, std::int64_t level)
{
    curvePiece(state, level, d_func, a_func, c_func, Direction::E, Direction::N, Direction::W);
}

void b_func(GLIFHilbertState& state, std::int64_t level)
{
    curvePiece(state, level, c_func, b_func, d_func, Direction::W, Direction::S, Direction::E);
}

void c_func(GLIFHilbertState& state, std::int64_t level)
{
    curvePiece(state, level, b_func, c_func, a_func, Direction::S, Direction::W, Direction::N);
}

void d_func(GLIFHilbertState& state, std::int64_t level)
{
    curvePiece(state, level, a_func, d_func, b_func, Direction::N, Direction::E, Direction::S);
}

Qt::PenCapStyle capStyle(std::int64_t type)
{
    switch (type) {
    case 1: return Qt::RoundCap;
    case 2: return Qt::SquareCap;
    default: return Qt::FlatCap;
    }
}

} // namespace

GLIFInputTable GLIF_HilbertCurve::inputs() const
{
    return hilbertInputs;
}

void GLIF_HilbertCurve::readAttributes(const QVariantMap& attributes)
{
    _curveRange = readInteger(attributes, QStringLiteral("GLIFCurveRange"), 7);
    _cupSize = readDouble(attributes, QStringLiteral("GLIFSize"), 5.0);
    _typeCaps = readInteger(attributes, QStringLiteral("GLIFTypeCaps"), 0);
}

void GLIF_HilbertCurve::drawRect(QPainter& painter, const QRectF& rect)
{
    GLIFCoreObject::drawRect(painter, rect);
    const std::int64_t M = truncToInt64(std::max(rect.width(), rect.height()));
    // Orders outside 1 .. 9 would divide by 0 or grow without end.
    const std::int64_t n = std::clamp<std::int64_t>(_curveRange, 1, 9);
    // An order n curve spans 2^n − 1 steps per side, 63 for order 6.
    const std::int64_t N = (std::int64_t(1) << n) - 1;

    GLIFHilbertState state;
    state.painter = &painter;
    state.stWidthLine = _cupSize;
    state.stTypeCaps = capStyle(_typeCaps);
    // Half the line width, rounded down: 6 gives 3 and 5 gives 2.
    state.stDelta = truncToInt64(_cupSize * 0.5);
    // Rounding down and adding 1 makes the curve span more than the longer side: 800 / 63 + 1 =
    // 13, and 63 × 13 = 819.
    state.u = M / N + 1;
    // The colours come from the fifth to eighth random numbers; without this loop the same random
    // sequence would give other colours.
    for (int discarded = 0; discarded < 4; ++discarded)
        Random::rand();
    for (QColor& colour : state.arColor) {
        const double value = Random::rand() / randMax;
        colour = computeSchemeColor(value, schemeKeyColor(), colorScheme()).toQColor();
    }
    a_func(state, n);
}
