// The parameter panel's rules as tables: which layout a catalogue tag gets, where an input's
// starting value comes from, and which proportion a crop selection has.
#include "PanelLayout.h"
#include "ParameterSeeding.h"

#include "imaging/CIColor.h"
#include "imaging/CIVector.h"

#include <QColor>
#include <QPointF>
#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The rows name is optional and the table needs both of its states: a null pointer expects an
// optional without a value, while any string, even one of no length, expects a value to be there.
// With compositions set, tags 0 and 70 both move to tab 50 and 70 loses its pop-up, but 20 keeps
// its own tab and rows.
TEST(PanelLayoutTest, EachTagGetsItsLayoutRowsAndGroupPopUp)
{
    struct Case {
        int tag;
        bool compositions;
        const char* tab;
        const char* rows; // nullptr: the rows made current before stay current
        const char* popUp;
    };
    // Some tags share a layout: 32 is shown on the page of 31, and 33 on page 30, so neither
    // number appears as a tab of its own.
    const Case cases[] = {
        { 0, false, "0", "", "" }, { 7, false, "0", "", "" }, // a tag without a layout of its own
        { 1, false, "1", "", "" }, // crop: the rows of layout 0, not shown
        { 10, false, "10", "10", "" }, { 20, false, "20", "20", "" }, { 31, false, "31", "31", "31" },
        { 32, false, "31", "31", "31" }, { 33, false, "30", "30", "30" }, { 50, false, "50", nullptr, "" },
        { 70, false, "70", nullptr, "70" },
        { 0, true, "50", nullptr, "" }, // compositions get the generated layout
        { 70, true, "50", nullptr, "" }, { 20, true, "20", "20", "" },
        { 60, false, "0", "", "" }, // "60" is crop mode's own page, never chosen by a tag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << (c.compositions ? " compositions" : ""));
        const PanelLayout layout = panelLayoutForTag(c.tag, c.compositions);
        EXPECT_EQ(layout.tab, QLatin1String(c.tab));
        EXPECT_EQ(layout.rows.has_value(), c.rows != nullptr);
        // The check above only reports a mismatch and the test goes on, so both sides are tested
        // here before the optional is dereferenced.
        if (c.rows && layout.rows) {
            EXPECT_EQ(*layout.rows, QLatin1String(c.rows));
        }
        EXPECT_EQ(layout.groupPopUp, QLatin1String(c.popUp));
    }
}

// Each result is the tag of a proportion: 1 for a square, 2 for 2:1, 3 for 4:3, 4 for 16:9, 5 for
// 16:10 and 0 for none of these. The match allows for fractional sizes: 300 by 300.5 is half a
// unit off and still square, while 500 by 260 is 10 units from the 250 that 2:1 needs and gets 0.
// An empty selection has equal sides and counts as square.
TEST(CropRatioTest, SelectionProportionsWithinOneUnit)
{
    const std::tuple<double, double, int> cases[] = { { 400, 300, 3 }, { 1920, 1080, 4 }, { 1600, 1000, 5 },
        { 300, 300.5, 1 }, { 500, 260, 0 }, { 200, 100, 2 }, { 200.4, 100, 2 }, { 0, 0, 1 } };
    for (const auto& [w, h, tag] : cases) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        EXPECT_EQ(cropRatioTag(w, h), tag);
    }
}

TEST(SeedingTest, NumericRowTakesRememberedThenDocumentDefaultThenAttributeDefault)
{
    // The sources hold different numbers, so the result shows which one was used. All of them lie
    // inside both the 0 to 100 and the 1 to 50 range, so limiting to either range can't hide a
    // wrong choice.
    const QVariantMap attribute { { "CIAttributeClass", "NSNumber" }, { "CIAttributeMin", 0.0 },
        { "CIAttributeMax", 100.0 }, { "CIAttributeSliderMin", 1.0 }, { "CIAttributeSliderMax", 50.0 },
        { "CIAttributeDefault", 10.0 } };
    const QVariantMap documentDefaults { { "inputRadius", 20.0 } };
    struct Case {
        QVariantMap defaults;
        QVariant remembered;
        double value;
    };
    // A remembered value counts only if it is a real number. Text and NaN are passed over like a
    // missing value, and the document default of 20 is taken instead.
    const Case cases[] = {
        { documentDefaults, 30.0, 30 },
        { documentDefaults, {}, 20 },
        { {}, {}, 10 },
        { {}, 5.5, 5.5 },
        { documentDefaults, QStringLiteral("not a number"), 20 },
        { documentDefaults, std::numeric_limits<double>::quiet_NaN(), 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered.toString().toStdString());
        EXPECT_DOUBLE_EQ(
            numericRowSetup("inputRadius", attribute, std::nullopt, c.defaults, c.remembered).value, c.value);
    }
    // With no source left the row starts at 0.
    const QVariantMap noDefault { { "CIAttributeClass", "NSNumber" } };
    EXPECT_DOUBLE_EQ(numericRowSetup("inputRadius", noDefault, std::nullopt, {}, {}).value, 0);
}

TEST(SeedingTest, NumericRowRangesComeFromTheDescriptionTheCatalogueAndTheDefaultsList)
{
    struct Case {
        QVariantMap attribute;
        std::optional<double> filterMax;
        QVariantMap defaults;
        double sliderMin, sliderMax, stepperMin, stepperMax, increment;
    };
    // The two ranges differ so that the first case shows which wins: the result is -10 to 30, not
    // the slider's 0 to 20.
    const QVariantMap full { { "CIAttributeMin", -10.0 }, { "CIAttributeMax", 30.0 },
        { "CIAttributeSliderMin", 0.0 }, { "CIAttributeSliderMax", 20.0 } };
    const QVariantMap sliderOnly { { "CIAttributeSliderMin", 2.0 }, { "CIAttributeSliderMax", 8.0 } };
    // The increment is a tenth of the range where both plain limits are given: (30 + 10) / 10 = 4,
    // and with the catalogue's maximum of 12, (12 + 10) / 10 = 2.2. The range 2 to 8 steps by 1,
    // not 0.6. Without any limits the slider runs from 0 to 360 but the stepper's limits and
    // increment stay 0. In the last case a tenth of the new range would be 6.
    const Case cases[] = {
        { full, {}, {}, -10, 30, -10, 30, 4 },
        { sliderOnly, {}, {}, 2, 8, 2, 8, 1 },
        { {}, {}, {}, 0, 360, 0, 0, 0 },
        { full, 12.0, {}, -10, 12, -10, 12, 2.2 },
        // The defaults list's maximum wins; the increment keeps the earlier range.
        { full, {}, { { "inputAmount_max", 50.0 } }, -10, 50, -10, 50, 4 },
    };
    for (const Case& c : cases) {
        const NumericRowSetup row = numericRowSetup("inputAmount", c.attribute, c.filterMax, c.defaults, {});
        EXPECT_DOUBLE_EQ(row.sliderMin, c.sliderMin);
        EXPECT_DOUBLE_EQ(row.sliderMax, c.sliderMax);
        EXPECT_DOUBLE_EQ(row.stepperMin, c.stepperMin);
        EXPECT_DOUBLE_EQ(row.stepperMax, c.stepperMax);
        EXPECT_NEAR(row.increment, c.increment, 1e-12);
    }
}

TEST(SeedingTest, ColoursVectorsAndTransformsFollowTheSameOrder)
{
    // The arguments come as attribute, document default, remembered value, while the order of
    // preference runs the other way. Blue, green and red stand for the three, so each check below
    // drops one source and expects the next colour.
    const QVariantMap colourAttribute { { "CIAttributeDefault", QVariant::fromValue(CIColor(0, 0, 1, 1)) } };
    const QVariant red = QVariant::fromValue(QColor(Qt::red));
    EXPECT_EQ(seededColor(colourAttribute, QVariant::fromValue(QColor(Qt::green)), red).value<CIColor>(),
        CIColor(1, 0, 0, 1));
    EXPECT_EQ(seededColor(colourAttribute, QVariant::fromValue(QColor(Qt::green)), {}).value<CIColor>(),
        CIColor(0, 1, 0, 1));
    EXPECT_EQ(seededColor(colourAttribute, {}, {}).value<CIColor>(), CIColor(0, 0, 1, 1));
    // Opaque white is the last resort for a colour.
    EXPECT_EQ(seededColor({}, {}, {}).value<CIColor>(), CIColor(1, 1, 1, 1));

    const QVariantMap vectorAttribute { { "CIAttributeDefault", QVariant::fromValue(CIVector { 1, 2 }) } };
    // The same pair is read in two ways below: as plain coordinates when the last argument is
    // false, and as radius and angle when it is true.
    const QVariant documentVector = QVariant::fromValue(CIVector { 5, M_PI / 2 });
    EXPECT_EQ(seededVector(vectorAttribute, documentVector, QPointF(3, 4), false).value<CIVector>(),
        (CIVector { 3, 4 }));
    EXPECT_EQ(seededVector(vectorAttribute, documentVector, {}, false).value<CIVector>(),
        (CIVector { 5, M_PI / 2 }));
    // 5 · cos(π/2) and 5 · sin(π/2) give (0, 5). M_PI is rounded, so the cosine is not exactly 0
    // and the comparison needs a tolerance.
    const CIVector polar = seededVector(vectorAttribute, documentVector, {}, true).value<CIVector>();
    EXPECT_NEAR(polar.X(), 0, 1e-9); // radius 5 at a quarter turn
    EXPECT_NEAR(polar.Y(), 5, 1e-9);
    // The flag turns only the document's vector. The attribute default stays (1, 2), where a
    // conversion would give about (-0.42, 0.91).
    EXPECT_EQ(seededVector(vectorAttribute, {}, {}, true).value<CIVector>(), (CIVector { 1, 2 }));

    const QTransform remembered = QTransform::fromTranslate(4, 5);
    const QVariantMap transformAttribute { { "CIAttributeDefault", QVariant::fromValue(QTransform()) } };
    // The document stores a transform as named parts, not as a QTransform. The parts combine so
    // that the shift is not scaled: dx stays 3 and does not become 6.
    const QVariant documentTransform = QVariantMap { { "scale", 2.0 }, { "tx", 3.0 } };
    EXPECT_EQ(seededTransform(transformAttribute, documentTransform, QVariant::fromValue(remembered))
                  .value<QTransform>(),
        remembered);
    const QTransform fromDefaults
        = seededTransform(transformAttribute, documentTransform, {}).value<QTransform>();
    EXPECT_NEAR(fromDefaults.m11(), 2, 1e-9);
    EXPECT_NEAR(fromDefaults.dx(), 3, 1e-9);
    EXPECT_EQ(seededTransform(transformAttribute, {}, {}).value<QTransform>(), QTransform());
}

TEST(SeedingTest, ClampedValueKeepsNaNOut)
{
    EXPECT_EQ(clampedValue(5, 0, 1), 1);
    EXPECT_EQ(clampedValue(-5, 0, 1), 0);
    // Comparisons with NaN are false, so a plain pair of limit checks would let it through. The
    // lower limit is expected in its place.
    EXPECT_EQ(clampedValue(std::numeric_limits<double>::quiet_NaN(), 0, 1), 0);
    EXPECT_EQ(clampedValue(5, 1, 0), 5); // a reversed range brings in nothing
}

} // namespace
