/*
 * Fills the picture with a field of values from 0 to 1 and colours it by the chosen hue range.
 * Shape types 0 and 1 go to the recursive divideGrid(), the rest to the table-based
 * divideSinePlasma(). Both write the cached buffer column by column, pixel (x, y) at x * height +
 * y, through m_values and m_columnHeight, which have to be set first. While the buffer is still
 * valid the field is not computed again and just the colouring runs. Random numbers are taken one
 * after another, so the order of the calls shapes the picture.
 */
#include "GLIF_Plasma.h"

#include "GLIFColorScheme.h"
#include "GLIFParallel.h"
#include "GLIFRaster.h"

#include "foundation/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double randMax = 2147483647.0;

const GLIFInput plasmaInputs[] = {
    {"GLIFSmoothness", GLIFInput::Kind::Integer, 0, 10, 5},
    {"GLIFResolution", GLIFInput::Kind::Integer, 1, 20, 1},
    {"GLIFShapesType", GLIFInput::Kind::Integer, 0, 3, 0},
    {"GLIFColorRangeMin", GLIFInput::Kind::Real, 0.0, 1.0, 0.0},
    {"GLIFColorRangeMax", GLIFInput::Kind::Real, 0.0, 1.0, 0.28},
};

double unitClamped(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

GLIFInputTable GLIF_Plasma::inputs() const
{
    return plasmaInputs;
}

void GLIF_Plasma::readAttributes(const QVariantMap& attributes)
{
    // The two colour range inputs are not read here; the generators take them from colorRangeMin()
    // and colorRangeMax().
    _iSmoothness = readInteger(attributes, QStringLiteral("GLIFSmoothness"), 3);
    _dResolution = readInteger(attributes, QStringLiteral("GLIFResolution"), 5);
    _shapesType = readInteger(attributes, QStringLiteral("GLIFShapesType"), 0);
}

PicturePtr GLIF_Plasma::generate(std::int64_t width, std::int64_t height)
{
    if (_shapesType == 0 || _shapesType == 1)
        return plasmaGenerator(width, height);
    return plasmaSineGenerator(width, height);
}

PicturePtr GLIF_Plasma::plasmaGenerator(std::int64_t width, std::int64_t height)
{
    // Every pixel gets a value, whatever the resolution.
    QImage bitmap = GLIFRaster::makeBitmap(width, height, GLIFRaster::Start::Unset);
    std::vector<double>& values = valueBuffer();
    // The cached field is reused when no update is due and it holds one value per pixel.
    const bool compute = needsUpdateCashe() || values.size() != static_cast<std::size_t>(width * height);
    if (compute)
        values.assign(static_cast<std::size_t>(width * height), 0.0);
    // The four corners are drawn on every run, recolouring ones too.
    const int r1 = Random::rand();
    const int r2 = Random::rand();
    const int r3 = Random::rand();
    const int r4 = Random::rand();
    // With a resolution of 0 the halving in divideGrid() would go on practically without end.
    _dResolution = std::max<std::int64_t>(_dResolution, 1);
    if (compute) {
        m_values = values.data();
        m_columnHeight = height;
        const double w = static_cast<double>(width);
        const double h = static_cast<double>(height);
        divideGrid(0, 0, w, h, r1 / randMax, r2 / randMax, r3 / randMax, r4 / randMax, w, h);
        // The pointer leads into the vector's storage, which a later assign() may move, so it is
        // not kept beyond the run.
        m_values = nullptr;
    }
    GLIFRaster::colourise(bitmap, values, colorRangeMin(), colorRangeMax(), GLIFRaster::Unvalued::None);
    return GLIFRaster::picture(std::move(bitmap));
}

// The corners are (x, y), (x + w, y), (x + w, y + h), (x, y + h), y counting rows down.
void GLIF_Plasma::divideGrid(double x, double y, double w, double h, double c1, double c2, double c3, double c4,
                             double totalWidth, double totalHeight)
{
    const double middle = (c1 + c2 + c3 + c4) * 0.25;
    const double resolution = static_cast<double>(_dResolution);
    // Both sides have to fit, so a long picture is split further along its short side: 100 × 10 at
    // resolution 5 ends in cells of 3.125 × 0.3125.
    if (w <= resolution && h <= resolution) {
        const std::int64_t column = truncToInt64(x);
        const std::int64_t row = truncToInt64(y);
        // At resolution 1 a cell is at most one pixel wide and high, so no pixel is skipped; where
        // several cells fall into one pixel, the last one stays.
        if (resolution < 2) {
            m_values[column * m_columnHeight + row] = middle;
            return;
        }
        // A block can reach beyond its square; later cells overwrite earlier ones.
        const std::int64_t columnEnd = truncToInt64(std::min(x + resolution + 0.5, totalWidth));
        const std::int64_t rowEnd = truncToInt64(std::min(y + resolution + 0.5, totalHeight));
        // At resolution 5 a cell at x = 3.125 fills columns 3 to 7, as 3.125 + 5.5 = 8.625 is cut
        // to 8. The limit to the total size keeps the last blocks inside the buffer.
        for (std::int64_t c = column; c < columnEnd; ++c)
            std::fill(m_values + c * m_columnHeight + row, m_values + c * m_columnHeight + rowEnd, middle);
        return;
    }
    const double hw = w / 2;
    const double hh = h / 2;
    const double d = displace(hw + hh, totalWidth, totalHeight, _iSmoothness);
    const double e = unitClamped(middle + d);
    // Edge midpoints are plain averages without displacement, so two cells that share an edge get
    // the same values along it.
    const double e12 = (c1 + c2) / 2;
    const double e23 = (c2 + c3) / 2;
    const double e34 = (c3 + c4) / 2;
    const double e14 = (c1 + c4) / 2;
    // Each call passes its corners clockwise from the upper left. The calls draw random numbers,
    // so another order would give another picture from the same random sequence.
    divideGrid(x, y, hw, hh, c1, e12, e, e14, totalWidth, totalHeight);
    divideGrid(x + hw, y, hw, hh, e12, c2, e23, e, totalWidth, totalHeight);
    divideGrid(x + hw, y + hh, hw, hh, e, e23, c3, e34, totalWidth, totalHeight);
    divideGrid(x, y + hh, hw, hh, e14, e, e34, c4, totalWidth, totalHeight);
}

double GLIF_Plasma::displace(double span, double totalWidth, double totalHeight, std::int64_t smoothness)
{
    // The size of the half cell relative to the picture: 0.5 at the first split, 0.25 at the
    // second.
    const double f = span / (totalWidth + totalHeight);
    const double k = static_cast<double>(smoothness);
    if (_shapesType == 0) {
        const int r = Random::rand();
        // The displacement shrinks with the cells: smoothness 3 moves the centre by at most 0.75
        // at the first split and 0.375 at the second. A larger smoothness makes a rougher field.
        return (r / randMax - 0.5) * k * f;
    }
    if (_shapesType == 1) {
        const int r = Random::rand();
        const int q = Random::rand();
        // Here the cell size just shifts the phase of the sine, so the displacement stays within
        // ±0.5 but does not fade out in small cells.
        return std::sin(q / randMax - 0.5 + 2 * std::numbers::pi * k * f) * (r / randMax - 0.5);
    }
    return 0;
}

void GLIF_Plasma::fillSineTables(std::int64_t frequency)
{
    const double k = static_cast<double>(frequency);
    // The 512 steps make one full turn, so with a whole frequency the tables wrap without a jump.
    // Entries lie between 0 and 256: frequency 1 at i = 64 gives 237 in SIN and 109 in COS.
    for (int i = 0; i < 512; ++i) {
        const double a = i * (std::numbers::pi / 256);
        SIN[i] = truncToInt64((std::sin(k * a) + std::sin(2 * a)) * 64 + 128);
        COS[i] = truncToInt64((std::sin(k * a) - std::sin(2 * a)) * 64 + 128);
    }
}

PicturePtr GLIF_Plasma::plasmaSineGenerator(std::int64_t width, std::int64_t height)
{
    // Every pixel gets a value, whatever the resolution.
    QImage bitmap = GLIFRaster::makeBitmap(width, height, GLIFRaster::Start::Unset);
    std::vector<double>& values = valueBuffer();
    const bool compute = needsUpdateCashe() || values.size() != static_cast<std::size_t>(width * height);
    _dResolution = std::max<std::int64_t>(_dResolution, 1);
    if (compute) {
        values.assign(static_cast<std::size_t>(width * height), 0.0);
        // Unlike in plasmaGenerator(), a recolouring run draws no random numbers here.
        const int r1 = Random::rand();
        const int r2 = Random::rand();
        const int r3 = Random::rand();
        fillSineTables(_iSmoothness);
        m_values = values.data();
        m_columnHeight = height;
        divideSinePlasma(1, (r1 % 255) + 1, (r2 % 255) - 1, (r3 % 255) - 1, width, height);
        m_values = nullptr;
    }
    GLIFRaster::colourise(bitmap, values, colorRangeMin(), colorRangeMax(), GLIFRaster::Unvalued::None);
    return GLIFRaster::picture(std::move(bitmap));
}

// Row y starts from the phases p + 3y and q − 2y, so rows are independent and are
// computed in parallel. Every table index is taken modulo 512 (the low 9 bits, also of
// negative numbers). A run of R pixels takes one value; each row also writes the buffer,
// whatever the resolution, so that recolouring finds every value.
void GLIF_Plasma::divideSinePlasma(std::int64_t p, std::int64_t q, std::int64_t a3, std::int64_t a4,
                                   std::int64_t width, std::int64_t height)
{
    const std::int64_t resolution = _dResolution;
    double* const values = m_values;
    const std::int64_t columnHeight = m_columnHeight;
    const auto& sine = SIN;
    const auto& cosine = COS;
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, height, 32), [&](const tbb::blocked_range<std::int64_t>& rows) {
        for (std::int64_t y = rows.begin(); y != rows.end(); ++y) {
            const std::int64_t rowP = (p + 3 * y) & 511;
            const std::int64_t rowQ = (q - 2 * y) & 511;
            const std::int64_t base = cosine[rowP] + cosine[rowQ] + 200 - sine[(rowP + rowQ) & 511];
            std::int64_t u = rowQ + a3;
            std::int64_t v = a4 - rowQ;
            for (std::int64_t x = 0; x < width; x += resolution) {
                // Steps scaled by the run length keep the pattern the same size at every
                // resolution.
                u += 2 * resolution;
                v -= resolution;
                // With all five table entries at their middle, 128, the sum is 3 * 128 + 200 - 2 *
                // 128 = 328, a value of about 0.43. Extreme entries give sums from -312 to 968,
                // hence the clamping.
                const double value = unitClamped(static_cast<double>(sine[u & 511] + base - cosine[v & 511]) / 760);
                const std::int64_t end = std::min(x + resolution, width);
                for (std::int64_t c = x; c < end; ++c)
                    values[c * columnHeight + y] = value;
            }
        }
    });
}
