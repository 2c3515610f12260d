#pragma once

#include "imaging/CIVector.h"

#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Filter defaults that depend on the picture, from the resource property list
// "LMDefaultParameters": {filter name: {input key (or key + "_max", key + "_radius_max"):
// stored value}}. A stored value is a number; a percentage of the picture's width, height,
// smaller or larger side ("25w%", "25h%", "10m%", "10x%"); a colour name (a string with
// "Color" in it, such as "whiteColor"); an array of numbers and percentages (a vector); or a
// dictionary {"radius", "angle"} (an offset). The list is read once into a store for the
// process and never written.
//
// pictureSize is the size in points of the document's current picture; the empty size when
// there is no document or picture, which makes every percentage 0. Main thread only.
namespace DefaultParameters {

// The defaults of one filter, converted for the picture: a new dictionary, empty when the
// list has no entry for the filter; nothing when the list cannot be read (tried again on the
// next call).
std::optional<QVariantMap> CIFDefaultParametersForFilterName(const QString& name, const QSizeF& pictureSize);

// One percentage: the picture's height, width, smaller or larger side for the endings "h%",
// "w%", "m%" and "x%", times the leading number, divided by 100; 0 for any other string.
float actualValueFromPercents(const QString& text, const QSizeF& pictureSize);

// A vector of the numbers (strings are read as decimal numbers); nothing for an empty array or
// one holding anything else.
std::optional<CIVector> vectorFromNumberArray(const QVariantList& array);

// Whether the stored default of that input depends on the picture's size: a percentage, or an
// array holding one. No while the list has not been read.
bool sizeDependentParameter(const QString& key, const QString& filterName);

// Tests only: forget the store, so that the next call reads the list again.
void forgetStoreForTesting();

} // namespace DefaultParameters
