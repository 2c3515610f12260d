/*
 * Converts between stored values and what a control displays. The simple transformers keep their
 * parameters from construction and map one value at a time. IValueTransformer instead unpacks a
 * selection summary, settles the marker cases, and then applies either a wrapped transformer or a
 * numbered built-in. Its reverse direction takes the bare control value, not a summary map.
 */
#include "ValueTransformers.h"

#include "Geometry.h"

#include <QVariantMap>

#include <cmath>
#include <numbers>

namespace {

// Bool counts as a number, so yes/no values share the numeric path as 0 and 1. A string such as
// "5" does not, although QVariant could convert it.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

constexpr double pi = std::numbers::pi;

} // namespace

namespace BindingMarkers {

QVariant multipleValues()
{
    return QVariant::fromValue(SelectionMarker::MultipleValues);
}

QVariant noSelection()
{
    return QVariant::fromValue(SelectionMarker::NoSelection);
}

QVariant notApplicable()
{
    return QVariant::fromValue(SelectionMarker::NotApplicable);
}

bool isMarker(const QVariant& value)
{
    // Compares the type and attempts no conversion, so a plain integer equal to an enumerator is
    // not taken for a marker.
    return value.metaType() == QMetaType::fromType<SelectionMarker>();
}

} // namespace BindingMarkers

ValueTransformer::~ValueTransformer() = default;

// --- BoolTitleTransformer

BoolTitleTransformer::BoolTitleTransformer(const QString& yesState, const QString& noState)
    : yesState_(yesState)
    , noState_(noState)
{
}

std::shared_ptr<BoolTitleTransformer> BoolTitleTransformer::trasformerWithYesState(const QString& yesState,
                                                                                   const QString& noState)
{
    return std::make_shared<BoolTitleTransformer>(yesState, noState);
}

QVariant BoolTitleTransformer::transformedValue(const QVariant& value) const
{
    if (!isNumber(value))
        return QVariant();
    // Any non-zero number selects the yes title, so 2 does as well as true.
    return value.toDouble() != 0 ? yesState_ : noState_;
}

// --- IsEqualTransformer

IsEqualTransformer::IsEqualTransformer(const QVariant& object)
    : object_(object)
{
}

std::shared_ptr<IsEqualTransformer> IsEqualTransformer::transformerWithObject(const QVariant& object)
{
    return std::make_shared<IsEqualTransformer>(object);
}

QVariant IsEqualTransformer::transformedValue(const QVariant& value) const
{
    return QVariant(value == object_);
}

// --- InStringTransformer

InStringTransformer::InStringTransformer(const QString& format)
    : format_(format)
{
}

std::shared_ptr<InStringTransformer> InStringTransformer::transformerWithFormat(const QString& format)
{
    return std::make_shared<InStringTransformer>(format);
}

QVariant InStringTransformer::transformedValue(const QVariant& value) const
{
    QString filled = format_;
    const QString text = value.toString();
    // The value is put in once, as text: a "%1" inside it is not filled again.
    const qsizetype at = filled.indexOf(QLatin1String("%@")) >= 0 ? filled.indexOf(QLatin1String("%@"))
                                                                   : filled.indexOf(QLatin1String("%1"));
    // Both placeholders are two characters long, hence the fixed length. "%@" wins over "%1", and
    // only its first occurrence is filled: "%@ of %@" with 3 gives "3 of %@".
    if (at >= 0)
        filled.replace(at, 2, text);
    return filled;
}

// --- InArrayTransformer

InArrayTransformer::InArrayTransformer(const QVariantList& array, const QVariant& otherObject)
    : array_(array)
    , otherObject_(otherObject)
{
}

std::shared_ptr<InArrayTransformer> InArrayTransformer::transformerWithArray(const QVariantList& array,
                                                                             const QVariant& otherObject)
{
    return std::make_shared<InArrayTransformer>(array, otherObject);
}

QVariant InArrayTransformer::transformedValue(const QVariant& value) const
{
    return array_.contains(value) ? value : otherObject_;
}

// --- IValueTransformer

IValueTransformer::IValueTransformer(bool alwaysMultiMarker, int transformType)
    : alwaysMultiMarker_(alwaysMultiMarker)
    , transformType_(transformType)
{
}

IValueTransformer::IValueTransformer(bool alwaysMultiMarker, std::shared_ptr<const ValueTransformer> transformer)
    : alwaysMultiMarker_(alwaysMultiMarker)
    , transformer_(std::move(transformer))
{
}

QVariant IValueTransformer::transformedValue(const QVariant& summary) const
{
    // Anything but a map, an invalid variant included, counts as no selection.
    if (summary.typeId() != QMetaType::QVariantMap)
        return BindingMarkers::noSelection();
    const QVariantMap map = summary.toMap();
    const bool several = map.value(QStringLiteral("multipleValue")).toBool();
    // Without the flag, differing values go on with `several` set; the two yes/no transforms use
    // it, the others work on "value" alone.
    if (several && alwaysMultiMarker_)
        return BindingMarkers::multipleValues();
    const QVariant value = map.value(QStringLiteral("value"));
    if (isNumber(value) && !transformer_) {
        const double v = value.toDouble();
        switch (transformType_) {
        case RadiansToDegrees:
            return v / pi * 180;
        case PowerOfTwoStep:
            // Only a positive, finite value has a step; anything else shows nothing.
            if (!(v > 0) || !std::isfinite(v))
                return QVariant();
            // A quarter is step 0, 1 is step 2 and 8 is step 5. Values between powers go to the
            // nearest step: 3 gives log2(12) = 3.58, so step 4, which reverses to 4.
            return static_cast<qint64>(std::llround(std::log2(4 * v)));
        case YesOrSeveral:
            // Compares with exactly 1, and the next case with exactly 0, so a number such as 2 is
            // neither yes nor no.
            return QVariant(several || v == 1);
        case NoOrSeveral:
            return QVariant(several || v == 0);
        case AngleFromTop:
            // Subtracting from a quarter turn moves zero to the top and reverses the direction;
            // the same subtraction undoes it in the reverse method.
            return KQNormalizeMathAngle(pi / 2 - v) / pi * 180;
        default:
            return value;
        }
    }
    if (transformer_)
        return transformer_->transformedValue(value);
    return value;
}

QVariant IValueTransformer::reverseTransformedValue(const QVariant& value) const
{
    if (isNumber(value) && !transformer_) {
        const double v = value.toDouble();
        switch (transformType_) {
        case RadiansToDegrees:
            return KQNormalizeMathAngle(v / 180 * pi);
        case PowerOfTwoStep:
            // The fraction is dropped before the power is taken: 5.7 becomes step 5, and 2^5 / 4 =
            // 8.
            return std::isfinite(v) ? std::pow(2.0, std::trunc(v)) * 0.25 : QVariant();
        case AngleFromTop:
            return KQNormalizeMathAngle(pi / 2 - v / 180 * pi);
        default:
            return value;
        }
    }
    // A wrapped transformer without a reverse of its own inherits the base one, which returns the
    // value as it is.
    if (transformer_)
        return transformer_->reverseTransformedValue(value);
    return value;
}
