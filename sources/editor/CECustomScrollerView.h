#pragma once

#include "ScrollGeometry.h"

#include <QPointer>
#include <QWidget>

class ICustomScrollerView;
class QScrollBar;
class QWheelEvent;

// The container of the OpenGL picture view. The view draws the whole picture itself and
// keeps its own pan position (ICustomScrollerView); this container gives it a horizontal
// and a vertical scroller and translates between them and the view's pan parts. The
// scrollers run over 0 to 1 of the pan range; the vertical one counts from the top.
class CECustomScrollerView : public QWidget {
public:
    explicit CECustomScrollerView(QWidget* parent = nullptr);
    ~CECustomScrollerView() override;

    // Takes `view` as the document view (owned, as a child) in place of the previous one,
    // which is deleted, and makes itself the view's next event responder.
    void setDocumentView(QWidget* view);
    QWidget* documentView() const { return documentView_; }

    // Whether that scroller is usable now (the picture is larger than the content area).
    bool hasHorizontalScroller() const;
    bool hasVerticalScroller() const;
    QScrollBar* horizontalScroller() const { return horizontal_; }
    QScrollBar* verticalScroller() const { return vertical_; }

    // The area the picture has: the container less one scroller on each axis.
    QSizeF contentSize() const;
    // Sets both scrollers from the document view's zoomed size and pan parts.
    void updateControls();
    // A click on `hit` of `sender` (one of the two scrollers): pans by that part.
    void scroller(QScrollBar* sender, ScrollGeometry::ScrollerPart hit);
    // Pans by a wheel event (null: pans by nothing, which clamps the pan and refreshes the
    // scrollers).
    void scrollWheel(QWheelEvent* event);

    // The range of a scroller's value: the part 0 to 1 times this.
    static constexpr int partRange = 10000;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    ICustomScrollerView* pannedView() const;
    double scrollerWidth() const;
    void layoutChildren();
    void applyState(QScrollBar* bar, const ScrollGeometry::ScrollerState& state);
    double partOf(const QScrollBar* bar, const QScrollBar* sender, ScrollGeometry::ScrollerPart hit) const;
    void onAction(QScrollBar* bar, int action);

    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QPointer<QWidget> documentView_;
    double borderWidth_ = 1.0;
};
