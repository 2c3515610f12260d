#pragma once

#include "CIFScaledImageCell.h"

#include "graphics/Picture.h"

#include <QSizeF>
#include <QWidget>

class CIFImageGridView;

// Names of the notifications the grid posts (on the default notification centre, the grid as
// sender) just before and just after its selection changes.
inline constexpr char CIFImageGridViewSelectionIsChangingNotification[]
    = "CIFImageGridViewSelectionIsChangingNotification";
inline constexpr char CIFImageGridViewSelectionDidChangeNotification[]
    = "CIFImageGridViewSelectionDidChangeNotification";

// What an image grid asks of its delegate: the two list operations are required; the others
// default to "no objection" and "not handled".
class CIFImageGridViewDelegate {
public:
    virtual ~CIFImageGridViewDelegate() = default;
    virtual int numberOfImagesInImageGridView(CIFImageGridView* grid) = 0;
    virtual PicturePtr imageGridViewImageAtIndex(CIFImageGridView* grid, int index) = 0;
    // False refuses the selection of `index`.
    virtual bool imageGridViewShouldSelectIndex(CIFImageGridView* grid, int index);
    virtual void imageGridViewSelectionDidChange(CIFImageGridView* grid);
    virtual void imageGridViewSelectionIsChanging(CIFImageGridView* grid);
    // The delete keys; false lets the key go on to the widget.
    virtual bool imageGridViewDeleteSelectedImage(CIFImageGridView* grid);
    // The cell under the pointer changed (−1: none).
    virtual void imageGridViewCursorIsHoveringImageAtIndex(CIFImageGridView* grid, int index);
};

// A list of small pictures from the delegate as a grid of equal cells, rows running down; one
// cell can be selected with the mouse or the arrow keys (wrapping around the ends), the cell
// under the pointer is reported, and the delete keys ask the delegate to delete. The grid
// decides its own height from its width and the count. It keeps no pictures: it asks the
// delegate at every layout, hit test, selection and drawing. Main thread only.
class CIFImageGridView : public QWidget {
    Q_OBJECT
public:
    explicit CIFImageGridView(QWidget* parent = nullptr);

    // Not owned; the delegate must outlive the grid or be unset first.
    CIFImageGridViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CIFImageGridViewDelegate* delegate);
    // Lays the grid out again from the delegate's count.
    void reloadData();

    QSizeF imageSize() const { return imageSize_; }
    void setImageSize(const QSizeF& size);
    // Lays the grid out for `frame` (its width decides; the grid sets its own height).
    void setFrame(const QRect& frame);

    int columns() const { return columns_; }
    QSizeF padding() const { return padding_; }
    QRectF rectForImageAtIndex(int index) const;
    // The index of the cell holding `point`, or −1.
    int imageIndexAtPoint(const QPointF& point) const;
    void setNeedsDisplayOfImageAtIndex(int index);

    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool draws);

    int selectedIndex() const { return selectedIndex_; }
    // Selects `index` wrapped into the list (−1 is the last, the count the first).
    void selectIndex(int index);
    void selectRelativeIndex(int step);
    void moveRight() { selectRelativeIndex(1); }
    void moveLeft() { selectRelativeIndex(-1); }
    void moveUp() { selectRelativeIndex(-columns_); }
    void moveDown() { selectRelativeIndex(columns_); }

    int hoveredIndex() const { return hoveredIndex_; }
    // The cell under the pointer (−1: none); a change redraws both cells and tells the delegate.
    void setHoveredIndex(int index);

    CIFScaledImageCell& cell() { return cell_; }

signals:
    void selectionIsChanging();
    void selectionDidChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int count() const;
    void layoutForWidth(int width);

    CIFImageGridViewDelegate* delegate_ = nullptr;
    CIFScaledImageCell cell_;
    QSizeF imageSize_ { 30, 30 };
    QSizeF padding_;
    int columns_ = 1;
    int selectedIndex_ = -1;
    int hoveredIndex_ = -1;
    bool drawsBackground_ = false;
    bool layingOut_ = false;
};
