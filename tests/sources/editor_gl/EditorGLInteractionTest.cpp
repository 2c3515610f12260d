/*
 * Sends mouse events and drops to a live OpenGL view and checks what reaches the fake document,
 * the fake controller and the undo manager. The fixture connects these to the view before showing
 * it; tests then load a picture through show(), which gives it to the document first and then sets
 * the view's output, zoom and position. Points are written in picture units and at() turns them
 * into widget points, so they follow the current zoom and origin.
 */
#include "CEImageEditorGLView.h"
#include "FakeEditorDocument.h"
#include "FakeWindowController.h"
#include "../editor/EditorTestSupport.h"
#include "../editor/PointerEvents.h"

#include "foundation/UndoManager.h"
#include "services/GLProbe.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Encodes in memory, so the same bytes can serve as the content of a file or as picture data in a
// drop.
QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class EditorGLInteraction : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test goes on
        // without a usable context.
        ASSERT_TRUE(GLProbe::canUseOpenGL()) << "no OpenGL compatibility context on this display";
        document.undo = &undo;
        view.setDocument(&document);
        view.setEditorController(&controller);
        view.setPreferences(&preferences);
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    void show(const QImage& image, double zoom = 1)
    {
        document.setImage(pictureOf(image));
        view.setOutputImage(document.srcImage());
        view.setScaleFactor(zoom);
        // Comes after the picture and the zoom, so that the view is positioned for the size the
        // test really shows.
        view.adobtPositionToCenter();
        QCoreApplication::processEvents();
    }
    QPointF at(double x, double y) const { return view.mapping().toWidget(QPointF(x, y)); }

    // Members are destroyed in reverse order, so the view goes first, while the objects whose
    // addresses it was given still exist.
    UndoManager undo;
    FakeEditorDocument document;
    FakeWindowController controller;
    FakeEditorPreferences preferences;
    CEImageEditorGLView view;
};

TEST_F(EditorGLInteraction, ASelectionDrawnAtAnyZoomIsTheSamePictureRectangle)
{
    for (const double zoom : {0.5, 1.0, 3.0}) {
        show(solidImage(200, 100, Qt::gray), zoom);
        // At zoom 3 only part of the picture is on screen: draw inside what is shown.
        dragLeft(view, at(60, 40), at(100, 70));
        ASSERT_TRUE(view.isSelected()) << "zoom " << zoom;
        const QRectF selection = view.getSelection();
        EXPECT_NEAR(selection.x(), 60, 1e-6);
        EXPECT_NEAR(selection.y(), 40, 1e-6);
        EXPECT_NEAR(selection.width(), 40, 1e-6);
        EXPECT_NEAR(selection.height(), 30, 1e-6);
        // The margin is six screen points at every zoom: five points outside grabs the edge.
        dragLeft(view, at(100, 55) + QPointF(5, 0), at(100, 55) + QPointF(5 + 3 * zoom, 0));
        // The drag covers 3 · zoom widget points, which is three picture units at every zoom. At
        // zoom 0.5 that is 1.5 points, and the width still goes from 40 to 43.
        EXPECT_NEAR(view.getSelection().width(), 43, 1e-6) << "zoom " << zoom;
        // Drops the selection, so that the drag of the next round draws a new one instead of
        // taking hold of this one.
        view.setTouched(false);
    }
}

TEST_F(EditorGLInteraction, APressPlacesTheCentreWhereTheEffectWantsIt)
{
    show(solidImage(200, 100, Qt::gray), 2);
    controller.editModeValue = 1;
    controller.pointingModeValue = pointingCenter;
    // Forgets the calls recorded while the picture was set up, so applyCurrentFilter below can
    // only come from the mouse events.
    controller.calls.clear();
    sendMouse(view, QEvent::MouseButtonPress, at(50, 25), Qt::LeftButton, Qt::LeftButton);
    EXPECT_NEAR(controller.centerPoint.x(), 50, 1e-9);
    EXPECT_NEAR(controller.centerPoint.y(), 25, 1e-9);
    // A move names no changed button, only the left one still held; the release names the left
    // button and none held.
    sendMouse(view, QEvent::MouseMove, at(70, 35), Qt::NoButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, at(70, 35), Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(controller.centerPoint.x(), 70, 1e-9);
    EXPECT_NEAR(controller.centerPoint.y(), 35, 1e-9);
    EXPECT_TRUE(controller.calls.contains(QStringLiteral("applyCurrentFilter")));
    // Probed at the middle of the 200 × 100 picture, away from the centre just placed at (70, 35).
    EXPECT_EQ(view.cursorTypeAt(at(100, 50)), EditorCursorRects::target);
}

TEST_F(EditorGLInteraction, ANewPictureForTheWindowIsUndoneAndRedone)
{
    show(solidImage(40, 30, Qt::gray));
    const PicturePtr first = document.srcImage();
    // The current picture itself changes nothing and registers nothing.
    view.setPicture(first, true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(undo.canUndo());

    const PicturePtr second = pictureOf(solidImage(20, 10, Qt::red));
    view.setPicture(second, true);
    document.setImage(second); // the caller's part
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.image, second);
    // Undo and redo store the picture in the document themselves, unlike the first change, where
    // the test had to do it. The pointers are compared, so the very same picture object must come
    // back.
    undo.undo();
    EXPECT_EQ(document.image(), first);
    EXPECT_EQ(controller.image, first);
    undo.redo();
    EXPECT_EQ(document.image(), second);
}

TEST_F(EditorGLInteraction, DroppedFilesAndPictureDataBecomeThePictureAndUndoBringsTheOldOneBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    show(solidImage(40, 30, Qt::gray));
    const PicturePtr first = document.srcImage();

    const QString path = folder.filePath(QStringLiteral("dropped.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngOf(solidImage(12, 9, Qt::red)));
    // Closing flushes the bytes to disk, so the drop finds a complete PNG.
    file.close();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(dropOn(view, files));
    QCoreApplication::processEvents();
    ASSERT_TRUE(document.image());
    EXPECT_EQ(document.image()->size(), QSizeF(12, 9));
    EXPECT_EQ(controller.zoomedToSize, QSizeF(12, 9));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("CHANGE_IMAGE"));
    undo.undo();
    EXPECT_EQ(document.image(), first);

    // Picture data wins over a file in this view.
    QMimeData data;
    data.setData(QStringLiteral("image/png"), pngOf(solidImage(7, 5, Qt::blue)));
    // The 12 × 9 file is offered alongside the 7 × 5 data, so the resulting size tells which of
    // the two was taken.
    data.setUrls(files.urls());
    ASSERT_TRUE(dropOn(view, data));
    EXPECT_EQ(document.image()->size(), QSizeF(7, 5));

    // A header claiming 20000 x 20000 pixels is refused with a message; the picture stays.
    const PicturePtr kept = document.image();
    QMimeData huge;
    // At four bytes a pixel, a picture of this size would need 1.6 GB once decoded.
    huge.setData(QStringLiteral("image/png"), pngHeaderClaiming(20000, 20000));
    dropOn(view, huge);
    EXPECT_EQ(controller.errors.size(), 2);
    EXPECT_EQ(document.image(), kept);
}

} // namespace
