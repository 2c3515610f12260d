#pragma once

#include "graphics/Picture.h"
#include "graphics/PictureFocus.h"

#include <QImage>
#include <QPainter>

// Small pictures made by the tests: every pixel of a "probe" picture has its own opaque
// colour, so a pixel's place after a transform tells where it came from.
namespace fixtures {

inline QImage probeImage(int width, int height)
{
    QImage image(width, height, canvasFormat);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor((20 + 40 * x) % 256, (20 + 40 * y) % 256, (x * 7 + y * 13) % 256));
    return image;
}

inline PicturePtr probePicture(int width, int height, QSizeF points = QSizeF())
{
    return Picture::fromImage(probeImage(width, height), points);
}

// The picture's first bitmap in the canvas format, for pixel comparisons.
inline QImage pixelsOf(const PicturePtr& picture)
{
    const auto bitmap = picture ? picture->firstBitmapRepresentation() : nullptr;
    return bitmap ? bitmap->image().convertToFormat(canvasFormat) : QImage();
}

// A vector picture of `size` points: a blue field with a red square at the lower left.
inline PicturePtr vectorPicture(const QSizeF& size)
{
    VectorRecorder recorder(size);
    recorder.painter()->fillRect(QRectF(QPointF(0, 0), size), Qt::blue);
    recorder.painter()->fillRect(QRectF(0, 0, size.width() / 4, size.height() / 4), Qt::red);
    return recorder.finish();
}

} // namespace fixtures
