/*
 * Works out the ranges and starting values of number, colour, vector and transform inputs from up
 * to three sources of different rank. Numbers are written from the weakest source to the
 * strongest, so the last usable one stands, while the other kinds return at the first source that
 * fits. The results depend on the arguments alone, and nothing is kept between calls.
 */
#include "ParameterSeeding.h"

#include "AffineTransformRecord.h"
#include "Geometry.h"

#include "imaging/CIColor.h"
#include "imaging/CIVector.h"

#include <QColor>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace {

const QString kMin = QStringLiteral("CIAttributeMin");
const QString kMax = QStringLiteral("CIAttributeMax");
const QString kSliderMin = QStringLiteral("CIAttributeSliderMin");
const QString kSliderMax = QStringLiteral("CIAttributeSliderMax");
const QString kDefault = QStringLiteral("CIAttributeDefault");

// A finite number held by the value, else nothing.
std::optional<double> numberIn(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Infinity and NaN count as missing, so the caller falls back to its next source instead of
    // passing them to a slider.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<double> numberIn(const QVariantMap& map, const QString& key)
{
    return map.contains(key) ? numberIn(map.value(key)) : std::nullopt;
}

} // namespace

NumericRowSetup numericRowSetup(const QString& key, const QVariantMap& attribute,
    std::optional<double> filterMaxValue, const QVariantMap& documentDefaults, const QVariant& remembered)
{
    NumericRowSetup row;
    const auto min = numberIn(attribute, kMin);
    const auto max = numberIn(attribute, kMax);
    // The hard limit goes before the slider limit, and the fixed number serves only when the
    // attribute has neither.
    row.sliderMin = min.value_or(numberIn(attribute, kSliderMin).value_or(0));
    row.sliderMax = max.value_or(numberIn(attribute, kSliderMax).value_or(360));
    if (max) {
        row.stepperMin = min.value_or(0);
        row.stepperMax = *max;
    } else {
        row.stepperMin = numberIn(attribute, kSliderMin).value_or(0);
        row.stepperMax = numberIn(attribute, kSliderMax).value_or(0);
    }
    if (filterMaxValue) {
        row.sliderMax = *filterMaxValue;
        row.stepperMax = *filterMaxValue;
    }
    // Taken before the document maximum is applied, so that maximum changes the range but not the
    // step. Limits of -100 and 100 give (100 + 100) / 10 = 20.
    row.increment = (std::fabs(row.stepperMin) + std::fabs(row.stepperMax)) / 10;
    if (const auto documentMax = numberIn(documentDefaults, key + QStringLiteral("_max"))) {
        row.sliderMax = static_cast<float>(*documentMax);
        row.stepperMax = *documentMax;
    }
    // Weakest source first: each later assignment happens only when its source holds a finite
    // number, so an unusable remembered value leaves the document's in place.
    row.value = numberIn(attribute, kDefault).value_or(0);
    if (const auto documentValue = numberIn(documentDefaults, key))
        row.value = *documentValue;
    if (const auto rememberedValue = numberIn(remembered))
        row.value = *rememberedValue;
    return row;
}

QVariant seededColor(
    const QVariantMap& attribute, const QVariant& documentDefault, const QVariant& remembered)
{
    // The list order is the precedence. A candidate of any type but the two tested is passed over,
    // so remembered text does not block a document colour.
    for (const QVariant& candidate : { remembered, documentDefault, attribute.value(kDefault) }) {
        if (candidate.metaType() == QMetaType::fromType<CIColor>())
            return candidate;
        if (candidate.metaType() == QMetaType::fromType<QColor>())
            return QVariant::fromValue(CIColor::fromQColor(candidate.value<QColor>()));
    }
    return QVariant::fromValue(CIColor(1, 1, 1, 1));
}

QVariant seededVector(
    const QVariantMap& attribute, const QVariant& documentDefault, const QVariant& remembered, bool polar)
{
    if (remembered.isValid()) {
        if (remembered.metaType() == QMetaType::fromType<QPointF>()) {
            const QPointF point = remembered.toPointF();
            return QVariant::fromValue(CIVector { point.x(), point.y() });
        }
        return remembered;
    }
    if (documentDefault.isValid()) {
        // Only the document default is converted from polar form. Remembered values and the
        // attribute default are returned without conversion, so they must already be cartesian.
        if (polar && documentDefault.canConvert<CIVector>())
            return QVariant::fromValue(decartFromPolar(documentDefault.value<CIVector>()));
        return documentDefault;
    }
    return attribute.value(kDefault);
}

QVariant seededTransform(
    const QVariantMap& attribute, const QVariant& documentDefault, const QVariant& remembered)
{
    if (remembered.isValid())
        return remembered;
    // Only a map is decoded into a transform; a document default of any other type is ignored in
    // favour of the attribute default.
    if (documentDefault.metaType() == QMetaType::fromType<QVariantMap>()) {
        NormalAffineTransformParams params;
        clearNormalAffineTransformParams(&params);
        normalAffineTransformParamsFromDict(&params, documentDefault.toMap());
        return QVariant::fromValue(affineTransformFromNormalAffineTransformParams(params));
    }
    return attribute.value(kDefault);
}

double clampedValue(double value, double low, double high)
{
    if (std::isnan(value))
        return low;
    // std::clamp is undefined when the upper bound lies below the lower one, so this test has to
    // come first.
    if (high < low)
        return value;
    return std::clamp(value, low, high);
}
