/*
 * Checks the geometry and colours of three vector generators by running them and reading back a
 * log of what they drew. Each test starts from the generator's defaults, overrides a few
 * attributes, and keeps the log items of one kind, fills or strokes. The items are then addressed
 * by index, so the expectations depend on drawing order as well as on shape. Most expected values
 * are worked out from the attributes, such as cell size, radius or step.
 */
#include "GLIFColorScheme.h"
#include "GLIF_Parquet.h"
#include "GLIF_TwistPolygons.h"
#include "GLIF_TwistedSquares.h"
#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = DrawnItem::Kind;

// Returns the raw path element, so the index counts corners as long as the path consists of
// straight lines; a curve would put its control points in the count.
QPointF pointOf(const QPainterPath& path, int index)
{
    return QPointF(path.elementAt(index).x, path.elementAt(index).y);
}

TEST(ParquetTest, CellsOnTheGridWithNestedRectangles)
{
    GLIF_Parquet generator;
    const auto fills = ofKind(logOf(runVector(generator, 300, 200,
                                              defaultsWith(generator, {{QStringLiteral("GLIFCellWidth"), 100},
                                                                       {QStringLiteral("GLIFCellHeight"), 100},
                                                                       {QStringLiteral("GLIFDencity"), 100},
                                                                       {QStringLiteral("GLIFIdFigure"), 0}}))),
                              Kind::Fill);
    // N = 50: 52 figures in each of 4 columns × 3 rows, the last ones past the picture.
    ASSERT_EQ(fills.size(), 4u * 3u * 52u);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row) {
            // Cells are drawn column by column, with 52 fills for each. Column 2, row 1 starts at
            // (2 × 3 + 1) × 52 = 364.
            const std::size_t first = std::size_t((column * 3 + row) * 52);
            const double x0 = 100.0 * column, y0 = 100.0 * row;
            // Figure k begins k units inside the cell and is 101 - 2k wide. That gives 103 for k =
            // -1, 101 for k = 0 and 1 for k = 50, the three checked here.
            EXPECT_EQ(fills[first].path.boundingRect(), QRectF(x0 - 1, y0 - 1, 103, 103)) << "larger than the cell";
            EXPECT_EQ(fills[first + 1].path.boundingRect(), QRectF(x0, y0, 101, 101));
            EXPECT_EQ(fills[first + 51].path.boundingRect(), QRectF(x0 + 50, y0 + 50, 1, 1));
        }
    // The index is k + 1 because the series starts at -1, so the first colour is taken at position
    // -0.02. Just the 52 fills of the first cell are compared.
    for (int k = -1; k <= 50; ++k)
        EXPECT_EQ(fills[std::size_t(k + 1)].colour, computeSchemeColor(k / 50.0, 0.06, 4).toQColor()) << k;
}

TEST(ParquetTest, OblongCellsShrinkInProportionAndBandsFollowTheDiagonal)
{
    GLIF_Parquet generator;
    QVariantMap attributes = defaultsWith(generator, {{QStringLiteral("GLIFCellWidth"), 150},
                                                      {QStringLiteral("GLIFCellHeight"), 75},
                                                      {QStringLiteral("GLIFIdFigure"), 0}});
    const auto rectangles = ofKind(logOf(runVector(generator, 150, 75, attributes)), Kind::Fill);
    // fx = 1, fy = 0.5.
    EXPECT_EQ(rectangles[2].path.boundingRect(), QRectF(1, 0.5, 149, 75));
    attributes.insert(QStringLiteral("GLIFIdFigure"), 1);
    const auto bands = ofKind(logOf(runVector(generator, 150, 75, attributes)), Kind::Fill);
    // Equal counts mean that the index of a band is k + 1 as well, which the checks below rely on.
    ASSERT_EQ(bands.size(), rectangles.size());
    EXPECT_EQ(bands[1].path.boundingRect(), QRectF(0, 0, 150, 75)) << "the band of k = 0 is the whole cell";
    EXPECT_EQ(bands[1].path.toSubpathPolygons().size(), 2) << "two triangles";
    // Index 10 is the band of k = 9; it still covers the centre of the 150 × 75 cell.
    EXPECT_TRUE(bands[10].path.contains(QPointF(75, 37.5)));
    EXPECT_FALSE(bands[10].path.contains(QPointF(2, 73))) << "the band has left the upper left corner";
}

TEST(TwistPolygonsTest, CornersSlideAlongTheEdges)
{
    GLIF_TwistPolygons generator;
    const auto fills = ofKind(logOf(runVector(generator, 200, 200,
                                              defaultsWith(generator, {{QStringLiteral("GLIFCountAngle"), 4},
                                                                       {QStringLiteral("GLIFDeltaPercent"), 50},
                                                                       {QStringLiteral("GLIFCountCircle"), 3},
                                                                       {QStringLiteral("GLIFRadius"), 100}}))),
                              Kind::Fill);
    ASSERT_EQ(fills.size(), 3u);
    // The centre is (100, 100), so the first corner lies one radius of 100 to its right.
    EXPECT_EQ(pointOf(fills[0].path, 0), QPointF(200, 100));
    // Each square is turned by 45 degrees and smaller by √0.5.
    for (int k = 1; k < 3; ++k) {
        // Taken relative to the centre to read off radius and angle. At 50 percent the corner
        // moves to the middle of its edge: between (200, 100) and (100, 200) that is (150, 150),
        // at distance 70.7 and 45 degrees. For k = 2 it is 50 away at 90 degrees.
        const QPointF corner = pointOf(fills[std::size_t(k)].path, 0) - QPointF(100, 100);
        EXPECT_NEAR(std::hypot(corner.x(), corner.y()), 100 * std::pow(std::sqrt(0.5), k), 1e-9);
        EXPECT_NEAR(std::atan2(corner.y(), corner.x()), k * M_PI / 4, 1e-9);
        EXPECT_EQ(fills[std::size_t(k)].colour, computeColor(k / 3.0, 0, 0.38).toQColor());
    }
    // One circle is the smallest case: the untwisted first polygon alone.
    const auto one = ofKind(logOf(runVector(generator, 200, 200, defaultsWith(generator, {{QStringLiteral("GLIFCountCircle"), 1}}))),
                            Kind::Fill);
    EXPECT_EQ(one.size(), 1u);
}

TEST(TwistedSquaresTest, EachSquareHasItsCornersOnTheSidesOfTheOneBefore)
{
    GLIF_TwistedSquares generator;
    const auto strokes = ofKind(logOf(runVector(generator, 200, 200, defaultsWith(generator, {{QStringLiteral("GLIFStep"), 4}}))),
                                Kind::Stroke);
    // Radii 200 × √0.5^k down to the smallest of trunc(13.876 + 1) = 14.
    ASSERT_EQ(strokes.size(), 8u);
    // Starts at 1 because the first square has none before it to compare with; the pen checks
    // below therefore also begin with the second.
    for (std::size_t k = 1; k < strokes.size(); ++k) {
        const QPainterPath& outer = strokes[k - 1].path;
        const QPainterPath& inner = strokes[k].path;
        for (int corner = 0; corner < 4; ++corner) {
            // The remainder closes the outline, pairing corner 3 with corner 0. Inner corner n is
            // expected in the middle of the outer side from n to n + 1, within one unit in x and
            // y.
            const QPointF middle = (pointOf(outer, corner) + pointOf(outer, (corner + 1) % 4)) / 2;
            const QPointF at = pointOf(inner, corner);
            EXPECT_NEAR(at.x(), middle.x(), 1.0) << k;
            EXPECT_NEAR(at.y(), middle.y(), 1.0) << k;
        }
        EXPECT_EQ(strokes[k].pen.widthF(), 2.0);
        EXPECT_EQ(strokes[k].pen.joinStyle(), Qt::MiterJoin);
    }
    // The colour position comes from the drawn path itself: the x of its second corner divided by
    // 100, half the picture's width.
    const double position = pointOf(strokes[0].path, 1).x() / 100.0;
    EXPECT_EQ(strokes[0].colour, computeColor(position, 0.28, 0.91).toQColor());
}

} // namespace
