// The window as a new user meets it, on a real display: the sample picture, choosing
// filters (one of a group among them) and a generator, and the list state after a restart.
#include "WindowTestSupport.h"

#include "CEFiltersTableView.h"
#include "CEImageEditorGLView.h"
#include "CEImageEditorView.h"
#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "ui_Document.h"

#include "foundation/UndoManager.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/Stepper.h"

#include <QDir>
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

// What the picture view shows now, in its own pixels.
QImage shownPicture(CEWindowController& controller)
{
    if (controller.pictureView() == controller.editorGLView())
        return controller.editorGLView()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    return controller.editorView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour the view shows at its centre, where the centred picture has its own centre.
QRgb centreOfView(CEWindowController& controller)
{
    const QImage shown = shownPicture(controller);
    return shown.pixel(shown.width() / 2, shown.height() / 2);
}

QRgb centreOfPicture(const PicturePtr& picture)
{
    const QImage bitmap = bitmapOf(picture);
    return bitmap.pixel(bitmap.width() / 2, bitmap.height() / 2);
}

void expectNear(QRgb actual, QRgb expected, int tolerance)
{
    EXPECT_NEAR(qRed(actual), qRed(expected), tolerance);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), tolerance);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), tolerance);
}

// How much neighbouring pixels differ in the middle half of the view: a blur lowers it.
double detailOfView(CEWindowController& controller)
{
    const QImage shown = shownPicture(controller);
    double sum = 0;
    for (int y = shown.height() / 4; y < shown.height() * 3 / 4; ++y)
        for (int x = shown.width() / 4; x + 1 < shown.width() * 3 / 4; ++x) {
            const QRgb a = shown.pixel(x, y), b = shown.pixel(x + 1, y);
            sum += std::abs(qGray(a) - qGray(b));
        }
    return sum;
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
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

class EndToEndTest : public ::testing::Test {
protected:
    void open()
    {
        window = std::make_unique<TestWindow>(environment);
        window->controller->mainWindow()->resize(1180, 760);
        window->controller->mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->controller->mainWindow()));
    }

    CWizardTypeTableView* outline() const { return window->controller->tableView(); }
    QModelIndex rowOf(const QString& item) const
    {
        return window->controller->outlineModel().indexOfItem(item);
    }

    void clickRow(const QModelIndex& index)
    {
        outline()->scrollTo(index);
        QTest::mouseClick(
            outline()->viewport(), Qt::LeftButton, Qt::NoModifier, outline()->visualRect(index).center());
    }

    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
};

TEST_F(EndToEndTest, NewUserChoosesFiltersAndAGeneratorAndFindsTheListsAsLeftAfterARestart)
{
    open();
    CEWindowController& controller = *window->controller;
    const PicturePtr fish = window->document->image();
    ASSERT_TRUE(fish);
    EXPECT_TRUE(controller.isOpenGL());
    EXPECT_EQ(controller.ui().pictureTabView->currentIndex(), 1);
    EXPECT_EQ(controller.pictureView(), static_cast<IImageEditorView*>(controller.editorGLView()));
    const QRgb fishCentre = centreOfPicture(fish);
    expectNear(centreOfView(controller), fishCentre, 24);
    screenshot(controller.mainWindow(), "1-start");

    // A filter: its preview replaces the picture in the view.
    QString filter = QStringLiteral("CIGaussianBlur");
    if (!hasGaussianBlur()) {
        std::printf(
            "[ NOTE     ] Gaussian Blur is not in the catalogue yet; choosing Color Invert instead\n");
        filter = QStringLiteral("CIColorInvert");
    }
    const double detail = detailOfView(controller);
    clickRow(rowOf(filter));
    EXPECT_EQ(controller.filterName(), filter);
    const QRgb filtered = centreOfView(controller);
    if (filter == QLatin1String("CIGaussianBlur"))
        EXPECT_LT(detailOfView(controller), 0.7 * detail); // the picture is softer
    else
        EXPECT_GT(distance(filtered, fishCentre), 60);
    screenshot(controller.mainWindow(), "2-filter");

    // A group: its first member runs.
    clickRow(rowOf(QStringLiteral("Tones")));
    EXPECT_EQ(controller.filterName(), QStringLiteral("CISepiaTone"));
    const QRgb toned = centreOfView(controller);
    EXPECT_GT(distance(toned, filtered), 60);
    // A category closed by a click.
    clickRow(rowOf(QStringLiteral("Stylize")));
    EXPECT_FALSE(outline()->isExpanded(rowOf(QStringLiteral("Stylize"))));

    // A generator: the generators side shows its picture in the 2-D view.
    QTest::mouseClick(controller.padView(), Qt::LeftButton, Qt::NoModifier, padItemCentre(controller.padView(), 2));
    EXPECT_TRUE(controller.isGeneratorMode());
    EXPECT_EQ(controller.pictureView(), static_cast<IImageEditorView*>(controller.editorView()));
    CEFiltersTableView* generators = controller.GLIFTableView();
    const QModelIndex plasma = generators->model()->index(0, 0);
    QTest::mouseClick(
        generators->viewport(), Qt::LeftButton, Qt::NoModifier, generators->visualRect(plasma).center());
    EXPECT_EQ(controller.filterName(), QStringLiteral("GLIF_Plasma"));
    const PicturePtr generated = window->document->srcImage();
    ASSERT_TRUE(generated);
    EXPECT_NE(generated, fish);
    expectNear(centreOfView(controller), centreOfPicture(generated), 24);
    screenshot(controller.mainWindow(), "3-generator");

    // Back on the filters side the outline is as it was left.
    QTest::mouseClick(controller.padView(), Qt::LeftButton, Qt::NoModifier, padItemCentre(controller.padView(), 0));
    EXPECT_EQ(outline()->selectedIndex(), rowOf(QStringLiteral("Tones")));
    EXPECT_EQ(controller.filterName(), QStringLiteral("CISepiaTone"));
    EXPECT_FALSE(outline()->isExpanded(rowOf(QStringLiteral("Stylize"))));

    // Quit and start again: the categories are open and closed as they were; the window
    // starts on its first row, the crop tool, and shows the sample picture again.
    window.reset();
    open();
    EXPECT_TRUE(outline()->isExpanded(rowOf(QStringLiteral("Color"))));
    EXPECT_FALSE(outline()->isExpanded(rowOf(QStringLiteral("Stylize"))));
    EXPECT_EQ(outline()->selectedRow(), 0);
    EXPECT_EQ(window->controller->filterName(), QStringLiteral("Crop"));
    expectNear(centreOfView(*window->controller), fishCentre, 24);
}

// The number of channel values that differ by more than 2 between two pictures of one size.
int differingValues(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() * 3;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += distance(a.pixel(x, y), b.pixel(x, y)) > 6;
    return count;
}

TEST_F(EndToEndTest, NewUserMovesASliderAppliesUndoesRedoesAndCrops)
{
    open();
    CEWindowController& controller = *window->controller;
    Ui::Document& ui = controller.ui();
    const PicturePtr fish = window->document->image();
    const QImage original = bitmapOf(fish);

    // The blur's radius, or, while the engine has no blur yet, the vignette's intensity.
    QString filter = QStringLiteral("CIGaussianBlur");
    QString key = QStringLiteral("inputRadius");
    if (!hasGaussianBlur()) {
        std::printf("[ NOTE     ] Gaussian Blur is not in the catalogue yet; moving the intensity "
                    "slider of Vignette instead\n");
        filter = QStringLiteral("CIVignette");
        key = QStringLiteral("inputIntensity");
    }
    clickRow(rowOf(filter));
    ASSERT_EQ(controller.filterName(), filter);
    DoubleSlider* slider = ui.slider1;
    ASSERT_TRUE(slider->isVisible());
    ASSERT_EQ(slider->property("representedObject").toString(), key);
    const QImage before = shownPicture(controller);
    const double start = controller.attributes()->value(key).toDouble();

    // A drag of the slider's handle to near its right end.
    const double fraction = (slider->doubleValue() - slider->minValue()) / (slider->maxValue() - slider->minValue());
    const int y = slider->height() / 2;
    QPoint at(static_cast<int>(fraction * (slider->width() - 16)) + 8, y);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at);
    for (int step = 0; step < 12; ++step) {
        at.rx() = std::min(slider->width() - 12, at.x() + slider->width() / 12);
        QTest::mouseMove(slider, at);
        QTest::qWait(5);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
    QTest::qWait(50);
    const double moved = controller.attributes()->value(key).toDouble();
    EXPECT_GT(moved, start);
    EXPECT_DOUBLE_EQ(slider->doubleValue(), moved);
    EXPECT_NEAR(ui.textField1->number().value_or(-1e9), moved, 0.005); // shown to two places
    EXPECT_DOUBLE_EQ(ui.stepper1->doubleValue(), moved);
    // The preview follows.
    EXPECT_GT(differingValues(shownPicture(controller), before), 1000);
    screenshot(controller.mainWindow(), "4-panel");

    // Apply: the picture changes; undo restores it pixel for pixel; redo applies it again.
    QTest::mouseClick(ui.applyButton, Qt::LeftButton);
    QTest::qWait(20);
    const QImage applied = bitmapOf(window->document->image());
    EXPECT_GT(differingValues(applied, original), 1000);
    UndoManager* undo = window->document->undoManager();
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(bitmapOf(window->document->image()), original);
    undo->redo();
    EXPECT_EQ(bitmapOf(window->document->image()), applied);

    // Crop to a selection dragged on the picture, then undo it.
    clickRow(rowOf(QStringLiteral("Crop")));
    ASSERT_EQ(controller.filterName(), QStringLiteral("Crop"));
    QWidget* view = controller.pictureView()->widget();
    const QPoint centre = view->rect().center();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre - QPoint(60, 40));
    for (int step = 1; step <= 6; ++step) {
        QTest::mouseMove(view, centre - QPoint(60, 40) + QPoint(20, 15) * step);
        QTest::qWait(5);
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre + QPoint(60, 50));
    QTest::qWait(20);
    ASSERT_TRUE(controller.pictureView()->isSelected());
    const QRectF selection = controller.pictureView()->getSelection();
    EXPECT_EQ(controller.ui().filterControlsTabView->selectedIdentifier(), QStringLiteral("1"));
    screenshot(controller.mainWindow(), "5-crop");
    QTest::mouseClick(ui.applyButton, Qt::LeftButton);
    QTest::qWait(20);
    const QSizeF cropped = window->document->image()->size();
    EXPECT_NEAR(cropped.width(), selection.width(), 1);
    EXPECT_NEAR(cropped.height(), selection.height(), 1);
    EXPECT_LT(cropped.width(), fish->size().width());
    undo->undo();
    EXPECT_EQ(window->document->image()->size(), fish->size());
    EXPECT_EQ(bitmapOf(window->document->image()), applied);
}

} // namespace
