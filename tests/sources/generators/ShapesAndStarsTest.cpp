/*
 * Tests two vector generators by reading back the strokes and fills recorded in their pictures. A
 * test runs a generator with a seed, lists the numbers that seed produces and rebuilds the
 * expected shape from them. This makes the order of the draws part of what is tested: one draw
 * more, fewer or moved shifts everything after it. Where the total number of draws is checked, the
 * next random number is taken right after the run.
 */
#include "GLIFColorScheme.h"
#include "GLIFStroke.h"
#include "GLIF_Shapes.h"
#include "GLIF_StarField.h"
#include "Geometry.h"
#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Divides the draw that picks a star field figure's colour, giving a position from 0 to 1 in the
// scheme.
constexpr double randMax = 2147483647.0;
using Kind = DrawnItem::Kind;

// Turns a draw into one of 256 steps from 0 to 1, both ends included: 511 leaves 255 and gives 1,
// while 512 leaves 0.
double byteOf(std::int64_t draw)
{
    return double(draw % 256) / 255.0;
}

QVariantMap shapes(const GLIFCoreObject& generator, int type)
{
    return defaultsWith(generator, {{QStringLiteral("GLIFShapesType"), type}});
}

// A seed whose first number is a multiple of `divisor`.
unsigned seedWithFirstDrawDividing(int divisor)
{
    // Tries seeds upwards from 1 with no upper limit, so it returns only once a match is found.
    // The divisor must not be 0.
    for (unsigned seed = 1;; ++seed)
        if (drawsOf(seed, 1).front() % divisor == 0)
            return seed;
}

TEST(ShapesTest, RectanglesAlternateBetweenOutlinesAndFills)
{
    GLIF_Shapes generator;
    const unsigned seed = 1234;
    const PicturePtr picture = runVector(generator, 200, 100, shapes(generator, 0), seed);
    // Taken before drawsOf is called, so that it is the number following the run whatever drawsOf
    // does to the random generator.
    const std::int64_t next = Random::rand();
    const std::vector<std::int64_t> d = drawsOf(seed, 131);
    // Ten outlines of seven draws and ten fills of six make 130, so the next number is the one at
    // index 130.
    EXPECT_EQ(next, d[130]) << "seven draws for an outline, six for a fill";
    const auto items = logOf(picture);
    ASSERT_EQ(items.size(), 20u);
    // Colour, width, opacity, then x, y, w, h.
    const DrawnItem& first = items[0];
    EXPECT_EQ(first.kind, Kind::Stroke);
    // The widths run from 2 to 11: a draw of 37 leaves 7 and gives 9. A fill has no width, which
    // is the draw it saves.
    EXPECT_EQ(first.pen.widthF(), double(d[1] % 10 + 2));
    EXPECT_EQ(first.colour, GLIFStroke::withOpacity(computeSchemeColor(byteOf(d[0]), 0.59, 1), byteOf(d[2])));
    // Positions start a quarter of a side outside the picture: for a width of 200, x runs from -50
    // to 149.
    EXPECT_EQ(first.path.boundingRect(), QRectF(double(d[3] % 200 - 50), double(d[4] % 100 - 25), double(d[5] % 200), double(d[6] % 100)));
    for (std::size_t j = 0; j < items.size(); ++j) {
        EXPECT_EQ(items[j].kind, j % 2 == 0 ? Kind::Stroke : Kind::Fill) << j;
        if (items[j].kind == Kind::Stroke) {
            EXPECT_GE(items[j].pen.widthF(), 2.0);
            EXPECT_LE(items[j].pen.widthF(), 11.0);
        }
        const double levels = items[j].colour.alphaF() * 255;
        EXPECT_NEAR(levels, std::round(levels), 0.01) << "opacities are multiples of 1/255";
    }
}

TEST(ShapesTest, CirclesTakeCentreAndRadiusFirst)
{
    GLIF_Shapes generator;
    const unsigned seed = 555;
    const auto items = logOf(runVector(generator, 200, 100, shapes(generator, 1), seed));
    const std::vector<std::int64_t> d = drawsOf(seed, 6);
    // Twenty circles; one of radius 0 records nothing.
    ASSERT_GE(items.size(), 19u);
    // The first circle uses the draws 0 to 2 for its geometry and 4 and 5 for width and opacity,
    // unlike the rectangles, whose geometry comes last. The radius is below the picture's height
    // and, for this seed, must not be 0, or items[0] would be another circle.
    const double cx = double(d[0] % 200), cy = double(d[1] % 100), r = double(d[2] % 100);
    const QRectF box = items[0].path.boundingRect();
    EXPECT_NEAR(box.center().x(), cx, 1e-6);
    EXPECT_NEAR(box.center().y(), cy, 1e-6);
    EXPECT_NEAR(box.width(), 2 * r, 1e-6);
    EXPECT_EQ(items[0].pen.widthF(), double(d[4] % 10 + 2));
    EXPECT_NEAR(items[0].colour.alphaF(), byteOf(d[5]), 1e-4);
}

TEST(ShapesTest, CurvedShapesAreOffsetByTheWidthAndMayHaveNoPieces)
{
    GLIF_Shapes generator;
    // Twice as wide as high: every shape starts below the lower edge.
    for (const DrawnItem& item : logOf(runVector(generator, 400, 100, shapes(generator, 2), 17)))
        EXPECT_LT(item.path.elementAt(0).y, 0.0);
    // A first shape of no pieces is only its start point: its outline shows nothing, and
    // the next shape's draws follow its eight.
    const unsigned seed = seedWithFirstDrawDividing(18);
    // Since the first shape leaves no item, the front of the log is the second shape, a fill. Its
    // draws begin at index 8, so its start point is at 11 and 12.
    const auto items = logOf(runVector(generator, 200, 200, shapes(generator, 2), seed));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().kind, Kind::Fill);
    const std::vector<std::int64_t> d = drawsOf(seed, 13);
    // The second shape: pieces, closing point, then its start point.
    EXPECT_EQ(items.front().path.elementAt(0).x, double(d[11] % 400 - 200));
    EXPECT_EQ(items.front().path.elementAt(0).y, double(d[12] % 400 - 200));
}

TEST(StarFieldTest, FiguresDrawFiveNumbersAndTurnAboutTheirCorner)
{
    GLIF_StarField generator;
    const unsigned seed = 8080;
    const PicturePtr picture = runVector(generator, 300, 200,
                                         defaultsWith(generator, {{QStringLiteral("GLIFDensity"), 3},
                                                                  {QStringLiteral("GLIFSize"), 50},
                                                                  {QStringLiteral("GLIFCount"), 4}}),
                                         seed);
    const std::int64_t next = Random::rand();
    const std::vector<std::int64_t> d = drawsOf(seed, 16);
    // Three figures of five draws each use the indices 0 to 14.
    EXPECT_EQ(next, d[15]);
    const auto fills = ofKind(logOf(picture), Kind::Fill);
    ASSERT_EQ(fills.size(), 3u);
    for (std::size_t f = 0; f < 3; ++f) {
        const double x = double(d[5 * f] % 350), y = double(d[5 * f + 1] % 250);
        const double angle = double(d[5 * f + 2] % 360) * M_PI / 180;
        const double s = double(d[5 * f + 4] % 50 + 1);
        // The oval's box begins 50, the full GLIFSize, before the turning point, whatever its own
        // side is. With x = 200, y = 100 and s = 40 the box starts at (150, 50) and its centre is
        // (170, 70) before the turn.
        double centreX = x - 50 + s / 2, centreY = y - 50 + s / 2;
        rotatePoint(&centreX, &centreY, angle, x, y);
        // Four nested ovals of sides s, 3s/4, s/2 and s/4, alternating as rings.
        const auto rings = fills[f].path.toSubpathPolygons();
        ASSERT_EQ(rings.size(), 4);
        EXPECT_EQ(fills[f].rule, Qt::OddEvenFill);
        for (int k = 0; k < 4; ++k) {
            const QRectF box = rings[k].boundingRect();
            EXPECT_NEAR(box.center().x(), centreX, 0.02 * s);
            EXPECT_NEAR(box.center().y(), centreY, 0.02 * s);
            // For s = 40 the widths are 40, 30, 20 and 10. The ovals are circles, so turning them
            // does not change their boxes; the tolerance allows for the curves having become
            // polygons.
            EXPECT_NEAR(box.width(), s * (4 - k) / 4.0, 0.02 * s);
        }
        EXPECT_EQ(fills[f].colour, computeSchemeColor(double(d[5 * f + 3]) / randMax, 0.07, 0).toQColor());
    }
}

TEST(StarFieldTest, StarsHaveTheirTipsOnTheInnerPoints)
{
    const QPainterPath star = GLIF_StarField::PathStar(0, 0, 10, 10, 3, 5);
    ASSERT_EQ(star.elementCount(), 11); // 5 notches and 5 tips, closed
    for (int i = 0; i < 10; ++i) {
        const QPointF point(star.elementAt(i).x, star.elementAt(i).y);
        // The centre of the box is (5, 5). Even elements are the notches at half the side, 5, and
        // odd ones the tips at three times that, 15. The eleventh element only closes the path and
        // is left out.
        EXPECT_NEAR(std::hypot(point.x() - 5, point.y() - 5), i % 2 == 0 ? 5.0 : 15.0, 1e-9) << i;
    }
    EXPECT_EQ(GLIF_StarField::PathStar(0, 0, 10, 10, 3, 1).elementCount(), 5) << "at least two points";
}

TEST(StarFieldTest, AnAbsentKeyKeepsTheValueOfTheRunBefore)
{
    GLIF_StarField generator;
    // Sets the density to 3 in the instance itself. The next run no longer has the key and must
    // still give 3 figures, while a new instance falls back to its initial 350.
    runVector(generator, 100, 100, defaultsWith(generator, {{QStringLiteral("GLIFDensity"), 3}}));
    QVariantMap withoutDensity = defaultsWith(generator);
    withoutDensity.remove(QStringLiteral("GLIFDensity"));
    EXPECT_EQ(ofKind(logOf(runVector(generator, 100, 100, withoutDensity)), Kind::Fill).size(), 3u);
    GLIF_StarField fresh;
    EXPECT_EQ(ofKind(logOf(runVector(fresh, 100, 100, withoutDensity)), Kind::Fill).size(), 350u);
}

} // namespace
