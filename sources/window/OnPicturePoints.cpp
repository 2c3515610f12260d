/*
 * Turns a picked point into the parameter values to store for the current effect, and supplies the
 * points that can be dragged. A pick takes one of two paths: a grabbed point is written to its own
 * input, while any other pick is first brought out of the frame and then given to the composition
 * inputs, the transform, or the centre or point input, in that order. The functions keep no state
 * and change nothing themselves; an empty map tells the caller that there is nothing to store.
 */
#include "OnPicturePoints.h"

#include "imaging/CIVector.h"

#include <QTransform>

#include <cmath>

namespace OnPicturePoints {

namespace {

const QString kType = QStringLiteral("CIAttributeType");
const QString kPosition = QStringLiteral("CIAttributeTypePosition");
const QString kPosition3 = QStringLiteral("CIAttributeTypePosition3");

bool isFinite(const QPointF& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

QString typeOf(const QVariantMap& descriptions, const QString& key)
{
    // Each missing step gives an empty value instead of failing, so an unknown key ends as an
    // empty string that matches neither position type.
    return descriptions.value(key).toMap().value(kType).toString();
}

QVariant vectorOf(const QPointF& point)
{
    return QVariant::fromValue(CIVector { point.x(), point.y() });
}

// The dragged point moves to the pick itself: points are grabbed only while no frame is shown.
QVariantMap draggedPoint(const QPointF& point, const PickContext& context, const CIFAttributes& current)
{
    const QString& key = context.draggedPointKey;
    if (key.isEmpty())
        return {};
    const QString type = typeOf(context.attributeDescriptions, key);
    if (type == kPosition)
        return { { key, vectorOf(point) } };
    if (type == kPosition3) {
        const QVariant old = current.value(key);
        // The components after the second come from the current vector, so without one there is
        // nothing to keep and the drag is dropped.
        if (old.metaType() != QMetaType::fromType<CIVector>())
            return {};
        std::vector<double> values = old.value<CIVector>().values();
        // Guarantees that the two writes below have a place even for a shorter vector. Dragging
        // (10, 20, 5) to (30, 40) gives (30, 40, 5).
        values.resize(std::max<std::size_t>(values.size(), 2));
        values[0] = point.x();
        values[1] = point.y();
        return { { key, QVariant::fromValue(CIVector(std::move(values))) } };
    }
    return {};
}

} // namespace

QVariantMap parametersForPick(const QPointF& point, const PickContext& context, const CIFAttributes& current)
{
    if (!isFinite(point))
        return {};
    if (context.pointingMode == pointingMultiPoint)
        return draggedPoint(point, context, current);

    // Inside a frame the picture is drawn moved and scaled; the pick is brought back into the
    // picture's own coordinates. A frame magnification of 0 (or worse) maps nothing.
    QPointF q = point;
    if (context.frameOrigin) {
        const double factor = context.frameMagnification;
        if (!std::isfinite(factor) || factor <= 0)
            return {};
        // With the origin at (100, 50) and a magnification of 0.5, a pick at (200, 150) becomes
        // (200, 200). The result is tested again because dividing by a tiny factor can overflow.
        q = (point - *context.frameOrigin) / factor;
        if (!isFinite(q))
            return {};
    }

    const double width = context.pictureSize.width();
    const double height = context.pictureSize.height();
    if (context.effectKind == photoEffectQuartzCompositions) {
        // Compositions take their point as fractions of the picture; without a picture there is
        // nothing to take a fraction of.
        if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
            return {};
        // The fractions are not clamped. In a 400 by 200 picture, (100, 50) gives 0.25 and 0.25,
        // and a pick outside the picture gives values below 0 or above 1.
        return { { QStringLiteral("_protocolInput_X"), q.x() / width },
            { QStringLiteral("_protocolInput_Y"), q.y() / height } };
    }

    const QVariantMap& inputs = context.attributeDescriptions;
    if (inputs.contains(QStringLiteral("inputTransform"))) {
        // The transform keeps its linear part and moves so that the picture's centre lands on q.
        const QVariant stored = current.value(QStringLiteral("inputTransform"));
        if (stored.metaType() != QMetaType::fromType<QTransform>())
            return {};
        const QTransform old = stored.value<QTransform>();
        const QTransform linear(old.m11(), old.m12(), old.m21(), old.m22(), 0, 0);
        // The linear part moves the centre too, so the shift is measured from where it lands. With
        // a scale of 2 and a picture of 100 by 60, the centre goes to (100, 60); a pick at (120,
        // 80) then needs a shift of (20, 20).
        const QPointF centre = linear.map(QPointF(width / 2, height / 2));
        const QPointF shift = q - centre;
        return { { QStringLiteral("inputTransform"),
            QVariant::fromValue(
                QTransform(old.m11(), old.m12(), old.m21(), old.m22(), shift.x(), shift.y())) } };
    }
    // The first key present wins, so an effect that has both gets only its inputCenter moved.
    for (const QString& key : { QStringLiteral("inputCenter"), QStringLiteral("inputPoint") })
        if (inputs.contains(key))
            return { { key, vectorOf(q) } };
    return {};
}

QVariantMap pointsOfEffect(const QVariantMap& defaultPoints, const CIFAttributes& current)
{
    QVariantMap points = defaultPoints;
    // The default points decide which keys exist: a current value replaces its default but never
    // adds a point.
    for (auto it = points.begin(); it != points.end(); ++it) {
        const auto value = current.constFind(it.key());
        if (value == current.cend())
            continue;
        // Vectors are turned into plain points for the views; a value of another type is passed on
        // as it is.
        it.value() = value->metaType() == QMetaType::fromType<CIVector>()
            ? QVariant(value->value<CIVector>().CGPointValue())
            : *value;
    }
    return points;
}

QVariantMap defaultPointsForSize(const QVariantMap& attributeDescriptions, const QSizeF& size)
{
    QVariantMap points;
    // For a size of 1000 by 400 the points are (150, 60) and (850, 340).
    for (const auto& [key, share] : { std::pair { QStringLiteral("inputPoint0"), 0.15 },
             std::pair { QStringLiteral("inputPoint1"), 0.85 } })
        if (typeOf(attributeDescriptions, key) == kPosition)
            points.insert(key, vectorOf(QPointF(share * size.width(), share * size.height())));
    return points;
}

} // namespace OnPicturePoints
