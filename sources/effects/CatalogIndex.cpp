/*
 * Answers each question from the nested variants it is given and keeps nothing between calls.
 * Lookups by category and entry end in entryAt, which checks both bounds; lookups by flat row
 * first pass through positionOfRow, which turns the row into a category and an entry. The
 * separator layout is counted separately in positionOfRow, categoryNameWithinFilterNameAtRow,
 * allFilterIdentifiers and filterCountBySkipCategory, so a change to it must be made in all four.
 */
#include "CatalogIndex.h"

#include "CatalogKeys.h"

namespace {

// A category that is no map, or that has no filter list, yields an empty list, so it counts as a
// category without entries and raises no error.
QVariantList entriesOf(const QVariant& category)
{
    return category.toMap().value(CIFKey::filterList).toList();
}

// QList::at requires an index inside the list, so positions are tested here first. Negative
// positions fail, and with a count of 0 no index passes.
bool inRange(qsizetype index, qsizetype count)
{
    return index >= 0 && index < count;
}

} // namespace

namespace CatalogIndex {

qsizetype categoriesCount(const QVariantList& set)
{
    return set.size();
}

QStringList categories(const QVariantList& set)
{
    QStringList names;
    for (const QVariant& category : set)
        names << category.toMap().value(CIFKey::categoryName).toString();
    return names;
}

QString categoryNameAtIndex(const QVariantList& set, qsizetype category)
{
    if (!inRange(category, set.size()))
        return {};
    return set.at(category).toMap().value(CIFKey::categoryName).toString();
}

qsizetype filterCountForCategoryAtIndex(const QVariantList& set, qsizetype category)
{
    if (!inRange(category, set.size()))
        return 0;
    return entriesOf(set.at(category)).size();
}

qsizetype filterCount(const QVariantList& set)
{
    qsizetype count = 0;
    for (const QVariant& category : set)
        count += entriesOf(category).size();
    return count;
}

qsizetype filterCountBySkipCategory(const QVariantList& set)
{
    // Without this test an empty set would answer 0 + 0 - 1 = -1 rows. Two categories of 3 and 2
    // entries give 5 + 2 - 1 = 6.
    if (set.isEmpty())
        return 0;
    return filterCount(set) + set.size() - 1;
}

std::optional<QVariantMap> entryAt(const QVariantList& set, qsizetype entry, qsizetype category)
{
    if (!inRange(category, set.size()))
        return std::nullopt;
    const QVariantList entries = entriesOf(set.at(category));
    if (!inRange(entry, entries.size()))
        return std::nullopt;
    return entries.at(entry).toMap();
}

namespace {

QString keyOfEntryAt(const QVariantList& set, qsizetype entry, qsizetype category, const QString& key)
{
    const auto found = entryAt(set, entry, category);
    return found ? found->value(key).toString() : QString();
}

QString keyOfEntryAtRow(const QVariantList& set, qsizetype row, bool skipCategories, const QString& key)
{
    const auto found = entryAtRow(set, row, skipCategories);
    return found ? found->value(key).toString() : QString();
}

} // namespace

QString filterNameAt(const QVariantList& set, qsizetype entry, qsizetype category)
{
    return keyOfEntryAt(set, entry, category, CIFKey::filterName);
}

QString filterIdentifierAt(const QVariantList& set, qsizetype entry, qsizetype category)
{
    return keyOfEntryAt(set, entry, category, CIFKey::filterIdentifier);
}

QString filterIconAt(const QVariantList& set, qsizetype entry, qsizetype category)
{
    return keyOfEntryAt(set, entry, category, CIFKey::filterIcon);
}

namespace {

// The category comes first here, while entryAt takes the entry first. Both are qsizetype, so
// swapped values would compile unnoticed.
struct Position {
    qsizetype category;
    qsizetype entry;
};

// The walk of the flat index: each category's entries from the current base, then one
// separator row unless separators are skipped.
std::optional<Position> positionOfRow(const QVariantList& set, qsizetype row, bool skipCategories)
{
    // With categories of 3 and 2 entries and separators counted, row 4 misses the first range (0
    // to 2), the base moves to 0 + 3 + 1 = 4, and the answer is category 1, entry 0. Row 3 lies in
    // neither range and gives nothing. With separators skipped the second base is 3, so row 3 is
    // that same entry. A negative row never reaches the base.
    qsizetype base = 0;
    for (qsizetype k = 0; k < set.size(); ++k) {
        const qsizetype count = entriesOf(set.at(k)).size();
        if (row >= base && row < base + count)
            return Position{k, row - base};
        base += count + (skipCategories ? 0 : 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<QVariantMap> entryAtRow(const QVariantList& set, qsizetype row, bool skipCategories)
{
    const auto position = positionOfRow(set, row, skipCategories);
    if (!position)
        return std::nullopt;
    return entryAt(set, position->entry, position->category);
}

QString filterNameAtRow(const QVariantList& set, qsizetype row, bool skipCategories)
{
    return keyOfEntryAtRow(set, row, skipCategories, CIFKey::filterName);
}

QString filterIdentifierAtRow(const QVariantList& set, qsizetype row, bool skipCategories)
{
    return keyOfEntryAtRow(set, row, skipCategories, CIFKey::filterIdentifier);
}

std::optional<QVariantMap> filterDescAtRow(const QVariantList& set, qsizetype row, bool skipCategories)
{
    // The position is needed here rather than the entry alone, because the descriptor does not
    // carry the name of its category.
    const auto position = positionOfRow(set, row, skipCategories);
    if (!position)
        return std::nullopt;
    return QVariantMap{
        {CIFKey::descFilterName, filterNameAt(set, position->entry, position->category)},
        {CIFKey::descFilterCategory, categoryNameAtIndex(set, position->category)},
    };
}

QString categoryNameWithinFilterNameAtRow(const QVariantList& set, qsizetype row)
{
    // Looks for the row just after a category's last entry: with 3 entries in the first category,
    // row 3 answers the name of the second. The loop stops before the last category, which has no
    // separator after it, and this also keeps k + 1 inside the set.
    qsizetype base = 0;
    for (qsizetype k = 0; k + 1 < set.size(); ++k) {
        const qsizetype count = entriesOf(set.at(k)).size();
        if (base + count == row)
            return set.at(k + 1).toMap().value(CIFKey::categoryName).toString();
        base += count + 1;
    }
    return {};
}

QStringList allFilterIdentifiers(const QVariantList& set)
{
    QStringList identifiers;
    for (qsizetype k = 0; k < set.size(); ++k) {
        // The separator goes in even when the category before it is empty, as in positionOfRow.
        // Otherwise the index of an identifier would no longer be its row.
        if (k > 0)
            identifiers << toolbarSeparatorItemIdentifier;
        for (const QVariant& entry : entriesOf(set.at(k)))
            identifiers << entry.toMap().value(CIFKey::filterIdentifier).toString();
    }
    return identifiers;
}

QString filterNameForID(const QVariantList& set, const QString& identifier)
{
    // The index in the list serves directly as a row, which is why separators must be counted
    // below. With duplicate identifiers the first one wins. Asking for the separator's own
    // identifier finds a separator row, and that row has no name.
    const qsizetype row = allFilterIdentifiers(set).indexOf(identifier);
    if (row < 0)
        return {};
    return filterNameAtRow(set, row, false);
}

std::optional<QVariantMap> descriptorForFilterName(const QVariantList& set, const QString& identifier)
{
    for (const QVariant& category : set)
        for (const QVariant& entry : entriesOf(category)) {
            const QVariantMap descriptor = entry.toMap();
            if (descriptor.value(CIFKey::filterIdentifier).toString() == identifier)
                return descriptor;
        }
    return std::nullopt;
}

std::optional<QVariantMap> descriptorForFilterNameWithGroups(const QVariantList& set, const QString& identifier)
{
    for (const QVariant& category : set)
        for (const QVariant& entry : entriesOf(category)) {
            const QVariantMap descriptor = entry.toMap();
            // A plain entry is wrapped as a list of one, so the same loop serves both kinds. A
            // group's own identifier is not compared, and members are searched one level deep
            // only.
            const QVariantList members = descriptor.contains(CIFKey::descList)
                ? descriptor.value(CIFKey::descList).toList()
                : QVariantList{descriptor};
            for (const QVariant& member : members) {
                const QVariantMap memberDescriptor = member.toMap();
                if (memberDescriptor.value(CIFKey::filterIdentifier).toString() == identifier)
                    return memberDescriptor;
            }
        }
    return std::nullopt;
}

std::optional<QVariantList> filtersDescriptorForGroup(const QVariantList& set, const QString& identifier)
{
    // The first entry with the identifier decides: if it is a plain entry, a later group of the
    // same identifier is not reached. A group with no members answers an empty list, not nothing.
    const auto descriptor = descriptorForFilterName(set, identifier);
    if (!descriptor || !descriptor->contains(CIFKey::descList))
        return std::nullopt;
    return descriptor->value(CIFKey::descList).toList();
}

} // namespace CatalogIndex
