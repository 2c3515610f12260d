/*
 * Converts offsets between cartesian and polar form, builds and turns plane shapes, and decides
 * which filter inputs take the polar form. A CIVector carries either form: X is the horizontal
 * offset or the radius, Y the vertical offset or the angle in radians. No function keeps state, so
 * they can be called in any order.
 */
#include "Geometry.h"

#include <cmath>

void decart_to_polar(double x, double y, double* radius, double* angle)
{
    if (radius)
        *radius = std::hypot(x, y);
    if (angle)
        *angle = std::atan2(y, x);
}

CIVector polarFromDecart(const CIVector& cartesian)
{
    double radius = 0, angle = 0;
    decart_to_polar(cartesian.X(), cartesian.Y(), &radius, &angle);
    return CIVector{radius, angle};
}

CIVector decartFromPolar(const CIVector& polar)
{
    const double radius = polar.X(), angle = polar.Y();
    return CIVector{radius * std::cos(angle), radius * std::sin(angle)};
}

void rotatePoint(double* x, double* y, double angle, double cx, double cy)
{
    if (!x || !y)
        return;
    const double c = std::cos(angle), s = std::sin(angle);
    // Both offsets are taken before either output is written, because the new y still needs the
    // old x.
    const double dx = *x - cx, dy = *y - cy;
    *x = cx + dx * c - dy * s;
    *y = cy + dy * c + dx * s;
}

QPointF centerRect(const QRectF& rect)
{
    return { rect.x() + rect.width() * 0.5, rect.y() + rect.height() * 0.5 };
}

QRectF makeRectByCenterAndSize(const QPointF& center, const QSizeF& size)
{
    return { center.x() - size.width() * 0.5, center.y() - size.height() * 0.5, size.width(), size.height() };
}

QPainterPath bezierPathWithRoundedCorner(const QRectF& rect, double r)
{
    const double x = rect.x(), y = rect.y();
    const double x1 = x + rect.width(), y1 = y + rect.height();
    QPainterPath path;
    path.moveTo(x + r, y1);
    path.lineTo(x1 - r, y1);
    // Both control points sit on the corner itself, so the curve hugs it more closely than a
    // circular arc: with r = 8 its middle lies 1 unit from each edge, against about 2.3 for the
    // arc.
    path.cubicTo(x1, y1, x1, y1, x1, y1 - r);
    path.lineTo(x1, y + r);
    path.cubicTo(x1, y, x1, y, x1 - r, y);
    path.lineTo(x + r, y);
    path.cubicTo(x, y, x, y, x, y + r);
    path.lineTo(x, y1 - r);
    path.cubicTo(x, y1, x, y1, x + r, y1);
    return path;
}

double KQNormalizeMathAngle(double a)
{
    constexpr double fullTurn = 2.0 * M_PI;
    if (!std::isfinite(a) || a == 0.0)
        return 0.0; // also turns −0 into 0
    if (a > 0.0 && a < fullTurn)
        return a;
    // modf keeps the sign of its argument and puts the whole turns into a, which is not needed
    // again. For −π/2 the fraction is −0.25, raised to 0.75, which gives 3π/2.
    double f = std::modf(a / fullTurn, &a);
    if (f < 0.0)
        f += 1.0;
    const double normal = f * fullTurn;
    // A whole number of turns gives −0 for a negative angle, and a fraction just below 1
    // can round up to a full turn: both are 0.
    return (normal > 0.0 && normal < fullTurn) ? normal : 0.0;
}

bool isNeedConvertAttr(const QString& key, const QString& filterName, const QVariantMap& filterAttributes)
{
    const auto description = filterAttributes.constFind(key);
    if (description == filterAttributes.constEnd())
        return false;
    if (description->toMap().value(QStringLiteral("CIAttributeType")).toString()
        != QLatin1String("CIAttributeTypeOffset"))
        return false;
    return filterName == QLatin1String("CIDisintegrateWithMaskTransition")
        || filterName == QLatin1String("CINinePartStretched")
        || filterName == QLatin1String("CINinePartTiled");
}
