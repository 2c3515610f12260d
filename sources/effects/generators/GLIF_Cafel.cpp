#include "GLIF_Cafel.h"

#include "GLIFColorScheme.h"
#include "GLIFParallel.h"
#include "GLIFPixelCanvas.h"
#include "GLIFRaster.h"

#include "foundation/Random.h"

#include <QDebug>

#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

// The two background keys are input keys without a description; nothing draws a background.
const GLIFInput cafelInputs[] = {
    {"GLIFQuantity", GLIFInput::Kind::Integer, 20, 100, 20},
    {"GLIFQuality", GLIFInput::Kind::Integer, 1, 10, 1},
    {"GLIFIdFigure", GLIFInput::Kind::Integer, 0, 1, 1},
    {"GLIFColorScheme", GLIFInput::Kind::Integer, 0, 20, 2},
    {"GLIFSchemeKeyColor", GLIFInput::Kind::Real, 0.0, 1.0, 0.35},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 0, 0, 0, GLIFInput::Described::No},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0, GLIFInput::Described::No},
};

// The figures of one kept centre as the passes draw them.
struct Figure {
    std::int64_t x, y;
    std::uint32_t pixel;
};

// The passes draw every figure at the radii R0, R0 − q, R0 − 2q, … while above 0, centre
// after centre. A pixel ends in the colour of the last figure that covers it: the one of
// the latest pass, and within it the latest centre. Working that out per pixel and centre
// gives the picture without painting the passes one over the other.
class Passes {
public:
    Passes(std::int64_t firstRadius, std::int64_t quality)
        : r0_(firstRadius), q_(quality), count_((firstRadius + quality - 1) / quality)
    {
    }
    std::int64_t radius(std::int64_t pass) const { return r0_ - pass * q_; }

    // The last pass whose square covers the pixel (px, py): the square of radius R about
    // (x, y) covers columns x − R … x + R − 1 and rows y − R … y + R − 1. −1 for none.
    std::int64_t lastSquarePass(std::int64_t px, std::int64_t py, const Figure& figure) const
    {
        const std::int64_t across = std::max(figure.x - px, px - figure.x + 1);
        const std::int64_t up = std::max(figure.y - py, py - figure.y + 1);
        const std::int64_t needed = std::max(across, up);
        return needed <= r0_ ? (r0_ - needed) / q_ : -1;
    }

    // The last pass whose circle covers the pixel whole, with the centre of the pixel at the
    // distance d; its circle covers the pixel whole when R ≥ d + 0.5 and in part, by
    // R − d + 0.5, when less. −1 for none.
    std::int64_t lastCirclePass(double d) const
    {
        if (static_cast<double>(r0_) < d + 0.5)
            return -1;
        std::int64_t pass = std::min(truncToInt64((static_cast<double>(r0_) - d - 0.5) / static_cast<double>(q_)), count_ - 1);
        while (pass + 1 < count_ && static_cast<double>(radius(pass + 1)) >= d + 0.5)
            ++pass;
        while (pass >= 0 && static_cast<double>(radius(pass)) < d + 0.5)
            --pass;
        return pass;
    }
    // How much of the pixel at distance d the circle of that pass covers (0 … 1).
    double circleCover(std::int64_t pass, double d) const
    {
        if (pass < 0 || pass >= count_)
            return 0;
        return std::clamp(static_cast<double>(radius(pass)) - d + 0.5, 0.0, 1.0);
    }

private:
    std::int64_t r0_, q_, count_;
};

std::uint32_t squarePixel(std::int64_t px, std::int64_t py, const std::vector<Figure>& figures, const Passes& passes)
{
    std::int64_t bestPass = -1;
    std::uint32_t pixel = 0;
    for (const Figure& figure : figures) {
        const std::int64_t pass = passes.lastSquarePass(px, py, figure);
        if (pass >= 0 && pass >= bestPass) {
            bestPass = pass;
            pixel = figure.pixel;
        }
    }
    return pixel;
}

// A circle's edge covers a pixel in part; the covering figures that come after the last
// whole cover are laid over it in their drawing order.
std::uint32_t circlePixel(std::int64_t px, std::int64_t py, const std::vector<Figure>& figures, const Passes& passes,
                          std::vector<double>& distances, std::vector<std::int64_t>& lastPasses)
{
    const double cx = static_cast<double>(px) + 0.5;
    const double cy = static_cast<double>(py) + 0.5;
    std::int64_t bestPass = -1;
    std::size_t best = 0;
    for (std::size_t j = 0; j < figures.size(); ++j) {
        const double dx = cx - static_cast<double>(figures[j].x);
        const double dy = cy - static_cast<double>(figures[j].y);
        distances[j] = std::sqrt(dx * dx + dy * dy);
        lastPasses[j] = passes.lastCirclePass(distances[j]);
        if (lastPasses[j] >= 0 && lastPasses[j] >= bestPass) {
            bestPass = lastPasses[j];
            best = j;
        }
    }
    double colour[4] = {0, 0, 0, 0};
    if (bestPass >= 0)
        for (int c = 0; c < 4; ++c)
            colour[c] = static_cast<double>((figures[best].pixel >> (8 * c)) & 0xff);
    const auto layOver = [&](const Figure& figure, double cover) {
        if (cover <= 0)
            return;
        for (int c = 0; c < 4; ++c)
            colour[c] = cover * static_cast<double>((figure.pixel >> (8 * c)) & 0xff) + (1 - cover) * colour[c];
    };
    // In the pass of the last whole cover, the later centres that cover the pixel in part;
    // then in the next pass every centre that does.
    for (std::size_t j = bestPass >= 0 ? best + 1 : 0; j < figures.size(); ++j)
        if (lastPasses[j] + 1 == std::max<std::int64_t>(bestPass, 0))
            layOver(figures[j], passes.circleCover(lastPasses[j] + 1, distances[j]));
    if (bestPass >= 0)
        for (std::size_t j = 0; j <= best; ++j)
            if (lastPasses[j] == bestPass)
                layOver(figures[j], passes.circleCover(bestPass + 1, distances[j]));
    std::uint32_t pixel = 0;
    for (int c = 0; c < 4; ++c)
        pixel |= static_cast<std::uint32_t>(std::lround(colour[c])) << (8 * c);
    return pixel;
}

} // namespace

GLIFInputTable GLIF_Cafel::inputs() const
{
    return cafelInputs;
}

void GLIF_Cafel::readAttributes(const QVariantMap& attributes)
{
    _quantity = readInteger(attributes, QStringLiteral("GLIFQuantity"), 10);
    _quality = readInteger(attributes, QStringLiteral("GLIFQuality"), 1);
    _idFigure = readInteger(attributes, QStringLiteral("GLIFIdFigure"), 0);
}

bool GLIF_Cafel::drawCanvas(QPainter& painter, std::int64_t width, std::int64_t height)
{
    const QImage mosaic = cafelGenerator(width, height, _quantity, _size, _quality, _idFigure);
    if (mosaic.isNull())
        return false;
    GLIFPixelCanvas::drawBitmap(painter, mosaic);
    return true;
}

void GLIF_Cafel::placeCentres(std::int64_t width, std::int64_t height, std::int64_t quantity, std::int64_t quality)
{
    _centres.assign(static_cast<std::size_t>(std::max<std::int64_t>(quantity, 0)), Centre{0, 0, 0});
    const std::int64_t spacing = (quality + 3) * (quality + 3);
    for (std::size_t k = 0; k < _centres.size(); ++k) {
        const int drawX = Random::rand();
        const std::int64_t x = drawX % width;
        const int drawY = Random::rand();
        const std::int64_t y = drawY % height;
        // The centre just before is not compared.
        bool rejected = false;
        for (std::size_t j = 0; j + 1 < k && !rejected; ++j) {
            const Centre& earlier = _centres[j];
            if (earlier.rejected())
                continue;
            const std::int64_t dx = x - earlier.x;
            const std::int64_t dy = y - earlier.y;
            rejected = dx * dx + dy * dy <= spacing;
        }
        if (rejected) {
            _centres[k] = {-1, -1, -1};
            continue;
        }
        const int colour = Random::rand();
        _centres[k] = {x, y, colour};
    }
}

QImage GLIF_Cafel::cafelGenerator(std::int64_t width, std::int64_t height, std::int64_t quantity, std::int64_t,
                                  std::int64_t quality, std::int64_t figure)
{
    if (quantity >= maximumQuantity) {
        qWarning("GLIF_Cafel: Error! Too many of spheres!");
        quantity = _quantity = maximumQuantity;
    }
    placeCentres(width, height, quantity, quality);

    std::vector<Figure> figures;
    for (const Centre& centre : _centres)
        if (!centre.rejected()) {
            const GLIFColor colour =
                computeSchemeColor(static_cast<double>(centre.colour) / 2147483647.0, schemeKeyColor(), colorScheme());
            figures.push_back({centre.x, centre.y, GLIFPixelCanvas::packedPixel(colour.toQColor())});
        }
    const std::int64_t gap = largestGap(_centres, width, height);
    const std::int64_t firstRadius = truncToInt64(std::sqrt(static_cast<double>(gap))) + 1;
    const Passes passes(firstRadius, std::max<std::int64_t>(quality, 1));

    QImage mosaic = GLIFRaster::makeBitmap(width, height, GLIFRaster::Start::Unset);
    if (mosaic.isNull())
        return {};
    const bool squares = figure == 1;
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, height, 8), [&](const tbb::blocked_range<std::int64_t>& rows) {
        std::vector<double> distances(figures.size());
        std::vector<std::int64_t> lastPasses(figures.size());
        for (std::int64_t row = rows.begin(); row != rows.end(); ++row) {
            // Drawing coordinates count y upwards from the bottom row.
            const std::int64_t py = height - 1 - row;
            auto* const line = reinterpret_cast<std::uint32_t*>(mosaic.scanLine(static_cast<int>(row)));
            for (std::int64_t px = 0; px < width; ++px)
                line[px] = squares ? squarePixel(px, py, figures, passes)
                                   : circlePixel(px, py, figures, passes, distances, lastPasses);
        }
    });
    return mosaic;
}

// Per row, the squared distance to the nearest centre is the lower envelope of one
// parabola (x − xk)² + gk per column xk that holds centres, gk the squared vertical
// distance to the nearest centre in that column: O(width) per row instead of one
// distance per pixel and centre.
std::int64_t GLIF_Cafel::largestGap(const std::vector<Centre>& centres, std::int64_t width, std::int64_t height)
{
    const std::int64_t cap = width * height;
    std::map<std::int64_t, std::vector<std::int64_t>> rowsByColumn;
    for (const Centre& centre : centres)
        if (!centre.rejected())
            rowsByColumn[centre.x].push_back(centre.y);
    if (rowsByColumn.empty())
        return cap;
    std::vector<std::int64_t> columns;
    std::vector<std::vector<std::int64_t>> rows;
    for (auto& [column, ys] : rowsByColumn) {
        columns.push_back(column);
        rows.push_back(std::move(ys));
    }
    const std::size_t m = columns.size();
    return tbb::parallel_reduce(
        tbb::blocked_range<std::int64_t>(0, height, 16), std::int64_t{0},
        [&](const tbb::blocked_range<std::int64_t>& range, std::int64_t largest) {
            std::vector<std::int64_t> g(m);
            std::vector<std::size_t> envelope(m);
            std::vector<double> starts(m + 1);
            for (std::int64_t py = range.begin(); py != range.end(); ++py) {
                for (std::size_t k = 0; k < m; ++k) {
                    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
                    for (std::int64_t y : rows[k])
                        nearest = std::min(nearest, (py - y) * (py - y));
                    g[k] = nearest;
                }
                const auto value = [&](std::size_t k, std::int64_t x) {
                    return (x - columns[k]) * (x - columns[k]) + g[k];
                };
                const auto meet = [&](std::size_t a, std::size_t b) {
                    const double fa = static_cast<double>(g[a] + columns[a] * columns[a]);
                    const double fb = static_cast<double>(g[b] + columns[b] * columns[b]);
                    return (fb - fa) / static_cast<double>(2 * (columns[b] - columns[a]));
                };
                std::size_t top = 0;
                envelope[0] = 0;
                starts[0] = -std::numeric_limits<double>::infinity();
                starts[1] = std::numeric_limits<double>::infinity();
                for (std::size_t k = 1; k < m; ++k) {
                    double s = meet(envelope[top], k);
                    while (top > 0 && s <= starts[top]) {
                        --top;
                        s = meet(envelope[top], k);
                    }
                    ++top;
                    envelope[top] = k;
                    starts[top] = s;
                    starts[top + 1] = std::numeric_limits<double>::infinity();
                }
                std::size_t k = 0;
                for (std::int64_t px = 0; px < width; ++px) {
                    while (starts[k + 1] < static_cast<double>(px))
                        ++k;
                    largest = std::max(largest, std::min(cap, value(envelope[k], px)));
                }
            }
            return largest;
        },
        [](std::int64_t a, std::int64_t b) { return std::max(a, b); });
}
