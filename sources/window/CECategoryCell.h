#pragma once

#include <QStyledItemDelegate>

// Draws the title column of the effect lists: a category row as a band from the list's
// left edge with its title in capitals, an entry as ordinary text, an empty title as a thin
// line across the middle of the row.
class CECategoryCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Draws the badge column: the row's badge picture, nothing for an entry without one, and
// the category band for a row that has no badge value at all.
class CEImageCategoryCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
