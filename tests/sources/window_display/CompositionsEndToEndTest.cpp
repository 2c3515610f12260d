// Compositions as a new user meets them on a real display: the pad's compositions button,
// choosing "Pinch" in the outline, dragging its centre on the picture, changing its strength
// on the generated panel, Apply and undo.
#include "WindowTestSupport.h"

#include "CEFiltersPadView.h"
#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "IImageEditorView.h"
#include "ui_Document.h"

#include "foundation/UndoManager.h"
#include "widgets/DoubleSlider.h"

#include <QDir>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// The mean difference of the channels of two pictures of one size (0 for other sizes).
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// Saves a picture of the window when the environment names a folder for it.
void screenshot(QMainWindow* window, const char* name)
{
    const QByteArray folder = qgetenv("LUMITROPE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    window->grab().save(
        QDir(QString::fromLocal8Bit(folder)).filePath(QLatin1String(name) + QStringLiteral(".png")));
}

DoubleSlider* generatedSlider(CEWindowController& controller, const QString& key)
{
    for (DoubleSlider* slider :
        controller.ui().filterGeneratedControlsView->findChildren<DoubleSlider*>(Qt::FindDirectChildrenOnly))
        if (slider->property("representedObject") == key)
            return slider;
    return nullptr;
}

TEST(CompositionsEndToEndTest, NewUserPinchesThePictureMovesTheCentreTunesItAndApplies)
{
    WindowEnvironment environment;
    TestWindow window(environment);
    CEWindowController& controller = *window.controller;
    CEDocument& document = *window.document;
    controller.mainWindow()->resize(1180, 760);
    controller.mainWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.mainWindow()));
    const QImage original = bitmapOf(document.image());
    ASSERT_FALSE(original.isNull());

    // The pad's compositions item shows the compositions by category and chooses the first.
    CEFiltersPadView* pad = controller.padView();
    ASSERT_TRUE(pad && pad->isVisible());
    const QRectF item = CEFiltersPadView::padItemRectMap()[static_cast<size_t>(photoEffectQuartzCompositions)];
    QTest::mouseClick(pad, Qt::LeftButton, Qt::NoModifier,
        QPointF(item.center().x(), pad->height() - item.center().y()).toPoint());
    ASSERT_EQ(controller.photoEffectType(), photoEffectQuartzCompositions);
    CWizardTypeTableView* outline = controller.tableView();
    const QuartzCompositionList& compositions = controller.quartzCompositions();
    ASSERT_FALSE(compositions.allQuartzCategories.isEmpty());
    EXPECT_EQ(controller.outlineModel().itemOf(controller.outlineModel().index(0, 0)),
        compositions.allQuartzCategories.first());
    EXPECT_EQ(controller.filterName(), compositions.compositionGroupFilters.value(compositions.allQuartzCategories.first())
                                           .first()
                                           .ID);

    // Choosing "Pinch": its panel has its numbers, the centre's two fractions among them.
    const QModelIndex pinchRow = controller.outlineModel().indexOfItem(QStringLiteral("/pinch"));
    ASSERT_TRUE(pinchRow.isValid());
    EXPECT_EQ(pinchRow.data().toString(), QStringLiteral("Pinch"));
    outline->scrollTo(pinchRow);
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, outline->visualRect(pinchRow).center());
    ASSERT_EQ(controller.filterName(), QStringLiteral("/pinch"));
    ASSERT_TRUE(document.quartzComposition());
    EXPECT_EQ(document.quartzComposition()->identifier(), QStringLiteral("/pinch"));
    EXPECT_EQ(controller.pointingMode(), pointingCenter);
    DoubleSlider* strength = generatedSlider(controller, QStringLiteral("inputScale"));
    ASSERT_TRUE(strength);
    EXPECT_TRUE(strength->isVisible());
    EXPECT_TRUE(generatedSlider(controller, QStringLiteral("inputRadius")));
    DoubleSlider* centreX = generatedSlider(controller, QStringLiteral("_protocolInput_X"));
    ASSERT_TRUE(centreX);
    EXPECT_DOUBLE_EQ(centreX->doubleValue(), 0.5);
    ASSERT_TRUE(document.filterImage());
    const QImage pinched = bitmapOf(document.filterImage());
    screenshot(controller.mainWindow(), "compositions-1-pinch");
    EXPECT_GT(meanDifference(pinched, original), 0.5) << "the preview is pinched";

    // Moving the centre: a drag on the picture from its middle to the lower right. (The
    // picks become the composition's centre through the window's on-picture points.)
    QWidget* view = controller.pictureView()->widget();
    const QPoint centre = view->rect().center();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre);
    for (int step = 1; step <= 6; ++step) {
        QTest::mouseMove(view, centre + QPoint(20, 12) * step);
        QTest::qWait(5);
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre + QPoint(120, 72));
    QTRY_VERIFY(controller.attributes()->value(QStringLiteral("_protocolInput_X")).toDouble() > 0.55);
    EXPECT_GT(std::abs(controller.attributes()->value(QStringLiteral("_protocolInput_Y")).toDouble() - 0.5), 0.03);
    // The centre's row follows the drag.
    QTRY_COMPARE(centreX->doubleValue(), controller.attributes()->value(QStringLiteral("_protocolInput_X")).toDouble());
    QTRY_VERIFY(meanDifference(bitmapOf(document.filterImage()), pinched) > 0.5);
    const QImage moved = bitmapOf(document.filterImage());

    // The strength to its maximum with the keyboard: the preview follows.
    strength->setFocus();
    QTest::keyClick(strength, Qt::Key_End);
    QTRY_COMPARE(controller.attributes()->value(QStringLiteral("inputScale")).toDouble(), strength->maxValue());
    QTRY_VERIFY(meanDifference(bitmapOf(document.filterImage()), moved) > 0.5);
    const QImage tuned = bitmapOf(document.filterImage());
    screenshot(controller.mainWindow(), "compositions-2-tuned");

    // Apply: the picture becomes the tuned pinch, as one undo step named after it.
    QTest::mouseClick(controller.ui().applyButton, Qt::LeftButton);
    QTRY_VERIFY(meanDifference(bitmapOf(document.image()), original) > 0.5);
    EXPECT_LT(meanDifference(bitmapOf(document.image()), tuned), 1.0);
    EXPECT_FALSE(document.quartzComposition());
    UndoManager* undo = document.undoManager();
    ASSERT_TRUE(undo && undo->canUndo());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Pinch"));
    undo->undo();
    EXPECT_EQ(bitmapOf(document.image()), original);
}

} // namespace
