#pragma once

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class CIFMenuItemView;
class QAction;

// What a menu item view asks of and tells its delegate; both operations are optional.
class CIFMenuItemViewDelegate {
public:
    virtual ~CIFMenuItemViewDelegate() = default;
    // The menu the view shows when it is set up (setUpFromDelegate); null: none.
    virtual QMenu* menuForMenuItemView(CIFMenuItemView* view);
    // The view's menu was set; the view may want another height (sizeToFit).
    virtual void menuItemViewDidChangeMenu(CIFMenuItemView* view);
};

// The actions of a menu drawn as a flat list of rows, as in an open menu: rows of 17 points on
// a pitch of 19 from the top, separators as thin grey lines, a check mark for checked actions
// (every title then moves right to leave a column for it), a highlight under the pointer on
// enabled rows, and a click that triggers the hovered row's action (a disabled one does
// nothing). An action's dynamic property "indentationLevel" moves its row 5 points right per
// level. Main thread only.
class CIFMenuItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 17;
    static constexpr int rowPitch = 19;

    explicit CIFMenuItemView(QWidget* parent = nullptr);

    // Not owned: the menu's owner keeps it (the view forgets a menu that is destroyed).
    QMenu* menu() const { return menu_; }
    // Shows the menu's actions, redraws and tells the delegate, also when it is the same menu.
    void setMenu(QMenu* menu);
    // Not owned.
    CIFMenuItemViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CIFMenuItemViewDelegate* delegate) { delegate_ = delegate; }
    // Takes the delegate's menu, when it gives one, as the view does when its window is made.
    void setUpFromDelegate();

    // The actions shown, separators included.
    QList<QAction*> items() const;
    // The row of a point: the 2-point gap above a row counts to it, a point above the view
    // gives row 0, one below the last row an index past the items.
    int indexAtPoint(const QPointF& point) const;
    QRectF rectForIndex(int index) const;
    // Where row `index`'s check mark and title are drawn.
    QRectF contentRectForIndex(int index) const;
    QRectF titleRectForIndex(int index) const;
    // True when some action is checked: the titles leave a column for the check mark.
    bool hasStateColumn() const;

    // Height 19 × items − 2 (0 without items); the top edge stays.
    void sizeToFit();

    int currentHoveredIndex() const { return currentHoveredIndex_; }
    // The row under `point` becomes the hovered one; a null point clears it.
    void setHoveringAtPoint(const QPointF& point);

signals:
    // The menu was set; sizeToFit() may change the height.
    void menuChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointer<QMenu> menu_;
    CIFMenuItemViewDelegate* delegate_ = nullptr;
    int currentHoveredIndex_ = -1;
};
