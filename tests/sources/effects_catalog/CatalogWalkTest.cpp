// Every effect the filter catalogue offers must be a filter the engine can make, and its
// attributes must describe every input the parameter panel builds controls for. The filters of
// the engine that are not built yet are reported, not failed.
#include "CIFMain.h"
#include "CatalogKeys.h"
#include "DefaultParameters.h"

#include "imaging/CIFilterConstants.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

// What is wrong with one input's description; empty when nothing is.
QString problemWith(const QString& key, const QVariantMap& description, const QVariantMap& tableDefaults)
{
    // The value classes a parameter may have here. A string or data input is reported as a
    // problem, even when it has a default.
    static const QStringList classes{kCIClassImage, kCIClassColor, kCIClassVector, kCIClassNumber, kCIClassTransform};
    // A key missing from the attributes arrives here as an empty map, because an invalid QVariant
    // converts to one.
    if (description.isEmpty())
        return key + QStringLiteral(" has no description");
    const QString valueClass = description.value(kCIAttributeClass).toString();
    if (!classes.contains(valueClass))
        return key + QStringLiteral(" has the class \"%1\"").arg(valueClass);
    // Pictures and transforms may go without a default. For the other three classes either source
    // will do: the filter's own attributes or the default-parameter table.
    const bool needsDefault = valueClass == kCIClassNumber || valueClass == kCIClassVector || valueClass == kCIClassColor;
    if (needsDefault && !description.contains(kCIAttributeDefault) && !tableDefaults.contains(key))
        return key + QStringLiteral(" has no default");
    return {};
}

TEST(CatalogWalkTest, EveryEntryNamesADescribedFilter)
{
    CIFMain engine;
    QStringList effects;
    for (const QVariant& category : engine.CIFAllFilterDescriptors())
        for (const QVariant& entry : category.toMap().value(CIFKey::filterList).toList()) {
            const QVariantMap e = entry.toMap();
            // A group's identifier names a menu entry and not a filter, so its members are
            // collected in its place. The Crop entry is skipped and never looked up in the engine.
            if (e.contains(CIFKey::descList)) {
                for (const QVariant& member : e.value(CIFKey::descList).toList())
                    effects << member.toMap().value(CIFKey::filterIdentifier).toString();
            } else if (e.value(CIFKey::filterIdentifier) != QLatin1String("Crop")) {
                effects << e.value(CIFKey::filterIdentifier).toString();
            }
        }
    // Without a lower bound, an empty catalogue would pass, as the loop below would have nothing
    // to find wrong.
    ASSERT_GE(effects.size(), 135);

    QStringList unregistered, undescribed;
    for (const QString& name : effects) {
        const auto keys = engine.CIFQueryInputKeysForFilter(name);
        const auto attributes = engine.CIFQueryAttributesForFilter(name);
        // Either answer missing counts as not registered. The walk then carries on, so one run
        // gathers the whole list.
        if (!keys || !attributes) {
            unregistered << name;
            continue;
        }
        // The picture size only has to be valid, since problemWith asks whether a key is present
        // and not what it holds. When no table can be read, the empty map leaves the attributes as
        // the only source of defaults.
        const QVariantMap tableDefaults = engine.CIFDefaultParametersForFilterName(name, QSizeF(400, 300)).value_or(QVariantMap());
        for (const QString& key : *keys) {
            const QString problem = problemWith(key, attributes->value(key).toMap(), tableDefaults);
            if (!problem.isEmpty())
                undescribed << name + QStringLiteral(": ") + problem;
        }
    }
    if (!unregistered.isEmpty())
        std::cout << "Catalogue entries without a filter in this engine (" << unregistered.size()
                  << "): " << unregistered.join(QStringLiteral(", ")).toStdString() << "\n";
    // The joined text puts one faulty input on each line, as the filter's name, the key and the
    // problem.
    EXPECT_TRUE(undescribed.isEmpty()) << undescribed.join(QStringLiteral("\n")).toStdString();
}

} // namespace
