#pragma once

#include <QList>
#include <QRectF>
#include <QVariant>
#include <QVariantList>

namespace LMAdditional {

// The elements of `list` in order, without every element equal to one of `excluded`.
template <class T> QList<T> arrayWithoutObjectsInArray(const QList<T>& list, const QList<T>& excluded)
{
    QList<T> result;
    result.reserve(list.size());
    for (const T& element : list)
        if (!excluded.contains(element))
            result.append(element);
    return result;
}

// Edges of a boxed rectangle (y upwards: minY is the bottom, maxY the top); 0 for a value
// that holds no rectangle.
double minX(const QVariant& rectValue);
double minY(const QVariant& rectValue);
double maxX(const QVariant& rectValue);
double maxY(const QVariant& rectValue);

// The smallest rectangle holding every rectangle, empty ones included (unlike
// QRectF::united, which skips them); (0, 0, 0, 0) for no rectangles.
QRectF unionBounds(const QList<QRectF>& rects);
// The same over boxed rectangles; an element that holds none counts with edges 0.
QRectF unionBounds(const QVariantList& rectValues);

} // namespace LMAdditional
