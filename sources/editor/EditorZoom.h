#pragma once

#include <QtGlobal>

// The zoom of a picture view: view points per picture unit, its limits, its mapping to the
// window's zoom slider and the steps of the scroll wheel, the magnify gesture and the rotate
// gesture. Pure computations shared by both picture views.
namespace EditorZoom {

constexpr double minimumScaleFactor = 0.02;
constexpr double maximumScaleFactor = 80.0;

// `scale` limited to 0.02 to 80; a value that is not a number leaves `current` unchanged.
double clampScaleFactor(double scale, double current);

// The zoom of a slider position `value` for a slider whose maximum is `sliderMax`:
// t = 1 + |value| · 7 / sliderMax, the zoom t above position 0 and 1 / t at and below it.
// A maximum that is not a positive number gives 1.
double scaleForSliderValue(qint64 value, double sliderMax);

// The slider position of a zoom, truncated toward zero (the inverse of scaleForSliderValue
// up to that truncation). A zoom or maximum that is not a positive number gives 0.
qint64 sliderValueForScaleValue(double scale, double sliderMax);

// What a view does with a wheel delta of at most 0.001 (a trackpad's finest step): the OpenGL
// view zooms by the delta itself, the 2-D view keeps its zoom.
enum class FineWheelStep { byDelta, none };

// The zoom after one wheel event of vertical delta `delta` (in notches): a notch zooms in or
// out by 0.2 above zoom 1 and by 0.025 at or below it. Not clamped.
double zoomAfterWheel(double zoom, double delta, FineWheelStep fine);

// The frame magnification after a magnify gesture of `magnification` on a framed picture.
double borderMagnifyAfterGesture(double current, double magnification);

} // namespace EditorZoom
