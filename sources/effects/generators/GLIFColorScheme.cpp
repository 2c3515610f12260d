/*
 * Derives a hue, saturation and brightness from a value and a key hue, and converts the result to
 * red, green and blue. For schemes 0 to 2, computeSchemeColor works in whole percents and leaves
 * hue and tone to complementHue or evenHue; the other schemes use the fractions directly. The
 * compute functions that return a colour build it with fromHSB, which pins its components, so
 * toRGB can rely on the range 0 to 1. No state is kept between calls.
 */
#include "GLIFColorScheme.h"

namespace {

double pinned(double component)
{
    // NaN is unequal to itself, so the first test catches it and gives 0.
    if (!(component == component) || component < 0.0)
        return 0.0;
    return component > 1.0 ? 1.0 : component;
}

// A fraction as whole percents, reduced by the remainder that keeps the sign of the
// dividend: 0.29 gives 28 (0.29 × 100 lies just below 29), 1.0 gives 0.
std::int64_t percent(double fraction)
{
    return truncToInt64(fraction * 100.0) % 100;
}

// Saturation and brightness by the twelfth of the circle in which p (0..99) lies.
void twelfthTone(std::int64_t p, double& saturation, double& brightness)
{
    // Four tones repeat three times around the circle. For p = 30, 3.6 truncates to 3, which gives
    // full saturation and brightness.
    switch (truncToInt64(12.0 * static_cast<double>(p) / 100.0) % 4) {
    case 0: saturation = 0.5; brightness = 0.5; break;
    case 1: saturation = 0.5; brightness = 1.0; break;
    case 2: saturation = 1.0; brightness = 0.5; break;
    default: saturation = 1.0; brightness = 1.0; break;
    }
}

// Schemes 1 and 2: `parts` hues evenly around the circle from the key hue.
double evenHue(std::int64_t a, std::int64_t k, double parts, double& saturation, double& brightness)
{
    // With both arguments between -99 and 99 the remainder keeps the sign of a - k, and that sign
    // decides below whether the hue has to wrap.
    const std::int64_t d = (a - k) % 100;
    const double keyHue = static_cast<double>(k) / 100.0;
    double hue;
    std::int64_t p;
    if (d >= 0) {
        hue = keyHue + std::floor(parts * static_cast<double>(d) / 100.0) / parts;
        p = d;
    } else {
        p = d + 100;
        const double turned = keyHue + std::floor(parts * static_cast<double>(p) / 100.0) / parts;
        // Wraps a hue past the end of the circle and leaves it on a whole percent. With a = 40, k
        // = 80 and three parts, p is 60, the turned hue is 1.133, and the result is 0.13.
        hue = static_cast<double>(truncToInt64(100.0 * turned) % 100) / 100.0;
    }
    twelfthTone(p, saturation, brightness);
    return hue;
}

// Scheme 0: the key hue and its complement, toned by quarters of the half circle
// around one of them.
double complementHue(std::int64_t a, std::int64_t k, double& saturation, double& brightness)
{
    const std::int64_t lower = (k + 25) % 100;
    const std::int64_t upper = (k + 75) % 100;
    const std::int64_t complement = (k + 50) % 100;
    const double keyHue = static_cast<double>(k) / 100.0;
    const double complementaryHue = static_cast<double>(complement) / 100.0;
    // Holds for k below 25 or above 74. The range from lower to upper is then the half circle
    // around the complement: k = 10 gives 35 to 85 around 60.
    if (lower < upper) {
        const double lo = static_cast<double>(lower) / 100.0;
        const double hi = static_cast<double>(upper) / 100.0;
        if (lower <= a && a <= upper) {
            computeColorQuadSplit(lo, hi, static_cast<double>(a) / 100.0, saturation, brightness);
            return complementaryHue;
        }
        // Moves a by a quarter circle towards that range: with k = 10, 20 becomes 45. If the moved
        // value is still not inside, as when 5 becomes 30, the tone passed in by the caller stays.
        const std::int64_t shifted = a < lower ? a + 25 : a - 25;
        computeColorQuadSplit(lo, hi, static_cast<double>(shifted) / 100.0, saturation, brightness);
        return keyHue;
    }
    // Here k lies between 25 and 74, so k - 25 is not negative and the half circle around the key
    // hue does not cross 0: k = 50 gives 25 to 75.
    const std::int64_t middle = (k - 25) % 100;
    computeColorQuadSplit(static_cast<double>(middle) / 100.0, static_cast<double>(lower) / 100.0,
                          static_cast<double>(a + 25) / 100.0, saturation, brightness);
    return (middle <= a && a <= lower) ? keyHue : complementaryHue;
}

} // namespace

GLIFColor GLIFColor::fromHSB(double hue, double saturation, double brightness, double alpha)
{
    return GLIFColor{pinned(hue), pinned(saturation), pinned(brightness), pinned(alpha)};
}

void GLIFColor::toRGB(double& red, double& green, double& blue) const
{
    // A hue of 0.25 gives 1.5, so sector 1 and f = 0.5; at full saturation and brightness that is
    // red 0.5, green 1, blue 0.
    const double h6 = hue * 6.0;
    const double sector = std::floor(h6);
    const double f = h6 - sector;
    const double v = brightness;
    const double p = v * (1.0 - saturation);
    const double q = v * (1.0 - saturation * f);
    const double t = v * (1.0 - saturation * (1.0 - f));
    // A hue of exactly 1 gives sector 6, and the remainder brings it back to case 0, the same red
    // as hue 0.
    switch (static_cast<int>(sector) % 6) {
    case 0: red = v; green = t; blue = p; break;
    case 1: red = q; green = v; blue = p; break;
    case 2: red = p; green = v; blue = t; break;
    case 3: red = p; green = q; blue = v; break;
    case 4: red = t; green = p; blue = v; break;
    default: red = v; green = p; blue = q; break;
    }
}

QColor GLIFColor::toQColor() const
{
    double red, green, blue;
    toRGB(red, green, blue);
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green),
                            static_cast<float>(blue), static_cast<float>(alpha));
}

GLIFColor computeColor(double t, double lo, double hi)
{
    // With lo above hi the hue runs backwards: t = 0.25 from 0.8 to 0.4 gives 0.7.
    return GLIFColor::fromHSB(t * (hi - lo) + lo, 1.0, 1.0);
}

void computeColorQuadSplit(double lo, double hi, double x, double& saturation, double& brightness)
{
    // Written as a negation so that NaN also returns here. The outputs are then untouched, so the
    // caller has to initialise them.
    if (!(lo < x && x < hi))
        return;
    // For 0.35 to 0.85 and x = 0.5, w is 0.5 and d is 0.15, which falls in the second quarter:
    // saturation 0.5, brightness 1.
    const double w = hi - lo;
    const double d = x - lo;
    if (d < w / 4.0) {
        saturation = 0.5; brightness = 0.5;
    } else if (d < w / 2.0) {
        saturation = 0.5; brightness = 1.0;
    } else if (d < 3.0 * w / 4.0) {
        saturation = 1.0; brightness = 0.5;
    } else if (d < w) {
        saturation = 1.0; brightness = 1.0;
    }
}

GLIFColor computeSchemeColor(double value, double keyHue, CIFColorScheme scheme)
{
    // Both start at 1 because several cases below set just one of them or neither.
    double saturation = 1.0;
    double brightness = 1.0;
    double hue;
    // A value of 1 reduces to 0 percent, so schemes 0 to 2 colour it like a value of 0.
    const std::int64_t a = percent(value);
    const std::int64_t k = percent(keyHue);
    switch (scheme) {
    case 0: hue = complementHue(a, k, saturation, brightness); break;
    case 1: hue = evenHue(a, k, 3.0, saturation, brightness); break;
    case 2: hue = evenHue(a, k, 4.0, saturation, brightness); break;
    case 3:
        hue = keyHue;
        // The quarter of the value picks the tone: 0.3 gives 1, hence half saturation. A value of
        // 1 gives 4 and gets the full tone of the first quarter.
        switch (truncToInt64(4.0 * value)) {
        case 1: saturation = 0.5; break;
        case 2: brightness = 0.5; break;
        case 3: saturation = 0.5; brightness = 0.5; break;
        default: break;
        }
        break;
    case 4: hue = keyHue; brightness = value; break;
    case 5: hue = keyHue; saturation = value; break;
    case 6:
        hue = keyHue;
        // Maps 0..1 to 0.8..1, so 0.5 gives 0.9 for both components and dark or pale tones do not
        // occur.
        saturation = value / 5.0 + 0.8;
        brightness = saturation;
        break;
    default: hue = value; break;
    }
    return GLIFColor::fromHSB(hue, saturation, brightness);
}

// Brightness comes first here but hue comes first in fromHSB. Both are doubles, so swapped
// arguments would still compile.
GLIFColor computeBWColor(double brightness, double hue)
{
    return GLIFColor::fromHSB(hue, 1.0, brightness);
}
