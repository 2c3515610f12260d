/*
 * Runs two plasma generators with fixed seeds and compares their pictures, their kept values and
 * the number of random draws. A run takes a size, an attribute map and a seed, and leaves behind a
 * buffer of values, the attributes they were computed with and a flag telling whether it had to
 * compute. Several tests run one instance twice to see whether its values survive, then hold it
 * against a new instance. The random generator is global state, so a test that counts draws has to
 * take the next number directly after the run.
 */
#include "GLIFRaster.h"
#include "GLIF_Plasma.h"
#include "GLIF_RadialPlasma.h"
#include "GeneratorTestSupport.h"

#include <QColor>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<std::unique_ptr<GLIFCoreObject>()>;

// Types 0 and 1 select the midpoint plasma, with random or sine displacement, and 2 and 3 the sine
// plasma. The colour range is the same for every caller, so two pictures made from this map differ
// only through the three arguments, the size or the seed.
QVariantMap plasma(int type, int resolution, int smoothness = 5)
{
    return {{QStringLiteral("GLIFShapesType"), type},
            {QStringLiteral("GLIFResolution"), resolution},
            {QStringLiteral("GLIFSmoothness"), smoothness},
            {QStringLiteral("GLIFColorRangeMin"), 0.0},
            {QStringLiteral("GLIFColorRangeMax"), 0.28}};
}

// The background is switched off but its keys are present, so a pixel without a value stays
// transparent until a test overwrites GLIFUseBackgroundColor.
QVariantMap radial(double fade, double roughness)
{
    return {{QStringLiteral("GLIFFadeOut"), fade},
            {QStringLiteral("GLIFRoughness"), roughness},
            {QStringLiteral("GLIFColorRangeMin"), 0.52},
            {QStringLiteral("GLIFColorRangeMax"), 0.89},
            {QStringLiteral("GLIFUseBackgroundColor"), false},
            {QStringLiteral("GLIFBackgroundColor"), QColor(Qt::white)}};
}

// One generator setup that the recolouring and seed tests both go through. It holds a factory
// instead of an instance because those tests need two independent generators with the same
// attributes.
struct Variant {
    const char* what;
    Factory make;
    QVariantMap attributes;
};

std::vector<Variant> variants()
{
    // The pointer to the derived class converts to the base pointer that Factory returns. Each
    // call builds a new instance, so no values are carried over from one variant or test to the
    // next.
    const Factory makePlasma = [] { return std::make_unique<GLIF_Plasma>(); };
    const Factory makeRadial = [] { return std::make_unique<GLIF_RadialPlasma>(); };
    return {
        {"midpoint, random displacement", makePlasma, plasma(0, 1)},
        {"midpoint, sine displacement, blocks", makePlasma, plasma(1, 3)},
        {"sine plasma", makePlasma, plasma(2, 1)},
        {"sine plasma, runs", makePlasma, plasma(2, 7)},
        {"radial", makeRadial, radial(0.0, 3.35)},
        {"radial, fading", makeRadial, radial(0.6, 8.0)},
    };
}

TEST(PlasmaTest, RecolouringEqualsAFreshRunPixelForPixel)
{
    for (const Variant& variant : variants()) {
        SCOPED_TRACE(variant.what);
        auto kept = variant.make();
        const QImage first = runGenerator(*kept, 97, 61, variant.attributes, 99);
        // These have to be copies: the second run works on the same instance, and a reference into
        // it would be compared with itself.
        const std::vector<double> values = kept->GLIFPrefetchBuffer();
        const QVariantMap computedWith = kept->preAttr();

        QVariantMap recoloured = variant.attributes;
        recoloured.insert(QStringLiteral("GLIFColorRangeMin"), 0.4);
        recoloured.insert(QStringLiteral("GLIFColorRangeMax"), 0.95);
        recoloured.insert(QStringLiteral("GLIFUseBackgroundColor"), true);
        recoloured.insert(QStringLiteral("GLIFBackgroundColor"), QColor(20, 30, 40));
        // Size and seed stay as they were and only colour keys differ, which is the condition for
        // reusing the values. Changing 97, 61 or 99 here would turn this into a computing run.
        const QImage second = runGenerator(*kept, 97, 61, recoloured, 99);
        EXPECT_FALSE(kept->needsUpdateCashe());
        EXPECT_EQ(kept->GLIFPrefetchBuffer(), values) << "recolouring keeps the values";
        // After a recolouring run preAttr still holds the attributes of the run that computed the
        // values, not the latest colours.
        EXPECT_EQ(kept->preAttr(), computedWith);
        // Without this check the test would also pass if the new colours were ignored.
        EXPECT_NE(second, first);

        auto fresh = variant.make();
        EXPECT_EQ(runGenerator(*fresh, 97, 61, recoloured, 99), second);
        EXPECT_TRUE(fresh->needsUpdateCashe());
    }
}

TEST(PlasmaTest, SameSeedSamePicture)
{
    for (const Variant& variant : variants()) {
        SCOPED_TRACE(variant.what);
        auto one = variant.make();
        auto other = variant.make();
        const QImage picture = runGenerator(*one, 64, 48, variant.attributes, 12345);
        EXPECT_EQ(runGenerator(*other, 64, 48, variant.attributes, 12345), picture);
        // Runs on the instance that has just computed seed 12345, with equal size and attributes,
        // so the seed alone must make the kept values stale.
        EXPECT_NE(runGenerator(*other, 64, 48, variant.attributes, 12346), picture);
        // The new seed recomputes even on the kept instance.
        EXPECT_TRUE(other->needsUpdateCashe());
    }
}

TEST(PlasmaTest, DrawsItsNumbersInTheRightCount)
{
    // The counts are for two runs of one instance with the same seed: the first computes, the
    // second changes only a colour key. The midpoint types draw their four corners even then, so a
    // recolouring costs 4 draws there and 0 elsewhere. A 4 × 4 picture at resolution 1 splits once
    // as a whole and once for each of its four quarters, giving 4 + 5 = 9.
    struct Case {
        const char* what;
        Factory make;
        QVariantMap attributes;
        std::int64_t width, height;
        int computing, recolouring;
    };
    const Factory makePlasma = [] { return std::make_unique<GLIF_Plasma>(); };
    const Factory makeRadial = [] { return std::make_unique<GLIF_RadialPlasma>(); };
    const Case cases[] = {
        // Four corners, then one draw per split (two for the sine displacement).
        {"midpoint 2 × 2", makePlasma, plasma(0, 1), 2, 2, 4 + 1, 4},
        {"midpoint 4 × 4", makePlasma, plasma(0, 1), 4, 4, 4 + 5, 4},
        {"sine displacement 2 × 2", makePlasma, plasma(1, 1), 2, 2, 4 + 2, 4},
        {"sine plasma", makePlasma, plasma(2, 1), 30, 20, 3, 0},
        {"sine plasma, type 3", makePlasma, plasma(3, 4), 30, 20, 3, 0},
        {"radial 1 × 1: the five seeds", makeRadial, radial(0, 3), 1, 1, 5, 0},
        {"radial 3 × 3: seeds only", makeRadial, radial(0, 3), 3, 3, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto generator = c.make();
        runGenerator(*generator, c.width, c.height, c.attributes, 31);
        // The argument takes the number following the run's last draw, and its place in the
        // sequence of seed 31 gives the count. Any draw between the run and this line would
        // falsify it.
        EXPECT_EQ(drawsBefore(31, Random::rand()), c.computing);
        QVariantMap recolour = c.attributes;
        recolour.insert(QStringLiteral("GLIFColorRangeMax"), 0.7);
        runGenerator(*generator, c.width, c.height, recolour, 31);
        EXPECT_EQ(drawsBefore(31, Random::rand()), c.recolouring);
    }
}

TEST(PlasmaTest, SineTables)
{
    GLIF_Plasma generator;
    generator.fillSineTables(0);
    // Both entries lie 64 away from the middle value 128, the sine above it and the cosine below.
    EXPECT_EQ(generator.sineTable()[64], 192);
    EXPECT_EQ(generator.cosineTable()[64], 64);
    // sin 2π lies just below 0: the truncation gives 127, not 128.
    EXPECT_EQ(generator.sineTable()[256], 127);
    EXPECT_EQ(generator.cosineTable()[256], 128);

    // A run fills the tables again, so the entries checked from here on belong to this run and not
    // to the direct call above.
    runGenerator(generator, 16, 16, plasma(2, 1, 5), 3);
    const auto& sine = generator.sineTable();
    const auto& cosine = generator.cosineTable();
    EXPECT_EQ(sine[0], 128);
    EXPECT_EQ(cosine[0], 128);
    EXPECT_EQ(sine[128], 192);
    EXPECT_EQ(cosine[128], 192);
    for (int i = 0; i < 512; ++i) {
        EXPECT_GE(sine[i], 0);
        EXPECT_LE(sine[i], 256);
    }
}

TEST(PlasmaTest, TypesTwoAndThreeAreTheSameSinePlasma)
{
    GLIF_Plasma two, three;
    EXPECT_EQ(runGenerator(two, 50, 40, plasma(2, 3), 8), runGenerator(three, 50, 40, plasma(3, 3), 8));
}

TEST(PlasmaTest, ResolutionSetsCellsAndRuns)
{
    // Resolution 1 sets every pixel, also at odd sizes.
    for (int type : {0, 1, 2}) {
        GLIF_Plasma generator;
        // The odd sides 37 and 23 cannot be halved evenly, which is where a subdivision could
        // leave out a pixel.
        const QImage picture = runGenerator(generator, 37, 23, plasma(type, 1), 5);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_EQ(picture.pixelColor(x, y).alpha(), 255) << "type " << type << " at " << x << ", " << y;
    }

    // The midpoint plasma at resolution 20 fills square blocks of 20.
    GLIF_Plasma midpoint;
    // Integer division finds the corner of a block: x = 57 gives 57 / 20 * 20 = 40, so columns 40
    // to 59 must all equal column 40.
    const QImage blocks = runGenerator(midpoint, 80, 80, plasma(0, 20), 5);
    bool neighboursDiffer = false;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(blocks.pixel(x, y), blocks.pixel(x / 20 * 20, y / 20 * 20)) << x << ", " << y;
    // A picture of one colour would pass the block check too. One differing pair in the top row is
    // enough, since two neighbouring blocks may happen to share a colour.
    for (int block = 20; block < 80; block += 20)
        neighboursDiffer = neighboursDiffer || blocks.pixel(block, 0) != blocks.pixel(block - 20, 0);
    EXPECT_TRUE(neighboursDiffer);

    // The sine plasma at resolution 20 fills horizontal runs of 20.
    GLIF_Plasma sine;
    // The width of 70 is no multiple of 20, so the last run covers only the columns 60 to 69.
    const QImage runs = runGenerator(sine, 70, 30, plasma(2, 20), 5);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 70; ++x)
            ASSERT_EQ(runs.pixel(x, y), runs.pixel(x / 20 * 20, y)) << x << ", " << y;
    // Adjacent rows differ, so the runs do not extend downwards as the midpoint blocks do.
    EXPECT_NE(runs.pixel(0, 0), runs.pixel(0, 1));

    // A resolution beyond the declared range is pinned to it.
    GLIF_Plasma pinned;
    EXPECT_EQ(runGenerator(pinned, 80, 80, plasma(0, 50), 5), blocks);
}

TEST(PlasmaTest, RadialLevels)
{
    // With fade 0 and roughness 1 the span of the random part is 1: the midpoint (3, 2)
    // between the centre and the right seed is exactly their average.
    GLIF_RadialPlasma generator;
    runGenerator(generator, 5, 5, radial(0.0, 1.0), 77);
    // Seeding again replays the run's first draws: centre, left, right. The left number must be
    // drawn although it is unused, or right would receive it.
    Random::srand(77);
    const int centre = Random::rand() % 255 + 1;
    Random::rand(); // left seed
    const int right = Random::rand() % 255 + 1;
    const std::vector<double>& values = generator.GLIFPrefetchBuffer();
    // The buffer is stored column by column, so (x, y) is at x * height + y. The average is an
    // integer division: levels 100 and 151 give 125, not 125.5.
    EXPECT_EQ(values[3 * 5 + 2], static_cast<double>((centre + right) / 2) / 255);
    EXPECT_EQ(values[2 * 5 + 2], static_cast<double>(centre) / 255);

    // Every value is a level of 1..255 over 255, or the no-value marker; a wide picture
    // leaves its sides beyond the circle without values.
    GLIF_RadialPlasma wide;
    runGenerator(wide, 120, 40, radial(0.2, 3.35), 5);
    int unvalued = 0;
    for (double value : wide.GLIFPrefetchBuffer()) {
        // The marker is no level and has to be sorted out before the value is scaled.
        if (value == GLIFRaster::noValueMarker()) {
            ++unvalued;
            continue;
        }
        const double level = value * 255;
        EXPECT_EQ(level, static_cast<int>(level + 0.5)) << value;
        EXPECT_GE(level, 0);
        EXPECT_LE(level, 255);
    }
    // A circle 40 pixels across covers about 1257 of the 4800 pixels, so well over half remain
    // without a value.
    EXPECT_GT(unvalued, 120 * 40 / 2);

    // A positive fade lowers the levels away from the seeds, a negative one raises them.
    const auto meanLevel = [](double fade) {
        GLIF_RadialPlasma g;
        runGenerator(g, 101, 101, radial(fade, 3.35), 5);
        double sum = 0;
        int count = 0;
        for (double value : g.GLIFPrefetchBuffer())
            if (value <= 1) {
                sum += value;
                ++count;
            }
        return sum / count;
    };
    EXPECT_LT(meanLevel(0.5), meanLevel(0.0));
    EXPECT_GT(meanLevel(-0.5), meanLevel(0.0));
}

TEST(PlasmaTest, RadialPixelsWithoutValueShowTheBackground)
{
    GLIF_RadialPlasma generator;
    QVariantMap attributes = radial(0.0, 3.35);
    EXPECT_EQ(runGenerator(generator, 60, 20, attributes, 3).pixelColor(0, 0).alpha(), 0);
    attributes.insert(QStringLiteral("GLIFUseBackgroundColor"), true);
    attributes.insert(QStringLiteral("GLIFBackgroundColor"), QColor(200, 100, 50));
    // Only background keys have changed since the run before, so the corner must turn from
    // transparent to the background colour while the centre keeps its own.
    const QImage picture = runGenerator(generator, 60, 20, attributes, 3);
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(200, 100, 50));
    EXPECT_EQ(picture.pixelColor(30, 10).alpha(), 255) << "the centre is set";
    EXPECT_NE(picture.pixelColor(30, 10), QColor(200, 100, 50));
}

} // namespace
