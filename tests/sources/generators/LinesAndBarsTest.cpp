/*
 * Checks three line-based generators by replaying their random numbers. A test runs a generator
 * with a known seed, reads the next random number to learn how many were used, then fetches the
 * same sequence with drawsOf and computes the expected points and colours from it. Other tests
 * look at properties that hold for any numbers, such as grid positions, parallel lines or caps.
 * The order of draws is therefore part of what is checked: one more or one fewer draw in a
 * generator shifts the later expectations.
 */
#include "GLIFColorScheme.h"
#include "GLIFStroke.h"
#include "GLIF_AbstractLines.h"
#include "GLIF_ColourBars.h"
#include "GLIF_FlashLines.h"
#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

constexpr double randMax = 2147483647.0;
using Kind = DrawnItem::Kind;

// The path must have at least two elements for this and endOf, a move followed by a line.
QPointF startOf(const QPainterPath& path)
{
    return QPointF(path.elementAt(0).x, path.elementAt(0).y);
}

QPointF endOf(const QPainterPath& path)
{
    return QPointF(path.elementAt(1).x, path.elementAt(1).y);
}

// Zero when the two vectors are parallel, whether they point the same way or opposite ways.
double cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

TEST(AbstractLinesTest, FreeChordsDrawTheirNumbersInOrder)
{
    GLIF_AbstractLines generator;
    const int n = 5;
    const unsigned seed = 424242;
    const PicturePtr picture =
        runVector(generator, 300, 200, defaultsWith(generator, {{QStringLiteral("GLIFCountLines"), n}}), seed);
    // The number after the run has to be taken before drawsOf is called. For five lines the run
    // uses 4 + 30 = 34 numbers, so this is d[34].
    const std::int64_t next = Random::rand();
    const std::vector<std::int64_t> d = drawsOf(seed, 4 + 6 * n + 1);
    EXPECT_EQ(next, d[4 + 6 * n]) << "2 discarded, A, B, then six per line";

    const auto items = logOf(picture);
    const auto fills = ofKind(items, Kind::Fill);
    const auto strokes = ofKind(items, Kind::Stroke);
    // One fill for the background and two for each line, one per side of it. The sides of line i
    // are therefore fills 1 + 2i and 2 + 2i.
    ASSERT_EQ(fills.size(), 1u + 2 * n);
    ASSERT_EQ(strokes.size(), std::size_t(n));
    EXPECT_EQ(fills[0].colour, computeSchemeColor(1.0, 0.28, 5).toQColor());
    EXPECT_EQ(items.back().kind, Kind::Stroke) << "the lines are drawn over every fill";
    for (int i = 0; i < n; ++i) {
        // 500 is width plus height, so one number picks a point along two joined edges. P lies on
        // x = 0 or y = 200 and Q on y = 0 or x = 300: p = 350 gives (150, 200), and q = 350 gives
        // (300, 50).
        const std::int64_t p = d[std::size_t(4 + 6 * i)] % 500, q = d[std::size_t(5 + 6 * i)] % 500;
        const QPointF P = p <= 200 ? QPointF(0, double(p)) : QPointF(double(p - 200), 200);
        const QPointF Q = q <= 300 ? QPointF(double(q), 0) : QPointF(300, double(q - 300));
        EXPECT_EQ(startOf(strokes[std::size_t(i)].path), P) << i;
        EXPECT_EQ(endOf(strokes[std::size_t(i)].path), Q) << i;
        EXPECT_EQ(strokes[std::size_t(i)].pen.capStyle(), Qt::RoundCap);
        // The random part takes away at most 0.1, so t stays between 0.18 and 0.28 and the next
        // line leaves it unchanged.
        const double t = 0.28 - (double(d[std::size_t(6 + 6 * i)]) * 0.2 / randMax) * 0.5;
        const double hue1 = std::fabs(t - std::trunc(t));
        // This lies between 1.02 and 1.12. It is passed on above 1, without the reduction used for
        // the first side.
        const double hue2 = 1.0 - 0.28 + 0.4 - (double(d[std::size_t(8 + 6 * i)]) * 0.2 / randMax) * 0.5;
        // Later sides are fainter, so earlier ones show through: five lines give 1, 0.8, 0.6, 0.4
        // and 0.2.
        const double opacity = 1.0 - double(i) / n;
        EXPECT_EQ(fills[std::size_t(1 + 2 * i)].colour,
                  GLIFStroke::withOpacity(computeSchemeColor(double(d[std::size_t(7 + 6 * i)]) / randMax, hue1, 5), opacity));
        EXPECT_EQ(fills[std::size_t(2 + 2 * i)].colour,
                  GLIFStroke::withOpacity(computeSchemeColor(double(d[std::size_t(9 + 6 * i)]) / randMax, hue2, 5), opacity));
        EXPECT_EQ(fills[std::size_t(2 + 2 * i)].rule, Qt::OddEvenFill) << "the other side of the line";
    }
}

TEST(AbstractLinesTest, CountsOpacitiesAndTheLinesAtTheOrigin)
{
    GLIF_AbstractLines generator;
    // Type 3 puts every line at the origin: the first side is empty (and not recorded),
    // the second is the whole picture, and the round caps leave dots there.
    const auto items = logOf(runVector(generator, 120, 80,
                                       defaultsWith(generator, {{QStringLiteral("GLIFCountLines"), 4},
                                                                {QStringLiteral("GLIFShapesType"), 3},
                                                                {QStringLiteral("GLIFWidthLine"), 4}})));
    // One background, then one side for each of the four lines, then four dots. The indices 1 + i
    // and 5 + i below depend on this order.
    ASSERT_EQ(items.size(), 9u);
    for (int i = 0; i < 4; ++i) {
        const DrawnItem& side = items[std::size_t(1 + i)];
        EXPECT_EQ(side.path.boundingRect(), QRectF(0, 0, 120, 80));
        // The tolerance is needed because QColor stores alpha in whole steps rather than as a real
        // number.
        EXPECT_NEAR(side.colour.alphaF(), 1.0 - i / 4.0, 1e-3);
        const DrawnItem& dot = items[std::size_t(5 + i)];
        EXPECT_EQ(dot.path.boundingRect().center(), QPointF(0, 0));
        EXPECT_NEAR(dot.path.boundingRect().width(), 4.0, 1e-6) << "a round dot of the line width";
        EXPECT_EQ(dot.colour, QColor(Qt::black));
    }

    // 40 lines are more than the declared 20.
    const auto many = logOf(runVector(generator, 120, 80, defaultsWith(generator, {{QStringLiteral("GLIFCountLines"), 40}})));
    EXPECT_EQ(ofKind(many, Kind::Stroke).size(), 20u);
}

TEST(AbstractLinesTest, GridLinesLieOnMultiplesOfTwenty)
{
    GLIF_AbstractLines generator;
    const auto strokes = ofKind(logOf(runVector(generator, 300, 200,
                                                defaultsWith(generator, {{QStringLiteral("GLIFCountLines"), 20},
                                                                         {QStringLiteral("GLIFShapesType"), 1}}),
                                                77)),
                                Kind::Stroke);
    ASSERT_EQ(strokes.size(), 20u);
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        const QPointF P = startOf(strokes[i].path), Q = endOf(strokes[i].path);
        // The two directions take turns, starting with a vertical line. Its position is then a
        // multiple of 20 in x, that of a horizontal line a multiple of 20 in y.
        if (i % 2 == 0) {
            EXPECT_EQ(P.x(), Q.x()) << "vertical " << i;
            EXPECT_EQ(std::fmod(P.x(), 20.0), 0.0);
        } else {
            EXPECT_EQ(P.y(), Q.y()) << "horizontal " << i;
            EXPECT_EQ(std::fmod(P.y(), 20.0), 0.0);
        }
    }
}

TEST(AbstractLinesTest, SlantedFamiliesNeverRepeatAPositionAndEndWhenTheGridIsFull)
{
    GLIF_AbstractLines generator;
    // 600 × 400 has room for all ten lines of each family; 100 × 100 for about five.
    for (const QSize size : {QSize(600, 400), QSize(100, 100), QSize(30, 30)}) {
        const auto strokes = ofKind(logOf(runVector(generator, size.width(), size.height(),
                                                    defaultsWith(generator, {{QStringLiteral("GLIFCountLines"), 20},
                                                                             {QStringLiteral("GLIFShapesType"), 2}}),
                                                    9)),
                                    Kind::Stroke);
        // Each family keeps its own set of start points, so a point used by one does not count as
        // a repeat for the other. The comparison is exact, without a tolerance.
        std::set<std::pair<double, double>> starts[2];
        QPointF direction[2];
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            const QPointF P = startOf(strokes[i].path), Q = endOf(strokes[i].path);
            // A family is told by its direction: both families run across the picture.
            const int family = std::fabs((Q - P).x()) > std::fabs((Q - P).y()) ? 1 : 0;
            EXPECT_TRUE(starts[family].insert({P.x(), P.y()}).second) << "a repeated position";
            // The first line met in a family sets the direction that the later ones are measured
            // against; a null point means none has been met yet.
            if (direction[family].isNull())
                direction[family] = Q - P;
            const QPointF along = Q - P;
            // Dividing by both lengths turns the cross product into the sine of the angle between
            // the lines, so one tolerance suits long and short lines alike.
            EXPECT_NEAR(cross(direction[family], along) / (std::hypot(direction[family].x(), direction[family].y()) * std::hypot(along.x(), along.y())), 0.0, 1e-9) << "parallel";
        }
        // In the smaller pictures the free positions run out before 20 lines are placed. The
        // generator has to stop early then instead of searching on for a position that does not
        // exist.
        if (size.width() == 600)
            EXPECT_EQ(strokes.size(), 20u);
        else
            EXPECT_LT(strokes.size(), 20u);
    }
}

TEST(AbstractLinesTest, TheOutlineColourIsTheBackgroundColourWhenOn)
{
    GLIF_AbstractLines generator;
    const QColor red(255, 0, 0);
    const auto on = logOf(runVector(generator, 100, 100,
                                    defaultsWith(generator, {{QStringLiteral("GLIFUseBackgroundColor"), true},
                                                             {QStringLiteral("GLIFBackgroundColor"), red}})));
    // The background colour goes to the lines here, and the first fill keeps its scheme colour.
    // With the switch off the lines are black.
    EXPECT_EQ(ofKind(on, Kind::Stroke).front().colour, red);
    EXPECT_NE(ofKind(on, Kind::Fill).front().colour, red) << "the background itself is not filled";
    const auto off = logOf(runVector(generator, 100, 100, defaultsWith(generator, {{QStringLiteral("GLIFUseBackgroundColor"), false}})));
    EXPECT_EQ(ofKind(off, Kind::Stroke).front().colour, QColor(Qt::black));
}

TEST(ColourBarsTest, EqualBarsWithoutDifferenceAndTheirDraws)
{
    GLIF_ColourBars generator;
    const unsigned seed = 31337;
    const PicturePtr picture =
        runVector(generator, 100, 50,
                  defaultsWith(generator, {{QStringLiteral("GLIFSize"), 10}, {QStringLiteral("GLIFAngle"), 0},
                                           {QStringLiteral("GLIFDiff"), 0}, {QStringLiteral("GLIFWidthLine"), 2}}),
                  seed);
    const std::int64_t next = Random::rand();
    // The diagonal of the 100 × 50 picture, about 111.8. Stripes across this length cover the
    // picture at any angle, and 111.8 / 10 rounds up to 12 bars.
    const double D = std::sqrt(12500.0);
    const auto items = logOf(picture);
    const auto fills = ofKind(items, Kind::Fill);
    const auto strokes = ofKind(items, Kind::Stroke);
    ASSERT_EQ(fills.size(), 12u) << "ceil(D / 10) bars";
    ASSERT_EQ(strokes.size(), 12u);
    const std::vector<std::int64_t> d = drawsOf(seed, 25);
    EXPECT_EQ(next, d[24]) << "two draws per bar";
    for (std::size_t i = 0; i < fills.size(); ++i) {
        // Vertical stripes n apart, each reaching from its start to the running position.
        const QRectF box = fills[i].path.boundingRect();
        // The stripes are centred on x = 50, so the first starts at about -5.9. Bar i starts 10
        // further right per step and is i + 1 steps wide: bar 2 starts at about 14.1 and is 30
        // wide, so later bars paint over parts of earlier ones.
        EXPECT_NEAR(box.left(), 50 - D / 2 + 10.0 * double(i), 1e-9);
        EXPECT_NEAR(box.width(), 10.0 * double(i + 1), 1e-9);
        EXPECT_NEAR(box.height(), D + 4, 1e-9);
        // The colour comes from the second of a bar's two numbers. The first is drawn even with a
        // difference of 0, otherwise the count of 24 would not hold.
        EXPECT_EQ(fills[i].colour, computeSchemeColor(double(d[2 * i + 1]) / randMax, 0.33, 2).toQColor());
        EXPECT_EQ(strokes[i].pen.widthF(), 2.0);
        EXPECT_EQ(strokes[i].pen.joinStyle(), Qt::MiterJoin);
        EXPECT_EQ(strokes[i].pen.miterLimit(), 5.0) << "a miter of ten widths, from the join point";
    }
}

TEST(ColourBarsTest, TheAngleIsTakenInWholeDegreesClockwise)
{
    GLIF_ColourBars generator;
    // Gives the direction of the first bar's first edge at length 1, so it can be compared with a
    // cosine and a sine whatever the size of the bar.
    const auto firstEdge = [&](double angle) {
        const auto fills = ofKind(logOf(runVector(generator, 100, 80, defaultsWith(generator, {{QStringLiteral("GLIFAngle"), angle}}))),
                                  Kind::Fill);
        const QPainterPath& bar = fills.front().path;
        const QPointF edge = QPointF(bar.elementAt(1).x, bar.elementAt(1).y) - QPointF(bar.elementAt(0).x, bar.elementAt(0).y);
        return edge / std::hypot(edge.x(), edge.y());
    };
    const QPointF turned = firstEdge(30);
    EXPECT_NEAR(turned.x(), std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(turned.y(), -std::sin(M_PI / 6), 1e-9) << "a positive angle leans the bars clockwise";
    // 17.9 counts as 17, not 18. The two sines differ by about 0.017, far more than the tolerance.
    const QPointF truncated = firstEdge(17.9);
    EXPECT_NEAR(truncated.x(), std::cos(17 * M_PI / 180), 1e-9);
    EXPECT_NEAR(truncated.y(), -std::sin(17 * M_PI / 180), 1e-9);
}

TEST(FlashLinesTest, TheFirstSegmentComesFromTheEightDraws)
{
    GLIF_FlashLines generator;
    // The count is declared with whole-number ends and a real default.
    const QVariantMap count = generator.GLIFQueryAttributes().value(QStringLiteral("GLIFCurveRange")).toMap();
    EXPECT_EQ(count.value(GLIFKey::minValue).typeId(), QMetaType::Int);
    EXPECT_EQ(count.value(GLIFKey::defValue).typeId(), QMetaType::Double);
    EXPECT_EQ(count.value(GLIFKey::defValue).toDouble(), 832.0);
    const unsigned seed = 2024;
    const PicturePtr picture = runVector(generator, 200, 150,
                                         defaultsWith(generator, {{QStringLiteral("GLIFCurveRange"), 0}}), seed);
    const std::int64_t next = Random::rand();
    const std::vector<std::int64_t> d = drawsOf(seed, 9);
    // A single segment uses eight numbers. The first four give its ends; the check on the ninth
    // shows that the other four are drawn as well.
    EXPECT_EQ(next, d[8]);
    const auto strokes = ofKind(logOf(picture), Kind::Stroke);
    ASSERT_EQ(strokes.size(), 1u) << "a count of 0 is raised to 1";
    // The remainders keep both ends inside the picture: x from 0 to 199 and y from 0 to 149.
    EXPECT_EQ(startOf(strokes[0].path), QPointF(double(d[0] % 200), double(d[1] % 150)));
    EXPECT_EQ(endOf(strokes[0].path), QPointF(double(d[2] % 200), double(d[3] % 150)));
    EXPECT_EQ(strokes[0].colour, computeColor(0, 0.18, 0.61).toQColor());
}

TEST(FlashLinesTest, ColoursSweepTheRangeWithButtCapsWhateverRanBefore)
{
    // A run with round caps first: the segments still end flat.
    GLIF_AbstractLines lines;
    runVector(lines, 100, 100, defaultsWith(lines));
    GLIF_FlashLines generator;
    const auto strokes = ofKind(logOf(runVector(generator, 400, 300,
                                                defaultsWith(generator, {{QStringLiteral("GLIFCurveRange"), 50},
                                                                         {QStringLiteral("GLIFWidthLine"), 3}}),
                                                8)),
                                Kind::Stroke);
    ASSERT_EQ(strokes.size(), 50u);
    for (std::size_t k = 0; k < strokes.size(); ++k) {
        EXPECT_EQ(strokes[k].pen.capStyle(), Qt::FlatCap);
        EXPECT_EQ(strokes[k].pen.widthF(), 3.0);
    }
    EXPECT_EQ(strokes.front().colour, computeColor(0, 0.18, 0.61).toQColor());
    // Segment k takes the position k / 50, so the last one sits at 0.98 and the sweep stops just
    // short of the end of the range.
    const QColor last = computeColor(49.0 / 50, 0.18, 0.61).toQColor();
    EXPECT_NEAR(strokes.back().colour.hueF(), last.hueF(), 1e-3);
}

} // namespace
