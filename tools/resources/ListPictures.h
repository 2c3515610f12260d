#pragma once

#include <QImage>

// The pictures of the effect lists: the entry badges and the band behind category rows.
QImage drawSmallSquareDot();
QImage drawSmallPricel();
QImage drawSmallCrop();
QImage drawSeparatorGradient();
