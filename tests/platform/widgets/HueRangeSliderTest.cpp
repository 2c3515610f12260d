// The hue range slider: marker positions against values, the validation, and what a press and
// a drag do to the two markers.
#include "widgets/HueRangeSlider.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

CCColorSliderCell cell210()
{
    CCColorSliderCell cell;
    cell.setInitialFrame(QRectF(0, 0, 210, 20));
    return cell;
}

TEST(HueRangeSliderTest, MapsValuesToPositionsWithoutClampingUntilValidated)
{
    CCColorSliderCell cell = cell210();
    EXPECT_DOUBLE_EQ(cell.gradientWidth(), 200);
    EXPECT_DOUBLE_EQ(cell.getRangeMinValue(), 0);
    EXPECT_DOUBLE_EQ(cell.getRangeMaxValue(), 1);

    cell.setRangeMinValue(0.25);
    EXPECT_DOUBLE_EQ(cell.mark1Pos(), 50);
    EXPECT_DOUBLE_EQ(cell.getRangeMinValue(), 0.25);

    cell.setRangeMinValue(0.8);
    cell.setRangeMaxValue(0.5); // a crossed pair answers ordered
    EXPECT_DOUBLE_EQ(cell.getRangeMinValue(), 0.5);
    EXPECT_DOUBLE_EQ(cell.getRangeMaxValue(), 0.8);

    cell.setRangeMaxValue(1.5);
    EXPECT_DOUBLE_EQ(cell.getRangeMaxValue(), 1.5);
    cell.setRangeMinValue(-0.5);
    cell.validateValues();
    EXPECT_DOUBLE_EQ(cell.getRangeMaxValue(), 1.0);
    EXPECT_DOUBLE_EQ(cell.getRangeMinValue(), 0.0);

    cell.setRangeMinValue(0.3);
    cell.setKeyColorSelectionMode(true); // one marker: the second follows the first
    EXPECT_DOUBLE_EQ(cell.mark2Pos(), cell.mark1Pos());
    EXPECT_DOUBLE_EQ(cell.getRangeMaxValue(), 0.3);
}

TEST(HueRangeSliderTest, APressGrabsTheMarkerUnderItOrMovesTheNearerOne)
{
    struct Case {
        double x;
        bool drags;
        int grabbed;
        double mark1, mark2;
    };
    const Case cases[] = {
        { 30, false, -1, 30, 200 }, // nearer marker 1 jumps to the press
        { 170, false, -1, 0, 165 }, // nearer marker 2 jumps 5 left of it
        { 100, false, -1, 95, 200 }, // equal distances: marker 1, 5 left
        { 5, true, 1, 0, 200 }, // inside marker 1's base
        { 0, false, -1, 0, 200 }, // the left edge of the base is not inside
        { 10, false, -1, 10, 200 }, // nor is the right edge
        { 205, true, 2, 0, 200 }, // inside marker 2's base
    };
    for (const Case& c : cases) {
        CCColorSliderCell cell = cell210();
        EXPECT_EQ(cell.startTrackingAt(c.x), c.drags) << c.x;
        EXPECT_EQ(cell.trackingMarkNumber(), c.grabbed) << c.x;
        EXPECT_DOUBLE_EQ(cell.mark1Pos(), c.mark1) << c.x;
        EXPECT_DOUBLE_EQ(cell.mark2Pos(), c.mark2) << c.x;
    }

    CCColorSliderCell both = cell210();
    both.setRangeMaxValue(0); // overlapping markers: marker 1 is tested first
    both.startTrackingAt(5);
    EXPECT_EQ(both.trackingMarkNumber(), 1);
}

TEST(HueRangeSliderTest, DraggingWithShiftMovesBothMarkersAndStopsAtTheEnds)
{
    CCColorSliderCell cell = cell210();
    cell.setRangeMinValue(0.2); // 40
    cell.setRangeMaxValue(0.6); // 120
    ASSERT_TRUE(cell.startTrackingAt(125));
    cell.continueTracking(150, true);
    EXPECT_DOUBLE_EQ(cell.mark2Pos(), 150);
    EXPECT_DOUBLE_EQ(cell.mark1Pos(), 70);
    cell.continueTracking(260, true); // past the end: marker 2 stays, marker 1 keeps moving
    EXPECT_DOUBLE_EQ(cell.mark2Pos(), 200);
    EXPECT_DOUBLE_EQ(cell.mark1Pos(), 180);
    cell.stopTracking();
    EXPECT_EQ(cell.trackingMarkNumber(), -1);

    cell.startTrackingAt(185); // marker 1 alone
    cell.continueTracking(-30, false);
    EXPECT_DOUBLE_EQ(cell.mark1Pos(), 0);
    EXPECT_DOUBLE_EQ(cell.mark2Pos(), 200);
}

TEST(HueRangeSliderTest, TheControlSendsOnPressAndDragButNotOnReleaseOrWrites)
{
    CCColorSlider slider;
    slider.resize(210, 24);
    slider.setInitialFrame(QRectF(0, 0, 210, 24));
    QSignalSpy edited(&slider, &CCColorSlider::edited);
    slider.setRangeMinValue(0.2);
    slider.setRangeMaxValue(0.6);
    EXPECT_EQ(edited.count(), 0);

    QTest::mousePress(&slider, Qt::LeftButton, Qt::ShiftModifier, QPoint(125, 20));
    EXPECT_EQ(edited.count(), 1);
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 20), slider.mapToGlobal(QPointF(150, 20)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&slider, &move); // Shift as held at the press counts
    EXPECT_EQ(edited.count(), 2);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(150, 20));
    EXPECT_EQ(edited.count(), 2);
    EXPECT_DOUBLE_EQ(slider.getRangeMinValue(), 70.0 / 200);
    EXPECT_DOUBLE_EQ(slider.getRangeMaxValue(), 0.75);

    slider.setKeyColorSelectionMode(true);
    EXPECT_TRUE(slider.isKeyColorSelectionMode());
    EXPECT_DOUBLE_EQ(slider.getRangeMaxValue(), slider.getRangeMinValue());
    slider.show();
    slider.grab(); // draws in both modes without trouble
    slider.setEnabled(false);
    slider.grab();
}

} // namespace
