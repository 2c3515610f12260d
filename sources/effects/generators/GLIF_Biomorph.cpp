#include "GLIF_Biomorph.h"

#include "GLIFParallel.h"
#include "GLIFRaster.h"

#include <algorithm>
#include <cmath>

namespace {

const GLIFInput biomorphInputs[] = {
    {"GLIFResolution", GLIFInput::Kind::Integer, 1, 5, 1},
    {"GLIFCReal", GLIFInput::Kind::Real, -10.0, 10.0, -1.65},
    {"GLIFCImag", GLIFInput::Kind::Real, -10.0, 10.0, 0.47},
    {"GLIFColorRangeMin", GLIFInput::Kind::Real, 0.0, 1.0, 0.0},
    {"GLIFColorRangeMax", GLIFInput::Kind::Real, 0.0, 1.0, 0.28},
    {"GLIFUseBackgroundColor", GLIFInput::Kind::Boolean, 0, 1, 1},
    {"GLIFBackgroundColor", GLIFInput::Kind::Colour, 0, 0, 0, qRgba(161, 20, 32, 255)},
};

// A complex number: real part, then imaginary part.
class complex {
public:
    complex(double real, double imaginary)
        : re(real), im(imaginary)
    {
    }
    void setdata(double real, double imaginary)
    {
        re = real;
        im = imaginary;
    }
    double getreal() const { return re; }
    double getimaginary() const { return im; }

private:
    double re, im;
};

// The value of the point (i, j) hundredths from the centre: 1/n after n steps of
// z ← z⁴ + c from z = (i, j)/100 when the point escapes, else nothing (negative).
double escapeValue(std::int64_t i, std::int64_t j, const complex& c)
{
    complex z(static_cast<double>(i) * 0.01, static_cast<double>(j) * 0.01);
    int n = 0;
    while (z.getreal() * z.getreal() < 70) {
        if (n > 49)
            break;
        const double re = z.getreal();
        const double im = z.getimaginary();
        if (im * im >= 70)
            break;
        const double re2 = re * re;
        const double im2 = im * im;
        z.setdata(re2 * re2 - 6 * re2 * im2 + im2 * im2 + c.getreal(),
                  4 * re2 * re * im - 4 * re * im2 * im + c.getimaginary());
        ++n;
    }
    if (!(std::fabs(z.getreal()) > 10 || std::fabs(z.getimaginary()) > 1000))
        return -1;
    // A point beyond the bounds before the first step (more than 1000 pixels from the
    // centre column) has escaped at once: it takes the value of the fastest escape.
    return n == 0 ? 1.0 : 1.0 / n;
}

} // namespace

GLIFInputTable GLIF_Biomorph::inputs() const
{
    return biomorphInputs;
}

void GLIF_Biomorph::readAttributes(const QVariantMap& attributes)
{
    _iResolution = readInteger(attributes, QStringLiteral("GLIFResolution"), 2);
    _dCReal = readDouble(attributes, QStringLiteral("GLIFCReal"), 1.00003);
    _dCImag = readDouble(attributes, QStringLiteral("GLIFCImag"), 1.01828);
}

PicturePtr GLIF_Biomorph::generate(std::int64_t width, std::int64_t height)
{
    _iResolution = std::max<std::int64_t>(_iResolution, 1);
    std::vector<double>& values = valueBuffer();
    if (needsUpdateCashe() || values.size() != static_cast<std::size_t>(width * height))
        drawBiomorph(width, height, _iResolution, _dCReal, _dCImag);
    // Pixels without a value show the background, or stay transparent without one.
    QImage bitmap = GLIFRaster::makeBitmap(width, height, GLIFRaster::Start::Unset);
    GLIFRaster::colourise(bitmap, values, colorRangeMin(), colorRangeMax(), GLIFRaster::Unvalued::AboveOne,
                          GLIFRaster::backgroundPixel(*this));
    return GLIFRaster::picture(bitmap);
}

// Fills the value buffer, column by column of points in parallel: a point's block of
// s × s pixels lies in its own columns of the buffer, and no point draws random numbers.
void GLIF_Biomorph::drawBiomorph(std::int64_t width, std::int64_t height, std::int64_t resolution, double cReal,
                                 double cImag)
{
    std::vector<double>& values = valueBuffer();
    values.assign(static_cast<std::size_t>(width * height), GLIFRaster::noValueMarker());
    double* const buffer = values.data();
    const complex c(cReal, cImag);
    const std::int64_t halfWidth = width / 2;
    const std::int64_t halfHeight = height / 2;
    const std::int64_t columns = (2 * halfWidth + resolution - 1) / resolution;
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, columns, 4), [&](const tbb::blocked_range<std::int64_t>& range) {
        for (std::int64_t column = range.begin(); column != range.end(); ++column) {
            const std::int64_t i = -halfWidth + column * resolution;
            const std::int64_t x = halfWidth + i;
            const std::int64_t xEnd = std::min(x + resolution, width);
            for (std::int64_t j = -halfHeight; j < halfHeight; j += resolution) {
                const double value = escapeValue(i, j, c);
                if (value < 0)
                    continue;
                const std::int64_t y = halfHeight + j;
                const std::int64_t yEnd = std::min(y + resolution, height);
                for (std::int64_t px = x; px < xEnd; ++px)
                    std::fill(buffer + px * height + y, buffer + px * height + yEnd, value);
            }
        }
    });
}
