#pragma once

#include "EditorViewBase.h"
#include "ViewCoordinates.h"

#include <QImage>
#include <QWidget>

class QAbstractScrollArea;

// The 2-D picture view: draws the document's current picture with QPainter, with the
// selection and its shading, the markers of an effect's points and the frame with its
// shadow. It lives in a scroll area (CEScrollView) and zooms by its own size: its frame is
// the zoomed picture, at least the scroll area's content size, and it paints in picture
// units ("bounds"), with the picture centred when it is smaller than the visible area.
class CEImageEditorView : public EditorViewBase<QWidget> {
public:
    explicit CEImageEditorView(QWidget* parent = nullptr);
    ~CEImageEditorView() override;

    // It always draws the document's current picture.
    void setOutputImage(const CIImagePtr&, const QRectF&) override {}
    void setOutputImage(const PicturePtr&) override {}

    void updateSize() override;
    void adobtPositionToCenter() override;
    void setScaleFactor(double scale) override;
    void scrollWheel(QWheelEvent* event) override;

    void setSelection(const QRectF& rect) override;

    // The picture becomes the working picture; this view registers no undo step of its own
    // (the window's callers do).
    void setPicture(const PicturePtr& picture, bool withUndo) override;

    // A dropped file wins over dropped picture data, and that over a named picture.
    void concludeDragOperation(const QMimeData& data) override;

    // Qt reports the pointer entering and leaving by itself.
    void resetTrackingRect() override {}
    // The scroll area reports the pointer entering (true) and leaving (false).
    void setMouseOver(bool over);

    // Lays the view out again for the current zoom and the scroll area's size, keeping the
    // picture point in the middle of the visible area; posts nothing.
    void relayout();

    // Picture coordinates to this widget's coordinates, as painted now.
    PictureViewMapping mapping() const override;
    // The bounds origin: the picture point at the view's lower-left corner.
    QPointF boundsOrigin() const { return -centringOffset_ / scaleFactor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool drawsWithOpenGL() const override { return false; }
    // The rectangle of the view the scroll area shows, in widget coordinates.
    QRectF visibleWidgetRect() const override;

private:
    // Zoom, frame size and centring, keeping the middle of the visible area in place.
    void applyZoom(double scale);
    QAbstractScrollArea* scrollArea() const;
    QSizeF scrollContentSize() const;
    void drawSelection(QPainter& painter, const QRectF& selection) const;
    void drawPointMarkers(QPainter& painter) const;
    void drawFrame(QPainter& painter, const QRectF& fit) const;
    const QImage& shadowBitmap(const CIImagePtr& shadow) const;

    QPointF centringOffset_; // view point of the picture's origin
    mutable CIImagePtr shadowSource_;
    mutable QImage shadowBitmap_;
};
