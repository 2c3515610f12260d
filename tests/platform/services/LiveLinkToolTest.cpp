/*
 * Runs the link command as a real child process against a server living in the test process, and
 * checks the files the command writes. The picture goes from the file to the command, over the
 * link to the delegate, and comes back as two TIFF edits that the command stores under the reply
 * name. Both sides must see the same XDG_RUNTIME_DIR to meet, so the folder is prepared and the
 * server published before the command starts. A last run with another directory covers the case
 * where nobody answers.
 */
#include "services/LiveLinkServer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr int waitLimitMs = 20000;

// Holds the encoded file in memory; the array comes back empty if Qt has no writer for the format.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Answers each request with two edits (the picture turned blue, then green), then closes.
class EditingDelegate : public LiveLinkServerDelegate {
public:
    QString sourceName, sourceApplication;
    QSize received;
    void liveLinkEditRequested(LiveLink* link) override
    {
        sourceName = link->sourceName();
        sourceApplication = link->sourceApplicationName();
        QBuffer buffer;
        buffer.setData(link->applicationData());
        buffer.open(QIODevice::ReadOnly);
        // No format is given, so the reader works it out from the bytes the link delivered.
        QImage picture = QImageReader(&buffer).read();
        received = picture.size();
        // Two edits show that the link stays open after the first one; green comes last and must
        // be what remains in the file.
        for (QColor colour : {QColor(Qt::blue), QColor(Qt::green)}) {
            picture.fill(colour);
            link->sendEdit(encoded(picture, "TIFF"), QStringLiteral("Lumitrope"));
        }
        link->close();
    }
    void liveLinkClosed(LiveLink*) override {}
};

TEST(LiveLinkToolTest, TheCommandWritesEachEditInTheReplyFileFormatAndEndsWithTheLink)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The XDG rules ask for a runtime directory that only its owner can enter, hence mode 0700.
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0700), 0);
    EditingDelegate delegate;
    LiveLinkServer server(delegate);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    // The server reads this process's own environment, so the variable is swapped just around
    // publish; the child gets the same path through `environment`.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    ASSERT_TRUE(server.publish(QStringLiteral("Lumitrope")));
    qputenv("XDG_RUNTIME_DIR", previous);

    QImage photo(12, 9, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QFile input(folder.filePath(QStringLiteral("photo.png")));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write(encoded(photo, "PNG"));
    // Closing flushes the picture to disk before another process reads it.
    input.close();

    struct Case {
        const char* reply;
        const char* format;
    };
    // The edits arrive as TIFF both times, so the PNG case passes only if the command converts
    // them to suit the reply name.
    for (const Case& c : {Case{"edited.png", "png"}, Case{"edited.tiff", "tiff"}}) {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(LUMITROPE_LINK_TOOL),
                   {QStringLiteral("edit"), input.fileName(), QStringLiteral("--reply"),
                    folder.filePath(QString::fromLatin1(c.reply)), QStringLiteral("--application"), QStringLiteral("Shell")});
        // qWaitFor keeps this thread's event loop running, which a blocking waitForFinished would
        // not do, so the server can answer meanwhile.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, waitLimitMs)) << c.reply;
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        EXPECT_EQ(tool.readAllStandardOutput().count("written to"), 2) << c.reply;
        EXPECT_EQ(delegate.sourceName, QStringLiteral("photo.png"));
        EXPECT_EQ(delegate.sourceApplication, QStringLiteral("Shell"));
        EXPECT_EQ(delegate.received, QSize(12, 9));
        QImageReader reader(folder.filePath(QString::fromLatin1(c.reply)));
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.reply;
        const QImage written = reader.read();
        ASSERT_EQ(written.size(), QSize(12, 9)) << c.reply;
        EXPECT_EQ(written.pixelColor(3, 3), QColor(Qt::green)) << c.reply;
    }

    // Without a server the command says so and fails.
    QProcess lonely;
    // The server is still published in `folder`; only the directory that was never created makes
    // this run fail.
    QProcessEnvironment empty = environment;
    empty.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("nowhere")));
    lonely.setProcessEnvironment(empty);
    lonely.start(QStringLiteral(LUMITROPE_LINK_TOOL),
                 {QStringLiteral("edit"), input.fileName(), QStringLiteral("--reply"), folder.filePath(QStringLiteral("x.png"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return lonely.state() == QProcess::NotRunning; }, waitLimitMs));
    EXPECT_EQ(lonely.exitCode(), 1);
    EXPECT_TRUE(lonely.readAllStandardError().contains("does not answer"));
}

} // namespace
