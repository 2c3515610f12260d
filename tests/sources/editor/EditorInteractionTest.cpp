/*
 * Exercises the image editor view through mouse events, drops and direct calls, with fakes in
 * place of its document, controller and preferences. The first tests check the selection geometry
 * alone; the fixture then wires a view to the fakes, and its tests read results from the view, the
 * document or what the controller recorded. Positions are given in picture coordinates, with y
 * growing upwards, and pass through the view's current mapping, so the picture and zoom must be
 * set before a point is converted. Undo steps are grouped by event, so a test must let the event
 * loop run before it undoes.
 */
#include "CEImageEditorView.h"
#include "EditorTestSupport.h"
#include "FakeEditorDocument.h"
#include "FakeWindowController.h"
#include "PointerEvents.h"
#include "SelectionTracking.h"

#include "foundation/UndoManager.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using SelectionTracking::sideBottom;
using SelectionTracking::sideLeft;
using SelectionTracking::sideRight;
using SelectionTracking::sideTop;

// Gives a null image when there is no picture or bitmap. Converting to one fixed format matters
// because QImage equality also compares formats, and the fixtures are built in this one.
QImage bitmapOf(const PicturePtr& picture)
{
    const auto bitmap = picture ? picture->firstBitmapRepresentation() : nullptr;
    return bitmap ? bitmap->image().convertToFormat(QImage::Format_RGBA8888_Premultiplied) : QImage();
}

// Allows for rounding when coordinates pass through the widget mapping and back.
void expectRectNear(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

TEST(SelectionTracking, PressesGrabTheEdgeCornerOrInsideUnderThePointer)
{
    // The selection (40, 20, 60, 40) at zoom 2: the grab margin is 3 picture units.
    const QRectF selection(40, 20, 60, 40);
    // Six screen points divided by zoom 2.
    const double m = 3;
    const struct {
        QPointF at;
        // No value means that nothing is grabbed, whereas 0 is a grab of the inside with no edge
        // involved; the two must not be merged.
        std::optional<int> sides;
    } cases[] = {
        {{102.5, 40}, sideRight}, // 5 screen points outside the right edge
        {{103.5, 40}, std::nullopt}, // 7 screen points outside: not grabbed
        {{38, 61}, sideLeft | sideTop}, // just outside the top-left corner, diagonally
        {{101, 19}, sideRight | sideBottom},
        {{101, 61}, sideRight | sideTop},
        {{38, 19}, sideLeft | sideBottom},
        {{41, 59}, sideLeft}, // just inside a corner: the side edge, never the top
        {{99, 21}, sideRight},
        {{70, 58}, sideTop},
        {{70, 22}, sideBottom},
        {{70, 40}, 0}, // inside: the whole rectangle moves
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectionTracking::grabbedSides(selection, selection, c.at, m), c.sides)
            << "press at " << c.at.x() << ", " << c.at.y();

    // A selection narrower than two margins: both edge bands overlap and the left one wins.
    const QRectF narrow(40, 20, 4, 40);
    // The selection spans x 40 to 44, so a press at 42 lies 2 units from both edges, within the
    // margin of each.
    EXPECT_EQ(SelectionTracking::grabbedSides(narrow, narrow, {42, 40}, m), sideLeft);
    // A stored rectangle drawn leftwards and downwards: the visible edges swap their bits.
    const QRectF flipped(100, 60, -60, -40);
    // The stored rectangle starts at x 100 and runs back to 40, covering the same area as the
    // visible one. The edge seen on the left is therefore its far end, which the side bits call
    // right; top and bottom swap likewise.
    EXPECT_EQ(SelectionTracking::grabbedSides(selection, flipped, {41, 40}, m), sideRight);
    EXPECT_EQ(SelectionTracking::grabbedSides(selection, flipped, {70, 59}, m), sideBottom);
}

TEST(SelectionTracking, DragsMoveTheGrabbedEdges)
{
    const QRectF grabbed(40, 20, 60, 40);
    const QPointF d(5, -3);
    // With no side bits the rectangle is shifted by the full offset and keeps its size.
    expectRectNear(SelectionTracking::draggedSelection(grabbed, 0, d), QRectF(45, 17, 60, 40));
    // Only the left edge moves, from 40 to 45; the right one stays at 100, so the width shrinks to
    // 55.
    expectRectNear(SelectionTracking::draggedSelection(grabbed, sideLeft, d), QRectF(45, 20, 55, 40));
    // Origin edges stay put: the width grows by 5 to 65 and the height changes by -3 to 37.
    expectRectNear(SelectionTracking::draggedSelection(grabbed, sideRight | sideTop, d), QRectF(40, 20, 65, 37));
    // The bottom drops from 20 to 17 while the top stays at 60, which makes the height 43.
    expectRectNear(SelectionTracking::draggedSelection(grabbed, sideBottom, d), QRectF(40, 17, 60, 43));
}

// Connects a view to the fakes, which it reaches through plain pointers. Members are destroyed in
// reverse order, so the view must stay declared last to go before the objects it points to.
class EditorInteraction : public ::testing::Test {
protected:
    void SetUp() override
    {
        document.undo = &undo;
        view.setDocument(&document);
        view.setEditorController(&controller);
        view.setPreferences(&preferences);
        controller.pictureViewValue = &view;
    }

    void showPicture(const QImage& image, double zoom = 1.0)
    {
        document.setImage(pictureOf(image));
        view.setScaleFactor(zoom);
    }
    // Uses the mapping of the moment, so a converted point goes stale once the zoom or picture
    // changes.
    QPointF at(double x, double y) const { return view.mapping().toWidget(QPointF(x, y)); }
    // Ends the event's undo group, as returning to the event loop does.
    static void endEvent() { QCoreApplication::processEvents(); }

    UndoManager undo;
    FakeEditorDocument document;
    FakeWindowController controller;
    FakeEditorPreferences preferences;
    CEImageEditorView view;
};

TEST_F(EditorInteraction, ASelectionDrawnAtAnyZoomIsTheSamePictureRectangle)
{
    for (const double zoom : {0.5, 1.0, 3.0}) {
        showPicture(solidImage(200, 100, Qt::gray), zoom);
        dragLeft(view, at(20, 10), at(120, 70));
        EXPECT_TRUE(view.isSelected()) << "zoom " << zoom;
        expectRectNear(view.getSelection(), QRectF(20, 10, 100, 60));
        EXPECT_FALSE(view.isSelectionHFlipped());

        // Drawn leftwards and downwards, it stays flipped as stored and reads normalised.
        dragLeft(view, at(150, 80), at(30, 20));
        // The drag starts 30 units right of the first selection, beyond its grab margin even at
        // zoom 0.5, so it draws a new rectangle instead of moving the old one.
        EXPECT_TRUE(view.isSelectionHFlipped());
        EXPECT_TRUE(view.isSelectionVFlipped());
        expectRectNear(view.getSelection(), QRectF(30, 20, 120, 60));
        // Drops the selection so that the next zoom starts without edges to grab.
        view.setTouched(false);
    }
}

TEST_F(EditorInteraction, GrabbedSelectionsMoveAndResizeAndClicksOutsideClearThem)
{
    showPicture(solidImage(200, 100, Qt::gray), 2.0);
    view.setSelection(QRectF(40, 20, 60, 40));

    // The right edge, grabbed 5 screen points outside it, follows the pointer.
    dragLeft(view, at(102.5, 40), at(112.5, 40));
    // The edge moves by the pointer's travel, 10 units from 100 to 110, and keeps its 2.5 unit
    // distance from the pointer instead of jumping to it.
    expectRectNear(view.getSelection(), QRectF(40, 20, 70, 40));
    // The inside moves the whole rectangle, and no further than the picture's border.
    dragLeft(view, at(60, 40), at(200, 40));
    // The drag of 140 would put the left edge at 180; with a width of 70 in a picture 200 wide it
    // stops at 130.
    expectRectNear(view.getSelection(), QRectF(130, 20, 70, 40));
    // A click 7 screen points outside clears the selection and leaves none behind.
    dragLeft(view, at(130 - 3.5, 40), at(130 - 3.5, 40), 0);
    EXPECT_FALSE(view.isSelected());
    EXPECT_EQ(view.getSelection().size(), QSizeF(0, 0));
}

TEST_F(EditorInteraction, NoSelectionMeansNoEdgeToGrabAtTheOrigin)
{
    showPicture(solidImage(200, 100, Qt::gray));
    // In this mode a press starts no new selection, so one found afterwards could only come from a
    // grabbed edge.
    controller.pointingModeValue = pointingNone;
    // Next to the origin, where an empty rectangle's edges would lie, nothing is grabbed and
    // no selection starts.
    dragLeft(view, at(2, 2), at(40, 30));
    EXPECT_FALSE(view.isSelected());
}

TEST_F(EditorInteraction, AGrabbedPointFollowsThePointerInPictureCoordinates)
{
    showPicture(solidImage(200, 100, Qt::gray), 2.0);
    controller.editModeValue = 1;
    controller.isMultiPointsValue = true;
    controller.multiPointsValue = {{QStringLiteral("inputPoint0"), QPointF(30, 30)},
                                   {QStringLiteral("inputPoint1"), QPointF(150, 70)}};
    // Four screen points from the first point (2 picture units): it is grabbed and jumps to
    // the press at once; the drag moves it without clamping.
    sendMouse(view, QEvent::MouseButtonPress, at(31, 31.5), Qt::LeftButton, Qt::LeftButton);
    // The press is 1 unit right of and 1.5 above the point, about 1.8 picture units away.
    EXPECT_EQ(controller.draggedPointKey, QStringLiteral("inputPoint0"));
    EXPECT_EQ(controller.pointingModeValue, pointingMultiPoint);
    EXPECT_NEAR(controller.centerPoint.x(), 31, 1e-9);
    EXPECT_NEAR(controller.centerPoint.y(), 31.5, 1e-9);
    sendMouse(view, QEvent::MouseMove, at(-10, 120), Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(controller.centerPoint.x(), -10, 1e-9);
    EXPECT_NEAR(controller.centerPoint.y(), 120, 1e-9);
    sendMouse(view, QEvent::MouseButtonRelease, at(-10, 120), Qt::LeftButton, Qt::NoButton);
    // A null and an empty QString compare equal, so either counts as released.
    EXPECT_EQ(controller.draggedPointKey, QString()); // released

    // A frame over the picture never starts a point drag; far from every point, none is taken.
    document.maskIsFrameValue = true;
    // The earlier press left the mode at pointingMultiPoint and its calls in the record; both are
    // reset so that the check below sees this press alone.
    controller.pointingModeValue = pointingSelection;
    controller.calls.clear();
    // Exactly on the second point, so only the frame can keep it from being taken.
    sendMouse(view, QEvent::MouseButtonPress, at(150, 70), Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, at(150, 70), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(controller.calls.contains(QStringLiteral("setDraggedPointKey")));
    document.maskIsFrameValue = false;
    sendMouse(view, QEvent::MouseButtonPress, at(100, 50), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(controller.draggedPointKey, QString());
    sendMouse(view, QEvent::MouseButtonRelease, at(100, 50), Qt::LeftButton, Qt::NoButton);
}

TEST_F(EditorInteraction, TheCursorFollowsEachZone)
{
    using namespace EditorCursorRects;
    showPicture(solidImage(200, 100, Qt::gray), 2.0);
    view.setSelection(QRectF(40, 20, 60, 40));
    // The zones near an edge lie half a unit inside it, and the corner zones 1.5 units outside
    // both edges. Opposite corners share a diagonal: top left and bottom right use
    // resizeDiagonalDown, the other two resizeDiagonalUp.
    const struct {
        QPointF picture;
        int type;
    } zones[] = {
        {{70, 40}, openHand},          {{40.5, 40}, resizeHorizontal}, {{99.5, 40}, resizeHorizontal},
        {{70, 59.5}, resizeVertical},  {{70, 20.5}, resizeVertical},   {{38.5, 61.5}, resizeDiagonalDown},
        {{101.5, 18.5}, resizeDiagonalDown}, {{101.5, 61.5}, resizeDiagonalUp}, {{38.5, 18.5}, resizeDiagonalUp},
        {{10, 10}, box},
    };
    for (const auto& zone : zones)
        EXPECT_EQ(view.cursorTypeAt(at(zone.picture.x(), zone.picture.y())), zone.type)
            << "at " << zone.picture.x() << ", " << zone.picture.y();

    // Held down inside the selection, the hand closes; released, it opens again.
    sendMouse(view, QEvent::MouseButtonPress, at(70, 40), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(view.cursorTypeAt(at(70, 40)), closedHand);
    sendMouse(view, QEvent::MouseButtonRelease, at(70, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view.cursorTypeAt(at(70, 40)), openHand);

    // Without a selection one cursor covers the view, by edit and pointing mode.
    view.setTouched(false);
    // The same point is asked for each row, so only the modes can change the answer.
    const struct {
        int editMode, pointingMode, type;
    } modes[] = {
        {0, pointingBorder, openHand}, {0, pointingSelection, box}, {1, pointingCenter, target},
        {1, pointingBorder, openHand}, {1, pointingNone, arrow},
    };
    for (const auto& mode : modes) {
        controller.editModeValue = mode.editMode;
        controller.pointingModeValue = mode.pointingMode;
        EXPECT_EQ(view.cursorTypeAt(at(100, 50)), mode.type) << mode.editMode << "/" << mode.pointingMode;
    }
    document.srcImageValue = nullptr;
    EXPECT_EQ(view.cursorTypeAt(QPointF(1, 1)), arrow);
}

TEST_F(EditorInteraction, RightClicksFitTheSelectionAndGoBack)
{
    showPicture(solidImage(200, 100, Qt::gray), 1.0);
    clickRight(view, at(50, 50)); // no selection: nothing
    EXPECT_EQ(view.getScaleFactor(), 1.0);
    // The clicks below aim at this rectangle's centre, (50, 25). The point is converted anew for
    // each click because the first one changes the zoom.
    view.setSelection(QRectF(40, 20, 20, 10));
    clickRight(view, at(50, 25));
    EXPECT_GT(view.getScaleFactor(), 1.0);
    clickRight(view, at(50, 25));
    // An exact comparison: the second click has to bring back the earlier zoom itself, not a value
    // near it.
    EXPECT_EQ(view.getScaleFactor(), 1.0);
}

TEST_F(EditorInteraction, TurnsAndMirrorsAreUndoneAndRedonePixelForPixel)
{
    // Unequal sides reveal a quarter turn in the size, and four different colours reveal its
    // direction or a mirroring.
    const QImage original = quadrantImage(40, 20);
    showPicture(original);

    view.rotateImageClockwise(true);
    // Closes the undo group; without it the turn would still be in an open group when undo is
    // called.
    endEvent();
    const QImage turned = bitmapOf(document.image());
    EXPECT_EQ(turned.size(), QSize(20, 40));
    EXPECT_EQ(turned.pixelColor(19, 0), QColor(255, 0, 0)); // the top-left quarter turns to the top right
    undo.undo();
    EXPECT_EQ(bitmapOf(document.image()), original);
    undo.redo();
    EXPECT_EQ(bitmapOf(document.image()), turned);
    // Returns to the original so that the flip is compared with an unturned picture.
    undo.undo();

    view.flipImageHorizontally(true);
    endEvent();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Flip Horizontally"));
    EXPECT_EQ(bitmapOf(document.image()), original.mirrored(true, false));
    undo.undo();
    EXPECT_EQ(bitmapOf(document.image()), original);

    // Without a picture nothing is turned and nothing is registered.
    undo.removeAllActions();
    document.imageValue = document.srcImageValue = nullptr;
    view.rotateImageClockwise(false);
    view.flipImageHorizontally(false);
    // Lets an open group close first, so that a wrongly registered step would show up in canUndo.
    endEvent();
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(EditorInteraction, UndoOfARenderRendersThePreviousGeneratorAgain)
{
    showPicture(solidImage(20, 20, Qt::gray));
    const auto previous = std::make_shared<CIFAttributes>(CIFAttributes{{QStringLiteral("GLIFRandomSeed"), 7}});
    const auto current = std::make_shared<CIFAttributes>(CIFAttributes{{QStringLiteral("GLIFRandomSeed"), 9}});
    // The new generator and its attributes come first, the ones to return to on undo second.
    view.setGenerator(QStringLiteral("GLIF_Plasma"), current, QStringLiteral("GLIF_Plasma"), previous);
    endEvent();
    EXPECT_EQ(controller.randomSeed, 9u);
    // Compares pointers, so the controller must have received this very attribute object. After
    // the undo only the seed value is compared, which leaves room for a copy.
    EXPECT_EQ(controller.appliedAttributes, current);

    undo.undo();
    EXPECT_EQ(controller.randomSeed, 7u);
    EXPECT_EQ(controller.appliedAttributes->value(QStringLiteral("GLIFRandomSeed")).toInt(), 7);
    EXPECT_TRUE(controller.calls.contains(QStringLiteral("adobtZoomToViewSize")));
    undo.redo();
    EXPECT_EQ(controller.randomSeed, 9u);

    // A missing old generator renders without an undo step.
    const bool couldUndo = undo.canUndo();
    view.setGenerator(QStringLiteral("GLIF_Plasma"), current, QString(), nullptr);
    endEvent();
    EXPECT_EQ(undo.canUndo(), couldUndo);
}

// Adds a temporary folder for dropped files and a starting picture, whose pointer is kept to tell
// whether a drop replaced it.
class EditorDrops2D : public EditorInteraction {
protected:
    void SetUp() override
    {
        EditorInteraction::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(folder.isValid());
        showPicture(solidImage(30, 20, Qt::gray));
        kept = document.srcImage();
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        // ASSERT_TRUE cannot be used here, as it needs a function that returns void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file is closed, and its data flushed, when the local object goes out of scope, so
        // the drop reads it complete.
        return file.fileName();
    }
    // Encodes in memory, so the same bytes can be written to a file or offered directly as picture
    // data.
    static QByteArray pngOf(const QImage& image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Deleted with its contents when the fixture is destroyed, so each test starts with an empty
    // folder.
    QTemporaryDir folder;
    PicturePtr kept;
};

TEST_F(EditorDrops2D, APictureFileOrPictureDataBecomesThePicture)
{
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(writeFile(QStringLiteral("dropped.png"), pngOf(solidImage(12, 9, Qt::red))))});
    ASSERT_TRUE(dropOn(view, file));
    // Must be fatal, because the next line dereferences the pointer.
    ASSERT_TRUE(controller.undoNewImage);
    EXPECT_EQ(controller.undoNewImage->size(), QSizeF(12, 9));
    // The very picture shown before the drop has to be handed over as the one undo returns to.
    EXPECT_EQ(controller.undoOldImage, kept);
    EXPECT_TRUE(controller.errors.isEmpty());

    // Data alone; with a file offered too, the 2-D view takes the file.
    QMimeData data;
    data.setData(QStringLiteral("image/png"), pngOf(solidImage(7, 5, Qt::blue)));
    ASSERT_TRUE(dropOn(view, data));
    EXPECT_EQ(controller.undoNewImage->size(), QSizeF(7, 5));
    // The same object now offers both the 7 x 5 data and the 12 x 9 file, so the size tells which
    // was taken.
    data.setUrls(file.urls());
    ASSERT_TRUE(dropOn(view, data));
    EXPECT_EQ(controller.undoNewImage->size(), QSizeF(12, 9));
}

TEST_F(EditorDrops2D, UnreadableDropsSayWhyAndKeepThePicture)
{
    // Each row fills a QMimeData made by the loop, since that type cannot be copied into a table.
    // Rows that write files capture the fixture to reach its folder.
    const struct {
        const char* what;
        std::function<void(QMimeData&)> fill;
    } drops[] = {
        {"a damaged file", [this](QMimeData& d) {
             d.setUrls({QUrl::fromLocalFile(writeFile(QStringLiteral("damaged.png"), "\x89PNG\r\n\x1a\n broken"))});
         }},
        {"a file claiming 20000 x 20000 pixels", [this](QMimeData& d) {
             // At four bytes a pixel, the claimed size would need 1.6 GB once decoded.
             d.setUrls({QUrl::fromLocalFile(writeFile(QStringLiteral("huge.png"), pngHeaderClaiming(20000, 20000)))});
         }},
        {"picture data claiming 20000 x 20000 pixels",
         [](QMimeData& d) { d.setData(QStringLiteral("image/png"), pngHeaderClaiming(20000, 20000)); }},
        {"a folder", [this](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(folder.path())}); }},
    };
    for (const auto& drop : drops) {
        // One controller serves all the drops, so its records are emptied to make the counts below
        // belong to one drop.
        controller.errors.clear();
        controller.calls.clear();
        QMimeData data;
        drop.fill(data);
        dropOn(view, data);
        // The count is exact: each failed drop must leave two entries, whichever way it fails.
        EXPECT_EQ(controller.errors.size(), 2) << drop.what;
        EXPECT_FALSE(controller.calls.contains(QStringLiteral("applyButtonWithUndoOldImage"))) << drop.what;
        // Compares pointers, so even an identical copy put in place of the picture would fail.
        EXPECT_EQ(document.srcImage(), kept) << drop.what;
    }
}

} // namespace
