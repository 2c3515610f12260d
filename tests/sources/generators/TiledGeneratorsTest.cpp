/*
 * Recomputes the pictures of two tiled generators with plain loops and compares them exactly. For
 * the ripples each expected pixel follows from its position alone. For the texture the kept values
 * of one tile are looked up for every pixel, and the random walk behind them is repeated one step
 * at a time from the same seed. Packed colours carry red in the lowest byte, then green and blue,
 * which is why the comparisons take them apart in that order.
 */
#include "GLIFColorScheme.h"
#include "GLIFPixelCanvas.h"
#include "GLIF_CircleRipples.h"
#include "GLIF_Texture.h"
#include "GeneratorTestSupport.h"

#include <QColor>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

QVariantMap ripples(int resolution, int size, int koef, int type)
{
    return {{"GLIFResolution", resolution}, {"GLIFSize", size},          {"GLIFKoef", koef},
            {"GLIFShapesType", type},       {"GLIFColorRangeMin", 0.1}, {"GLIFColorRangeMax", 0.8}};
}

TEST(CircleInterferenceTest, PackedPixelsAreWhatAFillLeaves)
{
    QImage canvas(1, 1, QImage::Format_RGBA8888_Premultiplied);
    // Goes through 200 colours from 0 to 1 inclusive. The other tests build their expected pixels
    // with packedPixel or packedSchemeColor, so this one ties packedPixel to what a painter really
    // leaves in an image.
    for (int i = 0; i < 200; ++i) {
        const QColor colour = computeColor(i / 199.0, 0, 1).toQColor();
        canvas.fill(Qt::transparent);
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the pixel is read.
        QPainter(&canvas).fillRect(QRectF(0, 0, 1, 1), colour);
        const std::uint32_t packed = GLIFPixelCanvas::packedPixel(colour);
        ASSERT_EQ(canvas.pixelColor(0, 0), QColor(packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff)) << i;
    }
}

TEST(CircleInterferenceTest, BandsAroundTheTileCorners)
{
    // Each pixel shows the bands of its offsets to the nearest corner of its tile of 2S,
    // tiles laid from the lower left corner, cells of R × R from each corner.
    struct Case {
        // In the order of the arguments of ripples: the cell side R, half the tile side S, the
        // divisor of the squares and the choice between sum and difference.
        int resolution, size, koef, type;
    };
    for (const Case c : {Case{1, 101, 1, 0}, Case{1, 101, 7, 0}, Case{3, 20, 2, 0}, Case{1, 37, 5, 1}, Case{4, 13, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.resolution << " " << c.size << " " << c.koef << " " << c.type);
        GLIF_CircleRipples generator;
        const QImage picture = runGenerator(generator, 640, 480, ripples(c.resolution, c.size, c.koef, c.type), 1);
        ASSERT_EQ(picture.size(), QSize(640, 480));
        const int tile = 2 * c.size;
        for (int row = 0; row < 480; row += 3)
            for (int x = 0; x < 640; x += 1) {
                const int ty = (480 - 1 - row) % tile; // rows count upwards within the tile
                const int tx = x % tile;
                // The distance to the nearer tile edge, rounded down to a multiple of R. With S =
                // 20 and R = 3 the tile is 40 wide: column 32 is 7 from the right edge and falls
                // to 6.
                const int u = std::min(tx, tile - 1 - tx) / c.resolution * c.resolution;
                const int v = std::min(ty, tile - 1 - ty) / c.resolution * c.resolution;
                // Type 1 takes the difference of the squares, which may be negative, hence the
                // absolute value below.
                const int q = c.type == 0 ? u * u + v * v : u * u - v * v;
                // All whole-number steps until the last division, so the result stays below 1. For
                // u = 6, v = 3, divisor 2 and size 20: 45 / 2 = 22, 22 % 20 = 2, and the value is
                // 0.1.
                const double value = static_cast<double>(std::abs(q) / c.koef % c.size) / c.size;
                const std::uint32_t expected = GLIFPixelCanvas::packedPixel(computeColor(value, 0.1, 0.8).toQColor());
                ASSERT_EQ(picture.pixel(x, row), QColor(expected & 0xff, (expected >> 8) & 0xff, (expected >> 16) & 0xff).rgba())
                    << x << ", " << row;
            }
    }
    GLIF_CircleRipples generator;
    runGenerator(generator, 64, 64, ripples(1, 101, 7, 0), 5);
    // The ripples take nothing from the random generator, so the next number is still the first
    // one of seed 5.
    EXPECT_EQ(drawsBefore(5, Random::rand()), 0);
}

QVariantMap starDust(int iterations, int tile, int type)
{
    return {{"GLIFIter", iterations}, {"GLIFTile", tile}, {"GLIFShapesType", type},
            {"GLIFColorScheme", 4},   {"GLIFSchemeKeyColor", 0.52}};
}

TEST(StarDustTest, TilesRepeatFromTheLowerLeftCorner)
{
    // Tile 3 on 100 × 70: tiles of 33 × 23, cut at the right and at the top.
    GLIF_Texture generator;
    const QImage picture = runGenerator(generator, 100, 70, starDust(73, 3, 0), 2);
    const std::vector<double>& values = generator.GLIFPrefetchBuffer();
    ASSERT_EQ(values.size(), 33u * 23u);
    for (int row = 0; row < 70; ++row)
        for (int x = 0; x < 100; ++x) {
            const int c = x % 33;
            // Rows are counted from the bottom of the picture but stored from the top of the tile.
            // Row 69 is the tile's last row, 22, and so is row 0, because the cut tile at the top
            // shows only its lowest row.
            const int r = 23 - 1 - (70 - 1 - row) % 23;
            // One tile is stored column by column, so a column takes 23 consecutive values.
            const std::uint32_t expected = GLIFPixelCanvas::packedSchemeColor(values[c * 23 + r], 0.52, 4);
            ASSERT_EQ(picture.pixel(x, row), QColor(expected & 0xff, (expected >> 8) & 0xff, (expected >> 16) & 0xff).rgba())
                << x << ", " << row;
        }
    // The values are the counts over the largest count.
    EXPECT_EQ(*std::max_element(values.begin(), values.end()), 1.0);
    EXPECT_GE(*std::min_element(values.begin(), values.end()), 0.0);

    // Tile 1 makes one tile the size of the picture; 10 acts as 9.
    GLIF_Texture one, ten, nine;
    runGenerator(one, 50, 40, starDust(73, 1, 0), 2);
    EXPECT_EQ(one.GLIFPrefetchBuffer().size(), 50u * 40u);
    EXPECT_EQ(runGenerator(ten, 100, 70, starDust(73, 10, 1), 2), runGenerator(nine, 100, 70, starDust(73, 9, 1), 2));
}

TEST(StarDustTest, DrawsTheStartPointInEveryRun)
{
    struct Case {
        int type;
        int perStep;
    };
    for (const Case c : {Case{0, 3}, Case{1, 2}, Case{2, 3}}) {
        SCOPED_TRACE(c.type);
        GLIF_Texture generator;
        runGenerator(generator, 40, 30, starDust(10, 1, c.type), 4);
        // The walk has 40 * 30 * 10 / 5 = 2400 steps, after two draws for its start. Types 0 and 2
        // draw a weight and both directions, giving 7202 in all. Type 1 always moves one row on
        // and draws no vertical step, giving 4802.
        EXPECT_EQ(drawsBefore(4, Random::rand()), 2 + c.perStep * (40 * 30 * 10 / 5));
        QVariantMap recolour = starDust(10, 1, c.type);
        recolour.insert("GLIFSchemeKeyColor", 0.1);
        runGenerator(generator, 40, 30, recolour, 4);
        // The start point is drawn even when the values are kept, so code that draws after a
        // recolouring finds the sequence two numbers on.
        EXPECT_EQ(drawsBefore(4, Random::rand()), 2);
    }
    // A picture narrower than the tile count has no tile: transparent, still two draws.
    GLIF_Texture narrow;
    const QImage picture = runGenerator(narrow, 2, 50, starDust(10, 3, 0), 4);
    EXPECT_EQ(drawsBefore(4, Random::rand()), 2);
    EXPECT_EQ(picture.size(), QSize(2, 50));
    EXPECT_EQ(picture.pixelColor(1, 1).alpha(), 0);
}

TEST(StarDustTest, TinyTilesGiveDefinedValues)
{
    // A tile under 20 rows has no sway (its divisor h div 20 is 0), a tile under 4 columns
    // would step left of column 0, and a walk without steps has no largest count.
    struct Case {
        int width, height, iterations, type;
    };
    // The cases cover a height below 20 with type 2, a width below 4 with enough rows for the
    // sway, and 1 * 1 * 1 / 5, which truncates to no step at all.
    for (const Case c : {Case{3, 10, 100, 2}, Case{1, 1, 100, 2}, Case{2, 19, 7, 2}, Case{3, 40, 100, 2}, Case{1, 1, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " type " << c.type);
        GLIF_Texture generator;
        const QImage picture = runGenerator(generator, c.width, c.height, starDust(c.iterations, 1, c.type), 6);
        ASSERT_EQ(picture.size(), QSize(c.width, c.height));
        for (double value : generator.GLIFPrefetchBuffer()) {
            EXPECT_GE(value, 0.0);
            EXPECT_LE(value, 1.0);
        }
        EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 255);
    }
    GLIF_Texture still;
    runGenerator(still, 1, 1, starDust(1, 1, 0), 6);
    EXPECT_EQ(still.GLIFPrefetchBuffer(), std::vector<double>{0.0}) << "no step: every value 0";
}

TEST(StarDustTest, TheWalkIsTheOneStepAfterStep)
{
    // The walk runs in parallel chunks; the counts must be those of one walk step after
    // step. The tile is large enough for several chunks.
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        // Gives 310 * 290 * 73 / 5 = 1312540 steps and a sway divisor of 290 / 20 = 14.
        const int w = 310, h = 290, iterations = 73;
        GLIF_Texture generator;
        runGenerator(generator, w, h, starDust(iterations, 1, type), 99);

        Random::srand(99);
        std::int64_t x = Random::rand() % w;
        std::int64_t y = Random::rand() % h;
        std::vector<std::int64_t> counts(w * h, 0);
        const std::int64_t steps = static_cast<std::int64_t>(w * h * iterations / 5.0);
        const int d = h / 20;
        for (std::int64_t step = 0; step < steps; ++step) {
            // The order of the draws is fixed: weight, horizontal, vertical. The visited cell
            // gains 0 to 4 before the walk moves on.
            counts[x * h + y] += Random::rand() % 5;
            if (type == 2) {
                const int k = Random::rand() % 3;
                // The sway uses the row before this step, since y changes only afterwards. Adding
                // w keeps the sum positive before it is truncated: the smallest is about 0 + 0 - 3
                // - 1 + 310 = 306.
                x = static_cast<std::int64_t>(k + (x + 3 * std::sin(static_cast<double>(y) / d)) - 1 + w) % w;
            } else {
                // Adding w - 1 and a draw of 0 to 2 moves by -1, 0 or 1 and wraps at the edges:
                // from column 0 a draw of 0 leads to 309.
                x = (x + w - 1 + Random::rand() % 3) % w;
            }
            y = type == 1 ? (y + h + 1) % h : (y + h - 1 + Random::rand() % 3) % h;
        }
        const std::int64_t largest = *std::max_element(counts.begin(), counts.end());
        std::vector<double> expected(counts.size());
        for (std::size_t i = 0; i < counts.size(); ++i)
            expected[i] = static_cast<double>(counts[i]) / static_cast<double>(largest);
        // Compared without tolerance, so the generator has to divide the same whole counts by the
        // same largest count.
        EXPECT_EQ(generator.GLIFPrefetchBuffer(), expected);
    }
}

} // namespace
