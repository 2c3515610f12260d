#pragma once

#include <QPointF>
#include <QSizeF>

// What the scroller container (CECustomScrollerView) asks of a document view that pans
// itself: the OpenGL picture view.
class ICustomScrollerView {
public:
    virtual ~ICustomScrollerView() = default;

    // The picture's size at the current zoom, in view points.
    virtual QSizeF convertedImageSize() const = 0;
    // The pan position: horizontal part from 0 (left edge shown) to 1 (right edge shown),
    // vertical part from 0 (top edge shown) to 1 (bottom edge shown).
    virtual QPointF originPartPoint() const = 0;
    // Pans to the horizontal part x and the vertical part y counted from the bottom.
    virtual void setOriginByPartPoint(const QPointF& parts) = 0;
};
