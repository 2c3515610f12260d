#include "CECustomScrollerView.h"
#include "ICustomScrollerView.h"

#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A document view that pans itself, as the OpenGL view does, and tells its container.
class PanningView : public QWidget, public ICustomScrollerView {
public:
    QSizeF imageSize;
    QPointF parts { 0.5, 0.5 }; // vertical part counted from the bottom
    int pans = 0;

    QSizeF convertedImageSize() const override { return imageSize; }
    // Getter and setter count the vertical part from opposite ends: after setting 0.9 this reports
    // 0.1, so feeding the result straight back would mirror the position.
    QPointF originPartPoint() const override { return { parts.x(), 1 - parts.y() }; }
    void setOriginByPartPoint(const QPointF& p) override
    {
        parts = p;
        ++pans;
        // The cast gives null without a container as parent, so the view can also be panned
        // unattached.
        if (auto* container = dynamic_cast<CECustomScrollerView*>(parentWidget()))
            container->updateControls();
    }
};

class CustomScroller : public ::testing::Test {
protected:
    void SetUp() override
    {
        container.resize(400, 300);
        view = new PanningView;
        container.setDocumentView(view);
    }
    QScrollBar* h() const { return container.horizontalScroller(); }
    QScrollBar* v() const { return container.verticalScroller(); }
    void show(const QSizeF& size)
    {
        view->imageSize = size;
        container.updateControls();
    }
    static QWheelEvent wheel(QPoint angle)
    {
        // The pixel delta stays empty, leaving the angle as the only movement; Qt counts 120 per
        // ordinary wheel notch.
        return QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
    }

    CECustomScrollerView container;
    PanningView* view = nullptr;
};

TEST_F(CustomScroller, APictureThatFitsLeavesTheScrollersAndTheWheelIdle)
{
    show(QSizeF(200, 100));
    EXPECT_FALSE(container.hasHorizontalScroller());
    EXPECT_FALSE(container.hasVerticalScroller());
    view->parts = QPointF(0.3, 0.6);
    QWheelEvent event = wheel(QPoint(240, 240));
    container.scrollWheel(&event);
    EXPECT_DOUBLE_EQ(view->parts.x(), 0.3);
    EXPECT_DOUBLE_EQ(view->parts.y(), 0.6);
}

TEST_F(CustomScroller, KnobShowsTheVisibleShareAndTheDocumentViewReachesIntoTheScrollers)
{
    show(QSizeF(2 * container.contentSize().width(), 100));
    EXPECT_TRUE(container.hasHorizontalScroller());
    EXPECT_FALSE(container.hasVerticalScroller());
    // Knob share 0.5: Qt's page step equals the range.
    EXPECT_EQ(h()->pageStep(), CECustomScrollerView::partRange);
    EXPECT_EQ(h()->value(), CECustomScrollerView::partRange / 2);
    // The width contentSize holds back. The expected height loses the same amount, while the
    // expected width stays 398 and so runs under the vertical scroller's strip.
    const int extent = 400 - int(container.contentSize().width());
    EXPECT_EQ(view->geometry(), QRect(1, 1, 400 - 1 - 2 + 1, 300 - extent - 2 + 1));
}

TEST_F(CustomScroller, PageClicksStepAndClampAtTheEnds)
{
    show(QSizeF(4000, 3000));
    for (int i = 0; i < 5; ++i)
        h()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_DOUBLE_EQ(view->parts.x(), 1.0);
    h()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_DOUBLE_EQ(view->parts.x(), 1.0);
    EXPECT_EQ(h()->value(), CECustomScrollerView::partRange);
    h()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_NEAR(view->parts.x(), 0.97, 1e-9);
    // At 0.03 a step, 0.97 is used up after 33 steps, so 40 overshoot and the value must clamp at
    // 0.
    for (int i = 0; i < 40; ++i)
        h()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_DOUBLE_EQ(view->parts.x(), 0.0);
}

TEST_F(CustomScroller, VerticalScrollerCountsFromTheTop)
{
    show(QSizeF(4000, 3000));
    v()->setValue(0);
    // setValue alone triggers no slider action; SliderMove does, as a real drag would.
    v()->triggerAction(QAbstractSlider::SliderMove); // the knob dragged to the top
    EXPECT_DOUBLE_EQ(view->parts.y(), 1.0); // the view's top edge at the top
    v()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_NEAR(view->parts.y(), 0.9, 1e-9);
    EXPECT_EQ(v()->value(), CECustomScrollerView::partRange / 10);
}

TEST_F(CustomScroller, AClickOnOneAxisCentresAnUnusableOther)
{
    show(QSizeF(100, 3000));
    view->parts = QPointF(0.2, 0.5);
    v()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_DOUBLE_EQ(view->parts.x(), 0.5);
}

TEST_F(CustomScroller, WheelPansAndShowsTheHorizontalScrollerOnlyWhileUsable)
{
    show(QSizeF(4000, 3000));
    QWheelEvent down = wheel(QPoint(0, -120 * 10));
    container.scrollWheel(&down);
    EXPECT_NEAR(view->parts.y(), 0.4, 1e-9); // ten notches move a tenth, here downwards
    // The container is never shown, so isVisible would be false regardless; isHidden tells whether
    // the scroller itself was hidden.
    EXPECT_FALSE(h()->isHidden());

    view->imageSize = QSizeF(100, 3000);
    QWheelEvent none = wheel(QPoint(0, 0));
    // A zero delta pans nothing, yet the call still updates which scrollers are shown.
    container.scrollWheel(&none);
    EXPECT_TRUE(h()->isHidden());
    EXPECT_FALSE(container.hasHorizontalScroller());
    view->imageSize = QSizeF(4000, 3000);
    container.updateControls(); // never hides or shows
    EXPECT_TRUE(h()->isHidden());
    container.scrollWheel(nullptr);
    EXPECT_FALSE(h()->isHidden());
}

TEST_F(CustomScroller, ANewDocumentViewReplacesTheOldOne)
{
    QPointer<PanningView> old = view;
    auto* next = new PanningView;
    container.setDocumentView(next);
    // QPointer turns null only on destruction, so the old view must be deleted within
    // setDocumentView; the fixture's view pointer dangles from then on.
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(container.documentView(), next);
    EXPECT_EQ(next->parentWidget(), &container);
}

} // namespace
