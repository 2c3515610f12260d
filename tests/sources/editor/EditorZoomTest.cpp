/*
 * Checks the zoom arithmetic as plain functions, without a view: slider position to zoom and back,
 * the zoom limits, wheel steps and the magnification of a frame. Many cases pin down rounding and
 * inputs such as NaN, infinity or a slider with maximum 0, which must give a usable value instead
 * of spreading further. The two slider functions are inverses on whole positions, and the tests
 * hold them to that.
 */
#include "EditorZoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace EditorZoom;

TEST(EditorZoom, SliderPositionsMapToZooms)
{
    struct Case {
        qint64 position;
        double zoom;
    };
    // Positive positions give 1 + 7 · position / maximum, and negative ones the reciprocal for the
    // same distance: 150 of 300 is 1 + 3.5 = 4.5, and −150 is 1 / 4.5.
    const Case cases[] = { { 0, 1.0 }, { 300, 8.0 }, { -300, 0.125 }, { 150, 4.5 }, { -150, 1 / 4.5 } };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(scaleForSliderValue(c.position, 300), c.zoom) << c.position;
        EXPECT_EQ(sliderValueForScaleValue(c.zoom, 300), c.position) << c.zoom;
    }
}

TEST(EditorZoom, SliderValueTruncatesTowardZero)
{
    // 300 · 0.01 / 7 is about 0.43, which truncates to 0.
    EXPECT_EQ(sliderValueForScaleValue(1.01, 300), 0);
    EXPECT_EQ(sliderValueForScaleValue(0.9, 300), -4); // −trunc(300 × 0.111… / 7)
    EXPECT_EQ(sliderValueForScaleValue(1.5, 300), 21); // 21.43
    EXPECT_EQ(sliderValueForScaleValue(0.5, 300), -42); // −42.86
}

// ASSERT_EQ leaves the test at the first mismatch, so a rounding mistake does not print thousands
// of failures.
TEST(EditorZoom, EverySliderPositionComesBackFromItsZoom)
{
    // Without forgiving the rounding of 1 / t, 538 positions of these sliders came back one
    // position nearer zero.
    for (const double max : { 300.0, 640.0, 1000.0 })
        for (qint64 v = -qint64(max); v <= qint64(max); ++v)
            ASSERT_EQ(sliderValueForScaleValue(scaleForSliderValue(v, max), max), v) << v << " of " << max;
}

TEST(EditorZoom, BadSliderInputsGiveTheNeutralZoom)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(scaleForSliderValue(100, 0), 1.0);
    EXPECT_EQ(scaleForSliderValue(100, nan), 1.0);
    // Position 0 stands for zoom 1.0, so both directions fall back to the same neutral state.
    EXPECT_EQ(sliderValueForScaleValue(nan, 300), 0);
    EXPECT_EQ(sliderValueForScaleValue(0, 300), 0);
    EXPECT_EQ(sliderValueForScaleValue(-2, 300), 0);
    EXPECT_EQ(sliderValueForScaleValue(inf, 300), 0);
    EXPECT_EQ(sliderValueForScaleValue(2, 0), 0);
}

TEST(EditorZoom, ZoomIsClampedToItsLimits)
{
    EXPECT_EQ(clampScaleFactor(0.001, 1), 0.02);
    EXPECT_EQ(clampScaleFactor(100, 1), 80.0);
    EXPECT_EQ(clampScaleFactor(3, 1), 3.0);
    EXPECT_EQ(clampScaleFactor(std::numeric_limits<double>::infinity(), 1), 80.0);
    EXPECT_EQ(clampScaleFactor(-5, 1), 0.02);
    // NaN cannot be clamped, so the second argument comes back instead; infinity still has an
    // order and goes to the upper limit.
    EXPECT_EQ(clampScaleFactor(std::numeric_limits<double>::quiet_NaN(), 2.5), 2.5);
}

TEST(EditorZoom, WheelStepsAreSmallUpToZoomOneAndLargeAbove)
{
    EXPECT_DOUBLE_EQ(zoomAfterWheel(1.0, 1, FineWheelStep::none), 1.025);
    EXPECT_DOUBLE_EQ(zoomAfterWheel(1.025, 1, FineWheelStep::none), 1.225);
    // The step depends on the zoom before it, so up and down do not cancel out: 1.0 goes up to
    // 1.025, but from there one step down is 0.2.
    EXPECT_DOUBLE_EQ(zoomAfterWheel(1.025, -1, FineWheelStep::none), 0.825);
    // Only the sign of a larger delta counts: −3 moves by one step of 0.025.
    EXPECT_DOUBLE_EQ(zoomAfterWheel(1.0, -3, FineWheelStep::none), 0.975);
    // A delta of at most 0.001: the OpenGL view zooms by it, the 2-D view keeps its zoom.
    EXPECT_DOUBLE_EQ(zoomAfterWheel(2.0, 0.0005, FineWheelStep::byDelta), 2.0005);
    EXPECT_DOUBLE_EQ(zoomAfterWheel(2.0, -0.0005, FineWheelStep::byDelta), 1.9995);
    EXPECT_DOUBLE_EQ(zoomAfterWheel(2.0, 0.0005, FineWheelStep::none), 2.0);
    EXPECT_DOUBLE_EQ(zoomAfterWheel(2.0, 0, FineWheelStep::byDelta), 2.0);
    EXPECT_DOUBLE_EQ(zoomAfterWheel(2.0, std::numeric_limits<double>::quiet_NaN(), FineWheelStep::byDelta), 2.0);
}

TEST(EditorZoom, FrameMagnificationStaysWithinOneToTen)
{
    EXPECT_DOUBLE_EQ(borderMagnifyAfterGesture(1.0, 0.5), 1.5);
    // 1.2 − 0.5 = 0.7 is raised to the lower limit of 1.
    EXPECT_DOUBLE_EQ(borderMagnifyAfterGesture(1.2, -0.5), 1.0);
    EXPECT_DOUBLE_EQ(borderMagnifyAfterGesture(9.8, 0.5), 10.0);
    EXPECT_DOUBLE_EQ(borderMagnifyAfterGesture(3.0, std::numeric_limits<double>::quiet_NaN()), 3.0);
}

} // namespace
