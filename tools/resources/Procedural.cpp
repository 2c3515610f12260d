// oneTBB first: Qt's `emit` macro breaks its headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "Procedural.h"

namespace proc {

namespace {

// The % operator keeps the sign of v, so -1 % 8 is -1 and needs the period added to become 7. The
// period must be above zero.
int wrap(int v, int period)
{
    const int m = v % period;
    return m < 0 ? m + period : m;
}

// One of 16 unit gradient directions for a lattice point.
inline float gradientDot(std::uint32_t h, float dx, float dy)
{
    static const float directions[16][2] = {
        { 1.0f, 0.0f },
        { 0.9239f, 0.3827f },
        { 0.7071f, 0.7071f },
        { 0.3827f, 0.9239f },
        { 0.0f, 1.0f },
        { -0.3827f, 0.9239f },
        { -0.7071f, 0.7071f },
        { -0.9239f, 0.3827f },
        { -1.0f, 0.0f },
        { -0.9239f, -0.3827f },
        { -0.7071f, -0.7071f },
        { -0.3827f, -0.9239f },
        { 0.0f, -1.0f },
        { 0.3827f, -0.9239f },
        { 0.7071f, -0.7071f },
        { 0.9239f, -0.3827f },
    };
    const float* d = directions[h & 15u];
    return d[0] * dx + d[1] * dy;
}

// Maps 24 hash bits onto -1 to 1. That many bits fit a float exactly, so both ends are reached.
inline float latticeValue(int x, int y, int z, std::uint32_t seed)
{
    return float(hash3(x, y, z, seed) & 0xffffffu) * (2.0f / 16777215.0f) - 1.0f;
}

// Keeps a running sum, so the cost per sample doesn't grow with the radius. The stride is 1 for a
// row and the field's width for a column. The output must not overlap the input, since later steps
// still read samples already passed.
void boxBlurLine(const float* in, float* out, int n, int stride, int radius, bool wrapAround)
{
    const float scale = 1.0f / float(2 * radius + 1);
    auto read = [&](int i) {
        if (wrapAround)
            return in[std::size_t(wrap(i, n)) * stride];
        return in[std::size_t(std::clamp(i, 0, n - 1)) * stride];
    };
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i)
        sum += read(i);
    for (int i = 0; i < n; ++i) {
        out[std::size_t(i) * stride] = sum * scale;
        // Slides the window on by one. With radius 1 at i = 0 it adds sample 2 and drops sample
        // -1, which read wraps or clamps.
        sum += read(i + radius + 1) - read(i - radius);
    }
}

} // namespace

float tiledNoise(float x, float y, int period, std::uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float dx = x - fx, dy = y - fy;
    // Corners are wrapped before hashing, so the noise repeats: with period 4, x = 3.5 lies
    // between points 3 and 0. The offsets dx and dy stay unwrapped.
    const int x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
    const int y0 = wrap(iy, period), y1 = wrap(iy + 1, period);
    const float n00 = gradientDot(hash3(x0, y0, 0, seed), dx, dy);
    const float n10 = gradientDot(hash3(x1, y0, 0, seed), dx - 1.0f, dy);
    const float n01 = gradientDot(hash3(x0, y1, 0, seed), dx, dy - 1.0f);
    const float n11 = gradientDot(hash3(x1, y1, 0, seed), dx - 1.0f, dy - 1.0f);
    const float u = fade(dx), v = fade(dy);
    // Gradient noise with unit gradients peaks near 0.707 in two dimensions, so this factor brings
    // it to about -1 to 1.
    return 1.4142f * lerp(lerp(n00, n10, u), lerp(n01, n11, u), v);
}

float tiledFbm(float x, float y, int period, int octaves, std::uint32_t seed, float gain)
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * tiledNoise(x, y, period, seed + std::uint32_t(o) * 101u);
        norm += amplitude;
        amplitude *= gain;
        x *= 2.0f;
        y *= 2.0f;
        // The period doubles with the coordinates, so each octave still repeats over the same
        // tile. The sum is divided by the total amplitude to hold its range, which needs at least
        // one octave.
        period *= 2;
    }
    return sum / norm;
}

// Blends random values at the eight corners of a unit cube: two planes in x and y, then between
// them in z. Nothing is wrapped, so this noise doesn't tile.
float noise3(float x, float y, float z, std::uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = int(fx), iy = int(fy), iz = int(fz);
    const float u = fade(x - fx), v = fade(y - fy), w = fade(z - fz);
    auto plane = [&](int zz) {
        const float a = lerp(latticeValue(ix, iy, zz, seed), latticeValue(ix + 1, iy, zz, seed), u);
        const float b = lerp(latticeValue(ix, iy + 1, zz, seed), latticeValue(ix + 1, iy + 1, zz, seed), u);
        return lerp(a, b, v);
    };
    return lerp(plane(iz), plane(iz + 1), w);
}

float fbm3(float x, float y, float z, int octaves, std::uint32_t seed, float gain)
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * noise3(x, y, z, seed + std::uint32_t(o) * 131u);
        norm += amplitude;
        amplitude *= gain;
        // A factor slightly off 2 keeps the octaves' lattices from lining up. It can be used
        // because no period has to be kept.
        x *= 2.03f;
        y *= 2.03f;
        z *= 2.03f;
    }
    return sum / norm;
}

Cell tiledCells(float x, float y, int period, std::uint32_t seed)
{
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    Cell cell { 1e9f, 1e9f, 0 };
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            const int cx = ix + ox, cy = iy + oy;
            // Only the hash uses wrapped cells. The point itself stays at its unwrapped place, so
            // distances across the tile's edge come out right.
            const std::uint32_t h = hash3(wrap(cx, period), wrap(cy, period), 7, seed);
            // The low 16 bits place the point in x and the high 16 in y, between 0.05 and 0.95 of
            // its square.
            const float px = float(cx) + float(h & 0xffffu) / 65535.0f * 0.9f + 0.05f;
            const float py = float(cy) + float(h >> 16) / 65535.0f * 0.9f + 0.05f;
            const float d = std::hypot(px - x, py - y);
            if (d < cell.f1) {
                // The old nearest distance becomes the second nearest, so it must be saved before
                // f1 is replaced.
                cell.f2 = cell.f1;
                cell.f1 = d;
                cell.id = h;
            } else if (d < cell.f2) {
                cell.f2 = d;
            }
        }
    }
    return cell;
}

// Stretches the values to run from 0 to 1. A flat field is left as it is, which avoids dividing by
// zero. The field must hold at least one value.
void Field::normalize()
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const float lo = *low, span = *high - *low;
    if (span <= 0.0f)
        return;
    for (float& v : values)
        v = (v - lo) / span;
}

void Field::blur(int radius, bool wrapAround)
{
    if (radius <= 0)
        return;
    std::vector<float> scratch(values.size());
    // Three box blurs come close to a Gaussian. Rows go into scratch and columns back into values,
    // so the rows must all be finished before the columns start, and each pass ends with its
    // result in values.
    for (int pass = 0; pass < 3; ++pass) {
        forEachRow(height, [&](int y) {
            boxBlurLine(&values[std::size_t(y) * width], &scratch[std::size_t(y) * width], width, 1, radius,
                wrapAround);
        });
        tbb::parallel_for(0, width, [&](int x) {
            boxBlurLine(&scratch[std::size_t(x)], &values[std::size_t(x)], height, width, radius, wrapAround);
        });
    }
}

QImage toGrey(const Field& field)
{
    QImage image(field.width, field.height, QImage::Format_Grayscale8);
    forEachRow(field.height, [&](int y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < field.width; ++x)
            line[x] = uchar(std::lround(std::clamp(field.at(x, y), 0.0f, 1.0f) * 255.0f));
    });
    return image;
}

QImage toAlpha(const Field& field, QColor colour)
{
    QImage image(field.width, field.height, QImage::Format_ARGB32_Premultiplied);
    forEachRow(field.height, [&](int y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < field.width; ++x) {
            const float a = std::clamp(field.at(x, y), 0.0f, 1.0f);
            // The format stores colours multiplied by alpha. The field alone sets the alpha, and
            // any alpha in colour is ignored.
            line[x] = qPremultiply(
                qRgba(colour.red(), colour.green(), colour.blue(), int(std::lround(a * 255.0f))));
        }
    });
    return image;
}

// Holds the end colours outside the range of the stops and mixes the two neighbours inside it.
// Stops must be sorted by position. Two at the same position make a hard step, with the first
// one's colour at that exact point.
QRgb Ramp::at(float t) const
{
    if (stops.empty())
        return qRgb(0, 0, 0);
    if (t <= stops.front().position)
        return stops.front().colour.rgba();
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].position) {
            const float span = stops[i].position - stops[i - 1].position;
            const float k = span > 0.0f ? (t - stops[i - 1].position) / span : 0.0f;
            return mix(stops[i - 1].colour.rgba(), stops[i].colour.rgba(), k);
        }
    }
    return stops.back().colour.rgba();
}

// Returns once every row is done, but the rows run on several threads in no fixed order, so body
// must not depend on other rows or write to them. The grain of 16 keeps the tasks from becoming
// too small.
void forEachRow(int height, const std::function<void(int)>& body)
{
    tbb::parallel_for(tbb::blocked_range<int>(0, height, 16), [&](const tbb::blocked_range<int>& rows) {
        for (int y = rows.begin(); y != rows.end(); ++y)
            body(y);
    });
}

} // namespace proc
