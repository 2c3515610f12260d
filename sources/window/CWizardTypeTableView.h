#pragma once

#include <QRectF>
#include <QTreeView>
#include <QVariantList>
#include <QVariantMap>

class IOutlineViewDelegate;
class Preferences;

// The effect outline: a tree of categories and effects that remembers its expansion,
// selection and scroll position under a name in the preferences, makes a click in the
// strip left of a row act on the row, and tells its delegate of the user's selections and of
// every expansion and collapse. Rows carry their item (a category name or an effect
// identifier) under EffectListRoles::Item.
//
// A saved state is {"stateArray": [{"isItemExpanded": "YES"/"NO"[, "isItemSelected": "YES"]}
// per visible row, top to bottom], "visibleRect": "{{x, y}, {w, h}}"}.
class CWizardTypeTableView : public QTreeView {
    Q_OBJECT
public:
    void setModel(QAbstractItemModel* model) override;
    explicit CWizardTypeTableView(QWidget* parent = nullptr);

    // The delegate (not owned); null detaches it, so that nothing the program does to the
    // outline reaches it.
    void setDelegate(IOutlineViewDelegate* delegate) { delegate_ = delegate; }
    IOutlineViewDelegate* delegate() const { return delegate_; }

    // The preferences the states are kept in (the standard ones unless set).
    void setPreferences(Preferences* preferences) { preferences_ = preferences; }
    Preferences& preferences() const;

    // --- Saved states
    void saveStateWithName(const QString& name);
    // Applies the state stored under `name`; nothing when none is stored or the stored
    // value is not a state dictionary.
    void restoreStateWithName(const QString& name);
    QVariant stateWithName(const QString& name) const;
    QVariantList stateArray() const;
    // Replays a state array in row order: each row is expanded or collapsed and the row
    // marked selected is selected, with the delegate detached meanwhile.
    void restoreWithState(const QVariantList& array);

    // --- Rows
    // The item of a visible row (counted from the top over open categories), null past the end.
    QString itemAtRow(int row) const;
    QModelIndex indexOfRow(int row) const;
    int rowOfIndex(const QModelIndex& index) const;
    int numberOfRows() const;
    // The selected row's index in column 0; invalid for none.
    QModelIndex selectedIndex() const;
    int selectedRow() const { return rowOfIndex(selectedIndex()); }
    // Selects one row, replacing the selection (an invalid index deselects all).
    void selectIndex(const QModelIndex& index);
    void deselectAll();

    // The visible part of the list, in its own content coordinates.
    QRectF visibleRect() const;
    void scrollRectToVisible(const QRectF& rect);

    // --- Focus and scrolling
    void setFocused(bool focused);
    bool focused() const { return focused_; }
    // Off: the next request to scroll a row into view is swallowed (and the switch goes on).
    void setScrollSelectedRowToVisible(bool on) { scrollSelectedRowToVisible_ = on; }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // A click this close to the left edge acts as one this far to the right.
    static constexpr int disclosureStripWidth = 20;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

private:
    void onSelectionChanged();

    IOutlineViewDelegate* delegate_ = nullptr;
    Preferences* preferences_ = nullptr;
    bool focused_ = false;
    bool scrollSelectedRowToVisible_ = true;
};
