/*
 * Works out what part of a zoomed picture is visible and where it lies, without keeping state. One
 * group of functions sizes a frame that is at least the content area and centres the picture in
 * it; the other describes the pan as a part per axis, which panOrigin turns into an offset. Clicks
 * on a scroller can push a part outside 0 to 1, and clampPart brings it back.
 */
#include "ScrollGeometry.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ScrollGeometry {

namespace {

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

double scrollerWidth(const QWidget* widget)
{
    const QStyle* style = widget ? widget->style() : QApplication::style();
    return style ? std::trunc(double(style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget))) : 0.0;
}

QSizeF contentSizeForFrameSize(const QSizeF& frame, bool hasHorizontalScroller, bool hasVerticalScroller,
                               double borderWidth, double scrollerWidth)
{
    const double w = frame.width() - 2 * borderWidth - (hasVerticalScroller ? scrollerWidth : 0);
    const double h = frame.height() - 2 * borderWidth - (hasHorizontalScroller ? scrollerWidth : 0);
    return { std::max(0.0, finiteOr(w, 0)), std::max(0.0, finiteOr(h, 0)) };
}

FrameAndBounds frameAndBounds(const QSizeF& picture, double zoom, const QSizeF& content)
{
    // The axes are handled separately: a 100 × 100 picture at zoom 2 in a 300 × 150 content area
    // gets a frame of 300 × 200 and bounds of 150 × 100.
    FrameAndBounds result { picture * zoom, picture };
    if (content.width() > result.frame.width()) {
        result.frame.setWidth(content.width());
        result.bounds.setWidth(content.width() / zoom);
    }
    if (content.height() > result.frame.height()) {
        result.frame.setHeight(content.height());
        result.bounds.setHeight(content.height() / zoom);
    }
    return result;
}

QPointF centringOffset(const QSizeF& frame, const QSizeF& picture, double zoom)
{
    const double shownW = std::min(frame.width(), picture.width() * zoom);
    const double shownH = std::min(frame.height(), picture.height() * zoom);
    const double freeW = frame.width() - shownW, freeH = frame.height() - shownH;
    return { freeW > 0 ? freeW * 0.5 : 0.0, freeH > 0 ? freeH * 0.5 : 0.0 };
}

QPointF panOrigin(const QSizeF& view, const QSizeF& picture, double zoom, const QPointF& parts)
{
    // The free space is negative for a picture larger than the view: 400 points shown in 300 give
    // -100, so part 0 puts the origin at 0, part 0.5 at -50 and part 1 at -100, where the far
    // edges meet.
    return { (view.width() - picture.width() * zoom) * parts.x(),
             (view.height() - picture.height() * zoom) * parts.y() };
}

QPointF centredParts(const QSizeF& view, const QSizeF& picture, double zoom, const QPointF& parts)
{
    QPointF result = parts;
    // An exact fit keeps its part, which has no effect there because panOrigin multiplies it by
    // zero.
    if (view.width() - picture.width() * zoom > 0)
        result.setX(0.5);
    if (view.height() - picture.height() * zoom > 0)
        result.setY(0.5);
    return result;
}

double clampPart(double part)
{
    // NaN compares false with both limits and would pass through the clamp, so it is replaced by
    // the centre.
    if (std::isnan(part))
        return 0.5;
    return std::clamp(part, 0.0, 1.0);
}

ScrollerState scrollerState(double imageExtent, double part, double contentExtent)
{
    // The test for a positive extent protects the division. A picture 400 wide in a content area
    // of 100 gives a knob proportion of 0.25.
    if (imageExtent > contentExtent && imageExtent > 0)
        return { true, part, contentExtent / imageExtent };
    return { false, part, 1.0 };
}

double partAfterHit(double part, ScrollerPart hit)
{
    switch (hit) {
    case ScrollerPart::decrementPage:
        return part - 0.1;
    case ScrollerPart::incrementPage:
        return part + 0.1;
    case ScrollerPart::decrementLine:
        return part - 0.03;
    case ScrollerPart::incrementLine:
        return part + 0.03;
    case ScrollerPart::knob:
    case ScrollerPart::none:
        break;
    }
    return part;
}

} // namespace ScrollGeometry
