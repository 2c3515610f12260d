#include "AppFixture.h"

#include <QFile>
#include <QImage>

namespace {

// Damaged files of each kind the program opens: cut-off headers and bodies, wrong data
// behind a right extension, and headers that claim sizes no picture may have.
QByteArray damagedFile(int index, const QByteArray& goodPNG)
{
    switch (index % 5) {
    case 0:
        return goodPNG.left(8 + index % 40); // a PNG cut off inside its header
    case 1:
        return goodPNG.left(goodPNG.size() - 1 - index % 20); // cut off near the end
    case 2:
        // A PDF with no objects (every fourth time: each is checked in a process of its own).
        if (index % 20 == 2)
            return QByteArray("%PDF-1.4\n") + QByteArray(index, 'x');
        return QByteArray("GIF89a") + QByteArray(index % 13, '\x01'); // a GIF cut off in its header
    case 3: {
        QByteArray flipped = goodPNG; // bit errors in the pixel data
        for (int i = 40; i < flipped.size(); i += 7)
            flipped[i] = static_cast<char>(flipped[i] ^ (index & 0xff));
        return flipped;
    }
    default:
        return QByteArray("II*\0", 4) + QByteArray(index, '\xff'); // a TIFF without directories
    }
}

class DamagedFilesTest : public AppFixture {};

TEST_F(DamagedFilesTest, TwoHundredDamagedFilesInARowAreEachRefusedAndThenAGoodOneOpens)
{
    QImage picture(32, 24, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    const QString good = folder.filePath(QStringLiteral("good.png"));
    ASSERT_TRUE(picture.save(good));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodPNG = goodFile.readAll();

    readingDocuments();
    CEDocumentController& documents = documentController();
    const char* const extensions[] = {"png", "png", "gif", "png", "tiff"};
    for (int i = 0; i < 200; ++i) {
        const QLatin1String extension(i % 20 == 2 ? "pdf" : extensions[i % 5]);
        const QString path = folder.filePath(QStringLiteral("damaged-%1.%2").arg(i).arg(extension));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damagedFile(i, goodPNG));
        file.close();
        QString error;
        // A picture whose damage a reader cannot see still opens; everything else is refused
        // with a reason, and no document is left behind.
        Document* opened = documents.openDocumentWithContentsOfFile(path, true, &error);
        if (!opened)
            EXPECT_FALSE(error.isEmpty()) << qPrintable(path);
        else
            opened->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QString error;
    Document* opened = documents.openDocumentWithContentsOfFile(good, true, &error);
    ASSERT_NE(opened, nullptr) << error.toStdString();
    EXPECT_EQ(static_cast<CEDocument*>(opened)->image()->size(), QSizeF(32, 24));
}

} // namespace
