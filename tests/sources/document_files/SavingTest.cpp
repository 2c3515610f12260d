/*
 * Saves and exports documents, then reads the written bytes back to check format, pixels,
 * resolution and compression, as well as the panels and errors the user would have met. Options
 * travel through the preferences and not as arguments: a map is stored under the JPEG key or the
 * key for the other formats, and the save that follows picks it up. saveToFile() goes straight to
 * a path, while saves and exports that need a name use the scripted panel, which keeps a record of
 * each showing.
 */
#include "CEPreferencesController.h"
#include "CExportAccViewController.h"
#include "NumberField.h"
#include "DocumentFilesFixture.h"
#include "ExportOptions.h"
#include "PictureFileFacts.h"
#include "documents/SavePanel.h"
#include "imaging/CIImage.h"

#include <QTest>

namespace {

using PictureFileFacts::bytesOf;

class SavingTest : public DocumentFilesFixture {
protected:
    // A document opened from a 120 × 90 PNG at 144 dpi (DPI factor 2) with a transparent band
    // across its top quarter.
    CEDocument* openedDrawing()
    {
        // The band covers rows 0 to 21, since 90 / 4 is 22 in whole numbers. That makes (5, 5)
        // transparent, (10, 60) red and (100, 60) blue, the points sampled in the tests below. The
        // factor of 2 keeps pixels and points apart: 120 pixels are 60 points.
        CEDocument* document = open(writeFile("drawing.png", pictureFile("png", QSize(120, 90), 144, true)));
        EXPECT_TRUE(document);
        return document;
    }

    // Writes a copy as `type` with `options` stored for it; the file's bytes, empty on failure.
    QByteArray saveCopy(CEDocument* document, const QString& type, const QVariantMap& options, const QString& name)
    {
        // The stored map is replaced as a whole, so empty options also clear what an earlier copy
        // left. The type has to pick the same key that the save reads.
        preferences->setObject(options,
            type == "public.jpeg" ? ExportOptions::jpegOptionsKey : ExportOptions::optionsKey);
        const QString path = folder.filePath(name);
        if (!document->saveToFile(path, type, Document::SaveOperation::SaveTo))
            return QByteArray();
        return bytesOf(path);
    }

    static QSizeF resolutionOf(const QByteArray& data)
    {
        QBuffer buffer;
        // QBuffer ignores setData() once it is open, so the data goes in first.
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        return resolutionOfImageFile(buffer);
    }
};

TEST_F(SavingTest, SaveBecomesSaveAsWhenItMust)
{
    struct Case {
        const char* what;
        bool requestSaveAs;
        bool savedOnce;
        const char* type; // as the document carries it
        bool hasFile;
        bool asks;
    };
    // The last row asks although the document was saved before: a type that cannot be written
    // outweighs that flag.
    const Case cases[] = {
        { "untitled", false, false, "", false, true },
        { "opened JPEG", false, false, "JPEG Image", true, false },
        { "opened JPEG, ask first", true, false, "JPEG Image", true, true },
        { "opened JPEG, asked once", true, true, "JPEG Image", true, false },
        { "opened PNG", false, false, "public.png", true, false },
        { "opened BMP, a type not written", false, false, "com.microsoft.bmp", true, true },
        { "from the clipboard", false, false, "NSTIFFPboardType", true, true },
        { "clip art", false, true, "Hemera Photo Objects", true, true },
    };
    int n = 0;
    for (const Case& c : cases) {
        preferences->setBool(c.requestSaveAs, CEPreferencesController::requestSaveAsKey);
        // Each case starts from a real JPEG under a name of its own; type, file name and saved
        // flag are then forced, so the decision rests on the table's values and not on the file.
        CEDocument* document = open(writeFile(QStringLiteral("case%1.jpg").arg(++n), pictureFile("jpeg", QSize(8, 8), 72)));
        ASSERT_TRUE(document);
        document->setFileType(c.type);
        if (!c.hasFile)
            document->setFileName(QString());
        document->setEditorSaved(c.savedOnce);
        // The record of panels grows over the whole test, so each case counts from here.
        const size_t panels = ui->savePanels.size();
        // An answer is set even where no panel is expected; an unwanted one would then show in the
        // count and not as a cancelled save.
        ui->savePanelAnswer = folder.filePath(QStringLiteral("answer%1").arg(n));
        EXPECT_TRUE(document->saveDocument()) << c.what;
        EXPECT_EQ(ui->savePanels.size() - panels, c.asks ? 1u : 0u) << c.what;
        // Saving in place and saving through the panel both have to leave this flag set, because
        // it ends the asking.
        EXPECT_TRUE(document->isEditorSaved()) << c.what;
    }
    // Once written, Save writes in place even while it must ask first.
    preferences->setBool(true, CEPreferencesController::requestSaveAsKey);
    CEDocument* document = open(writeFile("twice.jpg", pictureFile("jpeg", QSize(8, 8), 72)));
    ui->savePanelAnswer = folder.filePath("twice-saved");
    ASSERT_TRUE(document->saveDocument());
    ASSERT_TRUE(document->saveDocument());
    // Five cases ask, and the first of the two saves above adds one, so six panels in all show
    // that the second save asked nothing.
    EXPECT_EQ(ui->savePanels.size(), size_t(std::count_if(std::begin(cases), std::end(cases), [](const Case& c) { return c.asks; })) + 1);
}

TEST_F(SavingTest, PanelTakesTheFormatChosenLastAndStoresTheDefaults)
{
    // Index 3 is JPEG among the writable types, which is where the extension and type below come
    // from.
    CEDocument::setRecentExportIndex(3, *preferences);
    CEDocument* document = openedDrawing();
    ui->savePanelAnswer = folder.filePath("chosen");
    // The defaults are stored before the panel shows; its OK then rewrites the JPEG options.
    ui->whileSavePanelRuns = [this](SavePanel&) {
        // Both maps are compared whole here; after the OK, only the quality is looked up in the
        // JPEG map.
        EXPECT_EQ(preferences->dictionaryForKey(ExportOptions::optionsKey), ExportOptions::defaultOptions());
        EXPECT_EQ(preferences->dictionaryForKey(ExportOptions::jpegOptionsKey), ExportOptions::defaultJPEGOptions());
    };
    ASSERT_TRUE(document->saveDocumentAs());
    EXPECT_EQ(ui->savePanels.back().extension, "jpg");
    EXPECT_EQ(document->fileName(), folder.filePath("chosen.jpg"));
    EXPECT_EQ(document->fileType(), "public.jpeg");
    EXPECT_EQ(preferences->dictionaryForKey(ExportOptions::optionsKey), ExportOptions::defaultOptions());
    EXPECT_EQ(preferences->dictionaryForKey(ExportOptions::jpegOptionsKey).value("CompressionFactor"), 7.0);
    // The index outlives this test, so it goes back to the first format.
    CEDocument::setRecentExportIndex(0, *preferences);
}

TEST_F(SavingTest, RoundTripPerFormat)
{
    CEDocument* document = openedDrawing();
    ASSERT_TRUE(document);
    using PictureFileFacts::tiffCompressionOf;

    // TIFF: LZW unless told otherwise; a compression the writer does not offer is LZW too.
    const struct {
        QVariant tag;
        int written;
    } tiffCases[] = { { QVariant(), 5 }, { 1, 1 }, { 5, 5 }, { 32773, 32773 }, { 6, 5 }, { "none", 5 } };
    // An invalid variant stands for no stored key at all. The tag 6 and the word "none" both fall
    // back to 5.
    for (const auto& c : tiffCases) {
        QVariantMap options;
        if (c.tag.isValid())
            options.insert(ExportOptions::tiffCompressionKey, c.tag);
        const QByteArray tiff = saveCopy(document, "public.tiff", options, "copy.tiff");
        EXPECT_EQ(tiffCompressionOf(tiff), c.written) << c.tag.toString().toStdString();
        EXPECT_EQ(resolutionOf(tiff), QSizeF(144, 144));
        const QImage back = QImage::fromData(tiff);
        EXPECT_EQ(back.size(), QSize(120, 90));
        EXPECT_EQ(back.pixelColor(5, 5).alpha(), 0);
        EXPECT_EQ(back.pixelColor(100, 60), QColor(20, 20, 230));
    }

    const QByteArray png = saveCopy(document, "public.png", {}, "copy.png");
    EXPECT_EQ(resolutionOf(png), QSizeF(144, 144));
    // PNG loses nothing, so the copy can be compared pixel for pixel once both images share a
    // format.
    EXPECT_EQ(QImage::fromData(png).convertToFormat(QImage::Format_ARGB32),
              document->image()->renderedImage().convertToFormat(QImage::Format_ARGB32));
    // Opened again, the copy has the same pixels and the same DPI factor.
    CEDocument* reopened = open(folder.filePath("copy.png"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->dpiFactor(), QSizeF(2, 2));
    EXPECT_EQ(reopened->image()->size(), QSizeF(120, 90));

    // The sampled points are fully transparent or fully opaque, so they have to come out the same
    // with and without dithering.
    for (bool dither : { false, true }) {
        const QByteArray gif = saveCopy(document, "com.compuserve.gif", { { "DitherTransparency", dither } }, "copy.gif");
        ASSERT_TRUE(gif.startsWith("GIF89a"));
        const QImage back = QImage::fromData(gif, "gif");
        EXPECT_EQ(back.size(), QSize(120, 90));
        EXPECT_LE(back.colorCount(), 256);
        EXPECT_EQ(back.pixelColor(5, 5).alpha(), 0);
        EXPECT_EQ(back.pixelColor(10, 60), QColor(230, 20, 20));
    }

    // JPEG: quality from ten times the compression factor, 7 when none is stored.
    const struct {
        QVariantMap options;
        int quality;
    } jpegCases[] = { { {}, 70 }, { { { "CompressionFactor", 7.0 } }, 70 }, { { { "CompressionFactor", 3 } }, 30 },
        { { { "CompressionFactor", 10 } }, 100 } };
    for (const auto& c : jpegCases) {
        const QByteArray jpeg = saveCopy(document, "public.jpeg", c.options, "copy.jpg");
        // A JPEG does not record the quality it was written with, but its quantisation tables
        // depend on it, so their sum is compared with that of the expected quality. A stored
        // factor of 3 has to give the tables of quality 30.
        EXPECT_EQ(PictureFileFacts::jpegTableSum(jpeg), PictureFileFacts::expectedJpegTableSum(c.quality)) << c.quality;
        EXPECT_EQ(resolutionOf(jpeg), QSizeF(144, 144));
        EXPECT_EQ(QImage::fromData(jpeg).size(), QSize(120, 90));
    }

    // PDF: the page is the picture's size in points, its pixels kept.
    const QByteArray pdf = saveCopy(document, "com.adobe.pdf", {}, "copy.pdf");
    // At a factor of 2 the 120 by 90 pixels make a page of 60 by 45 points.
    const PictureFileFacts::PdfPage page = PictureFileFacts::pdfPage(pdf, QSize(120, 90));
    EXPECT_EQ(page.pages, 1);
    EXPECT_NEAR(page.points.width(), 60, 0.01);
    EXPECT_NEAR(page.points.height(), 45, 0.01);
    EXPECT_EQ(page.pixels.pixelColor(10, 60), QColor(230, 20, 20));
    // DCTDecode is PDF's name for JPEG data; its absence shows that the picture was not put in
    // with that loss.
    EXPECT_EQ(pdf.indexOf("/DCTDecode"), -1);
}

TEST_F(SavingTest, BackgroundColourAndExportSizeFromTheOptions)
{
    CEDocument* document = openedDrawing();
    ASSERT_TRUE(document);
    // Transparent parts on the preferences' background colour, grey 99/255 unless chosen.
    QImage back = QImage::fromData(saveCopy(document, "public.png", { { "UseBackgroundColor", true } }, "grey.png"));
    // (5, 5) lies in the transparent band, so it takes on the background, while the opaque blue
    // below must not change.
    EXPECT_EQ(back.pixelColor(5, 5), QColor(99, 99, 99));
    EXPECT_EQ(back.pixelColor(100, 60), QColor(20, 20, 230));
    preferences->setColor(QColor(10, 200, 30), CEPreferencesController::backgroundColorKey);
    // The switch is given as text this time, which has to count as true just like a boolean.
    back = QImage::fromData(saveCopy(document, "public.png", { { "UseBackgroundColor", "YES" } }, "green.png"));
    EXPECT_EQ(back.pixelColor(5, 5), QColor(10, 200, 30));

    // A size in the options stands for that encoding: 60 × 30 pixels, still at 144 dpi.
    const QByteArray sized = saveCopy(document, "public.png", { { "ImageSizeWidth", 60 }, { "ImageSizeHeight", 30 } },
                                      "sized.png");
    // 60 by 30 does not have the shape of 120 by 90: a size from the options is taken as given,
    // with no proportions kept.
    EXPECT_EQ(QImage::fromData(sized).size(), QSize(60, 30));
    EXPECT_EQ(resolutionOf(sized), QSizeF(144, 144));
    // The size applied to that one encoding and must not stay with the document, where later
    // renderings would use it.
    EXPECT_EQ(document->exportSize(), QSizeF(0, 0));
}

TEST_F(SavingTest, FailedWritesKeepTheOldFileAndTellTheUser)
{
    // The target already has contents, so a write that truncated it before failing would be
    // noticed.
    const QString path = writeFile("kept.png", "the old file");
    CEDocument* document = openedDrawing();
    ASSERT_TRUE(document);
    // An absurd size in the options.
    preferences->setObject(QVariantMap { { "ImageSizeWidth", 20000 }, { "ImageSizeHeight", 100 } }, ExportOptions::optionsKey);
    // The width of 20000 is past the limit of 16000, which the message has to name.
    EXPECT_FALSE(document->saveToFile(path, "public.png", Document::SaveOperation::SaveTo));
    ASSERT_EQ(ui->errors.size(), 1u);
    EXPECT_TRUE(ui->errors.back().detail.contains("16000")) << ui->errors.back().detail.toStdString();
    EXPECT_EQ(bytesOf(path), "the old file");

    // A document without a window has nothing to render; a type no encoder writes.
    preferences->setObject(QVariantMap(), ExportOptions::optionsKey);
    // The options were emptied just before, so the next two refusals cannot be put down to the
    // size.
    auto* windowless = static_cast<CEDocument*>(documentController().openUntitledDocumentAndDisplay(false));
    EXPECT_FALSE(windowless->saveToFile(path, "public.png", Document::SaveOperation::SaveTo));
    EXPECT_FALSE(document->saveToFile(path, "com.microsoft.bmp", Document::SaveOperation::SaveTo));
    // One error for each of the three refusals, none of them silent or reported twice.
    EXPECT_EQ(ui->errors.size(), 3u);
    EXPECT_EQ(bytesOf(path), "the old file");
    // A failed save must not count as a first one, or the next might skip asking for a name.
    EXPECT_FALSE(windowless->isEditorSaved());
}

TEST_F(SavingTest, ExportKeepsTheDocumentsNameAndEndsWithIt)
{
    CEDocument* document = open(writeFile("photo.jpg", pictureFile("jpeg", QSize(40, 30), 72)));
    ASSERT_TRUE(document);
    const QString title = document->windowTitle();
    // Index 4 is PNG, unlike the opened JPEG, so a name or type taken over from the export would
    // show.
    CEDocument::setRecentExportIndex(4, *preferences);
    ui->savePanelAnswer = folder.filePath("exported");
    ui->whileSavePanelRuns = [document](SavePanel&) {
        EXPECT_TRUE(document->isSaveAsExport());
        document->exportAccView()->widthField()->setText("20"); // the height follows: 15
    };
    ASSERT_TRUE(document->exportDocument());
    EXPECT_EQ(QImage(folder.filePath("exported.png")).size(), QSize(20, 15));
    EXPECT_EQ(document->fileName(), folder.filePath("photo.jpg"));
    EXPECT_EQ(document->windowTitle(), title);
    // Still the type the file was opened with, although a PNG has just been written.
    EXPECT_EQ(document->fileType(), "JPEG Image");
    // Afterwards the document renders at its own size and takes new names again.
    EXPECT_FALSE(document->isSaveAsExport());
    EXPECT_EQ(document->exportSize(), QSizeF(0, 0));
    // Renders anew after the export: a size of 20 by 15 left over from it would show up here.
    EXPECT_EQ(document->renderImage(document->srcImage(), true)->size(), QSizeF(40, 30));
    CEDocument::setRecentExportIndex(0, *preferences);
}

TEST_F(SavingTest, SavingFromGeneratorModeLeavesTheDocumentUntitled)
{
    CEDocument* document = newDocument();
    ASSERT_TRUE(document);
    fakeOf(document)->photoEffectTypeValue = photoEffectGenerators;
    document->activateGeneratorHeader_save(true);
    ui->savePanelAnswer = folder.filePath("generated");
    ASSERT_TRUE(document->saveDocumentAs());
    // The generator's canvas is what was written (PDF, the format chosen last).
    EXPECT_EQ(PictureFileFacts::pdfPage(bytesOf(folder.filePath("generated.pdf"))).points.toSize(), QSize(600, 600));
    // The name is taken away after saveDocumentAs() has returned, so the test keeps events running
    // until that happens, for two seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([document] { return document->fileName().isEmpty(); }, 2000));
    EXPECT_EQ(document->windowTitle(), "Generated Image");
    EXPECT_TRUE(document->fileType().isEmpty());
}

TEST_F(SavingTest, OpenGLWindowsSaveWhatTheirViewShows)
{
    CEDocument* document = openedDrawing();
    ASSERT_TRUE(document);
    fakeOf(document)->isOpenGLValue = true;
    QImage green(120, 90, QImage::Format_RGBA8888_Premultiplied);
    green.fill(QColor(0, 255, 0));
    // The output image is opaque green throughout, while the document's own picture is transparent
    // at (5, 5). Green at that point therefore shows that the view's output was written and not
    // the source.
    document->setOutputCIImage(CIImage::imageWithQImage(green));
    const QImage back = QImage::fromData(saveCopy(document, "public.png", {}, "view.png"));
    EXPECT_EQ(back.size(), QSize(120, 90));
    EXPECT_EQ(back.pixelColor(5, 5), QColor(0, 255, 0));
}

} // namespace
