// What a press of the left mouse button in a picture view does: draw, move or resize the
// selection, place the effect's centre, or grab and drag one of its points; the right
// button toggles a zoom that fits the selection. Also the cursor zones that say so.
#include "EditorViewBase.h"

#include "EffectTypes.h"
#include "IEditorDocument.h"
#include "IWindowController.h"
#include "SelectionTracking.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Grab margins and cursor zones are six screen points wide at every zoom.
constexpr double grabMarginPoints = 6;
// A press grabs an effect's point nearer than ten screen points.
constexpr double pointGrabPoints = 10;

} // namespace

// Starts tracking a press. An existing selection is grabbed if the press is close enough,
// otherwise it is dropped; then the pointing mode decides whether a new selection starts, the
// centre is placed or a point is picked. Without a picture mouseDown_ is not set, so the press
// begins no drag.
template <class Widget>
void EditorViewBase<Widget>::mouseDown(const QPointF& widgetPoint)
{
    const PicturePtr picture = currentPicture();
    if (!picture)
        return;
    const QSizeF pictureSize = picture->size();
    const double scale = scaleFactor_;
    const QPointF point = mapping().toPicture(widgetPoint);
    pickPoint_ = point;
    lastPosition_ = point;
    mouseDown_ = true;
    currSideResizing_ = 0;
    grabbed_ = false;
    if (controller_)
        controller_->setHideFilterEffect(false);

    // Only an existing selection can be grabbed: the empty rectangle at the origin has no
    // edges to take hold of.
    std::optional<int> sides;
    // The margin is divided by the zoom to stay constant on screen: 6 points are 3 picture units
    // at zoom 2 and 12 at zoom 0.5. Both the normalised and the signed rectangle are passed, as
    // only the latter shows a mirrored drag.
    if (selected_)
        sides = SelectionTracking::grabbedSides(getSelection(), selectionRect_, point, grabMarginPoints / scale);
    if (sides) {
        grabbed_ = true;
        // Drag steps start from this copy and the whole offset since the press, not from the last
        // step, so a pointer that leaves the picture and returns finds the selection at the right
        // place.
        moveRect_ = selectionRect_;
        currSideResizing_ = *sides;
    } else {
        // Also empties selectionRect_, so the new selection below starts at the press point with
        // no size.
        setTouched(false);
    }

    const bool multiPoints = controller_ && controller_->isMultiPoints();
    pressPoint_ = multiPoints ? point : SelectionTracking::clampedIntoPicture(point, pictureSize);
    const int mode = controller_ ? controller_->pointingMode() : pointingSelection;
    if (!touched_ && !selected_ && mode == pointingSelection)
        selectionRect_ = QRectF(pressPoint_, selectionRect_.size());

    if (mode == pointingCenter && controller_) {
        if (drawsWithOpenGL()) {
            controller_->setCenterPoint(pressPoint_);
            controller_->applyCurrentFilter();
            resetCursorRects();
        } else {
            controller_->applyCurrentFilter();
        }
        // Tells mouseDragged that the drag moves the effect's point; mouseUp clears it.
        filterProcess_ = true;
    }

    if (multiPoints && document_ && !document_->maskIsFrame()) {
        // Squared distances are compared, which saves the square root. At zoom 2 the limit is 100
        // / 4 = 25, so a point must be nearer than 5 picture units, or 10 on screen.
        const double limit = pointGrabPoints * pointGrabPoints / (scale * scale);
        double nearest = std::numeric_limits<double>::infinity();
        QString picked;
        if (const std::optional<QVariantMap> points = controller_->multiPoints()) {
            for (auto entry = points->cbegin(); entry != points->cend(); ++entry) {
                const QPointF at = entry.value().toPointF();
                const double dx = at.x() - pressPoint_.x(), dy = at.y() - pressPoint_.y();
                const double distance = dx * dx + dy * dy;
                // Both comparisons are strict: a point exactly at the limit is not taken, and of
                // two equally near points the first in the map's order wins.
                if (distance < limit && distance < nearest) {
                    nearest = distance;
                    picked = entry.key();
                }
            }
        }
        // Sent even when the key is empty, so that a press on no point clears a key left from
        // before.
        controller_->setDraggedPointKey(picked);
        if (!picked.isEmpty()) {
            controller_->setPointingMode(pointingMultiPoint);
            filterProcess_ = true;
        } else {
            filterProcess_ = false;
        }
    }

    resetCursorRects();

    // The 2-D view moves a grabbed point to the press at once.
    if (!drawsWithOpenGL() && controller_ && controller_->editMode() != 0 && filterProcess_) {
        // Uses the unclamped press point, so a point lying outside the picture can be placed
        // there.
        controller_->setCenterPoint(point);
        controller_->applyCurrentFilter();
        postOriginDidChange(QPointF(0, 0));
    }
}

// With an edit mode set, a drag moves the effect's point if the press took hold of one; otherwise
// it moves, resizes or draws the selection. The step is posted in either case, measured between
// unclamped positions.
template <class Widget>
void EditorViewBase<Widget>::mouseDragged(const QPointF& widgetPoint)
{
    if (!mouseDown_)
        return;
    const QPointF position = mapping().toPicture(widgetPoint);
    const QPointF delta = position - lastPosition_;
    lastPosition_ = position;
    const int editMode = controller_ ? controller_->editMode() : 0;
    const int mode = controller_ ? controller_->pointingMode() : pointingSelection;

    if (editMode != 0) {
        if (filterProcess_ && controller_) {
            pickPoint_ = position;
            controller_->setCenterPoint(position);
            if (drawsWithOpenGL())
                resetCursorRects();
            else
                controller_->applyCurrentFilter();
        }
    } else {
        const QPointF clamped = SelectionTracking::clampedIntoPicture(position, currentPictureSize());
        if (grabbed_) {
            selectionRect_ = SelectionTracking::draggedSelection(moveRect_, currSideResizing_, clamped - pressPoint_);
            fitSelectionScale_ = false;
        }
        // Set directly rather than through setTouched, so the controller hears of the selection
        // change on release and not on each step.
        if (mode == pointingSelection)
            touched_ = selected_ = true;
        // The corner at the press stays fixed and the size may turn negative. A press at (40, 30)
        // dragged to (25, 50) gives the size (-15, 20), which getSelection reports as x 25, width
        // 15.
        if (!grabbed_ && mode == pointingSelection)
            selectionRect_ = QRectF(selectionRect_.topLeft(),
                                    QSizeF(clamped.x() - selectionRect_.x(), clamped.y() - selectionRect_.y()));
        if (drawsWithOpenGL()) {
            if (controller_)
                controller_->updateControls();
            this->update();
        } else {
            this->update();
            if (controller_)
                controller_->updateControls();
        }
    }
    postOriginDidChange(delta);
}

// Ends the tracking. A press that never became a drag has selected_ false, so setTouched clears
// the rectangle and a plain click leaves no selection.
template <class Widget>
void EditorViewBase<Widget>::mouseUp()
{
    if (!mouseDown_)
        return;
    if (controller_ && controller_->pointingMode() == pointingMultiPoint)
        controller_->setDraggedPointKey(QString());
    // A grabbed selection is stored normalised and moved into the picture, before setTouched tells
    // the controller. A newly drawn one keeps its signs, which isSelectionHFlipped and
    // isSelectionVFlipped read.
    if (grabbed_)
        selectionRect_ = getSelection();
    setTouched(selected_);
    filterProcess_ = false;
    mouseDown_ = false;
    grabbed_ = false;
    this->update();
    // Needed although setTouched did the same: it ran while mouseDown_ was still true, and the
    // cursor zones depend on that flag.
    resetCursorRects();
}

template <class Widget>
void EditorViewBase<Widget>::rightMouseDown()
{
    if (!selected_)
        return;
    if (fitSelectionScale_) {
        setScaleFactor(origScaleFactor_);
        fitSelectionScale_ = false;
        return;
    }
    // The factor 1.2 leaves a rim around the selection. A selection of 100 by 50 asks for 120 by
    // 60; in a content area of 600 by 600 the ratios are 5 and 10, and the smaller one keeps both
    // sides in view.
    const QSizeF wanted = getSelection().size() * 1.2;
    const QSizeF content = fitSelectionContentSize();
    if (!(wanted.width() > 0) || !(wanted.height() > 0) || content.isEmpty())
        return; // a selection without area has no zoom that fits it
    // Saved before the zoom changes, since the next right click returns to it.
    origScaleFactor_ = scaleFactor_;
    setScaleFactor(std::min(content.width() / wanted.width(), content.height() / wanted.height()));
    fitSelectionScale_ = true;
}

// A container 500 wide with a 15 point scroll bar leaves 483. The result stops at 0 for tiny
// containers, and rightMouseDown then does nothing.
template <class Widget>
QSizeF EditorViewBase<Widget>::fitSelectionContentSize() const
{
    // The container that holds the view (a scroll area or the OpenGL view's scroller view),
    // less room for both scrollers and a line border.
    const QWidget* container = this->parentWidget() ? this->parentWidget()->parentWidget() : nullptr;
    if (!container)
        container = this->parentWidget() ? this->parentWidget() : this;
    const int scroller = this->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSizeF(std::max(0, container->width() - scroller - 2), std::max(0, container->height() - scroller - 2));
}

// Builds the zones afresh on each call, so they cannot go stale. The margin is the one mouseDown
// uses for grabbing, so the cursor shown and what a press does agree.
template <class Widget>
std::vector<CursorRect> EditorViewBase<Widget>::cursorRects() const
{
    const PictureViewMapping map = mapping();
    EditorCursorRects::State state;
    state.hasPicture = currentPicture() != nullptr;
    state.selected = selected_;
    state.mouseDown = mouseDown_;
    state.selection = getSelection();
    state.visible = map.toPicture(visibleWidgetRect());
    state.margin = grabMarginPoints / scaleFactor_;
    state.editMode = controller_ ? controller_->editMode() : 0;
    state.pointingMode = controller_ ? controller_->pointingMode() : pointingSelection;
    return EditorCursorRects::rects(state);
}

template <class Widget>
int EditorViewBase<Widget>::cursorTypeAt(const QPointF& widgetPoint) const
{
    return EditorCursorRects::typeAt(cursorRects(), mapping().toPicture(widgetPoint));
}

// Asks for the global pointer position because callers such as setTouched have no mouse event at
// hand.
template <class Widget>
void EditorViewBase<Widget>::resetCursorRects()
{
    showCursorAt(this->mapFromGlobal(QCursor::pos()));
}

template <class Widget>
void EditorViewBase<Widget>::showCursorAt(const QPointF& widgetPoint)
{
    if (!controller_)
        return;
    this->setCursor(controller_->cursorFromType(cursorTypeAt(widgetPoint)));
}

template <class Widget>
void EditorViewBase<Widget>::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        mouseDown(event->position());
        event->accept();
    } else if (event->button() == Qt::RightButton) {
        rightMouseDown();
        event->accept();
    } else {
        Widget::mousePressEvent(event);
    }
}

// Mouse tracking delivers moves without a button too, so a drag needs both a tracked press and the
// button still held. The cursor is chosen after the drag step, from the selection as just moved.
template <class Widget>
void EditorViewBase<Widget>::mouseMoveEvent(QMouseEvent* event)
{
    if (mouseDown_ && (event->buttons() & Qt::LeftButton))
        mouseDragged(event->position());
    showCursorAt(event->position());
    event->accept();
}

// Only the left button has a release to handle, as the right one does its work on the press.
template <class Widget>
void EditorViewBase<Widget>::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        mouseUp();
        event->accept();
    } else {
        Widget::mouseReleaseEvent(event);
    }
}

// The members above, for both picture views (the class itself is instantiated with the rest
// of its members in EditorViewBase.cpp).
#define LUMITROPE_INSTANTIATE_POINTING(Widget)                                                   \
    template void EditorViewBase<Widget>::mouseDown(const QPointF&);                              \
    template void EditorViewBase<Widget>::mouseDragged(const QPointF&);                           \
    template void EditorViewBase<Widget>::mouseUp();                                              \
    template void EditorViewBase<Widget>::rightMouseDown();                                       \
    template QSizeF EditorViewBase<Widget>::fitSelectionContentSize() const;                      \
    template std::vector<CursorRect> EditorViewBase<Widget>::cursorRects() const;                 \
    template int EditorViewBase<Widget>::cursorTypeAt(const QPointF&) const;                      \
    template void EditorViewBase<Widget>::resetCursorRects();                                     \
    template void EditorViewBase<Widget>::showCursorAt(const QPointF&);                           \
    template void EditorViewBase<Widget>::mousePressEvent(QMouseEvent*);                          \
    template void EditorViewBase<Widget>::mouseMoveEvent(QMouseEvent*);                           \
    template void EditorViewBase<Widget>::mouseReleaseEvent(QMouseEvent*);

// A member defined in this file needs its line in the macro above, or code elsewhere that calls it
// will not link.
LUMITROPE_INSTANTIATE_POINTING(QWidget)
LUMITROPE_INSTANTIATE_POINTING(QOpenGLWidget)
