// "CIFNetDistortion": every pixel is read from a position moved by a cosine of x and a sine
// of y, kept inside the picture one unit away from its edges.
#include "OwnFilters.h"
#include "OwnFilterSupport.h"

#include "imaging/CIContext.h"
#include "imaging/CIKernel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct Net {
    double a = 0, b = 0;            // amplitudes along x and y
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0; // where the read positions are kept
    // The read x of every pixel column of the picture, from column `firstColumn` on: every row
    // moves its columns alike, so the cosines are worked out once per picture.
    std::shared_ptr<const std::vector<double>> columns;
    int firstColumn = 0;
};

void multiplyEffect(const CIWarpSpan& s, const Net& p)
{
    const double y = s.y + 0.5;
    const double sy = std::clamp(y + p.b * std::sin(y), p.y0, p.y1);
    const std::vector<double>& columns = *p.columns;
    const int last = p.firstColumn + int(columns.size());
    for (int i = 0; i < s.count; ++i) {
        const int column = s.x + i;
        double sx;
        if (column >= p.firstColumn && column < last) {
            sx = columns[std::size_t(column - p.firstColumn)];
        } else {
            const double x = column + 0.5;
            sx = std::clamp(x + p.a * std::cos(x), p.x0, p.x1);
        }
        s.source[i] = {sx, sy};
    }
}

// The read x of the columns of a finite extent no wider than any render (none otherwise: those
// columns are worked out as they are read).
std::shared_ptr<const std::vector<double>> readColumns(const QRectF& extent, const Net& p, int& firstColumn)
{
    auto columns = std::make_shared<std::vector<double>>();
    firstColumn = 0;
    if (CIRectIsFinite(extent) && !CIRectIsInfinite(extent) && extent.width() <= double(CIContext::kMaxRenderSide)) {
        firstColumn = int(std::floor(extent.left()));
        const int end = int(std::ceil(extent.right()));
        columns->reserve(std::size_t(std::max(0, end - firstColumn)));
        for (int column = firstColumn; column < end; ++column) {
            const double x = column + 0.5;
            columns->push_back(std::clamp(x + p.a * std::cos(x), p.x0, p.x1));
        }
    }
    return columns;
}

QRectF netRegion(const QRectF& destination, const Net& p)
{
    const double m = std::max(std::abs(p.a), std::abs(p.b)) + 1.0;
    return destination.adjusted(-m, -m, m, m);
}

const CIWarpKernel<Net> kNet("multiplyEffect", multiplyEffect, netRegion);

// The band of read positions along one side: one unit in from each edge. A side shorter than
// two units has no such band and is read at its middle; an unbounded side is not limited.
void band(double origin, double length, double& lo, double& hi)
{
    if (!std::isfinite(origin) || !std::isfinite(length) || length >= double(imaging::kMaxPixelCoordinate)) {
        lo = -std::numeric_limits<double>::infinity();
        hi = std::numeric_limits<double>::infinity();
    } else if (length < 2.0) {
        lo = hi = origin + length / 2.0;
    } else {
        lo = origin + 1.0;
        hi = origin + length - 1.0;
    }
}

class NetDistortion final : public CIFilter {
public:
    using CIFilter::CIFilter;

    CIImagePtr outputImage() const override
    {
        const CIFilterValues in = values();
        const CIImagePtr image = in.image(kCIInputImageKey);
        if (!image)
            return nullptr;
        const QRectF extent = image->extent();
        Net net;
        net.a = in.number(QStringLiteral("inputWidth"));
        net.b = in.number(QStringLiteral("inputHeight"));
        band(extent.x(), extent.width(), net.x0, net.x1);
        band(extent.y(), extent.height(), net.y0, net.y1);
        net.columns = readColumns(extent, net, net.firstColumn);
        return kNet.apply(extent, CISampler(image), net);
    }
};

} // namespace

namespace OwnFilters {

void registerNetDistortion()
{
    static const bool registered = ownfilters::registerFilter<NetDistortion>(
        {
            .name = QStringLiteral("CIFNetDistortion"),
            .inputs = {CIFilterInput::image(), ownfilters::scalar("inputWidth", "Width", 0, 20, 7),
                       ownfilters::scalar("inputHeight", "Height", 0, 20, 5)},
        },
        ownfilters::classAttributes(QStringLiteral("Net Distortion Filter")));
    (void)registered;
}

} // namespace OwnFilters
