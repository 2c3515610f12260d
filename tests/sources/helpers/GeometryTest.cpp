/*
 * Checks plane geometry helpers against values worked out by hand: polar and Cartesian offsets,
 * turning a point, rectangle centres, a rounded rectangle path, angles brought into one turn, and
 * the choice of filter attributes edited as polar. Angles are in radians, counter-clockwise with y
 * upwards. Results that pass through sine or cosine are compared within 1e-12.
 */
#include "Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(Geometry, PolarOffsets)
{
    struct Case {
        double x, y, radius, angle;
    };
    const Case cases[] = {
        { 3, 4, 5, std::atan2(4, 3) },
        { 0, 2, 2, M_PI / 2 },
        { -1, 0, 1, M_PI },
        { 0, -3, 3, -M_PI / 2 },
        { 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        // Starting at -1, which no case expects, shows that both outputs are written, even for the
        // zero offset, whose angle is taken as 0.
        double r = -1, a = -1;
        decart_to_polar(c.x, c.y, &r, &a);
        EXPECT_DOUBLE_EQ(r, c.radius);
        EXPECT_DOUBLE_EQ(a, c.angle);
    }
    double r = 0;
    // A null pointer leaves the angle out; the radius is still written.
    decart_to_polar(3, 4, &r, nullptr);
    EXPECT_DOUBLE_EQ(r, 5);

    // Vectors both ways.
    const CIVector polar = polarFromDecart(CIVector{0, -3});
    EXPECT_DOUBLE_EQ(polar.X(), 3);
    EXPECT_DOUBLE_EQ(polar.Y(), -M_PI / 2);
    const CIVector back = decartFromPolar(CIVector{2, M_PI / 3});
    EXPECT_NEAR(back.X(), 1, 1e-12);
    EXPECT_NEAR(back.Y(), std::sqrt(3.0), 1e-12);
    const CIVector round = decartFromPolar(polarFromDecart(CIVector{-7, 2.5}));
    EXPECT_NEAR(round.X(), -7, 1e-12);
    EXPECT_NEAR(round.Y(), 2.5, 1e-12);
    EXPECT_EQ(polarFromDecart(CIVector{}), (CIVector{0, 0}));
}

TEST(Geometry, RotatePointTurnsAboutTheCentre)
{
    double x = 2, y = 1;
    // The offset (1, 0) from the centre (1, 1) turns into (0, 1), so the point moves to (1, 2).
    // The function works in place, so the half turn below starts from there and ends at (1, 0).
    rotatePoint(&x, &y, M_PI / 2, 1, 1);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    rotatePoint(&x, &y, -M_PI, 1, 1);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    rotatePoint(&x, nullptr, 1, 0, 0); // nothing happens
    EXPECT_NEAR(x, 1, 1e-12);
}

TEST(Geometry, RectangleCentres)
{
    EXPECT_EQ(centerRect(QRectF(2, 4, 10, 6)), QPointF(7, 7));
    EXPECT_EQ(makeRectByCenterAndSize(QPointF(10, 10), QSizeF(4, 6)), QRectF(8, 7, 4, 6));
    EXPECT_EQ(centerRect(makeRectByCenterAndSize(QPointF(-3, 5), QSizeF(3, 1))), QPointF(-3, 5));
}

TEST(Geometry, RoundedCornerPathGoesAroundTheRectangle)
{
    const QPainterPath path = bezierPathWithRoundedCorner(QRectF(0, 0, 100, 50), 10);
    // Start at the top edge, right of the top-left corner, and end there again.
    EXPECT_EQ(path.elementAt(0).x, 10);
    EXPECT_EQ(path.elementAt(0).y, 50);
    EXPECT_EQ(path.currentPosition(), QPointF(10, 50));
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 100, 50));
    // The corners are cut: a corner point lies outside, the middle and the edge centres inside.
    EXPECT_FALSE(path.contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(path.contains(QPointF(50, 25)));
    EXPECT_TRUE(path.contains(QPointF(99, 25)));
    // Four lines and four curves after the move.
    int curves = 0, lines = 0;
    // Element 0 is the move. A cubic curve takes up three elements, one CurveToElement and two
    // CurveToDataElement, so counting the first kind counts each curve once.
    for (int i = 1; i < path.elementCount(); ++i) {
        const auto type = path.elementAt(i).type;
        curves += type == QPainterPath::CurveToElement;
        lines += type == QPainterPath::LineToElement;
    }
    EXPECT_EQ(curves, 4);
    EXPECT_EQ(lines, 4);
}

TEST(Geometry, NormalizeMathAngle)
{
    struct Case {
        double in, out;
    };
    // Results lie from 0 up to, but not including, 2π. -7 needs two turns, giving 4π - 7, about
    // 5.57. For -1e-18, adding 2π rounds to 2π itself, which is outside the range, so 0 is
    // expected.
    const Case cases[] = {
        { -M_PI / 2, 3 * M_PI / 2 },
        { 2 * M_PI, 0 },
        { 5 * M_PI, M_PI },
        { -0.0, 0 },
        { 1.0, 1.0 },
        { -4 * M_PI, 0 },
        { -7.0, 4 * M_PI - 7.0 },
        { -1e-18, 0 },
        { NAN, 0 },
        { INFINITY, 0 },
        { -INFINITY, 0 },
    };
    for (const Case& c : cases) {
        const double out = KQNormalizeMathAngle(c.in);
        EXPECT_NEAR(out, c.out, 1e-12) << c.in;
        EXPECT_GE(out, 0);
        EXPECT_LT(out, 2 * M_PI);
        // -0.0 equals 0 in the comparisons above, so the sign bit is tested by itself.
        EXPECT_FALSE(std::signbit(out)) << c.in;
    }
}

// An engine stand-in answering attribute descriptions the way the effects engine does.
struct FakeEngine {
    // Gives the same two attributes for any filter name but "Unknown", so the differences between
    // the known filters below come from isNeedConvertAttr itself.
    std::shared_ptr<QVariantMap> CIFQueryAttributesForFilter(const QString& name) const
    {
        if (name == QLatin1String("Unknown"))
            return nullptr;
        auto attributes = std::make_shared<QVariantMap>();
        (*attributes)["inputOffset"] = QVariantMap { { "CIAttributeType", "CIAttributeTypeOffset" } };
        (*attributes)["inputCenter"] = QVariantMap { { "CIAttributeType", "CIAttributeTypePosition" } };
        return attributes;
    }
};

TEST(Geometry, OnlyThreeFiltersEditOffsetsAsPolar)
{
    const FakeEngine engine;
    struct Case {
        const char *key, *filter;
        bool polar;
    };
    // False is expected in turn for another filter, an attribute that is no offset, a missing
    // attribute and an unknown filter.
    const Case cases[] = {
        { "inputOffset", "CINinePartTiled", true },
        { "inputOffset", "CINinePartStretched", true },
        { "inputOffset", "CIDisintegrateWithMaskTransition", true },
        { "inputOffset", "CIAffineTile", false },
        { "inputCenter", "CINinePartTiled", false },
        { "inputMissing", "CINinePartTiled", false },
        { "inputOffset", "Unknown", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            isNeedConvertAttr(QString::fromLatin1(c.key), QString::fromLatin1(c.filter), &engine), c.polar)
            << c.key << " " << c.filter;
    EXPECT_FALSE(isNeedConvertAttr(QStringLiteral("inputOffset"), QStringLiteral("CINinePartTiled"),
        static_cast<const FakeEngine*>(nullptr)));
}

} // namespace
