#pragma once

#include <QString>

class CWizardTypeTableView;
class CEFiltersTableView;

// What the effect outline asks of and tells its delegate. Only the user's own actions reach
// the delegate: while the program itself changes the outline it detaches the delegate.
class IOutlineViewDelegate {
public:
    virtual ~IOutlineViewDelegate() = default;
    // Asked before a click or a key press selects the row of `item`; false keeps the
    // selection as it is.
    virtual bool outlineViewShouldSelectItem(CWizardTypeTableView* outline, const QString& item) = 0;
    virtual void outlineViewSelectionDidChange(CWizardTypeTableView* outline) = 0;
    virtual void outlineViewItemDidExpand(CWizardTypeTableView* outline, const QString& item) = 0;
    virtual void outlineViewItemDidCollapse(CWizardTypeTableView* outline, const QString& item) = 0;
    // A mouse press starts in the outline (true) or has been handled (false).
    virtual void setSelectByMouse(bool byMouse) = 0;
};

// What the generator list asks of and tells its delegate.
class ITableViewDelegate {
public:
    virtual ~ITableViewDelegate() = default;
    virtual bool tableViewShouldSelectRow(CEFiltersTableView* table, int row) = 0;
    virtual void tableViewSelectionDidChange(CEFiltersTableView* table) = 0;
};
