/*
 * Packs colours into 32-bit pixels and copies finished bitmaps onto a painter's canvas.
 */
#include "GLIFPixelCanvas.h"

#include <QPainter>
#include <QRgba64>

namespace GLIFPixelCanvas {

std::uint32_t packedPixel(const QColor& colour)
{
    // The raster engine fills with the colour's 16-bit components brought down to 8 bits.
    const QRgb argb = colour.rgba64().toArgb32();
    return static_cast<std::uint32_t>(qRed(argb)) | static_cast<std::uint32_t>(qGreen(argb)) << 8
        | static_cast<std::uint32_t>(qBlue(argb)) << 16 | static_cast<std::uint32_t>(qAlpha(argb)) << 24;
}

std::uint32_t packedSchemeColor(double value, double keyHue, CIFColorScheme scheme)
{
    double red, green, blue;
    computeSchemeColor(value, keyHue, scheme).toRGB(red, green, blue);
    // Truncates instead of rounding: 0.5 gives 127.5 and so 127, and only 1.0 reaches 255. The
    // mask keeps a channel out of its neighbour's byte.
    const auto channel = [](double component) {
        return static_cast<std::uint32_t>(truncToInt64(component * 255.0) & 0xff);
    };
    return channel(red) | channel(green) << 8 | channel(blue) << 16 | 0xff000000u;
}

void drawBitmap(QPainter& painter, const QImage& bitmap)
{
    painter.save();
    // The canvas painter may carry a y-up transform, which would flip the bitmap; restore() brings
    // it back afterwards.
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawImage(0, 0, bitmap);
    painter.restore();
}

} // namespace GLIFPixelCanvas
