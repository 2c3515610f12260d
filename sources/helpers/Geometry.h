#pragma once

#include "imaging/CIVector.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

// Points, rectangles and paths in picture coordinates (y upwards), and the polar form of
// offsets. Everything here is a pure computation.

// radius = √(x² + y²), angle = atan2(y, x); null outputs are skipped.
void decart_to_polar(double x, double y, double* radius, double* angle);

// A cartesian offset (x, y) as (radius, angle in radians), and back.
CIVector polarFromDecart(const CIVector& cartesian);
CIVector decartFromPolar(const CIVector& polar);

// Turns (*x, *y) about (cx, cy) by `angle` radians (counter-clockwise with y upwards), in
// place; nothing when either pointer is null.
void rotatePoint(double* x, double* y, double angle, double cx, double cy);

QPointF centerRect(const QRectF& rect);

// The rectangle of `size` whose centre is `center`.
QRectF makeRectByCenterAndSize(const QPointF& center, const QSizeF& size);

// A path around the rectangle with corners rounded by `radius` (not clamped), starting
// and ending at (x + radius, top edge), not closed explicitly.
QPainterPath bezierPathWithRoundedCorner(const QRectF& rect, double radius);

// The same angle in [0, 2π); −0 becomes 0. A value that is not finite gives 0.
double KQNormalizeMathAngle(double angle);

// YES when an offset input must be edited as radius and angle: the key's attribute type
// is "CIAttributeTypeOffset" and the filter is one of "CIDisintegrateWithMaskTransition",
// "CINinePartStretched" and "CINinePartTiled". `filterAttributes` is the filter's
// attribute dictionary (input key to its description).
bool isNeedConvertAttr(const QString& key, const QString& filterName, const QVariantMap& filterAttributes);

namespace geometry_detail {
inline const QVariantMap& attributeMap(const QVariantMap& map)
{
    return map;
}
inline QVariantMap attributeMap(const QVariant& value)
{
    return value.toMap();
}
template <class Map> QVariantMap attributeMap(const std::shared_ptr<Map>& map)
{
    return map ? QVariantMap(*map) : QVariantMap();
}
inline QVariantMap attributeMap(const std::optional<QVariantMap>& map)
{
    return map.value_or(QVariantMap());
}
} // namespace geometry_detail

// The same, asking an effects engine for the filter's attribute descriptions through its
// CIFQueryAttributesForFilter(name); no engine or no descriptions gives false.
template <class Engine>
bool isNeedConvertAttr(const QString& key, const QString& filterName, const Engine* engine)
{
    if (!engine)
        return false;
    return isNeedConvertAttr(
        key, filterName, geometry_detail::attributeMap(engine->CIFQueryAttributesForFilter(filterName)));
}
