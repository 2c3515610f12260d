#pragma once

#include <QSizeF>

// The number of zoom-slider positions one zoom step moves for a picture of `size`: the
// whole part of (width + height) / 400 for a magnify gesture and of
// (width + height) · 0.009 for the zoom commands, at least 1 and at most the slider's 300
// positions, so that zooming always moves and never overflows.
double zoomInStep(const QSizeF& size, bool gesture);
