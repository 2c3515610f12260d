/*
 * Gives both picture views their shared behaviour on top of a Qt widget: slider and zoom
 * conversion, trackpad gestures, the selection in picture coordinates, and drag and drop. Qt
 * events enter through event() and the drag handlers; gestures become calls on the window
 * controller, while a drop goes to concludeDragOperation, which the concrete view supplies. The
 * document, controller and preferences are plain pointers that may be null and are not deleted
 * here, so the code tests them before use. gestureState_ and rotateAngle_ carry a gesture from one
 * event to the next.
 */
#include "EditorViewBase.h"

#include "BitmapDrawing.h"
#include "EditorDrops.h"
#include "EditorNotifications.h"
#include "EditorZoom.h"
#include "IEditorDocument.h"
#include "IEditorPreferences.h"
#include "IWindowController.h"
#include "ImageExtensions.h"
#include "ZoomStep.h"

#include "foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QOpenGLWidget>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace {

// The background when no preferences are attached: the preferences' own default grey.
const QColor fallbackBackground(99, 99, 99);

} // namespace

// Members of Widget are called through this->, because a base class that depends on the template
// parameter is not searched for plain names.
template <class Widget>
EditorViewBase<Widget>::EditorViewBase(QWidget* parent)
    : Widget(parent)
{
    // The cursor follows the zone under the pointer, with or without a button held.
    this->setMouseTracking(true);
    // Qt sends no drag or drop events to a widget that has not opted in, so the three drag
    // handlers depend on this.
    this->setAcceptDrops(true);
}

template <class Widget>
EditorViewBase<Widget>::~EditorViewBase() = default;

// Swaps the pointer and asks for a repaint; zoom, selection and pick point stay as they were with
// the former document.
template <class Widget>
void EditorViewBase<Widget>::setDocument(IEditorDocument* document)
{
    document_ = document;
    this->update();
}

template <class Widget>
void EditorViewBase<Widget>::setPreferences(const IEditorPreferences* preferences)
{
    preferences_ = preferences;
    this->update();
}

// The slider's maximum belongs to the controller, and 0 is passed without one.
// sliderValueForScaleValue must use the same maximum, or slider and zoom drift apart.
template <class Widget>
void EditorViewBase<Widget>::setScaleFromSlider(qint64 value)
{
    setScaleFactor(EditorZoom::scaleForSliderValue(value, controller_ ? controller_->zoomSliderMax() : 0.0));
}

template <class Widget>
qint64 EditorViewBase<Widget>::sliderValueForScale() const
{
    return sliderValueForScaleValue(scaleFactor_);
}

template <class Widget>
qint64 EditorViewBase<Widget>::sliderValueForScaleValue(double scale) const
{
    return EditorZoom::sliderValueForScaleValue(scale, controller_ ? controller_->zoomSliderMax() : 0.0);
}

template <class Widget>
void EditorViewBase<Widget>::magnifyWithEvent(double magnification)
{
    gestureState_ = 1;
    if (!controller_ || !document_ || !std::isfinite(magnification))
        return;
    if (document_->maskImage()) {
        // With a mask or frame the gesture resizes the frame, not the zoom.
        controller_->setBorderMagnifyFactor(
            EditorZoom::borderMagnifyAfterGesture(controller_->borderMagnifyFactor(), magnification));
        return;
    }
    // Only the sign of the magnification counts here; the size of the step comes from the
    // picture's size.
    const double step = zoomInStep(currentPictureSize(), true);
    controller_->zoom(magnification > 0 ? step : -step);
}

// Adds up the small angles of a gesture and makes a quarter turn once the sum passes 30 degrees
// either way. Steps of 20 and 15 give 35, which turns left and restarts the sum at 0, so the extra
// 5 degrees are dropped.
template <class Widget>
void EditorViewBase<Widget>::rotateWithEvent(double degrees)
{
    if (gestureState_ == 0) {
        gestureState_ = 1;
        rotateAngle_ = 0;
    }
    // A NaN added once would stay in the sum and stop all later comparisons from succeeding.
    if (std::isfinite(degrees))
        rotateAngle_ += degrees;
    // One long gesture can turn the picture several quarter turns.
    if (rotateAngle_ > 30) {
        rotateAngle_ = 0;
        if (controller_)
            controller_->rotateLeftTP();
    } else if (rotateAngle_ < -30) {
        rotateAngle_ = 0;
        if (controller_)
            controller_->rotateRightTP();
    }
}

// Returns the selection with positive sides, while selectionRect_ keeps the signs of the drag. A
// stored x of 90 with width -30 becomes x 60, width 30. In a picture 100 wide, x 85 with width 30
// is then moved to x 70.
template <class Widget>
QRectF EditorViewBase<Widget>::getSelection() const
{
    double x = selectionRect_.x(), y = selectionRect_.y();
    double w = selectionRect_.width(), h = selectionRect_.height();
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    // Moved into the picture, never shrunk: a selection wider than the picture keeps its
    // width and ends left of the picture's origin.
    const QSizeF picture = currentPictureSize();
    if (x < 0)
        x = 0;
    if (x + w > picture.width())
        x = picture.width() - w;
    if (y < 0)
        y = 0;
    if (y + h > picture.height())
        y = picture.height() - h;
    return QRectF(x, y, w, h);
}

// Dropping the selection also forgets the zoom-to-selection toggle and takes the present zoom as
// the one to return to. The fields are set before the controller is told, so that it reads the new
// state when it asks the view.
template <class Widget>
void EditorViewBase<Widget>::setTouched(bool touched)
{
    if (touched) {
        touched_ = selected_ = true;
    } else {
        touched_ = selected_ = false;
        origScaleFactor_ = scaleFactor_;
        fitSelectionScale_ = false;
        selectionRect_ = QRectF();
    }
    if (controller_)
        controller_->selectionDidChange(this);
    this->update();
    resetCursorRects();
}

template <class Widget>
PicturePtr EditorViewBase<Widget>::currentPicture() const
{
    return document_ ? document_->srcImage() : nullptr;
}

template <class Widget>
QSizeF EditorViewBase<Widget>::currentPictureSize() const
{
    const PicturePtr picture = currentPicture();
    return picture ? picture->size() : QSizeF(0, 0);
}

template <class Widget>
QColor EditorViewBase<Widget>::backgroundColor() const
{
    return preferences_ ? preferences_->backgroundColor() : fallbackBackground;
}

template <class Widget>
bool EditorViewBase<Widget>::isZoomByScrollWheel() const
{
    return preferences_ && preferences_->isZoomByScrollWheel();
}

// Handles the native gestures and hands everything else to Widget::event, which dispatches to the
// mouse, wheel and drag handlers; without that call they would not run.
template <class Widget>
bool EditorViewBase<Widget>::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            beginGestureWithEvent();
            return true;
        case Qt::EndNativeGesture:
            endGestureWithEvent();
            return true;
        case Qt::ZoomNativeGesture:
            magnifyWithEvent(gesture->value());
            return true;
        case Qt::RotateNativeGesture:
            // Qt reports clockwise rotation as positive; the views count counter-clockwise.
            rotateWithEvent(-gesture->value());
            return true;
        default:
            break;
        }
    }
    return Widget::event(event);
}

template <class Widget>
void EditorViewBase<Widget>::wheelEvent(QWheelEvent* event)
{
    scrollWheel(event);
}

// Qt counts 120 units of angle for one wheel notch, so an angle delta of 240 gives 2. A purely
// horizontal scroll has a non-null angle delta with y 0 and gives 0.
template <class Widget>
double EditorViewBase<Widget>::wheelDelta(const QWheelEvent* event)
{
    if (!event)
        return 0;
    double delta = 0;
    if (!event->angleDelta().isNull())
        delta = event->angleDelta().y() / 120.0;
    else
        delta = event->pixelDelta().y() / 120.0; // a trackpad without angle deltas
    return event->inverted() ? -delta : delta;
}

template <class Widget>
void EditorViewBase<Widget>::dragEnterEvent(QDragEnterEvent* event)
{
    // A source that does not offer copying is refused, since the drop is always taken as a copy.
    if (event->mimeData() && EditorDrops::canAccept(*event->mimeData()) && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

template <class Widget>
void EditorViewBase<Widget>::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData() && EditorDrops::canAccept(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

template <class Widget>
void EditorViewBase<Widget>::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    // Accepted before the data is read, so the source sees a completed copy even if no picture can
    // be made of it.
    event->accept();
    concludeDragOperation(*event->mimeData());
}

// Reads a drop in stages. A colour is kept first and does not end the work, because the same drop
// may carry a picture too. A drop with only a colour ends with null and, its error being empty,
// without a message.
template <class Widget>
PicturePtr EditorViewBase<Widget>::droppedPicture(const QMimeData& data, bool preferFiles)
{
    if (const std::optional<QColor> color = EditorDrops::droppedColor(data)) {
        backColor_ = *color;
        this->update();
    }
    if (!document_ || !controller_)
        return nullptr;
    const EditorDrops::DroppedPicture dropped = EditorDrops::loadPicture(
        data, preferFiles ? EditorDrops::Preference::files : EditorDrops::Preference::pictureData);
    const PicturePtr rasterized = dropped.picture ? rasterizeImage(dropped.picture) : nullptr;
    if (!rasterized) {
        if (!dropped.error.isEmpty())
            controller_->reportError(QCoreApplication::translate("Editor", "The picture could not be dropped."),
                                     dropped.error);
        return nullptr;
    }
    // Reached only with a usable picture, so a failed drop leaves the window's effect type alone.
    if (controller_->photoEffectType() == photoEffectGenerators)
        controller_->includeFilters();
    // The picture's own pixels per point, before it was drawn at its size.
    droppedDPIFactor_ = lumitrope::dpiFactor(dropped.picture);
    return rasterized;
}

template <class Widget>
void EditorViewBase<Widget>::postScaleFactorDidChange()
{
    NotificationCenter::defaultCenter().postNotificationName(EditorNotifications::scaleFactorDidChange, this);
}

template <class Widget>
void EditorViewBase<Widget>::postOriginDidChange(const QPointF& delta)
{
    NotificationCenter::defaultCenter().postNotificationName(
        EditorNotifications::originDidChange, this, { { EditorNotifications::deltaOriginKey, delta } });
}

// These match the extern template declarations in the header. They emit only members whose
// definitions are visible here; those defined in other source files are instantiated there.
template class EditorViewBase<QWidget>;
template class EditorViewBase<QOpenGLWidget>;
