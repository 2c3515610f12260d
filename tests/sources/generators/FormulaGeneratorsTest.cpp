#include "GLIFColorScheme.h"
#include "GLIFRaster.h"
#include "GLIF_Biomorph.h"
#include "GLIF_SandGlass.h"
#include "GLIF_Spiral.h"
#include "GeneratorTestSupport.h"

#include <QColor>
#include <gtest/gtest.h>

#include <cmath>

namespace {

QColor hueColour(double t, double lo, double hi)
{
    const std::uint32_t packed = packedHue(t, lo, hi);
    return QColor(packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff, packed >> 24);
}

QVariantMap biomorph(int resolution, bool background = true)
{
    return {{"GLIFResolution", resolution},     {"GLIFCReal", -1.65},
            {"GLIFCImag", 0.47},                {"GLIFColorRangeMin", 0.0},
            {"GLIFColorRangeMax", 0.28},        {"GLIFUseBackgroundColor", background},
            {"GLIFBackgroundColor", QColor(161, 20, 32)}};
}

TEST(BiomorphTest, ValuesAndBlocks)
{
    // The points that do not escape show the dark red background; the others take 1/n.
    GLIF_Biomorph generator;
    const QImage picture = runGenerator(generator, 200, 200, biomorph(1), 1);
    const std::vector<double>& values = generator.GLIFPrefetchBuffer();
    int unvalued = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 200; ++y) {
            const double value = values[x * 200 + y];
            if (value > 1) {
                ++unvalued;
                ASSERT_EQ(picture.pixelColor(x, y), QColor(161, 20, 32));
            } else {
                ASSERT_EQ(1 / value, std::round(1 / value)) << "1/n after n steps";
                ASSERT_EQ(picture.pixelColor(x, y), hueColour(value, 0.0, 0.28));
            }
        }
    EXPECT_GT(unvalued, 0);
    EXPECT_LT(unvalued, 200 * 200);

    // Resolution 3 makes blocks of 3 × 3 from the left and top edges; an odd width leaves
    // the last column without value.
    GLIF_Biomorph blocks;
    const QImage blocky = runGenerator(blocks, 91, 60, biomorph(3, false), 1);
    for (int y = 0; y < 60; ++y) {
        EXPECT_EQ(blocky.pixelColor(90, y).alpha(), 0);
        for (int x = 0; x < 90; ++x)
            ASSERT_EQ(blocky.pixel(x, y), blocky.pixel(x / 3 * 3, y / 3 * 3)) << x << ", " << y;
    }
    // A resolution below the range is raised to 1.
    GLIF_Biomorph fine;
    EXPECT_EQ(runGenerator(fine, 200, 200, biomorph(0), 1), picture);
}

TEST(BiomorphTest, TheBackgroundShowsAsIfLaidUnderThePicture)
{
    // The background goes into the pixels without value in the same pass; that must be
    // the picture of laying the transparent-holed bitmap over a filled background, also
    // for a translucent background.
    for (const QColor background : {QColor(161, 20, 32), QColor(10, 200, 30, 128)}) {
        GLIF_Biomorph generator;
        QVariantMap attributes = biomorph(2);
        attributes.insert("GLIFBackgroundColor", background);
        const QImage picture = runGenerator(generator, 120, 90, attributes, 1);
        QImage holed = GLIFRaster::makeBitmap(120, 90);
        GLIFRaster::colourise(holed, generator.GLIFPrefetchBuffer(), 0.0, 0.28, GLIFRaster::Unvalued::AboveOne);
        EXPECT_EQ(picture, bitmapOf(GLIFRaster::pictureOnBackground(holed, generator))) << background.name(QColor::HexArgb).toStdString();
    }
}

TEST(BiomorphTest, PointsOutsideBeforeTheFirstStepTakeTheValueOfTheFastestEscape)
{
    // More than 1000 pixels from the centre column the real part starts beyond 10.
    GLIF_Biomorph generator;
    runGenerator(generator, 2300, 4, biomorph(1), 1);
    const std::vector<double>& values = generator.GLIFPrefetchBuffer();
    for (int x = 0; x < 2300; ++x)
        for (int y = 0; y < 4; ++y) {
            const double value = values[x * 4 + y];
            ASSERT_TRUE(std::isfinite(value));
            if (x < 150 || x > 2151) {
                ASSERT_EQ(value, 1.0) << x;
            }
        }
}

QVariantMap sandGlass(int type, double factor = 1.83)
{
    return {{"GLIFFactor", factor}, {"GLIFShapesType", type}, {"GLIFColorRangeMin", 0.0}, {"GLIFColorRangeMax", 1.0}};
}

TEST(SandGlassTest, FourQuartersInMirrorSymmetry)
{
    for (int type = 0; type <= 4; ++type) {
        SCOPED_TRACE(type);
        GLIF_SandGlass generator;
        const QImage picture = runGenerator(generator, 64, 48, sandGlass(type), 9);
        const std::vector<double>& levels = generator.GLIFPrefetchBuffer();
        ASSERT_EQ(levels.size(), 32u * 24u);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                // The quarter stands as computed in the upper right.
                const QRgb quarter = picture.pixel(32 + x, y);
                ASSERT_EQ(QColor::fromRgba(quarter), hueColour(levels[x * 24 + y] / 255, 0, 1)) << x << ", " << y;
                ASSERT_EQ(picture.pixel(31 - x, y), quarter);
                ASSERT_EQ(picture.pixel(32 + x, 47 - y), quarter);
                ASSERT_EQ(picture.pixel(31 - x, 47 - y), quarter);
            }
    }
}

TEST(SandGlassTest, LevelsOfTheFormulas)
{
    // Type 0 has level 0 along the quarter's top row, and ⌊x²/y⌋ × f elsewhere.
    GLIF_SandGlass zero;
    runGenerator(zero, 40, 40, sandGlass(0, 1.5), 1);
    const std::vector<double>& levels = zero.GLIFPrefetchBuffer();
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(levels[x * 20], 0);
    EXPECT_EQ(levels[17 * 20 + 3], std::trunc((17 * 17 / 3) * 1.5)); // 96 × 1.5 = 144
    EXPECT_EQ(levels[19 * 20 + 1], static_cast<int>(361 * 1.5) % 256);

    // The 0/0 at the corner of the tangent formulas is level 0, like the rest of the diagonal.
    for (int type : {2, 3}) {
        GLIF_SandGlass tangent;
        runGenerator(tangent, 40, 40, sandGlass(type), 1);
        for (double level : tangent.GLIFPrefetchBuffer()) {
            ASSERT_TRUE(std::isfinite(level));
            ASSERT_GE(level, 0);
            ASSERT_LT(level, 255);
        }
        EXPECT_EQ(tangent.GLIFPrefetchBuffer()[0], 0);
    }

    // The grain takes one number per quarter pixel, row by row; its level keeps the sign.
    GLIF_SandGlass grain;
    Random::srand(3);
    std::vector<int> script(6 * 4, 15);
    script[0] = 0;      // pixel (0, 0): (0 − 10) × 1.83 → −18
    script[1] = 39;     // pixel (1, 0): (19 − 10) × 1.83 + 1 → 17
    script[6] = 100;    // pixel (0, 1): (0 − 10) × 1.83 + 1 → −17
    script.push_back(424242);
    Random::setScriptForTesting(script);
    grain.GLIFOutputImage(nullptr, 12, 8, sandGlass(4));
    EXPECT_EQ(Random::rand(), 424242) << "one number per pixel of the quarter";
    const std::vector<double>& grains = grain.GLIFPrefetchBuffer();
    EXPECT_EQ(grains[0 * 4 + 0], -18);
    EXPECT_EQ(grains[1 * 4 + 0], 17);
    EXPECT_EQ(grains[0 * 4 + 1], -17);
}

TEST(SandGlassTest, DrawsAndOddSizes)
{
    for (int type = 0; type <= 3; ++type) {
        GLIF_SandGlass generator;
        runGenerator(generator, 30, 20, sandGlass(type), 11);
        EXPECT_EQ(drawsBefore(11, Random::rand()), 0) << "type " << type;
    }
    GLIF_SandGlass grain;
    runGenerator(grain, 30, 20, sandGlass(4), 11);
    EXPECT_EQ(drawsBefore(11, Random::rand()), 15 * 10);
    QVariantMap recolour = sandGlass(4);
    recolour.insert("GLIFColorRangeMax", 0.5);
    runGenerator(grain, 30, 20, recolour, 11);
    EXPECT_EQ(drawsBefore(11, Random::rand()), 0) << "recolouring draws nothing";

    // An odd width leaves the rightmost column transparent, an odd height the top row.
    GLIF_SandGlass odd;
    const QImage picture = runGenerator(odd, 31, 21, sandGlass(1), 1);
    for (int y = 0; y < 21; ++y)
        EXPECT_EQ(picture.pixelColor(30, y).alpha(), 0);
    for (int x = 0; x < 31; ++x)
        EXPECT_EQ(picture.pixelColor(x, 0).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(29, 1).alpha(), 255);
    EXPECT_EQ(picture.pixel(0, 1), picture.pixel(29, 1));
}

QVariantMap spiral(double factor, double wind, int curvature)
{
    return {{"GLIFFactor", factor},      {"GLIFRandomWind", wind},
            {"GLIFCurvature", curvature}, {"GLIFColorRangeMin", 0.02},
            {"GLIFColorRangeMax", 0.59},  {"GLIFUseBackgroundColor", false},
            {"GLIFBackgroundColor", QColor(Qt::white)}};
}

TEST(SpiralTest, RingsAndDraws)
{
    // One draw per ring after the ring, none when recolouring.
    GLIF_Spiral generator;
    runGenerator(generator, 90, 50, spiral(1.41, 11.76, 3), 21);
    EXPECT_EQ(drawsBefore(21, Random::rand()), 25 - 1);
    QVariantMap recolour = spiral(1.41, 11.76, 3);
    recolour.insert("GLIFColorRangeMax", 0.9);
    runGenerator(generator, 90, 50, recolour, 21);
    EXPECT_EQ(drawsBefore(21, Random::rand()), 0);

    // Every value lies on a ring: within 0.71 pixels of a radius below ρ.
    const std::vector<double>& values = generator.GLIFPrefetchBuffer();
    for (int x = 0; x < 90; ++x)
        for (int y = 0; y < 50; ++y) {
            const double value = values[x * 50 + y];
            if (value > 1)
                continue;
            ASSERT_GE(value, 0);
            ASSERT_LT(std::hypot(x - 45, y - 25), 24 + 0.71);
        }

    // Under 4 pixels either way there is no ring: only the background.
    GLIF_Spiral small;
    QVariantMap withBackground = spiral(1.41, 11.76, 3);
    withBackground.insert("GLIFUseBackgroundColor", true);
    const QImage picture = runGenerator(small, 3, 100, withBackground, 21);
    EXPECT_EQ(drawsBefore(21, Random::rand()), 0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 3; ++x)
            ASSERT_EQ(picture.pixelColor(x, y), QColor(Qt::white));
}

TEST(SpiralTest, WithoutFactorAndCurvatureTheRingsShareTheirPhase)
{
    // The wind is scaled by the factor: without factor it has no effect.
    GLIF_Spiral calm, windy;
    const QImage picture = runGenerator(calm, 120, 120, spiral(0, 0, 0), 8);
    EXPECT_EQ(runGenerator(windy, 120, 120, spiral(0, 50, 0), 8), picture);
    // Each ring starts on the right of the centre at 0 and reaches 1 at the half turn.
    const std::vector<double>& values = calm.GLIFPrefetchBuffer();
    for (int r = 2; r < 59; ++r) {
        // The points that round to the pixel lie within half a pixel (1/(2r)) and one step
        // 1.3/(rπ) of the angle; v moves by 1/π per unit of angle.
        const double step = (0.5 / r + 1.3 / (r * M_PI)) / M_PI;
        EXPECT_LE(values[(60 + r) * 120 + 60], step) << r;
        EXPECT_GE(values[(60 - r) * 120 + 60], 1 - step) << r;
    }
    // With a factor the rings turn.
    GLIF_Spiral turning;
    EXPECT_NE(runGenerator(turning, 120, 120, spiral(1.41, 0, 0), 8), picture);
}

TEST(SpiralTest, LaterRingsWinWhereNeighboursMeet)
{
    // The rings are drawn in parallel; the values must be those of drawing them one after
    // the other, each over the ones before.
    const int width = 300, height = 260;
    const double f = -7.5, wind = 30;
    const int curvature = 6;
    GLIF_Spiral generator;
    runGenerator(generator, width, height, spiral(f, wind, curvature), 13);

    std::vector<double> expected(width * height, GLIFRaster::noValueMarker());
    const int cx = width / 2, cy = height / 2, rho = std::min(cx, cy);
    const double kappa = f > 0 ? curvature : -curvature;
    Random::srand(13);
    double phi = 0;
    for (int r = 1; r < rho; ++r) {
        for (double a = 0; a < 2 * M_PI; a += 1.3 / (r * M_PI)) {
            const int x = static_cast<int>(std::cos(phi + a) * r + cx + 0.5);
            const int y = static_cast<int>(std::sin(phi + a) * r + cy + 0.5);
            expected[x * height + y] = 1 - std::fabs(2 * a / (2 * M_PI) - 1);
        }
        const int q = Random::rand();
        phi = phi + f / 100 - ((q % 100) - 50) * wind * (f / 100) / 100 - (r + 1) * kappa * 0.01 / rho;
    }
    EXPECT_EQ(generator.GLIFPrefetchBuffer(), expected);
}

} // namespace
