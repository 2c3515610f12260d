/*
 * Turns a filter's input table into attribute dictionaries and into the values its build function
 * works with. The factories fill one CIFilterInput each, and the chained setters add limits to
 * copies of it. CIFilterInput::attributes() publishes the result for CIFilter, while
 * CIFilterValues looks up the same entry to find defaults and limits for what the caller stored.
 * Correction happens on reading, so the stored values stay as they were set.
 */
#include "imaging/CIFilterDescription.h"

#include <algorithm>
#include <cmath>

namespace {

// Leaves the limits, slider bounds and identity value unset; the chained setters fill them where a
// filter declares them.
CIFilterInput makeInput(const QString& key, const QString& displayName, const QString& valueClass, const QString& type,
                        const QVariant& defaultValue)
{
    CIFilterInput in;
    in.key = key;
    in.displayName = displayName;
    in.valueClass = valueClass;
    in.type = type;
    in.defaultValue = defaultValue;
    return in;
}

} // namespace

CIFilterInput CIFilterInput::image(const QString& key, const QString& displayName)
{
    // The invalid default keeps the Default entry out of the attributes, so setDefaults leaves
    // pictures alone.
    return makeInput(key, displayName, kCIClassImage, kCIAttributeTypeImage, QVariant());
}

CIFilterInput CIFilterInput::number(const QString& key, const QString& displayName, const QString& type,
                                    double defaultValue)
{
    return makeInput(key, displayName, kCIClassNumber, type, defaultValue);
}

CIFilterInput CIFilterInput::vector(const QString& key, const QString& displayName, const QString& type,
                                    const CIVector& defaultValue)
{
    return makeInput(key, displayName, kCIClassVector, type, QVariant::fromValue(defaultValue));
}

CIFilterInput CIFilterInput::color(const QString& key, const QString& displayName, const CIColor& defaultValue,
                                   const QString& type)
{
    return makeInput(key, displayName, kCIClassColor, type, QVariant::fromValue(defaultValue));
}

CIFilterInput CIFilterInput::transform(const QString& key, const QString& displayName, const QTransform& defaultValue)
{
    return makeInput(key, displayName, kCIClassTransform, kCIAttributeTypeTransform, QVariant::fromValue(defaultValue));
}

CIFilterInput CIFilterInput::string(const QString& key, const QString& displayName, const QString& defaultValue)
{
    // The type is empty, so attributes() gives a string input no Type entry.
    return makeInput(key, displayName, kCIClassString, QString(), defaultValue);
}

CIFilterInput CIFilterInput::min(double v) const
{
    // Works on a copy and returns it, so the original input is unchanged and a call whose result
    // is dropped has no effect. The other range setters do the same.
    CIFilterInput c = *this;
    c.minimum = v;
    return c;
}

CIFilterInput CIFilterInput::max(double v) const
{
    CIFilterInput c = *this;
    c.maximum = v;
    return c;
}

CIFilterInput CIFilterInput::slider(double lo, double hi) const
{
    CIFilterInput c = *this;
    c.sliderMinimum = lo;
    c.sliderMaximum = hi;
    return c;
}

CIFilterInput CIFilterInput::identity(double v) const
{
    CIFilterInput c = *this;
    c.identityValue = v;
    return c;
}

QVariantMap CIFilterInput::attributes() const
{
    QVariantMap a;
    a.insert(kCIAttributeName, key);
    a.insert(kCIAttributeClass, valueClass);
    if (!displayName.isEmpty())
        a.insert(kCIAttributeDisplayName, displayName);
    if (!type.isEmpty())
        a.insert(kCIAttributeType, type);
    if (defaultValue.isValid())
        a.insert(kCIAttributeDefault, defaultValue);
    // Tests whether a limit was declared, not its value, so a minimum of 0 is still published.
    if (minimum)
        a.insert(kCIAttributeMin, *minimum);
    if (maximum)
        a.insert(kCIAttributeMax, *maximum);
    if (sliderMinimum)
        a.insert(kCIAttributeSliderMin, *sliderMinimum);
    if (sliderMaximum)
        a.insert(kCIAttributeSliderMax, *sliderMaximum);
    if (identityValue)
        a.insert(kCIAttributeIdentity, *identityValue);
    return a;
}

// The first input with the key wins. The pointer refers into the inputs vector, so it holds only
// while the description lives and that vector is not changed.
const CIFilterInput* CIFilterDescription::input(const QString& key) const
{
    for (const CIFilterInput& in : inputs)
        if (in.key == key)
            return &in;
    return nullptr;
}

QVariant CIFilterValues::valueOrDefault(const QString& key) const
{
    const QVariant v = m_values.value(key);
    if (v.isValid())
        return v;
    const CIFilterInput* in = m_description.input(key);
    return in ? in->defaultValue : QVariant();
}

CIImagePtr CIFilterValues::image(const QString& key) const
{
    // Has no fallback to a default, so build functions must test for null.
    return m_values.value(key).value<CIImagePtr>();
}

// With default 10, minimum 0 and maximum 100, a stored 250 reads as 100, -5 as 0, and both NaN and
// infinity as 10. A key that is neither declared nor set reads as 0.
double CIFilterValues::number(const QString& key) const
{
    const CIFilterInput* in = m_description.input(key);
    const double fallback = in && in->defaultValue.isValid() ? in->defaultValue.toDouble() : 0.0;
    const QVariant v = m_values.value(key);
    double x = v.isValid() ? v.toDouble() : fallback;
    // Must come before the clamping: comparisons with NaN are false, so std::max and std::min
    // would pass it through. The default is clamped below like any other value.
    if (!std::isfinite(x))
        x = fallback;
    if (in && in->minimum)
        x = std::max(x, *in->minimum);
    if (in && in->maximum)
        x = std::min(x, *in->maximum);
    return x;
}

CIVector CIFilterValues::vector(const QString& key) const
{
    const CIFilterInput* in = m_description.input(key);
    const CIVector fallback = in ? in->defaultValue.value<CIVector>() : CIVector();
    const QVariant v = m_values.value(key);
    if (!v.isValid())
        return fallback;
    const CIVector given = v.value<CIVector>();
    if (given.isFinite())
        return given;
    // Repairs components one by one and keeps the given length: with default (150, 150), a given
    // (NaN, 40) becomes (150, 40).
    std::vector<double> values = given.values();
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!std::isfinite(values[i]))
            values[i] = fallback.valueAtIndex(int(i));
    return CIVector(std::move(values));
}

CIColor CIFilterValues::color(const QString& key) const
{
    const CIFilterInput* in = m_description.input(key);
    const CIColor fallback = in ? in->defaultValue.value<CIColor>() : CIColor();
    const QVariant v = m_values.value(key);
    if (!v.isValid())
        return fallback;
    const CIColor c = v.value<CIColor>();
    if (c.isFinite())
        return c;
    // Replaces just the components that are not finite, so a colour with a NaN red keeps its own
    // green, blue and alpha. Finite values outside 0 to 1 are not clamped here.
    auto pick = [](double value, double other) { return std::isfinite(value) ? value : other; };
    return CIColor(pick(c.red(), fallback.red()), pick(c.green(), fallback.green()), pick(c.blue(), fallback.blue()),
                   pick(c.alpha(), fallback.alpha()));
}

QTransform CIFilterValues::transform(const QString& key) const
{
    // Unlike number, vector and color, this does not check for finite values; a transform that was
    // set is passed on as it is.
    return valueOrDefault(key).value<QTransform>();
}

QString CIFilterValues::string(const QString& key) const
{
    return valueOrDefault(key).toString();
}
