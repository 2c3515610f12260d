// The picture-size dialog (units, kept proportions, the size limit) and resizing the picture
// through it as one undo step; the information panel.
#include "WindowTestSupport.h"

#include "CCImageInfoController.h"
#include "ui_ImageInfoTool.h"

#include "foundation/UndoManager.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace windowtest;

namespace {

// Drives the picture-size dialog as a user would and checks what reaches the dialog, the document
// and the preferences. The dialog is one shared object that holds up its caller until it is
// answered, so a test first queues its typing and clicks with a zero timer and only then makes the
// call that opens it. Some tests open it directly through runDialog, others through the
// controller's own commands. Each test gets a fresh window, and the controller and document
// pointers are taken from that window without owning anything.
class PictureSizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TestWindow>(environment);
        controller = window->controller;
        document = window->document.get();
        // With grouping by event off, what one undo() takes back does not depend on passes of the
        // event loop, which also turns while the dialog is open.
        document->undoManager()->setGroupsByEvent(false);
    }

    void usePicture(const PicturePtr& picture)
    {
        document->setImage(picture);
        controller->setImage(picture);
    }

    // Runs the dialog with `user` acting on it once it is shown; the answer of the run.
    static bool runDialog(QSizeF size, bool constrain, CEWindowController* controller,
        const std::function<void(CCImageInfoController&, Ui::ImageInfoTool&)>& user)
    {
        CCImageInfoController& dialog = CCImageInfoController::sharedImageInfoTool();
        // Must be queued before changeSize, which returns only with the answer: the timer fires
        // from the event loop running inside that call. `user` is copied into the lambda, while
        // the shared dialog is held by reference.
        QTimer::singleShot(0, [&dialog, user] {
            ASSERT_TRUE(dialog.ui());
            user(dialog, *dialog.ui());
        });
        return dialog.changeSize(size, constrain, false, false, controller);
    }

    // Selecting everything first makes the typed text replace the old value instead of adding to
    // it. Real key events are sent because QLineEdit::setText does not emit textEdited, the signal
    // for edits made by the user.
    static void type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the window is built from this environment.
    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
    CEWindowController* controller = nullptr;
    CEDocument* document = nullptr;
};

TEST_F(PictureSizeTest, KeptProportionsUnitsAndTheSizeLimit)
{
    bool refused = false;
    EXPECT_TRUE(runDialog(QSizeF(4000, 3000), true, controller, [&](CCImageInfoController& dialog, Ui::ImageInfoTool& ui) {
        // The kept ratio is 4000:3000, so a height of 15000 asks for a width of 15000 * 4000 /
        // 3000 = 20000.
        type(ui.heightTextField, QStringLiteral("15000"));
        EXPECT_EQ(ui.widthTextField->text(), QStringLiteral("20000"));
        ui.okButton->click();
        // The alert is looked up right after click() returns, so it has to be shown without
        // blocking, as a child of the dialog. A refusal means both that it exists and that the
        // dialog is still open for another try.
        auto* alert = dialog.dialog()->findChild<QMessageBox*>();
        refused = alert && dialog.dialog()->isVisible();
        if (alert)
            alert->close();
        type(ui.widthTextField, QStringLiteral("2000"));
        EXPECT_EQ(ui.heightTextField->text(), QStringLiteral("1500"));
        // activated is emitted by hand because QComboBox sends it only for a user's choice, not
        // for setCurrentIndex. Index 1 is percent of the starting size: 2000 of 4000 and 1500 of
        // 3000 are both 50, and the other pop-up has to follow.
        emit ui.percentPopUpButton2->activated(1);
        EXPECT_EQ(ui.percentPopUpButton->currentIndex(), 1);
        EXPECT_EQ(ui.widthTextField->text(), QStringLiteral("50"));
        EXPECT_EQ(ui.heightTextField->text(), QStringLiteral("50"));
        // Index 0 goes back to pixels, and this time the choice is made in the other pop-up, so
        // the link is checked in both directions.
        emit ui.percentPopUpButton->activated(0);
        EXPECT_EQ(ui.widthTextField->text(), QStringLiteral("2000"));
        EXPECT_EQ(ui.heightTextField->text(), QStringLiteral("1500"));
        emit ui.percentPopUpButton->activated(1);
        type(ui.widthTextField, QStringLiteral("25"));
        EXPECT_EQ(ui.heightTextField->text(), QStringLiteral("25"));
        ui.okButton->click();
    }));
    EXPECT_TRUE(refused);
    // The result is in pixels although the last entry was in percent: 25% of 4000 is 1000 and 25%
    // of 3000 is 750.
    EXPECT_EQ(CCImageInfoController::sharedImageInfoTool().imageSize(), QSizeF(1000, 750));

    // Cancel answers no; so does a side of 0 that the user then gives up on.
    EXPECT_FALSE(runDialog(QSizeF(40, 30), true, controller, [](CCImageInfoController& dialog, Ui::ImageInfoTool& ui) {
        type(ui.widthTextField, QStringLiteral("0"));
        ui.okButton->click();
        EXPECT_TRUE(dialog.dialog()->isVisible());
        if (auto* alert = dialog.dialog()->findChild<QMessageBox*>())
            alert->close();
        ui.cancelButton->click();
    }));

    // The generators' canvas is limited to 3000 a side.
    controller->includeGenerators();
    // The two sides straddle the limit, which itself is still accepted. Proportions are free here,
    // so the height stays at 500 and the width alone decides.
    for (const auto& [side, accepted] : { std::pair { "3001", false }, std::pair { "3000", true } }) {
        bool valid = false;
        runDialog(QSizeF(500, 500), false, controller, [&](CCImageInfoController& dialog, Ui::ImageInfoTool& ui) {
            type(ui.widthTextField, QLatin1String(side));
            // Asked while the typed width is still in the field; Cancel then ends the run, whose
            // own answer is of no interest here.
            valid = dialog.isNewSizeValid();
            ui.cancelButton->click();
        });
        EXPECT_EQ(valid, accepted) << side;
    }
}

TEST_F(PictureSizeTest, ResizingIsOneStepAndAThumbnailIsFittedOnWhite)
{
    usePicture(filledPicture(QSize(400, 100), Qt::red));
    const QImage before = bitmapOf(document->image());
    CCImageInfoController& dialog = CCImageInfoController::sharedImageInfoTool();
    // The timer is set up here rather than through runDialog because changeImageSize opens the
    // dialog itself.
    QTimer::singleShot(0, [&dialog] {
        Ui::ImageInfoTool& ui = *dialog.ui();
        ui.makeThumbnailButton->click();
        EXPECT_FALSE(ui.constrainProportionsButton->isEnabled());
        type(ui.widthTextField, QStringLiteral("200"));
        type(ui.heightTextField, QStringLiteral("200"));
        ui.okButton->click();
    });
    controller->changeImageSize();
    const QImage thumbnail = bitmapOf(document->image());
    ASSERT_EQ(thumbnail.size(), QSize(200, 200));
    EXPECT_EQ(controller->srcImage(), document->image());
    // 400x100 fits into 200x200 at half scale, giving 200x50. Centred, that leaves (200 - 50) / 2
    // = 75 white rows above and below, so red covers rows 75 to 124 and the checks sit on both
    // sides of each edge.
    EXPECT_EQ(QColor(thumbnail.pixel(100, 74)), QColor(Qt::white));
    EXPECT_EQ(QColor(thumbnail.pixel(100, 75)), QColor(Qt::red));
    EXPECT_EQ(QColor(thumbnail.pixel(100, 124)), QColor(Qt::red));
    EXPECT_EQ(QColor(thumbnail.pixel(100, 125)), QColor(Qt::white));

    UndoManager* undo = document->undoManager();
    // A single undo has to bring back the old pixels and also keep the controller working on the
    // very picture object the document holds.
    undo->undo();
    EXPECT_EQ(bitmapOf(document->image()), before);
    EXPECT_EQ(controller->srcImage(), document->image());
    undo->redo();
    EXPECT_EQ(bitmapOf(document->image()), thumbnail);
}

TEST_F(PictureSizeTest, TheSizeButtonOnTheGeneratorsSideSizesTheCanvas)
{
    // The stored canvas size has to be in place before the switch to the generators, which then
    // start at 80x60 and not at the picture's 60x40.
    environment.preferences->setInteger(80, CEDocument::generatorWidthKey);
    environment.preferences->setInteger(60, CEDocument::generatorHeightKey);
    usePicture(filledPicture(QSize(60, 40), Qt::darkGray));
    document->setReserveImage(document->image());
    controller->includeGenerators();
    ASSERT_EQ(controller->filterName(), QStringLiteral("GLIF_Plasma"));
    ASSERT_EQ(bitmapOf(document->srcImage()).size(), QSize(80, 60));
    // Every accepted size, the same one included, gives a new canvas the generator draws on.
    for (const QSize wanted : { QSize(120, 90), QSize(120, 90), QSize(50, 70) }) {
        CCImageInfoController& dialog = CCImageInfoController::sharedImageInfoTool();
        // The engine's counter keeps adding up across the passes, so each pass compares against
        // its own starting value.
        const int runs = window->engine->generatorRuns;
        QTimer::singleShot(0, [&dialog, wanted] {
            Ui::ImageInfoTool& ui = *dialog.ui();
            // The canvas is never fitted, and its sides are free.
            EXPECT_FALSE(ui.makeThumbnailButton->isEnabled());
            EXPECT_FALSE(ui.constrainProportionsButton->isChecked());
            type(ui.widthTextField, QString::number(wanted.width()));
            type(ui.heightTextField, QString::number(wanted.height()));
            ui.okButton->click();
        });
        controller->sizeButton();
        EXPECT_EQ(environment.preferences->integerForKey(CEDocument::generatorWidthKey), wanted.width());
        EXPECT_EQ(environment.preferences->integerForKey(CEDocument::generatorHeightKey), wanted.height());
        EXPECT_EQ(document->image()->size(), QSizeF(wanted));
        EXPECT_EQ(bitmapOf(document->srcImage()).size(), wanted);
        // The new working picture runs the generator, the new size once more, and Plasma,
        // which lays its pattern out from the canvas it finds, a third time.
        EXPECT_EQ(window->engine->generatorRuns - runs, 3);
        EXPECT_TRUE(controller->isGeneratorMode());
    }
}

TEST_F(PictureSizeTest, InformationOfAnUnsavedDocument)
{
    usePicture(filledPicture(QSize(64, 48), Qt::blue));
    controller->getInfo();
    auto* panel = controller->window()->findChild<QDialog*>(QStringLiteral("imageInfoPanel"));
    // Stops the test here if the panel is absent, since the lambda below goes through this pointer
    // for every label.
    ASSERT_TRUE(panel);
    const auto field = [panel](const char* name) { return panel->findChild<QLabel*>(QLatin1String(name))->text(); };
    EXPECT_EQ(field("fileNameTextField"), document->displayName());
    EXPECT_EQ(field("documentTypeTextField"), QStringLiteral("unknown"));
    EXPECT_EQ(field("widthTextField"), QStringLiteral("64"));
    EXPECT_EQ(field("heightTextField"), QStringLiteral("48"));
    EXPECT_EQ(field("fileSizeTextField"), QStringLiteral("n/a"));
}

} // namespace
