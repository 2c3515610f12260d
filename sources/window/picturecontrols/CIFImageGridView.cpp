/*
 * Lays equal picture cells out in rows, draws them, and turns pointer and key input into a hovered
 * and a selected index. Layout makes a column count and a padding from the width, the picture size
 * and the delegate's count; drawing and hit testing then share one cell rectangle built from
 * these. Clicks and arrow keys end in one selection routine that wraps the index, asks the
 * delegate and announces the change in a fixed order. Without a delegate the count is 0, which
 * keeps drawing and selection from reaching the delegate pointer.
 */
#include "CIFImageGridView.h"

#include "foundation/NotificationCenter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

bool CIFImageGridViewDelegate::imageGridViewShouldSelectIndex(CIFImageGridView*, int)
{
    return true;
}

void CIFImageGridViewDelegate::imageGridViewSelectionDidChange(CIFImageGridView*) { }

void CIFImageGridViewDelegate::imageGridViewSelectionIsChanging(CIFImageGridView*) { }

bool CIFImageGridViewDelegate::imageGridViewDeleteSelectedImage(CIFImageGridView*)
{
    return false;
}

void CIFImageGridViewDelegate::imageGridViewCursorIsHoveringImageAtIndex(CIFImageGridView*, int) { }

namespace {

// A widget shown by a QScrollArea is a child of the area's viewport, so the area is its
// grandparent. Any other parentage gives null, and the callers then skip their scrolling part.
QScrollArea* enclosingScrollArea(const QWidget* grid)
{
    const QWidget* viewport = grid->parentWidget();
    return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

} // namespace

CIFImageGridView::CIFImageGridView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is down, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    layoutForWidth(width());
}

int CIFImageGridView::count() const
{
    // The delegate takes a non-const grid, hence the cast; a negative count is treated as an empty
    // list.
    return delegate_ ? std::max(0, delegate_->numberOfImagesInImageGridView(const_cast<CIFImageGridView*>(this))) : 0;
}

void CIFImageGridView::setDelegate(CIFImageGridViewDelegate* delegate)
{
    delegate_ = delegate;
    reloadData();
}

void CIFImageGridView::reloadData()
{
    layoutForWidth(width());
}

void CIFImageGridView::setImageSize(const QSizeF& size)
{
    imageSize_ = size;
    layoutForWidth(width());
}

void CIFImageGridView::setFrame(const QRect& frame)
{
    move(frame.topLeft());
    layoutForWidth(frame.width());
}

// Example with 30 × 30 pictures, a width of 170 and 12 pictures: int(170 / 31) = 5 columns,
// round((170 − 150) / 6) = 3 points of padding, (12 + 4) / 5 = 3 rows, and a height of 33 × 3 + 3
// = 102.
void CIFImageGridView::layoutForWidth(int width)
{
    const int n = count();
    // A picture width below 1 counts as 1 here, so the division below keeps a positive divisor.
    const double cellWidth = std::max(1.0, imageSize_.width());
    // A grid narrower than one cell still shows one column.
    columns_ = std::max(1, int(width / (cellWidth + 1)));
    const double pad = std::max(0.0, std::round((width - columns_ * imageSize_.width()) / (columns_ + 1)));
    padding_ = QSizeF(pad, pad);
    const int rows = (n + columns_ - 1) / columns_;
    double height = (imageSize_.height() + pad) * rows + pad;
    // A short list is stretched to the viewport's height, so the space below its last row still
    // belongs to the grid.
    if (const QScrollArea* area = enclosingScrollArea(this))
        height = std::max(height, double(area->viewport()->height()));
    // resize() can call resizeEvent() before it returns; the flag keeps that call from starting a
    // second layout inside this one.
    layingOut_ = true;
    resize(width, int(std::ceil(height)));
    layingOut_ = false;
    update();
}

void CIFImageGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Columns and padding depend on the width alone, so a change of height needs no new layout.
    if (!layingOut_ && event->size().width() != event->oldSize().width())
        layoutForWidth(event->size().width());
}

// With 5 columns, padding 3 and 30 × 30 pictures, index 7 is row 1, column 2, at x = 33 × 2 + 3 =
// 69 and y = 33 + 3 = 36.
QRectF CIFImageGridView::rectForImageAtIndex(int index) const
{
    const int row = index / columns_;
    const int column = index % columns_;
    const double pad = padding_.width();
    return QRectF((imageSize_.width() + pad) * column + pad, (imageSize_.height() + pad) * row + pad,
        imageSize_.width(), imageSize_.height());
}

// Tests the cells in turn; a point in the padding between them matches none.
int CIFImageGridView::imageIndexAtPoint(const QPointF& point) const
{
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const QRectF cell = rectForImageAtIndex(i);
        // Edges inclusive on the left and top, as a cell covers its whole points.
        if (point.x() >= cell.left() && point.x() < cell.right() && point.y() >= cell.top() && point.y() < cell.bottom())
            return i;
    }
    return -1;
}

void CIFImageGridView::setNeedsDisplayOfImageAtIndex(int index)
{
    // A negative index is ignored, so callers can pass an old selection or hover index of −1
    // unchecked.
    if (index >= 0)
        update(rectForImageAtIndex(index).toAlignedRect());
}

void CIFImageGridView::setDrawsBackground(bool draws)
{
    if (draws == drawsBackground_)
        return;
    drawsBackground_ = draws;
    update();
}

void CIFImageGridView::selectIndex(int index)
{
    const int n = count();
    if (n < 1)
        return;
    // The remainder keeps the sign of the dividend: with 12 pictures, −1 stays −1 and becomes 11
    // below, while 12 gives 0.
    index %= n;
    if (index < 0)
        index += n;
    // Asked even when the index is already selected; the next check then ends the call without any
    // announcement.
    if (!delegate_->imageGridViewShouldSelectIndex(this, index))
        return;
    if (index == selectedIndex_)
        return;
    // Listeners of the "is changing" announcements still read the old cell from selectedIndex(),
    // as it is set only after them.
    NotificationCenter::defaultCenter().postNotificationName(
        QString::fromLatin1(CIFImageGridViewSelectionIsChangingNotification), this);
    delegate_->imageGridViewSelectionIsChanging(this);
    emit selectionIsChanging();
    setNeedsDisplayOfImageAtIndex(selectedIndex_);
    setNeedsDisplayOfImageAtIndex(index);
    selectedIndex_ = index;
    if (QScrollArea* area = enclosingScrollArea(this)) {
        // The cell is widened by its padding so that the gap around it scrolls into view too.
        // ensureVisible() takes a centre and margins: a 30-point cell with padding 3 is 36 wide,
        // giving a margin of 19.
        const QRectF shown = rectForImageAtIndex(index).adjusted(
            -padding_.width(), -padding_.height(), padding_.width(), padding_.height());
        area->ensureVisible(int(shown.center().x()), int(shown.center().y()), int(shown.width() / 2 + 1),
            int(shown.height() / 2 + 1));
    }
    NotificationCenter::defaultCenter().postNotificationName(
        QString::fromLatin1(CIFImageGridViewSelectionDidChangeNotification), this);
    // The delegate may close the grid's window: nothing of the grid is used after this.
    emit selectionDidChange();
    delegate_->imageGridViewSelectionDidChange(this);
}

void CIFImageGridView::selectRelativeIndex(int step)
{
    if (step == 0)
        return;
    // Moves count along the list, not within a column: with 5 columns and 12 pictures, up from
    // index 1 gives −4, which wraps to 8.
    selectIndex(selectedIndex_ + step);
}

void CIFImageGridView::setHoveredIndex(int index)
{
    if (index == hoveredIndex_)
        return;
    setNeedsDisplayOfImageAtIndex(hoveredIndex_);
    setNeedsDisplayOfImageAtIndex(index);
    hoveredIndex_ = index;
    if (delegate_)
        delegate_->imageGridViewCursorIsHoveringImageAtIndex(this, index);
}

void CIFImageGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (drawsBackground_)
        painter.fillRect(event->rect(), palette().color(QPalette::Base));
    const int n = count();
    const QRectF area = event->rect();
    for (int i = 0; i < n; ++i) {
        const QRectF cell = rectForImageAtIndex(i);
        if (!cell.intersects(area))
            continue;
        // One cell object draws the pictures in turn, so its image and highlight must be set
        // before each draw.
        cell_.setImage(delegate_->imageGridViewImageAtIndex(this, i));
        cell_.setHighlighted(i == selectedIndex_);
        cell_.drawInteriorWithFrame(painter, cell);
    }
    // The cell outlives the painting; clearing it lets go of the last picture drawn.
    cell_.setImage(nullptr);
}

void CIFImageGridView::mousePressEvent(QMouseEvent* event)
{
    const int index = imageIndexAtPoint(event->position());
    if (index >= 0)
        selectIndex(index);
    event->accept();
}

void CIFImageGridView::mouseMoveEvent(QMouseEvent* event)
{
    setHoveredIndex(imageIndexAtPoint(event->position()));
    QWidget::mouseMoveEvent(event);
}

void CIFImageGridView::enterEvent(QEnterEvent* event)
{
    // Focus follows the pointer into the grid, so the arrow and delete keys work without a click
    // first.
    setFocus(Qt::MouseFocusReason);
    setHoveredIndex(imageIndexAtPoint(event->position()));
    QWidget::enterEvent(event);
}

void CIFImageGridView::leaveEvent(QEvent* event)
{
    setHoveredIndex(-1);
    QWidget::leaveEvent(event);
}

void CIFImageGridView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Right:
        moveRight();
        return;
    case Qt::Key_Left:
        moveLeft();
        return;
    case Qt::Key_Up:
        moveUp();
        return;
    case Qt::Key_Down:
        moveDown();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (delegate_ && delegate_->imageGridViewDeleteSelectedImage(this))
            return;
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}
