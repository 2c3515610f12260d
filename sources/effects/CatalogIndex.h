#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Questions about one effects set (a list of category records), for the engine's
// catalogue queries. Positions are counted the way the window's lists count them: by
// category and entry, or in the flat index, where a separator row stands between two
// consecutive categories (none before the first or after the last) unless the
// separators are skipped. A group entry is one row. A position outside the set answers
// nothing: a null string, an empty list or no descriptor.
namespace CatalogIndex {

qsizetype categoriesCount(const QVariantList& set);
QStringList categories(const QVariantList& set);
QString categoryNameAtIndex(const QVariantList& set, qsizetype category);
qsizetype filterCountForCategoryAtIndex(const QVariantList& set, qsizetype category);
// Entries of all categories.
qsizetype filterCount(const QVariantList& set);
// Rows of the flat index with separator rows: entries + categories − 1 (0 without categories).
qsizetype filterCountBySkipCategory(const QVariantList& set);

// The entry at a position within a category.
std::optional<QVariantMap> entryAt(const QVariantList& set, qsizetype entry, qsizetype category);
QString filterNameAt(const QVariantList& set, qsizetype entry, qsizetype category);
QString filterIdentifierAt(const QVariantList& set, qsizetype entry, qsizetype category);
QString filterIconAt(const QVariantList& set, qsizetype entry, qsizetype category);

// The entry at a row of the flat index; none for a separator row or a row past the end.
std::optional<QVariantMap> entryAtRow(const QVariantList& set, qsizetype row, bool skipCategories);
QString filterNameAtRow(const QVariantList& set, qsizetype row, bool skipCategories);
QString filterIdentifierAtRow(const QVariantList& set, qsizetype row, bool skipCategories);
// {filterName, filterCategory} of the entry at that row.
std::optional<QVariantMap> filterDescAtRow(const QVariantList& set, qsizetype row, bool skipCategories);
// The name of the category that begins after the separator at that row (separators
// counted); a null string for any row that is no separator.
QString categoryNameWithinFilterNameAtRow(const QVariantList& set, qsizetype row);

// Every identifier in flat-index order with separators, toolbarSeparatorItemIdentifier
// standing at each separator row: the position of an identifier is its row.
QStringList allFilterIdentifiers(const QVariantList& set);
// The display name of the top-level entry with that identifier (group members are not
// top-level); a null string when there is none.
QString filterNameForID(const QVariantList& set, const QString& identifier);
// The first top-level entry with that identifier (group members are not searched).
std::optional<QVariantMap> descriptorForFilterName(const QVariantList& set, const QString& identifier);
// The first descriptor with that identifier, searching the members of each group in
// place of the group entry itself.
std::optional<QVariantMap> descriptorForFilterNameWithGroups(const QVariantList& set, const QString& identifier);
// The members of the group entry with that identifier; none when there is no such entry
// or it is no group.
std::optional<QVariantList> filtersDescriptorForGroup(const QVariantList& set, const QString& identifier);

} // namespace CatalogIndex
