/*
 * Checks which picture a document shows in filter and generator mode, how it reads and completes
 * its stored settings, and how its file name, type and title behave through mode changes, saving
 * and exporting. Tests of pictures and settings build documents directly on the fixture's
 * preferences, which have to be filled in first because they are read on creation. Tests of names
 * and files get theirs from the document controller, together with a fake window whose effect type
 * plays the user's choice of mode. Pictures are mostly compared by pointer, so a copy does not
 * pass for the picture itself.
 */
#include "AppFixture.h"

#include <QFile>
#include <QImage>

namespace {

using CEDocumentTest = AppFixture;

// Each call makes a separate picture, so two of the same size can still be told apart by pointer.
// Fractions of a pixel are cut off.
PicturePtr pictureOfSize(double width, double height)
{
    QImage bitmap(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(Qt::red);
    return Picture::fromImage(bitmap);
}

TEST_F(CEDocumentTest, GeneratorCanvasTakesTheStoredSizeAndWritesMissingKeys)
{
    struct Case {
        QVariant width, height; // invalid: no value
        QSizeF canvas;          // empty: no canvas
        qint64 widthAfter, heightAfter;
    };
    // A missing side counts as 600 and is written back, while the stored side is kept: with only a
    // height of 1024 the canvas is 600 x 1024 and 600 is stored as the width. The word "wide"
    // reads back as the integer 0 and so is no usable width.
    const Case cases[] = {
        {QVariant(), QVariant(), QSizeF(600, 600), 600, 600},
        {800, QVariant(), QSizeF(800, 600), 800, 600},
        {QVariant(), 1024, QSizeF(600, 1024), 600, 1024},
        {320, 200, QSizeF(320, 200), 320, 200},
        // Sizes no picture can have give no canvas, and are left as they are.
        {0, 200, QSizeF(), 0, 200},
        {-5, 200, QSizeF(), -5, 200},
        {20000, 200, QSizeF(), 20000, 200},
        {QStringLiteral("wide"), 200, QSizeF(), 0, 200},
    };
    for (const Case& c : cases) {
        // The preferences outlive each pass, and a document writes missing keys into them. Without
        // the removal, a case with no value would find the one left by the case before.
        preferences->removeObjectForKey(CEDocument::generatorWidthKey);
        preferences->removeObjectForKey(CEDocument::generatorHeightKey);
        if (c.width.isValid())
            preferences->setObject(c.width, CEDocument::generatorWidthKey);
        if (c.height.isValid())
            preferences->setObject(c.height, CEDocument::generatorHeightKey);
        CEDocument document(*preferences);
        // A document starts in generator mode, which is why its current picture below is the
        // canvas.
        EXPECT_FALSE(document.bFilter());
        if (c.canvas.isEmpty()) {
            EXPECT_EQ(document.generatorImage(), nullptr) << c.width.toString().toStdString();
        } else {
            ASSERT_NE(document.generatorImage(), nullptr);
            EXPECT_EQ(document.generatorImage()->size(), c.canvas);
            EXPECT_EQ(document.srcImage(), document.generatorImage());
        }
        // The keys are read after the document was created, since creation is what fills them in.
        EXPECT_EQ(preferences->integerForKey(CEDocument::generatorWidthKey), c.widthAfter);
        EXPECT_EQ(preferences->integerForKey(CEDocument::generatorHeightKey), c.heightAfter);
    }
}

TEST_F(CEDocumentTest, CurrentPictureByModeAndWhatIsSet)
{
    // Source and working picture have the same size, so only their identity tells which one was
    // chosen.
    const PicturePtr source = pictureOfSize(10, 10), working = pictureOfSize(10, 10);
    const PicturePtr result = pictureOfSize(600, 600);
    enum class Expect { Source, Working, Canvas, Result };
    struct Case {
        bool filters, hasSource, hasWorking, hasResult;
        Expect expect;
    };
    // With filters on, the working picture goes before the source, and a generator result is
    // ignored. With filters off, the result goes before the canvas, and source and working picture
    // play no part.
    const Case cases[] = {
        {true, true, false, false, Expect::Source},    {true, true, true, false, Expect::Working},
        {true, true, true, true, Expect::Working},     {true, true, false, true, Expect::Source},
        {false, true, true, false, Expect::Canvas},    {false, true, true, true, Expect::Result},
        {false, false, false, false, Expect::Canvas},
    };
    for (const Case& c : cases) {
        CEDocument document(*preferences);
        // The same setter fills a different place in each mode, so the result has to be set before
        // the switch to filters and the working picture after it. The result is 600 x 600 because
        // another size than the canvas's would not be kept.
        if (c.hasResult)
            document.setFilterImage(result); // in generator mode: the generator's result
        document.setBFilter(true);
        if (c.hasSource)
            document.setImage(source);
        if (c.hasWorking)
            document.setFilterImage(working);
        // Only now is the mode under test chosen; pictures set in the other mode survive the
        // switch.
        document.setBFilter(c.filters);
        // The canvas is made by each document for itself, so it cannot be prepared before the loop
        // like the others.
        const PicturePtr expected = c.expect == Expect::Source    ? source
                                    : c.expect == Expect::Working ? working
                                    : c.expect == Expect::Canvas  ? document.generatorImage()
                                                                  : result;
        EXPECT_EQ(document.srcImage(), expected) << int(c.expect) << c.filters;
    }
    // Clearing the preview gives the source picture back.
    CEDocument document(*preferences);
    document.setBFilter(true);
    document.setImage(source);
    document.setFilterImage(working);
    document.setFilterImage(nullptr);
    EXPECT_EQ(document.srcImage(), source);
    EXPECT_NE(document.imageCI(), nullptr);
    // The core image form goes with the source picture: once the source is removed, there is none.
    document.setImage(nullptr);
    EXPECT_EQ(document.imageCI(), nullptr);
}

TEST_F(CEDocumentTest, GeneratorModeKeepsOnlyAResultOfTheGeneratorSize)
{
    CEDocument document(*preferences); // 600 x 600
    const PicturePtr canvas = document.generatorImage();
    const PicturePtr exact = pictureOfSize(600, 600);
    // One pixel too many in one direction is enough for a picture to be refused as a result.
    document.setFilterImage(pictureOfSize(601, 600));
    EXPECT_EQ(document.maskedGeneratorImage(), nullptr);
    // The canvas has the right size but is the generator's starting picture, so it is not taken as
    // its own result.
    document.setFilterImage(canvas);
    EXPECT_EQ(document.maskedGeneratorImage(), nullptr);
    document.setFilterImage(exact);
    EXPECT_EQ(document.maskedGeneratorImage(), exact);
    EXPECT_EQ(document.srcImage(), exact);
    // In generator mode a null picture leaves the result in place, unlike in filter mode, where it
    // clears the working picture.
    document.setFilterImage(nullptr);
    EXPECT_EQ(document.srcImage(), exact);

    // A new canvas drops the result; without a canvas, a right-sized picture makes a blank one.
    document.setGeneratorImage(nullptr);
    EXPECT_EQ(document.srcImage(), nullptr);
    document.setFilterImage(exact);
    ASSERT_NE(document.generatorImage(), nullptr);
    // The picture passed in only gives its size to the new canvas. It becomes neither the canvas
    // nor the result, so it would have to be set again to be kept.
    EXPECT_NE(document.generatorImage(), exact);
    EXPECT_EQ(document.generatorImage()->size(), QSizeF(600, 600));
    EXPECT_EQ(document.maskedGeneratorImage(), nullptr);
}

TEST_F(CEDocumentTest, HeaderSurvivesATripThroughTheGenerators)
{
    const QString file = folder.filePath(QStringLiteral("opened.png"));
    ASSERT_TRUE(QImage(4, 4, QImage::Format_ARGB32).save(file));
    readingDocuments();

    struct Case {
        bool opened;
        QString name;
    };
    // One document comes from a file and one has never been saved, so the header is tested with a
    // path and with the title "Untitled".
    for (const Case& c : {Case{true, QStringLiteral("opened.png")}, Case{false, QStringLiteral("Untitled")}}) {
        CEDocument* document = c.opened
            ? static_cast<CEDocument*>(documentController().openDocumentWithContentsOfFile(file, false, nullptr))
            : static_cast<CEDocument*>(documentController().openUntitledDocumentAndDisplay(false));
        ASSERT_NE(document, nullptr);
        // Both documents are opened without being displayed, so their windows are made here; the
        // fixture's factory supplies the fake ones.
        document->makeWindowControllers();
        FakeWindowController* window = fakeOf(document);
        const QString path = document->fileName(), type = document->fileType();
        EXPECT_EQ(document->windowTitle(), c.name);

        // The window's mode is changed before the header is. While the generators are shown, a new
        // file name is not copied into the filters header, so emptying the name does not wipe the
        // path kept there.
        window->photoEffectTypeValue = photoEffectGenerators; // the user picks the generators
        document->activateGeneratorHeader_save(true);
        EXPECT_EQ(document->windowTitle(), QStringLiteral("Generated Image"));
        EXPECT_TRUE(document->fileName().isEmpty());
        EXPECT_TRUE(document->fileType().isEmpty());
        // The document itself has no name or type now; the filters header is what still holds them
        // for the way back.
        EXPECT_EQ(document->filtersHeader().path, path);
        EXPECT_EQ(document->filtersHeader().title, c.name);

        window->photoEffectTypeValue = photoEffectFilters; // and the filters again
        document->activateFiltersHeader();
        EXPECT_EQ(document->fileName(), path);
        EXPECT_EQ(document->fileType(), type);
        EXPECT_EQ(document->windowTitle(), c.name);
        EXPECT_EQ(document->displayName(), c.name);
        document->close();
    }
}

TEST_F(CEDocumentTest, SaveAsUpdatesTheHeaderAndExportLeavesIt)
{
    readingDocuments();
    auto* document = static_cast<CEDocument*>(documentController().openUntitledDocumentAndDisplay(true));
    document->setBFilter(true);
    document->setImage(pictureOfSize(5, 5));
    // The panel's answer has no extension. The type chosen while the panel runs supplies it, so
    // "saved" becomes "saved.png".
    ui->savePanelAnswer = folder.filePath(QStringLiteral("saved"));
    ui->whileSavePanelRuns = [document](SavePanel&) { document->setSaveType(QStringLiteral("public.png")); };

    ASSERT_TRUE(document->saveDocumentAs());
    const QString saved = folder.filePath(QStringLiteral("saved.png"));
    EXPECT_EQ(document->fileName(), saved);
    EXPECT_TRUE(document->isEditorSaved());
    EXPECT_EQ(document->lastFileType(), QStringLiteral("public.png"));
    // Path, type and title must all match, as the header is compared as a whole.
    EXPECT_EQ(document->filtersHeader(), (DocumentHeader{saved, QStringLiteral("public.png"), QStringLiteral("saved.png")}));

    // An export writes its file, but name, title and header stay with the picture saved before.
    ui->savePanelAnswer = folder.filePath(QStringLiteral("exported"));
    ASSERT_TRUE(document->exportDocument());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("exported.png"))));
    EXPECT_EQ(document->fileName(), saved);
    EXPECT_EQ(document->windowTitle(), QStringLiteral("saved.png"));
    EXPECT_EQ(document->filtersHeader().path, saved);

    // While the generators are shown, a new name is not mirrored into the header.
    fakeOf(document)->photoEffectTypeValue = photoEffectGenerators;
    // The document takes the new name here; only the header keeps the old path.
    document->setFileName(folder.filePath(QStringLiteral("elsewhere.png")));
    EXPECT_EQ(document->filtersHeader().path, saved);
    // Nor during an export.
    fakeOf(document)->photoEffectTypeValue = photoEffectFilters;
    document->setSaveAsExport(true);
    // During an export the name is not even taken by the document, which therefore still has the
    // one set just before.
    document->setFileName(folder.filePath(QStringLiteral("during-export.png")));
    EXPECT_EQ(document->fileName(), folder.filePath(QStringLiteral("elsewhere.png")));
}

TEST_F(CEDocumentTest, CreationReadsShadowSwitchAndRecentExportFormat)
{
    // The switch is stored as the words YES and NO, and a missing one counts as off. The format is
    // an index from 0 to 4: 9 becomes 4 and -2 becomes 0.
    const struct {
        QVariant shadow, format;
        bool shadowAfter;
        int formatAfter;
    } cases[] = {
        {QStringLiteral("YES"), 3, true, 3},
        {QStringLiteral("NO"), 0, false, 0},
        {QVariant(), 9, false, 4},   // clamped to the five formats
        {QStringLiteral("YES"), -2, true, 0},
    };
    for (const auto& c : cases) {
        preferences->removeObjectForKey(CEDocument::borderShadowKey);
        if (c.shadow.isValid())
            preferences->setObject(c.shadow, CEDocument::borderShadowKey);
        // Every case stores a format, so this key needs no removal first.
        preferences->setObject(c.format, CEDocument::recentExportFormatKey);
        CEDocument document(*preferences);
        EXPECT_EQ(document.borderDropShadow(), c.shadowAfter);
        // The index belongs to the class and not to one document. It is read after the creation of
        // a document has taken it from the preferences.
        EXPECT_EQ(CEDocument::recentExportIndex(), c.formatAfter);
        EXPECT_EQ(document.dpiFactor(), QSizeF(1, 1));
        EXPECT_EQ(document.exportSize(), QSizeF(0, 0));
        EXPECT_FALSE(document.isEditorSaved());
    }
}

TEST_F(CEDocumentTest, PictureForEditingIsACopy)
{
    CEDocument document(*preferences);
    const PicturePtr generated = pictureOfSize(600, 600);
    document.setGeneratorToEditImage(generated);
    ASSERT_NE(document.generatorToEditImage(), nullptr);
    // The document must hold a different picture object of the same size, not the one it was
    // given.
    EXPECT_NE(document.generatorToEditImage(), generated);
    EXPECT_EQ(document.generatorToEditImage()->size(), generated->size());
}

} // namespace
