/*
 * Answers questions about the effect catalogues and produces generator pictures. Two catalogues,
 * filters and generators, are held side by side, and the catalogue questions pass the current one
 * to CatalogIndex. Queries about a single effect do not depend on the current set: the name's
 * prefix sends them either to the generator factory or to a temporary CIFilter. Picture generation
 * goes to the factory directly.
 */
#include "CIFMain.h"

#include "CIFilterAdditions.h"
#include "CatalogIndex.h"
#include "GLIFGeneratorFactory.h"
#include "GeneratorCatalog.h"
#include "filters/OwnFilters.h"

#include "imaging/CIFilterConstants.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>

namespace {

const QString generatorPrefix = QStringLiteral("GLIF_");

// A fresh filter of that name with its inputs at their defaults; null for a name that is
// no filter ("Crop", a group or composition identifier).
std::unique_ptr<CIFilter> filterWithDefaults(const QString& name)
{
    std::unique_ptr<CIFilter> filter = CIFilter::filterWithName(name);
    // Inputs are given their defaults before the callers ask for keys or attributes, so no query
    // sees a filter with unset inputs.
    if (filter)
        filter->setDefaults();
    return filter;
}

} // namespace

// The delegated constructor finishes first, so both catalogues and the factory are in place before
// the composition filters are registered. The localising function is passed by address and needs
// no finished object.
CIFMain::CIFMain()
    : CIFMain(initCIFList(), GeneratorCatalog::initGLIFList(&CIFMain::classLocalizedString),
              std::make_unique<GLIFGeneratorFactory>())
{
    // The shipped compositions use these by name, so they exist before any composition loads.
    OwnFilters::registerCompositionFilters();
}

// The argument order fixes the set numbers used by CIFSetEffectsSet(): 0 is the filters, 1 the
// generators. The factory is owned from here on and must not be null, because the generator calls
// use it directly.
CIFMain::CIFMain(QVariantList filterSet, QVariantList generatorSet, std::unique_ptr<IGeneratorFactory> generators)
    : _effectsList{std::move(filterSet), std::move(generatorSet)}, _generators(std::move(generators))
{
}

CIFMain::~CIFMain() = default;

QString CIFMain::classLocalizedString(const QString& key)
{
    // The application's default string table; a key without an entry answers itself.
    return QCoreApplication::translate("Localizable", key.toUtf8().constData());
}

// --- Fixed answers ---

int CIFMain::CIFMajorPlugInVersion() const
{
    // Takes the first run of digits after optional white space: "12.3" gives 12, while "beta 2"
    // gives 0 because the digits must come first.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch match = leadingNumber.match(QCoreApplication::applicationVersion());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString CIFMain::CIFCopyrightString() const
{
    return QStringLiteral("Core Image Filter PlugIn");
}

// --- Effects sets ---

void CIFMain::CIFSetEffectsSet(unsigned int index)
{
    // An index outside the list is reported and leaves the current set as it was, so the catalogue
    // questions keep a valid set to read.
    if (index >= _effectsList.size()) {
        qWarning().noquote() << QStringLiteral("CIF Effects Set %1 Not Supported").arg(index);
        return;
    }
    _currEffectsSet = index;
}

// --- Catalogue questions: all answered from the current set ---

qsizetype CIFMain::CIFFilterCategoriesCount() const
{
    return CatalogIndex::categoriesCount(currCategoriesListDesc());
}

QStringList CIFMain::CIFCategories() const
{
    return CatalogIndex::categories(currCategoriesListDesc());
}

QString CIFMain::CIFCategoryNameAtIndex(qsizetype category) const
{
    return CatalogIndex::categoryNameAtIndex(currCategoriesListDesc(), category);
}

qsizetype CIFMain::CIFFilterCountForCategoryAtIndex(qsizetype category) const
{
    return CatalogIndex::filterCountForCategoryAtIndex(currCategoriesListDesc(), category);
}

qsizetype CIFMain::CIFFilterCount() const
{
    return CatalogIndex::filterCount(currCategoriesListDesc());
}

qsizetype CIFMain::CIFFilterCountBySkipCategory() const
{
    return CatalogIndex::filterCountBySkipCategory(currCategoriesListDesc());
}

// Both numbers are positions in the current set. After CIFSetEffectsSet() the same pair may name
// another effect, so keep the identifier if a choice has to outlast a switch.
QString CIFMain::CIFFilterNameAtIndexForCategoryIndex(qsizetype entry, qsizetype category) const
{
    return CatalogIndex::filterNameAt(currCategoriesListDesc(), entry, category);
}

QString CIFMain::CIFFilterIdentifierAtIndexForCategoryIndex(qsizetype entry, qsizetype category) const
{
    return CatalogIndex::filterIdentifierAt(currCategoriesListDesc(), entry, category);
}

QString CIFMain::CIFFilterIconAtIndex(qsizetype entry, qsizetype category) const
{
    return CatalogIndex::filterIconAt(currCategoriesListDesc(), entry, category);
}

// Addresses an effect by a single row instead of an entry and category pair. The flag goes on to
// CatalogIndex with the row, so use the same value for a name and its identifier if both are to
// describe one row.
QString CIFMain::CIFFilterNameAtIndexSkipCategories(qsizetype row, bool skipCategories) const
{
    return CatalogIndex::filterNameAtRow(currCategoriesListDesc(), row, skipCategories);
}

QString CIFMain::CIFFilterIdentifierAtIndexSkipCategories(qsizetype row, bool skipCategories) const
{
    return CatalogIndex::filterIdentifierAtRow(currCategoriesListDesc(), row, skipCategories);
}

std::optional<QVariantMap> CIFMain::CIFFilterDescAtIndex(qsizetype row, bool skipCategories) const
{
    return CatalogIndex::filterDescAtRow(currCategoriesListDesc(), row, skipCategories);
}

QString CIFMain::CIFCategoryNameWithinFilterNameAtIndex(qsizetype row) const
{
    return CatalogIndex::categoryNameWithinFilterNameAtRow(currCategoriesListDesc(), row);
}

QStringList CIFMain::CIFAllFilterIdentifiers() const
{
    return CatalogIndex::allFilterIdentifiers(currCategoriesListDesc());
}

QString CIFMain::CIFFilterNameForID(const QString& identifier) const
{
    return CatalogIndex::filterNameForID(currCategoriesListDesc(), identifier);
}

std::optional<QVariantMap> CIFMain::CIFDescriptorForFilterName(const QString& identifier) const
{
    return CatalogIndex::descriptorForFilterName(currCategoriesListDesc(), identifier);
}

std::optional<QVariantMap> CIFMain::CIFDescriptorForFilterNameWithGroups(const QString& identifier) const
{
    return CatalogIndex::descriptorForFilterNameWithGroups(currCategoriesListDesc(), identifier);
}

std::optional<QVariantList> CIFMain::CIFFiltersDescriptorForGroup(const QString& identifier) const
{
    return CatalogIndex::filtersDescriptorForGroup(currCategoriesListDesc(), identifier);
}

// --- Effect queries ---

std::optional<QStringList> CIFMain::CIFQueryInputKeysForFilter(const QString& name)
{
    // The prefix alone decides: such a name never falls through to CIFilter, even when the factory
    // has no answer for it.
    if (name.startsWith(generatorPrefix))
        return _generators->queryInputKeys(name);
    // The filter exists only for this query and is destroyed on return; the keys are handed back
    // by value. A name that gives no filter ends in nullopt.
    if (const auto filter = filterWithDefaults(name))
        return filter->inputKeys();
    return std::nullopt;
}

std::optional<QStringList> CIFMain::CIFQueryOutputKeysForFilter(const QString& name)
{
    if (name.startsWith(generatorPrefix))
        return _generators->queryOutputKeys(name);
    if (const auto filter = filterWithDefaults(name))
        return filter->outputKeys();
    return std::nullopt;
}

std::optional<QVariantMap> CIFMain::CIFQueryAttributesForFilter(const QString& name)
{
    if (name.startsWith(generatorPrefix))
        return _generators->queryAttributes(name);
    // The attributes come through lumitrope::fixedAttributes(), not straight from the filter as in
    // CIFDefaultPointsForFilterName().
    if (const auto filter = filterWithDefaults(name))
        return lumitrope::fixedAttributes(*filter);
    return std::nullopt;
}

// Collects the default position of each point input. The defaults are read from the attribute
// descriptions and not from the input values, so setDefaults() is not needed here. There is no
// branch for the generator prefix.
std::optional<QVariantMap> CIFMain::CIFDefaultPointsForFilterName(const QString& name)
{
    const std::unique_ptr<CIFilter> filter = CIFilter::filterWithName(name);
    if (!filter)
        return std::nullopt;
    const QVariantMap attributes = filter->attributes();
    QVariantMap points;
    for (const QString& key : filter->inputKeys()) {
        // An input without a description yields an empty map and so an empty type, which the test
        // below skips.
        const QVariantMap description = attributes.value(key).toMap();
        const QString type = description.value(kCIAttributeType).toString();
        if (type != kCIAttributeTypePosition && type != kCIAttributeTypePosition3)
            continue;
        const CIVector position = description.value(kCIAttributeDefault).value<CIVector>();
        // Only x and y survive: a three-part default of (100, 200, 300) is returned as the point
        // (100, 200).
        points.insert(key, position.CGPointValue());
    }
    // A filter without point inputs gives the same answer as an unknown name, so a returned map
    // has at least one entry.
    if (points.isEmpty())
        return std::nullopt;
    return points;
}

// --- Generators ---

PicturePtr CIFMain::CIFGenerateLayer(const QString& name, const CIFAttributes& attributes, QSizeF size)
{
    return _generators->generateLayer(name, attributes, size);
}

PicturePtr CIFMain::CIFGenerateLayer(const QString& name, const CIFAttributes& attributes, const PicturePtr& image)
{
    // The factory takes the picture by reference, so a null pointer has to be caught before it is
    // dereferenced; the result is then null.
    if (!image)
        return nullptr;
    return _generators->generateLayer(name, attributes, *image);
}
