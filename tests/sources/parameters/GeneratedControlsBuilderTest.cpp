// The controls builder on made-up effect descriptions: where each row goes (y upward from the
// bottom), its tags, keys, ranges and formats, the order of the result, and the height.
#include "CIFMain.h"
#include "CIFPopUpImageView.h"
#include "GeneratedControlsBuilder.h"

#include "imaging/CIColor.h"
#include "imaging/CIVector.h"
#include "widgets/ColorWell.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/Stepper.h"

#include <QLabel>
#include <QPushButton>
#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// An engine that describes whatever inputs a test gives it.
class DescribedEngine : public CIFMain {
public:
    // The base gets empty lists and a null pointer; the descriptions come from the two overrides
    // below, which read keys and attributes.
    DescribedEngine()
        : CIFMain(QVariantList(), QVariantList(), nullptr)
    {
    }
    // The filter name is ignored, so a test can build the same inputs under different names and
    // see only what the builder itself makes of the name.
    std::optional<QStringList> CIFQueryInputKeysForFilter(const QString&) override { return keys; }
    std::optional<QVariantMap> CIFQueryAttributesForFilter(const QString&) override { return attributes; }

    // Stores the description with the key as its display name, replacing a name already in it.
    // attribute is a copy, so the caller's map stays as it was. Adding a key twice would list it
    // twice but keep only the later description.
    void add(const QString& key, QVariantMap attribute)
    {
        attribute.insert(QStringLiteral("CIAttributeDisplayName"), key);
        keys << key;
        attributes.insert(key, attribute);
    }
    // Holds the order of the inputs, which decides where rows go. The map below cannot, since it
    // sorts by key.
    QStringList keys;
    QVariantMap attributes;
};

// Makes the description of one input. The type and the default are left out of the map altogether
// when not given, so the builder meets a missing entry rather than an empty one.
QVariantMap described(const char* kind, const char* type = nullptr, const QVariant& initial = QVariant())
{
    QVariantMap attribute { { QStringLiteral("CIAttributeClass"), QString::fromLatin1(kind) } };
    if (type)
        attribute.insert(QStringLiteral("CIAttributeType"), QString::fromLatin1(type));
    if (initial.isValid())
        attribute.insert(QStringLiteral("CIAttributeDefault"), initial);
    return attribute;
}

// Returns the description with two bounds added. The caller names the entries because the tests
// use both the slider bounds and the plain minimum and maximum.
QVariantMap withRange(QVariantMap attribute, const char* lowKey, double low, const char* highKey, double high)
{
    attribute.insert(QString::fromLatin1(lowKey), low);
    attribute.insert(QString::fromLatin1(highKey), high);
    return attribute;
}

// Opaque red, wrapped as a CIColor; the colour well is expected to show it as 255, 0, 0.
QVariant colour()
{
    return QVariant::fromValue(CIColor(1, 0, 0, 1));
}

// The number of values matters: four make a row of four fields under a label, two a single line
// with two fields.
QVariant vector(std::initializer_list<double> values)
{
    return QVariant::fromValue(CIVector(std::vector<double>(values)));
}

// The panel width for each build. Frames measured from the right edge are written as W minus a
// distance.
constexpr double W = 300;

// A null picture gives Qt's invalid size of -1 by -1, which no rendered image has.
QSize bitmapSize(const PicturePtr& picture)
{
    return picture ? picture->renderedImage().size() : QSize();
}

// Keeps the widgets alive together with the colour map filled while they were made. Pointers taken
// from controls last only as long as this object.
struct Built {
    std::vector<GeneratedControl> controls;
    QVariantMap colours;
    // Gives the exact class name, so a subclass would not match. The index is not checked; it must
    // be below controls.size().
    QString describe(std::size_t i) const
    {
        return QString::fromLatin1(controls[i].widget->metaObject()->className());
    }
};

// Each call starts with an empty list and colour map, so a test can add inputs to the same engine
// and build again without disturbing the earlier result. defaults stands for values saved in a
// document, keyed by input.
Built build(DescribedEngine& engine, const QString& name = QStringLiteral("LMTest"),
    const QVariantMap& defaults = QVariantMap())
{
    Built built;
    built.controls = CIFControlsForFilterName(engine, name, W, defaults, built.colours);
    return built;
}

TEST(GeneratedControlsBuilderTest, ColourRowsStackUpwardWithTagsFromAThousand)
{
    DescribedEngine engine;
    engine.add(QStringLiteral("inputA"), described("CIColor", nullptr, colour()));
    Built one = build(engine);
    ASSERT_EQ(one.controls.size(), 2u);
    EXPECT_EQ(one.describe(0), QStringLiteral("ColorWell"));
    EXPECT_EQ(one.controls[0].frame, QRect(16, 0, 40, 20));
    EXPECT_EQ(one.controls[1].frame, QRect(61, 0, W - 61, 16));
    EXPECT_EQ(one.controls[0].widget->property("tag").toInt(), 1000);
    // Both controls of the row carry the well's tag.
    EXPECT_EQ(one.controls[1].widget->property("tag").toInt(), 1000);
    EXPECT_EQ(one.colours.value(QStringLiteral("1000")).toString(), QStringLiteral("inputA"));
    EXPECT_EQ(static_cast<ColorWell*>(one.controls[0].widget.get())->color(), QColor(255, 0, 0));
    // One colour row of 22 and the margin of 11.
    EXPECT_EQ(CIFHeightForControlsOfFilterName(engine, QStringLiteral("LMTest")), 33);

    // A second colour: the last input sits at the bottom and is made first.
    engine.add(QStringLiteral("inputB"), described("CIColor", nullptr, colour()));
    Built two = build(engine);
    ASSERT_EQ(two.controls.size(), 4u);
    EXPECT_EQ(two.controls[0].widget->property("representedObject"), QStringLiteral("inputB"));
    EXPECT_EQ(two.controls[0].frame.y(), 0);
    EXPECT_EQ(two.controls[2].widget->property("representedObject"), QStringLiteral("inputA"));
    EXPECT_EQ(two.controls[2].frame.y(), 22);
    // Tags follow the order of making, not of declaration: inputB at the bottom takes 1000, and
    // inputA, declared first, moves up to y 22 and gets 1001.
    EXPECT_EQ(two.controls[2].widget->property("tag").toInt(), 1001);
}

TEST(GeneratedControlsBuilderTest, SectionsGoColoursPicturesThenNumbersUpward)
{
    DescribedEngine engine;
    engine.add(QStringLiteral("inputImage"), described("CIImage"));
    engine.add(QStringLiteral("inputName"), described("NSString"));
    // Neither the main picture nor a text input makes a row, and with no rows the height has no
    // margin either.
    EXPECT_TRUE(build(engine).controls.empty());
    EXPECT_EQ(CIFHeightForControlsOfFilterName(engine, QStringLiteral("LMTest")), 0);

    // Declared before the mask and the colour, yet expected above both: the kind of input decides
    // the section, and declaration order counts only within it.
    engine.add(QStringLiteral("inputAmount"),
        withRange(described("NSNumber", "CIAttributeTypeScalar", 2.0), "CIAttributeSliderMin", 0,
            "CIAttributeSliderMax", 10));
    engine.add(QStringLiteral("inputMaskImage"), described("CIImage"));
    engine.add(QStringLiteral("inputColor"), described("CIColor", nullptr, colour()));
    const Built built = build(engine);
    EXPECT_EQ(built.describe(0), QStringLiteral("ColorWell"));
    // The number row, 22 + 55 up: stepper, field, label, slider.
    const std::size_t row = built.controls.size() - 4;
    EXPECT_EQ(built.describe(row), QStringLiteral("Stepper"));
    EXPECT_EQ(built.describe(row + 1), QStringLiteral("FormattedNumberField"));
    EXPECT_EQ(built.describe(row + 2), QStringLiteral("QLabel"));
    EXPECT_EQ(built.describe(row + 3), QStringLiteral("DoubleSlider"));
    // The parts meet from right to left: the field starts at 300 - 58 = 242 and is 43 wide,
    // reaching 285, where the stepper begins. The slider ends at 11 + 227 = 238, just short of the
    // field.
    EXPECT_EQ(built.controls[row].frame, QRect(W - 15, 77 + 1, 15, 22));
    EXPECT_EQ(built.controls[row + 1].frame, QRect(W - 58, 77 + 3, 43, 19));
    EXPECT_EQ(built.controls[row + 3].frame, QRect(11, 77 + 4, W - 73, 15));
    auto* slider = static_cast<DoubleSlider*>(built.controls[row + 3].widget.get());
    auto* stepper = static_cast<Stepper*>(built.controls[row].widget.get());
    auto* field = static_cast<FormattedNumberField*>(built.controls[row + 1].widget.get());
    EXPECT_EQ(slider->minValue(), 0);
    EXPECT_EQ(slider->maxValue(), 10);
    EXPECT_EQ(slider->doubleValue(), 2);
    // A tenth of the range from 0 to 10.
    EXPECT_EQ(stepper->increment(), 1);
    // The pattern holds three forms parted by semicolons: for positive numbers, zero and negative
    // numbers.
    EXPECT_EQ(field->formatter().pattern(), QStringLiteral("###0.##;0;-###0.##"));
    EXPECT_EQ(CIFHeightForControlsOfFilterName(engine, QStringLiteral("LMTest")), 22 + 55 + 27 + 11);

    // A document maximum widens slider and stepper, and the step with them.
    const Built wider = build(engine, QStringLiteral("LMTest"), { { QStringLiteral("inputAmount_max"), 50.0 } });
    EXPECT_EQ(static_cast<DoubleSlider*>(wider.controls[row + 3].widget.get())->maxValue(), 50);
    EXPECT_EQ(static_cast<Stepper*>(wider.controls[row].widget.get())->maxValue(), 50);
    EXPECT_EQ(static_cast<Stepper*>(wider.controls[row].widget.get())->increment(), 5);
}

TEST(GeneratedControlsBuilderTest, NumberTypesChooseStepAndFormat)
{
    struct Case {
        const char* type;
        double increment;
        const char* pattern;
    };
    // Each case has the range 0 to 20, a tenth of which is 2. Only the distance steps by that;
    // time and angle have small fixed steps, and the two whole-number types step by 1 and show no
    // decimals.
    const Case cases[] = {
        { "CIAttributeTypeTime", 0.01, "#0.##;0;-#0.##" },
        { "CIAttributeTypeAngle", 0.05, "##0.##;0;-##0.##" },
        { "CIAttributeTypeInteger", 1, "#0;0;-#0" },
        { "CIAttributeTypeCount", 1, "#0;0;-#0" },
        { "CIAttributeTypeDistance", 2, "###0.##;0;-###0.##" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        DescribedEngine engine;
        // The bounds are given here as the plain minimum and maximum, without slider bounds, and
        // must serve as well.
        engine.add(QStringLiteral("inputN"),
            withRange(described("NSNumber", c.type, 1.0), "CIAttributeMin", 0, "CIAttributeMax", 20));
        const Built built = build(engine);
        // The number row is the whole list, so index 0 is its stepper and index 1 its field.
        ASSERT_EQ(built.controls.size(), 4u);
        EXPECT_DOUBLE_EQ(static_cast<Stepper*>(built.controls[0].widget.get())->increment(), c.increment);
        EXPECT_EQ(static_cast<FormattedNumberField*>(built.controls[1].widget.get())->formatter().pattern(),
            QString::fromLatin1(c.pattern));
    }
}

TEST(GeneratedControlsBuilderTest, VectorOffsetAndTransformRows)
{
    DescribedEngine engine;
    engine.add(QStringLiteral("inputRect"), described("CIVector", nullptr, vector({ 1, 2, 3, 4 })));
    Built rect = build(engine);
    // The label comes first, above the fields at y 19, then one field for each component.
    ASSERT_EQ(rect.controls.size(), 5u);
    EXPECT_EQ(rect.controls[0].frame, QRect(11, 19, W - 22, 16));
    for (int j = 0; j < 4; ++j) {
        // Fields are made from right to left, so component j is at index 4 - j. Component 0 is at
        // index 4 with x 300 - 176 = 124, and component 3 at index 1 with x 256.
        const GeneratedControl& field = rect.controls[std::size_t(4 - j)];
        EXPECT_EQ(field.frame.x(), W - 44 * (4 - j));
        // The key is a pair of input and component index, since four fields share one input.
        EXPECT_EQ(field.widget->property("representedObject"), QVariantList({ QStringLiteral("inputRect"), j }));
        EXPECT_EQ(static_cast<FormattedNumberField*>(field.widget.get())->number(), j + 1.0);
    }
    // Counted 20 by the height though the row takes 39.
    EXPECT_EQ(CIFHeightForControlsOfFilterName(engine, QStringLiteral("LMTest")), 31);

    DescribedEngine pair;
    pair.add(QStringLiteral("inputCenter"), described("CIVector", "CIAttributeTypePosition", vector({ 150, 150 })));
    const Built point = build(pair);
    ASSERT_EQ(point.controls.size(), 3u);
    // A point takes one line: the label, 300 - 99 = 201 wide, stands beside its two fields instead
    // of above them.
    EXPECT_EQ(point.controls[0].frame, QRect(11, 0, W - 99, 19));
    EXPECT_EQ(static_cast<FormattedNumberField*>(point.controls[1].widget.get())->formatter().pattern(),
        QStringLiteral("#0;0;-#0"));

    // No row for the extent of the copy machine transition.
    DescribedEngine transition;
    // Described just like the rectangle above, so it is the effect's name that suppresses the row,
    // and the height has to agree.
    transition.add(QStringLiteral("inputExtent"), described("CIVector", nullptr, vector({ 0, 0, 300, 300 })));
    EXPECT_TRUE(build(transition, QStringLiteral("CICopyMachineTransition")).controls.empty());
    EXPECT_EQ(CIFHeightForControlsOfFilterName(transition, QStringLiteral("CICopyMachineTransition")), 0);

    // An offset from a document default {x 3, y 4}: radius 5 and angle atan2(4, 3).
    DescribedEngine offset;
    offset.add(QStringLiteral("inputOffset"), described("CIVector", "CIAttributeTypeOffset", vector({ 0, 0 })));
    // The saved point must win over the described default of 0, 0, which would give a radius of 0.
    const Built polar = build(offset, QStringLiteral("LMTest"),
        { { QStringLiteral("inputOffset"), QVariantMap { { QStringLiteral("x"), 3 }, { QStringLiteral("y"), 4 } } } });
    // Two number rows of four controls, each ending with its slider: the angle is at index 3 in
    // the lower row, the radius at index 7 in the upper.
    ASSERT_EQ(polar.controls.size(), 8u);
    const auto* angle = static_cast<DoubleSlider*>(polar.controls[3].widget.get());
    const auto* radius = static_cast<DoubleSlider*>(polar.controls[7].widget.get());
    // The second part of the key names the polar half that the slider edits, where a vector field
    // has a component index.
    EXPECT_EQ(angle->property("representedObject"),
        QVariantList({ QStringLiteral("inputOffset"), QStringLiteral("angle") }));
    EXPECT_NEAR(angle->doubleValue(), std::atan2(4, 3), 1e-9);
    EXPECT_NEAR(radius->doubleValue(), 5, 1e-9);
    EXPECT_EQ(polar.controls[7].frame.y(), 27 + 4);
    // Two rows of 27 and the margin of 11.
    EXPECT_EQ(CIFHeightForControlsOfFilterName(offset, QStringLiteral("LMTest")), 65);

    // Two transforms: one group (label, two centre fields, four slider rows), counted 128 each.
    DescribedEngine transforms;
    for (const char* key : { "inputTransform", "inputOther" })
        transforms.add(QString::fromLatin1(key), described("NSAffineTransform", nullptr, QVariant::fromValue(QTransform())));
    const Built group = build(transforms);
    // Three controls for the label and centre, and four slider rows of four controls each.
    EXPECT_EQ(group.controls.size(), 3u + 16u);
    // The one group belongs to the first transform declared, so no key may name inputOther.
    // Controls without a representedObject return an invalid variant and are passed over.
    for (const GeneratedControl& control : group.controls) {
        const QVariant key = control.widget->property("representedObject");
        if (key.isValid()) {
            EXPECT_EQ(key.toList().value(0).toString(), QStringLiteral("inputTransform"));
        }
    }
    EXPECT_EQ(CIFHeightForControlsOfFilterName(transforms, QStringLiteral("LMTest")), 128 * 2 + 11);
}

} // namespace

namespace {

TEST(GeneratedControlsBuilderTest, PictureInputsGetAWellOfTheirKindLabelAndOpenButton)
{
    // One input key with what its row should look like. action is the name stored on the well, and
    // type is the well's own kind, empty for most keys.
    struct Case {
        const char* key;
        const char* action;
        const char* type;
        bool listed; // the well's pop-up offers the content library's pictures
        bool open; // an Open button and a first picture
    };
    // The key alone decides the well, as each input is described only as a picture. A background
    // is recognised with or without the input prefix, and inputSmallImage stands for keys with no
    // list of their own. Shading has a list but neither a button nor a first picture.
    const Case cases[] = {
        { "inputShadingImage", "shadedMaterialsPopUpButton", "Shading", true, false },
        { "inputMaskImage", "maskPopUpButton", "", true, true },
        { "inputDisplacementImage", "texturePopUpButton", "", true, true },
        { "inputTexture", "texturePopUpButton", "", true, true },
        { "inputGradientImage", "gradientPopUpButton", "Gradient", true, true },
        { "inputBackgroundImage", "backgroundPopUpButton", "", true, true },
        { "inputTargetImage", "backgroundPopUpButton", "", true, true },
        { "backgroundImage", "backgroundPopUpButton", "", true, true },
        { "inputSmallImage", "additionalImageButton", "", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        DescribedEngine engine;
        engine.add(QString::fromLatin1(c.key), described("CIImage"));
        const Built built = build(engine);
        // The well and its label, plus the Open button where there is one. This also guards the
        // reads by index below.
        ASSERT_EQ(built.controls.size(), c.open ? 3u : 2u);
        auto* well = qobject_cast<CIFPopUpImageView*>(built.controls[0].widget.get());
        ASSERT_TRUE(well);
        EXPECT_EQ(built.controls[0].frame, QRect(11, 0, 50, 50));
        EXPECT_EQ(well->controlParameterKey(), QString::fromLatin1(c.key));
        EXPECT_EQ(well->property(kGeneratedActionProperty).toString(), QString::fromLatin1(c.action));
        EXPECT_EQ(well->type(), QString::fromLatin1(c.type));
        // The well acts as its own delegate.
        EXPECT_EQ(well->delegate(), well);
        EXPECT_EQ(well->title(), QString::fromLatin1(c.key));
        // names is set only where there is a list to offer; the plain well leaves it empty.
        EXPECT_EQ(bool(well->dataSource().names), c.listed);
        if (c.listed) {
            EXPECT_GT(well->imagesCount(), 0);
        }
        EXPECT_EQ(built.describe(1), QStringLiteral("QLabel"));
        EXPECT_EQ(built.controls[1].frame, QRect(66, 22, W - 66, 20));
        // The first picture and the Open button go together, so one flag covers both.
        EXPECT_EQ(bool(well->image()), c.open);
        if (c.open) {
            auto* open = qobject_cast<QPushButton*>(built.controls[2].widget.get());
            ASSERT_TRUE(open);
            // The button sits under the label, both starting at x 66, 5 to the right of the well,
            // which ends at 11 + 50 = 61.
            EXPECT_EQ(built.controls[2].frame, QRect(66, 3, 50, 20));
            EXPECT_EQ(open->text(), QStringLiteral("Open..."));
            EXPECT_EQ(open->property("representedObject"), QString::fromLatin1(c.key));
            // The button has the same action on each row, whatever the well's own is. On the plain
            // well the two are equal.
            EXPECT_EQ(open->property(kGeneratedActionProperty), QStringLiteral("additionalImageButton"));
        }
        // One picture row of 55 and the margin of 11.
        EXPECT_EQ(CIFHeightForControlsOfFilterName(engine, QStringLiteral("LMTest")), 55 + 11);
    }

    // A gradient well starts with the first gradient, the others with the sample picture; a
    // picture input without a name is titled "Title".
    DescribedEngine engine;
    // Filled in directly, because add would give each input a display name and the fallback title
    // would not appear.
    engine.keys << QStringLiteral("inputGradientImage") << QStringLiteral("inputMaskImage");
    engine.attributes.insert(QStringLiteral("inputGradientImage"), described("CIImage"));
    engine.attributes.insert(QStringLiteral("inputMaskImage"), described("CIImage"));
    const Built two = build(engine);
    // Three controls for each input. The mask is declared last, so it lies at the bottom and
    // starts the list; the gradient follows at index 3, one row of 55 higher.
    ASSERT_EQ(two.controls.size(), 6u);
    auto* mask = qobject_cast<CIFPopUpImageView*>(two.controls[0].widget.get());
    auto* gradient = qobject_cast<CIFPopUpImageView*>(two.controls[3].widget.get());
    ASSERT_TRUE(mask && gradient);
    EXPECT_EQ(two.controls[3].frame.y(), 55);
    EXPECT_EQ(mask->title(), QStringLiteral("Title"));
    EXPECT_EQ(mask->image(), Picture::imageNamed(QStringLiteral("fish")));
    // The names come from the engine's base class, not from the inputs described here. The list
    // must not be empty, as its first entry is read below.
    const QStringList gradients = engine.CIFGradientNames();
    ASSERT_FALSE(gradients.isEmpty());
    // Gradients are compared by rendered size only, while the sample picture above is compared
    // directly.
    EXPECT_EQ(bitmapSize(gradient->image()), bitmapSize(engine.CIFGradientWithName(gradients.first())));
}

} // namespace
