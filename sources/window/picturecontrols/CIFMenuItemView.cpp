/*
 * Draws a menu's actions as rows and triggers the one that is pressed. The actions are read from
 * the menu at each use and not stored, so drawing and hit testing follow its present content.
 * Pointer events set a hovered row index, which drives both the highlight and the choice of action
 * on a press. That index may lie past the last row, so it is checked against the list before it is
 * used to fetch an action.
 */
#include "CIFMenuItemView.h"

#include <QAction>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

QMenu* CIFMenuItemViewDelegate::menuForMenuItemView(CIFMenuItemView*)
{
    return nullptr;
}

void CIFMenuItemViewDelegate::menuItemViewDidChangeMenu(CIFMenuItemView*) { }

namespace {

// Room for the 8-point check mark drawn in paintEvent, with one point to spare.
constexpr int checkColumn = 9;
constexpr int indentationStep = 5;

QFont menuFont(const QWidget* view)
{
    // 13 points of the menu's own measure: one point per screen pixel, as the rows are laid out.
    QFont font = view->font();
    font.setPixelSize(13);
    return font;
}

} // namespace

CIFMenuItemView::CIFMenuItemView(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

void CIFMenuItemView::setMenu(QMenu* menu)
{
    if (menu != menu_) {
        // Drops the old menu's link to this view, so its later destruction no longer causes a
        // redraw here.
        if (menu_)
            menu_->disconnect(this);
        menu_ = menu;
        // The QPointer is already null when destroyed() is emitted, so the redraw finds no actions
        // and draws nothing.
        if (menu_)
            connect(menu_, &QObject::destroyed, this, [this] { update(); });
    }
    update();
    if (delegate_)
        delegate_->menuItemViewDidChangeMenu(this);
    emit menuChanged();
    // The old index referred to the previous menu's rows. If the pointer is over the view, the row
    // now under it is found at once, without waiting for a move.
    currentHoveredIndex_ = -1;
    if (underMouse())
        setHoveringAtPoint(mapFromGlobal(QCursor::pos()));
}

void CIFMenuItemView::setUpFromDelegate()
{
    // When the delegate gives no menu, the one already shown stays.
    if (delegate_)
        if (QMenu* given = delegate_->menuForMenuItemView(this))
            setMenu(given);
    currentHoveredIndex_ = -1;
}

QList<QAction*> CIFMenuItemView::items() const
{
    return menu_ ? menu_->actions() : QList<QAction*>();
}

// Row 0 ends at 17 and each later row takes in the gap above it: y = 18 gives ceil(1 / 19) = 1, y
// = 36 still gives 1, and y = 37 gives ceil(20 / 19) = 2. Callers must check the result against
// the item count.
int CIFMenuItemView::indexAtPoint(const QPointF& point) const
{
    const double d = point.y();
    if (d <= rowHeight)
        return 0;
    return int(std::ceil((d - rowHeight) / rowPitch));
}

QRectF CIFMenuItemView::rectForIndex(int index) const
{
    return QRectF(0, rowPitch * index, width(), rowHeight);
}

bool CIFMenuItemView::hasStateColumn() const
{
    const QList<QAction*> actions = items();
    return std::any_of(actions.begin(), actions.end(), [](const QAction* a) { return a->isCheckable() && a->isChecked(); });
}

// Only the left edge moves, so indented rows get narrower. At level 2 the content starts at 1 + 5
// × 2 = 11, and the title at 13, or at 22 with a state column. A missing property reads as level
// 0, and a negative level counts as 0.
QRectF CIFMenuItemView::contentRectForIndex(int index) const
{
    QRectF r = rectForIndex(index).adjusted(1, 0, 0, 0);
    const QList<QAction*> actions = items();
    if (index >= 0 && index < actions.size()) {
        const int level = std::max(0, actions[index]->property("indentationLevel").toInt());
        r.adjust(indentationStep * level, 0, 0, 0);
    }
    return r;
}

QRectF CIFMenuItemView::titleRectForIndex(int index) const
{
    return contentRectForIndex(index).adjusted(2 + (hasStateColumn() ? checkColumn : 0), 0, 0, 0);
}

void CIFMenuItemView::sizeToFit()
{
    // The last row has no gap below it: 3 items need 19 × 3 − 2 = 55. Without items the sum is −2,
    // which is raised to 0.
    resize(width(), std::max(0, rowPitch * int(items().size()) - 2));
}

void CIFMenuItemView::setHoveringAtPoint(const QPointF& point)
{
    currentHoveredIndex_ = point.isNull() ? -1 : indexAtPoint(point);
    update();
}

void CIFMenuItemView::paintEvent(QPaintEvent* event)
{
    const QList<QAction*> actions = items();
    if (actions.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(menuFont(this));
    // Found once for the whole painting, as each call goes through the actions.
    const bool stateColumn = hasStateColumn();
    for (int i = 0; i < actions.size(); ++i) {
        const QRectF r = rectForIndex(i);
        if (!r.intersects(event->rect()))
            continue;
        const QAction* item = actions[i];
        if (item->isSeparator()) {
            // The line lies floor(17 / 2) = 8 points below the row's top.
            painter.fillRect(QRectF(r.x(), r.y() + std::floor(r.height() / 2), r.width(), 1), Qt::gray);
            continue;
        }
        const bool highlighted = i == currentHoveredIndex_ && item->isEnabled();
        if (highlighted)
            painter.fillRect(r, palette().color(QPalette::Highlight));
        const QRectF content = contentRectForIndex(i);
        if (item->isCheckable() && item->isChecked()) {
            QStyleOption option;
            option.initFrom(this);
            const int side = 8;
            option.rect = QRect(int(content.x()), int(content.y() + (content.height() - side) / 2), side, side);
            option.state = QStyle::State_On | QStyle::State_Enabled;
            if (highlighted)
                option.palette.setColor(QPalette::Text, Qt::white);
            // The opacity is meant for the check mark alone; restoring the painter keeps it off
            // the title and the rows after it.
            painter.save();
            painter.setOpacity(highlighted ? 1.0 : 0.85);
            style()->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &option, &painter, this);
            painter.restore();
        }
        QColor text = palette().color(QPalette::WindowText);
        if (highlighted)
            text = palette().color(QPalette::HighlightedText);
        else if (!item->isEnabled())
            text = palette().color(QPalette::Disabled, QPalette::WindowText);
        painter.setPen(text);
        // The same offset as in titleRectForIndex(), without searching for checked actions again;
        // the two must change together.
        const QRectF title = content.adjusted(2 + (stateColumn ? checkColumn : 0), 0, 0, 0);
        QString shown = item->text();
        // An action's text marks its shortcut letter with '&', which drawText() would print as it
        // stands: "&Open" is shown as "Open".
        shown.remove(QLatin1Char('&'));
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}

void CIFMenuItemView::mousePressEvent(QMouseEvent* event)
{
    // The hovered row is brought up to date first, so the action triggered is the one under the
    // press and not under an earlier move.
    setHoveringAtPoint(event->position());
    const QList<QAction*> actions = items();
    if (currentHoveredIndex_ >= 0 && currentHoveredIndex_ < actions.size()) {
        QAction* item = actions[currentHoveredIndex_];
        // A disabled command does nothing.
        if (!item->isSeparator() && item->isEnabled())
            item->trigger();
    }
    event->accept();
}

void CIFMenuItemView::mouseMoveEvent(QMouseEvent* event)
{
    const int index = indexAtPoint(event->position());
    // Moves within one row change nothing visible, so they cause no redraw.
    if (index != currentHoveredIndex_)
        setHoveringAtPoint(event->position());
    QWidget::mouseMoveEvent(event);
}

void CIFMenuItemView::enterEvent(QEnterEvent* event)
{
    setHoveringAtPoint(event->position());
    QWidget::enterEvent(event);
}

void CIFMenuItemView::leaveEvent(QEvent* event)
{
    // A default QPointF is null, which clears the hovered row.
    setHoveringAtPoint(QPointF());
    QWidget::leaveEvent(event);
}
