#pragma once

#include <QImage>

// The pictures of the effect lists: the entry badges, the band behind category rows and the
// pad behind the buttons under the lists.
QImage drawSmallSquareDot();
QImage drawSmallPricel();
QImage drawSmallCrop();
QImage drawSeparatorGradient();
QImage drawBottomGradientPad();
