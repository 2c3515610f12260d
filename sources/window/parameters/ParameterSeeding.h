#pragma once

#include <QTransform>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class ICoreImageFilter;

// Starting values and ranges of an effect's inputs on a fixed panel layout. The order of
// precedence is always the same: the value remembered for the effect, then the document
// default (the default-parameter list for the current picture), then the default of the
// input's attribute description.

// The ranges and the starting value of one numeric row.
struct NumericRowSetup {
    double sliderMin = 0, sliderMax = 360;
    double stepperMin = 0, stepperMax = 0, increment = 0;
    double value = 0;
};

// `attribute` is the input's attribute description; `filterMaxValue` the descriptor's
// maximum for its first row (only passed for row 0); `documentDefaults` may be empty.
NumericRowSetup numericRowSetup(const QString& key, const QVariantMap& attribute,
    std::optional<double> filterMaxValue, const QVariantMap& documentDefaults, const QVariant& remembered);

// A colour input's value as an engine colour (CIColor): remembered (a QColor or a CIColor),
// else the document default, else the attribute default, else opaque white.
QVariant seededColor(
    const QVariantMap& attribute, const QVariant& documentDefault, const QVariant& remembered);

// A vector input's value (invalid when none is found). A remembered point becomes a vector;
// with `polar` a document default is (radius, angle) and becomes its cartesian form.
QVariant seededVector(
    const QVariantMap& attribute, const QVariant& documentDefault, const QVariant& remembered, bool polar);

// A transform input's value: remembered, else the document default {"scale", "angle",
// "stretch", "skew", "tx", "ty"}, else the attribute default (invalid when none).
QVariant seededTransform(
    const QVariantMap& attribute, const QVariant& documentDefault, const QVariant& remembered);

// The value clamped into [low, high] (a reversed range leaves the value as it is); NaN
// becomes `low`.
double clampedValue(double value, double low, double high);
