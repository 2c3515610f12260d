#pragma once

#include "EditorCursorRects.h"
#include "IImageEditorView.h"
#include "ViewCoordinates.h"

#include <QColor>
#include <QOpenGLWidget>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <vector>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMouseEvent;
class UndoManager;

// The state and the behaviour both picture views share, on top of their Qt widget class
// (QWidget for the 2-D view, QOpenGLWidget for the OpenGL view): wiring, the zoom's slider
// mapping, the gestures, the selection and the notifications.
template <class Widget>
class EditorViewBase : public Widget, public IImageEditorView {
public:
    explicit EditorViewBase(QWidget* parent = nullptr);
    ~EditorViewBase() override;

    QWidget* widget() override { return this; }

    IEditorDocument* document() const override { return document_; }
    void setDocument(IEditorDocument* document) override;
    IWindowController* editorController() const override { return controller_; }
    void setEditorController(IWindowController* controller) override { controller_ = controller; }
    void setPreferences(const IEditorPreferences* preferences) override;
    void setNextEventResponder(QWidget* responder) override { nextEventResponder_ = responder; }
    QWidget* nextEventResponder() const { return nextEventResponder_; }

    double getScaleFactor() const override { return scaleFactor_; }
    void setScaleFromSlider(qint64 value) override;
    qint64 sliderValueForScale() const override;
    qint64 sliderValueForScaleValue(double scale) const override;
    void magnifyWithEvent(double magnification) override;
    void rotateWithEvent(double degrees) override;
    void beginGestureWithEvent() override { gestureState_ = 0; }
    void endGestureWithEvent() override { gestureState_ = 0; }
    QSizeF convertSize(const QSizeF& size) const override { return size * scaleFactor_; }

    QRectF getSelection() const override;
    bool isSelected() const override { return selected_; }
    bool isTouched() const override { return touched_; }
    void setTouched(bool touched) override;
    QPointF pickPoint() const override { return pickPoint_; }
    bool isSelectionHFlipped() const override { return selectionRect_.width() < 0; }
    bool isSelectionVFlipped() const override { return selectionRect_.height() < 0; }

    // The document's current picture and its size in points (null and (0, 0) without one).
    PicturePtr currentPicture() const;
    QSizeF currentPictureSize() const;
    // Whether the pointer is over the view (the markers of an effect's points show only then).
    bool isMouseOverPicture() const { return mouseOverPicture_; }
    // The preferences' background colour and wheel choice.
    QColor backgroundColor() const;
    bool isZoomByScrollWheel() const;

    // Picture coordinates to this widget's coordinates, as drawn now.
    virtual PictureViewMapping mapping() const = 0;

    // --- Pointing: a left-button press, its drag steps and its release, at widget points
    // (Qt's mouse events arrive here; tests may call these directly).
    void mouseDown(const QPointF& widgetPoint);
    void mouseDragged(const QPointF& widgetPoint);
    void mouseUp();
    // Toggles the zoom that fits the selection into the window.
    void rightMouseDown();
    bool isMouseDown() const { return mouseDown_; }

    void setGenerator(const QString& name, const CIFAttributesPtr& attributes, const QString& oldName,
                      const CIFAttributesPtr& oldAttributes) override;
    // A quarter turn of the document's picture; the OpenGL view also hands it to the window.
    void rotateImageClockwise(bool clockwise) override;
    // Mirrors the document's picture (the OpenGL view) or the picture shown, which is the
    // previewed one while an effect is shown (the 2-D view).
    void flipImageHorizontally(bool horizontally) override;

    // Loads what was dropped and makes it the document's picture, as one undo step named
    // "CHANGE_IMAGE"; a drop that gives no picture says why and changes nothing.
    virtual void concludeDragOperation(const QMimeData& data) = 0;
    // A dropped colour (kept; the background itself comes from the preferences).
    QColor backColor() const { return backColor_; }

    // --- Cursor zones, in picture coordinates, rebuilt from the current state
    std::vector<CursorRect> cursorRects() const;
    // Rebuilds the zones and shows the cursor of the one under the pointer.
    void resetCursorRects();
    // The cursor type at a widget point.
    int cursorTypeAt(const QPointF& widgetPoint) const;

protected:
    // The OpenGL view places a centre on the press itself and redraws before it reports a
    // drag; the 2-D view re-renders the effect on every step instead.
    virtual bool drawsWithOpenGL() const = 0;
    // The part of the widget on screen, in widget coordinates.
    virtual QRectF visibleWidgetRect() const { return QRectF(this->rect()); }
    // The size the selection is fitted into: the scroll container's content area.
    QSizeF fitSelectionContentSize() const;

    // Drops: what the drag carries is read when it is dropped (concludeDragOperation).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Shows the cursor that the window controller gives for the zone under `widgetPoint`.
    void showCursorAt(const QPointF& widgetPoint);
    // The document's undo manager (null without a document).
    UndoManager* undoManager() const;
    // The first steps of every drop: a dropped colour is kept, the picture is read and drawn
    // at its own size (null, with the reason told to the user, when nothing usable came), and
    // the window is switched to its filters.
    PicturePtr droppedPicture(const QMimeData& data, bool preferFiles);

    // Native gestures (magnify, rotate, their start and end) and the wheel.
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    void postScaleFactorDidChange();
    void postOriginDidChange(const QPointF& delta);
    // The vertical wheel delta of an event in notches, following the wheel's own direction.
    static double wheelDelta(const QWheelEvent* event);

    IEditorDocument* document_ = nullptr;
    IWindowController* controller_ = nullptr;
    const IEditorPreferences* preferences_ = nullptr;
    // The container owns the view, so the view only refers to it.
    QPointer<QWidget> nextEventResponder_;

    double scaleFactor_ = 1.0;
    double origScaleFactor_ = 1.0;
    QRectF selectionRect_;
    QPointF pickPoint_;
    bool touched_ = false;
    bool selected_ = false;
    bool fitSelectionScale_ = false;
    bool mouseDown_ = false;
    bool mouseOverPicture_ = false;
    QColor backColor_ = QColor(0, 0, 0, 0);
    int gestureState_ = 0;
    double rotateAngle_ = 0;

    // The press being tracked: the selection as grabbed and the edges it moves (none
    // grabbed: `grabbed_` false), the press point (clamped into the picture unless the
    // effect has several points), the last pointer position, and whether the press moves
    // the effect's centre or one of its points.
    QRectF moveRect_;
    int currSideResizing_ = 0;
    bool grabbed_ = false;
    QPointF pressPoint_;
    QPointF lastPosition_;
    bool filterProcess_ = false;
    // The pixels per point of the last dropped picture.
    QSizeF droppedDPIFactor_ = QSizeF(1, 1);
};

extern template class EditorViewBase<QWidget>;
extern template class EditorViewBase<QOpenGLWidget>;
