// The controls Qt lacks: the real-valued slider, the stepper, the colour wells with their one
// colour panel, and the page stack chosen by identifier. Only the user's own actions send.
#include "widgets/ColorPanel.h"
#include "widgets/ColorWell.h"
#include "widgets/DoubleSlider.h"
#include "widgets/IdentifiedStack.h"
#include "widgets/Stepper.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Setters clamp or refuse silently, while keys send `edited`. The order of the steps matters,
// since each check starts from the value and range left by the one before.
TEST(DoubleSliderTest, KeepsARealValueInItsRangeAndSendsOnlyForTheUser)
{
    DoubleSlider slider;
    slider.resize(200, 20);
    QSignalSpy edited(&slider, &DoubleSlider::edited);
    slider.setMinValue(-2);
    slider.setMaxValue(3);
    slider.setDoubleValue(1.2345);
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 1.2345);
    slider.setDoubleValue(7);
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 3);
    // NaN is ignored rather than clamped, so the 3 from the previous step stays.
    slider.setDoubleValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 3);
    // An infinite limit is refused and the old maximum kept.
    slider.setMaxValue(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(slider.maxValue(), 3);
    slider.setMaxValue(1);
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 1); // the value follows a narrower range
    EXPECT_EQ(edited.count(), 0);

    // Starting from the minimum makes End a real change, from -2 to 1.
    slider.setDoubleValue(-2);
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 1);
    QTest::keyClick(&slider, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(slider.doubleValue(), -2);
}

TEST(StepperTest, StepsByItsIncrementWithinItsRangeWithoutWrapping)
{
    Stepper stepper;
    stepper.resize(15, 22);
    stepper.setMinValue(0);
    stepper.setMaxValue(1);
    stepper.setIncrement(0.4);
    QSignalSpy edited(&stepper, &Stepper::edited);
    stepper.setDoubleValue(5); // outside the range until the next step
    EXPECT_DOUBLE_EQ(stepper.doubleValue(), 5);
    EXPECT_EQ(edited.count(), 0);
    // 5 - 0.4 = 4.6 is still above the range, so the step lands on the maximum, 1.
    stepper.step(-1);
    EXPECT_DOUBLE_EQ(stepper.doubleValue(), 1);
    // The widget is 22 high, so y = 4 falls in the upper half and y = 18 in the lower.
    QTest::mouseClick(&stepper, Qt::LeftButton, Qt::NoModifier, QPoint(7, 4)); // upper arrow
    EXPECT_DOUBLE_EQ(stepper.doubleValue(), 1); // no wrap past the maximum
    QTest::mouseClick(&stepper, Qt::LeftButton, Qt::NoModifier, QPoint(7, 18)); // lower arrow
    QTest::mouseClick(&stepper, Qt::LeftButton, Qt::NoModifier, QPoint(7, 18));
    QTest::mouseClick(&stepper, Qt::LeftButton, Qt::NoModifier, QPoint(7, 18));
    // Three steps down give 0.6, 0.2 and then -0.2, which is held at 0.
    EXPECT_DOUBLE_EQ(stepper.doubleValue(), 0);
    // One direct step, one click up and three down: the click at the maximum sends although the
    // value did not change.
    EXPECT_EQ(edited.count(), 5);
    stepper.setEnabled(false);
    // A disabled stepper ignores even a direct call to step.
    stepper.step(1);
    EXPECT_EQ(edited.count(), 5);
}

TEST(ColorWellTest, OneWellIsActiveAtATimeAndThePanelSendsEachPickOnce)
{
    ColorWell first, second;
    // The panel is shared by all wells, so activating one well takes it away from another.
    ColorPanel& panel = ColorPanel::sharedColorPanel();
    QSignalSpy picks(&panel, &ColorPanel::colorChanged);
    first.setColor(Qt::red);
    QTest::mouseClick(&first, Qt::LeftButton);
    EXPECT_TRUE(first.isActive());
    EXPECT_EQ(ColorWell::activeWell(), &first);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.color(), QColor(Qt::red)); // the panel shows the well's colour, sending nothing
    EXPECT_EQ(picks.count(), 0);

    QTest::mouseClick(&second, Qt::LeftButton);
    EXPECT_FALSE(first.isActive());
    EXPECT_EQ(ColorWell::activeWell(), &second);
    panel.pickColor(Qt::blue);
    // Exactly one signal also shows that switching to the second well sent nothing.
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks[0][0].value<QColor>(), QColor(Qt::blue));
    // The well itself keeps its colour: whoever hears the panel decides.
    EXPECT_NE(second.color(), QColor(Qt::blue));

    // Closing the panel releases the active well, which leaves no stale pointer in activeWell.
    panel.close();
    EXPECT_FALSE(second.isActive());
    EXPECT_EQ(ColorWell::activeWell(), nullptr);
}

TEST(IdentifiedStackTest, ShowsPagesByIdentifierAndTakesTheSizeOfThePageShown)
{
    IdentifiedStack stack;
    for (const auto& [identifier, height] : { std::pair { "0", 120 }, std::pair { "color scheme", 40 } }) {
        auto* page = new QLabel(QString::fromLatin1(identifier));
        // The stack finds a page by this dynamic property, so it is set before the page is added.
        // The stack then owns the page.
        page->setProperty("identifier", QString::fromLatin1(identifier));
        page->setFixedHeight(height);
        stack.addWidget(page);
    }
    EXPECT_EQ(stack.identifiers(), (QStringList { "0", "color scheme" }));
    EXPECT_TRUE(stack.selectItemWithIdentifier(QStringLiteral("color scheme")));
    EXPECT_EQ(stack.selectedIdentifier(), QStringLiteral("color scheme"));
    // An ordinary QStackedWidget would hint at the tallest page, 120; here the shown page alone
    // counts.
    EXPECT_EQ(stack.sizeHint().height(), 40);
    // An unknown identifier returns false and leaves the current page selected.
    EXPECT_FALSE(stack.selectItemWithIdentifier(QStringLiteral("missing")));
    EXPECT_EQ(stack.selectedIdentifier(), QStringLiteral("color scheme"));
    EXPECT_TRUE(stack.selectItemWithIdentifier(QStringLiteral("0")));
    EXPECT_EQ(stack.sizeHint().height(), 120);
}

} // namespace
