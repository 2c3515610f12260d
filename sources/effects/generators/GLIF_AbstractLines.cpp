#include "GLIF_AbstractLines.h"

#include "GLIFColorScheme.h"
#include "GLIFStroke.h"

#include "foundation/Random.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double randMax = 2147483647.0;
// The lines are placed on a grid of this many points in types 1 and 2.
constexpr std::int64_t gridStep = 20;

const GLIFInput abstractLinesInputs[] = {
    {"GLIFCountLines", GLIFInput::Kind::Integer, 1, 20, 8},
    {"GLIFWidthLine", GLIFInput::Kind::Real, 0, 10, 1},
    {"GLIFShapesType", GLIFInput::Kind::Integer, 0, 3, 0},
    {"GLIFColorScheme", GLIFInput::Kind::Integer, 0, 20, 5},
    {"GLIFSchemeKeyColor", GLIFInput::Kind::Real, 0, 1, 0.28},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 0},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xffffffff},
};

std::int64_t draw()
{
    return Random::rand();
}

// A line given by its two ends on the border: p runs from the origin up the left edge
// and on along the top edge, q along the bottom edge and on up the right edge.
struct Chord {
    bool drawn = false;
    std::int64_t p = 0;
    std::int64_t q = 0;

    QPointF startPoint(double height) const
    {
        const double at = static_cast<double>(p);
        return at <= height ? QPointF(0, at) : QPointF(at - height, height);
    }
    QPointF endPoint(double width) const
    {
        const double at = static_cast<double>(q);
        return at <= width ? QPointF(at, 0) : QPointF(width, at - width);
    }
};

// Draws grid positions k (0 .. count − 1) until `position(k)` is not yet used, and marks
// it used. The draws stop after a bounded number of tries, and the first free position
// is taken then; false, with no draw, when every position is used.
template <class Position>
bool freePosition(std::int64_t count, std::vector<std::int64_t>& used, std::int64_t& taken, Position position)
{
    if (count <= 0)
        return false;
    const auto isUsed = [&](std::int64_t value) { return std::find(used.begin(), used.end(), value) != used.end(); };
    std::int64_t free = 0;
    for (std::int64_t k = 0; k < count && free == 0; ++k)
        free += isUsed(position(k)) ? 0 : 1;
    if (free == 0)
        return false;
    const std::int64_t tries = 1000 * count;
    for (std::int64_t attempt = 0; attempt < tries; ++attempt) {
        const std::int64_t k = draw() % count;
        if (!isUsed(position(k))) {
            taken = position(k);
            used.push_back(taken);
            return true;
        }
    }
    for (std::int64_t k = 0; k < count; ++k)
        if (!isUsed(position(k))) {
            taken = position(k);
            used.push_back(taken);
            return true;
        }
    return false;
}

} // namespace

GLIFInputTable GLIF_AbstractLines::inputs() const
{
    return abstractLinesInputs;
}

void GLIF_AbstractLines::readAttributes(const QVariantMap& attributes)
{
    _countLines = readInteger(attributes, QStringLiteral("GLIFCountLines"), 6);
    _widthLine = readDouble(attributes, QStringLiteral("GLIFWidthLine"), 1.0);
    _shapesType = readInteger(attributes, QStringLiteral("GLIFShapesType"), 0);
}

void GLIF_AbstractLines::drawRect(QPainter& painter, const QRectF& rect)
{
    const double W = rect.width();
    const double H = rect.height();
    const std::int64_t Wi = truncToInt64(W);
    const std::int64_t Hi = truncToInt64(H);
    if (Wi < 1 || Hi < 1)
        return;
    // The endpoint table holds at most 30 lines.
    const std::int64_t n = std::min<std::int64_t>(_countLines, 30);
    const CIFColorScheme scheme = colorScheme();
    const double keyHue = schemeKeyColor();

    // Two numbers are drawn and not used.
    draw();
    draw();
    painter.fillRect(rect, computeSchemeColor(1.0, keyHue, scheme).toQColor());

    const std::int64_t drawA = draw();
    const std::int64_t A = (drawA % Hi) / 2 - truncToInt64(H * 0.25);
    const std::int64_t drawB = draw();
    const std::int64_t B = (drawB % Wi) / 2 - truncToInt64(W * 0.25);
    if (n < 1)
        return;

    const std::int64_t S = truncToInt64(W + H);
    const double spread = static_cast<double>(n) / 10.0;
    const double secondHue = 1.0 - keyHue + 0.4;
    const std::int64_t gx = Wi / gridStep;
    const std::int64_t gy = Hi / gridStep;
    const std::int64_t gxSlanted = truncToInt64(static_cast<double>(B) + W) / gridStep;
    const std::int64_t gySlanted = truncToInt64(H - static_cast<double>(A)) / gridStep;
    std::vector<std::int64_t> used;
    std::vector<Chord> chords(static_cast<std::size_t>(n));

    for (std::int64_t i = 0; i < n; ++i) {
        Chord& chord = chords[static_cast<std::size_t>(i)];
        const bool even = i % 2 == 0;
        chord.drawn = true;
        switch (_shapesType) {
        case 0: {
            const std::int64_t p = draw();
            chord.p = p % S;
            const std::int64_t q = draw();
            chord.q = q % S;
            break;
        }
        case 1: {
            // Vertical lines for even i, horizontal ones for odd i; a picture below one
            // grid step offers no position and the line is left out.
            const std::int64_t cells = even ? gx : gy;
            if (cells <= 0) {
                chord.drawn = false;
                break;
            }
            const std::int64_t k = draw() % cells;
            chord.p = even ? Hi + gridStep * k : gridStep * k;
            chord.q = even ? gridStep * k : Wi + gridStep * k;
            break;
        }
        case 2: {
            // Two slanted families; no grid position is used twice. Once a family has no
            // free position its further lines are left out.
            std::int64_t c = 0;
            if (even) {
                const std::int64_t cells = B > 0 ? gx : gxSlanted;
                std::int64_t key = 0;
                chord.drawn = freePosition(cells, used, key, [&](std::int64_t k) { return Hi + gridStep * k + S; });
                c = key - S;
                chord.p = c;
                chord.q = c - (B + Hi);
            } else {
                const std::int64_t cells = A > 0 ? gySlanted : gy;
                const std::int64_t offset = A > 0 ? A : 0;
                chord.drawn = freePosition(cells, used, c, [&](std::int64_t k) { return offset + gridStep * k; });
                chord.p = c;
                chord.q = c + Wi - A;
            }
            break;
        }
        default:
            break; // every line lies at the origin
        }
        if (!chord.drawn)
            continue;

        const QPointF P = chord.startPoint(H);
        const QPointF Q = chord.endPoint(W);
        // The part of the picture on the origin's side of the line.
        QPainterPath region;
        region.setFillRule(Qt::WindingFill);
        region.moveTo(0, 0);
        if (chord.p > H)
            region.lineTo(0, H);
        region.lineTo(P);
        region.lineTo(Q);
        if (chord.q > W)
            region.lineTo(W, 0);
        region.closeSubpath();

        const double opacity = 1.0 - static_cast<double>(i) / static_cast<double>(n);
        const std::int64_t shift1 = draw();
        const double t = keyHue - (static_cast<double>(shift1) * 0.2 / randMax) * spread;
        const double hue1 = std::fabs(t - std::trunc(t));
        const double value1 = draw() / randMax;
        GLIFStroke::fill(painter, region, GLIFStroke::withOpacity(computeSchemeColor(value1, hue1, scheme), opacity));

        // The same outline with the whole rectangle, filled by the even-odd rule, is the
        // other side of the line.
        region.setFillRule(Qt::OddEvenFill);
        region.addRect(rect);
        const std::int64_t shift2 = draw();
        const double hue2 = secondHue - (static_cast<double>(shift2) * 0.2 / randMax) * spread;
        const double value2 = draw() / randMax;
        GLIFStroke::fill(painter, region, GLIFStroke::withOpacity(computeSchemeColor(value2, hue2, scheme), opacity));
    }

    const QPen pen = GLIFStroke::pen(GLIFStroke::outlineColour(*this), _widthLine, Qt::RoundCap);
    for (const Chord& chord : chords) {
        if (!chord.drawn)
            continue;
        GLIFStroke::line(painter, chord.startPoint(H), chord.endPoint(W), pen);
    }
}
