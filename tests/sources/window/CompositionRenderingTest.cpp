// Rendering compositions in the window: the preview as the document's working picture, the
// remembered parameters, compositions without an input picture, plain masks and frames, the
// renderer's life, and Apply with undo.
#include "WindowTestSupport.h"

#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "QuartzCompositionList.h"

#include "foundation/UndoManager.h"
#include "ui_Document.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace windowtest;

namespace {

QCCompositionPtr compositionOf(const QByteArray& text)
{
    QString error;
    const QCCompositionPtr composition = QCComposition::compositionWithData(text, QStringLiteral("test"), &error);
    EXPECT_TRUE(composition) << error.toStdString();
    return composition;
}

// Inverts the picture, then changes its exposure by the input "ev".
QCCompositionPtr invertComposition()
{
    return compositionOf(R"({"format":1,"id":"/test invert","protocols":["image-filter"],
        "inputs":[{"key":"_protocolInput_Image","type":"image"},
                  {"key":"ev","type":"number","name":"Exposure","min":-2,"max":2,"default":0}],
        "nodes":[{"id":"i","filter":"CIColorInvert","set":{"inputImage":"$_protocolInput_Image"}},
                 {"id":"e","filter":"CIExposureAdjust","set":{"inputImage":"#i","inputEV":"$ev"}}],
        "output":"e"})");
}

// Takes no picture: fills the frame with its colour.
QCCompositionPtr fillComposition()
{
    return compositionOf(R"({"format":1,"id":"/test fill","protocols":["image-filter"],
        "inputs":[{"key":"fill","type":"color","name":"Fill","default":[0,0,1,1]}],
        "nodes":[{"id":"c","filter":"CIConstantColorGenerator","set":{"inputColor":"$fill"}}],
        "output":"c"})");
}

// Its filter is never given a picture, so no frame ever renders.
QCCompositionPtr failingComposition()
{
    return compositionOf(R"({"format":1,"id":"/test nothing","protocols":["image-filter"],
        "inputs":[{"key":"_protocolInput_Image","type":"image"}],
        "nodes":[{"id":"i","filter":"CIColorInvert","set":{}}],
        "output":"i"})");
}

void expectColor(QRgb pixel, QColor expected, int tolerance = 3)
{
    EXPECT_NEAR(qRed(pixel), expected.red(), tolerance);
    EXPECT_NEAR(qGreen(pixel), expected.green(), tolerance);
    EXPECT_NEAR(qBlue(pixel), expected.blue(), tolerance);
    EXPECT_NEAR(qAlpha(pixel), expected.alpha(), tolerance);
}

class CompositionRenderingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TestWindow>(environment);
        controller = window->controller;
        document = window->document.get();
        // Full and empty channels invert alike in every colour space.
        document->setImage(filledPicture(QSize(40, 30), QColor(255, 0, 255)));
        controller->includeQuartzCompositions();
    }

    // Chooses the composition as the outline does for its record.
    void choose(const QCCompositionPtr& composition)
    {
        ASSERT_TRUE(composition);
        record = { QStringLiteral("Test"), composition->identifier(), QStringLiteral("Other"), composition };
        ASSERT_TRUE(controller->selectQuartzComposition(&record));
    }

    QRgb previewPixel(int x, int y) const { return bitmapOf(document->filterImage()).pixel(x, y); }

    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
    CEWindowController* controller = nullptr;
    CEDocument* document = nullptr;
    QuartzCompositionRecord record;
};

TEST_F(CompositionRenderingTest, ChoosingACompositionPreviewsItAndMarksTheDocumentChanged)
{
    document->updateChangeCount(Document::Change::Cleared);
    choose(invertComposition());
    EXPECT_EQ(document->quartzComposition(), record.composition);
    EXPECT_EQ(controller->filterName(), QStringLiteral("/test invert"));
    EXPECT_EQ(controller->pointingMode(), pointingNone); // no centre to move on the picture
    ASSERT_TRUE(document->filterImage());
    EXPECT_EQ(document->filterImage()->size(), QSizeF(40, 30));
    expectColor(previewPixel(20, 15), QColor(0, 255, 0));
    EXPECT_EQ(document->srcImage(), document->filterImage());
    EXPECT_TRUE(document->isDocumentEdited());
    // The renderer lives only for the render.
    EXPECT_FALSE(controller->qcRenderer());
    EXPECT_EQ(controller->qzRendererOffScreenSize(), QSizeF(40, 30));

    // A parameter becomes the composition's input: a darker exposure darkens the green.
    controller->attributes()->insert(QStringLiteral("ev"), -1.0);
    controller->applyCurrentFilter();
    EXPECT_LT(qGreen(previewPixel(20, 15)), 200);
}

TEST_F(CompositionRenderingTest, HiddenCompositionLeavesNoWorkingPicture)
{
    choose(invertComposition());
    ASSERT_TRUE(document->filterImage());
    controller->setHideFilterEffect(true);
    controller->applyCurrentFilter();
    EXPECT_FALSE(document->filterImage());
    EXPECT_EQ(document->srcImage(), document->image());
}

TEST_F(CompositionRenderingTest, RememberedParametersAreACopyTakenAtEachPreview)
{
    choose(invertComposition());
    controller->attributes()->insert(QStringLiteral("ev"), 0.5);
    controller->applyCurrentFilter();
    EXPECT_EQ(controller->rememberedParameters(QStringLiteral("/test invert")).toMap().value(QStringLiteral("ev")), 0.5);

    controller->attributes()->insert(QStringLiteral("ev"), 1.5);
    EXPECT_EQ(controller->rememberedParameters(QStringLiteral("/test invert")).toMap().value(QStringLiteral("ev")), 0.5);
    controller->applyCurrentFilter();
    EXPECT_EQ(controller->rememberedParameters(QStringLiteral("/test invert")).toMap().value(QStringLiteral("ev")), 1.5);

    // Chosen again, the composition starts from what it last ran with.
    choose(fillComposition());
    choose(invertComposition());
    EXPECT_EQ(controller->attributes()->value(QStringLiteral("ev")), 1.5);
}

TEST_F(CompositionRenderingTest, CompositionWithoutAnInputPictureRendersFromItsParametersAlone)
{
    choose(fillComposition());
    ASSERT_TRUE(document->filterImage());
    EXPECT_EQ(document->filterImage()->size(), QSizeF(40, 30));
    expectColor(previewPixel(5, 5), QColor(0, 0, 255));
    controller->attributes()->insert(QStringLiteral("fill"), QColor(Qt::red));
    controller->applyCurrentFilter();
    expectColor(previewPixel(5, 5), QColor(255, 0, 0));
}

TEST_F(CompositionRenderingTest, APlainMaskIsLaidOverThePreviewAFrameIsNot)
{
    // Opaque on the left half, clear on the right.
    QImage mask(40, 30, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            mask.setPixel(x, y, qRgba(0, 0, 0, 255));
    document->setMaskImage(Picture::fromImage(mask), QStringLiteral("half"));
    choose(invertComposition());
    expectColor(previewPixel(5, 15), QColor(0, 255, 0));
    EXPECT_EQ(qAlpha(previewPixel(35, 15)), 0);

    document->setMaskIsFrame(true);
    controller->applyCurrentFilter();
    expectColor(previewPixel(5, 15), QColor(0, 255, 0));
    expectColor(previewPixel(35, 15), QColor(0, 255, 0));
}

TEST_F(CompositionRenderingTest, AFailedFullSizeRenderKeepsItsRendererForTheNextRender)
{
    choose(failingComposition());
    const PicturePtr picture = document->image();
    EXPECT_FALSE(controller->applyQuartzComposition(document->quartzComposition(), controller->attributes(), picture));
    ASSERT_TRUE(controller->qcRenderer());
    EXPECT_EQ(controller->qcRenderer()->composition(), document->quartzComposition());
    EXPECT_EQ(controller->qzRendererOffScreenSize(), QSizeF(40, 30));

    // A failed preview changes no picture, but still lets the renderer go and marks the change.
    document->updateChangeCount(Document::Change::Cleared);
    document->setFilterImage(nullptr);
    controller->applyCurrentFilter();
    EXPECT_FALSE(document->filterImage());
    EXPECT_FALSE(controller->qcRenderer());
    EXPECT_TRUE(document->isDocumentEdited());

    // Apply commits nothing from a render without a picture.
    UndoManager* undo = document->undoManager();
    ASSERT_TRUE(undo);
    controller->applyButton();
    EXPECT_EQ(document->image(), picture);
    EXPECT_FALSE(undo->canUndo());
    EXPECT_FALSE(document->quartzComposition());
}

TEST_F(CompositionRenderingTest, ApplyCommitsTheFullSizeRenderAsOneUndoStep)
{
    choose(invertComposition());
    const PicturePtr before = document->image();
    controller->applyButton();
    ASSERT_NE(document->image(), before);
    expectColor(bitmapOf(document->image()).pixel(20, 15), QColor(0, 255, 0));
    EXPECT_FALSE(document->quartzComposition());
    EXPECT_FALSE(document->filterImage());
    EXPECT_TRUE(controller->filterName().isEmpty());

    UndoManager* undo = document->undoManager();
    ASSERT_TRUE(undo && undo->canUndo());
    undo->undo();
    EXPECT_EQ(document->image(), before);
}

} // namespace

namespace {

TEST_F(CompositionRenderingTest, APanelRebuiltWithoutInputsKeepsTheCompositionsParameters)
{
    // After a paste, a resize or a drop the panel is rebuilt with the inputs the engine
    // knows, none for a composition: its edits must still reach its parameters.
    choose(invertComposition());
    controller->attributes()->insert(QStringLiteral("ev"), -1.0);
    controller->applyCurrentFilter();
    controller->updateFilterControls(QStringLiteral("/test invert"), {}, {});
    ASSERT_TRUE(controller->attributes());
    EXPECT_EQ(controller->attributes()->value(QStringLiteral("ev")), -1.0);
    EXPECT_EQ(controller->editMode(), 1);
}

TEST_F(CompositionRenderingTest, CompositionsShareTheFiltersSideAndItsPicture)
{
    const PicturePtr picture = document->image();
    // The first visit with no saved state opens every category and chooses the first
    // composition, or nothing when the program has none.
    const QuartzCompositionList& compositions = controller->quartzCompositions();
    if (!compositions.allQuartzCategories.isEmpty()) {
        const QString first
            = compositions.compositionGroupFilters.value(compositions.allQuartzCategories.first()).first().ID;
        EXPECT_EQ(controller->filterName(), first);
        ASSERT_TRUE(document->quartzComposition());
        EXPECT_EQ(document->quartzComposition()->identifier(), first);
    }
    EXPECT_EQ(CEWindowController::selectedIdentifier(controller->filtersTabView()), QStringLiteral("filters"));

    // To the filters and back: the picture stays, the composition is let go.
    choose(invertComposition());
    controller->includeFilters();
    EXPECT_EQ(controller->photoEffectType(), photoEffectFilters);
    EXPECT_EQ(document->image(), picture);
    EXPECT_FALSE(document->quartzComposition());

    // From the generators the window comes back to the filters' side and picture.
    controller->includeGenerators();
    controller->includeQuartzCompositions();
    EXPECT_EQ(controller->photoEffectType(), photoEffectQuartzCompositions);
    EXPECT_EQ(CEWindowController::selectedIdentifier(controller->filtersTabView()), QStringLiteral("filters"));
    EXPECT_TRUE(document->bFilter());
    EXPECT_EQ(document->image(), picture);
    choose(invertComposition());
    controller->includeGenerators();
    EXPECT_FALSE(document->quartzComposition());
}

} // namespace

namespace {

TEST_F(CompositionRenderingTest, AnIndexPopUpStoresTheChosenItemsTagAndRendersAgain)
{
    // The panel is built for the program's own compositions: "Mirror" chooses its side by
    // an index pop-up.
    const QuartzCompositionRecord* mirror = controller->quartzCompositions().recordWithID(QStringLiteral("/mirror"));
    ASSERT_TRUE(mirror);
    QImage halves(40, 30, QImage::Format_ARGB32_Premultiplied);
    halves.fill(Qt::blue);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            halves.setPixel(x, y, qRgb(255, 0, 0));
    document->setImage(Picture::fromImage(halves));
    ASSERT_TRUE(controller->selectQuartzComposition(mirror));
    const QImage leftOntoRight = bitmapOf(document->filterImage());
    QComboBox* popUp = controller->ui().filterGeneratedControlsView->findChild<QComboBox*>();
    ASSERT_TRUE(popUp);
    ASSERT_EQ(popUp->count(), 2);
    popUp->setCurrentIndex(1);
    emit popUp->activated(1);
    EXPECT_EQ(controller->attributes()->value(QStringLiteral("inputSide")), 1);
    EXPECT_NE(bitmapOf(document->filterImage()), leftOntoRight);

    // Chosen again, the pop-up shows the remembered item.
    choose(fillComposition());
    ASSERT_TRUE(controller->selectQuartzComposition(mirror));
    popUp = controller->ui().filterGeneratedControlsView->findChild<QComboBox*>();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->currentIndex(), 1);
}

} // namespace

namespace {

TEST_F(CompositionRenderingTest, ComingBackToTheCompositionsChoosesTheOneLastChosen)
{
    CWizardTypeTableView* outline = controller->tableView();
    const QModelIndex pinch = controller->outlineModel().indexOfItem(QStringLiteral("/pinch"));
    ASSERT_TRUE(pinch.isValid());
    outline->selectIndex(pinch);
    ASSERT_EQ(controller->filterName(), QStringLiteral("/pinch"));
    controller->includeFilters();
    EXPECT_NE(controller->filterName(), QStringLiteral("/pinch"));
    controller->includeQuartzCompositions();
    EXPECT_EQ(controller->filterName(), QStringLiteral("/pinch"));
    ASSERT_TRUE(document->quartzComposition());
    EXPECT_EQ(document->quartzComposition()->identifier(), QStringLiteral("/pinch"));
    EXPECT_EQ(controller->pointingMode(), pointingCenter);
}

} // namespace
