#pragma once

#include "EffectTypes.h"
#include "graphics/Picture.h"
#include "imaging/CIImage.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

class IEditorDocument;
class IEditorPreferences;
class IWindowController;
class QWheelEvent;
class QWidget;

// The picture view of a document window. Two classes play the part: the 2-D view
// (CEImageEditorView, QPainter) and the OpenGL view (CEImageEditorGLView); the window
// controller sends every operation below to the one in use without knowing which it is.
// Positions and rectangles are in picture coordinates (y upwards) unless said otherwise.
class IImageEditorView {
public:
    virtual ~IImageEditorView() = default;

    // The view as a widget; it is also the sender of the view's notifications.
    virtual QWidget* widget() = 0;

    // --- Wiring (none of these is owned by the view)
    virtual IEditorDocument* document() const = 0;
    virtual void setDocument(IEditorDocument* document) = 0;
    virtual IWindowController* editorController() const = 0;
    virtual void setEditorController(IWindowController* controller) = 0;
    virtual void setPreferences(const IEditorPreferences* preferences) = 0;
    // The widget that gets the wheel events the view does not use itself.
    virtual void setNextEventResponder(QWidget* responder) = 0;

    // --- The output picture (the OpenGL view shows it; the 2-D view always shows the
    // document's current picture and ignores both)
    virtual void setOutputImage(const CIImagePtr& image, const QRectF& rect) = 0;
    virtual void setOutputImage(const PicturePtr& picture) = 0;

    // --- Size, zoom and pan
    virtual void updateSize() = 0;
    // Centres a picture that is smaller than the view, on each axis where it is.
    virtual void adobtPositionToCenter() = 0;
    // Sets the zoom (limited to 0.02 to 80), lays the view out again and posts
    // "EditorViewDidChangeScaleFactorNotification".
    virtual void setScaleFactor(double scale) = 0;
    virtual double getScaleFactor() const = 0;
    virtual void setScaleFromSlider(qint64 value) = 0;
    virtual qint64 sliderValueForScale() const = 0;
    virtual qint64 sliderValueForScaleValue(double scale) const = 0;
    // A wheel event, or null for the refresh the window sends after each effect run.
    virtual void scrollWheel(QWheelEvent* event) = 0;
    // A magnify gesture step (a relative magnification) and a rotate gesture step (degrees,
    // counter-clockwise positive), and the start and end of a gesture.
    virtual void magnifyWithEvent(double magnification) = 0;
    virtual void rotateWithEvent(double degrees) = 0;
    virtual void beginGestureWithEvent() = 0;
    virtual void endGestureWithEvent() = 0;
    // A size in picture units to view points.
    virtual QSizeF convertSize(const QSizeF& size) const = 0;

    // --- Selection
    virtual void setSelection(const QRectF& rect) = 0;
    // The selection normalised (no negative size) and moved, not shrunk, into the picture.
    virtual QRectF getSelection() const = 0;
    virtual bool isSelected() const = 0;
    virtual bool isTouched() const = 0;
    virtual void setTouched(bool touched) = 0;
    virtual QPointF pickPoint() const = 0;
    virtual bool isSelectionHFlipped() const = 0;
    virtual bool isSelectionVFlipped() const = 0;

    // --- Pointer
    // Brings the view's mouse-over tracking up to date (a new picture, a new window size).
    virtual void resetTrackingRect() = 0;

    // --- Picture edits, each one undo step on the document's undo manager
    // A new picture for the window (the OpenGL view, optionally undoable) or as the working
    // picture (the 2-D view); the caller then sets the document's picture.
    virtual void setPicture(const PicturePtr& picture, bool withUndo) = 0;
    // Renders a generator with its attributes; undo renders the old one with its old ones.
    virtual void setGenerator(const QString& name, const CIFAttributesPtr& attributes, const QString& oldName,
                              const CIFAttributesPtr& oldAttributes)
        = 0;
    // A quarter turn of the document's picture, clockwise or counter-clockwise.
    virtual void rotateImageClockwise(bool clockwise) = 0;
    // Mirrors the picture left to right (true) or top to bottom (false).
    virtual void flipImageHorizontally(bool horizontally) = 0;
};
