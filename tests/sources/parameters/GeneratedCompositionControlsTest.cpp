// The rows of a composition's generated panel: one per published input of a kind that has a
// control, laid out upward from the bottom, with the ranges, menus and values its ports give.
#include "GeneratedCompositionControls.h"

#include "widgets/ColorWell.h"
#include "widgets/DoubleSlider.h"
#include "widgets/Stepper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Wraps the given ports in a complete one-node composition document and parses it. The node reads
// $_protocolInput_Image, so each caller passes a port of that key. inputs is pasted between the
// square brackets as it stands and must be comma-separated JSON objects with no comma at either
// end.
QCCompositionPtr compositionOf(const QByteArray& identifier, const QByteArray& inputs)
{
    const QByteArray text = R"({"format":1,"id":")" + identifier + R"(","protocols":["image-filter"],"inputs":[)"
        + inputs + R"(],"nodes":[{"id":"i","filter":"CIColorInvert","set":{"inputImage":"$_protocolInput_Image"}}],
        "output":"i"})";
    QString error;
    const QCCompositionPtr composition = QCComposition::compositionWithData(text, QStringLiteral("test"), &error);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns one. After a parse error the test is marked failed with
    // the parser's message, and the caller still gets the pointer.
    EXPECT_TRUE(composition) << error.toStdString();
    return composition;
}

// There is no trailing comma, so ports appended to this text start with their own.
const QByteArray protocolPorts = R"({"key":"_protocolInput_Image","type":"image"},
    {"key":"_protocolInput_X","type":"number","default":0.5},
    {"key":"_protocolInput_Y","type":"number","default":0.5})";

// Picks the widgets of one class and keeps their order in the panel. The pointers are borrowed:
// the widgets belong to controls and die with it.
template <typename T> std::vector<T*> controlsOf(const std::vector<GeneratedControl>& controls)
{
    std::vector<T*> found;
    for (const GeneratedControl& control : controls)
        if (auto* widget = qobject_cast<T*>(control.widget.get()))
            found.push_back(widget);
    return found;
}

// Looks the widget up by address. One that is not in the list gives a null rectangle, which equals
// none of the frames expected here.
QRect frameOf(const std::vector<GeneratedControl>& controls, const QWidget* widget)
{
    for (const GeneratedControl& control : controls)
        if (control.widget.get() == widget)
            return control.frame;
    return {};
}

// Finds a row's slider by the input key stored in its representedObject property. Null when no
// slider carries the key, so callers assert the result before using it.
DoubleSlider* sliderOf(const std::vector<GeneratedControl>& controls, const QString& key)
{
    for (DoubleSlider* slider : controlsOf<DoubleSlider>(controls))
        if (slider->property("representedObject") == key)
            return slider;
    return nullptr;
}

TEST(GeneratedCompositionControlsTest, RowsStackUpwardColoursFirstAndTheProtocolPictureGetsNone)
{
    const QCCompositionPtr composition = compositionOf("/test rows",
        protocolPorts + R"(,
        {"key":"amount","type":"number","name":"Amount","default":0.3},
        {"key":"mode","type":"index","name":"Mode","default":2,"menu":["Soft","-","Hard"]},
        {"key":"glow","type":"boolean","name":"Glow","default":true},
        {"key":"tint","type":"color","name":"Tint","default":[1,0,0,1]})");
    QVariantMap colours;
    // At a width of 300 the menu, 100 wide, starts at x 200, and the number slider is 300 - 73 =
    // 227 wide.
    const std::vector<GeneratedControl> controls = CIFControlsForComposition(composition, 300, {}, colours);

    // From the bottom: the colour row, the check box, the menu, the number row.
    ASSERT_FALSE(controls.empty());
    auto* well = qobject_cast<ColorWell*>(controls.front().widget.get());
    ASSERT_TRUE(well);
    EXPECT_EQ(controls.front().frame, QRect(16, 0, 40, 20));
    EXPECT_EQ(well->property("tag"), 1000);
    EXPECT_EQ(well->color(), QColor(Qt::red));
    // The whole map is compared, so a second entry would fail too. It leads from a well's tag,
    // written as text, back to the input key.
    EXPECT_EQ(colours, (QVariantMap { { QStringLiteral("1000"), QStringLiteral("tint") } }));
    const std::vector<QCheckBox*> boxes = controlsOf<QCheckBox>(controls);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(frameOf(controls, boxes[0]), QRect(16, 22, 155, 16));
    EXPECT_TRUE(boxes[0]->isChecked());
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("Glow"));

    const std::vector<QComboBox*> popUps = controlsOf<QComboBox>(controls);
    // Stops the test before popUps[0] is read from an empty list.
    ASSERT_EQ(popUps.size(), 1u);
    QComboBox* menu = popUps[0];
    EXPECT_EQ(frameOf(controls, menu), QRect(200, 42, 100, 22));
    EXPECT_EQ(menu->property(kGeneratedActionProperty), QStringLiteral("changeQuartzPopUpControl"));
    ASSERT_EQ(menu->count(), 3); // two titled items around a separator
    EXPECT_EQ(menu->itemData(0, kQuartzMenuItemTagRole), 0);
    // Tags count titled items only: Soft is 0 and Hard is 1, although Hard stands at index 2
    // behind the separator.
    EXPECT_EQ(menu->itemData(2, kQuartzMenuItemTagRole), 1);
    EXPECT_EQ(menu->itemData(2, kQuartzMenuItemKeyRole), QStringLiteral("mode"));
    EXPECT_FALSE(menu->itemData(1, kQuartzMenuItemKeyRole).isValid());
    EXPECT_EQ(menu->currentIndex(), 2); // the value counts the separator

    DoubleSlider* amount = sliderOf(controls, QStringLiteral("amount"));
    ASSERT_TRUE(amount);
    // The number rows begin at 22 + 20 + 27 = 69, above the colour, check box and menu rows.
    // amount is the last number port declared and takes the lowest of them; the slider sits 4
    // above the row's base.
    EXPECT_EQ(frameOf(controls, amount), QRect(11, 69 + 4, 300 - 73, 15));
    EXPECT_DOUBLE_EQ(amount->doubleValue(), 0.3);

    // The picture port gets no control; the on-picture point's two ports are number rows.
    for (const GeneratedControl& control : controls)
        EXPECT_NE(control.widget->property("representedObject").toString(), QStringLiteral("_protocolInput_Image"));
    EXPECT_TRUE(sliderOf(controls, QStringLiteral("_protocolInput_X")));
    EXPECT_TRUE(sliderOf(controls, QStringLiteral("_protocolInput_Y")));
    // Colour 22, check box 20, menu 27, three number rows of 27 and a margin of 11 make 161.
    EXPECT_DOUBLE_EQ(CIFHeightForControlsOfComposition(*composition), 22 + 20 + 27 + 3 * 27 + 11);

    // A remembered choice is shown by its tag; without one the pop-up keeps its item.
    selectQuartzMenuItem(menu, { { QStringLiteral("mode"), 0 } });
    EXPECT_EQ(menu->currentIndex(), 0);
    // The value 1 is Hard's tag, so the pop-up would move to index 2 if the key were not compared
    // with the item's own.
    selectQuartzMenuItem(menu, { { QStringLiteral("other"), 1 } });
    EXPECT_EQ(menu->currentIndex(), 0);
}

TEST(GeneratedCompositionControlsTest, NumberRangesFollowTheValueWhereThePortGivesNone)
{
    // port is the tail of the JSON object for n; the loop writes its start and the closing brace.
    // low and high are the slider ends expected.
    struct Case {
        QByteArray identifier, port;
        double low, high;
    };
    // With no bounds, 0.3 gives 0 to 1, while -4 pulls the lower end down to itself and leaves the
    // upper at 1. A lone minimum of 2 is kept, and the upper end becomes 32. The last case changes
    // the identifier as well and expects 0 to 360.
    const Case cases[] = {
        { "/test", R"("default":0.3)", 0, 1 },
        { "/test", R"("default":5,"min":2)", 2, 32 },
        { "/test", R"("default":-4)", -4, 1 },
        { "/test", R"("default":3,"min":1,"max":4)", 1, 4 },
        { "/motion blur", R"("default":10)", 0, 360 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.identifier + " " + c.port).toStdString());
        const QCCompositionPtr composition
            = compositionOf(c.identifier, protocolPorts + R"(,{"key":"n","type":"number",)" + c.port + "}");
        QVariantMap colours;
        const std::vector<GeneratedControl> controls = CIFControlsForComposition(composition, 250, {}, colours);
        const DoubleSlider* slider = sliderOf(controls, QStringLiteral("n"));
        ASSERT_TRUE(slider);
        EXPECT_DOUBLE_EQ(slider->minValue(), c.low);
        EXPECT_DOUBLE_EQ(slider->maxValue(), c.high);
        // The panel also has rows for the two protocol numbers, so the stepper is chosen by key.
        // It must end where the slider does.
        for (const Stepper* stepper : controlsOf<Stepper>(controls)) {
            if (stepper->property("representedObject") == QStringLiteral("n")) {
                EXPECT_DOUBLE_EQ(stepper->maxValue(), c.high);
            }
        }
    }
}

TEST(GeneratedCompositionControlsTest, OnlyTheProtocolPictureGoesWithoutARow)
{
    QVariantMap colours;
    const QCCompositionPtr bare
        = compositionOf("/test bare", R"({"key":"_protocolInput_Image","type":"image"})");
    EXPECT_TRUE(CIFControlsForComposition(bare, 250, {}, colours).empty());
    // Without rows the height is 0, not the margin of 11 that is added once there is a row.
    EXPECT_DOUBLE_EQ(CIFHeightForControlsOfComposition(*bare), 0);
    // A null composition is accepted and gives an empty panel.
    EXPECT_TRUE(CIFControlsForComposition(nullptr, 250, {}, colours).empty());

    // The centre's two fractions are number rows showing the composition's values.
    const QCCompositionPtr centred = compositionOf("/test centred", protocolPorts);
    const std::vector<GeneratedControl> controls = CIFControlsForComposition(centred, 250, {}, colours);
    for (const char* key : { "_protocolInput_X", "_protocolInput_Y" }) {
        const DoubleSlider* slider = sliderOf(controls, QLatin1String(key));
        ASSERT_TRUE(slider) << key;
        EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.5) << key;
    }
    EXPECT_DOUBLE_EQ(CIFHeightForControlsOfComposition(*centred), 2 * 27 + 11);
}

} // namespace
