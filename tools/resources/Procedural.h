#pragma once

// Deterministic building blocks of the resource pictures: a seeded random sequence that
// gives the same numbers on every platform, tileable gradient noise, cellular noise, float
// fields with blurs, and colour ramps. Nothing here depends on the standard library's
// distributions, whose results differ between implementations.

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace proc {

// splitmix64: small, fast, and the same everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : state_(seed)
    {
    }
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double low, double high) { return low + (high - low) * uniform(); }
    int below(int n) { return int(next() % std::uint64_t(n)); }

private:
    std::uint64_t state_;
};

// A hash of lattice coordinates and a seed, for noise lattices.
inline std::uint32_t hash3(int x, int y, int z, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x27d4eb2du;
    h ^= std::uint32_t(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= std::uint32_t(y) * 0xc2b2ae35u;
    h = (h << 11) | (h >> 21);
    h ^= std::uint32_t(z) * 0x165667b1u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

inline float fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

inline float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

inline float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Gradient noise on a lattice that repeats every `period` cells in x and y, so a picture
// covering whole periods tiles seamlessly. Values roughly in [-1, 1].
float tiledNoise(float x, float y, int period, std::uint32_t seed);
// Sum of `octaves` tiled noises, each twice the frequency and `gain` times the amplitude of
// the one before; x and y in cells of the first octave. Roughly in [-1, 1].
float tiledFbm(float x, float y, int period, int octaves, std::uint32_t seed, float gain = 0.5f);

// Value noise in three dimensions (not tiled), for textures on shapes. In [-1, 1].
float noise3(float x, float y, float z, std::uint32_t seed);
float fbm3(float x, float y, float z, int octaves, std::uint32_t seed, float gain = 0.5f);

// Cellular noise on a tiled grid of `period` × `period` cells with one jittered point each:
// the distances to the nearest (f1) and second nearest (f2) point, in cells, and an id of
// the nearest cell.
struct Cell {
    float f1;
    float f2;
    std::uint32_t id;
};
Cell tiledCells(float x, float y, int period, std::uint32_t seed);

// A float picture of one channel.
struct Field {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    Field(int w, int h, float fill = 0.0f)
        : width(w)
        , height(h)
        , values(std::size_t(w) * h, fill)
    {
    }
    float& at(int x, int y) { return values[std::size_t(y) * width + x]; }
    float at(int x, int y) const { return values[std::size_t(y) * width + x]; }

    // Stretches the values onto [0, 1].
    void normalize();
    // Three box blurs of radius r (close to a Gaussian of sigma ≈ r), wrapping around the
    // edges for tiles or clamping at them.
    void blur(int radius, bool wrap);
};

// The field as an 8-bit grey picture (values clamped to [0, 1]).
QImage toGrey(const Field& field);
// The field as the alpha of a picture of one colour.
QImage toAlpha(const Field& field, QColor colour);

// A colour ramp: stops at positions in [0, 1] in increasing order.
struct Ramp {
    struct Stop {
        float position;
        QColor colour;
    };
    std::vector<Stop> stops;
    QRgb at(float t) const;
};

// Multiplies the colour channels by a factor (premultiplied-safe for opaque colours).
inline QRgb shade(QRgb c, float k)
{
    auto ch = [k](int v) { return std::clamp(int(std::lround(v * k)), 0, 255); };
    return qRgba(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)), qAlpha(c));
}

inline QRgb mix(QRgb a, QRgb b, float t)
{
    auto ch = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return qRgba(
        ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)), ch(qAlpha(a), qAlpha(b)));
}

// Runs body(y) for every row, rows in parallel.
void forEachRow(int height, const std::function<void(int)>& body);

} // namespace proc
