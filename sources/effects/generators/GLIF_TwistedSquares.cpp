/*
 * Outlines one square after another about the picture's centre, each turned further and made
 * smaller until the corner radius falls below a limit. drawRect carries radius and angle from one
 * round to the next. rectangle turns one such pair into four corners and picks the colour from
 * where the second corner lands.
 */
#include "GLIF_TwistedSquares.h"

#include "GLIFColorScheme.h"
#include "GLIFStroke.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

const GLIFInput twistedSquaresInputs[] = {
    {"GLIFStep", GLIFInput::Kind::Real, 3, 180, 60.264},
    {"GLIFSize", GLIFInput::Kind::Real, 1, 200, 13.876},
    {"GLIFColorRangeMin", GLIFInput::Kind::Real, 0, 1, 0.28},
    {"GLIFColorRangeMax", GLIFInput::Kind::Real, 0, 1, 0.91},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 0},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xff000000},
};

constexpr double pi = std::numbers::pi;

} // namespace

GLIFInputTable GLIF_TwistedSquares::inputs() const
{
    return twistedSquaresInputs;
}

void GLIF_TwistedSquares::readAttributes(const QVariantMap& attributes)
{
    _angleStep = readDouble(attributes, QStringLiteral("GLIFStep"), 20.0);
    _squareSize = readDouble(attributes, QStringLiteral("GLIFSize"), 1.0);
}

void GLIF_TwistedSquares::drawRect(QPainter& painter, const QRectF& rect)
{
    GLIFCoreObject::drawRect(painter, rect);
    const std::int64_t Wi = truncToInt64(rect.width());
    const std::int64_t Hi = truncToInt64(rect.height());
    const double smallest = static_cast<double>(truncToInt64(_squareSize + 1.0));
    double r = static_cast<double>(truncToInt64(static_cast<double>(Wi + Hi) * 0.5));
    // The step divides a half turn, so a larger step means a smaller turn: 60.264 gives about
    // 2.99° and a shrink factor near 0.952, while 3 gives 60° and about 0.732.
    const double turn = pi / _angleStep;
    const std::int64_t cx = truncToInt64(static_cast<double>(Wi) * 0.5);
    const std::int64_t cy = truncToInt64(static_cast<double>(Hi) * 0.5);
    // Each next square has its corners on the sides of the one before.
    const double shrink = std::sin(pi / 4) / std::sin(3 * pi / 4 - turn);
    // Only a factor below 1 ever reaches the smallest square; the declared steps give one.
    const bool shrinks = shrink > 0 && shrink < 1;
    double theta = 0;
    // The test comes last, so one square is drawn even if the starting radius is already below the
    // limit or the factor does not shrink.
    do {
        rectangle(painter, r, theta, cx, cy, colorRangeMin(), colorRangeMax());
        theta = theta + turn;
        r = r * shrink;
    } while (shrinks && r >= smallest);
}

void GLIF_TwistedSquares::rectangle(QPainter& painter, double radius, double theta, std::int64_t cx, std::int64_t cy,
                                    double hueStart, double hueEnd)
{
    QPointF corners[4];
    for (int i = 0; i < 4; ++i) {
        // Odd multiples of 45° make the sides of an unturned square parallel to the axes.
        const double angle = theta + (2 * i + 1) * pi / 4;
        corners[i] = QPointF(static_cast<double>(truncToInt64(std::cos(angle) * radius + static_cast<double>(cx))),
                             static_cast<double>(truncToInt64(std::sin(angle) * radius + static_cast<double>(cy))));
    }
    QPainterPath path;
    path.moveTo(corners[0]);
    for (int i = 1; i < 4; ++i)
        path.lineTo(corners[i]);
    path.closeSubpath();
    // A picture one pixel wide has its centre at 0: the colour is then the range's start.
    const double position = cx != 0 ? corners[1].x() / static_cast<double>(cx) : 0.0;
    // Position 0 means the second corner lies on x = 0, and 1 that it is level with the centre. It
    // is not clamped here: the first square in 400 × 300 has radius 350 and corner x −47, so
    // position −0.235.
    GLIFStroke::stroke(painter, path, GLIFStroke::pen(computeColor(position, hueStart, hueEnd).toQColor(), 2.0));
}
