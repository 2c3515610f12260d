#pragma once

#include <QString>

// Keys of the effects catalogues' records. A catalogue (an effects set) is a list of
// category records {CIFCategoryName, CIFFilterList}; each list holds filter descriptors,
// and a group entry adds DESC_LIST (its members) and GROUP_TAG.
namespace CIFKey {
inline const QString categoryName = QStringLiteral("CIFCategoryName");
inline const QString filterList = QStringLiteral("CIFFilterList");
inline const QString filterName = QStringLiteral("CIFFilterName");
inline const QString filterIdentifier = QStringLiteral("CIFFilterIdentifier");
inline const QString filterIcon = QStringLiteral("CIFFilterIcon");
inline const QString filterStyle = QStringLiteral("CIFFilterStyle");
inline const QString tag = QStringLiteral("CIFTag");
inline const QString filterDefValue1 = QStringLiteral("CIFFilterDefValue1");
inline const QString filterDefValue2 = QStringLiteral("CIFFilterDefValue2");
inline const QString filterDefValue3 = QStringLiteral("CIFFilterDefValue3");
inline const QString filterDefValue4 = QStringLiteral("CIFFilterDefValue4");
inline const QString filterMaxValue = QStringLiteral("CIFFilterMaxValue");
inline const QString multiPoints = QStringLiteral("CIFMultiPoints");
inline const QString bits = QStringLiteral("CIFBits");
inline const QString descList = QStringLiteral("DESC_LIST");
inline const QString groupTag = QStringLiteral("GROUP_TAG");
// The keys of the record CatalogIndex::filterDescAtIndex answers.
inline const QString descFilterName = QStringLiteral("filterName");
inline const QString descFilterCategory = QStringLiteral("filterCategory");
} // namespace CIFKey

// The identifier that stands at each separator row of a catalogue's identifier list; the
// toolbar uses it for its separator item.
inline const QString toolbarSeparatorItemIdentifier = QStringLiteral("NSToolbarSeparatorItem");
