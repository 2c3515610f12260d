// Edits of the inputs shown in parts: one field of an affine transform (the transformed
// picture centre, scale, angle, stretch, skew) and the radius or angle of an offset.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "AffineTransformRecord.h"
#include "DrawingAdditions.h"
#include "Geometry.h"

#include "imaging/CIVector.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/Stepper.h"

#include <QTransform>

#include <cmath>

namespace {

// The number a part control shows; nothing for text that holds none.
std::optional<double> controlValue(const QObject* sender)
{
    if (const auto* slider = qobject_cast<const DoubleSlider*>(sender))
        return slider->doubleValue();
    if (const auto* stepper = qobject_cast<const Stepper*>(sender))
        return stepper->doubleValue();
    if (const auto* field = qobject_cast<const FormattedNumberField*>(sender))
        return field->number();
    return std::nullopt;
}

// Signals stay blocked until the function returns, so a value set from code does not look like a
// fresh edit by the user and start a handler again. A control of another type is left alone.
void showValue(QObject* control, double value)
{
    const QSignalBlocker blocker(control);
    if (auto* slider = qobject_cast<DoubleSlider*>(control))
        slider->setDoubleValue(value);
    else if (auto* stepper = qobject_cast<Stepper*>(control))
        stepper->setDoubleValue(value);
    else if (auto* field = qobject_cast<FormattedNumberField*>(control))
        field->setDoubleValue(value);
}

// The transform with its linear part `linear` whose picture centre lands on `centre`.
QTransform aboutCentre(const QTransform& linear, const QPointF& centre, const QSizeF& size)
{
    // The old offset is dropped first, so that the mapped centre measures the linear part alone.
    // With a plain doubling and a 100 by 50 picture, the centre (50, 25) maps to (100, 50); to
    // keep it at (50, 25) the offset becomes (-50, -25).
    const QTransform plain(linear.m11(), linear.m12(), linear.m21(), linear.m22(), 0, 0);
    const QPointF mapped = plain.map(QPointF(size.width() / 2, size.height() / 2));
    return QTransform(
        plain.m11(), plain.m12(), plain.m21(), plain.m22(), centre.x() - mapped.x(), centre.y() - mapped.y());
}

} // namespace

// The control's key is a pair: the input's name and the name of one field. The stored matrix is
// split into fields, one is replaced, and the matrix is built again around a picture centre.
// Without a usable key, parameter set or finite value, nothing is stored or redrawn.
void CEWindowController::changeFilterTransformControl(QObject* sender)
{
    const QVariantList key = sender ? sender->property("representedObject").toList() : QVariantList();
    if (key.size() != 2 || !CIFAttributes_)
        return;
    const QString input = key[0].toString();
    const QString field = key[1].toString();
    const std::optional<double> value = controlValue(sender);
    if (!value || !std::isfinite(*value))
        return;
    // Without a stored transform the edit starts from the identity, never from a
    // transform that flattens the picture.
    const QVariant stored = CIFAttributes_->value(input);
    const QTransform transform
        = stored.metaType() == QMetaType::fromType<QTransform>() ? stored.value<QTransform>() : QTransform();
    // The first four slots are scale, angle, stretch and skew. The name list below must keep the
    // same order, because an index into it is used as an index into this array.
    double fields[6] = {};
    transform_to_standard_fields(
        transform, &fields[0], &fields[1], &fields[2], &fields[3], &fields[4], &fields[5]);
    const QSizeF size = srcImage_ ? srcImage_->size() : QSizeF();
    QPointF centre = LMAdditional::centerForImageSize(transform, size);

    QTransform result;
    // tX and tY set the place of the picture centre, not the matrix offset, so the linear part is
    // kept.
    if (field == QLatin1String("tX") || field == QLatin1String("tY")) {
        (field == QLatin1String("tX") ? centre.rx() : centre.ry()) = *value;
        result = aboutCentre(transform, centre, size);
    } else {
        const QStringList names { QStringLiteral("scale"), QStringLiteral("angle"), QStringLiteral("stretch"),
            QStringLiteral("skew") };
        const qsizetype index = names.indexOf(field);
        if (index >= 0)
            fields[index] = *value;
        // The centre was measured before the edit, so the picture scales or turns in place and not
        // about the origin.
        result = aboutCentre(
            standard_fields_to_transform(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]),
            centre, size);
    }
    CIFAttributes_->insert(input, QVariant::fromValue(result));
    bHideFilterEffect_ = false;
    applyCurrentFilter();
    refreshMainPicture();
}

// The input is stored as x and y but edited as radius and angle, so each edit converts to polar,
// replaces one part and converts back. An edit that cannot be used stores nothing but still
// redraws the picture.
void CEWindowController::changeFilterOffsetControl(QObject* sender)
{
    const QVariantList key = sender ? sender->property("representedObject").toList() : QVariantList();
    const std::optional<double> value = controlValue(sender);
    if (key.size() != 2 || !CIFAttributes_ || !value || !std::isfinite(*value)) {
        refreshMainPicture();
        return;
    }
    const QString input = key[0].toString();
    const QString part = key[1].toString();
    const CIFAttributesPtr remembered = rememberedAttributes(CIFFilterName_);
    const QVariant old
        = remembered && remembered->contains(input) ? remembered->value(input) : CIFAttributes_->value(input);
    // X carries the radius and Y the angle. A stored (3, 4) has radius 5; entering 10 keeps the
    // angle and gives (6, 8).
    CIVector polar = polarFromDecart(old.value<CIVector>());
    const bool known = part == QLatin1String("radius") || part == QLatin1String("angle");
    if (part == QLatin1String("radius"))
        polar = CIVector { *value, polar.Y() };
    else if (part == QLatin1String("angle"))
        polar = CIVector { polar.X(), *value };
    const QVariant offset = QVariant::fromValue(decartFromPolar(polar));
    CIFAttributes_->insert(input, offset);
    if (known && remembered)
        remembered->insert(input, offset);

    // The other controls of the same part show the new value at once.
    for (QWidget* child :
        ui_->filterGeneratedControlsView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Controls of one part carry equal key pairs, which is how they find each other. The
        // sender is skipped, so text being typed is not rewritten.
        if (child == sender || child->property("representedObject").toList() != key)
            continue;
        if (qobject_cast<DoubleSlider*>(child) || qobject_cast<Stepper*>(child)
            || qobject_cast<FormattedNumberField*>(child))
            showValue(child, *value);
    }
    bHideFilterEffect_ = false;
    applyCurrentFilter();
    refreshMainPicture();
}
