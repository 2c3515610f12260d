// The panel's values turned into filter values, the corrected attribute descriptions, the
// default points and the vector helpers.
#include "EffectsTestSupport.h"

#include "CIFilterAdditions.h"

#include "imaging/CIFilterConstants.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace effectstest;

namespace {

class AttributePreparationTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so that the test filters can be found by
    // name.
    static void SetUpTestSuite() { registerTestFilters(); }

    // Makes `name` the engine's cached filter, run on a 640 × 480 picture.
    void useFilter(const QString& name, const CIImagePtr& picture = filledImage(QSize(640, 480)))
    {
        // prepareAttributes() works with the filter and picture remembered from this run, so a
        // test calls this first. No values are passed, so the filter starts from its defaults.
        engine.CIFApplyFilter(name, {}, nullptr, picture, nullptr, false);
    }

    // Must stay above the reference below: members are initialised in the order of declaration,
    // and the reference binds to a part of this object.
    TestEngine test;
    CIFMain& engine = test.engine;
};

// A prepared value must be absent (an invalid expectation), equal (numbers, vectors and
// colours within rounding), or a picture whose extent is the expected rectangle.
void expectPrepared(const QVariantMap& result, const QString& key, const QVariant& expected)
{
    // The type of the expectation selects the comparison, so writing 3 or 3.0 in a test makes a
    // difference: a double is compared by value after conversion, an int as a whole variant.
    if (!expected.isValid()) {
        EXPECT_FALSE(result.contains(key));
        return;
    }
    // A fatal assertion leaves only this helper, so the calling test goes on with its next case.
    ASSERT_TRUE(result.contains(key));
    const QVariant actual = result.value(key);
    if (expected.typeId() == QMetaType::QRectF) {
        // Checked before the value is taken out: for another type value() would return a null
        // pointer, and extent() would be called on it.
        ASSERT_EQ(actual.metaType(), QMetaType::fromType<CIImagePtr>());
        const QRectF extent = actual.value<CIImagePtr>()->extent();
        const QRectF want = expected.toRectF();
        // For an empty rectangle only the lack of area counts, not its position. It also catches a
        // scale computed from a picture without size, which could turn the extent into NaN.
        if (want.isEmpty())
            EXPECT_TRUE(CIRectIsEmpty(extent)) << "no NaN, no area";
        else
            EXPECT_EQ(extent, want);
    } else if (expected.metaType() == QMetaType::fromType<CIVector>()) {
        ASSERT_EQ(actual.metaType(), QMetaType::fromType<CIVector>());
        const CIVector a = actual.value<CIVector>(), e = expected.value<CIVector>();
        // The counts must agree first, so that the loop reads only components both vectors have.
        ASSERT_EQ(a.count(), e.count());
        for (int i = 0; i < e.count(); ++i)
            EXPECT_NEAR(a.valueAtIndex(i), e.valueAtIndex(i), 1e-9) << "component " << i;
    } else if (expected.metaType() == QMetaType::fromType<CIColor>()) {
        ASSERT_EQ(actual.metaType(), QMetaType::fromType<CIColor>());
        const CIColor a = actual.value<CIColor>(), e = expected.value<CIColor>();
        // QColor keeps 16 bits a component.
        EXPECT_NEAR(a.red(), e.red(), 1e-4);
        EXPECT_NEAR(a.green(), e.green(), 1e-4);
        EXPECT_NEAR(a.blue(), e.blue(), 1e-4);
        EXPECT_NEAR(a.alpha(), e.alpha(), 1e-4);
    } else if (expected.typeId() == QMetaType::Double) {
        EXPECT_DOUBLE_EQ(actual.toDouble(), expected.toDouble());
    } else {
        // Integers and transforms end up here and must be equal without any tolerance.
        EXPECT_EQ(actual, expected);
    }
}

QVariant vector(std::initializer_list<double> values)
{
    return QVariant::fromValue(CIVector(values));
}

QVariant picture(int width, int height)
{
    return QVariant::fromValue(filledPicture(QSize(width, height)));
}

TEST_F(AttributePreparationTest, RuleByRule)
{
    const QTransform turn = QTransform().rotate(30);
    // One value given to one filter and what should come out under the same key. An invalid
    // expected value means that the key is dropped, and a rectangle stands for the extent of a
    // picture.
    struct Case {
        const char* filter;
        QString key;
        QVariant value;
        QVariant expected;
    };
    // The document's picture is 640 × 480 in each row, which is where the extents of that size
    // come from: a 100 × 100 target picture is enlarged to it for one filter and left alone for
    // another. Of the corrections, a count of 0.4, 0 or −0.4 becomes 1 while 3 passes unchanged,
    // and a refraction of 0 becomes 0.0001 while −0.5 stays.
    const Case cases[] = {
        // Positions take points and vectors only.
        {"LMTestProbe", "inputCenter", QPointF(120, 80), vector({120, 80})},
        {"LMTestProbe", "inputCenter", vector({1, 2, 3}), vector({1, 2, 3})},
        {"LMTestProbe", "inputCenter", QStringLiteral("120, 80"), QVariant()},
        // Colours become engine colours of the same components.
        {"LMTestProbe", "inputColor", QColor::fromRgbF(1, 0.5, 0.25, 0.75), QVariant::fromValue(CIColor(1, 0.5, 0.25, 0.75))},
        {"LMTestProbe", "inputColor", QColor::fromHsvF(0, 1, 1), QVariant::fromValue(CIColor(1, 0, 0, 1))},
        {"LMTestProbe", "inputColor", QColor(), QVariant()},
        // Generator keys never reach a filter.
        {"LMTestProbe", "GLIFRandomSeed", 7, QVariant()},
        {"LMTestProbe", "GLIFBrush", picture(4, 4), QVariant()},
        // A transform only for an input that takes one.
        {"LMTestProbe", "inputTransform", turn, turn},
        {"LMTestPattern", "inputTransform", turn, QVariant()},
        // Plain values pass.
        {"LMTestProbe", "inputScale", 2.5, 2.5},
        // A second picture covers the document's picture; some keep their own size.
        {"LMTestProbe", "inputTargetImage", picture(100, 100), QRectF(0, 0, 640, 480)},
        {"LMTestProbe", "inputShadingImage", picture(100, 100), QRectF(0, 0, 100, 100)},
        {"LMTestProbe", "inputImage", picture(100, 100), QRectF(0, 0, 100, 100)},
        {"LMTestProbe", "inputTargetImage", QVariant::fromValue(CIImage::emptyImage()), QRectF()},
        {"LMTestProbe", "inputTargetImage", QVariant::fromValue(PicturePtr()), QVariant()},
        {"LMTestPattern", "inputTargetImage", picture(100, 100), QRectF(0, 0, 100, 100)},
        // Components and polar parts of vector inputs.
        {"LMTestProbe", "CIFVectors", QVariantMap{{"inputCenter", QVariantMap{{"1", 9}, {"5", 1}}}}, QVariant()},
        // Per-filter corrections.
        {"CIKaleidoscope", "inputCount", 0.4, 1.0},
        {"CIKaleidoscope", "inputCount", -0.4, 1.0},
        {"CIKaleidoscope", "inputCount", 3, 3},
        {"CITriangleKaleidoscope", "inputCount", 0, 1.0},
        {"CITorusLensDistortion", "inputRefraction", 0, 0.0001},
        {"CITorusLensDistortion", "inputRefraction", -0.5, -0.5},
        {"CIPageCurlTransition", "inputExtent", vector({5, 5, 5, 5}), vector({0, 0, 640, 480})},
    };
    for (const Case& c : cases) {
        // Adds the filter and key to failures reported inside expectPrepared(), where the row
        // would otherwise be unknown.
        SCOPED_TRACE(std::string(c.filter) + " " + c.key.toStdString());
        // Run again for each row, so no row depends on the filter left by the one before.
        useFilter(QString::fromLatin1(c.filter));
        const QVariantMap result = engine.prepareAttributes({{c.key, c.value}});
        // This key holds values for other inputs, so the result is looked up under the input's
        // name and the row's own expectation is not used. Component 1 becomes 9 and component 0
        // keeps its default of 150; component 5 does not exist in a vector of two and is ignored.
        if (c.key == QLatin1String("CIFVectors")) {
            // The named components replace those of the input's current vector (its default).
            expectPrepared(result, QStringLiteral("inputCenter"), vector({150, 9}));
            continue;
        }
        expectPrepared(result, c.key, c.expected);
    }
}

TEST_F(AttributePreparationTest, OffsetsAndExtentsWithoutAPicture)
{
    useFilter(QStringLiteral("LMTestProbe"));
    // Radius and angle become (2 · cos(π/2), 2 · sin(π/2)), which is (0, 2). The cosine is not
    // quite zero in floating point, which the tolerance for vectors absorbs.
    const QVariantMap offsets{{"inputOffset", QVariantMap{{"radius", 2.0}, {"angle", std::numbers::pi / 2}}}};
    expectPrepared(engine.prepareAttributes({{"CIFOffsets", offsets}}), QStringLiteral("inputOffset"), vector({0, 2}));

    // Transitions always get the picture's extent; without a picture, the empty one.
    engine.CIFApplyFilter(QStringLiteral("CIPageCurlTransition"), {}, filledPicture(QSize(4, 4)), nullptr, nullptr, false);
    // No values are passed in at all, so the extent is added by the engine, from the size of the 4
    // × 4 picture.
    expectPrepared(engine.prepareAttributes({}), QStringLiteral("inputExtent"), vector({0, 0, 4, 4}));
    // This picture also claims 4 × 4 but has no pixels, so it counts as no picture and the extent
    // becomes all zeros.
    engine.CIFApplyFilter(QStringLiteral("CIPageCurlTransition"), {}, Picture::withSize(QSizeF(4, 4)), nullptr,
                          nullptr, false);
    expectPrepared(engine.prepareAttributes({}), QStringLiteral("inputExtent"), vector({0, 0, 0, 0}));

    // Over an unbounded picture a second picture keeps its own size.
    useFilter(QStringLiteral("LMTestProbe"), CIImage::imageWithColor(CIColor(0, 0, 1, 1)));
    // An image of one plain colour has no finite extent, so there is no size the second picture
    // could be stretched to.
    expectPrepared(engine.prepareAttributes({{"inputTargetImage", picture(100, 50)}}), QStringLiteral("inputTargetImage"),
                   QRectF(0, 0, 100, 50));
}

TEST_F(AttributePreparationTest, RunsOfferOnlyPreparedValues)
{
    // A generator key would be refused, and logged, by the filter.
    LogCapture log;
    const CIImagePtr image = filledImage(QSize(64, 48));
    engine.CIFApplyFilter(QStringLiteral("LMTestWidth"),
                          {{"inputWidth", 20}, {"GLIFRandomSeed", 3}}, nullptr, image, nullptr, false);
    // The capture began before the run and accepts no line at all, so a complaint about the
    // ordinary inputWidth value would fail the test as well.
    EXPECT_TRUE(LogCapture::lines().isEmpty()) << LogCapture::lines().join('\n').toStdString();
}

TEST_F(AttributePreparationTest, CorrectedDescriptions)
{
    const auto make = [](const char* name) { return CIFilter::filterWithName(QString::fromLatin1(name)); };
    const auto vignette = make("CIVignette");
    const auto polynomial = make("CIColorCrossPolynomial");
    const auto crop = make("CICrop");

    // Held as a const copy for the rest of the test: reading it cannot detach it from its shared
    // data, which the isSharedWith() checks depend on.
    const QVariantMap first = lumitrope::fixedAttributes(*vignette);
    const QVariantMap intensity = first.value("inputIntensity").toMap();
    EXPECT_EQ(intensity.value(kCIAttributeMin).toDouble(), -10);
    EXPECT_EQ(intensity.value(kCIAttributeMax).toDouble(), 10);
    EXPECT_EQ(intensity.value(kCIAttributeSliderMin).toDouble(), -10);
    EXPECT_EQ(intensity.value(kCIAttributeSliderMax).toDouble(), 10);
    // Only the returned copy may carry the new limits; the filter must go on reporting its own.
    EXPECT_NE(vignette->attributes().value("inputIntensity").toMap().value(kCIAttributeMin).toDouble(), -10)
        << "the filter's own description is untouched";
    // Asked again, the same copy; after another filter, a new one of equal content.
    EXPECT_TRUE(lumitrope::fixedAttributes(*vignette).isSharedWith(first));
    // A filter that needs no correction gets its own description back. This call also displaces
    // the remembered result for the vignette, which the next lines rely on.
    EXPECT_EQ(lumitrope::fixedAttributes(*crop), crop->attributes());
    const QVariantMap again = lumitrope::fixedAttributes(*vignette);
    // Only the latest result is remembered, so the map is built anew here: equal in content, but
    // no longer sharing data with the first.
    EXPECT_FALSE(again.isSharedWith(first));
    EXPECT_EQ(again, first);

    // Untyped vector inputs become rectangles defaulting to (0, 1, 0, 0); typed ones stay.
    const QVariantMap own = polynomial->attributes();
    const QVariantMap fixed = lumitrope::fixedAttributes(*polynomial);
    int corrected = 0;
    for (const QString& key : polynomial->inputKeys()) {
        const QVariantMap before = own.value(key).toMap(), after = fixed.value(key).toMap();
        // A vector input qualifies only if its description has no type entry; an existing type,
        // whatever it is, leaves the input as it was.
        if (before.value(kCIAttributeClass) == kCIClassVector && !before.contains(kCIAttributeType)) {
            EXPECT_EQ(after.value(kCIAttributeType).toString(), kCIAttributeTypeRectangle) << key.toStdString();
            EXPECT_EQ(after.value(kCIAttributeDefault).value<CIVector>(), (CIVector{0, 1, 0, 0}));
            ++corrected;
        } else {
            EXPECT_EQ(after, before) << key.toStdString();
        }
    }
    // Without this the test would also pass if the filter had no untyped vector input and the loop
    // had corrected nothing.
    EXPECT_GT(corrected, 0);
}

TEST_F(AttributePreparationTest, DefaultPoints)
{
    const auto points = engine.CIFDefaultPointsForFilterName(QStringLiteral("LMTestPoints"));
    ASSERT_TRUE(points);
    EXPECT_EQ(*points, (QVariantMap{{"inputPoint0", QPointF(10, 20)}, {"inputPoint1", QPointF(30, 40)}}));
    // The result itself is empty here, not a map without entries, so callers have to test it
    // before they dereference it.
    EXPECT_FALSE(engine.CIFDefaultPointsForFilterName(QStringLiteral("CICrop")));
    EXPECT_FALSE(engine.CIFDefaultPointsForFilterName(QStringLiteral("GLIF_Fake")));
}

TEST_F(AttributePreparationTest, VectorHelpers)
{
    const CIVector xyz{1, 2, 3};
    // Components count from 0, so index 1 replaces the 2. Indices 3 and −1 fall outside a vector
    // of three and return it unchanged, and an empty vector has not even a component 0, so it
    // stays empty.
    EXPECT_EQ(engine.CIFMergeCIVectorWithComponentNum(1, 9, xyz), (CIVector{1, 9, 3}));
    EXPECT_EQ(engine.CIFMergeCIVectorWithComponentNum(3, 9, xyz), xyz);
    EXPECT_EQ(engine.CIFMergeCIVectorWithComponentNum(-1, 9, xyz), xyz);
    EXPECT_EQ(engine.CIFMergeCIVectorWithComponentNum(0, 9, CIVector()), CIVector());
    // Only the first two components make the point; the third is dropped.
    EXPECT_EQ(engine.CIFValueForCIVector(xyz), QPointF(1, 2));
    EXPECT_EQ(engine.CIFVectorFromPointValue(QPointF(5, 6)), (CIVector{5, 6}));

    const QPointF p(7, 8);
    // The new point replaces the first two components, and later ones are kept from the old value
    // up to four in all: (7, 8) merged into (1, 1, 3, 4, 5, 6) gives (7, 8, 3, 4). An old value
    // that is itself a point has nothing more to keep, so two components remain.
    EXPECT_EQ(engine.CIFMergeNewPointValue(p, QPointF(1, 1)), (CIVector{7, 8}));
    EXPECT_EQ(engine.CIFMergeNewPointValue(p, vector({1, 1})), (CIVector{7, 8}));
    EXPECT_EQ(engine.CIFMergeNewPointValue(p, vector({1, 1, 3})), (CIVector{7, 8, 3}));
    EXPECT_EQ(engine.CIFMergeNewPointValue(p, vector({1, 1, 3, 4, 5, 6})), (CIVector{7, 8, 3, 4}));
}

} // namespace
