#pragma once

#include <QPointF>
#include <QSizeF>

class QWidget;

// How the picture views pan: the content area of a scroll view, the 2-D view's frame and
// centring inside its scroll area, the OpenGL view's pan parts, and the parts its scroller
// container shows. Pure computations; every size is in view points.
namespace ScrollGeometry {

// The width of a scroller (the style's scroll-bar extent, whole points) for `widget`'s
// style, or the application's when there is none.
double scrollerWidth(const QWidget* widget = nullptr);

// The area a scroll view of `frame` leaves for its document: the frame less the shown
// scrollers and a border of `borderWidth` on every side; never negative.
QSizeF contentSizeForFrameSize(const QSizeF& frame, bool hasHorizontalScroller, bool hasVerticalScroller,
                               double borderWidth, double scrollerWidth);

// --- The 2-D view: its frame is the zoomed picture, at least the content area, and its
// bounds are the frame in picture units.

struct FrameAndBounds {
    QSizeF frame;
    QSizeF bounds;
};
FrameAndBounds frameAndBounds(const QSizeF& picture, double zoom, const QSizeF& content);

// The view point where the picture's point (0, 0) is drawn so that a picture smaller than
// `frame` is centred on that axis, and lies at 0 where it fills the frame. It depends only on
// the sizes, so centring can be repeated without drift.
QPointF centringOffset(const QSizeF& frame, const QSizeF& picture, double zoom);

// --- The OpenGL view: a pan part per axis from 0 to 1 (0 puts the picture's left or bottom
// edge at the view's, 1 its right or top edge, 0.5 centres it).

// The view point of the picture's point (0, 0).
QPointF panOrigin(const QSizeF& view, const QSizeF& picture, double zoom, const QPointF& parts);

// The parts after centring: 0.5 on every axis on which the zoomed picture is smaller than
// the view, unchanged on the others.
QPointF centredParts(const QSizeF& view, const QSizeF& picture, double zoom, const QPointF& parts);

// --- The scrollers of the OpenGL view's container.

double clampPart(double part);

struct ScrollerState {
    bool enabled = false;
    double value = 0; // the part, 0 to 1
    double knobProportion = 1; // the share of the picture the content area shows
    friend bool operator==(const ScrollerState&, const ScrollerState&) = default;
};
// One scroller for a zoomed picture extent, the pan part and the content extent: usable
// only when the picture is larger than the content area.
ScrollerState scrollerState(double imageExtent, double part, double contentExtent);

enum class ScrollerPart { none, knob, decrementPage, incrementPage, decrementLine, incrementLine };
// The part after a click on a scroller part: a page moves by 0.1, a line by 0.03; the knob
// and other parts leave it as it is. Not clamped.
double partAfterHit(double part, ScrollerPart hit);

} // namespace ScrollGeometry
