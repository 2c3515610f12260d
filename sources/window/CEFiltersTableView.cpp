/*
 * Shows a single-selection list of whole rows and passes the user's selections to a delegate. A
 * click or key first goes through selectionCommand(), where the delegate may refuse the row; a
 * change that gets through is then reported by the connection made in setModel(). The delegate is
 * looked up at each event, so detaching it silences both steps.
 */
#include "CEFiltersTableView.h"

#include "EffectListDelegates.h"

#include <QHeaderView>
#include <QKeyEvent>

CEFiltersTableView::CEFiltersTableView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setShowGrid(false);
    setEditTriggers(NoEditTriggers);
    setWordWrap(false);
    setVerticalScrollMode(ScrollPerPixel);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
}

void CEFiltersTableView::setModel(QAbstractItemModel* model)
{
    // The base class creates the new selection model here, so the connection has to follow it.
    QTableView::setModel(model);
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            if (delegate_)
                delegate_->tableViewSelectionDidChange(this);
        });
    // The column count is read once, so the model needs its columns before it is set. The first
    // column takes the width that the 22-point ones leave.
    if (model && model->columnCount() > 1) {
        horizontalHeader()->setStretchLastSection(false);
        horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < model->columnCount(); ++column) {
            horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
            horizontalHeader()->resizeSection(column, 22);
        }
    }
}

int CEFiltersTableView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows(0);
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CEFiltersTableView::selectRow(int row)
{
    if (!selectionModel() || !model())
        return;
    const QModelIndex index = model()->index(row, 0);
    if (!index.isValid()) {
        selectionModel()->clearSelection();
        return;
    }
    // This goes straight to the selection model, so the delegate is not asked for permission, but
    // an attached one still hears of the change.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CEFiltersTableView::setFocused(bool focused)
{
    focused_ = focused;
    viewport()->update();
}

void CEFiltersTableView::keyPressEvent(QKeyEvent* event)
{
    // The base class acts first, so a selection handler run by this key sees the text without its
    // character.
    QTableView::keyPressEvent(event);
    queryString_ += event->text();
}

void CEFiltersTableView::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    queryString_.clear();
}

QItemSelectionModel::SelectionFlags CEFiltersTableView::selectionCommand(
    const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
    // Only commands that would select are put to the delegate; clearing passes unasked. NoUpdate
    // leaves the present selection standing.
    if (!delegate_ || !index.isValid() || !(command & QItemSelectionModel::Select))
        return command;
    if (!delegate_->tableViewShouldSelectRow(const_cast<CEFiltersTableView*>(this), index.row()))
        return QItemSelectionModel::NoUpdate;
    return command;
}
