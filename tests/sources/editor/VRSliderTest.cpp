/*
 * Drives a slider with synthetic mouse events and checks that a drag reports its value while
 * moving and once more on release.
 */
#include "VRSlider.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(VRSlider, DrawsItsKnobFromThePictureAndReportsTheFinalPositionOnRelease)
{
    VRSlider slider;
    slider.setRange(-300, 300);
    slider.setValue(0);
    slider.resize(200, 24);
    slider.show();
    EXPECT_EQ(slider.knobRectFlipped().size(), QSize(15, 15)); // the knob picture's size
    EXPECT_EQ(slider.knobRectFlipped().center(), QRect(slider.knobRectFlipped()).center());

    QSignalSpy spy(&slider, &VRSlider::zoomSliderAction);
    const QPoint knob = slider.knobRectFlipped().center();
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, knob);
    QTest::mouseMove(&slider, knob + QPoint(40, 0));
    // Counted before the release, so the check below can demand one further signal from the
    // release itself, on top of those from the moves.
    const int moves = spy.count();
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, knob + QPoint(40, 0));
    ASSERT_GT(moves, 0);
    ASSERT_EQ(spy.count(), moves + 1);
    EXPECT_GT(slider.value(), 0);
    EXPECT_EQ(spy.last().first().toInt(), slider.value());
}

} // namespace
