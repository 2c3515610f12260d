/*
 * Checks the helpers that stand between model values and the widgets showing them: number
 * formatters, label texts, value transformers, selection summaries, key paths, validators, menu
 * actions and frame moves. The parts meet in the summary map of value and multipleValue: the array
 * controller builds it from the selected objects, and a transformer turns it into a shown value or
 * a marker. Texts depend on the default locale, so the fixture fixes it around each test.
 */
#include "BindingHelpers.h"
#include "CCNumberFormatter.h"
#include "ValueTransformers.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Tests in the C locale, so that texts are the same on every machine.
class BindingKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default locale is shared by the whole process, so the old one is kept and put back
        // afterwards.
        saved = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(saved); }
    QLocale saved;
};

TEST_F(BindingKit, FormattersShowModelValuesScaled)
{
    CCPercentFormatter percent;
    EXPECT_EQ(percent.stringForObjectValue(0.25), "25%");
    QVariant value = 123;
    EXPECT_FALSE(percent.getObjectValue(&value, ""));
    EXPECT_EQ(value, 123); // an empty text leaves the value alone
    // Typed percentages are divided by 100, with or without the sign. A typed 150 would be 1.5,
    // above the model's maximum of 1, and is refused with an error text.
    ASSERT_TRUE(percent.getObjectValue(&value, "50"));
    EXPECT_DOUBLE_EQ(value.toDouble(), 0.5);
    ASSERT_TRUE(percent.getObjectValue(&value, "75%"));
    EXPECT_DOUBLE_EQ(value.toDouble(), 0.75);
    EXPECT_EQ(percent.minimum(), 0.0);
    EXPECT_EQ(percent.maximum(), 100.0); // the model's 1, as shown
    QString error;
    EXPECT_FALSE(percent.getObjectValue(&value, "150", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(percent.getObjectValue(&value, "lots"));

    CCPointsFormatter points;
    EXPECT_EQ(points.stringForObjectValue(12.34), "12.3 pt");
    ASSERT_TRUE(points.getObjectValue(&value, "7.5 pt"));
    EXPECT_DOUBLE_EQ(value.toDouble(), 7.5);
    EXPECT_FALSE(points.getObjectValue(&value, "-1"));
    EXPECT_EQ(points.stringForObjectValue(QString("n/a")), "n/a");

    CCAngleFormatter angle;
    EXPECT_EQ(angle.stringForObjectValue(45.0), QString("45.0") + QChar(176));
    // Typed angles are brought into the range from 0 to below 360: -90 + 360 = 270, 450 - 360 =
    // 90, and 360 itself becomes 0.
    for (const auto& [typed, degrees] : {std::pair{"-90", 270.0}, {"360", 0.0}, {"450°", 90.0}, {"12.5", 12.5}}) {
        ASSERT_TRUE(angle.getObjectValue(&value, typed)) << typed;
        EXPECT_NEAR(value.toDouble(), degrees, 1e-9) << typed;
    }

    // Limits are given in model values and kept as shown values.
    auto scaled = CCNumberFormatter::formatterWithFormat("0.00");
    // The factor is already 10 when the limit arrives, so -1 is kept as -10. An empty optional
    // means no limit.
    scaled->setFactor(10);
    scaled->setMinimum(-1.0);
    scaled->setMaximum(std::nullopt);
    EXPECT_EQ(scaled->minimum(), -10.0);
    EXPECT_FALSE(scaled->maximum());
    EXPECT_EQ(scaled->stringForObjectValue(1.5), "15.00");
}

TEST_F(BindingKit, LabelsGetTheirSuffixAndStyle)
{
    EXPECT_EQ(lableFor("Size", labelColon), "Size:");
    EXPECT_EQ(lableFor("Open", labelEllipsis), QString("Open") + QChar(0x2026));
    EXPECT_EQ(lableFor("Plain", 7), "Plain");
    const QString header = lableFor("Colours", labelHeader);
    // The header suffix is 50 characters long whatever the title; it starts at index 7 here
    // because the title has seven letters.
    EXPECT_EQ(header.size(), QString("Colours").size() + 50);
    EXPECT_EQ(header.mid(7), lableFor("", labelHeader)); // one shared suffix
    EXPECT_TRUE(header.endsWith(QChar(0x2500)));

    QLabel wrapping, plain, heading;
    wrapping.setWordWrap(true);
    // Word wrap has to be set before this call, as it decides the mode. A heading is recognised by
    // its text alone, since nothing else marks that label.
    setLable("Long text", &wrapping);
    setLable("Name:", &plain);
    setLable(header, &heading);
    EXPECT_EQ(wrapping.property("lineBreakMode").toInt(), 0);
    EXPECT_EQ(plain.property("lineBreakMode").toInt(), 5);
    EXPECT_EQ(heading.property("lineBreakMode").toInt(), 2);
    EXPECT_TRUE(heading.font().bold());
    EXPECT_FALSE(plain.font().bold());
    EXPECT_EQ(plain.text(), "Name:");
    QPushButton button;
    QGroupBox group;
    setLable("Apply", &button);
    setLable("Options", &group);
    EXPECT_EQ(button.text(), "Apply");
    EXPECT_EQ(group.title(), "Options");
    QLabel untouched;
    // An empty text leaves the label as it was, so the property is not even created.
    setLable("", &untouched);
    EXPECT_FALSE(untouched.property("lineBreakMode").isValid());
}

TEST_F(BindingKit, ValueTransformers)
{
    const auto title = BoolTitleTransformer::trasformerWithYesState("On", "Off");
    EXPECT_EQ(title->transformedValue(true), "On");
    EXPECT_EQ(title->transformedValue(0), "Off");
    EXPECT_FALSE(title->transformedValue(QString("yes")).isValid());
    EXPECT_EQ(IsEqualTransformer::transformerWithObject(3)->transformedValue(3), true);
    EXPECT_EQ(IsEqualTransformer::transformerWithObject(3)->transformedValue(4), false);
    EXPECT_EQ(InStringTransformer::transformerWithFormat("%@ px")->transformedValue(12), "12 px");
    EXPECT_EQ(InStringTransformer::transformerWithFormat("<%1>")->transformedValue(QString("%1")), "<%1>");
    const auto inArray = InArrayTransformer::transformerWithArray({1, 2, 3}, 0);
    EXPECT_EQ(inArray->transformedValue(2), 2);
    EXPECT_EQ(inArray->transformedValue(9), 0);

    // Builds the same map that IArrayController returns for a selection.
    const auto summary = [](QVariant value, bool several) {
        return QVariant(QVariantMap{{"value", value}, {"multipleValue", several}});
    };
    struct Case {
        int type;
        double value, shown, back; // back: the reverse of `shown`
    };
    // The power of two steps follow log2(value) + 2: 0.25 gives -2 + 2 = 0, and 2 gives 1 + 2 = 3.
    // The angle from the top is 90 minus the angle in degrees, so pi / 2 gives 0. The unknown type
    // 9 passes the value through.
    const Case cases[] = {
        {IValueTransformer::RadiansToDegrees, pi / 2, 90, pi / 2},
        {IValueTransformer::PowerOfTwoStep, 0.25, 0, 0.25},
        {IValueTransformer::PowerOfTwoStep, 2, 3, 2},
        {IValueTransformer::AngleFromTop, 0, 90, 0},
        {IValueTransformer::AngleFromTop, pi / 2, 0, pi / 2},
        {9, 4.5, 4.5, 4.5},
    };
    for (const Case& c : cases) {
        IValueTransformer transformer(false, c.type);
        EXPECT_NEAR(transformer.transformedValue(summary(c.value, false)).toDouble(), c.shown, 1e-9) << c.type;
        // The way back takes the bare shown value, not a summary.
        EXPECT_NEAR(transformer.reverseTransformedValue(c.shown).toDouble(), c.back, 1e-9) << c.type;
    }
    IValueTransformer step(false, IValueTransformer::PowerOfTwoStep);
    // Zero and negative values have no base-2 logarithm, so the result is invalid.
    EXPECT_FALSE(step.transformedValue(summary(0.0, false)).isValid()); // no step for 0
    EXPECT_FALSE(step.transformedValue(summary(-1.0, false)).isValid());
    // A mixed selection counts as yes even though the value reported with it is false.
    EXPECT_EQ(IValueTransformer(false, IValueTransformer::YesOrSeveral).transformedValue(summary(false, true)), true);
    EXPECT_EQ(IValueTransformer(false, IValueTransformer::YesOrSeveral).transformedValue(summary(false, false)), false);
    EXPECT_EQ(IValueTransformer(false, IValueTransformer::NoOrSeveral).transformedValue(summary(false, false)), true);
    EXPECT_EQ(IValueTransformer(true, 0).transformedValue(summary(1, true)), BindingMarkers::multipleValues());
    // A bare 5 is not a summary and is answered as no selection.
    EXPECT_EQ(IValueTransformer(false, 0).transformedValue(5), BindingMarkers::noSelection());
    IValueTransformer through(false, title);
    EXPECT_EQ(through.transformedValue(summary(true, false)), "On");
}

// An object whose "size" the controller reads and writes.
class Sized : public QObject {
public:
    // The size is a dynamic property. Setting an invalid value creates none, so such an object has
    // no size at all.
    explicit Sized(const QVariant& size) { setProperty("size", size); }
};

struct Notices : ISubcomponents {
    QStringList heard;
    void willSetForSubcomponents() override { heard << "will"; }
    void didSetForSubcomponents() override { heard << "did"; }
};

TEST_F(BindingKit, SelectionSummaries)
{
    // The braces around QVariant() keep this from being read as a function declaration.
    Sized five(5), none{QVariant()}, alsoFive(5), six(6);
    IArrayController controller;
    controller.setSelectedObjects({&five, &none, &alsoFive});
    // The object without a size is skipped, and two equal sizes do not count as several values.
    EXPECT_EQ(controller.valueForKeyPath("selectedObjects.size"), QVariant(QVariantMap{{"value", 5}, {"multipleValue", false}}));
    controller.setSelectedObjects({&five, &six});
    EXPECT_EQ(controller.valueForKeyPath("selectedObjects.size.unused"),
              QVariant(QVariantMap{{"value", 6}, {"multipleValue", true}})); // the last selected first
    // A selection in which no object has the property gives the marker, while a path that does not
    // start at selectedObjects gives an invalid value.
    controller.setSelectedObjects({&none});
    EXPECT_EQ(controller.valueForKeyPath("selectedObjects.size"), BindingMarkers::noSelection());
    EXPECT_FALSE(controller.valueForKeyPath("size").isValid());

    Notices notices;
    controller.setSuperComps({&notices});
    controller.setSelectedObjects({&five, &six});
    controller.setValueForKeyPath(8, "selectedObjects.size");
    EXPECT_EQ(five.property("size"), 8);
    EXPECT_EQ(six.property("size"), 8);
    // One pair of notices encloses the writes to both objects, not a pair for each. Selecting them
    // beforehand added no notice.
    EXPECT_EQ(notices.heard, QStringList({"will", "did"}));

    const BindingOptions options = makeOpt(placeholdersMinusOne, true, IValueTransformer::RadiansToDegrees);
    EXPECT_TRUE(options.validatesImmediately);
    EXPECT_EQ(options.placeholder, -1);
    EXPECT_EQ(options.valueTransformer->transformedValue(QVariant(QVariantMap{{"value", 1}, {"multipleValue", true}})),
              BindingMarkers::multipleValues());
    EXPECT_EQ(makeOpt(placeholdersEmptyString, false, 0).placeholder, QString(""));
    EXPECT_FALSE(makeOpt(0, false, 0).placeholder.isValid());
    EXPECT_FALSE(nilInsteadOfMarker(BindingMarkers::notApplicable()).isValid());
    EXPECT_EQ(nilInsteadOfMarker(4), 4);
}

TEST_F(BindingKit, KeyPathsChecksAndMenuItems)
{
    EXPECT_EQ(selCompKey("width"), "delegate.mainWCController.selection.selectedComponentsController.selectedObjects.width");
    EXPECT_EQ(selComp2Key(), "delegate.mainWCController.selection.selectedComponents2Controller.selectedObjects");
    EXPECT_EQ(mainWCKey("zoom"), "delegate.mainWCController.selection.zoom");
    EXPECT_EQ(mainWCKey(), "delegate.mainWCController.content");
    EXPECT_EQ(formatWithAppName("About %@", "Painter"), "About Painter");

    // The value is replaced in place: -90 degrees become 270, which is 1.5 * pi in radians. An
    // invalid value is accepted, but text is refused.
    QVariant angle = -90.0;
    ASSERT_TRUE(validateAngle(&angle, nullptr));
    EXPECT_NEAR(angle.toDouble(), 1.5 * pi, 1e-12);
    QVariant word = QString("north"), nothing;
    QString error;
    EXPECT_FALSE(validateAngle(&word, &error));
    EXPECT_TRUE(validateAngle(&nothing, nullptr));
    // Values out of range are moved to the nearer limit and accepted.
    for (const auto& [given, kept] : {std::pair{-3.0, 0.0}, {0.5, 0.5}, {12.0, 10.0}}) {
        QVariant value = given;
        ASSERT_TRUE(validateMinMax(&value, nullptr, 0, 10));
        EXPECT_EQ(value.toDouble(), kept);
    }
    EXPECT_FALSE(validateMinMax(&word, &error, 0, 10));

    QObject target;
    // A slot name the target does not have still gives an action with its tag and shortcut set.
    QAction* orphan = MenuItem("Nothing", "noSuchAction", &target, QKeySequence("Ctrl+K"), false, 7);
    EXPECT_EQ(orphan->property("tag"), 7);
    EXPECT_FALSE(orphan->isCheckable());
    EXPECT_EQ(orphan->shortcut(), QKeySequence("Ctrl+K"));
    delete orphan;
    // Every QObject has the slot deleteLater, so this name can be found. The action is deleted
    // without being triggered, and the target stays alive.
    QAction* remove = MenuItem("Remove", "deleteLater", &target, QKeySequence(), true, 0);
    EXPECT_TRUE(remove->isCheckable());
    delete remove;
    QAction* chosen = MenuItem2("Red", QColor(Qt::red));
    EXPECT_EQ(chosen->data(), QColor(Qt::red));
    delete chosen;
}

TEST_F(BindingKit, FrameMoves)
{
    // Frames are y up here, and the opposite corner stays put. Corner 1 is the bottom left for
    // this function, whereas moveFrameByCorner() counts the bottom left as 0, so corner numbers
    // cannot be shared between the two.
    EXPECT_EQ(moveFrameCorner(QRectF(100, 100, 50, 50), 1, -10, -10), QRectF(90, 90, 60, 60));
    EXPECT_EQ(moveFrameCorner(QRectF(100, 100, 50, 50), 0, 0, 10), QRectF(100, 100, 50, 60));
    // The right edge moves from 150 to 90, past the left edge at 100, so the result spans 90 to
    // 100.
    EXPECT_EQ(moveFrameCorner(QRectF(100, 100, 50, 50), 2, -60, 0), QRectF(90, 100, 10, 50)); // flips
    // An unknown corner ignores the frame: (0, 0) is moved to (-5, 7), and the result spans these
    // two points.
    EXPECT_EQ(moveFrameCorner(QRectF(100, 100, 50, 50), 9, -5, 7), QRectF(-5, 0, 5, 7));
    // Own top right onto the other's bottom left.
    EXPECT_EQ(moveFrameByCorner(QRectF(0, 0, 20, 10), 2, QRectF(100, 50, 30, 30), 0), QRectF(80, 40, 20, 10));
    // A corner number outside 0 to 3 stands for the point (0, 0).
    EXPECT_EQ(moveFrameByCorner(QRectF(5, 5, 20, 10), 7, QRectF(100, 50, 30, 30), 3), QRectF(135, 55, 20, 10));

    QWidget parent;
    parent.resize(200, 100);
    // Declared after their parent, the children are destroyed before it; the other way round the
    // parent would delete objects on the stack.
    QWidget view(&parent), anchor(&parent);
    view.setGeometry(10, 20, 30, 40);   // y up: (10, 40, 30, 40)
    anchor.setGeometry(100, 0, 50, 50); // y up: (100, 50, 50, 50)
    // Widgets count y downwards, so a frame is flipped within the parent's height of 100. Its y of
    // 40 rises to 50, and 100 - 50 - 40 = 10 is the new widget y.
    moveFrameByDx(&view, 5, 10);         // upwards on screen
    EXPECT_EQ(view.geometry(), QRect(15, 10, 30, 40));
    // Counted upwards, the anchor's top right is (150, 100), so the widget y is 100 - 100 - 40 =
    // -40. A view may end up outside its parent.
    moveFrameByCorner(&view, 0, &anchor, 2); // onto the anchor's top right
    EXPECT_EQ(view.geometry(), QRect(150, -40, 30, 40));
    moveFrameCorner(&view, 3, 10, 0);
    EXPECT_EQ(view.geometry(), QRect(150, -40, 40, 40));
}

} // namespace
