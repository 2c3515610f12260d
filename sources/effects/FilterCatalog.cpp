/*
 * Builds the effects catalogue as nested variants: the fixed categories from the tables, then the
 * composite group, then up to two categories made from what the engine itself reports. Table rows
 * become records in descriptor(), while engine filters pass through isGoodFilter and
 * automaticDescriptor, which read the corrected attributes. initCIFList drives all this, and its
 * order matters, because each later step subtracts names gathered earlier. The engine, the
 * platform tests and the localizer are passed in, so the building steps do not fetch them for
 * themselves.
 */
#include "FilterCatalog.h"

#include "CIFilterAdditions.h"
#include "CatalogKeys.h"
#include "FilterCatalogTables.h"
#include "filters/OwnFilters.h"
#include "PlatformVersion.h"

#include "imaging/CIFilterConstants.h"
#include "imaging/CIPlugIn.h"

#include <QSet>

#include <algorithm>

namespace FilterCatalog {

namespace {

using tables::Row;
using tables::Shown;

// Shared by the composite members and the automatic entries, whereas table rows get an icon name
// made from their identifier.
const QString otherFilterIcon = QStringLiteral("OtherFilterIcon");

// The switch has no default, so a compiler can warn when a new Shown value is not handled. The
// return after it catches values outside the enumeration and hides the row.
bool allowed(Shown shown, const PlatformTests& tests)
{
    switch (shown) {
    case Shown::Always: return true;
    case Shown::MountainLion: return tests.mountainLion;
    case Shown::Mavericks: return tests.mavericks;
    case Shown::ElCapitan: return tests.elCapitan;
    case Shown::Sierra: return tests.sierra;
    case Shown::NotElCapitan: return !tests.elCapitan;
    }
    return false;
}

QString storedName(const Row& row, Localizer localizedString)
{
    const QString name = QString::fromUtf8(row.name);
    return row.localised ? localizedString(name) : name;
}

// The tag's variant type is part of the record: the same number may be stored as a string or as a
// number, as the row demands.
QVariant tagValue(const tables::Tag& tag)
{
    return tag.asString ? QVariant(QString::number(tag.value)) : QVariant(tag.value);
}

// The picture name of an entry: its identifier without the "CI" prefix, and "Icon".
QString iconName(const QString& identifier)
{
    // "CIColorMap" gives "ColorMapIcon", while "CIFSobel" keeps its whole name and gives
    // "CIFSobelIcon".
    const QString base = identifier.startsWith(QLatin1String("CI")) && !identifier.startsWith(QLatin1String("CIF"))
        ? identifier.mid(2)
        : identifier;
    return base + QStringLiteral("Icon");
}

// Works for plain rows and groups alike, calling itself for each member of a group. Keys for
// optional values are inserted only when the row has them, so readers must be ready for a missing
// key.
QVariantMap descriptor(const Row& row, Localizer localizedString)
{
    static const QString* const defaultKeys[] = {&CIFKey::filterDefValue1, &CIFKey::filterDefValue2,
                                                 &CIFKey::filterDefValue3, &CIFKey::filterDefValue4};
    const QString identifier = QString::fromLatin1(row.identifier);
    QVariantMap d{{CIFKey::filterName, storedName(row, localizedString)},
                  {CIFKey::filterIdentifier, identifier},
                  {CIFKey::filterStyle, row.style}};
    if (row.tag.present)
        d.insert(CIFKey::tag, tagValue(row.tag));
    // A group returns early: it gets its members and group tag, but no icon, default values,
    // maximum or other parameter keys of its own.
    if (!row.members.empty()) {
        QVariantList members;
        for (const Row& member : row.members)
            members << descriptor(member, localizedString);
        d.insert(CIFKey::descList, members);
        d.insert(CIFKey::groupTag, row.groupTag);
        return d;
    }
    d.insert(CIFKey::filterIcon, iconName(identifier));
    // Bounded by both sizes, so a row with more than four defaults loses the rest instead of
    // reading past the key table.
    for (std::size_t i = 0; i < row.defaults.size() && i < std::size(defaultKeys); ++i)
        d.insert(*defaultKeys[i], row.defaults[i]);
    if (row.max)
        d.insert(CIFKey::filterMaxValue, *row.max);
    if (row.multiPoints)
        d.insert(CIFKey::multiPoints, QStringLiteral("YES"));
    if (row.bits)
        d.insert(CIFKey::bits, *row.bits);
    return d;
}

QVariantList sorted(const QVariantList& list, Localizer localizedString)
{
    // The sort works on a copy and is stable, so entries whose names compare equal keep the order
    // they came in.
    QVariantList copy = proceedFiltersList(list);
    std::stable_sort(copy.begin(), copy.end(), [&](const QVariant& a, const QVariant& b) {
        return precedes(a.toMap(), b.toMap(), localizedString);
    });
    return copy;
}

QVariantMap categoryRecord(const QString& name, const QVariantList& list)
{
    return {{CIFKey::categoryName, name}, {CIFKey::filterList, list}};
}

// The composite group: the engine's composite operations in its order, each with its
// display name; one without a display name is left out.
QVariantMap compositeGroup(const Engine& engine)
{
    // Members keep the engine's order because this list is not passed through sorted(). The group
    // is returned even when no member qualifies.
    QVariantList members;
    for (const QString& name : engine.filterNames({kCICategoryCompositeOperation})) {
        const std::unique_ptr<CIFilter> filter = engine.makeFilter(name);
        if (!filter)
            continue;
        const QString displayName = lumitrope::fixedAttributes(*filter).value(kCIAttributeFilterDisplayName).toString();
        if (displayName.isEmpty())
            continue;
        members << QVariantMap{{CIFKey::filterName, displayName},
                               {CIFKey::filterIdentifier, name},
                               {CIFKey::filterIcon, otherFilterIcon},
                               {CIFKey::tag, 70},
                               {CIFKey::filterStyle, 0}};
    }
    return {{CIFKey::filterName, QStringLiteral("Composite Filters")},
            {CIFKey::filterIdentifier, QStringLiteral("CompositeFilters")},
            {CIFKey::filterStyle, 0},
            {CIFKey::descList, members},
            {CIFKey::tag, 70},
            {CIFKey::groupTag, 2}};
}

// Every identifier of the catalogue, a group's members in place of the group.
QSet<QString> knownIdentifiers(const QVariantList& catalogue)
{
    // A group's own identifier is not collected, since only the member identifiers are to be
    // matched against the engine's filter names.
    QSet<QString> known;
    for (const QVariant& category : catalogue)
        for (const QVariant& entry : category.toMap().value(CIFKey::filterList).toList()) {
            const QVariantMap e = entry.toMap();
            if (e.contains(CIFKey::descList))
                for (const QVariant& member : e.value(CIFKey::descList).toList())
                    known.insert(member.toMap().value(CIFKey::filterIdentifier).toString());
            else
                known.insert(e.value(CIFKey::filterIdentifier).toString());
        }
    return known;
}

// Keeps the order of the names, which a set difference on QSet would lose.
QStringList without(const QStringList& names, const QSet<QString>& taken)
{
    QStringList kept;
    for (const QString& name : names)
        if (!taken.contains(name))
            kept << name;
    return kept;
}

// Two filters are matched by exact name, but convolutions by a part of the name in any case, so
// "CIConvolution3X3" is skipped as well.
bool skippedByName(const QString& name)
{
    return name == QLatin1String("CITemperatureAndTint") || name == QLatin1String("CIAccordionFoldTransition")
        || name.toLower().contains(QLatin1String("convolution"));
}

// The entries of one automatic category, sorted.
QVariantList automaticEntries(const QStringList& names, const QSet<QString>& reductions, const Engine& engine,
                              Localizer localizedString)
{
    // The name tests come first, so that no filter is made for a name that is skipped anyway. A
    // name for which the engine makes no filter is passed over, as is a filter without a display
    // name.
    QVariantList entries;
    for (const QString& name : names) {
        if (reductions.contains(name) || skippedByName(name))
            continue;
        const std::unique_ptr<CIFilter> filter = engine.makeFilter(name);
        if (!filter || !isGoodFilter(*filter))
            continue;
        QVariantMap d = automaticDescriptor(*filter);
        if (d.isEmpty())
            continue;
        // Overwrites the identifier taken from filter.name() with the name the filter was made
        // under, so that the stored identifier is one makeFilter has accepted.
        d.insert(CIFKey::filterIdentifier, name);
        entries << d;
    }
    return sorted(entries, localizedString);
}

} // namespace

// Values are matched to members by position, so this order must follow the declaration of the
// struct.
PlatformTests PlatformTests::current()
{
    return {PlatformVersion::isMountainLionOrBetter(), PlatformVersion::isMavericksOrBetter(),
            PlatformVersion::isElCapitanOrBetter(), PlatformVersion::isSierraOrBetter()};
}

Engine Engine::shared()
{
    return {&CIFilter::filterNamesInCategories, &CIFilter::filterWithName, &CIPlugIn::loadAllPlugIns};
}

// initCIFList applies these names to the Other Filters category only; they do not remove table
// rows, composite members or plug-in filters.
const QStringList& exclusionList()
{
    static const QStringList names{
        "CIPerspectiveTransform", "CIFTransparentColorFilter", "CIFBlackWhiteFilter", "CISpotColor",
        "CIColorMap", "CIDepthOfField", "CIFSlideFrameFilter", "CIFNetDistortion", "CIHexagonalPixellate",
        "CIFSobel", "CIFShadingFilter", "CIAffineTile", "CIPerspectiveTile", "CIDroste", "CISpotLight",
        "CILinearGradient", "CIBarsSwipeTransition", "CIPageCurlWithShadowTransition", "CIRippleTransition",
        "CIAdditionCompositing", "CIColorBlendMode", "CIColorBurnBlendMode", "CIColorDodgeBlendMode",
        "CIDarkenBlendMode", "CIDifferenceBlendMode", "CIDivideBlendMode", "CIExclusionBlendMode",
        "CIHardLightBlendMode", "CIHueBlendMode", "CILightenBlendMode", "CILinearBurnBlendMode",
        "CILinearDodgeBlendMode", "CILuminosityBlendMode", "CIMaximumCompositing", "CIMinimumCompositing",
        "CIMultiplyBlendMode", "CIMultiplyCompositing", "CIOverlayBlendMode", "CIPinLightBlendMode",
        "CISaturationBlendMode", "CIScreenBlendMode", "CISoftLightBlendMode", "CISourceAtopCompositing",
        "CISourceInCompositing", "CISourceOutCompositing", "CISourceOverCompositing", "CISubtractBlendMode",
    };
    return names;
}

QVariantList proceedFiltersList(const QVariantList& list)
{
    return QVariantList(list);
}

// Must be a strict ordering for std::stable_sort, hence "< 0": two names differing only in case
// precede each other in neither direction. Names pass through localizedString here even if
// storedName has already localised them.
bool precedes(const QVariantMap& a, const QVariantMap& b, Localizer localizedString)
{
    const QString x = localizedString(a.value(CIFKey::filterName).toString());
    const QString y = localizedString(b.value(CIFKey::filterName).toString());
    return x.compare(y, Qt::CaseInsensitive) < 0;
}

// Accepts a filter only if each of its inputs is of a supported kind: an image, colour, transform
// or number, or a vector that is untyped or of one of four types. A single other input rejects the
// filter. A filter without inputs is accepted.
bool isGoodFilter(const CIFilter& filter)
{
    const QStringList keys = filter.inputKeys();
    if (keys.isEmpty())
        return true;
    static const QStringList plainClasses{kCIClassImage, kCIClassColor, kCIClassTransform, kCIClassNumber};
    static const QStringList vectorTypes{kCIAttributeTypePosition, kCIAttributeTypeRectangle,
                                         kCIAttributeTypePosition3, kCIAttributeTypeOffset};
    const QVariantMap attributes = lumitrope::fixedAttributes(filter);
    const QString name = attributes.value(kCIAttributeFilterName).toString();
    for (const QString& key : keys) {
        if (name == QLatin1String("CICrop") || name == QLatin1String("CIShadedMaterial"))
            return false;
        // An input missing from the attributes gives an empty description and therefore an empty
        // class, which matches nothing below and rejects the filter.
        const QVariantMap description = attributes.value(key).toMap();
        const QString valueClass = description.value(kCIAttributeClass).toString();
        if (plainClasses.contains(valueClass))
            continue;
        if (valueClass == kCIClassVector) {
            if (!description.contains(kCIAttributeType)
                || vectorTypes.contains(description.value(kCIAttributeType).toString()))
                continue;
        }
        return false;
    }
    return true;
}

// Derives a record from the filter's attributes; an empty map means there is no display name and
// the caller must drop the filter. The attributes are those isGoodFilter has just asked for, so
// calling the two in a row on one filter reuses the dictionary that fixedAttributes keeps.
QVariantMap automaticDescriptor(const CIFilter& filter)
{
    const QVariantMap attributes = lumitrope::fixedAttributes(filter);
    const QString displayName = attributes.value(kCIAttributeFilterDisplayName).toString();
    if (displayName.isEmpty())
        return {};
    int pointKeys = 0, positions = 0;
    bool colour = false;
    for (const QString& key : filter.inputKeys()) {
        // Counted by key name alone, whatever the class of the input, and separately from
        // positions. Keys inputPoint0 and inputPoint1 make two, which sets multiPoints to "YES".
        if (key.startsWith(QLatin1String("inputPoint")))
            ++pointKeys;
        const QVariantMap description = attributes.value(key).toMap();
        const QString valueClass = description.value(kCIAttributeClass).toString();
        const QString type = description.value(kCIAttributeType).toString();
        if ((valueClass == kCIClassVector && (type == kCIAttributeTypePosition || type == kCIAttributeTypeOffset))
            || valueClass == kCIClassTransform)
            ++positions;
        if (valueClass == kCIClassColor)
            colour = true;
    }
    // Only exactly one position counts; none and several are treated alike. A colour with one
    // position gives 3, a colour with two positions 2, one position without a colour 1, and
    // anything else 0.
    const int style = colour ? (positions == 1 ? 3 : 2) : (positions == 1 ? 1 : 0);
    return {{CIFKey::filterName, displayName},
            {CIFKey::filterIdentifier, filter.name()},
            {CIFKey::filterIcon, otherFilterIcon},
            {CIFKey::tag, 50},
            {CIFKey::filterStyle, style},
            {CIFKey::multiPoints, pointKeys > 1 ? QStringLiteral("YES") : QStringLiteral("NO")}};
}

QVariantList initCIFList(Localizer localizedString, const PlatformTests& tests, const Engine& engine)
{
    QVariantList catalogue;

    // The fixed categories.
    for (const tables::Category& category : tables::fixedCategories()) {
        QVariantList list;
        for (const Row& row : category.rows) {
            if (!allowed(row.shown, tests))
                continue;
            // Runs before the engine's names are read below, so whatever it adds to the engine
            // counts as present before the plug-ins and not as third party. Rows that are not
            // allowed are not registered.
            if (row.registerOwn)
                row.registerOwn();
            list << descriptor(row, localizedString);
        }
        if (category.sorted)
            list = sorted(list, localizedString);
        // A fixed category is added even if the platform tests leave it empty, unlike the
        // automatic ones.
        catalogue << categoryRecord(QString::fromUtf8(category.name), list);
    }
    catalogue << categoryRecord(QStringLiteral("Composite Operations"), {compositeGroup(engine)});

    // The engine's names before and after the plug-ins load.
    const QSet<QString> known = knownIdentifiers(catalogue);
    // This list must be taken before the plug-ins load. If it holds A and B, and the later one A,
    // B and C, then C is third party. Taken afterwards, both lists would be equal and plug-in
    // filters would fall under Other Filters.
    const QStringList before = engine.filterNames({});
    engine.loadAllPlugIns();
    QStringList after = engine.filterNames({});
    after.removeAll(QStringLiteral("MSMDiffFilter"));
    const QStringList plugInNames = without(after, QSet<QString>(before.cbegin(), before.cend()));
    // A row hidden by the platform tests is not among the known identifiers, so its filter can
    // still appear under Other Filters unless exclusionList names it.
    QSet<QString> taken = known;
    for (const QString& name : exclusionList())
        taken.insert(name);
    for (const QString& name : OwnFilters::compositionFilterNames())
        taken.insert(name);
    const QStringList otherNames = without(before, taken);

    // The automatic categories.
    const QStringList reductionNames = engine.filterNames({kCICategoryReduction});
    // Asked for after the plug-ins have loaded, so reduction filters that a plug-in brings are
    // left out too.
    const QSet<QString> reductions(reductionNames.cbegin(), reductionNames.cend());
    std::vector<std::pair<QString, QStringList>> automatic;
    if (!otherNames.isEmpty())
        automatic.emplace_back(QStringLiteral("Other Filters"), otherNames);
    automatic.emplace_back(QStringLiteral("3rd Party"), plugInNames);
    for (const auto& [name, names] : automatic) {
        const QVariantList entries = automaticEntries(names, reductions, engine, localizedString);
        // Names alone do not make a category: if each filter is rejected in automaticEntries, the
        // category is left out. Otherwise an empty one would still take a separator row in the
        // flat index.
        if (!entries.isEmpty())
            catalogue << categoryRecord(name, entries);
    }
    return catalogue;
}

} // namespace FilterCatalog
