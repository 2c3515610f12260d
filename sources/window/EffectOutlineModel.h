#pragma once

#include "EffectTypes.h"

#include <QAbstractItemModel>
#include <QString>

class ICoreImageFilter;
struct QuartzCompositionList;

// The rows of the effect outline: for the filters (kind 0) the catalogue's categories with
// their entries beneath (the first category, "Crop", is a row of its own without children;
// a group is one entry), for the compositions (kind 1) the composition categories with their
// compositions. Two columns: "title" and "badge". Category rows other than "Crop" cannot be
// selected; they are drawn as separator bands.
class EffectOutlineModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static const QString cropItem; // "Crop"

    EffectOutlineModel(
        ICoreImageFilter& engine, const QuartzCompositionList& compositions, QObject* parent = nullptr);

    // The kind shown; any kind other than compositions shows the filters. Setting it
    // reloads the rows.
    void setKind(int kind);
    int kind() const { return kind_; }
    // Forgets every row and asks the sources again.
    void reload();

    QString itemOf(const QModelIndex& index) const;
    // The row of `item` (a category at the top level, else the first entry of that
    // identifier); invalid when no row holds it.
    QModelIndex indexOfItem(const QString& item) const;
    // A category row other than "Crop" (it is never selected).
    bool isFilterCategory(const QString& item) const;
    bool isExpandableItem(const QString& item) const;

    // --- QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool isCompositions() const { return kind_ == photoEffectQuartzCompositions; }
    QStringList categories() const;
    // The catalogue position of a category item, -1 for none.
    qsizetype categoryIndexOf(const QString& item) const;
    QVariant title(const QString& item, bool isCategory, int role) const;
    QVariant badge(const QString& item, bool isCategory) const;

    ICoreImageFilter& engine_;
    const QuartzCompositionList& compositions_;
    int kind_ = photoEffectFilters;
    QStringList categories_; // cached at each reload
};
