#pragma once

#include "IImageEditorView.h"

#include <QColor>
#include <QOpenGLWidget>
#include <QPointer>
#include <QRectF>
#include <QWidget>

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

protected:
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
};

extern template class EditorViewBase<QWidget>;
extern template class EditorViewBase<QOpenGLWidget>;
