#pragma once

#include <QImage>

// The zoom slider's pictures: the left end, the middle (stretched) and the right end of its
// track, all of one height, and its knob.
QImage drawZoomSliderLeft();
QImage drawZoomSliderFill();
QImage drawZoomSliderRight();
QImage drawZoomSliderKnob();
