// The picture commands as a new user meets them on a real display: turning the sample
// picture round, mirroring and cropping it, zooming, copying it into a second window and
// resizing it through the size dialog, with every step undone again.
#include "WindowTestSupport.h"

#include "CCImageInfoController.h"
#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "IImageEditorView.h"
#include "ui_Document.h"
#include "ui_ImageInfoTool.h"

#include "foundation/UndoManager.h"

#include <QAction>
#include <QMainWindow>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

QImage pixelsOf(const PicturePtr& picture) { return bitmapOf(picture).convertToFormat(QImage::Format_RGBA8888); }

class PictureCommandsEndToEndTest : public ::testing::Test {
protected:
    std::unique_ptr<TestWindow> open()
    {
        auto opened = std::make_unique<TestWindow>(environment);
        opened->controller->mainWindow()->resize(1180, 760);
        opened->controller->mainWindow()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(opened->controller->mainWindow()));
        return opened;
    }

    // Runs a menu command as the user does, through its validation.
    static void choose(CEWindowController& controller, const char* action)
    {
        QAction* item = controller.menuItem(QLatin1String(action));
        ASSERT_TRUE(item) << action;
        item->trigger();
        QTest::qWait(5);
    }

    WindowEnvironment environment;
};

TEST_F(PictureCommandsEndToEndTest, NewUserTurnsMirrorsCropsZoomsCopiesAndResizesAndUndoesEachStep)
{
    std::unique_ptr<TestWindow> window = open();
    CEWindowController& controller = *window->controller;
    CEDocument* document = window->document.get();
    UndoManager* undo = document->undoManager();
    Ui::Document& ui = controller.ui();
    const QImage original = pixelsOf(document->image());
    ASSERT_FALSE(original.isNull());

    // Four turns bring the picture back pixel for pixel; one turn swaps its sides.
    QTest::mouseClick(ui.rotateRightButton, Qt::LeftButton);
    EXPECT_EQ(pixelsOf(document->image()).size(), original.size().transposed());
    for (int turn = 0; turn < 3; ++turn)
        QTest::mouseClick(ui.rotateRightButton, Qt::LeftButton);
    EXPECT_EQ(pixelsOf(document->image()), original);

    // A mirror, undone and redone.
    choose(controller, "flipHorizontally");
    const QImage mirrored = pixelsOf(document->image());
    EXPECT_EQ(mirrored, original.mirrored(true, false));
    undo->undo();
    EXPECT_EQ(pixelsOf(document->image()), original);
    undo->redo();
    EXPECT_EQ(pixelsOf(document->image()), mirrored);

    // Crop to a selection.
    CWizardTypeTableView* outline = controller.tableView();
    outline->selectIndex(controller.outlineModel().indexOfItem(QStringLiteral("Crop")));
    ASSERT_EQ(controller.filterName(), QStringLiteral("Crop"));
    controller.pictureView()->setSelection(QRectF(10, 20, 100, 60));
    QTest::mouseClick(ui.applyButton, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(document->image()->size(), QSizeF(100, 60));
    const QImage cropped = pixelsOf(document->image());

    // Zoom with the commands and the slider.
    QSlider* slider = controller.scaleSlider();
    ASSERT_TRUE(slider);
    choose(controller, "zoomToActualSize");
    EXPECT_DOUBLE_EQ(controller.pictureView()->getScaleFactor(), 1.0);
    choose(controller, "zoomIn");
    choose(controller, "zoomIn");
    const double zoomedIn = controller.pictureView()->getScaleFactor();
    EXPECT_GT(zoomedIn, 1.0);
    choose(controller, "zoomOut");
    EXPECT_LT(controller.pictureView()->getScaleFactor(), zoomedIn);
    EXPECT_FALSE(controller.isFitToPage());
    slider->setValue(300);
    EXPECT_NEAR(controller.pictureView()->getScaleFactor(), 8.0, 1e-9);
    slider->setValue(-300);
    EXPECT_NEAR(controller.pictureView()->getScaleFactor(), 1 / 8.0, 1e-9);

    // Copy, and paste into a second window.
    QTest::mouseClick(ui.copyButton, Qt::LeftButton);
    std::unique_ptr<TestWindow> second = open();
    QTest::mouseClick(second->controller->ui().pasteButton, Qt::LeftButton);
    EXPECT_EQ(pixelsOf(second->document->image()), cropped);
    second->document->undoManager()->undo();
    EXPECT_NE(second->document->image()->size(), QSizeF(100, 60));
    second.reset();

    // Resize through the size dialog, proportions kept: 100 x 60 becomes 50 x 30.
    CCImageInfoController& dialog = CCImageInfoController::sharedImageInfoTool();
    QTimer::singleShot(0, [&dialog] {
        Ui::ImageInfoTool& size = *dialog.ui();
        size.constrainProportionsButton->setChecked(true);
        size.widthTextField->selectAll();
        QTest::keyClicks(size.widthTextField, QStringLiteral("50"));
        size.okButton->click();
    });
    QTest::mouseClick(ui.sizeButton, Qt::LeftButton);
    EXPECT_EQ(document->image()->size(), QSizeF(50, 30));

    // Undo each step: the resize, the crop, the mirror, the four turns.
    undo->undo();
    EXPECT_EQ(pixelsOf(document->image()), cropped);
    undo->undo();
    EXPECT_EQ(pixelsOf(document->image()), mirrored);
    undo->undo();
    EXPECT_EQ(pixelsOf(document->image()), original);
    for (int turn = 0; turn < 4; ++turn) {
        undo->undo();
        EXPECT_EQ(pixelsOf(document->image()).size(),
            turn % 2 == 0 ? original.size().transposed() : original.size());
    }
    EXPECT_EQ(pixelsOf(document->image()), original);
}

} // namespace
