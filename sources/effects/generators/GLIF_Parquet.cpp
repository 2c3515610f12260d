/*
 * Tiles the picture with equal cells, each built from nested figures that shrink towards the
 * middle while their colour moves through the scheme. readAttributes keeps the cell size, density
 * and figure kind. drawRect derives the number of steps from them, computes one colour per step,
 * and then fills the cells column by column. Larger figures are painted first, so each smaller one
 * leaves only a rim of its predecessor visible.
 */
#include "GLIF_Parquet.h"

#include "GLIFColorScheme.h"
#include "GLIFStroke.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace {

const GLIFInput parquetInputs[] = {
    {"GLIFCellWidth", GLIFInput::Kind::Integer, 20, 200, 121},
    {"GLIFCellHeight", GLIFInput::Kind::Integer, 20, 200, 100},
    {"GLIFDencity", GLIFInput::Kind::Integer, 10, 100, 89},
    {"GLIFIdFigure", GLIFInput::Kind::Integer, 0, 1, 1},
    {"GLIFColorScheme", GLIFInput::Kind::Integer, 0, 20, 4},
    {"GLIFSchemeKeyColor", GLIFInput::Kind::Real, 0, 1, 0.06},
    // The background controls are hidden for this generator.
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 0, 0, 0, GLIFInput::Described::Empty},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0, GLIFInput::Described::Empty},
};

} // namespace

GLIFInputTable GLIF_Parquet::inputs() const
{
    return parquetInputs;
}

void GLIF_Parquet::readAttributes(const QVariantMap& attributes)
{
    // A cell side of at least 1 keeps the divisions below defined and makes the column and row
    // loops advance.
    _cellWidth = std::max<std::int64_t>(readInteger(attributes, QStringLiteral("GLIFCellWidth"), 50), 1);
    _cellHeight = std::max<std::int64_t>(readInteger(attributes, QStringLiteral("GLIFCellHeight"), 30), 1);
    _dencity = readInteger(attributes, QStringLiteral("GLIFDencity"), 90);
    _idFigure = readInteger(attributes, QStringLiteral("GLIFIdFigure"), 0);
}

void GLIF_Parquet::drawRect(QPainter& painter, const QRectF& rect)
{
    drawBackgroundInRect(painter, rect);
    const double W = rect.width();
    const double H = rect.height();
    const std::int64_t cw = _cellWidth, ch = _cellHeight;
    const double p = static_cast<double>(_dencity);
    double K, fx, fy;
    // The longer side shrinks by one point per step and the shorter one in proportion, so the
    // figures keep the cell's shape. A cell of 121 × 100 has fx = 1 and fy of about 0.826.
    if (cw > ch) {
        K = p * static_cast<double>(cw) * 0.5;
        fx = 1;
        fy = static_cast<double>(ch) / static_cast<double>(cw);
    } else {
        K = p * static_cast<double>(ch) * 0.5;
        fx = static_cast<double>(cw) / static_cast<double>(ch);
        fy = 1;
    }
    // The number of inward steps: p percent of half the longer side.
    const std::int64_t N = truncToInt64(K / 100.0);
    if (W < 0 || H < 0 || N < -1)
        return;

    // The figures' colours are the same in every cell.
    std::vector<QColor> colours;
    // Step −1 is one step larger than the cell, so it paints over the edges of neighbours already
    // drawn. Its scheme value is slightly negative, −1/53 for N = 53; the last step has value 1.
    for (std::int64_t k = -1; k <= N; ++k) {
        const double value = N != 0 ? static_cast<double>(k) / static_cast<double>(N) : 0.0;
        colours.push_back(computeSchemeColor(value, schemeKeyColor(), colorScheme()).toQColor());
    }

    // Columns and rows go on while a cell's far edge lies within the picture, so the
    // last ones may reach past it.
    std::int64_t x0 = 0, x1 = 0;
    // At least one column and one row are drawn. A width of 300 with cells of 121 gives three
    // columns, the last ending at 363.
    do {
        x1 = x0 + cw;
        std::int64_t y0 = 0, y1 = 0;
        do {
            y1 = y0 + ch;
            const double left = static_cast<double>(x0), right = static_cast<double>(x1);
            const double bottom = static_cast<double>(y0), top = static_cast<double>(y1);
            for (std::int64_t k = -1; k <= N; ++k) {
                const double kf = static_cast<double>(k);
                QPainterPath figure;
                figure.setFillRule(Qt::WindingFill);
                if (_idFigure == 0) {
                    // The inset applies on both sides, hence the factor 2. With N = 53 the
                    // innermost rectangle of a cell 121 wide is 121 + 1 − 106 = 16 wide.
                    figure.addRect(QRectF(left + kf * fx, bottom + kf * fy, static_cast<double>(cw) + 1 - 2 * kf * fx,
                                          static_cast<double>(ch) + 1 - 2 * kf * fy));
                } else {
                    // A band along the diagonal from the lower left to the upper right.
                    const QPointF P(left + kf * fx, top - kf * fy);
                    const QPointF Q(right - kf * fx, bottom + kf * fy);
                    figure.moveTo(P);
                    figure.lineTo(Q);
                    figure.lineTo(left, bottom);
                    figure.closeSubpath();
                    figure.moveTo(P);
                    figure.lineTo(Q);
                    figure.lineTo(right, top);
                    figure.closeSubpath();
                }
                // The list starts with step −1, so step k is found at index k + 1.
                GLIFStroke::fill(painter, figure, colours[static_cast<std::size_t>(k + 1)]);
            }
            y0 = y1;
        } while (static_cast<double>(y1) <= H);
        x0 = x1;
    } while (static_cast<double>(x1) <= W);
}
