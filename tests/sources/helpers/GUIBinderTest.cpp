/*
 * Checks that controls and menu items bound to a model property by key path show its value, follow
 * its changes and write the user's input back. Each test builds a `Settings`, binds to it, changes
 * one side and reads the other; the model's change signals also carry input from one bound control
 * to the next. The model is declared before what is bound to it, so it is destroyed after them.
 * `Settings` has Q_OBJECT in a .cpp file, which is why the moc output is included at the end.
 */
#include "CCNumberFormatter.h"
#include "GUIBinder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QDial>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <gtest/gtest.h>

#include <numbers>

// A settings model: an angle in radians, a scale, a switch, and a part reached by key path.
class Settings : public QObject {
    Q_OBJECT
    Q_PROPERTY(double angle READ angle WRITE setAngle NOTIFY angleChanged)
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(bool grid READ grid WRITE setGrid NOTIFY gridChanged)
    Q_PROPERTY(QObject* part READ part CONSTANT)
    Q_PROPERTY(int shape READ shape WRITE setShape NOTIFY shapeChanged)
public:
    double angle() const { return angle_; }
    // The setters announce a change even when the value stays the same, so nothing here ends a
    // loop of writing and announcing; the binding has to.
    void setAngle(double angle)
    {
        angle_ = angle;
        emit angleChanged();
    }
    double scale() const { return scale_; }
    void setScale(double scale)
    {
        scale_ = scale;
        emit scaleChanged();
    }
    bool grid() const { return grid_; }
    void setGrid(bool grid)
    {
        grid_ = grid;
        emit gridChanged();
    }
    int shape() const { return shape_; }
    void setShape(int shape)
    {
        shape_ = shape;
        emit shapeChanged();
    }
    QObject* part() { return part_; }
    // The pointer is neither owned nor watched: `part` is CONSTANT and has no change signal, so it
    // is set before a key path through it is bound.
    void setPart(QObject* part) { part_ = part; }
signals:
    void angleChanged();
    void scaleChanged();
    void gridChanged();
    void shapeChanged();

private:
    double angle_ = 0;
    double scale_ = 1;
    bool grid_ = false;
    int shape_ = 2;
    QObject* part_ = nullptr;
};

namespace {

// The selection summary the radians-to-degrees transform reads, from a plain value.
class Summarising : public ValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override
    {
        // The wrapped transformer reads a map, so a lone value is packed as a selection without
        // multiple values; on the way back the plain value goes straight in.
        return inner.transformedValue(QVariantMap{{"value", value}, {"multipleValue", false}});
    }
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant& value) const override { return inner.reverseTransformedValue(value); }
    IValueTransformer inner{false, IValueTransformer::RadiansToDegrees};
};

TEST(GUIBinder, ControlsFollowTheModelAndWriteBack)
{
    QLocale::setDefault(QLocale::c());
    Settings settings, inner;
    settings.setPart(&inner);
    QLabel label;
    QCheckBox grid;
    GUIBinder::bindTo(&settings, "grid", &label, lableFor("Grid", labelColon), &grid, BindingOptions());
    EXPECT_EQ(label.text(), "Grid:");
    settings.setGrid(true);
    EXPECT_TRUE(grid.isChecked());
    grid.setChecked(false);
    EXPECT_FALSE(settings.grid());

    // Through a key path and a transformer: the model keeps radians, the spin box degrees.
    QDoubleSpinBox degrees;
    // The range has to be widened first: a QDoubleSpinBox stops at 99.99 by default, which would
    // cut the 180 set below.
    degrees.setRange(0, 360);
    BindingOptions inDegrees;
    inDegrees.valueTransformer = std::make_shared<Summarising>();
    GUIBinder::bindTo(&settings, "part.angle", nullptr, QString(), &degrees, inDegrees);
    inner.setProperty("angle", std::numbers::pi / 2);
    // `inner` is a plain object: its dynamic property has no change signal, so show it anew.
    degrees.findChild<ValueBinding*>()->modelChanged();
    EXPECT_DOUBLE_EQ(degrees.value(), 90);
    degrees.setValue(180);
    EXPECT_DOUBLE_EQ(inner.property("angle").toDouble(), std::numbers::pi);
}

TEST(GUIBinder, SliderFieldAndStepperShareOneKeyPath)
{
    QLocale::setDefault(QLocale::c());
    Settings settings;
    QLabel label;
    QSlider slider(Qt::Horizontal);
    QLineEdit field;
    QDoubleSpinBox stepper;
    CCPercentFormatter percent;
    GUIBinder::bindTo(&settings, "scale", &label, "Scale", &slider, 0, 4, 5, BindingOptions(), &field, &percent, 0, 4,
                      BindingOptions(), &stepper, 0.5, false, BindingOptions());
    EXPECT_EQ(slider.maximum(), 4);
    // Five tick marks across 0 to 4 leave four gaps, so the interval is (4 - 0) / (5 - 1) = 1.
    EXPECT_EQ(slider.tickInterval(), 1);
    EXPECT_EQ(slider.tickPosition(), QSlider::TicksBelow);
    // The limit is given in model units and the formatter holds it as shown: 4 becomes 400
    // percent.
    EXPECT_EQ(percent.maximum(), 400.0);
    EXPECT_DOUBLE_EQ(stepper.singleStep(), 0.5);
    EXPECT_EQ(field.text(), "100%");
    settings.setScale(2);
    EXPECT_EQ(slider.value(), 2);
    EXPECT_EQ(field.text(), "200%");
    EXPECT_DOUBLE_EQ(stepper.value(), 2);
    field.setText("150");
    // The percent sign may be left out, 150 becoming 1.5. The slider holds whole numbers and can't
    // show 1.5, so this also shows that its rounded position is not written back to the model.
    EXPECT_DOUBLE_EQ(settings.scale(), 1.5);
    field.setText("no number"); // refused by the formatter: the model keeps its value
    EXPECT_DOUBLE_EQ(settings.scale(), 1.5);
    stepper.setValue(3.5);
    EXPECT_DOUBLE_EQ(settings.scale(), 3.5);
    EXPECT_EQ(field.text(), "350%");

    QDial dial;
    GUIBinder::bindTo(&settings, "scale", nullptr, QString(), &dial, 0, 360, 0, BindingOptions(), nullptr, nullptr,
                      GUIBinder::noLimit, GUIBinder::noLimit, BindingOptions(), nullptr, 1, true, BindingOptions());
    EXPECT_EQ(dial.pageStep(), 45);
}

TEST(GUIBinder, MenuItemsBoundToAKeyPath)
{
    Settings settings;
    std::unique_ptr<QAction> marked(MenuItem("Show Grid", &settings, "grid", QKeySequence("Ctrl+G"), true, BindingOptions()));
    EXPECT_FALSE(marked->isChecked());
    settings.setGrid(true);
    EXPECT_TRUE(marked->isChecked());
    // Triggering a checkable action toggles it, so the checked item turns off and `grid` becomes
    // false.
    marked->trigger(); // the user's choice goes to the model
    EXPECT_FALSE(settings.grid());

    // The first title shows while the value is true, the second while it is false. The state lies
    // in the text, so there is no check mark.
    std::unique_ptr<QAction> titled(MenuItem("Hide Grid", "Show Grid", &settings, "grid", QKeySequence()));
    EXPECT_FALSE(titled->isCheckable());
    EXPECT_EQ(titled->text(), "Show Grid");
    settings.setGrid(true);
    EXPECT_EQ(titled->text(), "Hide Grid");
}

TEST(GUIBinder, ChoicesFromAListOfObjects)
{
    Settings settings;
    // `id` is what goes to the model and `lname` what the user reads. The model starts at 2, hence
    // "Square".
    const QVariantList shapes{QVariantMap{{"id", 1}, {"lname", "Circle"}}, QVariantMap{{"id", 2}, {"lname", "Square"}},
                              QVariantMap{{"id", 7}, {"lname", "Star"}}};
    QComboBox popUp;
    QLabel label;
    GUIBinder::bindTo(&settings, "shape", &label, "Shape", &popUp, shapes, BindingOptions());
    EXPECT_EQ(popUp.count(), 3);
    EXPECT_EQ(popUp.currentText(), "Square");
    settings.setShape(7);
    EXPECT_EQ(popUp.currentText(), "Star");
    // setCurrentIndex does not emit `activated`, which Qt keeps for the user's choice, so the test
    // emits it by hand.
    popUp.setCurrentIndex(0);
    emit popUp.activated(0); // the user's choice
    EXPECT_EQ(settings.shape(), 1);

    std::unique_ptr<QAction> item(RadioMenuItem("Shape", &settings, "shape", shapes));
    ASSERT_NE(item->menu(), nullptr);
    const QList<QAction*> choices = item->menu()->actions();
    ASSERT_EQ(choices.size(), 3);
    EXPECT_TRUE(choices[0]->isChecked());
    settings.setShape(2);
    EXPECT_TRUE(choices[1]->isChecked());
    EXPECT_FALSE(choices[0]->isChecked());
    choices[2]->trigger();
    EXPECT_EQ(settings.shape(), 7);
    EXPECT_EQ(popUp.currentText(), "Star"); // both follow the one model
    // "Star" was checked until here, so an unknown value has to take the old mark away too.
    settings.setShape(5); // no such choice: nothing is checked
    EXPECT_FALSE(choices[0]->isChecked() || choices[1]->isChecked() || choices[2]->isChecked());
}

} // namespace

#include "GUIBinderTest.moc"
