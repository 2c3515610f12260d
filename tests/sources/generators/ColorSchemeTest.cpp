/*
 * Checks the colour arithmetic behind the generators: scheme colours, hue ranges, packed pixels
 * and truncation to integers. Each test calls free functions with fixed inputs and compares the
 * result with literal expectations, so no test depends on another or on random numbers. The scheme
 * table pins hue, saturation and brightness as fractions, while the later tests also follow
 * colours down to 8-bit channels.
 */
#include "GLIFColorScheme.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

struct SchemeCase {
    const char* what;
    CIFColorScheme scheme;
    double key, value;
    double hue, saturation, brightness;
};

TEST(ColorSchemeTest, SchemeColoursFollowTheTable)
{
    // Schemes 1 to 3 work in whole percents. With key 0.9 and value 0.5, D is 50 - 90 = -40, and
    // the third added to the hue gives 123 percent, which wraps to 0.23. 0.29 * 100 falls just
    // below 29 in double arithmetic, hence 28.
    const SchemeCase cases[] = {
        {"complement, key 0, middle", 0, 0.0, 0.5, 0.5, 1.0, 0.5},
        {"complement, key 0, below", 0, 0.0, 0.1, 0.0, 0.5, 0.5},
        {"complement, key 0, above", 0, 0.0, 0.9, 0.0, 1.0, 1.0},
        {"complement, key 0.5, inside", 0, 0.5, 0.3, 0.5, 1.0, 0.5},
        {"complement, key 0.5, split outside", 0, 0.5, 0.9, 0.0, 1.0, 1.0},
        {"thirds, D 5", 1, 0.9, 0.95, 0.9, 0.5, 0.5},
        {"thirds, D -40 wraps in whole percents", 1, 0.9, 0.5, 0.23, 1.0, 1.0},
        {"thirds, D 40", 1, 0.5, 0.9, 0.5 + 1.0 / 3.0, 0.5, 0.5},
        {"0.29 is 28 percent", 1, 0.04, 0.29, 0.04, 1.0, 0.5},
        {"a value of 1 is 0 percent", 1, 0.5, 1.0, 0.83, 1.0, 0.5},
        {"quarters, P 60", 2, 0.9, 0.5, 0.4, 1.0, 1.0},
        {"four tones, third quarter", 3, 0.3, 0.6, 0.3, 1.0, 0.5},
        {"four tones, value 1", 3, 0.3, 1.0, 0.3, 1.0, 1.0},
        {"brightness 0 is black of the key hue", 4, 0.7, 0.0, 0.7, 1.0, 0.0},
        {"saturation", 5, 0.3, 0.4, 0.3, 0.4, 1.0},
        {"pastel", 6, 0.3, 0.5, 0.3, 0.9, 0.9},
        {"scheme 7 is the plain hue", 7, 0.3, 0.6, 0.6, 1.0, 1.0},
        {"scheme 20 is the plain hue", 20, 0.3, 0.25, 0.25, 1.0, 1.0},
        {"a negative scheme is the plain hue", -1, 0.3, 0.25, 0.25, 1.0, 1.0},
    };
    for (const SchemeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Value goes before key here, the reverse of the column order in the table.
        const GLIFColor colour = computeSchemeColor(c.value, c.key, c.scheme);
        // Hues may come out of sums such as 0.5 + 1/3, so a tiny error is allowed, still far too
        // small to confuse 0.83 with 0.8333.
        EXPECT_NEAR(colour.hue, c.hue, 1e-12);
        EXPECT_DOUBLE_EQ(colour.saturation, c.saturation);
        EXPECT_DOUBLE_EQ(colour.brightness, c.brightness);
        EXPECT_DOUBLE_EQ(colour.alpha, 1.0);
    }
}

TEST(ColorSchemeTest, QuarterSplitWritesOnlyStrictlyInside)
{
    struct Case {
        double x;
        double saturation, brightness;
    } cases[] = {{0.0, 7, 7}, {0.1, 0.5, 0.5}, {0.3, 0.5, 1}, {0.6, 1, 0.5}, {0.9, 1, 1}, {1.0, 7, 7}};
    for (const Case& c : cases) {
        // No quarter yields 7, so finding it afterwards at 0.0 and 1.0 proves that neither output
        // was written.
        double s = 7, b = 7;
        computeColorQuadSplit(0.0, 1.0, c.x, s, b);
        EXPECT_EQ(s, c.saturation) << c.x;
        EXPECT_EQ(b, c.brightness) << c.x;
    }
}

TEST(ColorSchemeTest, HueRangeColours)
{
    // Equal ends give one hue everywhere; components outside 0..1 are pinned.
    EXPECT_DOUBLE_EQ(computeColor(0.0, 0.4, 0.4).hue, 0.4);
    EXPECT_DOUBLE_EQ(computeColor(0.9, 0.4, 0.4).hue, 0.4);
    // Halfway between the ends: 0.2 + 0.5 * (0.6 - 0.2) = 0.4.
    EXPECT_DOUBLE_EQ(computeColor(0.5, 0.2, 0.6).hue, 0.4);
    EXPECT_DOUBLE_EQ(computeColor(2.0, 0.0, 1.0).hue, 1.0);
    EXPECT_DOUBLE_EQ(computeColor(-1.0, 0.0, 1.0).hue, 0.0);
    const GLIFColor dim = computeBWColor(0.25, 0.5);
    EXPECT_DOUBLE_EQ(dim.brightness, 0.25);
    EXPECT_DOUBLE_EQ(dim.saturation, 1.0);

    // Drawn colours: the circle runs from red through cyan back to red.
    EXPECT_EQ(computeColor(0.0, 0.0, 1.0).toQColor().rgb(), qRgb(255, 0, 0));
    EXPECT_EQ(computeColor(0.5, 0.0, 1.0).toQColor().rgb(), qRgb(0, 255, 255));
    EXPECT_EQ(computeColor(1.0, 0.0, 1.0).toQColor().rgb(), qRgb(255, 0, 0));
    EXPECT_EQ(computeSchemeColor(0.0, 0.7, 4).toQColor().rgb(), qRgb(0, 0, 0));
    // Half opacity is 127.5 of 255 and has to arrive as 128.
    EXPECT_EQ(GLIFColor::fromHSB(0.0, 0.0, 1.0, 0.5).toQColor().alpha(), 128);
}

TEST(ColorSchemeTest, PackedHueWritesFourBytes)
{
    struct Case {
        double t, lo, hi;
        // Bytes in memory order: red, green, blue, alpha. At 0.9 the hue is 5.4 sixths round the
        // circle, so blue has fallen to 0.6 * 255 = 153.
        std::array<std::uint8_t, 4> rgba;
    } cases[] = {
        {0.0, 0.0, 1.0, {255, 0, 0, 255}},
        {0.5, 0.0, 1.0, {0, 255, 255, 255}},
        {1.0, 0.0, 1.0, {255, 0, 0, 255}},
        {0.25, 0.0, 1.0, {128, 255, 0, 255}},
        {0.5, 0.5, 0.5, {0, 255, 255, 255}},
        {0.75, 0.0, 1.0, {127, 0, 255, 255}},
        {0.9, 0.0, 1.0, {255, 0, 153, 255}},
    };
    for (const Case& c : cases) {
        std::uint8_t memory[8];
        // The fill makes a write beyond the four bytes of the pixel visible in the upper half.
        std::memset(memory, 0xAB, sizeof memory);
        computeColorToMem(memory, c.t, c.lo, c.hi);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(memory[i], c.rgba[i]) << "t " << c.t << " byte " << i;
        for (int i = 4; i < 8; ++i)
            EXPECT_EQ(memory[i], 0xAB) << "wrote past the pixel";
    }
}

TEST(ColorSchemeTest, TruncationIsTotal)
{
    EXPECT_EQ(truncToInt64(2.9), 2);
    // Rounding is towards zero; a floor would give -3.
    EXPECT_EQ(truncToInt64(-2.9), -2);
    // A plain cast of NaN or of a double beyond the 64-bit range is undefined in C++, so these
    // inputs need a defined answer. For the huge ones only the sign is fixed.
    EXPECT_EQ(truncToInt64(std::nan("")), 0);
    EXPECT_GT(truncToInt64(1e300), 0);
    EXPECT_LT(truncToInt64(-1e300), 0);
}

} // namespace
