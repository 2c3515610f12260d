// The kind pad: which item a click chooses, and that the delegate hears of every choice.
#include "CEFiltersPadView.h"

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recorder : CEFiltersPadViewDelegate {
    std::vector<qint64> before, after;
    void filtersPadViewWillSelectItem(CEFiltersPadView* pad) override { before.push_back(pad->selectedPadItemInex()); }
    void filtersPadViewDidSelectItem(CEFiltersPadView* pad) override { after.push_back(pad->selectedPadItemInex()); }
};

TEST(KindPadTest, APointChoosesTheFirstItemHoldingIt)
{
    struct Case {
        QPointF point;
        qint64 item;
    };
    const Case cases[] = {
        { { 0, 0 }, 0 }, { { 59.9, 26 }, 0 }, { { 60, 10 }, 1 }, { { 119, 10 }, 1 },
        { { 120, 10 }, 2 }, { { 199, 26 }, 2 },
        { { 200, 10 }, 0 }, // beyond the last item
        { { 100, 27 }, 0 }, // above the strip
        { { -1, 5 }, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CEFiltersPadView::itemAtPoint(c.point), c.item) << c.point.x() << "," << c.point.y();
}

TEST(KindPadTest, EveryChoiceIsToldBeforeAndAfterAlsoWithoutAChange)
{
    CEFiltersPadView pad;
    pad.resize(200, 27);
    Recorder recorder;
    pad.setDelegate(&recorder);
    EXPECT_EQ(pad.selectedPadItemInex(), 0);
    pad.setSelectedPadItemIndex(2);
    pad.setSelectedPadItemIndex(2);
    // A click near the top of the middle item: Qt's y is flipped to the pad's lower-left origin.
    QTest::mouseClick(&pad, Qt::LeftButton, Qt::NoModifier, QPoint(90, 2));
    EXPECT_EQ(recorder.before, (std::vector<qint64> { 0, 2, 2 }));
    EXPECT_EQ(recorder.after, (std::vector<qint64> { 2, 2, 1 }));
    pad.show();
    pad.grab();
}

} // namespace
