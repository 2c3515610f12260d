/*
 * Supplies a filter's attribute descriptions, corrected for two filters and untouched for the
 * rest. The filter's name picks the correction, and the corrected copy stays in a single
 * process-wide slot for repeated runs of that filter. The slot has no lock, so calls must stay on
 * one thread.
 */
#include "CIFilterAdditions.h"

#include "imaging/CIFilterConstants.h"
#include "imaging/CIVector.h"

#include <optional>

namespace {

const QString colorCrossPolynomial = QStringLiteral("CIColorCrossPolynomial");
const QString vignette = QStringLiteral("CIVignette");

// The corrected dictionary made last, recognised by its own filter name.
std::optional<QVariantMap>& correctedCache()
{
    static std::optional<QVariantMap> cache;
    return cache;
}

QVariantMap withRectangleVectors(QVariantMap attributes)
{
    // Entries that aren't maps, such as the filter's name, are passed over, as are vectors that
    // already have a type.
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap entry = it.value().toMap();
        if (entry.value(kCIAttributeClass).toString() != kCIClassVector || entry.contains(kCIAttributeType))
            continue;
        entry.insert(kCIAttributeType, kCIAttributeTypeRectangle);
        entry.insert(kCIAttributeDefault, QVariant::fromValue(CIVector{0, 1, 0, 0}));
        it.value() = entry;
    }
    return attributes;
}

QVariantMap withWideIntensity(QVariantMap attributes)
{
    // Widens both the allowed range and the slider to -10 through 10; the default stays as it was.
    const QString key = QStringLiteral("inputIntensity");
    if (!attributes.contains(key))
        return attributes;
    QVariantMap entry = attributes.value(key).toMap();
    entry.insert(kCIAttributeMin, -10.0f);
    entry.insert(kCIAttributeMax, 10.0f);
    entry.insert(kCIAttributeSliderMin, -10.0f);
    entry.insert(kCIAttributeSliderMax, 10.0f);
    attributes.insert(key, entry);
    return attributes;
}

} // namespace

namespace lumitrope {

QVariantMap fixedAttributes(const CIFilter& filter)
{
    const QVariantMap attributes = filter.attributes();
    const QString name = attributes.value(kCIAttributeFilterName).toString();
    std::optional<QVariantMap>& cache = correctedCache();
    if (name != colorCrossPolynomial && name != vignette) {
        // Empties the slot, so going from vignette to another filter and back builds the
        // correction again.
        cache.reset();
        return attributes;
    }
    // This works because both corrections leave the filter name in the dictionary alone.
    if (cache && cache->value(kCIAttributeFilterName).toString() == name)
        return *cache;
    cache = name == vignette ? withWideIntensity(attributes) : withRectangleVectors(attributes);
    return *cache;
}

} // namespace lumitrope
