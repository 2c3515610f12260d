/*
 * Runs the export options view inside scripted saves and exports, then checks the layout it takes,
 * the preferences it stores, the document's state and the written files. A run needs an open
 * picture and, where the starting format matters, a recent export index set beforehand. The
 * scripted panel then calls back while it is up, so checks inside the callback see the live view
 * and checks after the run see the outcome. One test drives a Qt file dialog instead, with a timer
 * in the user's place. The recent export index outlives a document, so teardown resets it.
 */
#include "CExportAccViewController.h"
#include "DocumentFilesFixture.h"
#include "ExportOptions.h"
#include "NumberField.h"
#include "PictureFileFacts.h"
#include "documents/QtSavePanel.h"
#include "documents/SavePanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QSlider>
#include <QMessageBox>
#include <QStackedWidget>

namespace {

using PictureFileFacts::bytesOf;

// The values index the format pop-up, CEDocument::writableTypes() and the recent export index
// alike, so their order here has to match that list.
enum FormatIndex { PDF = 0, TIFF = 1, GIF = 2, JPEG = 3, PNG = 4 };

// A control of the accessory's interface file, by its name there.
template <typename Control>
Control* control(const CExportAccViewController& accessory, const char* name)
{
    // A missing name and a control of another class both give null. EXPECT_ is used because
    // GoogleTest's ASSERT_ macros return without a value and so cannot stand in a function that
    // returns one.
    auto* found = accessory.saveView()->findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class ExportAccessoryTest : public DocumentFilesFixture {
protected:
    void TearDown() override
    {
        // The index is set through a static call that names no document, so a format left behind
        // would become the next test's starting format. This comes ahead of the base teardown
        // because it still needs `preferences`.
        CEDocument::setRecentExportIndex(0, *preferences);
        DocumentFilesFixture::TearDown();
    }

    CEDocument* openedPicture(QSize pixels)
    {
        // At 72 dpi the DPI factor is 1, so the numbers in the size fields can be compared with
        // pixel sizes directly. A second call in one test writes over the same file.
        CEDocument* document = open(writeFile("picture.png", pictureFile("png", pixels, 72, true)));
        EXPECT_TRUE(document);
        return document;
    }

    // Chooses a format in the pop-up as the user does.
    static void choose(CExportAccViewController& accessory, int format)
    {
        // The handler takes no format argument, so the pop-up has to hold the new index before the
        // handler is called.
        accessory.savePopup()->setCurrentIndex(format);
        accessory.savePopUp();
    }

    // Runs an Export (or a Save As) of `document` whose panel is answered with `name` (empty
    // cancels); `inPanel` acts on the accessory while the panel is up.
    bool runPanel(CEDocument* document, bool exporting, const QString& name,
                  std::function<void(CExportAccViewController&)> inPanel)
    {
        // Answer and callback are both replaced on each call, so a run cannot act on those of the
        // run before. The name goes in without an extension: "smaller" is later found as
        // smaller.png.
        ui->savePanelAnswer = name.isEmpty() ? QString() : folder.filePath(name);
        // A failed ASSERT_ in here leaves only this lambda; the save itself goes on with the
        // answer set above.
        ui->whileSavePanelRuns = [document, inPanel](SavePanel& panel) {
            ASSERT_NE(document->exportAccView(), nullptr);
            EXPECT_EQ(panel.accessoryView(), document->exportAccView()->saveView());
            inPanel(*document->exportAccView());
        };
        return exporting ? document->exportDocument() : document->saveDocumentAs();
    }
};

TEST_F(ExportAccessoryTest, LayoutFollowsTheFormatAndTheOperation)
{
    CEDocument* document = openedPicture(QSize(40, 30));
    struct Case {
        int format;
        bool exporting;
        int reduction; // below the full height, besides the size view when saving
        bool pagesShown;
        const char* page;
    };
    // GIF and PDF appear both saving and exporting, which separates the height taken off for the
    // format from the height of the size view, taken off only when saving.
    const Case cases[] = {
        {JPEG, true, 0, true, "JPG"},
        {GIF, true, 20, true, "GIF"},
        {GIF, false, 20, true, "GIF"},
        {TIFF, true, 20, true, "TIFF"},
        {PNG, false, 20, true, "PNG"},
        {PDF, false, -1, false, "PDF"}, // -1: the pages' height
        {PDF, true, -1, false, "PDF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The empty name cancels each run, so the cases can share one document without leaving
        // files behind.
        runPanel(document, c.exporting, QString(), [&](CExportAccViewController& accessory) {
            choose(accessory, c.format);
            // The expected heights are subtractions from this one, so a height of zero would make
            // them meaningless; hence the hard stop.
            const int full = static_cast<int>(CExportAccViewController::optionsViewOriginalHeight());
            ASSERT_GT(full, 0);
            // Size hints are used because either view may be hidden by now, and a hidden widget's
            // current height need not be the one it takes when laid out.
            const int sizeView = accessory.pictureSizeView()->sizeHint().height();
            const int pages = accessory.tabView()->sizeHint().height();
            // GIF when saving gives full - 20 - sizeView; PDF when exporting gives full - pages.
            int expected = full - (c.reduction < 0 ? pages : c.reduction);
            if (!c.exporting)
                expected -= sizeView;
            EXPECT_EQ(accessory.saveView()->height(), expected);
            // isHidden() reports the view's own state, whereas isVisible() would also be false
            // whenever a parent is not on screen.
            EXPECT_EQ(accessory.tabView()->isHidden(), !c.pagesShown);
            EXPECT_EQ(accessory.pictureSizeView()->isHidden(), !c.exporting);
            // The page has to switch for PDF as well, although the tab view around it is hidden
            // then.
            EXPECT_EQ(accessory.tabView()->currentWidget()->property("identifier").toString(), c.page);
            // What the panel writes follows the pop-up.
            EXPECT_EQ(document->saveType(), CEDocument::writableTypes()[c.format]);
        });
    }
}

TEST_F(ExportAccessoryTest, SizeStaysProportionalAndBecomesTheExportSize)
{
    CEDocument* document = openedPicture(QSize(1000, 500));
    CEDocument::setRecentExportIndex(PNG, *preferences);
    QSizeF exportSizeAtWrite;
    ASSERT_TRUE(runPanel(document, true, "smaller", [&](CExportAccViewController& accessory) {
        EXPECT_EQ(accessory.widthField()->text(), "1000");
        EXPECT_EQ(accessory.heightField()->text(), "500");
        // The change handler is deliberately not called here, so confirming has to take in the
        // pending edit itself. 400 of 1000 is 0.4, and 0.4 of 500 makes the height 200.
        accessory.widthField()->setText("400"); // typed, and the panel confirmed at once
    }));
    // The size can still be read from the accessory after its panel has closed.
    EXPECT_EQ(document->exportAccView()->customSize(), QSizeF(400, 200));
    EXPECT_EQ(QImage(folder.filePath("smaller.png")).size(), QSize(400, 200));
    // A height edit moves the width the same way; a new panel starts from the picture's size.
    ASSERT_TRUE(runPanel(document, true, "taller", [&](CExportAccViewController& accessory) {
        EXPECT_EQ(accessory.widthField()->text(), "1000");
        // 250 is half of 500, so the width has to become 500. The 400 of the previous export must
        // not be the starting point.
        accessory.heightField()->setText("250");
        accessory.exportSizeHeightChanged();
        EXPECT_EQ(accessory.widthField()->text(), "500");
    }));
    EXPECT_EQ(QImage(folder.filePath("taller.png")).size(), QSize(500, 250));
    EXPECT_EQ(document->exportSize(), QSizeF(0, 0)); // the export is over
}

TEST_F(ExportAccessoryTest, SizeLimitIsSixteenThousandPixels)
{
    // The 100:1 shape keeps the height far from the limit: 16000 pixels wide is just 160 high, so
    // the width alone is being tested.
    CEDocument* document = openedPicture(QSize(1000, 10));
    CEDocument::setRecentExportIndex(PNG, *preferences);
    ASSERT_TRUE(runPanel(document, true, "widest", [](CExportAccViewController& accessory) {
        accessory.widthField()->setText("16000");
    }));
    EXPECT_EQ(QImage(folder.filePath("widest.png")).size(), QSize(16000, 160));

    struct Case {
        const char* width;
        const char* height; // typed into the height field too when not empty
    };
    // 16001 is one past the limit, while 0 and -4 lie below the smallest size taken. In the third
    // case the width of 100 is fine and the height alone is too large.
    for (const Case& c : {Case{"16001", ""}, Case{"0", ""}, Case{"100", "16001"}, Case{"-4", ""}}) {
        SCOPED_TRACE(c.width);
        // Emptied each round so that the check below speaks for this case alone.
        ui->errors.clear();
        QMessageBox* alert = nullptr;
        EXPECT_FALSE(runPanel(document, true, "too-wide", [&](CExportAccViewController& accessory) {
            accessory.widthField()->setText(c.width);
            // The width is handled first, so the height that follows from it is in place before
            // the third case types over it.
            accessory.exportSizeWidthChanged();
            if (*c.height)
                accessory.heightField()->setText(c.height);
        }));
        alert = document->exportAccView()->sizeAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->windowTitle(), "Size Limit");
        EXPECT_EQ(alert->text(), "Set the width and height to a value between 0 and 16000.");
        // No dialog is on screen in a scripted run, so the alert belongs to the document's window.
        // With a real panel, as in the next test, it belongs to the panel's dialog.
        EXPECT_EQ(alert->parentWidget(), document->window());
        EXPECT_TRUE(ui->errors.empty()); // the alert told the user; nothing more is reported
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("too-wide.png")));
        alert->close();
    }
}

TEST_F(ExportAccessoryTest, OversizedExportKeepsThePanelOpenForACorrection)
{
    CEDocument* document = openedPicture(QSize(1000, 10));
    CEDocument::setRecentExportIndex(PNG, *preferences);
    // exportDocument() is bypassed here, so the test sets the export flag itself and clears it at
    // the end.
    document->setSaveAsExport(true);
    QtSavePanel panel(nullptr);
    panel.setDirectory(folder.path());
    panel.setAllowedExtension("png");
    // The accessory is fetched from the document right after this call, so a failure has to stop
    // the test before the pointer is used.
    ASSERT_TRUE(document->prepareSavePanel(panel, Document::SaveOperation::Export));
    CExportAccViewController& accessory = *document->exportAccView();
    // runModal() blocks, so the user's steps are queued beforehand and run once its event loop is
    // turning.
    QTimer::singleShot(0, [&] {
        panel.fileChooser()->findChild<QLineEdit*>("fileNameEdit")->setText("wide");
        accessory.widthField()->setText("16001");
        // QFileDialog's accept() is protected, so it is reached by name. The call is direct within
        // one thread, which lets the next lines check its effect at once.
        QMetaObject::invokeMethod(panel.fileChooser(), "accept");
        EXPECT_TRUE(panel.dialog()->isVisible());
        ASSERT_NE(accessory.sizeAlert(), nullptr);
        EXPECT_EQ(accessory.sizeAlert()->parentWidget(), panel.dialog());
        accessory.sizeAlert()->close();
        accessory.widthField()->setText("800");
        QMetaObject::invokeMethod(panel.fileChooser(), "accept");
    });
    ASSERT_TRUE(panel.runModal());
    EXPECT_EQ(panel.selectedFile(), folder.filePath("wide.png"));
    // The picture is 1000 by 10, so a width of 800 gives a height of 8.
    EXPECT_EQ(accessory.customSize(), QSizeF(800, 8));
    document->setSaveAsExport(false);
}

TEST_F(ExportAccessoryTest, ConfirmStoresTheOptionsOfItsFormatAndKeepsTheJpegQuality)
{
    CEDocument* document = openedPicture(QSize(40, 30));
    CEDocument::setRecentExportIndex(TIFF, *preferences);
    ASSERT_TRUE(runPanel(document, false, "copy", [](CExportAccViewController& accessory) {
        auto* compression = control<QComboBox>(accessory, "tiffCompression");
        EXPECT_EQ(compression->currentData().toInt(), 5); // LZW until chosen otherwise
        compression->setCurrentIndex(compression->findData(32773));
        control<QDoubleSpinBox>(accessory, "bleedStepper")->setValue(0.25);
        control<QCheckBox>(accessory, "cutMarksSwitch")->setChecked(true);
        EXPECT_EQ(control<NumberField>(accessory, "tiffResolution")->text(), "600");
    }));
    EXPECT_EQ(PictureFileFacts::tiffCompressionOf(bytesOf(folder.filePath("copy.tiff"))), 32773);
    const QVariantMap stored = preferences->dictionaryForKey(ExportOptions::optionsKey);
    EXPECT_EQ(stored.value("NSTIFFCompression").toInt(), 32773);
    // A missing key also reads as 0.0, so this holds whether the factor is absent or stored as
    // zero.
    EXPECT_EQ(stored.value("CompressionFactor").toDouble(), 0.0);
    // The bleed of 0.25 is stored multiplied by 72: 0.25 × 72 = 18.
    EXPECT_EQ(stored.value("BleedsSize").toDouble(), 18.0);
    EXPECT_TRUE(stored.value("PrintCutMarks").toBool());
    EXPECT_EQ(stored.value("Resolution").toInt(), 600);
    // JPEG options live under a key of their own, which lets a TIFF save leave the quality at 7.
    EXPECT_EQ(preferences->dictionaryForKey(ExportOptions::jpegOptionsKey).value("CompressionFactor").toDouble(), 7.0);

    // The next panel's size edit stores the JPEG slider, which shows the JPEG quality only.
    ASSERT_TRUE(runPanel(document, true, "export", [](CExportAccViewController& accessory) {
        // The compression confirmed in the previous panel has to come back from the preferences.
        EXPECT_EQ(control<QComboBox>(accessory, "tiffCompression")->currentData().toInt(), 32773);
        accessory.widthField()->setText("20");
        accessory.exportSizeWidthChanged();
    }));
    EXPECT_EQ(preferences->dictionaryForKey(ExportOptions::jpegOptionsKey).value("CompressionFactor").toDouble(), 7.0);

    // The JPEG slider writes the JPEG options, and the file follows them.
    CEDocument::setRecentExportIndex(JPEG, *preferences);
    ASSERT_TRUE(runPanel(document, false, "photo", [](CExportAccViewController& accessory) {
        control<QSlider>(accessory, "jpegSlider")->setValue(35); // the user's drag
    }));
    const QVariantMap jpeg = preferences->dictionaryForKey(ExportOptions::jpegOptionsKey);
    // The slider runs at ten times the stored factor: 35 is stored as 3.5 and encoded at quality
    // 35.
    EXPECT_EQ(jpeg.value("CompressionFactor").toDouble(), 3.5);
    EXPECT_EQ(jpeg.value("Resolution").toInt(), 150);
    EXPECT_EQ(PictureFileFacts::jpegTableSum(bytesOf(folder.filePath("photo.jpg"))),
              PictureFileFacts::expectedJpegTableSum(35));
    // The separation holds the other way round too: a JPEG save leaves the TIFF compression alone.
    EXPECT_EQ(preferences->dictionaryForKey(ExportOptions::optionsKey).value("NSTIFFCompression").toInt(), 32773);
}

TEST_F(ExportAccessoryTest, SavesWithoutAPanelKeepTheStoredOptions)
{
    CEDocument* document = openedPicture(QSize(40, 30));
    CEDocument::setRecentExportIndex(TIFF, *preferences);
    ASSERT_TRUE(runPanel(document, false, "kept", [](CExportAccViewController&) {}));
    ASSERT_NE(document->exportAccView(), nullptr);
    EXPECT_EQ(document->exportAccView()->saveView(), nullptr); // gone with its panel
    // Options stored since then are the ones a plain Save writes with.
    preferences->setObject(QVariantMap{{"NSTIFFCompression", 1}}, ExportOptions::optionsKey);
    // The Save As above gave the document a name and a writable type, so this save needs no panel.
    ASSERT_TRUE(document->saveDocument());
    // The whole map is compared, so a save that wrote panel values or defaults back would show up
    // as extra keys.
    EXPECT_EQ(preferences->dictionaryForKey(ExportOptions::optionsKey), QVariantMap({{"NSTIFFCompression", 1}}));
    EXPECT_EQ(PictureFileFacts::tiffCompressionOf(bytesOf(folder.filePath("kept.tiff"))), 1);
}

TEST_F(ExportAccessoryTest, FormatIsRememberedForTheNextPanelOfAnyDocument)
{
    CEDocument* first = openedPicture(QSize(40, 30));
    // The run is cancelled, yet the choice has to last: it does not depend on a file being
    // written.
    runPanel(first, false, QString(), [](CExportAccViewController& accessory) { choose(accessory, GIF); });
    EXPECT_EQ(CEDocument::recentExportIndex(), GIF);
    EXPECT_EQ(preferences->integerForKey(CEDocument::recentExportFormatKey), GIF);
    EXPECT_EQ(ui->savePanels.back().extension, "gif");

    // Another document and the other operation, so the remembered format cannot come from the
    // first document's accessory.
    CEDocument* second = newDocument();
    runPanel(second, true, QString(), [](CExportAccViewController& accessory) {
        EXPECT_EQ(accessory.savePopup()->currentText(), "GIF");
        EXPECT_EQ(accessory.tabView()->currentWidget()->property("identifier").toString(), "GIF");
    });
    EXPECT_EQ(ui->savePanels.back().extension, "gif");
}

TEST_F(ExportAccessoryTest, InterlacedPngExportReadsBackEqual)
{
    // Neither side is a multiple of 8, the block size of Adam7, so the passes also meet incomplete
    // blocks at the right and bottom edges.
    CEDocument* document = openedPicture(QSize(33, 21));
    CEDocument::setRecentExportIndex(PNG, *preferences);
    ASSERT_TRUE(runPanel(document, true, "plain", [](CExportAccViewController&) {}));
    ASSERT_TRUE(runPanel(document, true, "interlaced", [](CExportAccViewController& accessory) {
        auto* interlace = control<QCheckBox>(accessory, "interlaceSwitch");
        EXPECT_FALSE(interlace->isHidden());
        interlace->setChecked(true);
    }));
    EXPECT_TRUE(preferences->dictionaryForKey(ExportOptions::optionsKey).value("ImageInterlaced").toBool());
    const QByteArray interlaced = bytesOf(folder.filePath("interlaced.png"));
    // Byte 28 follows from the PNG layout: 8 bytes of signature, 4 of length, 4 of chunk type, 8
    // of width and height, then depth, colour type, compression and filter at 24 to 27.
    ASSERT_GT(interlaced.size(), 28);
    EXPECT_EQ(interlaced.at(28), 1); // the IHDR interlace method: Adam7
    EXPECT_EQ(bytesOf(folder.filePath("plain.png")).at(28), 0);
    const QImage back = QImage::fromData(interlaced, "png");
    EXPECT_EQ(back.size(), QSize(33, 21));
    // QImage's comparison also takes the pixel format into account, so both sides are brought to
    // the same one first.
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32),
              QImage(folder.filePath("plain.png")).convertToFormat(QImage::Format_ARGB32));
}

} // namespace
