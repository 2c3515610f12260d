/*
 * Checks what the document controller does around launch: filling in missing preferences, setting
 * up the updater, opening the first documents, naming file types and enabling New from Clipboard.
 * The preference tests store a starting state, run one step and read the preferences back. The
 * launch tests call finishLaunching with or without file paths, then look at the open documents
 * and at the errors recorded by the fake user interface. Preferences, updater and temporary folder
 * come from the shared fixture, so the table-driven tests reset the keys they use before each
 * case.
 */
#include "AppFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

namespace {

using StartupTest = AppFixture;

TEST_F(StartupTest, MissingStartupSwitchesAreWrittenAsYesAndStoredOnesKept)
{
    struct Case {
        QVariant stored; // invalid: no value
        QString after;
    };
    const Case cases[] = {
        {QVariant(), QStringLiteral("YES")},
        {QStringLiteral("NO"), QStringLiteral("NO")},
        {QStringLiteral("YES"), QStringLiteral("YES")},
    };
    for (const Case& c : cases) {
        for (const QString& key : {CEDocumentController::borderShadowKey, CEDocumentController::fitPageKey}) {
            // The keys are removed first because the previous case left values behind, and an
            // invalid QVariant here means that nothing is stored.
            preferences->removeObjectForKey(key);
            if (c.stored.isValid())
                preferences->setObject(c.stored, key);
        }
        CEDocumentController::writeStartupDefaults(*preferences);
        // The stored names are spelled out instead of using the constants, so changing a
        // constant's text fails here rather than silently losing users' settings.
        EXPECT_EQ(preferences->stringForKey(QStringLiteral("RecentBorderShadow")), c.after);
        EXPECT_EQ(preferences->stringForKey(QStringLiteral("LMXFitPage")), c.after);
    }
}

TEST_F(StartupTest, UpdaterIsSetUpFromTheStoredChoice)
{
    struct Case {
        QVariant storedChoice; // invalid: the user never chose
        double storedInterval; // 0: none stored
        bool automaticAfter;
        double intervalAfter;
        QString choiceAfter;
    };
    // The second row is the subtle one: without a stored choice, an existing interval of 3600 is
    // replaced by 86400. Once a choice is stored, YES or NO, the interval beside it is kept, as
    // 604800 and 3600 are in the last two rows.
    const Case cases[] = {
        {QVariant(), 0, true, 86400, QStringLiteral("YES")},
        {QVariant(), 3600, true, 86400, QStringLiteral("YES")},
        {QStringLiteral("YES"), 604800, true, 604800, QStringLiteral("YES")},
        {QStringLiteral("NO"), 3600, false, 3600, QStringLiteral("NO")},
    };
    for (const Case& c : cases) {
        preferences->removeObjectForKey(Updater::automaticChecksKey);
        preferences->removeObjectForKey(Updater::checkIntervalKey);
        if (c.storedChoice.isValid())
            preferences->setObject(c.storedChoice, Updater::automaticChecksKey);
        if (c.storedInterval > 0)
            preferences->setDouble(c.storedInterval, Updater::checkIntervalKey);
        // Constructing the controller is what sets up the updater and writes the choice, so the
        // preferences must be in place before this line.
        CEDocumentController controller(*preferences, *updater, ApplicationInfo::shared());
        EXPECT_EQ(updater->automaticallyChecksForUpdates(), c.automaticAfter) << c.storedChoice.toString().toStdString();
        EXPECT_EQ(updater->updateCheckInterval(), c.intervalAfter);
        EXPECT_EQ(preferences->stringForKey(Updater::automaticChecksKey), c.choiceAfter);
    }
    // The update page is the program's own address with its version.
    EXPECT_EQ(updater->updatePage().toString(),
              ApplicationInfo::shared().string(QStringLiteral("JDUpdateURL")) + ApplicationInfo::shared().shortVersion());
}

// Counts what the launching steps publish.
class CountingController : public CEDocumentController {
public:
    using CEDocumentController::CEDocumentController;
    // Server names in the order they were published. A repeated launch step would show up as a
    // second entry.
    QStringList published;

protected:
    // Replaces the real publishing with a note of the name, so the test can count calls.
    void publishLiveLinkServer(const QString& serverName) override { published << serverName; }
};

TEST_F(StartupTest, LaunchOpensExactlyOneUntitledDocument)
{
    CountingController launched(*preferences, *updater, ApplicationInfo::shared());
    // The fake interface goes in before launching, because finishLaunching already displays a
    // document.
    launched.setUserInterface(std::make_unique<FakeDocumentUserInterface>());
    launched.finishLaunching();
    ASSERT_EQ(launched.documents().size(), 1);
    // The cast gives null if the document is of another class, and the assertion stops the test
    // before the pointer is used.
    auto* first = qobject_cast<CEDocument*>(launched.documents().first());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->displayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(first->filtersHeader().title, QStringLiteral("Untitled"));
    // One window controller was made for the one document, and it was told which document it
    // shows.
    ASSERT_EQ(fakes.size(), 1u);
    EXPECT_TRUE(fakes[0]->calls.contains(QStringLiteral("setDocument")));
    EXPECT_EQ(fakes[0]->document, first);

    // The did-finish work runs once however often the step is called.
    launched.applicationDidFinishLaunching();
    // finishLaunching has already done this work once and the line above asks for it again, so a
    // list of exactly one name shows that the repeat did nothing.
    EXPECT_EQ(launched.published, QStringList{ApplicationInfo::shared().liveLinkServerName()});
    EXPECT_EQ(preferences->stringForKey(CEDocumentController::lastRunningPathKey),
              QCoreApplication::applicationDirPath());

    // The Help menu is the menu after the Windows menu, found again with the same answer.
    QMenu* help = launched.helpMenu();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->title(), QStringLiteral("&Help"));
    // Running the earlier step again must not build a second Help menu. The same pointer has to
    // come back.
    launched.applicationWillFinishLaunching();
    EXPECT_EQ(launched.helpMenu(), help);

    // The next New is "Untitled 2".
    Document* second = launched.openUntitledDocumentAndDisplay(true);
    EXPECT_EQ(second->displayName(), QStringLiteral("Untitled 2"));
    EXPECT_EQ(launched.documents().size(), 2);
}

TEST_F(StartupTest, LaunchWithFilesOpensThemInsteadOfAnUntitledDocument)
{
    const QString picture = folder.filePath(QStringLiteral("given.png"));
    QImage bitmap(8, 4, QImage::Format_ARGB32);
    bitmap.fill(Qt::blue);
    ASSERT_TRUE(bitmap.save(picture));
    // Called before the controller is asked to open anything, as in the next test, since both need
    // files to be read from disk.
    readingDocuments();
    CEDocumentController& launched = documentController();
    // One path exists and the other was not written. The good file opens, the missing one adds an
    // error, and the single document shows that no untitled one was added beside it.
    launched.finishLaunching({picture, folder.filePath(QStringLiteral("missing.png"))});
    ASSERT_EQ(launched.documents().size(), 1);
    EXPECT_EQ(launched.documents().first()->fileName(), picture);
    EXPECT_EQ(ui->errors.size(), 1u); // the missing file is reported
}

TEST_F(StartupTest, ADamagedFileFromTheCommandLineIsReportedOverTheWindowShown)
{
    const QString damaged = folder.filePath(QStringLiteral("damaged.png"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes start with the PNG signature but no image data follows, so the file looks like a
    // PNG by name and by its first bytes and fails only when it is decoded.
    file.write("\x89PNG\r\n\x1a\n not a picture after all");
    // Closing flushes the text to disk before the controller reads the file.
    file.close();
    readingDocuments();
    CEDocumentController& launched = documentController();
    launched.finishLaunching({damaged});

    // Nothing opened, so the untitled window is there, and the message sits over it.
    ASSERT_EQ(launched.documents().size(), 1);
    QWidget* untitled = launched.documents().first()->window();
    ASSERT_NE(untitled, nullptr);
    ASSERT_EQ(ui->errors.size(), 1u);
    EXPECT_EQ(ui->errors[0].window, untitled);
    // Visibility was noted when the error was reported, so this checks the order: the untitled
    // window must be on screen before the message appears, not merely by the end of launching.
    EXPECT_TRUE(ui->errors[0].windowWasVisible);
    EXPECT_TRUE(ui->errors[0].message.contains(QStringLiteral("damaged.png")));
}

TEST_F(StartupTest, TypeNamesForTheSavePanel)
{
    const CEDocumentController& names = documentController();
    // For these types the name shown is a short form like the file extension. Note that
    // public.jpeg gives "jpg", not "jpeg".
    const struct {
        const char* type;
        const char* shortName;
    } cases[] = {{"com.adobe.pdf", "pdf"}, {"public.tiff", "tiff"}, {"com.compuserve.gif", "gif"},
                 {"public.jpeg", "jpg"}, {"public.png", "png"}};
    for (const auto& c : cases)
        EXPECT_EQ(names.displayNameForType(QString::fromLatin1(c.type)), QString::fromLatin1(c.shortName));
    EXPECT_EQ(names.displayNameForType(QStringLiteral("com.microsoft.bmp")), QStringLiteral("BMP image"));
    // Extensions can be asked for by display name or by type identifier, and the answers differ:
    // "JPEG Image" gives one extension, public.jpeg gives three with "jpg" first.
    EXPECT_EQ(names.fileExtensionsFromType(QStringLiteral("JPEG Image")), QStringList{"jpg"});
    EXPECT_EQ(names.fileExtensionsFromType(QStringLiteral("public.jpeg")), (QStringList{"jpg", "jpeg", "jpe"}));
}

TEST_F(StartupTest, NewFromClipboardNeedsAPictureOnTheClipboard)
{
    const CEDocumentController& commands = documentController();
    const QString pictureFile = folder.filePath(QStringLiteral("copied.jpg"));
    const QString textFile = folder.filePath(QStringLiteral("notes.txt"));

    auto withImage = std::make_unique<QMimeData>();
    withImage->setImageData(QImage(2, 2, QImage::Format_ARGB32));
    auto withText = std::make_unique<QMimeData>();
    withText->setText(QStringLiteral("words"));
    auto withPng = std::make_unique<QMimeData>();
    // Four bytes are not a decodable picture, so the answer must rest on the offered format and
    // not on the content.
    withPng->setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    auto withPictureFile = std::make_unique<QMimeData>();
    // Neither local file is created, so the picture and the text file can be told apart by their
    // names alone.
    withPictureFile->setUrls({QUrl::fromLocalFile(pictureFile)});
    auto withTextFile = std::make_unique<QMimeData>();
    withTextFile->setUrls({QUrl::fromLocalFile(textFile)});
    auto withRemote = std::make_unique<QMimeData>();
    // The address ends in a picture extension but is not a local file, and it must be refused.
    withRemote->setUrls({QUrl(QStringLiteral("https://orravane.org/picture.png"))});

    EXPECT_TRUE(commands.canReadPasteboard(withImage.get()));
    EXPECT_TRUE(commands.canReadPasteboard(withPng.get()));
    EXPECT_TRUE(commands.canReadPasteboard(withPictureFile.get()));
    EXPECT_FALSE(commands.canReadPasteboard(withText.get()));
    EXPECT_FALSE(commands.canReadPasteboard(withTextFile.get()));
    EXPECT_FALSE(commands.canReadPasteboard(withRemote.get()));
    EXPECT_FALSE(commands.canReadPasteboard(nullptr));

    // The menu item follows the real clipboard.
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("just text"));
    // Validating both answers and updates the item, so the enabled state is checked after each
    // call: off for text, on for an image.
    EXPECT_FALSE(commands.validateMenuItem(commands.newFromPasteboardAction()));
    EXPECT_FALSE(commands.newFromPasteboardAction()->isEnabled());
    clipboard->setImage(QImage(3, 3, QImage::Format_ARGB32));
    EXPECT_TRUE(commands.validateMenuItem(commands.newFromPasteboardAction()));
    EXPECT_TRUE(commands.newFromPasteboardAction()->isEnabled());
    // The clipboard is shared by the whole process, so the image is not left there for other
    // tests.
    clipboard->clear();
}

} // namespace
