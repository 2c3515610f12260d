#pragma once

#include "graphics/Picture.h"

#include <QPainter>
#include <QRectF>
#include <QSizeF>

// Drawing pictures in the picture controls, whose widgets count y downward.
namespace PictureDrawing {

// Draws the whole picture upright, stretched into `rect` of a widget painter.
void drawInWidgetRect(QPainter& painter, const PicturePtr& picture, const QRectF& rect,
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver, qreal opacity = 1.0);

// A new picture of `size` points, one pixel per point, cleared to transparent, that `draw`
// paints into with y counting downward. Null when the size is empty.
template <typename Draw> PicturePtr paintedPicture(QSizeF size, Draw draw);

// `size` scaled down so that each side is within `limit` (a side of 0 in `limit` sets no bound
// there), the aspect ratio kept; `size` itself when it fits.
QSizeF sizeWithin(const QSizeF& size, const QSizeF& limit);

} // namespace PictureDrawing

template <typename Draw> PicturePtr PictureDrawing::paintedPicture(QSizeF size, Draw draw)
{
    const QSize pixels = size.toSize();
    if (pixels.isEmpty())
        return nullptr;
    QImage canvas(pixels, canvasFormat);
    if (canvas.isNull())
        return nullptr;
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        draw(painter);
    }
    return Picture::fromImage(canvas);
}
