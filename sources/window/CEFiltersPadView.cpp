#include "CEFiltersPadView.h"

#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

CEFiltersPadView::CEFiltersPadView(QWidget* parent)
    : QWidget(parent)
{
    // A click that activates the window also acts on the pad.
    setAttribute(Qt::WA_NoMousePropagation);
}

const std::array<QRectF, 3>& CEFiltersPadView::padItemRectMap()
{
    static const std::array<QRectF, 3> rects { QRectF(0, 0, 60, 27), QRectF(60, 0, 60, 27),
        QRectF(120, 0, 80, 27) };
    return rects;
}

qint64 CEFiltersPadView::itemAtPoint(const QPointF& point)
{
    // A point lies in a rectangle from its left and lower edges up to, not including, the
    // right and upper ones.
    const auto& rects = padItemRectMap();
    for (qint64 item = 0; item < static_cast<qint64>(rects.size()); ++item) {
        const QRectF& r = rects[static_cast<size_t>(item)];
        if (point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom())
            return item;
    }
    return 0;
}

void CEFiltersPadView::setSelectedPadItemIndex(qint64 index)
{
    if (delegate_)
        delegate_->filtersPadViewWillSelectItem(this);
    selectedPadItemIndex_ = index;
    if (delegate_)
        delegate_->filtersPadViewDidSelectItem(this);
    update();
}

void CEFiltersPadView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Qt's y runs downwards; the item rectangles count from the lower edge.
    const QPointF at(event->position().x(), height() - event->position().y());
    setSelectedPadItemIndex(itemAtPoint(at));
}

void CEFiltersPadView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor::fromRgbF(99 / 255.0f, 99 / 255.0f, 99 / 255.0f, 1.0f));
    // The selected item stands out; the others show their titles only.
    static const char* const titles[] = { QT_TR_NOOP("Filters"), QT_TR_NOOP("Compositions"),
        QT_TR_NOOP("Generators") };
    const auto& rects = padItemRectMap();
    for (size_t item = 0; item < rects.size(); ++item) {
        const QRectF& r = rects[item];
        const QRectF shown(r.x(), height() - r.bottom(), r.width(), r.height());
        if (static_cast<qint64>(item) == selectedPadItemIndex_)
            painter.fillRect(shown, palette().color(QPalette::Highlight));
        painter.setPen(Qt::white);
        // A title wider than its item is drawn smaller, never cut.
        const QString title = tr(titles[item]);
        QFont font = painter.font();
        const double room = r.width() - 4;
        const double wide = QFontMetricsF(font).horizontalAdvance(title);
        if (wide > room && font.pointSizeF() > 0)
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * room / wide));
        painter.save();
        painter.setFont(font);
        painter.drawText(shown, Qt::AlignCenter, title);
        painter.restore();
    }
}
