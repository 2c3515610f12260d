// The menu item view: row geometry on a 19-point pitch, the row under a point, the height
// that fits the items, the check column and indentation, separators and the hover
// highlight as drawn, and clicks that trigger enabled commands only.
#include "CIFMenuItemView.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stands in for the view's owner: hands out `given`, null until a test sets it, and counts each
// notice of a menu change in `changes`.
struct MenuDelegate : CIFMenuItemViewDelegate {
    QMenu* given = nullptr;
    int changes = 0;
    QMenu* menuForMenuItemView(CIFMenuItemView*) override { return given; }
    void menuItemViewDidChangeMenu(CIFMenuItemView*) override { ++changes; }
};

class MenuItemViewTest : public ::testing::Test {
protected:
    // The delegate goes in before the menu, so the first setMenu() is already reported and
    // `changes` stands at 1 when a test begins. The three rows are an enabled command, a separator
    // and a disabled command.
    void SetUp() override
    {
        first = menu.addAction(QStringLiteral("First"));
        menu.addSeparator();
        disabled = menu.addAction(QStringLiteral("Disabled"));
        disabled->setEnabled(false);
        view.setGeometry(10, 40, 120, 100);
        view.setDelegate(&delegate);
        view.setMenu(&menu);
    }

    QImage rendered()
    {
        // Without DrawWindowBackground the view leaves unpainted pixels alone, so the white fill
        // shows through and a white pixel means nothing was drawn there.
        QImage image(view.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // Declared before the view, and so destroyed after it: the view never outlives the menu and
    // the delegate it was given here.
    QMenu menu;
    QAction* first = nullptr;
    QAction* disabled = nullptr;
    MenuDelegate delegate;
    CIFMenuItemView view;
};

TEST_F(MenuItemViewTest, RowsLieOnANineteenPointPitchFromTheTop)
{
    struct RowCase {
        int index;
        QRectF rect;
    };
    // A row is 17 high with 2 points free below it, so row 2 starts at 2 * 19 = 38.
    for (const RowCase& c : { RowCase { 0, QRectF(0, 0, 120, 17) }, RowCase { 1, QRectF(0, 19, 120, 17) },
             RowCase { 2, QRectF(0, 38, 120, 17) } })
        EXPECT_EQ(view.rectForIndex(c.index), c.rect) << c.index;

    struct PointCase {
        double y;
        int index;
    };
    // The row changes in the middle of the gap: row 0 ends at 17 and row 1 starts at 19, so 18
    // already counts as row 1. Points above the list give row 0, but points below it give 3, the
    // number of items, which is no valid index.
    for (const PointCase& c : { PointCase { -5, 0 }, PointCase { 0, 0 }, PointCase { 17, 0 }, PointCase { 18, 1 },
             PointCase { 36, 1 }, PointCase { 37, 2 }, PointCase { 60, 3 } })
        EXPECT_EQ(view.indexAtPoint(QPointF(5, c.y)), c.index) << c.y;
}

TEST_F(MenuItemViewTest, SizeToFitKeepsTheTopEdgeAndReportsTheMenuChange)
{
    EXPECT_EQ(delegate.changes, 1);
    view.sizeToFit();
    // Two pitches and a last row without its gap: 2 * 19 + 17 = 55.
    EXPECT_EQ(view.geometry(), QRect(10, 40, 120, 55));

    // Created after the fixture's setMenu(), so it counts one change where the delegate has
    // counted two.
    QSignalSpy changed(&view, &CIFMenuItemView::menuChanged);
    QMenu empty;
    view.setMenu(&empty);
    EXPECT_EQ(delegate.changes, 2);
    EXPECT_EQ(changed.count(), 1);
    view.sizeToFit();
    EXPECT_EQ(view.height(), 0) << "an empty list takes no room";
    view.setMenu(&empty);
    EXPECT_EQ(delegate.changes, 3) << "told also for the same menu";

    // Set up from a delegate without a menu, the view keeps what it shows.
    view.setUpFromDelegate();
    EXPECT_EQ(view.menu(), &empty);
    delegate.given = &menu;
    view.setUpFromDelegate();
    EXPECT_EQ(view.menu(), &menu);
}

TEST_F(MenuItemViewTest, CheckedItemsOpenAColumnAndIndentationMovesRows)
{
    EXPECT_FALSE(view.hasStateColumn());
    // The check column takes 9 points, from 3 to 12, in all rows as soon as one item is checked.
    EXPECT_EQ(view.titleRectForIndex(0).x(), 3);
    first->setCheckable(true);
    first->setChecked(true);
    EXPECT_TRUE(view.hasStateColumn());
    EXPECT_EQ(view.titleRectForIndex(0).x(), 12);
    EXPECT_EQ(view.titleRectForIndex(2).x(), 12) << "every title moves";
    // Each level adds 5 points: the title goes from 12 to 12 + 2 * 5 = 22.
    disabled->setProperty("indentationLevel", 2);
    EXPECT_EQ(view.contentRectForIndex(2).x(), 11);
    EXPECT_EQ(view.titleRectForIndex(2).x(), 22);
}

TEST_F(MenuItemViewTest, SeparatorsAreGreyLinesAndOnlyEnabledRowsLightUp)
{
    const QColor highlight = view.palette().color(QPalette::Highlight);
    QImage image = rendered();
    // Row 1 covers 19 to 36, and its line runs through the middle, at 27; 5 points higher the row
    // stays white.
    EXPECT_EQ(image.pixelColor(60, 19 + 8), QColor(Qt::gray)) << "the separator's line";
    EXPECT_EQ(image.pixelColor(60, 19 + 3), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(100, 2), highlight);

    view.setHoveringAtPoint(QPointF(100, 5));
    EXPECT_EQ(view.currentHoveredIndex(), 0);
    EXPECT_EQ(rendered().pixelColor(110, 2), highlight);

    // The hovered index is kept for a disabled row too; only the drawing leaves the highlight out.
    view.setHoveringAtPoint(QPointF(100, 45));
    EXPECT_EQ(view.currentHoveredIndex(), 2);
    image = rendered();
    EXPECT_NE(image.pixelColor(110, 40), highlight) << "a disabled row is not highlighted";

    // A null point is (0, 0), which indexAtPoint() would place in row 0; here it means that the
    // pointer is nowhere, and clears the index.
    view.setHoveringAtPoint(QPointF());
    EXPECT_EQ(view.currentHoveredIndex(), -1);

    QMenu empty;
    view.setMenu(&empty);
    image = rendered();
    EXPECT_EQ(image.pixelColor(60, 27), QColor(Qt::white)) << "no items, nothing drawn";
}

TEST_F(MenuItemViewTest, AClickTriggersTheEnabledCommandUnderThePointer)
{
    QSignalSpy firstRuns(first, &QAction::triggered);
    QSignalSpy disabledRuns(disabled, &QAction::triggered);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(30, 8));
    EXPECT_EQ(firstRuns.count(), 1);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(30, 27)); // the separator
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(30, 45));
    // At 90 the click is still inside the 100-high view, but its row index lies past the items, so
    // it must not be used to fetch one.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(30, 90)); // below the last row
    EXPECT_EQ(firstRuns.count(), 1);
    EXPECT_EQ(disabledRuns.count(), 0) << "a disabled command does nothing";
}

} // namespace
