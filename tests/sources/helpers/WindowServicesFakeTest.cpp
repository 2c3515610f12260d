/*
 * Drives a fake window through its interface while setting and inspecting it through its concrete
 * type. Both names refer to one object, so a value prepared on the fake shows up in the
 * interface's answers, and calls made through the interface appear in the fake's log.
 */
#include "FakeWindowController.h"

#include <gtest/gtest.h>

namespace {

// Other subsystems' tests drive their code against the window's services through this
// fake; these checks pin the behaviour they rely on, seen through the interface only.
TEST(WindowServicesFake, KeepsStateAndLogsCalls)
{
    FakeWindowController fake;
    IWindowController& window = fake;

    window.setPointingMode(pointingCenter);
    EXPECT_EQ(window.pointingMode(), pointingCenter);
    EXPECT_FALSE(window.multiPoints().has_value());
    // The points are handed out only once this flag is set; until then the answer is no value, not
    // an empty map.
    fake.isMultiPointsValue = true;
    fake.multiPointsValue = { { "inputPoint0", QPointF(1, 2) } };
    ASSERT_TRUE(window.multiPoints().has_value());
    EXPECT_EQ(window.multiPoints()->value("inputPoint0").toPointF(), QPointF(1, 2));

    window.setCenterPoint(QPointF(5, 6));
    window.applyCurrentFilter();
    window.applyCurrentFilter();
    EXPECT_EQ(fake.centerPoint, QPointF(5, 6));
    EXPECT_EQ(fake.calls.count(QStringLiteral("applyCurrentFilter")), 2);
    EXPECT_EQ(fake.calls.first(), QStringLiteral("setPointingMode"));

    window.includeGenerators();
    EXPECT_TRUE(window.isGeneratorMode());
    // Deselecting also ends the pointing mode that was set at the start.
    window.deselectControls();
    EXPECT_EQ(window.filterName(), QStringLiteral("Crop"));
    EXPECT_EQ(window.pointingMode(), pointingNone);
    EXPECT_EQ(window.zoomSliderMax(), 300.0);
}

TEST(WindowServicesFake, FrameAnswers)
{
    FakeWindowController fake;
    IWindowController& window = fake;
    fake.borderMarginsValue = { 10, 20, 30, 40 };
    // Each margin is multiplied by the given factor.
    EXPECT_EQ(window.borderMargins(0.5), (BorderMargins { 5, 10, 15, 20 }));

    window.maskImageWithImage(Picture::withSize(QSizeF(10, 10)), true, QStringLiteral("Oak"), 2);
    EXPECT_EQ(window.pointingMode(), pointingBorder);
    EXPECT_TRUE(fake.maskIsFrame);
    // A null picture clears the frame flag as well, even though the call passes true.
    window.maskImageWithImage(nullptr, true, QStringLiteral("Oak"), 2);
    EXPECT_FALSE(fake.maskImage);
    EXPECT_FALSE(fake.maskIsFrame);
}

} // namespace
