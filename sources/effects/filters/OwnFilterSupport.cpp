/*
 * Builds the input descriptions and class attributes that a filter passes to registerFilter, as
 * plain values with no state kept between calls.
 */
#include "OwnFilterSupport.h"

namespace ownfilters {

CIFilterInput scalar(const char* key, const char* displayName, double minimum, double maximum, double defaultValue)
{
    // Identity stays 0 even outside the range, as for a cell size of 4 to 64; the texts are read
    // as Latin-1.
    return CIFilterInput::number(QLatin1String(key), QLatin1String(displayName), kCIAttributeTypeScalar, defaultValue)
        .range(minimum, maximum)
        .slider(minimum, maximum)
        .identity(0);
}

QVariantMap registeredScalar(double minimum, double maximum, double defaultValue)
{
    return {{kCIAttributeClass, kCIClassNumber},  {kCIAttributeType, kCIAttributeTypeScalar},
            {kCIAttributeMin, minimum},           {kCIAttributeMax, maximum},
            {kCIAttributeSliderMin, minimum},     {kCIAttributeSliderMax, maximum},
            {kCIAttributeDefault, defaultValue},  {kCIAttributeIdentity, 0.0}};
}

QVariantMap classAttributes(const QString& title, const QVariantMap& registeredInputs)
{
    // Inputs go in first, so the two class attributes inserted below replace any entry under the
    // same key.
    QVariantMap attributes = registeredInputs;
    attributes.insert(kCIAttributeFilterDisplayName, QStringLiteral("%1 %2").arg(QStringLiteral("OV"), title));
    attributes.insert(kCIAttributeFilterCategories,
                      QStringList{kCICategoryStillImage, kCICategoryInterlaced, kCICategoryNonSquarePixels});
    return attributes;
}

} // namespace ownfilters
