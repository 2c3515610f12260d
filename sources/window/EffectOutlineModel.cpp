/*
 * Presents categories and the entries beneath them to Qt's item views, from either the filter
 * engine or the composition list. Category names are cached at each reload, while entries are
 * asked of the source by position every time, so a change in the source must be followed by
 * reload() to keep the two in step. A request goes from an index through itemOf() to a string, and
 * title() and badge() work from that string and the category flag. The internal id of an index
 * encodes its parent, so there are no node objects to own or free.
 */
#include "EffectOutlineModel.h"

#include "EffectListRoles.h"
#include "EffectListStyle.h"
#include "QuartzCompositionList.h"

#include "CatalogKeys.h"
#include "ICoreImageFilter.h"

const QString EffectOutlineModel::cropItem = QStringLiteral("Crop");

namespace {

// Top-level rows have the internal id 0; an entry row the position of its category plus 1.
constexpr quintptr topLevel = 0;

} // namespace

// Both sources are kept by reference and must outlive the model. The first reload() fills the
// categories for the filters kind; a composition list that is filled later shows up only after
// another reload.
EffectOutlineModel::EffectOutlineModel(
    ICoreImageFilter& engine, const QuartzCompositionList& compositions, QObject* parent)
    : QAbstractItemModel(parent)
    , engine_(engine)
    , compositions_(compositions)
{
    reload();
}

void EffectOutlineModel::setKind(int kind)
{
    // The kind has to be set before reload(), which chooses its source by it.
    kind_ = kind == photoEffectQuartzCompositions ? photoEffectQuartzCompositions : photoEffectFilters;
    reload();
}

void EffectOutlineModel::reload()
{
    beginResetModel();
    // The cache is replaced between the begin and end calls, so that views drop their old indexes
    // before they ask about the new rows.
    categories_ = isCompositions() ? compositions_.allQuartzCategories : engine_.CIFCategories();
    endResetModel();
}

QStringList EffectOutlineModel::categories() const
{
    return categories_;
}

qsizetype EffectOutlineModel::categoryIndexOf(const QString& item) const
{
    return categories_.indexOf(item);
}

bool EffectOutlineModel::isFilterCategory(const QString& item) const
{
    return item != cropItem && categoryIndexOf(item) >= 0;
}

bool EffectOutlineModel::isExpandableItem(const QString& item) const
{
    return isFilterCategory(item);
}

QString EffectOutlineModel::itemOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == topLevel)
        return categories_.value(index.row());
    // Undoes the plus 1 of index(): an entry of the third category carries id 3, which gives
    // category position 2.
    const int category = static_cast<int>(index.internalId() - 1);
    if (isCompositions()) {
        const auto records = compositions_.compositionGroupFilters.value(categories_.value(category));
        // The bound is checked here because an index kept from before a change may point past the
        // records; it then yields a null string.
        return index.row() < records.size() ? records[index.row()].ID : QString();
    }
    return engine_.CIFFilterIdentifierAtIndexForCategoryIndex(index.row(), category);
}

QModelIndex EffectOutlineModel::indexOfItem(const QString& item) const
{
    if (item.isEmpty())
        return {};
    // Categories are tried first, so an entry that has the same name as a category is never the
    // one found.
    if (const qsizetype category = categoryIndexOf(item); category >= 0)
        return index(static_cast<int>(category), 0);
    // A linear search over every entry, asking the source for each one; an identifier listed under
    // two categories resolves to the earlier category.
    for (int category = 0; category < categories_.size(); ++category) {
        const QModelIndex parentIndex = index(category, 0);
        const int rows = rowCount(parentIndex);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex child = index(row, 0, parentIndex);
            if (itemOf(child) == item)
                return child;
        }
    }
    return {};
}

QModelIndex EffectOutlineModel::index(int row, int column, const QModelIndex& parentIndex) const
{
    // The rowCount() test also turns away children of entries and of the second column, since both
    // report 0 rows.
    if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parentIndex))
        return {};
    if (!parentIndex.isValid())
        return createIndex(row, column, topLevel);
    return createIndex(row, column, static_cast<quintptr>(parentIndex.row()) + 1);
}

QModelIndex EffectOutlineModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == topLevel)
        return {};
    // Parents are given in column 0, the only column under which rowCount() reports children.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, topLevel);
}

int EffectOutlineModel::rowCount(const QModelIndex& parentIndex) const
{
    if (!parentIndex.isValid())
        return static_cast<int>(categories_.size());
    // Entries are leaves, and by Qt's convention only the first column carries children; without
    // the column test the same subtree would hang under the badge cell as well.
    if (parentIndex.internalId() != topLevel || parentIndex.column() != 0)
        return 0;
    const QString item = categories_.value(parentIndex.row());
    if (isCompositions())
        return static_cast<int>(compositions_.compositionGroupFilters.value(item).size());
    if (!isExpandableItem(item))
        return 0;
    return static_cast<int>(engine_.CIFFilterCountForCategoryAtIndex(parentIndex.row()));
}

int EffectOutlineModel::columnCount(const QModelIndex&) const
{
    return 2;
}

bool EffectOutlineModel::hasChildren(const QModelIndex& parentIndex) const
{
    return rowCount(parentIndex) > 0;
}

Qt::ItemFlags EffectOutlineModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const bool isCategory = index.internalId() == topLevel;
    // In the compositions kind no category is selectable, not even one that happens to be called
    // "Crop"; the exception is for the filters alone.
    if (isCategory && (isCompositions() || itemOf(index) != cropItem))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant EffectOutlineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == EffectListRoles::ColumnIdentifier)
        return section == 0 ? QStringLiteral("title") : QStringLiteral("badge");
    return {};
}

QVariant EffectOutlineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QString item = itemOf(index);
    const bool isCategory = index.internalId() == topLevel;
    if (role == EffectListRoles::Item)
        return item;
    if (index.column() == 0)
        return title(item, isCategory, role);
    if (role == EffectListRoles::Badge)
        return badge(item, isCategory);
    return {};
}

QVariant EffectOutlineModel::title(const QString& item, bool isCategory, int role) const
{
    // The catalogue's entry name when there is one ("Crop" has one), else a category band.
    QString name;
    if (isCompositions()) {
        if (!isCategory)
            if (const QuartzCompositionRecord* record = compositions_.recordWithID(item))
                name = record->title;
    } else {
        const QString entryName = engine_.CIFFilterNameForID(item);
        if (!entryName.isNull())
            name = engine_.localizedString(entryName);
    }
    // A null name marks a band. Composition categories leave the name null on purpose of the
    // branch above, and filter categories do so when the engine has no entry name for them.
    const bool separator = isCategory && name.isNull();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // A composition category is translated before it is put in capitals; a filter category is
        // put in capitals as it stands.
        if (separator)
            return (isCompositions() ? engine_.localizedString(item) : item).toUpper();
        return name;
    case EffectListRoles::IsSeparator:
        return separator;
    case Qt::FontRole:
        return separator ? EffectListStyle::separatorFont() : EffectListStyle::entryFont();
    case Qt::ForegroundRole:
        return separator ? EffectListStyle::separatorColor() : QVariant();
    default:
        return {};
    }
}

QVariant EffectOutlineModel::badge(const QString& item, bool isCategory) const
{
    if (isCompositions()) {
        // The point badge belongs to a composition that takes a position on the picture.
        if (isCategory)
            return {};
        const QuartzCompositionRecord* record = compositions_.recordWithID(item);
        const QStringList keys = record && record->composition ? record->composition->inputKeys() : QStringList();
        // Both keys are required, the same two that OnPicturePoints::parametersForPick() writes
        // for a pick on a composition.
        const bool point = keys.contains(QStringLiteral("_protocolInput_X"))
            && keys.contains(QStringLiteral("_protocolInput_Y"));
        return point ? QStringLiteral("small_pricel") : QString(QLatin1String(""));
    }
    if (isCategory && item != cropItem)
        return {};
    const auto descriptor = engine_.CIFDescriptorForFilterName(item);
    if (!descriptor || !descriptor->contains(CIFKey::filterStyle))
        return {};
    // Tested before the style, so it wins: an effect with style 1 and multiPoints "YES" gets
    // small_squaredot, not small_pricel.
    if (descriptor->value(CIFKey::multiPoints).toString() == QLatin1String("YES"))
        return QStringLiteral("small_squaredot");
    const int style = descriptor->value(CIFKey::filterStyle).toInt();
    if (style == 1 || style == 3)
        return QStringLiteral("small_pricel");
    if (style == 255)
        return QStringLiteral("small_crop");
    return QString(QLatin1String(""));
}
