/*
 * Passes the scroll area's pointer and size events on to the picture view it holds; while it holds
 * no such view, the casts give null and nothing is forwarded.
 */
#include "CEScrollView.h"

#include "CEImageEditorView.h"

CEScrollView::CEScrollView(QWidget* parent)
    : QScrollArea(parent)
{
    // The view sizes itself to the zoomed picture; a line border surrounds the area.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void CEScrollView::enterEvent(QEnterEvent* event)
{
    QScrollArea::enterEvent(event);
    setMouseOver(true);
}

void CEScrollView::leaveEvent(QEvent* event)
{
    QScrollArea::leaveEvent(event);
    setMouseOver(false);
}

void CEScrollView::resizeEvent(QResizeEvent* event)
{
    // The base class goes first so that the viewport has its new size when relayout() reads it.
    QScrollArea::resizeEvent(event);
    if (auto* view = dynamic_cast<CEImageEditorView*>(widget()))
        view->relayout();
}

void CEScrollView::setMouseOver(bool over)
{
    if (auto* view = dynamic_cast<CEImageEditorView*>(widget()))
        view->setMouseOver(over);
}
