// The preview pipeline: which effects run on which side, what a hidden effect shows, the
// parameters remembered by identity, the generator size and the picture inputs.
#include "WindowTestSupport.h"

#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "ui_Document.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Checks what the window shows after an effect is chosen, applied, hidden or left without its
// input. Choosing an item in the outline runs the effect at once, so results are read from the
// document straight afterwards. Many checks compare picture or dictionary pointers instead of
// contents, because the point is whether an object was replaced at all. The engine's run counters
// show that an effect of the wrong kind was never started.
class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TestWindow>(environment);
        controller = window->controller;
        document = window->document.get();
    }

    // Goes through the outline's selection, as a click would, so the controller reacts by itself;
    // the model translates the item's name into its index.
    void choose(const QString& item)
    {
        CWizardTypeTableView* outline = controller->tableView();
        outline->selectIndex(controller->outlineModel().indexOfItem(item));
    }

    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
    CEWindowController* controller = nullptr;
    CEDocument* document = nullptr;
};

TEST_F(PipelineTest, ChoosingAFilterPreviewsItOnTheDocumentsPicture)
{
    // Full and empty channels invert alike in every colour space.
    document->setImage(filledPicture(QSize(40, 30), QColor(255, 0, 255)));
    choose(QStringLiteral("CIColorInvert"));
    const QImage preview = bitmapOf(document->filterImage());
    ASSERT_EQ(preview.size(), QSize(40, 30));
    // Magenta (255, 0, 255) inverts to green (0, 255, 0). The tolerance of 2 leaves room for
    // rounding in the rendering.
    const QRgb pixel = preview.pixel(20, 15);
    EXPECT_NEAR(qRed(pixel), 0, 2);
    EXPECT_NEAR(qGreen(pixel), 255, 2);
    EXPECT_NEAR(qBlue(pixel), 0, 2);
    EXPECT_EQ(document->srcImage(), document->filterImage());
}

TEST_F(PipelineTest, EachSideRunsOnlyItsOwnKindOfEffect)
{
    choose(QStringLiteral("CIColorInvert"));
    const PicturePtr filtered = document->filterImage();
    const int filterRuns = window->engine->filterRuns;
    // A generator applied on the filters side must be ignored: the filtered picture stays the same
    // object and the generator count is still zero.
    controller->applyFilter(QStringLiteral("GLIF_Plasma"), std::make_shared<CIFAttributes>());
    EXPECT_EQ(document->filterImage(), filtered);
    EXPECT_EQ(window->engine->generatorRuns, 0);

    controller->includeGenerators();
    // Both values are taken after the switch, because entering the generators side may itself
    // produce a picture and add to the count.
    const PicturePtr generated = document->srcImage();
    const int generatorRuns = window->engine->generatorRuns;
    controller->applyFilter(QStringLiteral("CIColorInvert"), std::make_shared<CIFAttributes>());
    EXPECT_EQ(window->engine->filterRuns, filterRuns);
    EXPECT_EQ(window->engine->generatorRuns, generatorRuns);
    EXPECT_EQ(document->srcImage(), generated);
}

TEST_F(PipelineTest, HiddenEffectShowsThePictureAsWithNoEffect)
{
    choose(QStringLiteral("CIColorInvert"));
    ASSERT_TRUE(document->filterImage());
    controller->setHideFilterEffect(true);
    // The effect is applied again once the flag is set, so that the preview is worked out with it.
    // There is then no filtered picture, and the source falls back to the document's own.
    controller->applyCurrentFilter();
    EXPECT_FALSE(document->filterImage());
    EXPECT_EQ(document->srcImage(), document->image());
}

TEST_F(PipelineTest, RememberedParametersAreTheCurrentDictionaryItself)
{
    choose(QStringLiteral("CIVignette"));
    const CIFAttributesPtr current = controller->attributes();
    ASSERT_TRUE(current);
    EXPECT_EQ(controller->rememberedAttributes(QStringLiteral("CIVignette")), current);
    // Written through the controller's pointer and read back through the remembered one: with a
    // shared dictionary the 0.5 shows up without the effect being run again.
    current->insert(QStringLiteral("inputIntensity"), 0.5);
    EXPECT_EQ(controller->rememberedAttributes(QStringLiteral("CIVignette"))
                  ->value(QStringLiteral("inputIntensity")),
        0.5);

    // Chosen again, the effect starts from what it last ran with, in a dictionary of its own
    // that is remembered in its turn.
    choose(QStringLiteral("CIColorInvert"));
    choose(QStringLiteral("CIVignette"));
    // Compared by value here, since the second choice has a new dictionary that must still carry
    // the 0.5; the next check compares by identity.
    EXPECT_EQ(*controller->attributes(), *current);
    EXPECT_EQ(controller->rememberedAttributes(QStringLiteral("CIVignette")), controller->attributes());
}

TEST_F(PipelineTest, GeneratorRunsAtTheStoredSizeElseAtThePicturesSize)
{
    struct Case {
        QVariant width, height;
        QSize expected;
    };
    // A stored size counts only when both sides are set. With 0 and 200 the whole picture size is
    // taken, giving 800x600 and not a mixture such as 800x200.
    const Case cases[] = {
        { 320, 200, QSize(320, 200) },
        { 0, 0, QSize(800, 600) },
        { 0, 200, QSize(800, 600) },
    };
    controller->includeGenerators();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width.toInt());
        environment.preferences->setObject(c.width, CEDocument::generatorWidthKey);
        environment.preferences->setObject(c.height, CEDocument::generatorHeightKey);
        // The generators side works on the canvas; its size stands for the picture's here.
        document->setImage(filledPicture(QSize(800, 600), Qt::black));
        controller->applyCurrentFilter();
        ASSERT_TRUE(document->generatorImage());
        EXPECT_EQ(document->generatorImage()->size(), QSizeF(c.expected));
    }
    // Running the generator leaves its seed among the current parameters.
    EXPECT_TRUE(controller->attributes()->contains(QStringLiteral("GLIFRandomSeed")));
}

TEST_F(PipelineTest, MissingGlassTextureKeepsThePreviousPreviewAndRemembersNothing)
{
    choose(QStringLiteral("CIColorInvert"));
    const PicturePtr previous = document->filterImage();
    ASSERT_TRUE(previous);
    // "Other..." without a picture of the user's: there is no texture.
    QComboBox* textures = controller->ui().texturePopUpButton10;
    // The entry is found by its tag, 100, kept in the role after UserRole. findData gives -1 when
    // there is none, which the next assertion catches.
    textures->setCurrentIndex(textures->findData(100, Qt::UserRole + 1));
    ASSERT_GE(textures->currentIndex(), 0);
    QStringList logged;
    // Installing null is a way to read the current handler, which is put back below.
    const QtMessageHandler old = qInstallMessageHandler(nullptr);
    static QStringList* sink = nullptr;
    // A message handler is a plain function pointer, so its lambda cannot capture; the static
    // pointer leads it to the local list.
    sink = &logged;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { *sink << text; });
    controller->applyFilter(QStringLiteral("LMTestWindowTexture"), std::make_shared<CIFAttributes>());
    // Restored before the checks, because the list the handler writes to ends with this test.
    qInstallMessageHandler(old);
    EXPECT_TRUE(logged.contains(QStringLiteral("can't locate glass texture")));
    EXPECT_EQ(document->filterImage(), previous);
    EXPECT_FALSE(controller->rememberedAttributes(QStringLiteral("LMTestWindowTexture")));
}

TEST_F(PipelineTest, SettingTheCurrentPictureAgainDoesNothing)
{
    const PicturePtr picture = controller->srcImage();
    ASSERT_TRUE(picture);
    // The key is cleared first so that its absence afterwards proves that setting the same picture
    // object returned before doing any work.
    environment.preferences->removeObjectForKey(CEWindowController::workspaceCustomizedKey);
    controller->setImage(picture);
    EXPECT_FALSE(environment.preferences->contains(CEWindowController::workspaceCustomizedKey));
    controller->setImage(filledPicture(QSize(10, 8), Qt::red));
    EXPECT_EQ(environment.preferences->integerForKey(CEWindowController::workspaceCustomizedKey), 1);
    // A new picture puts the point at its centre: 10 / 2 = 5 and 8 / 2 = 4.
    EXPECT_EQ(controller->point1(), QPointF(5, 4));
}

} // namespace
