// The picture pop-up: where it opens and how it stays on the screen, edge snapping of a
// dragged borderless window, its layout, the pick (picture to the well, the well's action,
// closing), and the paths by which it closes: fading, losing activation, the well's window
// closing.
#include "CIFBorderlessWindow.h"
#include "CIFPopUpImageController.h"
#include "PictureControlsTestSupport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace picturetest;

namespace {

// dockWindowFrame() moves the frame it is given and returns whether it did. The limit of 11 is
// inclusive, and the two axes snap independently, so a corner can move both.
TEST(PictureDockingTest, EdgesWithinElevenPointsSnap)
{
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        const char* name;
        QRect frame;
        QRect expected;
        bool docked;
    };
    // Right and bottom are measured from the frame's far edge: 895 + 100 = 995 is 5 short of 1000,
    // so x becomes 900. A frame slightly outside the screen is pulled back in the same way.
    const Case cases[] = {
        { "7 from the left", QRect(7, 300, 100, 100), QRect(0, 300, 100, 100), true },
        { "11 from the left", QRect(11, 300, 100, 100), QRect(0, 300, 100, 100), true },
        { "12 from the left", QRect(12, 300, 100, 100), QRect(12, 300, 100, 100), false },
        { "left of the screen", QRect(-9, 300, 100, 100), QRect(0, 300, 100, 100), true },
        { "near the top", QRect(300, 5, 100, 100), QRect(300, 0, 100, 100), true },
        { "near the right", QRect(895, 300, 100, 100), QRect(900, 300, 100, 100), true },
        { "past the right", QRect(910, 300, 100, 100), QRect(900, 300, 100, 100), true },
        { "near the bottom", QRect(300, 690, 100, 100), QRect(300, 700, 100, 100), true },
        { "near a corner", QRect(3, 696, 100, 100), QRect(0, 700, 100, 100), true },
        { "in the middle", QRect(300, 300, 100, 100), QRect(300, 300, 100, 100), false },
    };
    for (const Case& c : cases) {
        // Works on a copy, because the call changes its argument in place.
        QRect frame = c.frame;
        EXPECT_EQ(CIFBorderlessWindow::dockWindowFrame(frame, screen), c.docked) << c.name;
        EXPECT_EQ(frame, c.expected) << c.name;
    }
}

TEST(PictureDockingTest, DraggingSnapsUnlessShiftAndKeepsTheTopReachable)
{
    const QRect screen(0, 0, 1000, 800);
    // The free area starts 30 below the screen's top, so a result of 30 shows that the free area,
    // not the screen, sets the upper limit.
    const QRect visible(0, 30, 1000, 770);
    const QRect start(100, 100, 200, 150);
    // Dragged to 7 points from the free area's left edge.
    EXPECT_EQ(CIFBorderlessWindow::draggedFrame(start, QPoint(-93, 0), visible, screen, true, false).x(), 0);
    // The last argument is the Shift state: 100 - 93 = 7 stays 7 with it and snaps to 0 without
    // it.
    EXPECT_EQ(CIFBorderlessWindow::draggedFrame(start, QPoint(-93, 0), visible, screen, true, true).x(), 7);
    // Above the free area of the primary screen: kept below its top; elsewhere not.
    EXPECT_EQ(CIFBorderlessWindow::draggedFrame(start, QPoint(0, -200), visible, screen, true, true).y(), 30);
    // The fifth argument tells whether this is the primary screen. Without it the frame goes to
    // 100 - 200 = -100, above the free area.
    EXPECT_EQ(CIFBorderlessWindow::draggedFrame(start, QPoint(0, -200), visible, screen, false, true).y(), -100);
    // The top 5 points below the line 10 points above the free area's bottom: lifted onto it.
    const QRect low = CIFBorderlessWindow::draggedFrame(start, QPoint(0, 795 - 100), visible, screen, true, true);
    // The drag ends at 100 + 695 = 795; the free area ends at 30 + 770 = 800, so the lowest
    // allowed top is 790.
    EXPECT_EQ(low.y(), 790);
}

// Dragging a moveable window by any point, through the mouse events it receives.
TEST(PictureDockingTest, AMoveableWindowFollowsADragAndSnapsToTheScreensEdge)
{
    CIFBorderlessWindow window;
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect visible = window.screen()->availableGeometry();
    window.move(visible.x() + 100, visible.y() + 100);
    // Sends a whole press, move and release directly to the window. The global start is read once,
    // before the press: the window moves during the drag, so mapping the point again for the
    // release would count the travel twice.
    const auto drag = [&](QPoint travel, Qt::KeyboardModifiers modifiers) {
        const QPointF start(10, 10);
        const QPointF startGlobal = window.mapToGlobal(start);
        QMouseEvent press(QEvent::MouseButtonPress, start, startGlobal, Qt::LeftButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&window, &press);
        // A move names no button of its own; the held left button appears only in the set of
        // pressed buttons.
        QMouseEvent move(QEvent::MouseMove, start + QPointF(travel), startGlobal + QPointF(travel), Qt::NoButton,
            Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&window, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, start + QPointF(travel), startGlobal + QPointF(travel),
            Qt::LeftButton, Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(&window, &release);
    };
    drag(QPoint(-93, 0), Qt::ShiftModifier);
    EXPECT_EQ(window.x(), visible.x() + 7) << "Shift: no snapping";
    // The first drag left the window 7 points from the edge, so it is put back to give the second
    // the same start.
    window.move(visible.x() + 100, visible.y() + 100);
    drag(QPoint(-93, 0), Qt::NoModifier);
    EXPECT_EQ(window.x(), visible.x());

    // Taken after the snapped drag, so any later difference comes from the drag with moving
    // switched off.
    const QPoint before = window.pos();
    window.setMoveable(false);
    drag(QPoint(50, 50), Qt::NoModifier);
    EXPECT_EQ(window.pos(), before) << "a window that is not moveable stays";
}

// The anchor is the pop-up's top right corner, so its left edge is the anchor's x less the width,
// then limited by the visible area.
TEST(PicturePopUpPlacementTest, HangsBelowTheWellRightEdgesAlignedKeptOnTheScreen)
{
    const QRect visible(0, 0, 1000, 800);
    const QSize size(200, 150);
    struct Case {
        const char* name;
        QPoint anchor;
        QPoint topLeft;
    };
    // With a size of 200 by 150: 120 - 200 = -80 is raised to 0; an anchor at 1100 would end past
    // 1000, so x is 1000 - 200 = 800; 700 + 150 = 850 passes the bottom, so y is 800 - 150 = 650.
    const Case cases[] = {
        { "room enough", QPoint(500, 300), QPoint(300, 300) },
        { "would start left of the screen", QPoint(120, 300), QPoint(0, 300) },
        { "well past the right edge", QPoint(1100, 300), QPoint(800, 300) },
        { "would reach below the bottom", QPoint(500, 700), QPoint(300, 650) },
        { "no limit at the top", QPoint(500, -40), QPoint(300, -40) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CIFPopUpImageController::frameForPoint(c.anchor, size, visible), QRect(c.topLeft, size)) << c.name;
}

// A shown host window with one well, from which each test opens the pop-up. Closing is observed
// through `popUp`, which turns null once the window object is deleted; that can come later than
// the window's hiding, so tests wait for it.
class PicturePopUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->setGeometry(50, 50, 400, 300);
        // The host owns the well; the raw pointer is only for access.
        well = new CIFPopUpImageView(host.get());
        well->setGeometry(200, 40, 60, 60);
        well->setDelegate(well);
        well->setTitle(QStringLiteral("Gradients"));
        // Pictures of 40 by 20, twice as wide as high, so that a thumbnail in a square cell shows
        // whether the proportions are kept.
        pictures = { filledPicture(QSize(40, 20), Qt::red), filledPicture(QSize(40, 20), Qt::green),
            filledPicture(QSize(40, 20), Qt::blue), filledPicture(QSize(40, 20), Qt::yellow) };
        // Five names for four pictures: "missing" has none, and "four", at index 4, is mapped to
        // the last picture, at index 3.
        names = { "one", "two", "three", "missing", "four" };
        well->setDataSource({ [this] { return names; },
            [this](const QString& name) -> PicturePtr {
                const int at = int(names.indexOf(name));
                if (name == QLatin1String("missing"))
                    return nullptr;
                return pictures.value(at > 3 ? 3 : at);
            } });
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    // The fade override is static and would carry over into later tests; an empty value removes
    // it.
    void TearDown() override { CIFBorderlessWindow::setCanFadeForTesting(std::nullopt); }

    // Opens the pop-up and points `popUp` at its window, so after a second call in one test the
    // new window is the one watched.
    CIFPopUpImageController* open()
    {
        CIFPopUpImageController* controller = well->showPopUp();
        EXPECT_TRUE(controller);
        popUp = controller->window();
        return controller;
    }

    std::unique_ptr<QWidget> host;
    CIFPopUpImageView* well = nullptr;
    QList<PicturePtr> pictures;
    QStringList names;
    QPointer<CIFBorderlessWindow> popUp;
};

TEST_F(PicturePopUpTest, OpensBelowTheWellWithItsTitleGridAndCommands)
{
    CIFPopUpImageController* controller = open();
    ASSERT_TRUE(popUp);
    EXPECT_TRUE(popUp->isVisible());
    EXPECT_FALSE(popUp->isMoveable());
    EXPECT_TRUE(well->isWellEnabled()) << "opening the pop-up turns the well's flag on";
    EXPECT_EQ(well->maxSize(), QSizeF(256, 256));
    EXPECT_EQ(controller->labelRecentIcons()->text(), QStringLiteral("Gradients"));
    EXPECT_EQ(controller->imageGridView()->imageSize(), QSizeF(30, 30));
    EXPECT_EQ(controller->imageGridView()->columns(), 6);
    EXPECT_EQ(controller->currentHoveredIndex(), -1);
    // The parts come from the interface file "ImagePicker" under the names the controller uses.
    EXPECT_EQ(popUp->objectName(), QStringLiteral("ImagePicker"));
    for (const char* name : { "coloredBox", "label_recentIcons", "imageGridView", "menuItemView" })
        EXPECT_TRUE(popUp->findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_EQ(controller->imageGridView()->delegate(), controller);
    EXPECT_EQ(controller->menuItemView()->delegate(), controller);

    // The well's bottom right corner on the screen, just past its last pixel.
    const QPoint anchor = well->mapToGlobal(QPoint(well->width(), well->height()));
    const QRect visible = well->screen()->availableGeometry();
    // Computed from the real screen and the pop-up's real size, so the test holds on any display.
    // The exact alignment below is checked only where the unlimited frame fits.
    const QRect expected = CIFPopUpImageController::frameForPoint(anchor, popUp->size(), visible);
    EXPECT_EQ(popUp->geometry().topLeft(), expected.topLeft());
    if (visible.contains(QRect(anchor - QPoint(popUp->width(), 0), popUp->size()))) {
        EXPECT_EQ(popUp->geometry().x() + popUp->width(), anchor.x());
        EXPECT_EQ(popUp->geometry().y(), anchor.y());
    }

    // The window is as high as the title, the grid and the command list together, and grows
    // by the command list's change in height with its top edge kept.
    CIFMenuItemView* commands = controller->menuItemView();
    EXPECT_EQ(commands->height(), 17) << "one command";
    EXPECT_EQ(popUp->height(), controller->labelRecentIcons()->height()
            + controller->imageGridView()->parentWidget()->height() + commands->height());
    const int top = popUp->geometry().top();
    const int before = popUp->height();
    QMenu more;
    more.addAction(QStringLiteral("A"));
    more.addSeparator();
    more.addAction(QStringLiteral("B"));
    // Three rows need 2 * 19 + 17 = 55 instead of 17, so the window grows by 38.
    commands->setMenu(&more);
    EXPECT_EQ(commands->height(), 55);
    EXPECT_EQ(popUp->height(), before + 38);
    EXPECT_EQ(popUp->geometry().top(), top);
    // QRect::bottom() is the last row inside, so one is added to get the edge; the list ends one
    // point above the window's bottom.
    EXPECT_EQ(commands->geometry().bottom() + 1, popUp->height() - 1);
    // `more` is local and is destroyed before the fixture closes the pop-up, so the view has to
    // let go of it first.
    commands->setMenu(nullptr);
}

TEST_F(PicturePopUpTest, StaysAboveAWellsWindowKeptAboveTheOthers)
{
    open();
    EXPECT_FALSE(popUp->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    popUp->close();
    QWidget floating(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    // This well has neither a data source nor a delegate; the pop-up opens all the same.
    auto* floatingWell = new CIFPopUpImageView(&floating);
    floatingWell->resize(40, 40);
    floating.show();
    CIFPopUpImageController* controller = floatingWell->showPopUp();
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A frameless tool window outside Wayland: it takes no pointer grab.
    EXPECT_EQ(controller->window()->windowType(), Qt::Tool);
}

TEST_F(PicturePopUpTest, CellsFrameTheThumbnailsAndShowPlaceholdersForMissingPictures)
{
    CIFPopUpImageController* controller = open();
    CIFImageGridView* grid = controller->imageGridView();
    EXPECT_EQ(controller->numberOfImagesInImageGridView(grid), 5);
    // The 40 by 20 picture is fitted into the 30 by 30 cell as 30 by 15. Pixel (0, 0) lies on the
    // border and (10, 7) well inside the picture.
    const QImage plain = controller->imageGridViewImageAtIndex(grid, 0)->renderedImage().convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(plain.size(), QSize(30, 15));
    EXPECT_EQ(plain.pixelColor(0, 0), QColor(Qt::white)) << "white border";
    EXPECT_EQ(plain.pixelColor(10, 7), QColor(Qt::red));

    // The hover is drawn into the cell's picture by the controller, so the picture has to be asked
    // for again to see it.
    controller->imageGridViewCursorIsHoveringImageAtIndex(grid, 0);
    EXPECT_EQ(controller->currentHoveredIndex(), 0);
    const QImage hovered = controller->imageGridViewImageAtIndex(grid, 0)->renderedImage().convertToFormat(QImage::Format_RGBA8888);
    EXPECT_EQ(hovered.pixelColor(0, 0), QColor(Qt::blue)) << "blue border";
    // Unhovered, this pixel is pure red (255, 0, 0); the tint adds blue and takes away red. The
    // limits are loose so as not to fix the exact blend.
    const QColor tinted = hovered.pixelColor(10, 7);
    EXPECT_GT(tinted.blue(), 60);
    EXPECT_LT(tinted.red(), 200);

    // Four pictures for five names: the fifth cell is a grey placeholder.
    const PicturePtr placeholder = controller->imageGridViewImageAtIndex(grid, 4);
    EXPECT_EQ(placeholder->size(), QSizeF(32, 32));
    EXPECT_EQ(placeholder->renderedImage().pixelColor(16, 16), QColor(Qt::lightGray));
}

TEST_F(PicturePopUpTest, APickSetsTheWellsPictureSendsItsActionOnceAndCloses)
{
    QSignalSpy actions(well, &CIFPopUpImageView::edited);
    CIFPopUpImageController* controller = open();
    controller->imageGridView()->selectIndex(2);
    // The well receives the source's own picture object, not the framed thumbnail from the grid.
    // Picture and action are both in place when selectIndex() returns; only the closing takes
    // time.
    EXPECT_EQ(well->image(), pictures[2]);
    EXPECT_EQ(actions.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(popUp.isNull(), 10000);
}

TEST_F(PicturePopUpTest, APickOnADisabledWellIsIgnoredAndAPlaceholderPicksNothing)
{
    QSignalSpy actions(well, &CIFPopUpImageView::edited);
    CIFPopUpImageController* controller = open();
    // Must follow open(), which turns the flag on.
    well->setWellEnabled(false);
    controller->imageGridView()->selectIndex(1);
    EXPECT_FALSE(well->image());
    EXPECT_EQ(actions.count(), 0);
    // Gives a close that was queued by mistake the chance to run before the pop-up is found still
    // open.
    QCoreApplication::processEvents();
    ASSERT_FALSE(popUp.isNull()) << "the pop-up stays";
    EXPECT_TRUE(popUp->isVisible());

    well->setWellEnabled(true);
    // With the well enabled, a placeholder still sets no picture and sends no action, yet the pick
    // ends the pop-up.
    controller->imageGridView()->selectIndex(4);
    EXPECT_FALSE(well->image());
    EXPECT_EQ(actions.count(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(popUp.isNull(), 10000);
}

TEST_F(PicturePopUpTest, FadesOutOnceWhereOpacityShowsAndClosesAtOnceElsewhere)
{
    // The override makes both paths testable whatever the display can do.
    CIFBorderlessWindow::setCanFadeForTesting(false);
    open()->fadeOutAndClose();
    // Hidden already when the call returns, while the window object itself is deleted later; that
    // is why it can still be asked here.
    EXPECT_FALSE(popUp->isVisible()) << "closed at once";
    QTRY_VERIFY_WITH_TIMEOUT(popUp.isNull(), 10000);

    CIFBorderlessWindow::setCanFadeForTesting(true);
    CIFPopUpImageController* controller = open();
    controller->fadeOutAndClose();
    ASSERT_TRUE(popUp->isFading());
    // A second request during the fade must join the running one: the window still holds a single
    // animation.
    controller->fadeOutAndClose();
    EXPECT_EQ(popUp->findChildren<QPropertyAnimation*>().size(), 1) << "one fade at a time";
    EXPECT_TRUE(popUp->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(popUp.isNull(), 10000);
}

TEST_F(PicturePopUpTest, ClosesAtOnceWhenTheWellsWindowCloses)
{
    // Fading is forced on, so the immediate close comes from the host's closing and not from a
    // display without opacity.
    CIFBorderlessWindow::setCanFadeForTesting(true);
    open();
    host->close();
    // The window is hidden but must not be deleted yet, or the two checks below would use a null
    // pointer.
    ASSERT_FALSE(popUp.isNull());
    EXPECT_FALSE(popUp->isVisible());
    EXPECT_FALSE(popUp->isFading());
    QTRY_VERIFY_WITH_TIMEOUT(popUp.isNull(), 10000);
}

TEST_F(PicturePopUpTest, ClosesWhenTheWellGoesAway)
{
    open();
    // Deleting the well also removes it from its host, which therefore does not delete it again.
    delete well;
    well = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(popUp.isNull(), 10000);
}

TEST_F(PicturePopUpTest, FadesOutWhenItStopsBeingTheActiveWindow)
{
    open();
    // The pop-up has to be active first, or there would be no loss of activation to react to.
    QTRY_VERIFY_WITH_TIMEOUT(popUp->isActiveWindow(), 10000);
    QWidget other;
    // Placed clear of the host, which covers 50 to 450 across and 50 to 350 down.
    other.setGeometry(600, 400, 100, 100);
    other.show();
    other.activateWindow();
    QTRY_VERIFY_WITH_TIMEOUT(popUp.isNull(), 10000);
}

TEST_F(PicturePopUpTest, APressElsewhereInTheProgramEndsItAndAPressInsideDoesNot)
{
    CIFPopUpImageController* controller = open();
    // A press on the title stays inside the pop-up; events are then processed so that a queued
    // close would show.
    QTest::mouseClick(controller->labelRecentIcons(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    ASSERT_FALSE(popUp.isNull());
    EXPECT_TRUE(popUp->isVisible());
    // The point (5, 5) is on the host but outside the well, which starts at (200, 40).
    QTest::mouseClick(host.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY_WITH_TIMEOUT(popUp.isNull(), 10000);
}

TEST_F(PicturePopUpTest, ChoosingAFileRunsTheWellsOpenPanelAndCloses)
{
    int panels = 0;
    // Replaces the real file dialog by one that answers at once with an empty name, meaning no
    // file. As it runs inside trigger(), the count can be checked directly afterwards, and the
    // pop-up closes even without a choice.
    CIFPopUpImageView::setOpenPanelRunner([&](QWidget*, std::function<void(const QString&)> done) {
        ++panels;
        done(QString());
    });
    CIFPopUpImageController* controller = open();
    // value(0) gives null for an empty list instead of failing, so the assertion can report it.
    QAction* choose = controller->menuItemView()->items().value(0);
    ASSERT_TRUE(choose);
    choose->trigger();
    EXPECT_EQ(panels, 1);
    QTRY_VERIFY_WITH_TIMEOUT(popUp.isNull(), 10000);
    // The runner is static and refers to the local `panels`, so it must be removed before this
    // test returns.
    CIFPopUpImageView::setOpenPanelRunner({});
}

} // namespace
