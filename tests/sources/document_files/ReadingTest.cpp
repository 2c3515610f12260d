/*
 * Opens picture files and clipboard contents through the document controller and checks the
 * documents that come out, or the refusal. Inputs are mostly built in memory and written to the
 * fixture's folder where a path is needed. A good input is judged by size, DPI factor and rendered
 * pixels; a bad one by its message and by the controller holding no document afterwards. The
 * clipboard tests hand QMimeData objects straight to the controller, so the system clipboard plays
 * no part.
 */
#include "ClipArtFixture.h"
#include "DocumentFilesFixture.h"

#include <QMimeData>
#include <QUrl>

namespace {

using ReadingTest = DocumentFilesFixture;

TEST_F(ReadingTest, PicturesReadAtTheirPixelSizeWithTheirDpiFactor)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QSizeF size, dpiFactor;
    };
    // The factor is the file's dpi over 72: 144 gives 2 and 300 gives about 4.17. It leaves the
    // size alone, which stays in pixels.
    const Case cases[] = {
        { "photo72.jpg", pictureFile("jpeg", QSize(800, 600), 72), QSizeF(800, 600), QSizeF(1, 1) },
        { "photo144.jpg", pictureFile("jpeg", QSize(800, 600), 144), QSizeF(800, 600), QSizeF(2, 2) },
        { "drawing144.png", pictureFile("png", QSize(120, 90), 144, true), QSizeF(120, 90), QSizeF(2, 2) },
        { "scan300.tiff", pictureFile("tiff", QSize(300, 150), 300), QSizeF(300, 150), QSizeF(300.0 / 72, 300.0 / 72) },
        { "plain.bmp", pictureFile("bmp", QSize(40, 30), 72), QSizeF(40, 30), QSizeF(1, 1) },
        // A vector page is worked on at four times its size in points.
        { "page.pdf", pdfFile(QSizeF(100, 50)), QSizeF(400, 200), QSizeF(1, 1) },
        { "drawing.svg", svgFile(50, 25), QSizeF(200, 100), QSizeF(1, 1) },
    };
    for (const Case& c : cases) {
        QString error;
        CEDocument* document = open(writeFile(c.name, c.bytes), &error);
        // A hard stop, because the lines below use the document; the message names the file and
        // the reason.
        ASSERT_TRUE(document) << c.name << ": " << error.toStdString();
        ASSERT_TRUE(document->image());
        EXPECT_EQ(document->image()->size(), c.size) << c.name;
        EXPECT_EQ(document->image()->pixelSize(), c.size) << c.name;
        // A PNG stores whole dots per metre: 144 dpi is 5669.29, written as 5669, which reads as
        // 143.9926 dpi. So tight a tolerance therefore needs the reader to round back to 144.
        EXPECT_NEAR(document->dpiFactor().width(), c.dpiFactor.width(), 1e-9) << c.name;
        EXPECT_NEAR(document->dpiFactor().height(), c.dpiFactor.height(), 1e-9) << c.name;
        // Shown instead of the sample picture, and ready for the filters.
        EXPECT_EQ(document->reserveImage(), document->image()) << c.name;
        EXPECT_TRUE(document->imageCI()) << c.name;
        EXPECT_TRUE(document->bFilter()) << c.name;
        EXPECT_EQ(document->fileName(), folder.filePath(c.name));
    }
}

TEST_F(ReadingTest, PixelsArriveUprightWithTheirTransparency)
{
    // In 40 by 40 pixels the band covers rows 0 to 9 and the colours meet at column 20. A picture
    // read upside down would have an opaque pixel at row 2.
    CEDocument* png = open(writeFile("t.png", pictureFile("png", QSize(40, 40), 72, true)));
    ASSERT_TRUE(png);
    const QImage pixels = png->image()->renderedImage();
    EXPECT_EQ(pixels.pixelColor(5, 2).alpha(), 0);                 // the transparent top band
    EXPECT_EQ(pixels.pixelColor(5, 30), QColor(230, 20, 20));      // red on the left
    EXPECT_EQ(pixels.pixelColor(35, 30), QColor(20, 20, 230));     // blue on the right

    // Vector pages and drawings are drawn at four times their size, their red quarter at the top left.
    for (const auto& [name, bytes] : { std::pair { "p.pdf", pdfFile(QSizeF(100, 50)) }, { "d.svg", svgFile(100, 50) } }) {
        CEDocument* vector = open(writeFile(name, bytes));
        ASSERT_TRUE(vector) << name;
        const QImage page = vector->image()->renderedImage();
        EXPECT_EQ(page.size(), QSize(400, 200)) << name;
        // The red quarter of a 100 by 50 page is 50 by 25, which ends at (200, 100) once drawn
        // four times as large. The samples at 198 and 202 lie close on either side, where a page
        // drawn small and then enlarged would be blurred.
        EXPECT_EQ(page.pixelColor(50, 50).red(), 255) << name;
        EXPECT_EQ(page.pixelColor(198, 98).red(), 255) << name; // a sharp edge at four times the size
        EXPECT_EQ(page.pixelColor(202, 102).red(), 0) << name;
        // Zero red also rules out a white ground, which would read 255 here.
        EXPECT_EQ(page.pixelColor(350, 150).red(), 0) << name;
    }
}

TEST_F(ReadingTest, AbsurdAndDamagedPicturesAreRefusedWithAMessage)
{
    // One pixel past the limit, and a single row high so that the picture stays small.
    QImage wide(16001, 1, QImage::Format_Grayscale8);
    wide.fill(0);
    QByteArray widePng;
    QBuffer buffer(&widePng);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "png");
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message; // a part of the message the user reads
    };
    const Case cases[] = {
        { "wide.png", widePng, "16000 pixels a side" },
        // 4001 points is 16004 pixels at four times the size.
        { "wide.pdf", pdfFile(QSizeF(4001, 10)), "16000 pixels a side" },
        { "broken.png", pictureFile("png", QSize(10, 10), 72).left(30), "" },
        { "text.jpg", QByteArray("this is no picture"), "" },
        { "wide.svg", svgFile(4001, 10), "16000 pixels a side" },
    };
    // The PNG cut to 30 bytes keeps its signature and header fields but ends inside the header's
    // checksum, so its type can be recognised while it cannot be decoded.
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(open(writeFile(c.name, c.bytes), &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // An empty expected text is contained in any string, so for those cases the check above is
        // the one that counts.
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.name << ": " << error.toStdString();
    }
    // A document whose reading failed must not stay in the controller's list.
    EXPECT_TRUE(documentController().documents().isEmpty());
}

TEST_F(ReadingTest, ClipArtOpensWithItsMaskAsTransparency)
{
    const QString path = writeFile("apple.hpi", clipArtFile(pictureBlock(), encoded(maskImage(), "png")));
    EXPECT_EQ(documentController().typeForFile(path), QStringLiteral("Hemera Photo Objects"));
    QString error;
    CEDocument* document = open(path, &error);
    ASSERT_TRUE(document) << error.toStdString();
    ASSERT_TRUE(document->image());
    EXPECT_EQ(document->image()->size(), QSizeF(200, 100));
    EXPECT_EQ(document->reserveImage(), document->image());
    EXPECT_TRUE(document->imageCI());
    const QImage pixels = document->image()->renderedImage();
    // The left edge is masked out and the right edge kept, so the alpha has to come from the mask
    // stored beside the picture.
    EXPECT_EQ(pixels.pixelColor(0, 50).alpha(), 0);
    EXPECT_EQ(pixels.pixelColor(199, 50).alpha(), 255);

    // open() assigns the reason on each call, so the text checked next belongs to this file.
    EXPECT_FALSE(open(writeFile("bad.hpi", QByteArray(40, '\0')), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ReadingTest, RevertReadsTheFileAgainAndTellsTheWindow)
{
    const QString path = writeFile("r.png", pictureFile("png", QSize(30, 20), 72));
    CEDocument* document = open(path);
    ASSERT_TRUE(document);
    // A size unlike the file's, so that 30 by 20 afterwards can only have come from reading it
    // again.
    document->setImage(Picture::fromImage(QImage(5, 5, QImage::Format_RGB32)));
    // Forgets the calls made so far, so an entry found later was made by the revert.
    fakeOf(document)->calls.clear();
    ASSERT_TRUE(document->revertDocumentToSaved());
    EXPECT_EQ(document->image()->size(), QSizeF(30, 20));
    EXPECT_TRUE(fakeOf(document)->calls.contains("documentDidRevert"));
}

// --- New from Clipboard

class ClipboardTest : public DocumentFilesFixture {
protected:
    static std::unique_ptr<QMimeData> withFile(const QString& path)
    {
        auto data = std::make_unique<QMimeData>();
        // Just the path is put in; nothing looks at the file here, which lets a test offer one
        // that does not exist.
        data->setUrls({ QUrl::fromLocalFile(path) });
        return data;
    }
};

TEST_F(ClipboardTest, FileTiffAndOtherPictureTypes)
{
    // The two pictures differ in size, so the size of the new document tells which of them was
    // read.
    const QByteArray png = pictureFile("png", QSize(64, 48), 144);
    const QByteArray tiff = pictureFile("tiff", QSize(32, 24), 72);

    auto fileData = withFile(writeFile("copied.png", png));
    auto tiffData = std::make_unique<QMimeData>();
    tiffData->setData("image/tiff", tiff);
    tiffData->setData("image/png", png); // TIFF wins over the first type offered
    auto pngData = std::make_unique<QMimeData>();
    pngData->setData("image/png", png);
    // A file that is no picture, with a picture beside it on the clipboard: the picture.
    auto fallback = withFile(writeFile("notes.png", "not a picture"));
    fallback->setData("image/tiff", tiff);

    struct Case {
        const char* what;
        QMimeData* data;
        QString type;
        QSizeF size;
        bool edited;
    };
    // Type and edited state follow the way the content was offered. In the last case they are
    // still those of a file, although the pixels come from the TIFF beside it.
    const Case cases[] = {
        { "file", fileData.get(), "NSFilenamesPboardType", QSizeF(64, 48), true },
        { "TIFF", tiffData.get(), "NSTIFFPboardType", QSizeF(32, 24), false },
        { "PNG", pngData.get(), "image/png", QSizeF(64, 48), false },
        { "file that is no picture", fallback.get(), "NSFilenamesPboardType", QSizeF(32, 24), true },
    };
    for (const Case& c : cases) {
        CEDocument* document = documentController().newFromPasteboard(c.data);
        ASSERT_TRUE(document) << c.what;
        EXPECT_EQ(document->fileType(), c.type) << c.what;
        // A copied file gives its pixels but not its name, so a later save cannot write over it
        // unasked.
        EXPECT_TRUE(document->fileName().isEmpty()) << c.what;
        ASSERT_TRUE(document->image());
        EXPECT_EQ(document->image()->size(), c.size) << c.what;
        EXPECT_EQ(document->isDocumentEdited(), c.edited) << c.what;
        EXPECT_TRUE(document->window()) << c.what;
        EXPECT_TRUE(documentController().documents().contains(document));
    }
    // The same data can be read a second time, and the 144 dpi of the copied file arrives as a
    // factor of 2.
    EXPECT_EQ(documentController().newFromPasteboard(fileData.get())->dpiFactor(), QSizeF(2, 2));
}

TEST_F(ClipboardTest, NothingToReadMakesNoDocument)
{
    auto text = std::make_unique<QMimeData>();
    text->setText("hello");
    // This device has no end, so an attempt to read it as a file would never finish.
    auto device = withFile("/dev/zero"); // never read: not a plain file
    auto missing = withFile(folder.filePath("gone.png"));
    auto broken = std::make_unique<QMimeData>();
    broken->setData("image/png", "garbage");
    // Of these four, just the garbage PNG claims to be a picture. Text, a device and a missing
    // file count as a clipboard without one, which leaves a single error.
    for (QMimeData* data : { text.get(), device.get(), missing.get(), broken.get() })
        EXPECT_FALSE(documentController().newFromPasteboard(data));
    EXPECT_EQ(documentController().newFromPasteboard(nullptr), nullptr);
    EXPECT_TRUE(documentController().documents().isEmpty());
    // A picture that cannot be read is reported; a clipboard without one is not.
    EXPECT_EQ(ui->errors.size(), 1u);

    // A file that holds no picture, with nothing beside it, is reported too.
    auto notes = withFile(writeFile("notes.png", "not a picture"));
    EXPECT_FALSE(documentController().newFromPasteboard(notes.get()));
    EXPECT_EQ(ui->errors.size(), 2u);
}

TEST_F(ClipboardTest, FirstSaveOfAClipboardDocumentAsksForAFile)
{
    auto data = std::make_unique<QMimeData>();
    data->setData("image/tiff", pictureFile("tiff", QSize(20, 10), 72));
    CEDocument* document = documentController().newFromPasteboard(data.get());
    ASSERT_TRUE(document);
    // The answer has no extension, so the existence check below goes by the name the document took
    // on.
    ui->savePanelAnswer = folder.filePath("pasted");
    ASSERT_TRUE(document->saveDocument());
    ASSERT_EQ(ui->savePanels.size(), 1u);
    EXPECT_TRUE(QFile::exists(document->fileName()));
}

} // namespace
