// The generators side as a new user meets it, on a real display: the pad's switch, three
// generators of different kinds, the hue range, a size row and the seed, then back to the
// filters with the user's own picture, its edited state and its undo history.
#include "WindowTestSupport.h"

#include "CEFiltersTableView.h"
#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "ui_Document.h"

#include "foundation/UndoManager.h"
#include "widgets/DoubleSlider.h"
#include "widgets/HueRangeSlider.h"
#include "widgets/Stepper.h"

#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Where a user clicks on an item of the kind pad: its middle, in Qt's y-down coordinates.
QPoint padItemCentre(const CEFiltersPadView* pad, int item)
{
    const QRectF r = CEFiltersPadView::padItemRectMap()[static_cast<size_t>(item)];
    return QPointF(r.center().x(), pad->height() - r.center().y()).toPoint();
}

class GeneratorsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.preferences->setInteger(120, CEDocument::generatorWidthKey);
        environment.preferences->setInteger(90, CEDocument::generatorHeightKey);
        window = std::make_unique<TestWindow>(environment);
        window->controller->mainWindow()->resize(1180, 760);
        window->controller->mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->controller->mainWindow()));
    }

    CEWindowController& controller() const { return *window->controller; }

    void clickGenerator(const QString& title)
    {
        CEFiltersTableView* list = controller().GLIFTableView();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data(Qt::DisplayRole).toString() == title) {
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
                return;
            }
        }
        ADD_FAILURE() << "no generator " << title.toStdString();
    }

    QImage generated() const { return bitmapOf(window->document->generatorImage()); }

    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
};

TEST_F(GeneratorsEndToEndTest, NewUserGeneratesRecoloursResizesReseedsAndReturnsToTheFilters)
{
    CEWindowController& c = controller();
    Ui::Document& ui = c.ui();
    CEDocument& document = *window->document;

    // A filter applied first: the user's picture, edited, with one undo step.
    CWizardTypeTableView* outline = c.tableView();
    const QModelIndex invert = c.outlineModel().indexOfItem(QStringLiteral("CIColorInvert"));
    outline->scrollTo(invert);
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, outline->visualRect(invert).center());
    ASSERT_EQ(c.filterName(), QStringLiteral("CIColorInvert"));
    QTest::mouseClick(ui.applyButton, Qt::LeftButton);
    QTest::qWait(20); // the event's undo group closes
    const PicturePtr applied = document.image();
    ASSERT_TRUE(document.undoManager()->canUndo());
    ASSERT_TRUE(document.isDocumentEdited());

    // The generators side.
    QTest::mouseClick(c.padView(), Qt::LeftButton, Qt::NoModifier, padItemCentre(c.padView(), 2));
    ASSERT_TRUE(c.isGeneratorMode());
    clickGenerator(QStringLiteral("Plasma"));
    ASSERT_EQ(c.filterName(), QStringLiteral("GLIF_Plasma"));
    EXPECT_TRUE(ui.GLIFControlsTabView->currentWidget()->isVisible());
    const QImage first = generated();
    ASSERT_FALSE(first.isNull());

    // The resolution row's stepper: the picture is computed anew.
    Stepper* stepper = qobject_cast<Stepper*>(c.generatorRows(QStringLiteral("GLIF_Plasma")).steppers.value(1));
    ASSERT_TRUE(stepper);
    const QString key = stepper->property("representedObject").toString();
    const double before = c.attributes()->value(key).toDouble();
    QTest::mouseClick(stepper, Qt::LeftButton, Qt::NoModifier, QPoint(stepper->width() / 2, 3));
    EXPECT_NE(c.attributes()->value(key).toDouble(), before);
    const QImage resized = generated();
    EXPECT_NE(resized, first);

    // Another seed, then the first one again: the same picture pixel for pixel.
    const quint64 seed = c.randomSeed();
    c.initRandomSeedWithValue(seed + 97);
    c.applyCurrentFilter();
    EXPECT_NE(generated(), resized);
    c.initRandomSeedWithValue(seed);
    c.applyCurrentFilter();
    EXPECT_EQ(generated(), resized);

    // A generator of another kind, on the gradient colour page: the hue range dragged with
    // the mouse recolours it.
    clickGenerator(QStringLiteral("Radial Distortion"));
    EXPECT_EQ(c.filterName(), QStringLiteral("GLIF_RadialPlasma"));
    const QImage radial = generated();
    ASSERT_FALSE(radial.isNull());
    CCColorSlider* hues = ui.colorGradientSlider;
    ASSERT_TRUE(hues->isVisible());
    const double width = hues->cell().gradientWidth();
    const int grab = static_cast<int>(hues->cell().mark1Pos()) + 5; // the middle of marker 1
    QTest::mousePress(hues, Qt::LeftButton, Qt::NoModifier, QPoint(grab, hues->height() - 3));
    QTest::mouseMove(hues, QPoint(static_cast<int>(width / 2), hues->height() - 3));
    QTest::mouseRelease(hues, Qt::LeftButton, Qt::NoModifier, QPoint(static_cast<int>(width / 2), hues->height() - 3));
    EXPECT_GT(c.attributes()->value(QStringLiteral("GLIFColorRangeMin")).toDouble(), 0.3);
    const QImage recoloured = generated();
    EXPECT_NE(recoloured, radial);

    // And one without a page of its own.
    clickGenerator(QStringLiteral("Nowhere"));
    EXPECT_EQ(CEWindowController::selectedIdentifier(ui.GLIFControlsTabView), QStringLiteral("dump"));

    // Back on the filters side: the applied picture and its edited state are the user's again;
    // choosing a generator cleared the undo history, and a new apply can be undone and redone.
    QTest::mouseClick(c.padView(), Qt::LeftButton, Qt::NoModifier, padItemCentre(c.padView(), 0));
    ASSERT_FALSE(c.isGeneratorMode());
    EXPECT_EQ(document.image(), applied);
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_FALSE(document.undoManager()->canUndo());
    const QImage appliedBitmap = bitmapOf(applied);
    outline->scrollTo(invert);
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, outline->visualRect(invert).center());
    QTest::mouseClick(ui.applyButton, Qt::LeftButton);
    QTest::qWait(20); // the event's undo group closes
    const QImage again = bitmapOf(document.image());
    EXPECT_NE(again, appliedBitmap);
    ASSERT_TRUE(document.undoManager()->canUndo());
    document.undoManager()->undo();
    EXPECT_EQ(bitmapOf(document.image()), appliedBitmap);
    document.undoManager()->redo();
    EXPECT_EQ(bitmapOf(document.image()), again);
}

} // namespace
