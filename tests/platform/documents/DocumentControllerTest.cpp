/*
 * Checks how a document controller numbers, opens, finds, closes and reviews documents. Each test
 * gets a fresh controller from the fixture, scripts the user's answers through `ui`, acts on a
 * document, then reads back what `ui` recorded. When no answer to the save question is set
 * beforehand, the question stays waiting until answerSaveChanges() is called, which lets a test
 * look at the state in between. After a close, flushDeletes() has to run before documents are
 * counted or new numbers are expected.
 */
#include "DocumentFixture.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <optional>

namespace {

using ControllerTest = DocumentFixture;
using Answer = SaveChangesAnswer;

TEST_F(ControllerTest, UntitledDocumentsAreNumberedFromTheLowestFreeNumber)
{
    TestDocument* first = untitled();
    TestDocument* second = untitled();
    EXPECT_EQ(first->displayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(second->displayName(), QStringLiteral("Untitled 2"));
    EXPECT_EQ(Document::windowTitleOf(second->window()), QStringLiteral("Untitled 2"));
    EXPECT_EQ(controller->documents().size(), 2);

    first->close();
    flushDeletes();
    EXPECT_EQ(controller->documents().size(), 1);
    // Closing `first` freed the plain name, so the next document takes it. "Untitled 2" is still
    // held by `second`, so the one after that becomes "Untitled 3".
    EXPECT_EQ(untitled()->displayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(untitled()->displayName(), QStringLiteral("Untitled 3"));

    // An untitled document keeps its number when its file name comes and goes.
    second->setFileName(path(QStringLiteral("named.png")));
    second->setFileName(QString());
    EXPECT_EQ(second->displayName(), QStringLiteral("Untitled 2"));
}

TEST_F(ControllerTest, OpensFilesByTypeAndOnlyOnce)
{
    write(path(QStringLiteral("a.JPG")), "jpeg bytes");
    QString error;
    // The cast relies on the fixture's factory, which makes nothing but TestDocuments. A null
    // result stays null through it, so the assertion below still works.
    auto* document = static_cast<TestDocument*>(
        controller->openDocumentWithContentsOfFile(path(QStringLiteral("a.JPG")), false, &error));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->lastReadType, QStringLiteral("JPEG Image"));
    EXPECT_EQ(document->fileType(), QStringLiteral("JPEG Image"));
    EXPECT_EQ(document->contents, QByteArray("jpeg bytes"));
    EXPECT_FALSE(document->isDocumentEdited());
    // Opening the same path again must hand back the same object, and the read count of 1 below
    // shows that the file was not read a second time.
    EXPECT_EQ(controller->openDocumentWithContentsOfFile(path(QStringLiteral("a.JPG")), false, &error), document);
    EXPECT_EQ(document->reads, 1);
    EXPECT_EQ(controller->documentForFileName(path(QStringLiteral("a.JPG"))), document);
}

TEST_F(ControllerTest, FilesThatCannotBeOpenedLeaveNoDocument)
{
    write(path(QStringLiteral("notes.txt")), "words");
    write(path(QStringLiteral("bad.png")), "broken bytes");
    const struct {
        QString file;
        const char* reason;
    } cases[] = {
        {path(QStringLiteral("notes.txt")), "cannot open files of this type"},
        {path(QStringLiteral("bad.png")), "damaged"},
        {path(QStringLiteral("missing.png")), "is not a file"},
        {folder.path() + QStringLiteral("/."), "cannot open files of this type"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a reason left from one case cannot satisfy the next.
        QString error;
        EXPECT_EQ(controller->openDocumentWithContentsOfFile(c.file, false, &error), nullptr);
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << error.toStdString();
    }
    EXPECT_TRUE(controller->documents().isEmpty());

    // Through the Open command, each failure reaches the user.
    ui->openPanelAnswer = {path(QStringLiteral("notes.txt")), path(QStringLiteral("bad.png"))};
    // The command's outcome is checked through the scripted interface: one panel returns two
    // files, and each file adds its own error, so one failure does not stop the other file from
    // being tried.
    controller->openDocument();
    EXPECT_EQ(ui->openPanelsShown, 1);
    EXPECT_EQ(ui->errors.size(), 2u);
}

TEST_F(ControllerTest, DocumentWithoutEditsClosesWithoutAsking)
{
    TestDocument* document = untitled();
    // The spy must be connected before the close, because the signal is expected at once, without
    // the event loop running.
    QSignalSpy closed(document, &Document::closed);
    document->window()->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(ui->saveChangesAskedFor.isEmpty());
}

TEST_F(ControllerTest, ClosingAnEditedWindowAsksAndWaitsForTheAnswer)
{
    struct Case {
        Answer answer;
        bool closes;
        bool writes;
    };
    // Save closes and writes, Don't Save closes without writing, and Cancel does neither. Cancel
    // has to stay last: its document remains open and keeps the name "Untitled", so a case after
    // it would be asked about as "Untitled 2".
    const Case cases[] = {{Answer::Save, true, true}, {Answer::DontSave, true, false}, {Answer::Cancel, false, false}};
    int index = 0;
    for (const Case& c : cases) {
        TestDocument* document = untitled("edited pixels");
        document->updateChangeCount(Document::Change::Done);
        // A separate name for each pass keeps a file written for one answer from being found when
        // another is checked. The ".pdf" looked for later is added by the save.
        const QString name = QStringLiteral("answer%1").arg(index++);
        ui->savePanelAnswer = path(name);
        QSignalSpy closed(document, &Document::closed);

        document->window()->close();
        // The question is up; nothing has happened yet.
        EXPECT_EQ(ui->waitingQuestions(), 1);
        EXPECT_EQ(closed.count(), 0);

        ui->answerSaveChanges(c.answer);
        EXPECT_EQ(closed.count(), c.closes ? 1 : 0) << index;
        EXPECT_EQ(QFileInfo::exists(path(name + QStringLiteral(".pdf"))), c.writes) << index;
        // The document is touched again only if it stayed open, since a closed one is due for
        // deletion.
        if (!c.closes) {
            EXPECT_TRUE(document->isDocumentEdited());
            EXPECT_TRUE(controller->documents().contains(document));
        }
        // Carries out the deletion now, so the next pass gets the number of the closed document.
        flushDeletes();
    }
    EXPECT_EQ(ui->saveChangesAskedFor, (QStringList{"Untitled", "Untitled", "Untitled"}));
}

TEST_F(ControllerTest, SaveAnswerWhosePanelIsCancelledKeepsTheDocument)
{
    TestDocument* document = untitled();
    document->updateChangeCount(Document::Change::Done);
    // With the answer set beforehand the question is answered immediately, so the callback has run
    // by the time canClose() returns.
    ui->saveChangesAnswer = Answer::Save;
    ui->savePanelAnswer.clear();
    // Starts as true, so the test passes only if the callback really hands over false.
    bool answered = false, shouldClose = true;
    document->canClose([&](bool close) {
        answered = true;
        shouldClose = close;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(shouldClose);
}

TEST_F(ControllerTest, QuitReviewsEachEditedDocumentAndStopsAtCancel)
{
    // Takes the plain name, which makes the edited documents "Untitled 2" and "Untitled 3". It
    // must not appear among the questions.
    TestDocument* clean = untitled();
    TestDocument* first = untitled();
    TestDocument* second = untitled();
    first->updateChangeCount(Document::Change::Done);
    second->updateChangeCount(Document::Change::Done);
    (void)clean;

    // An empty optional means that the callback has not run, which a plain bool could not tell
    // apart from a refusal.
    std::optional<bool> mayQuit;
    controller->reviewUnsavedDocuments([&](bool quit) { mayQuit = quit; });
    // Questions come one at a time: the second is asked only after the first is answered.
    EXPECT_EQ(ui->saveChangesAskedFor, QStringList{"Untitled 2"});
    ui->answerSaveChanges(Answer::DontSave);
    EXPECT_EQ(ui->saveChangesAskedFor, (QStringList{"Untitled 2", "Untitled 3"}));
    ui->answerSaveChanges(Answer::Cancel);
    ASSERT_TRUE(mayQuit.has_value());
    EXPECT_FALSE(*mayQuit);
    // The document answered with Don't Save is still open too, so a cancelled review closes
    // nothing, not even what was already answered.
    EXPECT_EQ(controller->documents().size(), 3);

    // Asked again, with every answer Don't Save, everything closes.
    ui->saveChangesAnswer = Answer::DontSave;
    mayQuit.reset();
    controller->reviewUnsavedDocuments([&](bool quit) { mayQuit = quit; });
    ASSERT_TRUE(mayQuit.has_value());
    EXPECT_TRUE(*mayQuit);
    flushDeletes();
    EXPECT_TRUE(controller->documents().isEmpty());
}

TEST_F(ControllerTest, DocumentDeletesOnlyTheWindowsItOwns)
{
    TestDocument* document = untitled(); // its first window belongs to it
    // QPointer turns null when its widget is destroyed, so the deletion can be checked without
    // touching freed memory.
    QPointer<QWidget> owned = document->window();
    // Lives on the stack, so a document that deleted it would destroy it twice.
    QWidget kept;
    document->addWindow(&kept, Document::WindowOwner::Caller);
    EXPECT_EQ(Document::windowTitleOf(&kept), QStringLiteral("Untitled"));
    document->close();
    flushDeletes();
    EXPECT_TRUE(owned.isNull());
    EXPECT_FALSE(kept.isVisible());
}

TEST_F(ControllerTest, CurrentDocumentIsTheActiveWindowsElseTheLast)
{
    EXPECT_EQ(controller->currentDocument(), nullptr);
    TestDocument* first = untitled();
    TestDocument* second = untitled();
    EXPECT_EQ(controller->currentDocument(), second);
    // A child widget, not the window itself, so the lookup has to go from the widget to the window
    // that holds it.
    auto* child = new QWidget(first->window());
    EXPECT_EQ(controller->documentForWindow(child), first);
    EXPECT_EQ(controller->documentForWindow(nullptr), nullptr);
}

} // namespace
