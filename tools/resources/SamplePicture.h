#pragma once

#include <QImage>

// The sample picture shown in a window that has no picture of its own (800 × 600).
QImage drawFish();
