#include "GLIF_Foam.h"

#include "GLIFColorScheme.h"
#include "GLIFDrawing.h"

#include "foundation/Random.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>

namespace {

const GLIFInput foamInputs[] = {
    {"GLIFQuantity", GLIFInput::Kind::Integer, 20, 1000, 300},
    {"GLIFSize", GLIFInput::Kind::Integer, 10, 100, 62},
    {"GLIFQuality", GLIFInput::Kind::Integer, 1, 10, 2},
    {"GLIFIdFigure", GLIFInput::Kind::Integer, 0, 1, 0},
    {"GLIFColorScheme", GLIFInput::Kind::Integer, 0, 20, 4},
    {"GLIFSchemeKeyColor", GLIFInput::Kind::Real, 0.0, 1.0, 0.35},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 1},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, qRgba(0, 0, 0, 255)},
};

struct Atom {
    std::int64_t x, y, radius;
};

} // namespace

GLIFInputTable GLIF_Foam::inputs() const
{
    return foamInputs;
}

void GLIF_Foam::readAttributes(const QVariantMap& attributes)
{
    _quantity = readInteger(attributes, QStringLiteral("GLIFQuantity"), 300);
    _size = readInteger(attributes, QStringLiteral("GLIFSize"), 62);
    _quality = readInteger(attributes, QStringLiteral("GLIFQuality"), 2);
    _idFigure = readInteger(attributes, QStringLiteral("GLIFIdFigure"), 0);
}

bool GLIF_Foam::drawCanvas(QPainter& painter, std::int64_t width, std::int64_t height)
{
    foamGenerator(painter, width, height, _quantity, _size, _quality, _idFigure);
    return true;
}

void GLIF_Foam::foamGenerator(QPainter& painter, std::int64_t width, std::int64_t height, std::int64_t quantity,
                              std::int64_t size, std::int64_t quality, std::int64_t figure)
{
    drawBackgroundInRect(painter, QRectF(0, 0, static_cast<double>(width), static_cast<double>(height)));
    if (quantity >= maximumQuantity) {
        qWarning("GLIF_Foam: Error! Too many of spheres!");
        quantity = _quantity = maximumQuantity;
    }
    std::vector<Atom> atoms(static_cast<std::size_t>(std::max<std::int64_t>(quantity, 0)));
    for (Atom& atom : atoms) {
        const int x = Random::rand();
        atom.x = x % width;
        const int y = Random::rand();
        atom.y = y % height;
        const int r = Random::rand();
        atom.radius = r % size;
    }
    painter.setPen(Qt::NoPen);
    const double s = static_cast<double>(size);
    for (std::int64_t t = size; t > 0; t -= quality) {
        QPainterPath layer = GLIFDrawing::windingPath();
        for (Atom& atom : atoms) {
            if (atom.radius <= 0)
                continue;
            atom.radius -= quality;
            // A radius that has just dropped to 0 or below still adds its figure; the
            // drawing library draws it at its absolute size.
            const double r = static_cast<double>(atom.radius);
            const QRectF square(static_cast<double>(atom.x) - r, static_cast<double>(atom.y) - r, 2 * r, 2 * r);
            if (figure == 1)
                layer.addRect(square);
            else
                layer.addEllipse(square);
        }
        painter.fillPath(layer, computeSchemeColor(1 - static_cast<double>(t) / s, schemeKeyColor(), colorScheme()).toQColor());
    }
}
