// Cell effects: square and hexagonal pixelation, crystals and dots from a jittered lattice.
// Each cell takes the picture's colour point-sampled at one position.
#include "imaging/CIKernel.h"
#include "imaging/filters/BlurStylizeSupport.h"
#include "imaging/filters/StylizeKernels.h"

namespace imaging::stylize {

using namespace blurstylize;

namespace {

struct CellParams {
    double cx = 150, cy = 150, size = 8;
};

double boundedCoordinate(double v)
{
    return std::clamp(v, -1e12, 1e12);
}

// The region a cell effect reads for a destination: the cells it touches, and for
// jittered lattices their neighbours.
template <int reach>
QRectF cellRegion(int, const QRectF& r, const CellParams& p)
{
    const double g = p.size * (reach + 0.5) + 1;
    return r.adjusted(-g, -g, g, g);
}

template <class CellOf>
void forEachCell(const CIKernelTile& t, CellOf&& cellOf)
{
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        CIPixel* out = t.row(y);
        for (int x = t.rect.x0; x < t.rect.x1; ++x)
            out[x - t.rect.x0] = cellOf(x + 0.5, y + 0.5);
    }
}

void pixellateTile(const CIKernelTile& t, const CellParams& p)
{
    const CISamplerView& s = t.sampler(0);
    forEachCell(t, [&](double x, double y) {
        return s.sample(p.cx + p.size * std::round((x - p.cx) / p.size), p.cy + p.size * std::round((y - p.cy) / p.size));
    });
}

void hexagonTile(const CIKernelTile& t, const CellParams& p)
{
    const CISamplerView& s = t.sampler(0);
    const double rowStep = p.size * std::sqrt(3.0) / 2.0;
    forEachCell(t, [&](double x, double y) {
        const double u = x - p.cx, v = y - p.cy;
        const std::int64_t j0 = cellIndex(v / rowStep);
        double bestX = 0, bestY = 0, best = INFINITY;
        for (std::int64_t j = j0; j <= j0 + 1; ++j) {
            const double shift = (j & 1) ? p.size / 2.0 : 0.0;
            const double cx = shift + p.size * std::round((u - shift) / p.size), cy = double(j) * rowStep;
            const double d = (u - cx) * (u - cx) + (v - cy) * (v - cy);
            if (d < best) {
                best = d;
                bestX = cx;
                bestY = cy;
            }
        }
        return s.sample(p.cx + bestX, p.cy + bestY);
    });
}

// The seed of lattice cell (i, j): its lattice point moved by up to half a cell each way.
inline void seedOf(const CellParams& p, std::int64_t i, std::int64_t j, std::uint64_t salt, double& sx, double& sy)
{
    double u, v;
    cellJitter(i, j, salt, u, v);
    sx = p.cx + p.size * (double(i) + u - 0.5);
    sy = p.cy + p.size * (double(j) + v - 0.5);
}

constexpr std::uint64_t kCrystalSalt = 0x243F6A8885A308D3ull;
constexpr std::uint64_t kDotSalt = 0x13198A2E03707344ull;

// The seeds of the cells a tile can reach, with the colour sampled at each, computed once
// per tile. A seed lies within half a cell of its lattice point, so the nearest one to any
// position is among the 5 x 5 cells around the cell the position falls in.
class SeedTable {
public:
    SeedTable(const CIKernelTile& t, const CellParams& p, std::uint64_t salt) : m_p(p)
    {
        m_i0 = cellOf(t.rect.x0 + 0.5, p.cx) - 2;
        m_j0 = cellOf(t.rect.y0 + 0.5, p.cy) - 2;
        m_cols = int(cellOf(t.rect.x1 - 0.5, p.cx) + 2 - m_i0 + 1);
        const int rows = int(cellOf(t.rect.y1 - 0.5, p.cy) + 2 - m_j0 + 1);
        m_seeds = Scratch<Seed>(std::size_t(m_cols) * std::size_t(rows));
        const CISamplerView& s = t.sampler(0);
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < m_cols; ++i) {
                Seed& seed = m_seeds.data()[std::ptrdiff_t(j) * m_cols + i];
                seedOf(p, m_i0 + i, m_j0 + j, salt, seed.x, seed.y);
                seed.color = s.sample(seed.x, seed.y);
            }
    }

    std::int64_t cellOf(double v, double c) const { return cellIndex((v - c) / m_p.size + 0.5); }

    // The nearest seed to the pixel centre (x, y) and its squared distance.
    const CIPixel& nearest(double x, double y, double& dist2) const
    {
        const int ci = int(cellOf(x, m_p.cx) - m_i0), cj = int(cellOf(y, m_p.cy) - m_j0);
        const Seed* best = nullptr;
        dist2 = INFINITY;
        for (int j = cj - 2; j <= cj + 2; ++j) {
            const Seed* row = m_seeds.data() + std::ptrdiff_t(j) * m_cols;
            for (int i = ci - 2; i <= ci + 2; ++i) {
                const double d = (row[i].x - x) * (row[i].x - x) + (row[i].y - y) * (row[i].y - y);
                if (d < dist2) {
                    dist2 = d;
                    best = row + i;
                }
            }
        }
        return best ? best->color : m_none;
    }

private:
    struct Seed {
        double x, y;
        CIPixel color;
    };
    CellParams m_p;
    std::int64_t m_i0 = 0, m_j0 = 0;
    int m_cols = 0;
    Scratch<Seed> m_seeds;
    CIPixel m_none{};
};

void crystalTile(const CIKernelTile& t, const CellParams& p)
{
    const SeedTable seeds(t, p, kCrystalSalt);
    forEachCell(t, [&](double x, double y) {
        double d;
        return seeds.nearest(x, y, d);
    });
}

void pointTile(const CIKernelTile& t, const CellParams& p)
{
    const SeedTable seeds(t, p, kDotSalt);
    forEachCell(t, [&](double x, double y) {
        double d;
        const CIPixel& c = seeds.nearest(x, y, d);
        const float cover = pixelmath::clamp01(float(p.size - std::sqrt(d) + 0.5));
        return cover > 0.0f ? c * cover : CIPixel{};
    });
}

using Kernel = CIKernel<CellParams>;
using Reads = Kernel::Reads;
// Each effect in two forms: large cells read their input all over, so it is rendered once.
const Kernel kPixellate("pixellate", pixellateTile, cellRegion<0>);
const Kernel kPixellateWide("pixellateWide", pixellateTile, cellRegion<0>, Reads::WholeInputs);
const Kernel kHexagon("hexagonalPixellate", hexagonTile, cellRegion<1>);
const Kernel kHexagonWide("hexagonalPixellateWide", hexagonTile, cellRegion<1>, Reads::WholeInputs);
const Kernel kCrystal("crystallize", crystalTile, cellRegion<3>);
const Kernel kCrystalWide("crystallizeWide", crystalTile, cellRegion<3>, Reads::WholeInputs);
const Kernel kPoint("pointillize", pointTile, cellRegion<3>);
const Kernel kPointWide("pointillizeWide", pointTile, cellRegion<3>, Reads::WholeInputs);

// An infinite input cannot be rendered whole: it is always read by region.
CIImagePtr applyCells(const Kernel& narrow, const Kernel& wide, const QRectF& extent, const CISampler& sampler,
                      const CellParams& p)
{
    const bool whole = p.size > 32 && !CIRectIsInfinite(sampler.image()->extent());
    return (whole ? wide : narrow).apply(extent, {sampler}, p);
}

CellParams cellParams(double cx, double cy, double size)
{
    return {boundedCoordinate(cx), boundedCoordinate(cy), std::clamp(size, 1.0, kMaxCellSize)};
}

// The extent grown outwards to whole cells whose centres lie on the lattice through c.
double cellEdgeBelow(double v, double c, double s)
{
    return c + s * (std::floor((v - c) / s - 0.5) + 0.5);
}
double cellEdgeAbove(double v, double c, double s)
{
    return c + s * (std::ceil((v - c) / s - 0.5) + 0.5);
}

} // namespace

CIImagePtr pixellate(const CIImagePtr& image, double cx, double cy, double scale)
{
    const CellParams p = cellParams(cx, cy, scale);
    QRectF e = image->extent();
    if (!CIRectIsInfinite(e)) {
        const double x0 = cellEdgeBelow(e.x(), p.cx, p.size), x1 = cellEdgeAbove(e.x() + e.width(), p.cx, p.size);
        const double y0 = cellEdgeBelow(e.y(), p.cy, p.size), y1 = cellEdgeAbove(e.y() + e.height(), p.cy, p.size);
        e = QRectF(x0, y0, x1 - x0, y1 - y0);
    }
    return applyCells(kPixellate, kPixellateWide, e, CISampler(image, CISampler::Filter::Nearest), p);
}

CIImagePtr hexagonalPixellate(const CIImagePtr& image, double cx, double cy, double scale)
{
    return applyCells(kHexagon, kHexagonWide, image->extent(),
                      CISampler(image, CISampler::Filter::Nearest, CISampler::Wrap::Clamp), cellParams(cx, cy, scale));
}

CIImagePtr crystallize(const CIImagePtr& image, double cx, double cy, double radius)
{
    return applyCells(kCrystal, kCrystalWide, image->extent(),
                      CISampler(image, CISampler::Filter::Nearest, CISampler::Wrap::Clamp), cellParams(cx, cy, radius));
}

CIImagePtr pointillize(const CIImagePtr& image, double cx, double cy, double radius)
{
    return applyCells(kPoint, kPointWide, image->extent(),
                      CISampler(image, CISampler::Filter::Nearest, CISampler::Wrap::Clamp), cellParams(cx, cy, radius));
}

} // namespace imaging::stylize
