#include "CIFColoredView.h"

#include <QPainter>
#include <QPaintEvent>

CIFColoredView::CIFColoredView(QWidget* parent)
    : QWidget(parent)
    , color_(palette().color(QPalette::Window))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CIFColoredView::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void CIFColoredView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(event->rect(), color_);
    // A hairline edge sets the box apart from a window of the same colour beneath it.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
