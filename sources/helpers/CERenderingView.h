#pragma once

#include "graphics/Picture.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

class QPainter;

// The view that PDF export prints: it holds one picture and draws it filling the rectangle it is
// asked to draw, nothing else (no background). Its coordinates are y-up, like every picture's.
// Drawing the picture's best representation keeps a vector picture vector in the PDF.
class CERenderingView {
public:
    explicit CERenderingView(const QRectF& frame);
    CERenderingView(const QRectF& frame, PicturePtr contentsImage);

    QRectF frame() const { return frame_; }
    QRectF bounds() const { return QRectF(QPointF(0, 0), frame_.size()); }
    PicturePtr contentImage() const { return contentImage_; }

    // Draws the whole picture stretched into exactly `rect` of the painter's y-up coordinates.
    void drawRect(QPainter& painter, const QRectF& rect) const;

    // The view's `rect` printed as a one-page PDF: the page is exactly the rectangle's size in
    // points, without margins, and bitmaps go in without lossy compression. Empty, with `error`
    // saying why, when the PDF cannot be made.
    QByteArray dataWithPDFInsideRect(const QRectF& rect, QString* error = nullptr) const;

private:
    QRectF frame_;
    PicturePtr contentImage_;
};
