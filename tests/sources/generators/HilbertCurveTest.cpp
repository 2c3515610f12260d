/*
 * Checks the strokes recorded from the Hilbert curve generator: their number, geometry, caps,
 * colours and the background under them. Each test runs the generator through runVector, turns the
 * picture into a list of drawn items and compares these with values worked out by hand. An order n
 * gives 4^n - 1 segments, drawn three to a stroke.
 */
#include "GLIFColorScheme.h"
#include "GLIF_HilbertCurve.h"
#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double randMax = 2147483647.0;
using Kind = DrawnItem::Kind;

QVariantMap curve(const GLIFCoreObject& generator, int order, double size = 6, int caps = 0)
{
    return defaultsWith(generator, {{QStringLiteral("GLIFCurveRange"), order},
                                    {QStringLiteral("GLIFSize"), size},
                                    {QStringLiteral("GLIFTypeCaps"), caps}});
}

// The pieces of a stroke: each a move and a line.
std::vector<QLineF> piecesOf(const QPainterPath& path)
{
    // Elements are taken in pairs, so the result is right only for paths that start each line with
    // its own move. A leftover last element is ignored.
    std::vector<QLineF> pieces;
    for (int i = 0; i + 1 < path.elementCount(); i += 2)
        pieces.emplace_back(path.elementAt(i).x, path.elementAt(i).y, path.elementAt(i + 1).x, path.elementAt(i + 1).y);
    return pieces;
}

TEST(HilbertCurveTest, StrokesOfThreeSegmentsInTheColourCycle)
{
    GLIF_HilbertCurve generator;
    const unsigned seed = 99;
    const PicturePtr picture = runVector(generator, 70, 70, curve(generator, 3), seed);
    // Read this before drawsOf is called, so that it is the number following the last one the run
    // used.
    const std::int64_t next = Random::rand();
    const std::vector<std::int64_t> d = drawsOf(seed, 9);
    EXPECT_EQ(next, d[8]) << "four discarded, four colours";

    const auto strokes = ofKind(logOf(picture), Kind::Stroke);
    ASSERT_EQ(strokes.size(), 21u) << "(4^3 - 1) / 3";
    // M = 70, N = 7: a step of 11; size 6 reaches 3 past both ends.
    for (const DrawnItem& stroke : strokes) {
        const auto pieces = piecesOf(stroke.path);
        ASSERT_EQ(pieces.size(), 3u);
        // The step is the whole part of 70 / 7 plus 1, so 11, and 3 more at both ends makes 17.
        for (const QLineF& piece : pieces)
            EXPECT_DOUBLE_EQ(piece.length(), 17.0);
        EXPECT_EQ(stroke.pen.widthF(), 6.0);
        EXPECT_EQ(stroke.pen.capStyle(), Qt::FlatCap);
    }
    // The first stroke starts at the origin: east, north, west.
    const auto first = piecesOf(strokes[0].path);
    EXPECT_EQ(first[0], QLineF(-3, 0, 14, 0));
    EXPECT_EQ(first[1], QLineF(11, -3, 11, 14));
    EXPECT_EQ(first[2], QLineF(14, 11, -3, 11));
    // A stroke takes the colour current when it is drawn, which nested strokes change.
    QColor cycle[4];
    for (int k = 0; k < 4; ++k)
        cycle[k] = computeSchemeColor(double(d[std::size_t(4 + k)]) / randMax, 0.5, 1).toQColor();
    // The indices do not simply count up: strokes 2 and 3 share colour 3, because nested strokes
    // move the cycle on before an outer stroke is drawn.
    const int expected[] = {0, 2, 3, 3, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(strokes[std::size_t(i)].colour, cycle[expected[i]]) << "stroke " << i;
}

TEST(HilbertCurveTest, TheStepCoversTheLargerSide)
{
    GLIF_HilbertCurve generator;
    // The whole part of 640 / 63 is 10, plus 1 gives 11, and 63 × 11 = 693. The same step serves
    // both axes, so the curve is square and runs past the 480 side.
    const auto strokes = ofKind(logOf(runVector(generator, 640, 480, curve(generator, 6))), Kind::Stroke);
    ASSERT_EQ(strokes.size(), 1365u);
    // M = 640, N = 63, u = 11: the curve spans 693 points, 3 more at each end.
    QRectF extent;
    for (const DrawnItem& stroke : strokes)
        extent = extent.united(stroke.path.boundingRect());
    EXPECT_EQ(extent, QRectF(-3, -3, 699, 699));
}

TEST(HilbertCurveTest, CapsSizesAndTheHighestOrder)
{
    GLIF_HilbertCurve generator;
    const Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
    for (int type = 0; type < 3; ++type) {
        const auto strokes = ofKind(logOf(runVector(generator, 50, 50, curve(generator, 3, 1, type))), Kind::Stroke);
        EXPECT_EQ(strokes.front().pen.capStyle(), caps[type]);
        // The whole part of 50 / 7 is 7, plus 1 gives a step of 8, and the line is exactly that
        // long.
        EXPECT_DOUBLE_EQ(piecesOf(strokes.front().path).front().length(), 8.0) << "size 1 does not extend";
    }
    // The requested 12 is lowered to 9, and (4^9 - 1) / 3 = 87381. Without the limit, order 12
    // would mean about 5.6 million strokes.
    const auto highest = ofKind(logOf(runVector(generator, 100, 100, curve(generator, 12))), Kind::Stroke);
    EXPECT_EQ(highest.size(), 87381u) << "order 9 at most";
}

TEST(HilbertCurveTest, TheBackgroundComesFirst)
{
    GLIF_HilbertCurve generator;
    const QColor grey(90, 90, 90);
    const auto items = logOf(runVector(generator, 60, 40,
                                       defaultsWith(generator, {{QStringLiteral("GLIFUseBackgroundColor"), true},
                                                                {QStringLiteral("GLIFBackgroundColor"), grey}})));
    // The first item must be the background, since anything drawn before it would be hidden.
    ASSERT_EQ(items.front().kind, Kind::Fill);
    EXPECT_EQ(items.front().colour, grey);
    EXPECT_EQ(items.front().path.boundingRect(), QRectF(0, 0, 60, 40));
}

} // namespace
