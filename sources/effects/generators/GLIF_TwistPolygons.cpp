/*
 * Fills a nest of polygons, largest first, so each later one is painted over the middle of those
 * before it. The table declares the settings, readAttributes copies them into members, and
 * drawRect turns them into corner positions. One pair of corner arrays holds the current polygon;
 * each round changes it in place and fills it again.
 */
#include "GLIF_TwistPolygons.h"

#include "GLIFColorScheme.h"
#include "GLIFStroke.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// The most corners a polygon can have.
constexpr std::int64_t cornerCapacity = 41;

const GLIFInput twistPolygonsInputs[] = {
    {"GLIFCountAngle", GLIFInput::Kind::Integer, 3, 20, 7},
    {"GLIFCountCircle", GLIFInput::Kind::Integer, 1, 100, 28},
    {"GLIFDeltaPercent", GLIFInput::Kind::Integer, 1, 99, 25},
    {"GLIFRadius", GLIFInput::Kind::Real, 5, 1000, 175},
    {"GLIFColorRangeMin", GLIFInput::Kind::Real, 0, 1, 0},
    {"GLIFColorRangeMax", GLIFInput::Kind::Real, 0, 1, 0.38},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 0},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xffffffff},
};

} // namespace

GLIFInputTable GLIF_TwistPolygons::inputs() const
{
    return twistPolygonsInputs;
}

void GLIF_TwistPolygons::readAttributes(const QVariantMap& attributes)
{
    // The numbers passed here agree with the member initialisers, not with the defaults in the
    // table above (8 against 7, 150 against 28, 10 against 25).
    _countAngle = readInteger(attributes, QStringLiteral("GLIFCountAngle"), 8);
    _countCircle = readInteger(attributes, QStringLiteral("GLIFCountCircle"), 150);
    _deltaPercent = readInteger(attributes, QStringLiteral("GLIFDeltaPercent"), 10);
    // Without the key the radius falls back to half the smaller side, taken as a percent.
    _radius = GLIFAttributes::doubleValue(attributes, QStringLiteral("GLIFRadius"), inputs());
}

void GLIF_TwistPolygons::drawRect(QPainter& painter, const QRectF& rect)
{
    GLIFCoreObject::drawRect(painter, rect);
    // The corner arrays have 41 slots and the count is also a divisor, so it has to stay between 1
    // and 41 even for an attribute outside the declared 3 to 20.
    const std::int64_t nA = std::clamp<std::int64_t>(_countAngle, 1, cornerCapacity);
    const std::int64_t nC = _countCircle;
    const double d = static_cast<double>(_deltaPercent);
    const double W = rect.width(), H = rect.height();
    const double radius = _radius.value_or(0.5 * std::min(W, H));
    // A radius of 175 in a 400 × 300 picture gives 300 · 175 / 100 · 0.5 = 262.5.
    const double R = std::min(W, H) * radius / 100.0 * 0.5;
    const double lo = colorRangeMin(), hi = colorRangeMax();

    std::array<double, cornerCapacity> X{}, Y{};
    X[0] = W / 2 + R;
    Y[0] = H / 2;
    for (std::int64_t j = 1; j < nA; ++j) {
        const double a = static_cast<double>(j) * 2 * std::numbers::pi / static_cast<double>(nA);
        X[static_cast<std::size_t>(j)] = std::cos(a) * R + W / 2;
        Y[static_cast<std::size_t>(j)] = std::sin(a) * R + H / 2;
    }
    const auto polygon = [&] {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.moveTo(X[0], Y[0]);
        for (std::size_t i = 1; i < static_cast<std::size_t>(nA); ++i)
            path.lineTo(X[i], Y[i]);
        path.closeSubpath();
        return path;
    };
    GLIFStroke::fill(painter, polygon(), computeColor(0, lo, hi).toQColor());

    for (std::int64_t k = 1; k < nC; ++k) {
        // Every corner moves d percent of the way toward the next, all from the old places.
        const double firstX = X[0], firstY = Y[0];
        // Corner i reads corner i + 1 before that one is overwritten; corner 0 has already moved
        // when the last corner needs it, hence the saved copy. At 25 percent a corner at 0 with
        // its neighbour at 100 moves to 25.
        for (std::size_t i = 0; i < static_cast<std::size_t>(nA); ++i) {
            const bool last = i + 1 == static_cast<std::size_t>(nA);
            const double nextX = last ? firstX : X[i + 1];
            const double nextY = last ? firstY : Y[i + 1];
            X[i] = X[i] + (nextX - X[i]) * d / 100.0;
            Y[i] = Y[i] + (nextY - Y[i]) * d / 100.0;
        }
        // Stops short of 1: with 28 polygons the last has position 27/28, about 0.96.
        const double position = static_cast<double>(k) / static_cast<double>(nC);
        GLIFStroke::fill(painter, polygon(), computeColor(position, lo, hi).toQColor());
    }
}
