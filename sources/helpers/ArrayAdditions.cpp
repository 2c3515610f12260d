/*
 * Reads the edges of boxed rectangles and joins lists of rectangles; both unionBounds overloads
 * run the same template and differ in how an element becomes a rectangle.
 */
#include "ArrayAdditions.h"

#include <algorithm>

namespace LMAdditional {

namespace {

QRectF boxedRect(const QVariant& value)
{
    // The type must be QRectF itself: toRectF would also convert a QRect, but this check turns one
    // into an empty rectangle.
    return value.metaType() == QMetaType::fromType<QRectF>() ? value.toRectF() : QRectF();
}

template <class List, class Rect> QRectF unionOf(const List& list, Rect rectOf)
{
    if (list.isEmpty())
        return QRectF();
    double left = 0, bottom = 0, right = 0, top = 0;
    bool first = true;
    for (const auto& element : list) {
        const QRectF r = rectOf(element);
        const double x0 = r.x(), y0 = r.y(), x1 = r.x() + r.width(), y1 = r.y() + r.height();
        // The first element replaces the starting zeros, so a lone rectangle at (10, 10) is not
        // stretched to the origin.
        left = first ? x0 : std::min(left, x0);
        bottom = first ? y0 : std::min(bottom, y0);
        right = first ? x1 : std::max(right, x1);
        top = first ? y1 : std::max(top, y1);
        first = false;
    }
    return QRectF(left, bottom, right - left, top - bottom);
}

} // namespace

double minX(const QVariant& value)
{
    return boxedRect(value).x();
}

double minY(const QVariant& value)
{
    return boxedRect(value).y();
}

double maxX(const QVariant& value)
{
    const QRectF r = boxedRect(value);
    return r.x() + r.width();
}

double maxY(const QVariant& value)
{
    const QRectF r = boxedRect(value);
    return r.y() + r.height();
}

QRectF unionBounds(const QList<QRectF>& rects)
{
    return unionOf(rects, [](const QRectF& r) { return r; });
}

QRectF unionBounds(const QVariantList& rectValues)
{
    return unionOf(rectValues, boxedRect);
}

} // namespace LMAdditional
