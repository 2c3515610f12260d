#pragma once

#include "GLIFColorScheme.h"

#include <QColor>
#include <QImage>

#include <cstdint>

class QPainter;

// Pixel work of the raster generators that compute their pixels themselves and then put
// them on a focused canvas, or write scheme colours straight into a bitmap's bytes.
namespace GLIFPixelCanvas {

// The packed pixel (red in the lowest byte, then green, blue, alpha) that a fill with an
// opaque colour leaves on a canvas bitmap.
std::uint32_t packedPixel(const QColor& colour);

// The packed pixel of a scheme colour with each component times 255, truncated, and
// alpha 255.
std::uint32_t packedSchemeColor(double value, double keyHue, CIFColorScheme scheme);

// Puts a bitmap (row 0 at the top, the canvas's pixel size) onto the canvas that the
// painter draws on, pixel for pixel, by source-over composition.
void drawBitmap(QPainter& painter, const QImage& bitmap);

} // namespace GLIFPixelCanvas
