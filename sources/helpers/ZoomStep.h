#pragma once

#include <QSizeF>

// The number of zoom-slider positions one zoom step moves for a picture of `size`: the
// whole part of (width + height) / 400 for a magnify gesture and of
// (width + height) · 0.009 for the zoom commands. A size that is not finite gives 0 (no
// step), and no step is larger than the slider's 300 positions.
double zoomInStep(const QSizeF& size, bool gesture);
