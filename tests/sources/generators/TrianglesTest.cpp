/*
 * Checks how points split a triangle list and how the triangles are painted. The first two tests
 * call triangulate() directly with a fixed seed: one compares list sizes, the other replays the
 * same random numbers and rebuilds the list by hand. The last runs the whole generator and reads
 * its recording back as a flat list of drawn items. They share one Random sequence, so it is
 * reseeded before a run.
 */
#include "GLIFColorScheme.h"
#include "GLIF_Triangles.h"
#include "VectorTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Kind = DrawnItem::Kind;
using Corners = std::array<std::size_t, 3>;

TEST(TrianglesTest, EachPointSplitsOneTriangleIntoThree)
{
    // Every point falls inside the picture, so inside the first triangle's list.
    const std::pair<std::int64_t, std::size_t> counts[] = {{2, 3}, {7, 13}, {50, 99}};
    // The points hold three fixed corners and count - 1 drawn ones. Each drawn point removes one
    // triangle and adds three, so a run ends with 1 + 2 * (count - 1) triangles: 13 for a count of
    // 7.
    for (const auto& [count, triangles] : counts) {
        Random::srand(3);
        const auto result = GLIF_Triangles::triangulate(count, 300, 200);
        EXPECT_EQ(result.triangles.size(), triangles) << count;
        EXPECT_EQ(result.points.size(), std::size_t(count + 2));
    }
    Random::srand(3);
    // With no drawn point to split it, the starting triangle is not reported: the list is empty,
    // not of size one.
    EXPECT_TRUE(GLIF_Triangles::triangulate(1, 300, 200).triangles.empty());
}

TEST(TrianglesTest, SplitsAppendInOrderAndRemoveTheSplitTriangle)
{
    const unsigned seed = 606;
    Random::srand(seed);
    const auto result = GLIF_Triangles::triangulate(3, 300, 200);
    // Taken before drawsOf() reseeds the sequence. The two drawn points use d[0] to d[3], so the
    // run must have left d[4] as the next number.
    const std::int64_t next = Random::rand();
    const std::vector<std::int64_t> d = drawsOf(seed, 5);
    EXPECT_EQ(next, d[4]) << "two draws per point";
    ASSERT_EQ(result.points.size(), 5u);
    EXPECT_EQ(result.points[0], QPoint(-150, -100));
    EXPECT_EQ(result.points[1], QPoint(0, 510));
    EXPECT_EQ(result.points[2], QPoint(510, 0));
    EXPECT_EQ(result.points[3], QPoint(int(d[0] % 300), int(d[1] % 200)));
    EXPECT_EQ(result.points[4], QPoint(int(d[2] % 300), int(d[3] % 200)));
    // Point 3 splits (0, 1, 2); point 4 then splits the first of the three that holds it.
    std::vector<Corners> list = {{3, 0, 1}, {3, 0, 2}, {3, 1, 2}};
    const QPolygon split[] = {QPolygon({result.points[3], result.points[0], result.points[1]}),
                              QPolygon({result.points[3], result.points[0], result.points[2]}),
                              QPolygon({result.points[3], result.points[1], result.points[2]})};
    std::size_t holder = 0;
    // A point on a shared edge may lie in more than one triangle, so the search follows list order
    // and stops at the first hit.
    while (holder < 3 && !split[holder].containsPoint(result.points[4], Qt::WindingFill))
        ++holder;
    ASSERT_LT(holder, 3u);
    const Corners found = list[holder];
    list.erase(list.begin() + std::ptrdiff_t(holder));
    list.push_back({4, found[0], found[1]});
    list.push_back({4, found[0], found[2]});
    list.push_back({4, found[1], found[2]});
    EXPECT_EQ(result.triangles, list);
}

TEST(TrianglesTest, FilledInSchemeStepsAndOutlinedInTheLineColour)
{
    GLIF_Triangles generator;
    const auto items = logOf(runVector(generator, 200, 150,
                                       defaultsWith(generator, {{QStringLiteral("GLIFCount"), 4},
                                                                {QStringLiteral("GLIFWidthLine"), 2.5},
                                                                {QStringLiteral("GLIFUseBackgroundColor"), true},
                                                                {QStringLiteral("GLIFBackgroundColor"), QColor(Qt::white)}})));
    // Seven triangles, each a thin stroke in its colour, its fill, and its outline.
    ASSERT_EQ(items.size(), 21u);
    // A count of 4 gives 2 * 4 - 1 = 7 triangles of three items, so triangle k starts at item 3 *
    // k. Its colour position k / 7 ends at 6 / 7 and does not reach 1.
    for (std::size_t k = 0; k < 7; ++k) {
        const QColor colour = computeSchemeColor(k / 7.0, 0.28, 5).toQColor();
        const DrawnItem& seam = items[3 * k];
        const DrawnItem& fill = items[3 * k + 1];
        const DrawnItem& outline = items[3 * k + 2];
        EXPECT_EQ(seam.kind, Kind::Stroke);
        EXPECT_EQ(seam.colour, colour);
        EXPECT_EQ(seam.pen.widthF(), 1.0);
        EXPECT_EQ(fill.kind, Kind::Fill);
        EXPECT_EQ(fill.colour, colour);
        EXPECT_EQ(outline.kind, Kind::Stroke);
        EXPECT_EQ(outline.colour, QColor(Qt::white)) << "the background colour is the line colour";
        EXPECT_EQ(outline.pen.widthF(), 2.5);
        EXPECT_EQ(outline.pen.joinStyle(), Qt::BevelJoin);
    }
}

} // namespace
