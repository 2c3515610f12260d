#include "GLIF_Cafel.h"

#include "GLIFColorScheme.h"
#include "GLIFParallel.h"
#include "GLIFPixelCanvas.h"
#include "GLIFRaster.h"

#include "foundation/Random.h"

#include <QDebug>

#pragma push_macro("emit")
#undef emit
#include <tbb/parallel_reduce.h>
#pragma pop_macro("emit")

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

    // The last pass whose circle covers the pixel whole: the circle's edge, seen from the
    // pixel, is nearly straight, and covers the pixel whole when it passes at least
    // `reach` beyond the pixel's centre (0.5 when the edge runs along the pixel's sides,
    // up to 0.71 when it runs along its diagonal). −1 for none.
    std::int64_t lastCirclePass(double d, double reach) const
    {
        if (static_cast<double>(r0_) < d + reach)
            return -1;
        std::int64_t pass = std::min(truncToInt64((static_cast<double>(r0_) - d - reach) / static_cast<double>(q_)), count_ - 1);
        while (pass + 1 < count_ && static_cast<double>(radius(pass + 1)) >= d + reach)
            ++pass;
        while (pass >= 0 && static_cast<double>(radius(pass)) < d + reach)
            --pass;
        return pass;
    }
    std::int64_t count() const { return count_; }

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

// How much of a pixel lies inside a straight edge at the signed distance s from its
// centre (positive: the centre is inside), the edge's normal (a, b) folded to a ≥ b ≥ 0.
double edgeCover(double s, double a, double b)
{
    const double reach = (a + b) / 2;
    if (s >= reach)
        return 1;
    if (s <= -reach)
        return 0;
    if (b < 1e-12)
        return s + 0.5;
    const double flat = (a - b) / 2;
    if (std::fabs(s) <= flat)
        return 0.5 + s / a;
    const double corner = (reach - std::fabs(s)) * (reach - std::fabs(s)) / (2 * a * b);
    return s > 0 ? 1 - corner : corner;
}

// A circle's edge covers a pixel in part; the figures that cover it in part after the
// last one that covers it whole are laid over that one in their drawing order.
std::uint32_t circlePixel(std::int64_t px, std::int64_t py, const std::vector<Figure>& figures, const Passes& passes,
                          std::vector<double>& distances, std::vector<std::int64_t>& lastPasses,
                          std::vector<double>& normals)
{
    const double cx = static_cast<double>(px) + 0.5;
    const double cy = static_cast<double>(py) + 0.5;
    std::int64_t bestPass = -1;
    std::size_t best = 0;
    for (std::size_t j = 0; j < figures.size(); ++j) {
        const double dx = std::fabs(cx - static_cast<double>(figures[j].x));
        const double dy = std::fabs(cy - static_cast<double>(figures[j].y));
        const double d = std::sqrt(dx * dx + dy * dy);
        const double a = d > 0 ? std::max(dx, dy) / d : 1;
        const double b = d > 0 ? std::min(dx, dy) / d : 0;
        distances[j] = d;
        normals[2 * j] = a;
        normals[2 * j + 1] = b;
        lastPasses[j] = passes.lastCirclePass(d, (a + b) / 2);
        if (lastPasses[j] >= 0 && lastPasses[j] >= bestPass) {
            bestPass = lastPasses[j];
            best = j;
        }
    }
    double colour[4] = {0, 0, 0, 0};
    if (bestPass >= 0)
        for (int c = 0; c < 4; ++c)
            colour[c] = static_cast<double>((figures[best].pixel >> (8 * c)) & 0xff);
    // A figure covers the pixel in part in at most the two passes after its last whole
    // cover (the edge's reach is below 0.71 and the passes at least 1 apart).
    for (std::int64_t pass = std::max<std::int64_t>(bestPass, 0); pass <= bestPass + 2 && pass < passes.count(); ++pass)
        for (std::size_t j = pass == bestPass ? best + 1 : 0; j < figures.size(); ++j) {
            if (pass <= lastPasses[j] || pass > lastPasses[j] + 2)
                continue;
            const double cover = edgeCover(static_cast<double>(passes.radius(pass)) - distances[j], normals[2 * j],
                                           normals[2 * j + 1]);
            if (cover <= 0)
                continue;
            for (int c = 0; c < 4; ++c)
                colour[c] = cover * static_cast<double>((figures[j].pixel >> (8 * c)) & 0xff) + (1 - cover) * colour[c];
        }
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
    std::uint8_t* const bits = mosaic.bits();
    const qsizetype stride = mosaic.bytesPerLine();
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, height, 8), [&](const tbb::blocked_range<std::int64_t>& rows) {
        std::vector<double> distances(figures.size());
        std::vector<std::int64_t> lastPasses(figures.size());
        std::vector<double> normals(2 * figures.size());
        for (std::int64_t row = rows.begin(); row != rows.end(); ++row) {
            // Drawing coordinates count y upwards from the bottom row.
            const std::int64_t py = height - 1 - row;
            auto* const line = reinterpret_cast<std::uint32_t*>(bits + row * stride);
            for (std::int64_t px = 0; px < width; ++px)
                line[px] = squares ? squarePixel(px, py, figures, passes)
                                   : circlePixel(px, py, figures, passes, distances, lastPasses, normals);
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
