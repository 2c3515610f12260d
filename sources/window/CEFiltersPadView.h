#pragma once

#include <QRectF>
#include <QWidget>

#include <array>

class CEFiltersPadView;

// Told before and after the pad's item changes.
class CEFiltersPadViewDelegate {
public:
    virtual ~CEFiltersPadViewDelegate() = default;
    virtual void filtersPadViewWillSelectItem(CEFiltersPadView* pad) = 0;
    virtual void filtersPadViewDidSelectItem(CEFiltersPadView* pad) = 0;
};

// The strip of three items above the effect lists that chooses the effect kind: filters,
// compositions or generators. Item rectangles are in the pad's own coordinates with the
// origin at the lower left, as the pad's pictures are laid out.
class CEFiltersPadView : public QWidget {
    Q_OBJECT
public:
    explicit CEFiltersPadView(QWidget* parent = nullptr);

    CEFiltersPadViewDelegate* delegate() const { return delegate_; }
    void setDelegate(CEFiltersPadViewDelegate* delegate) { delegate_ = delegate; }
    // Tells the delegate before and after, also when the index stays the same.
    void setSelectedPadItemIndex(qint64 index);
    qint64 selectedPadItemInex() const { return selectedPadItemIndex_; }
    static const std::array<QRectF, 3>& padItemRectMap();
    // The item under a point given with the origin at the lower left: the first rectangle that
    // holds it, item 0 when none does.
    static qint64 itemAtPoint(const QPointF& point);

    QSize sizeHint() const override { return { 200, 27 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CEFiltersPadViewDelegate* delegate_ = nullptr;
    qint64 selectedPadItemIndex_ = 0;
};
