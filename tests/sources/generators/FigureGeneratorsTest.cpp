#include "GLIFColorScheme.h"
#include "GLIFDrawing.h"
#include "GLIF_Cafel.h"
#include "GLIF_Dabs.h"
#include "GLIF_Foam.h"
#include "GeneratorTestSupport.h"

#include "graphics/PictureFocus.h"

#include <QColor>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

QVariantMap rags(int quantity, int quality, int figure)
{
    return {{"GLIFQuantity", quantity}, {"GLIFQuality", quality}, {"GLIFIdFigure", figure},
            {"GLIFColorScheme", 2},     {"GLIFSchemeKeyColor", 0.35}};
}

// Runs a generator on scripted numbers (then a marker) and answers whether it took
// exactly the script.
bool takesExactly(GLIFCoreObject& generator, std::int64_t width, std::int64_t height, const QVariantMap& attributes,
                  std::vector<int> script, PicturePtr* picture = nullptr)
{
    Random::srand(1);
    script.push_back(424242);
    Random::setScriptForTesting(std::move(script));
    PicturePtr result = generator.GLIFOutputImage(nullptr, width, height, attributes);
    if (picture)
        *picture = result;
    return Random::rand() == 424242;
}

TEST(RagsTest, CentresTooCloseToAnEarlierOneAreRejected)
{
    // Quality 1 rejects a centre at 4 pixels or less from an earlier one, but never
    // compares a centre with the one just before it.
    std::vector<int> script = {10, 10, 700,  // 0: kept
                               12, 10, 701,  // 1: 2 pixels from 0, but just after it: kept
                               13, 10,       // 2: 3 pixels from 0: rejected, its colour is not drawn
                               14, 10,       // 3: 4 pixels from 0 (16 ≤ 16): rejected
                               60, 60, 702}; // 4: kept
    for (int k = 5; k < 20; ++k)
        script.insert(script.end(), {20 + 15 * (k % 5), 70 + 15 * (k / 5), 1000 + k});
    GLIF_Cafel generator;
    ASSERT_TRUE(takesExactly(generator, 200, 150, rags(20, 1, 1), script)) << "two numbers per rejected centre, three per kept one";
    const auto& centres = generator.centres();
    ASSERT_EQ(centres.size(), 20u);
    EXPECT_EQ(centres[0].colour, 700);
    EXPECT_EQ(centres[1].x, 12);
    EXPECT_EQ(centres[1].colour, 701);
    EXPECT_TRUE(centres[2].rejected());
    EXPECT_EQ(centres[2].x, -1);
    EXPECT_TRUE(centres[3].rejected());
    EXPECT_EQ(centres[4].colour, 702);
    // Positions are the numbers modulo the size.
    GLIF_Cafel wrapped;
    std::vector<int> far = script;
    far[0] = 10 + 200 * 7;
    far[1] = 10 + 150 * 3;
    ASSERT_TRUE(takesExactly(wrapped, 200, 150, rags(20, 1, 1), far));
    EXPECT_EQ(wrapped.centres()[0].x, 10);
    EXPECT_EQ(wrapped.centres()[0].y, 10);
}

TEST(RagsTest, LargestGapIsExact)
{
    // Against the distance of every pixel to every centre.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        GLIF_Cafel generator;
        runGenerator(generator, 97, 61, rags(20 + static_cast<int>(seed) * 7, 3, 1), seed);
        std::int64_t expected = 0;
        for (int px = 0; px < 97; ++px)
            for (int py = 0; py < 61; ++py) {
                std::int64_t nearest = 97 * 61;
                for (const auto& c : generator.centres())
                    if (!c.rejected())
                        nearest = std::min(nearest, (px - c.x) * (px - c.x) + (py - c.y) * (py - c.y));
                expected = std::max(expected, nearest);
            }
        EXPECT_EQ(GLIF_Cafel::largestGap(generator.centres(), 97, 61), expected) << seed;
    }
    // Every pixel's distance is capped at W × H: on a long narrow picture the first
    // radius can stay below the true largest gap and leave pixels transparent.
    const std::vector<GLIF_Cafel::Centre> corner = {{0, 0, 5}, {-1, -1, -1}};
    EXPECT_EQ(GLIF_Cafel::largestGap(corner, 300, 2), 600);
    EXPECT_EQ(GLIF_Cafel::largestGap({}, 300, 2), 600);
    std::vector<int> script(20 * 3, 0); // every centre at (0, 0); all but 0 and 1 rejected
    GLIF_Cafel narrow;
    PicturePtr picture;
    script.resize(3 + 3 + 18 * 2);
    ASSERT_TRUE(takesExactly(narrow, 300, 2, rags(20, 1, 1), script, &picture));
    const QImage mosaic = bitmapOf(picture);
    EXPECT_EQ(mosaic.pixelColor(10, 1).alpha(), 255);
    EXPECT_EQ(mosaic.pixelColor(299, 1).alpha(), 0) << "the first square, of side 2 × 25, does not reach";
}

// The mosaic the way the passes lay it: every kept centre's figure in every pass, one
// over the other.
QImage paintedPasses(const GLIF_Cafel& generator, std::int64_t width, std::int64_t height, int quality, bool squares)
{
    const std::int64_t gap = GLIF_Cafel::largestGap(generator.centres(), width, height);
    PicturePtr canvas = Picture::withSize(QSizeF(width, height));
    {
        PictureFocus focus(canvas);
        QPainter& painter = *focus.painter();
        GLIFDrawing::setDefaults(painter);
        painter.setPen(Qt::NoPen);
        for (std::int64_t r = static_cast<std::int64_t>(std::sqrt(gap)) + 1; r > 0; r -= quality)
            for (const auto& c : generator.centres()) {
                if (c.rejected())
                    continue;
                painter.setBrush(computeSchemeColor(c.colour / 2147483647.0, 0.35, 2).toQColor());
                const QRectF square(c.x - r, c.y - r, 2 * r, 2 * r);
                squares ? painter.drawRect(square) : painter.drawEllipse(square);
            }
    }
    return bitmapOf(canvas);
}

TEST(RagsTest, MosaicIsWhatThePassesLay)
{
    for (int quality : {1, 4}) {
        SCOPED_TRACE(quality);
        GLIF_Cafel squares;
        const QImage mosaic = runGenerator(squares, 120, 90, rags(30, quality, 1), 17);
        EXPECT_EQ(mosaic, paintedPasses(squares, 120, 90, quality, true));

        // Circles have soft edges, whose shades are the drawing library's: alike but for
        // a few levels along the seams.
        GLIF_Cafel circles;
        const QImage round = runGenerator(circles, 120, 90, rags(30, quality, 0), 17);
        const QImage painted = paintedPasses(circles, 120, 90, quality, false);
        int differing = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) {
                const QColor a = round.pixelColor(x, y), b = painted.pixelColor(x, y);
                const int difference = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                                 std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
                differing += difference > 24;
                ASSERT_LE(difference, 160) << x << ", " << y;
            }
        EXPECT_LT(differing, 120 * 90 / 100);
    }
}

QVariantMap atoms(int size, int quality, int figure)
{
    return {{"GLIFQuantity", 20},         {"GLIFSize", size},      {"GLIFQuality", quality},
            {"GLIFIdFigure", figure},     {"GLIFColorScheme", 4}, {"GLIFSchemeKeyColor", 0.35},
            {"GLIFUseBackgroundColor", true}, {"GLIFBackgroundColor", QColor(Qt::white)}};
}

TEST(AtomsTest, LayersStepThroughTheScheme)
{
    // Twenty atoms on one centre with radius 61: size 62 and quality 2 give 31 layers,
    // the first of radius 59 in the colour of value 0, each next one 2 smaller and
    // 2/62 further; the last, of radius −1, is drawn at radius 1 in the colour of 1 − 2/62.
    std::vector<int> script;
    for (int k = 0; k < 20; ++k)
        script.insert(script.end(), {100, 80, 61});
    GLIF_Foam generator;
    PicturePtr picture;
    ASSERT_TRUE(takesExactly(generator, 200, 160, atoms(62, 2, 0), script, &picture)) << "three numbers per atom";
    const QImage layers = bitmapOf(picture);
    const int row = 160 - 1 - 80; // the centre's row, counted from the top
    const auto layerColour = [](int layer) {
        return computeSchemeColor(1 - (62.0 - 2 * layer) / 62, 0.35, 4).toQColor().rgba();
    };
    for (int layer = 0; layer < 29; ++layer)
        EXPECT_EQ(layers.pixel(100 + 57 - 2 * layer, row), layerColour(layer)) << layer;
    EXPECT_EQ(layers.pixel(100, row), layerColour(30));
    EXPECT_EQ(layers.pixel(100 + 61, row), QColor(Qt::white).rgba()) << "the background";

    // Squares nest the same way, edge to edge.
    GLIF_Foam squares;
    ASSERT_TRUE(takesExactly(squares, 200, 160, atoms(62, 2, 1), script, &picture));
    const QImage nested = bitmapOf(picture);
    for (int layer = 0; layer < 29; ++layer) {
        EXPECT_EQ(nested.pixel(100 + 57 - 2 * layer, row), layerColour(layer)) << layer;
        EXPECT_EQ(nested.pixel(100 + 57 - 2 * layer, row - 57 + 2 * layer), layerColour(layer)) << layer;
    }

    // An atom of radius 0 never shows.
    std::vector<int> none(20 * 3, 0);
    GLIF_Foam empty;
    ASSERT_TRUE(takesExactly(empty, 50, 40, atoms(62, 2, 0), none, &picture));
    const QImage blank = bitmapOf(picture);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(blank.pixel(x, y), QColor(Qt::white).rgba());
}

TEST(AtomsTest, QuantitiesArePinnedToTheirRange)
{
    QVariantMap many = atoms(62, 2, 0);
    many.insert("GLIFQuantity", 6000);
    GLIF_Foam generator;
    runGenerator(generator, 300, 200, many, 3);
    EXPECT_EQ(drawsBefore(3, Random::rand()), 3 * 1000);
    // Quality 0 would never end the layers; it is raised to 1.
    QVariantMap still = atoms(62, 0, 0);
    runGenerator(generator, 300, 200, still, 3);
    EXPECT_EQ(drawsBefore(3, Random::rand()), 3 * 20);
}

// A brush: an opaque white square of 40 × 40.
PicturePtr squareBrush()
{
    QImage brush(40, 40, QImage::Format_RGBA8888_Premultiplied);
    brush.fill(Qt::white);
    return Picture::fromImage(brush);
}

QVariantMap brushes(int count, int length, int angle, const PicturePtr& brush)
{
    QVariantMap attributes{{"GLIFCountDabs", count},     {"GLIFLength", length},         {"GLIFAngle", angle},
                           {"GLIFType", 0},              {"GLIFColorScheme", 5},         {"GLIFSchemeKeyColor", 0.6},
                           {"GLIFUseBackgroundColor", true}, {"GLIFBackgroundColor", QColor(Qt::black)}};
    if (brush)
        attributes.insert("GLIFBrush", QVariant::fromValue(brush));
    return attributes;
}

TEST(BrushesTest, CountsAndTheBrush)
{
    GLIF_Dabs generator;
    EXPECT_FALSE(generator.GLIFOutputImage(nullptr, 50, 50, brushes(15, 68, 0, nullptr))) << "no brush, no picture";

    // Count 15 gives 112 dabs of four numbers each; count 1 none, only the background.
    runGenerator(generator, 300, 200, brushes(15, 68, 0, squareBrush()), 6);
    EXPECT_EQ(drawsBefore(6, Random::rand()), 4 * 112);
    const QImage background = runGenerator(generator, 60, 50, brushes(1, 68, 0, squareBrush()), 6);
    EXPECT_EQ(drawsBefore(6, Random::rand()), 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(background.pixel(x, y), QColor(Qt::black).rgba());

    // The brush is kept from run to run.
    EXPECT_TRUE(generator.GLIFOutputImage(nullptr, 50, 50, brushes(15, 68, 0, nullptr)));
}

TEST(BrushesTest, DabsArePlacedTintedAndTurned)
{
    // Length 100: the stamp is the brush's 40 × 40 and dabs may reach 20 beyond each edge
    // (the picture plus 40 each way). Count 2 gives 2 dabs.
    const int colourDraw = 1073741824; // value 0.5: saturation 0.5 of the key hue 0.6
    GLIF_Dabs generator;
    PicturePtr picture;
    ASSERT_TRUE(takesExactly(generator, 200, 160, brushes(2, 100, 45, squareBrush()),
                             {70, 60, colourDraw, 15,        // at (50, 40), turned by 15 + 45 − 10 = 50°
                              150 + 240, 110, colourDraw, 10}, // at (130, 90), turned by 45°
                             &picture));
    const QImage dabs = bitmapOf(picture);
    const QRgb tint = computeSchemeColor(colourDraw / 2147483647.0, 0.6, 5).toQColor().rgba();
    const auto at = [&](double x, double y) { return dabs.pixel(static_cast<int>(x), 160 - 1 - static_cast<int>(y)); };
    const auto along = [](double degrees, double distance, double& dx, double& dy) {
        dx = std::cos(degrees * M_PI / 180) * distance;
        dy = std::sin(degrees * M_PI / 180) * distance;
    };
    double dx, dy;
    EXPECT_EQ(at(50, 40), tint);
    // The square's corners lie 45° from its sides: along 50° + 45° it reaches 28, along 50° only 20.
    along(95, 25, dx, dy);
    EXPECT_EQ(at(50 + dx, 40 + dy), tint);
    along(50, 25, dx, dy);
    EXPECT_EQ(at(50 + dx, 40 + dy), QColor(Qt::black).rgba());
    EXPECT_EQ(at(130, 90), tint);
    along(90, 25, dx, dy);
    EXPECT_EQ(at(130 + dx, 90 + dy), tint);
    along(45, 25, dx, dy);
    EXPECT_EQ(at(130 + dx, 90 + dy), QColor(Qt::black).rgba());
}

} // namespace
