#include "GLIF_Foam.h"

#include "GLIFColorScheme.h"
#include "GLIFDrawing.h"
#include "GLIFParallel.h"
#include "GLIFPixelCanvas.h"
#include "GLIFRaster.h"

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

struct Layer {
    QColor colour;
    std::vector<QRectF> figures;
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

    // The layers: t = S, S − q, … while above 0, each in the scheme colour of 1 − t/S, with
    // the figure of every atom whose radius was still above 0, shrunk by q. A radius that
    // has just dropped to 0 or below still adds its figure; the drawing library draws it
    // at its absolute size.
    std::vector<Layer> layers;
    const double s = static_cast<double>(size);
    for (std::int64_t t = size; t > 0; t -= quality) {
        Layer layer{computeSchemeColor(1 - static_cast<double>(t) / s, schemeKeyColor(), colorScheme()).toQColor(), {}};
        for (Atom& atom : atoms) {
            if (atom.radius <= 0)
                continue;
            atom.radius -= quality;
            const double r = static_cast<double>(atom.radius);
            layer.figures.emplace_back(static_cast<double>(atom.x) - r, static_cast<double>(atom.y) - r, 2 * r, 2 * r);
        }
        layers.push_back(std::move(layer));
    }

    // Bands of rows are drawn in parallel, each with the figures that reach into it; a
    // figure outside a band changes nothing of it, so the bands join into the picture one
    // painter would have drawn.
    QImage canvas = GLIFRaster::makeBitmap(width, height);
    if (canvas.isNull())
        return;
    const std::int64_t bandRows = std::max<std::int64_t>(64, (height + 31) / 32);
    const std::int64_t bands = (height + bandRows - 1) / bandRows;
    const double fullHeight = static_cast<double>(height);
    std::uint8_t* const bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    tbb::parallel_for(std::int64_t{0}, bands, [&](std::int64_t band) {
        const std::int64_t firstRow = band * bandRows;
        const std::int64_t rows = std::min(bandRows, height - firstRow);
        QImage part(bits + firstRow * stride, static_cast<int>(width), static_cast<int>(rows), stride, canvas.format());
        // The band's rows in drawing coordinates (y up), with a pixel to spare for the
        // edges' antialiasing.
        const double top = fullHeight - static_cast<double>(firstRow) + 1;
        const double bottom = fullHeight - static_cast<double>(firstRow + rows) - 1;
        QPainter bandPainter(&part);
        GLIFDrawing::setDefaults(bandPainter);
        bandPainter.translate(0, fullHeight - static_cast<double>(firstRow));
        bandPainter.scale(1, -1);
        drawBackgroundInRect(bandPainter, QRectF(0, 0, static_cast<double>(width), fullHeight));
        bandPainter.setPen(Qt::NoPen);
        for (const Layer& layer : layers) {
            QPainterPath path = GLIFDrawing::windingPath();
            for (const QRectF& square : layer.figures) {
                const QRectF bounds = square.normalized();
                if (bounds.bottom() < bottom || bounds.top() > top)
                    continue;
                if (figure == 1)
                    path.addRect(square);
                else
                    path.addEllipse(square);
            }
            if (!path.isEmpty())
                bandPainter.fillPath(path, layer.colour);
        }
    });
    GLIFPixelCanvas::drawBitmap(painter, canvas);
}
