/*
 * Paints the two columns of the effect lists so that a category row looks like one band running
 * through both. Each delegate picks its drawing from the data roles of the row: the title column
 * by the separator flag and then the title, the badge column by whether a badge value exists. Both
 * draw the band with the same helper and let the style draw the panel behind rows that have no
 * ordinary text.
 */
#include "CECategoryCell.h"

#include "EffectListRoles.h"
#include "EffectListStyle.h"

#include <QApplication>
#include <QPainter>

namespace {

void drawBand(QPainter* painter, const QRectF& rect)
{
    const QPixmap band = EffectListStyle::picture(EffectListStyle::separatorPictureName);
    if (!band.isNull())
        painter->drawPixmap(rect, band, QRectF(band.rect()));
}

void drawRowBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Text and icon are cleared in a copy, so the style draws only the panel with its selected or
    // hovered state.
    QStyleOptionViewItem background = option;
    background.text.clear();
    background.icon = QIcon();
    background.index = index;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);
}

} // namespace

void CECategoryCell::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QRectF frame = option.rect;
    if (index.data(EffectListRoles::IsSeparator).toBool()) {
        // From the list's left edge to the cell's right edge, one point above and below.
        drawBand(painter, QRectF(0, frame.y() - 1, frame.x() + frame.width(), frame.height() + 2));
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            painter->setFont(EffectListStyle::separatorFont());
            painter->setPen(EffectListStyle::separatorColor());
            painter->drawText(frame.adjusted(6, 1, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    } else if (!index.data(Qt::DisplayRole).toString().isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
    } else {
        drawRowBackground(painter, option, index);
        // A thin line across the middle of the row, with a light shadow below it.
        const QRectF line(frame.x() + 2, frame.y() + frame.height() / 2, frame.width() + 1, 0.5);
        painter->fillRect(line.translated(0, 1.5), QColor(255, 255, 255, 64));
        painter->fillRect(line, QColor::fromRgbF(0.4f, 0.4f, 0.4f));
    }
    painter->restore();
}

QSize CECategoryCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The height is at least 20, the width stays as the base class measured it.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), 20));
    return size;
}

void CEImageCategoryCell::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant badge = index.data(EffectListRoles::Badge);
    const QRectF frame = option.rect;
    painter->save();
    // An invalid value and an empty string differ: the first marks a category row, the second an
    // entry without a badge.
    if (!badge.isValid()) {
        drawBand(painter, frame.adjusted(-3, -1, 3, 1));
    } else {
        drawRowBackground(painter, option, index);
        const QPixmap picture = EffectListStyle::picture(badge.toString());
        if (!badge.toString().isEmpty() && !picture.isNull()) {
            // The target uses the size in points and the source all pixels, so a 32-pixel picture
            // with a device pixel ratio of 2 is drawn 16 points wide.
            const QSizeF size = picture.deviceIndependentSize();
            const QPointF origin(
                frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2);
            painter->drawPixmap(QRectF(origin, size), picture, QRectF(picture.rect()));
        }
    }
    painter->restore();
}
