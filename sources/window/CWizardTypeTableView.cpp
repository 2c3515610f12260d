/*
 * Runs a tree view whose rows are addressed by their position among the visible ones, counted by
 * walking down from the top. Saving records each visible row's expansion, the selected row and the
 * scroll offsets. Restoring replays them in the same order, because opening a row changes which
 * rows follow it, and sets the scroll position last. User selections pass through
 * selectionCommand, where the delegate can refuse them, while selectIndex goes straight to the
 * selection model. The delegate may be null at any time, so it is tested before each call.
 */
#include "CWizardTypeTableView.h"

#include "EffectListDelegates.h"
#include "EffectListRoles.h"
#include "RectString.h"

#include "foundation/Preferences.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

const QString stateArrayKey = QStringLiteral("stateArray");
const QString visibleRectKey = QStringLiteral("visibleRect");
const QString expandedKey = QStringLiteral("isItemExpanded");
const QString selectedKey = QStringLiteral("isItemSelected");
const QString yes = QStringLiteral("YES");
const QString no = QStringLiteral("NO");

// Detaches an outline's delegate while it lives.
class DelegateDetacher {
public:
    // Remembers the current delegate before clearing it, so the destructor can put it back on
    // every way out of the scope. The outline must outlive this object.
    explicit DelegateDetacher(CWizardTypeTableView* outline)
        : outline_(outline)
        , delegate_(outline->delegate())
    {
        outline_->setDelegate(nullptr);
    }
    ~DelegateDetacher() { outline_->setDelegate(delegate_); }
    // A copy would put the delegate back a second time, perhaps too early.
    DelegateDetacher(const DelegateDetacher&) = delete;
    DelegateDetacher& operator=(const DelegateDetacher&) = delete;

private:
    CWizardTypeTableView* outline_;
    IOutlineViewDelegate* delegate_;
};

} // namespace

CWizardTypeTableView::CWizardTypeTableView(QWidget* parent)
    : QTreeView(parent)
{
    setAnimated(false);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    // Only a click on a category row opens or closes it; double clicks and the arrow keys do not.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setHeaderHidden(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    // Qt also emits this for expansions made by the program. The delegate is read when the signal
    // arrives, so detaching it silences both of these connections.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (delegate_)
            delegate_->outlineViewItemDidExpand(this, index.data(EffectListRoles::Item).toString());
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (delegate_)
            delegate_->outlineViewItemDidCollapse(this, index.data(EffectListRoles::Item).toString());
    });
}

void CWizardTypeTableView::setModel(QAbstractItemModel* model)
{
    // The base call installs a new selection model, so the connection has to be made after it and
    // again for each model.
    QTreeView::setModel(model);
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CWizardTypeTableView::onSelectionChanged);
    if (model && model->columnCount() > 1) {
        // The last section must not stretch, or it would compete with column 0 for the spare
        // width. With three columns, columns 1 and 2 stay 22 pixels wide and column 0 takes the
        // rest.
        header()->setStretchLastSection(false);
        header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < model->columnCount(); ++column) {
            header()->setSectionResizeMode(column, QHeaderView::Fixed);
            header()->resizeSection(column, 22);
        }
    }
}

void CWizardTypeTableView::onSelectionChanged()
{
    if (delegate_)
        delegate_->outlineViewSelectionDidChange(this);
}

Preferences& CWizardTypeTableView::preferences() const
{
    return preferences_ ? *preferences_ : Preferences::standardUserDefaults();
}

// --- Saved states

QVariantList CWizardTypeTableView::stateArray() const
{
    QVariantList array;
    const QModelIndex selected = selectedIndex();
    // Rows inside a closed category are not visited. An open category with two effects followed by
    // a closed category gives four entries: YES, NO, NO, NO.
    for (QModelIndex index = indexOfRow(0); index.isValid(); index = indexBelow(index)) {
        QVariantMap entry { { expandedKey, isExpanded(index) ? yes : no } };
        if (selected.isValid() && index == selected)
            entry.insert(selectedKey, yes);
        array.append(entry);
    }
    return array;
}

void CWizardTypeTableView::saveStateWithName(const QString& name)
{
    const QVariantMap state { { stateArrayKey, stateArray() },
        { visibleRectKey, RectString::rectToString(visibleRect()) } };
    preferences().setObject(state, name);
    preferences().synchronize();
}

QVariant CWizardTypeTableView::stateWithName(const QString& name) const
{
    return preferences().objectForKey(name);
}

void CWizardTypeTableView::restoreStateWithName(const QString& name)
{
    const QVariant stored = stateWithName(name);
    // Without this test a missing value would become an empty state, and restoring that would
    // clear the selection and scroll to the top.
    if (stored.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap state = stored.toMap();
    const QRectF visible = RectString::rectFromString(state.value(visibleRectKey).toString());
    restoreWithState(state.value(stateArrayKey).toList());
    // Comes after the rows are restored, since the open categories decide how far the list can
    // scroll.
    scrollRectToVisible(visible);
}

void CWizardTypeTableView::restoreWithState(const QVariantList& array)
{
    if (!model())
        return;
    DelegateDetacher detached(this);
    deselectAll();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Looked up afresh on each pass because the previous pass may have opened or closed a
        // category. If entry 0 opens its category, entry 1 belongs to the first effect inside it.
        const QModelIndex index = indexOfRow(static_cast<int>(i));
        if (!index.isValid())
            break; // rows past the end of the outline
        // A row without an item keeps its expansion, but its array entry is still used up, so
        // later entries stay in step.
        if (index.data(EffectListRoles::Item).toString().isEmpty())
            continue;
        const QVariantMap entry = array[i].toMap();
        if (Preferences::boolFromVariant(entry.value(expandedKey)))
            expand(index);
        else
            collapse(index);
        if (Preferences::boolFromVariant(entry.value(selectedKey)))
            selectIndex(index);
        scrollTo(selectedIndex());
    }
}

// --- Rows

QModelIndex CWizardTypeTableView::indexOfRow(int row) const
{
    if (!model() || row < 0)
        return {};
    QModelIndex index = model()->index(0, 0, rootIndex());
    for (int i = 0; i < row && index.isValid(); ++i)
        index = indexBelow(index);
    return index;
}

int CWizardTypeTableView::rowOfIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    // The walk yields column 0 indexes, so an index from another column is moved there before
    // comparing. A row hidden in a closed category is not found and gives -1.
    const QModelIndex target = index.siblingAtColumn(0);
    int row = 0;
    for (QModelIndex i = indexOfRow(0); i.isValid(); i = indexBelow(i), ++row)
        if (i == target)
            return row;
    return -1;
}

int CWizardTypeTableView::numberOfRows() const
{
    int rows = 0;
    for (QModelIndex i = indexOfRow(0); i.isValid(); i = indexBelow(i))
        ++rows;
    return rows;
}

QString CWizardTypeTableView::itemAtRow(int row) const
{
    return indexOfRow(row).data(EffectListRoles::Item).toString();
}

QModelIndex CWizardTypeTableView::selectedIndex() const
{
    if (!selectionModel())
        return {};
    const QModelIndexList rows = selectionModel()->selectedRows(0);
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

void CWizardTypeTableView::selectIndex(const QModelIndex& index)
{
    if (!selectionModel())
        return;
    if (!index.isValid()) {
        deselectAll();
        return;
    }
    // Selecting whole rows matters here: selectedIndex asks for rows that are selected across all
    // columns. The current index moves too, so the arrow keys continue from this row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CWizardTypeTableView::deselectAll()
{
    if (selectionModel())
        selectionModel()->clearSelection();
}

QRectF CWizardTypeTableView::visibleRect() const
{
    // Scrolling is per pixel in both directions, so the scroll bar values are pixel offsets into
    // the content.
    return QRectF(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
        viewport()->height());
}

void CWizardTypeTableView::scrollRectToVisible(const QRectF& rect)
{
    // The scroll ranges follow the rows only after the outline has laid them out.
    executeDelayedItemsLayout();
    updateGeometries();
    // Only the corner is used; width and height are ignored. Fractions are cut off, and the scroll
    // bar limits the value to its range: 240 in a list that scrolls to 100 ends at 100.
    horizontalScrollBar()->setValue(static_cast<int>(rect.x()));
    verticalScrollBar()->setValue(static_cast<int>(rect.y()));
}

// --- Focus and scrolling

void CWizardTypeTableView::setFocused(bool focused)
{
    focused_ = focused;
    viewport()->update();
}

void CWizardTypeTableView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The request that finds the switch off uses it up, even if its index is invalid.
    if (!scrollSelectedRowToVisible_) {
        scrollSelectedRowToVisible_ = true;
        return;
    }
    if (index.isValid())
        QTreeView::scrollTo(index, hint);
}

void CWizardTypeTableView::mousePressEvent(QMouseEvent* event)
{
    const QPointF position = event->position();
    if (position.x() < disclosureStripWidth) {
        // All three positions move by the same amount so that they still agree. A press at x = 5
        // is handled as one at x = 25, at the same height.
        const QPointF shift(disclosureStripWidth, 0);
        QMouseEvent moved(event->type(), position + shift, event->scenePosition() + shift,
            event->globalPosition() + shift, event->button(), event->buttons(), event->modifiers(),
            event->pointingDevice());
        moved.setTimestamp(event->timestamp());
        // Set before the base handler, because the selection change happens inside that call and
        // the delegate can then tell it came from the mouse.
        if (delegate_)
            delegate_->setSelectByMouse(true);
        QTreeView::mousePressEvent(&moved);
        // The base handler marked the copy, so its accepted state is carried back to the real
        // event.
        event->setAccepted(moved.isAccepted());
    } else {
        if (delegate_)
            delegate_->setSelectByMouse(true);
        QTreeView::mousePressEvent(event);
    }
    // The flag belongs to this press alone.
    if (delegate_)
        delegate_->setSelectByMouse(false);
}

QItemSelectionModel::SelectionFlags CWizardTypeTableView::selectionCommand(
    const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QTreeView::selectionCommand(index, event);
    // Only commands that would select something are put to the delegate; clearing or leaving the
    // selection alone passes unasked.
    if (!delegate_ || !index.isValid() || !(command & QItemSelectionModel::Select))
        return command;
    // The event may concern any column, but the item is read from column 0.
    const QString item = index.siblingAtColumn(0).data(EffectListRoles::Item).toString();
    auto* self = const_cast<CWizardTypeTableView*>(this);
    // A refusal leaves the existing selection as it was instead of clearing it.
    if (!delegate_->outlineViewShouldSelectItem(self, item))
        return QItemSelectionModel::NoUpdate;
    return command;
}
