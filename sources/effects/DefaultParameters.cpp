/*
 * Turns stored filter defaults into values that fit a given picture. The property list is read on
 * demand into one store shared by the process; table() fills it, and each conversion works on a
 * copy, so the store keeps the raw percentages. sizeDependentParameter relies on that, since it
 * inspects the stored text rather than converted numbers, and it answers usefully only after
 * CIFDefaultParametersForFilterName has caused a successful read.
 */
#include "DefaultParameters.h"

#include "ColorNames.h"

#include "foundation/PropertyList.h"
#include "foundation/ResourceLocator.h"

#include <QColor>
#include <QDebug>
#include <QRegularExpression>

namespace DefaultParameters {

namespace {

// Kept apart from table() so that sizeDependentParameter can look at the store without causing a
// read. An empty optional means not read yet, which differs from a list that was read and has no
// entries.
std::optional<QVariantMap>& store()
{
    static std::optional<QVariantMap> table;
    return table;
}

const QVariantMap* table()
{
    // The store is filled only after a successful read, so each failure leaves it empty and the
    // next call tries again. The pointer handed out refers into the store and must not be used
    // after forgetStoreForTesting.
    std::optional<QVariantMap>& s = store();
    if (!s) {
        const QString path = ResourceLocator::pathForResource(QStringLiteral("LMDefaultParameters"), QStringLiteral("plist"));
        if (path.isEmpty())
            return nullptr;
        QString error;
        const QVariant list = PropertyList::readFile(path, &error);
        if (list.typeId() != QMetaType::QVariantMap) {
            qWarning().noquote() << QStringLiteral("The default parameters cannot be read: %1").arg(error);
            return nullptr;
        }
        s = list.toMap();
    }
    return &*s;
}

bool isPercentage(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && value.toString().endsWith(QLatin1Char('%'));
}

// The number a string begins with (after blanks), read in the C locale; 0 when none.
double leadingNumber(const QString& text)
{
    // Letters after the number are ignored, so "25w%" gives 25 and "-12.5h%" gives -12.5. An
    // exponent counts only when digits follow the e.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

// A percentage string becomes its number; anything else stays.
QVariant converted(const QVariant& value, const QSizeF& pictureSize)
{
    return isPercentage(value) ? QVariant(actualValueFromPercents(value.toString(), pictureSize)) : value;
}

// Float must be in this list because converted() stores percentages as float. Booleans count as
// numbers too, true becoming 1. Strings are left out, as vectorFromNumberArray parses them itself.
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

} // namespace

std::optional<QVariantMap> CIFDefaultParametersForFilterName(const QString& name, const QSizeF& pictureSize)
{
    const QVariantMap* defaults = table();
    if (!defaults)
        return std::nullopt;
    // The map shares its data with the store until the non-const begin() below detaches it, so the
    // writes in the loop do not reach the store. An unknown filter gives an empty map.
    QVariantMap result = defaults->value(name).toMap();
    for (auto it = result.begin(); it != result.end(); ++it) {
        const QVariant value = it.value();
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            // The percent sign is tested before the colour name. A string that is neither, or
            // whose colour is not valid, stays a string.
            if (text.endsWith(QLatin1Char('%'))) {
                it.value() = actualValueFromPercents(text, pictureSize);
            } else if (text.contains(QLatin1String("Color"), Qt::CaseInsensitive)) {
                const QColor colour = LMAdditional::colorFromString(text);
                if (colour.isValid())
                    it.value() = colour;
            }
        } else if (value.typeId() == QMetaType::QVariantList && !value.toList().isEmpty()) {
            // Percentages must be converted before the vector is built, because
            // vectorFromNumberArray reads only the leading number. For an 800 by 600 picture
            // {"50w%", "50h%"} becomes (400, 300); unconverted it would become (50, 50).
            QVariantList elements = value.toList();
            for (QVariant& element : elements)
                element = converted(element, pictureSize);
            // An array the list should not hold (one with other kinds of elements) stays as it is.
            if (const std::optional<CIVector> vector = vectorFromNumberArray(elements))
                it.value() = QVariant::fromValue(*vector);
        } else if (value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap offset = value.toMap();
            const QString radius = QStringLiteral("radius"), angle = QStringLiteral("angle");
            // Both keys are required, otherwise the dictionary stays as it is. The vector holds
            // the radius first, then the angle: "10m%" and 0 give (60, 0) for an 800 by 600
            // picture.
            if (offset.contains(radius) && offset.contains(angle)) {
                if (const std::optional<CIVector> vector = vectorFromNumberArray(
                        {converted(offset.value(radius), pictureSize), converted(offset.value(angle), pictureSize)}))
                    it.value() = QVariant::fromValue(*vector);
            }
        }
    }
    return result;
}

float actualValueFromPercents(const QString& text, const QSizeF& pictureSize)
{
    // A default-constructed QSizeF is -1 by -1 and not valid, so without this test it would give
    // small negative results instead of 0.
    const double width = pictureSize.isValid() ? pictureSize.width() : 0.0;
    const double height = pictureSize.isValid() ? pictureSize.height() : 0.0;
    const float number = float(leadingNumber(text));
    if (text.endsWith(QLatin1String("h%")))
        return float(height / 100.0 * number);
    if (text.endsWith(QLatin1String("w%")))
        return float(width / 100.0 * number);
    if (text.endsWith(QLatin1String("m%")))
        return float(std::min(width, height)) / 100.0f * number;
    if (text.endsWith(QLatin1String("x%")))
        return float(std::max(width, height)) / 100.0f * number;
    // A percentage without a side letter, such as "25%", ends here. The endings are matched in
    // lower case only.
    return 0.0f;
}

std::optional<CIVector> vectorFromNumberArray(const QVariantList& array)
{
    if (array.isEmpty())
        return std::nullopt;
    std::vector<double> values;
    values.reserve(std::size_t(array.size()));
    // One element of another kind rejects the whole array, whereas a string without a leading
    // number is accepted as 0.
    for (const QVariant& element : array) {
        if (isNumber(element))
            values.push_back(element.toDouble());
        else if (element.typeId() == QMetaType::QString)
            values.push_back(leadingNumber(element.toString()));
        else
            return std::nullopt;
    }
    return CIVector(std::move(values));
}

bool sizeDependentParameter(const QString& key, const QString& filterName)
{
    const std::optional<QVariantMap>& s = store();
    if (!s)
        return false;
    const QVariant stored = s->value(filterName).toMap().value(key);
    if (isPercentage(stored))
        return true;
    if (stored.typeId() == QMetaType::QVariantList) {
        const QVariantList elements = stored.toList();
        return std::any_of(elements.cbegin(), elements.cend(), isPercentage);
    }
    return false;
}

void forgetStoreForTesting()
{
    store().reset();
}

} // namespace DefaultParameters
