#pragma once

#include <QTableView>

class ITableViewDelegate;

// The generator list: one row per generator with a separator row before each further
// category. It tells its delegate of the user's selections; the program's own selections
// (with the delegate detached) reach no one.
class CEFiltersTableView : public QTableView {
    Q_OBJECT
public:
    void setModel(QAbstractItemModel* model) override;
    explicit CEFiltersTableView(QWidget* parent = nullptr);

    void setDelegate(ITableViewDelegate* delegate) { delegate_ = delegate; }
    ITableViewDelegate* delegate() const { return delegate_; }

    // The selected row, -1 for none.
    int selectedRow() const;
    // Selects one row, replacing the selection (-1 deselects all).
    void selectRow(int row);

    void setFocused(bool focused);
    bool focused() const { return focused_; }
    // The characters typed since the last mouse press.
    QString queryString() const { return queryString_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

private:
    ITableViewDelegate* delegate_ = nullptr;
    bool focused_ = true;
    QString queryString_;
};
