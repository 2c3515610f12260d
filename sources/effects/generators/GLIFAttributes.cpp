/*
 * Turns a generator's input table into key lists, descriptions and defaults, and reads typed
 * values back out of attribute dictionaries. The number readers begin with finiteNumber, which
 * accepts or rejects the stored value; the integer and real ones then look up the key and pin the
 * result to its declared range. A rejected value comes back as nothing, which leaves the fallback
 * to the caller. No state is kept between calls.
 */
#include "GLIFAttributes.h"

#include "GLIFColorScheme.h"

#include <QMetaType>

#include <cmath>

namespace {

// Booleans count as numbers, which lets equal() match true with 1. Strings do not: finiteNumber
// admits them by a test of its own, and equal() does not compare them by numeric value.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A finite number held by the value (numbers, and strings that read as numbers).
std::optional<double> finiteNumber(const QVariant& value)
{
    // QVariant also converts other types, such as byte arrays, to double. Testing the type first
    // keeps those out.
    if (!isNumber(value) && value.typeId() != QMetaType::QString)
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A string such as "inf" converts successfully, so finiteness needs its own test.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// The integer case drops the fraction, so 2.9 becomes 2, and the number has to fit an int.
QVariant typedNumber(GLIFInput::Kind kind, double number)
{
    switch (kind) {
    case GLIFInput::Kind::Integer: return QVariant::fromValue(static_cast<int>(number));
    case GLIFInput::Kind::Boolean: return QVariant::fromValue(number != 0.0);
    default: return QVariant::fromValue(number);
    }
}

} // namespace

namespace GLIFAttributes {

QStringList inputKeys(GLIFInputTable inputs)
{
    QStringList keys;
    keys.reserve(static_cast<qsizetype>(inputs.size()));
    for (const GLIFInput& input : inputs)
        keys << QString::fromLatin1(input.key);
    return keys;
}

QVariantMap description(GLIFInputTable inputs)
{
    QVariantMap result;
    for (const GLIFInput& input : inputs) {
        if (input.described == GLIFInput::Described::No)
            continue;
        // An input described as Empty keeps this entry unfilled but still appears under its key.
        // The result is sorted by key, not in table order.
        QVariantMap entry;
        if (input.described == GLIFInput::Described::Fully) {
            if (input.kind == GLIFInput::Kind::Colour) {
                entry.insert(GLIFKey::defValue, QColor::fromRgba(input.defaultColour));
            } else {
                entry.insert(GLIFKey::minValue, typedNumber(input.kind, input.minimum));
                entry.insert(GLIFKey::maxValue, typedNumber(input.kind, input.maximum));
                // Without the realDefault case, an integer input with a default of 0.5 would be
                // described with 0.
                entry.insert(GLIFKey::defValue, input.realDefault ? QVariant::fromValue(input.defaultValue)
                                                                  : typedNumber(input.kind, input.defaultValue));
            }
        }
        result.insert(QString::fromLatin1(input.key), entry);
    }
    return result;
}

QVariantMap defaults(const QVariantMap& description)
{
    QVariantMap result;
    for (auto i = description.cbegin(); i != description.cend(); ++i) {
        const QVariantMap entry = i.value().toMap();
        // Inputs described as Empty have no default value and are left out of the result.
        if (entry.contains(GLIFKey::defValue))
            result.insert(i.key(), entry.value(GLIFKey::defValue));
    }
    return result;
}

// The first match wins. The pointer leads into the table's own storage, so it is valid no longer
// than that array.
const GLIFInput* find(GLIFInputTable inputs, const QString& key)
{
    for (const GLIFInput& input : inputs)
        if (key == QLatin1String(input.key))
            return &input;
    return nullptr;
}

namespace {

double pinnedToDeclaredRange(double number, const GLIFInput* input)
{
    // Inputs not fully described may have left both limits at 0, and pinning to those would turn
    // any number into 0.
    if (!input || input->described != GLIFInput::Described::Fully || input->kind == GLIFInput::Kind::Colour)
        return number;
    if (number < input->minimum)
        return input->minimum;
    return number > input->maximum ? input->maximum : number;
}

} // namespace

std::optional<std::int64_t> integerValue(const QVariantMap& attributes, const QString& key,
                                         GLIFInputTable inputs)
{
    const auto number = finiteNumber(attributes.value(key));
    if (!number)
        return std::nullopt;
    // Truncate first, as the integer reading of a real number does, then pin.
    const double whole = static_cast<double>(truncToInt64(*number));
    // With a range of 1 to 10, 0.9 becomes 0 and then 1, while 12.5 becomes 12 and then 10.
    return truncToInt64(pinnedToDeclaredRange(whole, find(inputs, key)));
}

std::optional<double> doubleValue(const QVariantMap& attributes, const QString& key,
                                  GLIFInputTable inputs)
{
    const auto number = finiteNumber(attributes.value(key));
    if (!number)
        return std::nullopt;
    return pinnedToDeclaredRange(*number, find(inputs, key));
}

std::optional<bool> boolValue(const QVariantMap& attributes, const QString& key)
{
    const auto number = finiteNumber(attributes.value(key));
    if (!number)
        return std::nullopt;
    // Any number but 0 is true, so the string "0.5" gives true, while the string "true" is no
    // number and gives nothing.
    return *number != 0.0;
}

std::optional<QColor> colorValue(const QVariantMap& attributes, const QString& key)
{
    const QVariant value = attributes.value(key);
    // The type has to match exactly: a colour name held as a string is rejected, not converted.
    if (value.typeId() != QMetaType::QColor)
        return std::nullopt;
    const QColor colour = value.value<QColor>();
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

bool equal(const QVariantMap& a, const QVariantMap& b)
{
    if (a.size() != b.size())
        return false;
    // Both maps iterate in key order, so with equal sizes they can be walked in step, and the
    // first differing key shows that the key sets differ.
    for (auto i = a.cbegin(), j = b.cbegin(); i != a.cend(); ++i, ++j) {
        if (i.key() != j.key())
            return false;
        const QVariant& x = i.value();
        const QVariant& y = j.value();
        if (isNumber(x) && isNumber(y)) {
            if (x.toDouble() != y.toDouble())
                return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

} // namespace GLIFAttributes
