/*
 * Surrounds a picture view with two scroll bars and keeps them in step with the view's own pan
 * position. User actions on a bar go through onAction() and scroller() to the view as pan parts;
 * in the other direction updateControls() reads the view's size and parts and sets the bars. The
 * enabled flag of each bar doubles as the record of whether that axis can scroll, and
 * layoutChildren() depends on it. Vertical parts are turned over on the way to the view, which is
 * set with a y counted from the other end than the bar's.
 */
#include "CECustomScrollerView.h"

#include "ICustomScrollerView.h"
#include "IImageEditorView.h"
#include "ViewCoordinates.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using ScrollGeometry::ScrollerPart;

namespace {

// Clamps before scaling, so 0.25 gives 2500 and a part beyond the end stays at the end of the bar.
int toScrollerValue(double part)
{
    return static_cast<int>(std::lround(ScrollGeometry::clampPart(part) * CECustomScrollerView::partRange));
}

double toPart(int value)
{
    return double(value) / CECustomScrollerView::partRange;
}

// Qt's page step for a knob showing `proportion` of the whole: the knob's share of a
// scroll bar is pageStep / (range + pageStep).
int pageStepForKnob(double proportion)
{
    // Solves share = pageStep / (range + pageStep) for the page step: a share of 0.5 gives 0.5 *
    // 10000 / 0.5 = 10000, and 0.2 gives 2500.
    const double range = CECustomScrollerView::partRange;
    // Close to 1 the division would grow without bound, so a fixed huge step fills the bar. The
    // negated test sends a NaN here too.
    if (!(proportion < 0.9999))
        return 10000 * CECustomScrollerView::partRange;
    return std::max(1, static_cast<int>(std::lround(std::max(0.0, proportion) * range / (1 - proportion))));
}

ScrollerPart partForAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return ScrollerPart::incrementLine;
    case QAbstractSlider::SliderSingleStepSub:
        return ScrollerPart::decrementLine;
    case QAbstractSlider::SliderPageStepAdd:
        return ScrollerPart::incrementPage;
    case QAbstractSlider::SliderPageStepSub:
        return ScrollerPart::decrementPage;
    // Qt has already moved the slider position for these three, so a jump to either end can be
    // read like a dragged knob.
    case QAbstractSlider::SliderMove:
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum:
        return ScrollerPart::knob;
    default:
        return ScrollerPart::none;
    }
}

// A new bar is disabled with a full-length knob until updateControls() finds a picture that needs
// it. Its range never changes afterwards; the page step alone shapes the knob.
QScrollBar* makeScroller(Qt::Orientation orientation, QWidget* parent)
{
    auto* bar = new QScrollBar(orientation, parent);
    bar->setRange(0, CECustomScrollerView::partRange);
    bar->setSingleStep(CECustomScrollerView::partRange / 100);
    bar->setPageStep(pageStepForKnob(1.0));
    bar->setValue(0);
    bar->setEnabled(false);
    return bar;
}

} // namespace

CECustomScrollerView::CECustomScrollerView(QWidget* parent)
    : QWidget(parent)
    , horizontal_(makeScroller(Qt::Horizontal, this))
    , vertical_(makeScroller(Qt::Vertical, this))
{
    // actionTriggered arrives before Qt turns the slider position into the value, which leaves
    // scroller() time to replace Qt's own step.
    connect(horizontal_, &QAbstractSlider::actionTriggered, this,
            [this](int action) { onAction(horizontal_, action); });
    connect(vertical_, &QAbstractSlider::actionTriggered, this,
            [this](int action) { onAction(vertical_, action); });
    layoutChildren();
}

CECustomScrollerView::~CECustomScrollerView() = default;

void CECustomScrollerView::setDocumentView(QWidget* view)
{
    // Setting the same view again must stop here, as the next step would delete the view being
    // set.
    if (view == documentView_)
        return;
    // The previous view goes: left among the children it would still draw and take events.
    delete documentView_.data();
    documentView_ = view;
    if (!view)
        return;
    view->setParent(this);
    // The view finds its container through this link, to pass on wheel events and to ask for
    // updated scrollers.
    if (auto* editorView = dynamic_cast<IImageEditorView*>(view))
        editorView->setNextEventResponder(this);
    layoutChildren();
    view->show();
    updateControls();
}

bool CECustomScrollerView::hasHorizontalScroller() const
{
    return horizontal_->isEnabled();
}

bool CECustomScrollerView::hasVerticalScroller() const
{
    return vertical_->isEnabled();
}

double CECustomScrollerView::scrollerWidth() const
{
    return ScrollGeometry::scrollerWidth(vertical_);
}

QSizeF CECustomScrollerView::contentSize() const
{
    // Room for both scrollers is taken off whether or not they are usable. If it depended on their
    // state, enabling one would change the size that decides about it.
    const double s = scrollerWidth();
    return { width() - s, height() - s };
}

ICustomScrollerView* CECustomScrollerView::pannedView() const
{
    // Null both without a document view and with one that does not pan; the callers then do
    // nothing.
    return dynamic_cast<ICustomScrollerView*>(documentView_.data());
}

void CECustomScrollerView::updateControls()
{
    const ICustomScrollerView* view = pannedView();
    if (!view)
        return;
    const QSizeF size = view->convertedImageSize();
    const QPointF part = view->originPartPoint();
    const QSizeF content = contentSize();
    // Remembered before applyState() overwrites the enabled flags, to notice a change that needs a
    // new layout.
    const bool hadH = hasHorizontalScroller(), hadV = hasVerticalScroller();
    applyState(horizontal_, ScrollGeometry::scrollerState(size.width(), part.x(), content.width()));
    applyState(vertical_, ScrollGeometry::scrollerState(size.height(), part.y(), content.height()));
    // The document view reaches into a usable scroller by one point, and over an unusable
    // one to one point from the edge.
    if (hadH != hasHorizontalScroller() || hadV != hasVerticalScroller())
        layoutChildren();
}

void CECustomScrollerView::applyState(QScrollBar* bar, const ScrollGeometry::ScrollerState& state)
{
    // Setting a bar from the view is not a user's scroll, so its signals stay silent.
    const QSignalBlocker blocker(bar);
    bar->setEnabled(state.enabled);
    // An unusable bar keeps its old value and page step; partOf() does not read them while it is
    // disabled.
    if (!state.enabled)
        return;
    bar->setPageStep(pageStepForKnob(state.knobProportion));
    bar->setValue(toScrollerValue(state.value));
}

double CECustomScrollerView::partOf(const QScrollBar* bar, const QScrollBar* sender, ScrollerPart hit) const
{
    // An axis that cannot scroll reports the middle, so panning the other axis passes a neutral
    // part for this one.
    if (!bar->isEnabled())
        return 0.5;
    // A dragged knob already shows where the user put it; for the other parts the value is
    // still the one before the click.
    return toPart(bar == sender && hit == ScrollerPart::knob ? bar->sliderPosition() : bar->value());
}

void CECustomScrollerView::scroller(QScrollBar* sender, ScrollerPart hit)
{
    ICustomScrollerView* view = pannedView();
    if (!view)
        return;
    // Both parts are read even though one bar was hit, because the view takes its position as a
    // pair.
    double x = partOf(horizontal_, sender, hit), y = partOf(vertical_, sender, hit);
    if (sender == horizontal_)
        x = ScrollGeometry::partAfterHit(x, hit);
    else if (sender == vertical_)
        y = ScrollGeometry::partAfterHit(y, hit);
    // Writes the position back so that Qt adopts this step as the value when the signal returns,
    // not the one it worked out itself.
    if (sender)
        sender->setSliderPosition(toScrollerValue(sender == horizontal_ ? x : y));
    // The vertical bar counts from the top and the view is given a part from the bottom: a bar at
    // 0.25 sends 0.75.
    view->setOriginByPartPoint(QPointF(ScrollGeometry::clampPart(x), 1 - ScrollGeometry::clampPart(y)));
}

void CECustomScrollerView::onAction(QScrollBar* bar, int action)
{
    const ScrollerPart hit = partForAction(action);
    if (hit != ScrollerPart::none)
        scroller(bar, hit);
}

void CECustomScrollerView::scrollWheel(QWheelEvent* event)
{
    ICustomScrollerView* view = pannedView();
    if (!view)
        return;
    const QSizeF size = view->convertedImageSize();
    const QPointF part = view->originPartPoint();
    const QSizeF content = contentSize();
    // Qt reports 120 for one notch of a common wheel, so a notch counts as 1 and moves the part by
    // 0.01, from 0.50 to 0.49. A null event gives a delta of zero.
    const QPointF delta = event ? QPointF(event->angleDelta()) / 120.0 : QPointF();
    // An axis on which the picture fits ignores the wheel.
    const double dx = size.width() > content.width() ? delta.x() : 0;
    const double dy = size.height() > content.height() ? delta.y() : 0;
    view->setOriginByPartPoint(QPointF(ScrollGeometry::clampPart(part.x() - dx / 100),
                                       1 - ScrollGeometry::clampPart(part.y() - dy / 100)));

    // The horizontal scroller alone follows the wheel, and shows only while it is usable.
    const ScrollGeometry::ScrollerState state
        = ScrollGeometry::scrollerState(size.width(), view->originPartPoint().x(), content.width());
    applyState(horizontal_, state);
    horizontal_->setVisible(state.enabled);
    layoutChildren();
}

void CECustomScrollerView::wheelEvent(QWheelEvent* event)
{
    scrollWheel(event);
    event->accept();
}

void CECustomScrollerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
    updateControls();
}

void CECustomScrollerView::layoutChildren()
{
    // With W 200, s 15 and b 1 the vertical bar starts at x = 184. The document view spans 1 to
    // 185 beside a usable bar, and 1 to 199 when the bar is unusable.
    const double W = width(), H = height(), b = borderWidth_, s = scrollerWidth();
    // Worked out y-up from the lower-left corner, then flipped into widget coordinates.
    vertical_->setGeometry(flippedRect(QRectF(W - s - b, s + b, s, H - s - 2 * b), H).toRect());
    horizontal_->setGeometry(flippedRect(QRectF(b, b, W - s, s), H).toRect());
    if (documentView_) {
        const double wV = hasVerticalScroller() ? s : 1, wH = hasHorizontalScroller() ? s : 1;
        documentView_->setGeometry(
            flippedRect(QRectF(b, wH + b - 1, W - wV - 2 * b + 1, H - wH - 2 * b + 1), H).toRect());
        // Unusable bars keep their geometry, so the document view must lie on top to cover them.
        documentView_->raise();
    }
}

void CECustomScrollerView::paintEvent(QPaintEvent*)
{
    // A border on the bottom, left and right edges, none on top.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Dark), borderWidth_));
    // Lines are centred on their path, so half a width inward keeps the whole stroke inside the
    // widget.
    const double half = borderWidth_ / 2, W = width(), H = height();
    painter.drawLine(QPointF(0, H - half), QPointF(W, H - half));
    painter.drawLine(QPointF(half, 0), QPointF(half, H));
    painter.drawLine(QPointF(W - half, H), QPointF(W - half, 0));
}
