/*
 * Pages are looked up by comparing a property on each of them in stack order, and selection by
 * identifier is turned into selection by index. The size hints come from the current page, so a
 * page change has to be announced to the layout.
 */
#include "IdentifiedStack.h"

IdentifiedStack::IdentifiedStack(QWidget* parent)
    : QStackedWidget(parent)
{
    // Without this the surrounding layout would keep the size it worked out for the previous page.
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

int IdentifiedStack::indexOfItemWithIdentifier(const QString& identifier) const
{
    // With duplicate identifiers the first page in stack order wins.
    for (int index = 0; index < count(); ++index)
        if (widget(index)->property("identifier").toString() == identifier)
            return index;
    return -1;
}

QWidget* IdentifiedStack::itemWithIdentifier(const QString& identifier) const
{
    const int index = indexOfItemWithIdentifier(identifier);
    return index < 0 ? nullptr : widget(index);
}

bool IdentifiedStack::selectItemWithIdentifier(const QString& identifier)
{
    const int index = indexOfItemWithIdentifier(identifier);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

QString IdentifiedStack::selectedIdentifier() const
{
    const QWidget* page = currentWidget();
    return page ? page->property("identifier").toString() : QString();
}

QStringList IdentifiedStack::identifiers() const
{
    QStringList found;
    for (int index = 0; index < count(); ++index)
        found << widget(index)->property("identifier").toString();
    return found;
}

QSize IdentifiedStack::sizeHint() const
{
    // An empty stack has no current page and falls back to the base class.
    const QWidget* page = currentWidget();
    return page ? page->sizeHint() : QStackedWidget::sizeHint();
}

QSize IdentifiedStack::minimumSizeHint() const
{
    const QWidget* page = currentWidget();
    return page ? page->minimumSizeHint() : QStackedWidget::minimumSizeHint();
}
