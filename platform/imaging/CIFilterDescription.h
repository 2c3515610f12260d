// The declarative form of a platform filter: its name, display name, categories, a table
// of its inputs and a build function that makes the output from kernels and from other
// filters' images.
//
// How a filter family declares and registers its filters
// ------------------------------------------------------
// A family is one file in platform/imaging/filters/ (CompositeOperations.cpp, ...). It
// defines one entry point, declared in filters/FilterFamilies.h and called once from
// registerAllFilterFamilies() in filters/FilterFamilies.cpp (add one line to each file for a
// new family; nothing registers itself from a static initialiser):
//
//     #include "imaging/CIFilterDescription.h"
//     #include "imaging/CIFilterRegistry.h"
//     #include "imaging/CIKernel.h"
//     #include "imaging/filters/FilterFamilies.h"
//
//     namespace {
//     struct Exposure { float gain; };
//     void exposureSpan(const CIColorSpan& s, const Exposure& p)
//     {
//         forEachPixel(s, [&](CIPixel c) { return CIPixel{c.r * p.gain, c.g * p.gain, c.b * p.gain, c.a}; });
//     }
//     const CIColorKernel<Exposure> kExposure("exposure", exposureSpan);
//
//     CIImagePtr buildExposure(const CIFilterValues& in)
//     {
//         const CIImagePtr image = in.image(kCIInputImageKey);
//         if (!image)
//             return nullptr;                      // a missing picture gives no output
//         return kExposure.apply(image->extent(), {image}, {float(std::exp2(in.number("inputEV")))});
//     }
//     } // namespace
//
//     void imaging::registerColorAdjustmentFilters(FilterRegistry& registry)
//     {
//         registry.add({
//             .name = "CIExposureAdjust",
//             .displayName = "Exposure Adjust",
//             .categories = {kCICategoryColorAdjustment, kCICategoryVideo, kCICategoryStillImage,
//                            kCICategoryInterlaced, kCICategoryNonSquarePixels,
//                            kCICategoryHighDynamicRange, kCICategoryBuiltIn},
//             .inputs = {CIFilterInput::image(),
//                        CIFilterInput::number("inputEV", "EV", kCIAttributeTypeScalar, 0.0)
//                            .slider(-10, 10).identity(0)},
//             .build = buildExposure,
//         });
//     }
//
// The build function reads inputs through CIFilterValues, which hands out sanitised
// values: numbers are finite and within the declared minimum and maximum, vectors and
// colours have finite components. Each build must still bound its own work (a radius of
// 1e9 must not mean 1e9 iterations). Helpers that other filters use are plain functions,
// never registered filters, so they stay out of the catalogue.
#pragma once

#include "imaging/CIColor.h"
#include "imaging/CIFilterConstants.h"
#include "imaging/CIImage.h"
#include "imaging/CIVector.h"

#include <QStringList>
#include <QTransform>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <vector>

class CIFilter;

// One input of a filter.
struct CIFilterInput {
    QString key;
    QString displayName;
    QString valueClass;       // kCIClass... (the attribute class)
    QString type;             // kCIAttributeType...; empty when the input has none
    QVariant defaultValue;    // invalid when the input has no default (pictures)
    std::optional<double> minimum, maximum, sliderMinimum, sliderMaximum, identityValue;

    static CIFilterInput image(const QString& key = kCIInputImageKey, const QString& displayName = QStringLiteral("Image"));
    static CIFilterInput number(const QString& key, const QString& displayName, const QString& type, double defaultValue);
    static CIFilterInput vector(const QString& key, const QString& displayName, const QString& type,
                                const CIVector& defaultValue);
    static CIFilterInput color(const QString& key, const QString& displayName, const CIColor& defaultValue,
                               const QString& type = kCIAttributeTypeColor);
    static CIFilterInput transform(const QString& key, const QString& displayName, const QTransform& defaultValue);
    static CIFilterInput string(const QString& key, const QString& displayName, const QString& defaultValue);

    // Ranges, chained after the constructor: .min(0).max(100).slider(0, 20).identity(0).
    CIFilterInput min(double v) const;
    CIFilterInput max(double v) const;
    CIFilterInput range(double lo, double hi) const { return min(lo).max(hi); }
    CIFilterInput slider(double lo, double hi) const;
    CIFilterInput identity(double v) const;

    // The input's entry of an attribute dictionary.
    QVariantMap attributes() const;
};

class CIFilterValues;
using CIFilterBuild = CIImagePtr (*)(const CIFilterValues& inputs);

struct CIFilterDescription {
    // Every member has an initialiser, so a declaration may leave any of them out.
    QString name{};          // the platform's filter name, e.g. "CISourceOverCompositing"
    QString displayName{};   // e.g. "Source Over"
    QStringList categories{};
    std::vector<CIFilterInput> inputs{}; // in the order inputKeys answers them
    CIFilterBuild build = nullptr;

    const CIFilterInput* input(const QString& key) const;
};

// The current inputs of a filter, as its build function reads them.
class CIFilterValues {
public:
    CIFilterValues(const CIFilterDescription& description, const QVariantMap& values)
        : m_description(description), m_values(values)
    {
    }

    // The picture set for key, or null.
    CIImagePtr image(const QString& key) const;
    // The number set for key; the default when unset or not finite; within the declared
    // minimum and maximum.
    double number(const QString& key) const;
    // The vector set for key (the default when unset); non-finite components are replaced
    // by the default's (or 0).
    CIVector vector(const QString& key) const;
    CIColor color(const QString& key) const;
    // The transform set for key (the default when unset); CIImage's operations answer the
    // empty image for one that is singular or not finite.
    QTransform transform(const QString& key) const;
    QString string(const QString& key) const;
    // The raw value (invalid when unset).
    QVariant value(const QString& key) const { return m_values.value(key); }

private:
    QVariant valueOrDefault(const QString& key) const;
    const CIFilterDescription& m_description;
    const QVariantMap& m_values;
};
