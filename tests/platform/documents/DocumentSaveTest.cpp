/*
 * Checks saving, reverting and the tracking of unsaved changes, from the document's call down to
 * the bytes on disk. A test sets contents and a change count, scripts the panel or question
 * through `ui`, then compares the file, the document's name and type, and the edited state. The
 * change count links the parts: edits and undo steps move it, a save or revert brings it back to
 * zero, and the window's modified marker follows it.
 */
#include "DocumentFixture.h"

#include "foundation/UndoManager.h"

#include <QFileInfo>
#include <QWindow>

namespace {

using SaveTest = DocumentFixture;

TEST_F(SaveTest, UntitledSaveAsksForAFileThenSavesInPlace)
{
    TestDocument* document = untitled("first");
    document->updateChangeCount(Document::Change::Done);
    // Given without an extension; the save appends the one of the chosen type, giving
    // "holiday.pdf".
    ui->savePanelAnswer = path(QStringLiteral("holiday"));

    ASSERT_TRUE(document->saveDocument());
    ASSERT_EQ(ui->savePanels.size(), 1u);
    EXPECT_EQ(ui->savePanels[0].title, QStringLiteral("Save As"));
    EXPECT_EQ(ui->savePanels[0].nameFieldValue, QStringLiteral("Untitled"));
    // The first writable type is proposed, and the panel fixes the extension.
    EXPECT_EQ(ui->savePanels[0].extension, QStringLiteral("pdf"));
    const QString written = path(QStringLiteral("holiday.pdf"));
    EXPECT_EQ(read(written), QByteArray("first"));
    EXPECT_EQ(document->fileName(), written);
    EXPECT_EQ(document->fileType(), QStringLiteral("com.adobe.pdf"));
    EXPECT_EQ(document->displayName(), QStringLiteral("holiday.pdf"));
    EXPECT_EQ(Document::windowTitleOf(document->window()), QStringLiteral("holiday.pdf"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->window()->isWindowModified());

    // A second Save writes in place without a panel.
    document->contents = "second";
    document->updateChangeCount(Document::Change::Done);
    ASSERT_TRUE(document->saveDocument());
    // Still the one panel from the first save: the document now has a file of a writable type, so
    // no question is needed.
    EXPECT_EQ(ui->savePanels.size(), 1u);
    EXPECT_EQ(read(written), QByteArray("second"));
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(SaveTest, FormatChosenInThePanelDecidesTypeAndExtension)
{
    TestDocument* document = untitled();
    ui->savePanelAnswer = path(QStringLiteral("photo.png")); // typed with another format's extension
    // Runs while the panel is up, as if the user had picked another format there. The type then
    // decides the extension, so "photo.png" becomes "photo.jpg", with the typed extension replaced
    // and not added to.
    ui->whileSavePanelRuns = [document](SavePanel&) { document->setSaveType(QStringLiteral("JPEG Image")); };

    ASSERT_TRUE(document->saveDocumentAs());
    EXPECT_EQ(ui->savePanels[0].extension, QStringLiteral("jpg"));
    EXPECT_EQ(document->fileName(), path(QStringLiteral("photo.jpg")));
    EXPECT_EQ(document->fileType(), QStringLiteral("JPEG Image"));
    EXPECT_EQ(document->lastWrittenType, QStringLiteral("JPEG Image"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("photo.png"))));
}

TEST_F(SaveTest, SaveToAndExportWriteACopyAndKeepNameAndEdits)
{
    TestDocument* document = untitled("copy me");
    document->updateChangeCount(Document::Change::Done);
    ui->savePanelAnswer = path(QStringLiteral("copy"));

    ASSERT_TRUE(document->saveDocumentTo());
    // Changed between the two calls, so each copy lands in its own file and can be checked
    // separately.
    ui->savePanelAnswer = path(QStringLiteral("exported"));
    ASSERT_TRUE(document->exportDocument());

    EXPECT_EQ(read(path(QStringLiteral("copy.pdf"))), QByteArray("copy me"));
    EXPECT_EQ(read(path(QStringLiteral("exported.pdf"))), QByteArray("copy me"));
    EXPECT_EQ(ui->savePanels[0].title, QStringLiteral("Save To"));
    EXPECT_EQ(ui->savePanels[1].title, QStringLiteral("Export"));
    // A copy must not be adopted as the document's file. The name stays empty and the edits stay
    // unsaved, unlike after Save As.
    EXPECT_TRUE(document->fileName().isEmpty());
    EXPECT_EQ(document->displayName(), QStringLiteral("Untitled"));
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(SaveTest, CancelledPanelWritesNothing)
{
    TestDocument* document = untitled();
    document->updateChangeCount(Document::Change::Done);
    // An empty answer stands for a cancelled panel.
    ui->savePanelAnswer.clear();

    EXPECT_FALSE(document->saveDocument());
    EXPECT_EQ(ui->savePanels.size(), 1u);
    // Looks at the whole folder, so a leftover temporary file would fail the test as well.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(document->isDocumentEdited());
    // Cancelling is the user's choice, not a failure, so no error may be shown.
    EXPECT_TRUE(ui->errors.empty());
}

// The document has a file name, but its type can be read and not written. Save therefore cannot
// write in place and has to ask for a new file, leaving the original as it was.
TEST_F(SaveTest, DocumentOfAReadOnlyTypeGetsThePanelOnSave)
{
    write(path(QStringLiteral("scan.bmp")), "bitmap");
    QString error;
    auto* document = static_cast<TestDocument*>(
        controller->openDocumentWithContentsOfFile(path(QStringLiteral("scan.bmp")), false, &error));
    ASSERT_NE(document, nullptr) << error.toStdString();
    // Only a bare name, so the written file ends up in the right folder only if the panel's
    // directory is joined to it.
    ui->savePanelAnswer = QStringLiteral("scan");

    ASSERT_TRUE(document->saveDocument());
    ASSERT_EQ(ui->savePanels.size(), 1u);
    EXPECT_EQ(ui->savePanels[0].directory, folder.path()); // the panel starts beside the file
    EXPECT_EQ(ui->savePanels[0].nameFieldValue, QStringLiteral("scan"));
    EXPECT_EQ(read(path(QStringLiteral("scan.bmp"))), QByteArray("bitmap"));
    EXPECT_EQ(read(path(QStringLiteral("scan.pdf"))), QByteArray("bitmap"));
}

TEST_F(SaveTest, FailedWriteKeepsTheOldFileAndTellsTheUser)
{
    TestDocument* document = untitled("good");
    ui->savePanelAnswer = path(QStringLiteral("kept"));
    // A first successful save is needed so that there is an old file, with "good" in it, for the
    // failing save to leave alone.
    ASSERT_TRUE(document->saveDocument());
    const QString file = document->fileName();

    document->contents = "better";
    document->updateChangeCount(Document::Change::Done);
    document->failEncoding = true;
    EXPECT_FALSE(document->saveDocument());
    // The old bytes must survive, so the file may not be emptied before the new contents are
    // ready.
    EXPECT_EQ(read(file), QByteArray("good"));
    ASSERT_EQ(ui->errors.size(), 1u);
    EXPECT_TRUE(ui->errors[0].message.contains(QStringLiteral("kept.pdf")));
    EXPECT_EQ(ui->errors[0].detail, QStringLiteral("encoder failed"));
    EXPECT_TRUE(document->isDocumentEdited());

    // A folder that does not exist: the same, with the system's reason.
    document->failEncoding = false;
    EXPECT_FALSE(document->saveToFile(path(QStringLiteral("missing/x.pdf")), QStringLiteral("com.adobe.pdf"),
                                      Document::SaveOperation::SaveAs));
    EXPECT_EQ(ui->errors.size(), 2u);
    // A Save As that fails must not move the document to the new name.
    EXPECT_EQ(document->fileName(), file);
}

TEST_F(SaveTest, RevertAsksThenReadsTheFileAgain)
{
    write(path(QStringLiteral("page.png")), "on disk");
    QString error;
    auto* document = static_cast<TestDocument*>(
        controller->openDocumentWithContentsOfFile(path(QStringLiteral("page.png")), false, &error));
    ASSERT_NE(document, nullptr);
    document->contents = "edited";
    document->updateChangeCount(Document::Change::Done);

    // Refusing the question leaves the edited contents in place and reads nothing.
    ui->revertAnswer = false;
    EXPECT_FALSE(document->revertDocumentToSaved());
    EXPECT_EQ(document->contents, QByteArray("edited"));

    ui->revertAnswer = true;
    EXPECT_TRUE(document->revertDocumentToSaved());
    EXPECT_EQ(document->contents, QByteArray("on disk"));
    EXPECT_EQ(document->lastReadType, QStringLiteral("public.png"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(ui->revertAskedFor, (QStringList{"page.png", "page.png"}));

    // A damaged file on disk: the document stays as it is, and the user is told.
    document->contents = "edited again";
    // Marks the document edited again, since the successful revert above cleared the count.
    document->updateChangeCount(Document::Change::Done);
    // The agreeing answer set above still holds, so the revert gets as far as reading this file
    // and fails there.
    write(path(QStringLiteral("page.png")), "broken now");
    EXPECT_FALSE(document->revertDocumentToSaved());
    EXPECT_EQ(document->contents, QByteArray("edited again"));
    EXPECT_EQ(ui->errors.size(), 1u);

    // An untitled document has nothing to revert to and asks nothing.
    TestDocument* fresh = untitled();
    EXPECT_FALSE(fresh->canRevert());
    EXPECT_FALSE(fresh->revertDocumentToSaved());
    // Two questions from the first part and one for the damaged file make 3; the untitled document
    // added none.
    EXPECT_EQ(ui->revertAskedFor.size(), 3);
}

TEST_F(SaveTest, ChangeCountDrivesTheWindowsModifiedMarker)
{
    TestDocument* document = untitled();
    QWidget* window = document->window();
    // "[*]" is Qt's placeholder for the modified marker and must be in the raw title for
    // setWindowModified() to have an effect.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled[*]"));
    EXPECT_FALSE(window->isWindowModified());

    using C = Document::Change;
    // The steps run on one document, so each count follows from the one before: two Done give 2,
    // two Undone return to 0, Redone gives 1 and Cleared sets 0 again.
    const struct {
        C change;
        int count;
    } steps[] = {{C::Done, 1}, {C::Done, 2}, {C::Undone, 1}, {C::Undone, 0}, {C::Redone, 1}, {C::Cleared, 0},
                 // Undoing past the saved state is an edit too.
                 {C::Undone, -1}, {C::Redone, 0}};
    for (const auto& step : steps) {
        document->updateChangeCount(step.change);
        EXPECT_EQ(document->changeCount(), step.count);
        // Edited means different from zero, not above it, so -1 counts as edited too.
        EXPECT_EQ(document->isDocumentEdited(), step.count != 0);
        EXPECT_EQ(window->isWindowModified(), step.count != 0);
    }
}

TEST_F(SaveTest, UndoAndRedoMoveTheChangeCount)
{
    TestDocument* document = untitled();
    UndoManager* undo = document->undoManager();
    QWidget* window = document->window();
    // An inverse that registers itself again, as every real one does, so redo works.
    std::function<void()> inverse = [undo, &inverse] { undo->registerUndo(inverse); };
    // Closing the group explicitly makes the edit count at once, without waiting for the event
    // loop. The inverse refers to itself by reference, so the local `inverse` must outlive the
    // undo and redo calls below.
    auto edit = [undo, &inverse] {
        undo->beginUndoGrouping();
        undo->registerUndo(inverse);
        undo->endUndoGrouping();
    };

    edit();
    EXPECT_TRUE(window->isWindowModified());
    undo->undo();
    EXPECT_FALSE(window->isWindowModified());
    undo->redo();
    EXPECT_TRUE(window->isWindowModified());
    // The edit gives 1, the undo 0 and the redo 1 again.
    EXPECT_EQ(document->changeCount(), 1);

    // Saved, then undone: the document differs from its file again.
    ui->savePanelAnswer = path(QStringLiteral("undo"));
    ASSERT_TRUE(document->saveDocument());
    EXPECT_FALSE(window->isWindowModified());
    // Saving set the count to 0 but kept the undo steps, so this undo goes to -1 and the redo
    // below returns to 0, the saved state.
    undo->undo();
    EXPECT_EQ(document->changeCount(), -1);
    EXPECT_TRUE(window->isWindowModified());
    undo->redo();
    EXPECT_FALSE(window->isWindowModified());

    // A registration outside a group counts once its event is over.
    undo->registerUndo([] {});
    // The count is still 0 here, because the group opened for this registration closes only when
    // events are processed.
    EXPECT_FALSE(document->isDocumentEdited());
    QCoreApplication::processEvents();
    EXPECT_TRUE(document->isDocumentEdited());

    // Another document's undo manager does not touch this one.
    TestDocument* other = untitled();
    other->undoManager()->registerUndo([] {});
    QCoreApplication::processEvents();
    other->undoManager()->undo();
    // Still the 1 from this document's own registration, although the other manager has registered
    // and undone a step.
    EXPECT_EQ(document->changeCount(), 1);
}

TEST_F(SaveTest, RevertForgetsTheUndoSteps)
{
    write(path(QStringLiteral("steps.png")), "saved");
    QString error;
    Document* document = controller->openDocumentWithContentsOfFile(path(QStringLiteral("steps.png")), false, &error);
    ASSERT_NE(document, nullptr);
    document->undoManager()->beginUndoGrouping();
    // The step does nothing when undone; its presence alone is what the revert has to remove.
    document->undoManager()->registerUndo([] {});
    document->undoManager()->endUndoGrouping();
    // No answer is set in this test, so it depends on the scripted interface agreeing to a revert
    // by default.
    ASSERT_TRUE(document->revertDocumentToSaved());
    EXPECT_FALSE(document->undoManager()->canUndo());
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(SaveTest, TitlesKeepQtsMarkerCharactersLiteral)
{
    // A title from outside (a file name, a peer's name) may hold Qt's "[*]" marker itself.
    QWidget window;
    // Forces the native window to be created; before that windowHandle() is null and the checks
    // below would crash.
    window.winId();
    // Goes through the document's own function because Qt would take a plain "[*]" in
    // setWindowTitle() for the marker's place and drop it from the visible title.
    Document::setWindowTitleOf(&window, QStringLiteral("odd [*] name"));
    EXPECT_EQ(Document::windowTitleOf(&window), QStringLiteral("odd [*] name"));
    EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("odd [*] name"));
    window.setWindowModified(true);
    // The marker appears at the end as one "*", while the "[*]" inside the name stays as text.
    EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("odd [*] name*"));
}

} // namespace
