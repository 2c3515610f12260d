// The image grid: cell geometry and hit testing, selection with wrapping by index, arrow keys
// and the mouse, what is posted and told, hover, the delete keys, and the scaled cell.
#include "CIFImageGridView.h"
#include "PictureControlsTestSupport.h"

#include "foundation/NotificationCenter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace picturetest;

namespace {

// Drives the image grid and its scaled cell and compares positions, selection and callbacks with
// worked numbers. GridDelegate feeds the grid its count, pictures and yes or no answers and
// records what the grid tells it; the tests change its fields midway to alter those answers. The
// ImageGridTest fixture joins it to a grid 200 wide and also counts the posted selection
// notification, so both ways of reporting can be compared. Cells are 30 by 30 and 3 apart, so
// neighbours start 33 apart, and 13 pictures fill rows of 6, 6 and 1.
struct GridDelegate : CIFImageGridViewDelegate {
    int count = 13;
    bool allowSelection = true;
    bool answersDelete = true;
    int didChange = 0;
    int isChanging = 0;
    int deletes = 0;
    QList<int> hovered;

    int numberOfImagesInImageGridView(CIFImageGridView*) override { return count; }
    PicturePtr imageGridViewImageAtIndex(CIFImageGridView*, int) override { return filledPicture(QSize(30, 30), Qt::red); }
    bool imageGridViewShouldSelectIndex(CIFImageGridView*, int) override { return allowSelection; }
    void imageGridViewSelectionDidChange(CIFImageGridView*) override { ++didChange; }
    void imageGridViewSelectionIsChanging(CIFImageGridView*) override { ++isChanging; }
    bool imageGridViewDeleteSelectedImage(CIFImageGridView*) override
    {
        // Only a handled deletion is counted, so a refused one leaves the number as it was.
        if (answersDelete)
            ++deletes;
        return answersDelete;
    }
    void imageGridViewCursorIsHoveringImageAtIndex(CIFImageGridView*, int index) override { hovered << index; }
};

class ImageGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setFrame(QRect(0, 0, 200, 10));
        grid.setDelegate(&delegate);
        NotificationCenter::defaultCenter().addObserver(&observer,
            QString::fromLatin1(CIFImageGridViewSelectionDidChangeNotification), &grid,
            [this](const Notification&) { ++posted; });
    }

    // Declared before the grid, and so destroyed after it, because the grid is given its address.
    GridDelegate delegate;
    CIFImageGridView grid;
    QObject observer;
    int posted = 0;
};

TEST_F(ImageGridTest, CellGeometryFollowsTheWidthAndTheCount)
{
    EXPECT_EQ(grid.columns(), 6);
    EXPECT_EQ(grid.padding(), QSizeF(3, 3));
    struct Case {
        int index;
        QRectF rect;
    };
    // Index 7 is column 1 of row 1, so both coordinates are 3 + 33 = 36. Index 12 is column 0 of
    // row 2, so y is 3 + 2 * 33 = 69. Index 5 ends at 168 + 30 = 198, which leaves no room for a
    // seventh column in 200.
    for (const Case& c : { Case { 0, QRectF(3, 3, 30, 30) }, Case { 5, QRectF(168, 3, 30, 30) },
             Case { 7, QRectF(36, 36, 30, 30) }, Case { 12, QRectF(3, 69, 30, 30) } })
        EXPECT_EQ(grid.rectForImageAtIndex(c.index), c.rect) << c.index;
    // The top padding plus three rows: 3 + 3 * 33 = 102. With no pictures only the padding of 3
    // remains, as checked below.
    EXPECT_EQ(grid.height(), 102) << "13 pictures in 3 rows";

    delegate.count = 0;
    grid.reloadData();
    EXPECT_EQ(grid.height(), 3);

    // In a scroll area whose viewport is higher, the grid is as high as the viewport.
    QScrollArea area;
    area.resize(220, 300);
    // The scroll area takes ownership in setWidget, so nothing here deletes this grid.
    auto* inside = new CIFImageGridView;
    area.setWidget(inside);
    delegate.count = 13;
    inside->setDelegate(&delegate);
    inside->setFrame(QRect(0, 0, 200, 0));
    EXPECT_EQ(inside->height(), area.viewport()->height());
    inside->setDelegate(nullptr);

    // A grid narrower than one cell still has one column.
    grid.setFrame(QRect(0, 0, 20, 0));
    EXPECT_EQ(grid.columns(), 1);
    // With one column, index 1 lands in the second row. A y of 30 is one bare cell height; a
    // padding of 3 would have given 36.
    EXPECT_EQ(grid.rectForImageAtIndex(1).y(), 30);
}

TEST_F(ImageGridTest, HitTestFindsTheCellUnderAPointOrNone)
{
    struct Case {
        QPointF point;
        int index;
    };
    // Cell 0 covers 3 to 33 both ways, so 32.5 is inside, while x = 34 lies in the gap before 36.
    // The point (100, 80) is level with the last row, which holds only index 12.
    for (const Case& c : { Case { { 3, 3 }, 0 }, Case { { 32.5, 32.5 }, 0 }, Case { { 34, 10 }, -1 },
             Case { { 40, 40 }, 7 }, Case { { 100, 80 }, -1 }, Case { { 1, 1 }, -1 },
             Case { { 4, 70 }, 12 } })
        EXPECT_EQ(grid.imageIndexAtPoint(c.point), c.index) << c.point.x() << "," << c.point.y();
    // The count drops without a reload, so the hit test has to ask for it again; with 13 pictures
    // this point would be in cell 0.
    delegate.count = 0;
    EXPECT_EQ(grid.imageIndexAtPoint(QPointF(10, 10)), -1);
}

TEST_F(ImageGridTest, SelectionWrapsAroundAndReportsOnlyRealChanges)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        int selected;
    };
    // The order matters, as each step starts from the selection the one before it left. Indexes
    // wrap by 13: left from none is -1 - 1 = -2, which becomes 11; up from 0 is -6, which becomes
    // 7; down from 12 is 18, which becomes 5.
    const Case cases[] = {
        { "move left from none: the one before the last", [&] { grid.moveLeft(); }, 11 },
        { "index -1: the last", [&] { grid.selectIndex(-1); }, 12 },
        { "move right from the last: the first", [&] { grid.moveRight(); }, 0 },
        { "index n: the first (unchanged)", [&] { grid.selectIndex(13); }, 0 },
        { "move up from the first row", [&] { grid.moveUp(); }, 7 },
        { "move down from the last row", [&] { grid.selectIndex(12); grid.moveDown(); }, 5 },
        { "step 0", [&] { grid.selectRelativeIndex(0); }, 5 },
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(grid.selectedIndex(), c.selected) << c.name;
    }
    // Six changes in all: index n and step 0 changed nothing.
    EXPECT_EQ(posted, 6);
    EXPECT_EQ(delegate.didChange, 6);
    EXPECT_EQ(delegate.isChanging, 6);

    // A refusal by the delegate keeps the old selection and posts nothing.
    delegate.allowSelection = false;
    grid.selectIndex(2);
    EXPECT_EQ(grid.selectedIndex(), 5);
    EXPECT_EQ(posted, 6);

    delegate.allowSelection = true;
    delegate.count = 0;
    grid.selectIndex(1);
    grid.moveRight();
    EXPECT_EQ(grid.selectedIndex(), 5) << "nothing to select";
}

TEST_F(ImageGridTest, ArrowKeysAndClicksSelect)
{
    grid.show();
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.selectedIndex(), 0);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.selectedIndex(), 6);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.selectedIndex(), 5);
    QTest::keyClick(&grid, Qt::Key_Up);
    // Up from 5 gives 5 - 6 = -1, which wraps to 12, the last picture.
    EXPECT_EQ(grid.selectedIndex(), 12);

    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(grid.selectedIndex(), 7);
    const int before = posted;
    // A click between cells neither clears the selection nor reports a change.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(34, 50)); // the gap between two cells
    EXPECT_EQ(grid.selectedIndex(), 7);
    EXPECT_EQ(posted, before);
}

TEST_F(ImageGridTest, DeleteKeysAskTheDelegateOrGoOn)
{
    QWidget parent;
    grid.setParent(&parent);
    int reachedParent = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) { }
        bool eventFilter(QObject*, QEvent* event) override
        {
            // keyClick sends a press and a release; counting presses alone gives one for each key.
            if (event->type() == QEvent::KeyPress)
                ++*count;
            return false;
        }
    } counter(&reachedParent);
    parent.installEventFilter(&counter);
    QTest::keyClick(&grid, Qt::Key_Backspace);
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_EQ(delegate.deletes, 2);
    EXPECT_EQ(reachedParent, 0);
    // When the delegate declines, the grid lets the key go on, and Qt passes an ignored key event
    // to the parent.
    delegate.answersDelete = false;
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(reachedParent, 1);
    // The grid is a member of the fixture, not a heap object. It must leave the parent before that
    // is destroyed, since a QWidget deletes its children.
    grid.setParent(nullptr);
}

TEST_F(ImageGridTest, HoverFollowsThePointer)
{
    QMouseEvent over(QEvent::MouseMove, QPointF(40, 40), grid.mapToGlobal(QPointF(40, 40)), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(&grid, &over);
    QMouseEvent gap(QEvent::MouseMove, QPointF(34, 40), grid.mapToGlobal(QPointF(34, 40)), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(&grid, &gap);
    QCoreApplication::sendEvent(&grid, &gap);
    grid.setHoveredIndex(3);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&grid, &leave);
    // The second move over the gap adds nothing, because only a change of the hovered index is
    // told. Leaving counts as a change from 3 to -1.
    EXPECT_EQ(delegate.hovered, (QList<int> { 7, -1, 3, -1 }));
    EXPECT_EQ(grid.hoveredIndex(), -1);
}

TEST(ScaledImageCellTest, PicturesStandOnTheCellsBottomEdgeScaledDownOnly)
{
    CIFScaledImageCell cell;
    struct Case {
        QSizeF picture;
        QRectF frame;
        QSizeF maxSize;
        QRectF expected;
    };
    // Pictures are centred across the frame and rest on its bottom. For 40 by 60 the factor is 30
    // / 60, giving 20 by 30 at x = 33 + (30 - 20) / 2 = 38. A maximum of 0 sets no limit.
    const Case cases[] = {
        { { 30, 20 }, { 0, 0, 30, 30 }, { 0, 0 }, { 0, 10, 30, 20 } },
        { { 60, 40 }, { 0, 0, 30, 30 }, { 0, 0 }, { 0, 10, 30, 20 } },
        { { 40, 60 }, { 33, 36, 30, 30 }, { 0, 0 }, { 38, 36, 20, 30 } },
        { { 10, 10 }, { 3, 3, 30, 30 }, { 0, 0 }, { 13, 23, 10, 10 } },
        // Only a picture wider than high is brought to the width limit.
        { { 30, 30 }, { 0, 0, 30, 30 }, { 20, 0 }, { 0, 0, 30, 30 } },
        { { 40, 30 }, { 0, 0, 30, 30 }, { 20, 0 }, { 5, 15, 20, 15 } },
    };
    for (const Case& c : cases) {
        cell.setMaxSize(c.maxSize);
        EXPECT_EQ(cell.imageRectForFrame(c.picture, c.frame), c.expected) << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(ScaledImageCellTest, DrawsUprightAndAtHalfOpacityWhenDisabled)
{
    QImage source(10, 10, QImage::Format_RGBA8888);
    source.fill(Qt::blue);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            source.setPixelColor(x, y, Qt::red); // the top half red
    CIFScaledImageCell cell;
    cell.setImage(Picture::fromImage(source));
    QImage canvas(30, 30, QImage::Format_RGBA8888);
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        cell.drawInteriorWithFrame(painter, QRectF(0, 0, 30, 30));
    }
    // The 10 by 10 picture sits at (10, 20), so rows 20 to 24 show its red half and 25 to 29 its
    // blue one. A flipped drawing would swap the two samples.
    EXPECT_EQ(canvas.pixelColor(15, 22), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(15, 27), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(15, 10).alpha(), 0);

    cell.setEnabled(false);
    // Cleared first, or the opaque pixels of the first drawing would hide the lower opacity.
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        cell.drawInteriorWithFrame(painter, QRectF(0, 0, 30, 30));
    }
    EXPECT_NEAR(canvas.pixelColor(15, 27).alpha(), 128, 2);
}

} // namespace
