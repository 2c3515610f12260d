#pragma once

#include "imaging/CIFilter.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

// The filter catalogue, effects set 0: eleven fixed categories whose entries depend on the
// platform version, the composite group made from the engine's composite operations, and
// the automatic categories "Other Filters" and "3rd Party" for the engine's remaining
// filters and those of filter plug-ins that the program can drive. Built once per engine.
namespace FilterCatalog {

// Display names pass through this when they are stored localised and when they are sorted.
using Localizer = QString (*)(const QString& key);

// The answers of the platform-version tests that decide the fixed entries.
struct PlatformTests {
    bool mountainLion = true;
    bool mavericks = true;
    bool elCapitan = true;
    bool sierra = true;
    // The running platform's answers.
    static PlatformTests current();
};

// What the builder asks of the image-filter engine.
struct Engine {
    // Names of the filters in all of the given categories; every filter for none.
    std::function<QStringList(const QStringList& categories)> filterNames;
    std::function<std::unique_ptr<CIFilter>(const QString& name)> makeFilter;
    std::function<void()> loadAllPlugIns;
    // The process's engine and its plug-in folders.
    static Engine shared();
};

// The catalogue: a list of category records {CIFCategoryName, CIFFilterList}. The program's
// own filters that it lists are registered with the engine on the way.
QVariantList initCIFList(Localizer localizedString, const PlatformTests& tests, const Engine& engine);

// The admission test of the automatic categories: every input is a picture, a colour, a
// number, a transform or a vector without a type or typed as a position, rectangle,
// three-component position or offset; "CICrop" and "CIShadedMaterial" are refused.
bool isGoodFilter(const CIFilter& filter);

// The descriptor of an admitted filter in an automatic category: its style from its colour
// and position inputs, "YES" under CIFMultiPoints for more than one "inputPoint" key. Empty
// for a filter without a display name.
QVariantMap automaticDescriptor(const CIFilter& filter);

// A copy of the list with the same entries in the same order.
QVariantList proceedFiltersList(const QVariantList& list);

// The sort order of categories: display names, localised, compared case-insensitively.
bool precedes(const QVariantMap& a, const QVariantMap& b, Localizer localizedString);

// The names the automatic category "Other Filters" never takes.
const QStringList& exclusionList();

} // namespace FilterCatalog
