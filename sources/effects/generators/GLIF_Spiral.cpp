#include "GLIF_Spiral.h"

#include "GLIFColorScheme.h"
#include "GLIFParallel.h"
#include "GLIFRaster.h"

#include "foundation/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const GLIFInput spiralInputs[] = {
    {"GLIFFactor", GLIFInput::Kind::Real, -20.0, 20.0, 1.41},
    {"GLIFRandomWind", GLIFInput::Kind::Real, -50.0, 50.0, 11.76},
    {"GLIFCurvature", GLIFInput::Kind::Integer, 0, 10, 0},
    {"GLIFColorRangeMin", GLIFInput::Kind::Real, 0.0, 1.0, 0.02},
    {"GLIFColorRangeMax", GLIFInput::Kind::Real, 0.0, 1.0, 0.59},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 0},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, 0xffffffff},
};

constexpr double pi = std::numbers::pi;

} // namespace

GLIFInputTable GLIF_Spiral::inputs() const
{
    return spiralInputs;
}

void GLIF_Spiral::readAttributes(const QVariantMap& attributes)
{
    _fFactor = readDouble(attributes, QStringLiteral("GLIFFactor"), 1.0);
    _fRandomWind = readDouble(attributes, QStringLiteral("GLIFRandomWind"), 1.5);
    _iCurvature = readInteger(attributes, QStringLiteral("GLIFCurvature"), 0);
}

PicturePtr GLIF_Spiral::generate(std::int64_t width, std::int64_t height)
{
    std::vector<double>& values = valueBuffer();
    if (needsUpdateCashe() || values.size() != static_cast<std::size_t>(width * height))
        computeRings(width, height);
    // Pixels no ring reaches show the background, or stay transparent without one.
    QImage bitmap = GLIFRaster::makeBitmap(width, height, GLIFRaster::Start::Unset);
    GLIFRaster::colourise(bitmap, values, colorRangeMin(), colorRangeMax(), GLIFRaster::Unvalued::AboveOne,
                          GLIFRaster::backgroundPixel(*this));
    return GLIFRaster::picture(bitmap);
}

// Ring r sets the pixels at r ± 0.71 from the centre (each coordinate is rounded), so only
// neighbouring rings ever set the same pixel, and there the later ring wins. The phases
// are worked out first, in ring order with their one draw each; then the even rings are
// drawn in parallel, and after them the odd rings, which skip the pixels that the next
// (even) ring has set: every pixel ends with the value that drawing ring after ring gives.
void GLIF_Spiral::computeRings(std::int64_t width, std::int64_t height)
{
    std::vector<double>& values = valueBuffer();
    values.assign(static_cast<std::size_t>(width * height), GLIFRaster::noValueMarker());
    const std::int64_t cx = width / 2;
    const std::int64_t cy = height / 2;
    const std::int64_t rho = std::min(cx, cy);
    if (rho <= 1)
        return;

    const double f = _fFactor;
    const double wind = _fRandomWind;
    const double kappa = static_cast<double>(f > 0 ? _iCurvature : -_iCurvature);
    const double drho = static_cast<double>(rho);
    std::vector<double> phases(static_cast<std::size_t>(rho));
    double phi = 0;
    for (std::int64_t r = 1; r < rho; ++r) {
        phases[static_cast<std::size_t>(r)] = phi;
        const int q = Random::rand();
        phi = phi + f / 100 - static_cast<double>((q % 100) - 50) * wind * (f / 100) / 100
            - static_cast<double>(r + 1) * kappa * 0.01 / drho;
    }

    // Which ring last set each pixel (0: none yet).
    std::vector<std::uint16_t> ringOf(static_cast<std::size_t>(width * height), 0);
    double* const buffer = values.data();
    std::uint16_t* const owner = ringOf.data();
    const double dcx = static_cast<double>(cx);
    const double dcy = static_cast<double>(cy);
    const auto drawRing = [&](std::int64_t r, bool yieldToNext) {
        const double radius = static_cast<double>(r);
        const double step = 1.3 / (radius * pi);
        const double start = phases[static_cast<std::size_t>(r)];
        const auto ring = static_cast<std::uint16_t>(r);
        for (double a = 0; a < 2 * pi; a += step) {
            const std::int64_t x = truncToInt64(std::cos(start + a) * radius + dcx + 0.5);
            const std::int64_t y = truncToInt64(std::sin(start + a) * radius + dcy + 0.5);
            if (x < 0 || x >= width || y < 0 || y >= height)
                continue;
            const std::int64_t index = x * height + y;
            if (yieldToNext && owner[index] > ring)
                continue;
            owner[index] = ring;
            buffer[index] = 1 - std::fabs(2 * a / (2 * pi) - 1);
        }
    };
    for (const std::int64_t parity : {std::int64_t{0}, std::int64_t{1}}) {
        const std::int64_t first = parity == 0 ? 2 : 1;
        const std::int64_t count = (rho - 1 - first) / 2 + 1;
        if (first >= rho)
            continue;
        tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, count, 1), [&](const tbb::blocked_range<std::int64_t>& range) {
            for (std::int64_t k = range.begin(); k != range.end(); ++k)
                drawRing(first + 2 * k, parity == 1);
        });
    }
}
