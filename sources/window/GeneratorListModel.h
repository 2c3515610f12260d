#pragma once

#include "EffectTypes.h"

#include <QAbstractTableModel>

class ICoreImageFilter;
struct QuartzCompositionList;

// The rows of the generator list: the flat index of the engine's current effects set, the
// entries of the first category, then for each further category a separator row (its name
// in capitals, never selectable) followed by its entries. In the compositions kind the list
// holds one row per composition. Two columns: "title" and "mark".
class GeneratorListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GeneratorListModel(
        ICoreImageFilter& engine, const QuartzCompositionList& compositions, QObject* parent = nullptr);

    void setKind(int kind);
    int kind() const { return kind_; }
    void reload();

    // The identifier of a row; null for a separator row and past the end.
    QString identifierAtRow(int row) const;
    bool isSeparatorRow(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool isCompositions() const { return kind_ == photoEffectQuartzCompositions; }

    ICoreImageFilter& engine_;
    const QuartzCompositionList& compositions_;
    int kind_ = photoEffectFilters;
};
