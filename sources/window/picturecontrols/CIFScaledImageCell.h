#pragma once

#include "graphics/Picture.h"

#include <QRectF>
#include <QSizeF>

class QPainter;

// Draws one picture of an image grid into a cell: scaled down to fit the cell (and maxSize),
// centred across, standing on the cell's bottom edge, upright.
class CIFScaledImageCell {
public:
    PicturePtr image() const { return image_; }
    void setImage(const PicturePtr& image) { image_ = image; }
    // A nonzero component caps that dimension further; 0 × 0 after creation.
    QSizeF maxSize() const { return maxSize_; }
    void setMaxSize(const QSizeF& size) { maxSize_ = size; }
    bool isHighlighted() const { return highlighted_; }
    // Also the cell's state: on while highlighted.
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    int state() const { return highlighted_ ? 1 : 0; }
    // A disabled cell draws its picture at half opacity.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Where a picture of `pictureSize` is drawn in the cell `frame` (widget coordinates, y down).
    QRectF imageRectForFrame(const QSizeF& pictureSize, const QRectF& frame) const;
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame) const;

private:
    PicturePtr image_;
    QSizeF maxSize_ { 0, 0 };
    bool highlighted_ = false;
    bool enabled_ = true;
};
