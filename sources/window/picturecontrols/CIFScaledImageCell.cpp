/*
 * Works out where a picture goes in a grid cell and paints it there: drawInteriorWithFrame() gets
 * the rectangle from imageRectForFrame() and hands it to PictureDrawing, with the opacity set by
 * the enabled flag.
 */
#include "CIFScaledImageCell.h"

#include "PictureDrawing.h"

#include <algorithm>
#include <cmath>

QRectF CIFScaledImageCell::imageRectForFrame(const QSizeF& pictureSize, const QRectF& frame) const
{
    const double widthLimit = maxSize_.width() > 0 ? std::min(maxSize_.width(), frame.width()) : frame.width();
    const double heightLimit = maxSize_.height() > 0 ? std::min(maxSize_.height(), frame.height()) : frame.height();
    double w = pictureSize.width();
    double h = pictureSize.height();
    if ((w > widthLimit || h > heightLimit) && w > 0 && h > 0) {
        // The longer side takes its limit and the other follows in proportion: 60 × 40 in a 30 ×
        // 30 cell at 0, 0 becomes 30 × 20 with its top at 10.
        if (w > h) {
            h = h * widthLimit / w;
            w = widthLimit;
        } else {
            w = w * heightLimit / h;
            h = heightLimit;
        }
    }
    const double x = frame.x() + std::round((frame.width() - w) / 2);
    // Standing on the cell's bottom edge, taken to whole points.
    const double bottom = std::trunc(frame.y()) + frame.height();
    return QRectF(x, bottom - h, w, h);
}

void CIFScaledImageCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame) const
{
    if (!image_)
        return;
    PictureDrawing::drawInWidgetRect(painter, image_, imageRectForFrame(image_->size(), frame),
        QPainter::CompositionMode_SourceOver, enabled_ ? 1.0 : 0.5);
}
