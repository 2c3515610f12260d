// What the program's own filters share: their class attributes, their scalar inputs and
// one-time registration.
#pragma once

#include "imaging/CIFilter.h"
#include "imaging/CIFilterConstants.h"
#include "imaging/CIFilterDescription.h"

#include <QVariantMap>

#include <memory>

namespace ownfilters {

// A number input of a filter's own description: scalar, identity 0, with its range used
// for both the limits and the slider.
CIFilterInput scalar(const char* key, const char* displayName, double minimum, double maximum, double defaultValue);

// The same values as a registered input description, which wins over the own one key by key.
QVariantMap registeredScalar(double minimum, double maximum, double defaultValue);

// The class attributes of an own filter: the display name "OV <title>", the still-image,
// interlaced and non-square-pixel categories, and the registered descriptions of inputs
// (input key: description).
QVariantMap classAttributes(const QString& title, const QVariantMap& registeredInputs = {});

// Registers Filter (constructed from its description) under the description's name.
template <class Filter>
bool registerFilter(const CIFilterDescription& description, const QVariantMap& attributes)
{
    auto shared = std::make_shared<const CIFilterDescription>(description);
    return CIFilter::registerFilterName(
        shared->name, [shared](const QString&) { return std::make_unique<Filter>(shared); }, attributes);
}

} // namespace ownfilters
