#pragma once

#include <QColor>

#include <cmath>
#include <cstdint>

// The generators' colour functions: a position in the user's hue range, or a value
// around a key hue in one of the colour schemes, turned into a colour or a packed
// pixel. All are pure functions; none draws random numbers.

// The colour-scheme number chosen in the generator panel ("GLIFColorScheme"): 0 to 6
// are the schemes, any other value gives the plain hue at full saturation and brightness.
using CIFColorScheme = std::int64_t;

// A colour in hue, saturation and brightness, each component pinned to 0..1, kept in
// double precision until it is drawn (Qt's own HSV form quantises the hue and refuses
// a hue of 1).
struct GLIFColor {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
    double alpha = 1;

    static GLIFColor fromHSB(double hue, double saturation, double brightness, double alpha = 1.0);
    QColor toQColor() const;
    // Red, green and blue from 0 to 1.
    void toRGB(double& red, double& green, double& blue) const;
};

// A double turned into a whole number toward zero without undefined behaviour: NaN
// gives 0 and values beyond the 64-bit range stop at its ends.
inline std::int64_t truncToInt64(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 9.2e18)
        return INT64_C(9200000000000000000);
    if (value <= -9.2e18)
        return -INT64_C(9200000000000000000);
    return static_cast<std::int64_t>(value);
}

// The colour at position t of the hue range lo..hi, at full saturation and brightness.
GLIFColor computeColor(double t, double lo, double hi);

// The colour of a value (0..1) in the scheme built around the key hue (0..1).
GLIFColor computeSchemeColor(double value, double keyHue, CIFColorScheme scheme);

// Saturation and brightness from the quarter of lo..hi in which x lies; only when
// lo < x < hi does it write its outputs.
void computeColorQuadSplit(double lo, double hi, double x, double& saturation, double& brightness);

// The colour of hue h at full saturation and brightness b.
GLIFColor computeBWColor(double brightness, double hue);

// The packed pixel of hue t × (hi − lo) + lo: red, green, blue and alpha 255 in memory
// order (red in the lowest byte). Inline: it runs once per pixel in the raster generators.
inline std::uint32_t packedHue(double t, double lo, double hi)
{
    const double h = (hi - lo) * t + lo;
    const std::int64_t sector = truncToInt64(6.0 * h);
    const std::int64_t v = truncToInt64(1530.0 * h);
    std::int64_t red, green, blue;
    switch (sector) {
    case 0: red = 255; green = v; blue = 0; break;
    case 1: red = 510 - v; green = 255; blue = 0; break;
    case 2: red = 0; green = 255; blue = v - 510; break;
    case 3: red = 0; green = 1020 - v; blue = 255; break;
    case 4: red = v - 1020; green = 0; blue = 255; break;
    default: red = 255; green = 0; blue = 1530 - v; break; // 5, 6 (h = 1), outside the circle
    }
    // Each channel keeps the low 8 bits of its value.
    return static_cast<std::uint32_t>(red & 0xff) | static_cast<std::uint32_t>(green & 0xff) << 8
        | static_cast<std::uint32_t>(blue & 0xff) << 16 | 0xff000000u;
}

// Writes the packed pixel of hue t × (hi − lo) + lo: exactly 4 bytes, red, green, blue,
// alpha 255.
inline void computeColorToMem(std::uint8_t* pixel, double t, double lo, double hi)
{
    const std::uint32_t packed = packedHue(t, lo, hi);
    pixel[0] = static_cast<std::uint8_t>(packed);
    pixel[1] = static_cast<std::uint8_t>(packed >> 8);
    pixel[2] = static_cast<std::uint8_t>(packed >> 16);
    pixel[3] = static_cast<std::uint8_t>(packed >> 24);
}
