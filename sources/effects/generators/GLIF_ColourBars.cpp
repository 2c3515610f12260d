/*
 * Covers a picture with stripes of random width by working in a square whose side is the picture's
 * diagonal, centred on the picture and turned by the chosen angle. drawRect hands the values kept
 * by readAttributes to drawColourBars. That method lays bars from one side of the square to the
 * other and takes two random numbers per bar, first for the width and then for the colour, so
 * their order decides the picture a given random sequence yields.
 */
#include "GLIF_ColourBars.h"

#include "GLIFColorScheme.h"
#include "GLIFStroke.h"

#include "foundation/Random.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double randMax = 2147483647.0;

const GLIFInput colourBarsInputs[] = {
    {"GLIFSize", GLIFInput::Kind::Integer, 1, 100, 64},
    {"GLIFAngle", GLIFInput::Kind::Real, -180, 180, 17},
    {"GLIFDiff", GLIFInput::Kind::Real, 0, 1, 0},
    {"GLIFWidthLine", GLIFInput::Kind::Real, 0, 10, 1},
    {"GLIFColorScheme", GLIFInput::Kind::Integer, 0, 20, 2},
    {"GLIFSchemeKeyColor", GLIFInput::Kind::Real, 0, 1, 0.33},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 0},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xffffffff},
};

} // namespace

GLIFInputTable GLIF_ColourBars::inputs() const
{
    return colourBarsInputs;
}

// The fallbacks equal the member initialisers, not the last numbers of the input table: without
// GLIFSize the size is 5, not 64.
void GLIF_ColourBars::readAttributes(const QVariantMap& attributes)
{
    _nSize = readInteger(attributes, QStringLiteral("GLIFSize"), 5);
    _difference = readDouble(attributes, QStringLiteral("GLIFDiff"), 1.0);
    // The angle is taken in whole degrees.
    _fAngle = static_cast<double>(readInteger(attributes, QStringLiteral("GLIFAngle"), 17));
    _widthLine = readDouble(attributes, QStringLiteral("GLIFWidthLine"), 1.0);
}

void GLIF_ColourBars::drawRect(QPainter& painter, const QRectF& rect)
{
    drawColourBars(painter, truncToInt64(rect.width()), truncToInt64(rect.height()), _nSize, colorScheme(), _fAngle,
                   _difference, _widthLine, schemeKeyColor());
}

void GLIF_ColourBars::drawColourBars(QPainter& painter, std::int64_t width, std::int64_t height, std::int64_t size,
                                     CIFColorScheme scheme, double angle, double difference, double lineWidth,
                                     double keyHue)
{
    // A square with the diagonal as its side covers the picture at whatever angle; 300 × 400 gives
    // 500. An empty picture leaves before a random number is taken.
    const double D = std::sqrt(static_cast<double>(width * width + height * height));
    if (!(D > 0))
        return;
    const double n = static_cast<double>(size);
    // Widths lie between n − e and n + e, the lower end held at 0. Size 64 with difference 0.5
    // gives e = 32 and widths from 32 to 96.
    const double e = std::max(difference, 0.0) * n;
    const double narrowest = std::max(n - e, 0.0);
    const double spread = (n + e) - narrowest;
    // Widths of 0 would never cover the picture; the bars stop after a bound no real
    // sequence of widths of at least one point on average comes near.
    const double bound = 64.0 * (D + 1.0);

    painter.save();
    painter.translate(static_cast<double>(width) / 2.0, static_cast<double>(height) / 2.0);
    painter.rotate(-angle);
    const QPen outline = GLIFStroke::pen(GLIFStroke::outlineColour(*this), lineWidth);
    double x = 0;
    for (double bars = 0; x < D && bars < bound; ++bars) {
        const double b = Random::rand() / randMax * spread + narrowest;
        const double value = Random::rand() / randMax;
        const QColor colour = computeSchemeColor(value, keyHue, scheme).toQColor();
        // Each bar reaches beyond the start of the next one, which paints over it.
        QPainterPath bar;
        bar.setFillRule(Qt::WindingFill);
        // The line width added at both ends keeps the outline's short sides outside the picture.
        bar.addRect(QRectF(x - D / 2.0, -D / 2.0 - lineWidth, x + b, D + 2.0 * lineWidth));
        GLIFStroke::fill(painter, bar, colour);
        GLIFStroke::stroke(painter, bar, outline);
        x = x + b;
    }
    painter.restore();
}
