// The generators' Undo and Redo buttons: enabled from the picture view's history, stepping
// back to the picture before a render pixel for pixel and forward again, and shown or hidden
// with Render for every generator of the program's catalogue.
#include "WindowTestSupport.h"

#include "CEFiltersTableView.h"
#include "ui_Document.h"

#include "CatalogKeys.h"
#include "GLIFGeneratorFactory.h"
#include "GeneratorCatalog.h"
#include "IImageEditorView.h"

#include "foundation/UndoManager.h"

#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

class UndoButtonsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.preferences->setInteger(80, CEDocument::generatorWidthKey);
        environment.preferences->setInteger(60, CEDocument::generatorHeightKey);
        window = std::make_unique<TestWindow>(environment);
        show(*window->document, controller());
    }

    static void show(CEDocument& document, CEWindowController& controller)
    {
        document.setImage(filledPicture(QSize(60, 40), Qt::darkGray));
        controller.mainWindow()->resize(1100, 760);
        controller.mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.mainWindow()));
    }

    CEWindowController& controller() const { return *window->controller; }
    QPushButton* undoButton() const { return controller().ui().undoButton; }
    QPushButton* redoButton() const { return controller().ui().redoButton; }
    QImage generated() const { return bitmapOf(window->document->generatorImage()); }

    static bool chooseGenerator(CEWindowController& controller, const QString& title)
    {
        CEFiltersTableView* list = controller.GLIFTableView();
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, 0).data(Qt::DisplayRole).toString() == title) {
                list->selectRow(row);
                return true;
            }
        return false;
    }

    // The buttons as the user sees them: enabled, or not.
    void expectButtons(bool undo, bool redo) const
    {
        EXPECT_EQ(undoButton()->isEnabled(), undo);
        EXPECT_EQ(redoButton()->isEnabled(), redo);
    }

    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
};

TEST_F(UndoButtonsTest, BothAreDisabledWithAnEmptyHistory)
{
    // A new window, its filters side, and a freshly chosen generator (which forgets the
    // filters side's steps) all have nothing to undo or redo.
    expectButtons(false, false);
    UndoManager* undo = window->document->undoManager();
    undo->registerUndo(window->document.get(), [] {});
    controller().includeGenerators();
    ASSERT_TRUE(chooseGenerator(controller(), QStringLiteral("Plasma")));
    EXPECT_FALSE(undo->canUndo());
    expectButtons(false, false);
    // Clicking them then changes nothing.
    const QImage first = generated();
    QTest::mouseClick(undoButton(), Qt::LeftButton);
    QTest::mouseClick(redoButton(), Qt::LeftButton);
    EXPECT_EQ(generated(), first);
    expectButtons(false, false);
}

TEST_F(UndoButtonsTest, RenderUndoAndRedoStepThroughThePictures)
{
    controller().includeGenerators();
    ASSERT_TRUE(chooseGenerator(controller(), QStringLiteral("Plasma")));
    ASSERT_EQ(controller().filterName(), QLatin1String("GLIF_Plasma"));
    const QImage first = generated();
    const quint64 firstSeed = controller().randomSeed();
    ASSERT_FALSE(first.isNull());

    // Render with a new seed: one step to undo.
    ASSERT_FALSE(controller().ui().generateButton->isHidden());
    QTest::mouseClick(controller().ui().generateButton, Qt::LeftButton);
    expectButtons(true, false);
    const QImage rendered = generated();
    ASSERT_FALSE(rendered.isNull());

    QTest::mouseClick(undoButton(), Qt::LeftButton);
    EXPECT_EQ(generated(), first);
    EXPECT_EQ(controller().randomSeed(), firstSeed);
    expectButtons(false, true);

    QTest::mouseClick(redoButton(), Qt::LeftButton);
    EXPECT_EQ(generated(), rendered);
    expectButtons(true, false);
}

TEST_F(UndoButtonsTest, AStepOfThePictureViewWithKnownSeedsIsUndoneAndRedone)
{
    controller().includeGenerators();
    ASSERT_TRUE(chooseGenerator(controller(), QStringLiteral("Plasma")));
    const QString plasma = controller().filterName();
    const QImage first = generated();
    const quint64 firstSeed = controller().randomSeed();

    // The picture view's generator step, as Render takes it, from the first seed to another.
    auto before = std::make_shared<CIFAttributes>(*controller().attributes());
    before->insert(QStringLiteral("GLIFRandomSeed"), QVariant::fromValue<qulonglong>(firstSeed));
    auto after = std::make_shared<CIFAttributes>(*before);
    after->insert(QStringLiteral("GLIFRandomSeed"), QVariant::fromValue<qulonglong>(firstSeed + 4242));
    controller().pictureView()->setGenerator(plasma, after, plasma, before);
    const QImage stepped = generated();
    ASSERT_NE(stepped, first);
    expectButtons(true, false);

    QTest::mouseClick(undoButton(), Qt::LeftButton);
    EXPECT_EQ(generated(), first);
    expectButtons(false, true);
    QTest::mouseClick(redoButton(), Qt::LeftButton);
    EXPECT_EQ(generated(), stepped);
    expectButtons(true, false);

    // An undo from elsewhere (the Edit menu) leaves the buttons in step as well.
    window->document->undoManager()->undo();
    EXPECT_EQ(generated(), first);
    expectButtons(false, true);
}

TEST_F(UndoButtonsTest, TheyAreShownWithRenderExactlyForGeneratorsThatRenderAgain)
{
    // The program's twenty generators; those whose first bit is set render once and have
    // neither Render nor the history buttons.
    struct Case {
        const char* title;
        bool rendersOnce;
    };
    const Case cases[] = {
        { "Gathering", false },
        { "Brushes", false },
        { "Spinning Polygons", true },
        { "Atoms", false },
        { "Plasma", false },
        { "Biology", true },
        { "Circle Interference", true },
        { "Star Dust", false },
        { "Color Bars", false },
        { "Divide Lines", false },
        { "Triangles", false },
        { "Shapes", false },
        { "Spinning Squares", true },
        { "Flying Lines", false },
        { "Spiral", false },
        { "Radial Distortion", false },
        { "Sand-Glass", true },
        { "Bricks", true },
        { "Hilbert Curve", false },
        { "Rags", false },
    };
    CEDocument document(*environment.preferences);
    auto owned = std::make_unique<CEWindowController>(
        std::make_unique<CIFMain>(filterSet(),
            GeneratorCatalog::initGLIFList([](const QString& key) { return key; }),
            std::make_unique<GLIFGeneratorFactory>()),
        environment.preferences.get(), environment.preferencesController.get());
    CEWindowController& program = *owned;
    document.addWindowController(std::move(owned));
    show(document, program);
    program.includeGenerators();
    const Ui::Document& ui = program.ui();
    QSet<QString> chosen;
    // Alternating between the kinds shows that each choice sets the buttons both ways.
    for (const bool once : { true, false })
        for (const Case& c : cases) {
            if (c.rendersOnce != once)
                continue;
            SCOPED_TRACE(c.title);
            ASSERT_TRUE(chooseGenerator(program, QLatin1String(c.title)));
            chosen.insert(program.filterName());
            const QVariantMap descriptor
                = program.engine().CIFDescriptorForFilterName(program.filterName()).value_or(QVariantMap());
            EXPECT_EQ((descriptor.value(CIFKey::bits).toInt() & 1) != 0, c.rendersOnce);
            for (const QPushButton* button : { ui.undoButton, ui.redoButton, ui.generateButton, ui.generateButton2 })
                EXPECT_EQ(button->isHidden(), c.rendersOnce) << button->objectName().toStdString();
        }
    // Twenty different generators were chosen.
    EXPECT_EQ(chosen.size(), static_cast<qsizetype>(std::size(cases)));
}

} // namespace
