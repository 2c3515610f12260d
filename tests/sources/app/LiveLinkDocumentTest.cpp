/*
 * Runs a live link between a launched document controller and a client in the same process. The
 * client sends a PNG with a source and an application name, the controller opens it as a document,
 * and saving that document sends a TIFF back. Signals collect the replies and the end of the link
 * in the fixture, and the tests wait with qWaitFor, which keeps events moving for both ends. The
 * cases follow a link through saving, closing, quitting, a lost peer and a refused start. The last
 * test needs no link and checks what copying a picture puts on the pasteboard.
 */
#include "AppFixture.h"
#include "foundation/UndoManager.h"
#include "graphics/ImageRep.h"
#include "LiveLinkPasteboard.h"
#include "LogCapture.h"
#include "services/LiveLinkClient.h"
#include "services/LiveLinkRecord.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QPicture>
#include <QTest>

#include <sys/stat.h>

namespace {

// An upper bound, not a delay: qWaitFor returns as soon as its condition holds.
constexpr int waitLimitMs = 10000;

// PNG keeps every pixel exactly, so colours set here can be compared with equality after the trip
// through the program.
QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The reader finds the format from the content, so this serves both TIFF replies and pasteboard
// data. Bytes it cannot read give a null image, and the callers' size checks then fail.
QImage decoded(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}

// The program's controller, launched in a runtime folder of the test's own, and a peer.
class LiveLinkDocumentTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(runtime.isValid());
        // Mode 0700 shuts out the group and others. The server depends on it: with 0755, as a
        // later test sets, it does not start.
        ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        // The variable belongs to the whole process, so the old value is kept for TearDown. It has
        // to be replaced before a test launches the controller, which SetUp itself does not do.
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        picture = QImage(40, 30, QImage::Format_ARGB32);
        picture.fill(QColor(10, 200, 30));
        // One red pixel away from the centre gives a plain picture a direction. Mirrored left to
        // right, for example, it would turn up at x = 34 instead of 5.
        picture.setPixelColor(5, 7, QColor(250, 0, 0));
        QObject::connect(&client, &LiveLinkClient::replyReceived,
                         [this](const QByteArray& tiff, const QString&) { replies.push_back(tiff); });
        QObject::connect(&client, &LiveLinkClient::closed, [this] { clientClosed = true; });
    }
    void TearDown() override
    {
        // The client's handlers write to replies and clientClosed, which are declared after it and
        // so destroyed before it. Closing here lets a late signal still find them alive.
        client.close();
        AppFixture::TearDown();
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
    }

    // Launches, sends the picture as `source` of `application`, and answers its document.
    CEDocument* linkedDocument(const QString& source = QStringLiteral("photo.png"),
                               const QString& application = QStringLiteral("Painter"))
    {
        // Launching creates the server, so it has to come before the client connects.
        documentController().applicationDidFinishLaunching();
        EXPECT_NE(documentController().liveLinkServer(), nullptr);
        EXPECT_TRUE(client.connectToServer(QStringLiteral("Lumitrope"))) << client.error().toStdString();
        EXPECT_TRUE(client.sendEdit(pngOf(picture), source, application));
        // Success of sendEdit does not mean that the document exists yet. The wait runs the event
        // loop until exactly one document is open, so the helper needs a controller with none.
        // After a timeout it answers null, which the tests check first.
        if (!QTest::qWaitFor([this] { return documentController().documents().size() == 1; }, waitLimitMs))
            return nullptr;
        return qobject_cast<CEDocument*>(documentController().documents().front());
    }

    QTemporaryDir runtime;
    QByteArray previousRuntime;
    QImage picture;
    LiveLinkClient client;
    // Kept in order of arrival; the size tells how many saves have come back.
    std::vector<QByteArray> replies;
    bool clientClosed = false;
};

TEST_F(LiveLinkDocumentTest, EachSaveSendsOneReplyAndWritesNoFile)
{
    CEDocument* document = linkedDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->isLiveLink());
    EXPECT_TRUE(document->isLinkBack());
    EXPECT_EQ(document->windowTitle(), QStringLiteral("photo.png (Painter)"));
    EXPECT_EQ(document->displayName(), QStringLiteral("photo.png (Painter)"));
    // The platform's own retitling (here after a change of the untitled number) keeps it.
    document->setUntitledNumber(7);
    EXPECT_EQ(document->windowTitle(), QStringLiteral("photo.png (Painter)"));
    EXPECT_EQ(document->liveLinkObject()->representedObject(), document);
    ASSERT_NE(document->image(), nullptr);
    EXPECT_EQ(document->image()->size(), QSizeF(40, 30));
    // The same picture object is expected in both places, not a copy that looks equal.
    EXPECT_EQ(document->reserveImage(), document->image());
    // Receiving the picture is not an edit: the new document starts unchanged and with nothing to
    // undo.
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(document->undoManager()->canUndo(), false);

    const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);
    // Without a change there would be nothing for the first save to clear, and the check for an
    // unedited document would prove nothing.
    document->updateChangeCount(Document::Change::Done);
    // A preview that was not applied does not go back.
    document->setFilterImage(Picture::fromImage(QImage(40, 30, QImage::Format_ARGB32_Premultiplied)));
    // In the second round the document is no longer edited, and the save must still send a reply.
    // Waiting for the exact count ties each reply to its own save.
    for (int save = 1; save <= 2; ++save) {
        EXPECT_TRUE(document->saveDocument());
        ASSERT_TRUE(QTest::qWaitFor([&] { return int(replies.size()) == save; }, waitLimitMs)) << save;
        EXPECT_FALSE(document->isDocumentEdited());
    }
    for (const QByteArray& reply : replies) {
        // A TIFF starts with II or MM, depending on its byte order, and either is accepted.
        EXPECT_TRUE(reply.startsWith("II*") || reply.startsWith("MM\0*"));
        const QImage back = decoded(reply);
        ASSERT_EQ(back.size(), QSize(40, 30));
        // The red pixel and the green ground show that the received picture came back, not the
        // preview set above.
        EXPECT_EQ(back.pixelColor(5, 7), QColor(250, 0, 0));
        EXPECT_EQ(back.pixelColor(20, 20), QColor(10, 200, 30));
    }
    EXPECT_TRUE(ui->savePanels.empty());
    EXPECT_TRUE(ui->errors.empty());
    // Together with the empty file name below, this shows that a linked save leaves no trace in
    // the test folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), filesBefore);
    EXPECT_TRUE(document->fileName().isEmpty());
}

TEST_F(LiveLinkDocumentTest, PeerNamesFillTheTitleOnceAndSafely)
{
    // Both names carry a control character and text that looks like a placeholder. The title drops
    // the first and keeps the second: "50%2 off\n%1.png" becomes "50%2 off%1.png". If the names
    // were filled in one after the other with arg(), the %1 inside the source would be replaced by
    // the application's name.
    CEDocument* document = linkedDocument(QStringLiteral("50%2 off\n%1.png"), QStringLiteral("Pai\x07nter %1"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->windowTitle(), QStringLiteral("50%2 off%1.png (Painter %1)"));
    EXPECT_EQ(document->filtersHeader().title, document->windowTitle());
    // Each empty name has its own substitute, one for the source and one for the application.
    EXPECT_EQ(CEDocument::liveLinkTitle(QString(), QString()), QStringLiteral("Linked Picture (another application)"));
}

TEST_F(LiveLinkDocumentTest, WhenThePeerHasGoneSaveSaysSoAndOffersSaveAs)
{
    CEDocument* document = linkedDocument();
    ASSERT_NE(document, nullptr);
    document->updateChangeCount(Document::Change::Done);
    // The peer closing its end closes the document's link.
    client.close();
    // The link object goes away, but the document still counts as a live link. The second half of
    // this test finds isLiveLink() true in the same state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return document->liveLinkObject() == nullptr; }, waitLimitMs));

    ui->savePanelAnswer = folder.filePath(QStringLiteral("kept"));
    // The result is true because the Save As that follows the error succeeds. The user sees one
    // message and then one panel.
    EXPECT_TRUE(document->saveDocument());
    ASSERT_EQ(ui->errors.size(), 1u);
    EXPECT_EQ(ui->errors.front().message, QStringLiteral("The picture could not be sent back."));
    ASSERT_EQ(ui->savePanels.size(), 1u);
    // Once saved to a file, the document is an ordinary one, and its titles come from the file
    // name instead of the peer's names.
    EXPECT_FALSE(document->isLiveLink());
    EXPECT_FALSE(document->isDocumentEdited());
    ASSERT_FALSE(document->fileName().isEmpty());
    // Saved into a file, the document is named after it.
    EXPECT_EQ(document->displayName(), QFileInfo(document->fileName()).fileName());
    EXPECT_EQ(document->windowTitle(), document->displayName());
    EXPECT_TRUE(QFile::exists(document->fileName()));
    EXPECT_GT(QFileInfo(document->fileName()).size(), 0);

    // A cancelled Save As keeps the edits and the document as it was.
    CEDocument* other = nullptr;
    {
        // The second client lives just for this block. Its destruction at the closing brace ends
        // the link that the wait below looks for.
        LiveLinkClient second;
        ASSERT_TRUE(second.connectToServer(QStringLiteral("Lumitrope")));
        ASSERT_TRUE(second.sendEdit(pngOf(picture), QStringLiteral("b.png"), QStringLiteral("Painter")));
        // The first document is still open, so the new one makes two and stands last in the list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return documentController().documents().size() == 2; }, waitLimitMs));
        other = qobject_cast<CEDocument*>(documentController().documents().back());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->liveLinkObject() == nullptr; }, waitLimitMs));
    other->updateChangeCount(Document::Change::Done);
    // An empty answer stands for a cancelled panel, which makes saveDocument() return false.
    ui->savePanelAnswer.clear();
    EXPECT_FALSE(other->saveDocument());
    EXPECT_TRUE(other->isLiveLink());
    EXPECT_TRUE(other->isDocumentEdited());
}

TEST_F(LiveLinkDocumentTest, ClosingTheDocumentEndsTheLinkAndQuittingAsksAboutEdits)
{
    CEDocument* document = linkedDocument();
    ASSERT_NE(document, nullptr);
    document->updateChangeCount(Document::Change::Done);

    // Quitting asks about the linked document like any other, by its linked name; a Cancel
    // keeps it.
    std::optional<bool> mayQuit;
    // The optional stays empty until the review calls back, so a callback that never ran cannot
    // pass for a "no".
    documentController().reviewUnsavedDocuments([&](bool answer) { mayQuit = answer; });
    ASSERT_EQ(ui->saveChangesAskedFor.size(), 1);
    EXPECT_EQ(ui->saveChangesAskedFor.front(), QStringLiteral("photo.png (Painter)"));
    ui->answerSaveChanges(SaveChangesAnswer::Cancel);
    EXPECT_EQ(mayQuit, false);
    EXPECT_FALSE(clientClosed);

    // Save in the question sends the picture back, then everything closes.
    mayQuit.reset();
    // The reset above makes the second answer distinct from the first. The document is still
    // edited, so the question comes again.
    documentController().reviewUnsavedDocuments([&](bool answer) { mayQuit = answer; });
    ui->answerSaveChanges(SaveChangesAnswer::Save);
    EXPECT_EQ(mayQuit, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientClosed; }, waitLimitMs));
    // The reply is already here when the client learns of the close, so the picture is sent before
    // the link ends.
    EXPECT_EQ(replies.size(), 1u);
    // An end after a save is a normal one and leaves no error on the client's side.
    EXPECT_TRUE(client.error().isEmpty()) << client.error().toStdString();
    EXPECT_TRUE(ui->savePanels.empty());
}

TEST_F(LiveLinkDocumentTest, APictureThatCannotBeReadEndsTheLink)
{
    documentController().applicationDidFinishLaunching();
    ASSERT_TRUE(client.connectToServer(QStringLiteral("Lumitrope")));
    // Capture starts before the data is sent, so the message cannot be missed.
    LogCapture log;
    // The client sends these bytes without objecting. It is the receiving side that finds no
    // picture in them, opens no document and ends the link.
    ASSERT_TRUE(client.sendEdit("no picture at all", QStringLiteral("x.png"), QStringLiteral("Painter")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientClosed; }, waitLimitMs));
    EXPECT_TRUE(documentController().documents().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("could not be read")));
}

TEST_F(LiveLinkDocumentTest, NoServerInARuntimeFolderOthersCanEnter)
{
    // Undoes the 0700 from SetUp before the launch, since the folder's mode matters when the
    // server starts.
    ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0755), 0);
    LogCapture log;
    documentController().applicationDidFinishLaunching();
    EXPECT_EQ(documentController().liveLinkServer(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("The live link is not available")));
    EXPECT_FALSE(QFile::exists(runtime.filePath(QStringLiteral("Lumitrope.sock"))));
}

TEST(LiveLinkPasteboardTest, CopyPutsThePictureAndARecordOfTheSameBytes)
{
    const ApplicationInfo& info = ApplicationInfo::shared();
    QImage bitmap(6, 4, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::blue);
    struct Case {
        const char* name;
        PicturePtr picture;
        QString type;
    };
    // A drawing of 6 x 4 points, kept as a recording.
    QPicture recording;
    {
        QPainter painter(&recording);
        painter.fillRect(QRectF(0, 0, 6, 4), Qt::blue);
    }
    // A picture made with a size alone has no representation. The recording added next gives it
    // content, while the 3 x 3 picture at the end of this test stays without and is refused.
    const PicturePtr drawing = Picture::withSize(QSizeF(6, 4));
    drawing->addRepresentation(std::make_shared<VectorImageRep>(recording, QSizeF(6, 4)));
    const Case cases[] = {
        {"bitmap", Picture::fromImage(bitmap), QStringLiteral("image/tiff")},
        {"drawing", drawing, QStringLiteral("application/pdf")},
    };
    for (const Case& c : cases) {
        // A new pasteboard for each case keeps the count of formats below from including the
        // previous case.
        QMimeData pasteboard;
        ASSERT_TRUE(LiveLinkPasteboard::writePicture(pasteboard, c.picture, info)) << c.name;
        const QByteArray data = pasteboard.data(c.type);
        ASSERT_FALSE(data.isEmpty()) << c.name;
        // A bitmap travels as TIFF and a recorded drawing as PDF, so the drawing is not turned
        // into pixels.
        if (c.type == QLatin1String("image/tiff")) {
            EXPECT_EQ(decoded(data).size(), QSize(6, 4));
        } else {
            EXPECT_TRUE(data.startsWith("%PDF"));
        }
        // Two formats are expected: the picture itself and the record that goes with it.
        EXPECT_EQ(pasteboard.formats().size(), 2) << c.name;
        const QVariantMap record = LiveLinkRecord::read(pasteboard);
        // The record holds the very bytes offered as the picture, so a reader gets the same data
        // from either.
        EXPECT_EQ(record.value(QString::fromLatin1(LiveLinkRecord::applicationDataKey)).toByteArray(), data);
        for (const char* key : {LiveLinkRecord::serverNameKey, LiveLinkRecord::serverApplicationNameKey, LiveLinkRecord::serverKey})
            EXPECT_EQ(record.value(QString::fromLatin1(key)).toString(), QStringLiteral("Lumitrope")) << key;
        EXPECT_EQ(record.value(QString::fromLatin1(LiveLinkRecord::bundleIdentifierKey)).toString(),
                  QStringLiteral("org.orravane.Lumitrope"));
    }
    // Nothing to copy: nothing written.
    QMimeData empty;
    EXPECT_FALSE(LiveLinkPasteboard::writePicture(empty, nullptr, info));
    EXPECT_FALSE(LiveLinkPasteboard::writePicture(empty, Picture::withSize(QSizeF(3, 3)), info));
    EXPECT_TRUE(empty.formats().isEmpty());
}

} // namespace
