/*
 * Presents the engine's flat filter index, or the plain composition list, as table rows without
 * storing any of them: counts, identifiers and titles are asked of the source whenever a view
 * wants them. In the filters kind a row within range whose identifier is null is a separator, and
 * its flags, title, font and mark follow from that one test. The model does not watch its sources,
 * so reload() has to be called when their rows change.
 */
#include "GeneratorListModel.h"

#include "EffectListRoles.h"
#include "EffectListStyle.h"
#include "QuartzCompositionList.h"

#include "ICoreImageFilter.h"

GeneratorListModel::GeneratorListModel(
    ICoreImageFilter& engine, const QuartzCompositionList& compositions, QObject* parent)
    : QAbstractTableModel(parent)
    , engine_(engine)
    , compositions_(compositions)
{
}

void GeneratorListModel::setKind(int kind)
{
    kind_ = kind;
    reload();
}

void GeneratorListModel::reload()
{
    // There is no cache to refill; the pair of calls alone makes attached views discard their
    // indexes and ask again.
    beginResetModel();
    endResetModel();
}

int GeneratorListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows beneath its cells, so any valid parent answers 0.
    if (parent.isValid())
        return 0;
    if (isCompositions())
        return static_cast<int>(compositions_.plainCompositionFilters.size());
    return static_cast<int>(engine_.CIFFilterCountBySkipCategory());
}

int GeneratorListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QString GeneratorListModel::identifierAtRow(int row) const
{
    if (isCompositions())
        return row >= 0 && row < compositions_.plainCompositionFilters.size()
            ? compositions_.plainCompositionFilters[row].ID
            : QString();
    return engine_.CIFFilterIdentifierAtIndexSkipCategories(row, false);
}

bool GeneratorListModel::isSeparatorRow(int row) const
{
    // The range test is needed because a row past the end has a null identifier too: with 10 rows,
    // row 10 is null but no separator.
    return !isCompositions() && row >= 0 && row < rowCount() && identifierAtRow(row).isNull();
}

Qt::ItemFlags GeneratorListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isSeparatorRow(index.row()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant GeneratorListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == EffectListRoles::ColumnIdentifier)
        return section == 0 ? QStringLiteral("title") : QStringLiteral("mark");
    return {};
}

QVariant GeneratorListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    if (role == EffectListRoles::Item)
        return identifierAtRow(row);
    if (isCompositions()) {
        if (index.column() == 0 && role == Qt::DisplayRole)
            return QStringLiteral(" ");
        if (index.column() == 0 && role == Qt::FontRole)
            return EffectListStyle::entryFont();
        return {};
    }
    const bool separator = isSeparatorRow(row);
    if (index.column() == 1) {
        if (role != EffectListRoles::Badge || separator)
            return {};
        // An entry the engine can describe answers with an empty badge, any other with an invalid
        // value, which the cell treats as none.
        return engine_.CIFDescriptorForFilterName(identifierAtRow(row)) ? QVariant(QString(QLatin1String("")))
                                                                        : QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        if (separator) {
            const QString category = engine_.CIFCategoryNameWithinFilterNameAtIndex(row);
            // Translation comes before the capitals because the lookup needs the category name as
            // the engine spells it.
            return category.isNull() ? QStringLiteral(" ") : engine_.localizedString(category).toUpper();
        }
        return engine_.localizedString(engine_.CIFFilterNameAtIndexSkipCategories(row, false));
    case EffectListRoles::IsSeparator:
        return separator;
    case Qt::FontRole:
        return separator ? EffectListStyle::separatorFont() : EffectListStyle::entryFont();
    case Qt::ForegroundRole:
        return separator ? QVariant(EffectListStyle::separatorColor()) : QVariant();
    default:
        return {};
    }
}
