// A filter's centre and second picture used as a new user would on a real display: drag the
// centre on the picture and see the panel and the preview follow; give a filter a texture
// from its well's pop-up, then a pasted picture, and see the preview use each.
#include "WindowTestSupport.h"

#include "CEImageEditorGLView.h"
#include "CEImageEditorView.h"
#include "CIFBorderlessWindow.h"
#include "CIFContentLibrary.h"
#include "CIFImageGridView.h"
#include "CIFPopUpImageView.h"
#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "IImageEditorView.h"
#include "ui_Document.h"

#include "imaging/CIVector.h"
#include "widgets/FormattedNumberField.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Reads whichever of the two editor views is in use: the GL view through its framebuffer, the
// other through a widget grab. Both end up as RGB32, so later grabs compare on equal terms.
QImage shownPicture(CEWindowController& controller)
{
    if (controller.pictureView() == controller.editorGLView())
        return controller.editorGLView()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    return controller.editorView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Averages the absolute grey difference over the pixels, giving 0 to 255: if a quarter of them
// turn from black to white, the result is 63.75. A null image or unequal sizes give 0, so a check
// for "greater than" fails on grabs that cannot be compared.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

// Black and white stripes, so that a distortion shows wherever it acts.
PicturePtr stripes(QSize size)
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Eight black columns, then eight white: a 320-pixel-wide picture gets 20 black stripes.
    for (int x = 0; x < size.width(); x += 16)
        painter.fillRect(x, 0, 8, size.height(), Qt::black);
    painter.end();
    return Picture::fromImage(image);
}

// A window on the program's own catalogue.
struct CatalogueWindow {
    // Uses a default-constructed CIFMain where TestWindow uses the counting engine and its test
    // catalogues. The environment keeps ownership of the preferences, so declare it before this
    // window.
    explicit CatalogueWindow(WindowEnvironment& environment)
        : document(std::make_unique<CEDocument>(*environment.preferences))
    {
        auto window = std::make_unique<CEWindowController>(std::make_unique<CIFMain>(),
            environment.preferences.get(), environment.preferencesController.get());
        // Taken before the move, which leaves `window` empty; from then on the document holds the
        // controller.
        controller = window.get();
        document->addWindowController(std::move(window));
    }
    std::unique_ptr<CEDocument> document;
    CEWindowController* controller = nullptr;
};

// Selects an effect by a real click on its row. It returns void because the ASSERT macros need
// that, and a failed one leaves only this helper, not the calling test.
void clickEffect(CEWindowController& controller, const QString& identifier)
{
    CWizardTypeTableView* outline = controller.tableView();
    const QModelIndex row = controller.outlineModel().indexOfItem(identifier);
    ASSERT_TRUE(row.isValid()) << identifier.toStdString();
    // The click needs viewport coordinates, and a row scrolled out of sight has its rectangle
    // outside the viewport.
    outline->scrollTo(row);
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, outline->visualRect(row).center());
    ASSERT_EQ(controller.filterName(), identifier);
}

// Gives the first visible pop-up window, or null when none is visible, so the test can wait on it
// both for opening and for closing.
CIFBorderlessWindow* openPopUp()
{
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CIFBorderlessWindow*>(shown); window && window->isVisible())
            return window;
    return nullptr;
}

class PictureInputsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override { CIFContentLibrary::forgetProcessStateForTesting(); }
    void TearDown() override { CIFContentLibrary::forgetProcessStateForTesting(); }
};

TEST_F(PictureInputsEndToEndTest, NewUserDragsACentreThenGivesAFilterATextureAndAPastedPicture)
{
    WindowEnvironment environment;
    CatalogueWindow window(environment);
    CEWindowController& controller = *window.controller;
    window.document->setImage(stripes(QSize(320, 240)));
    controller.setImage(window.document->image());
    controller.mainWindow()->resize(1180, 760);
    controller.mainWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.mainWindow()));

    // --- A filter with a centre: the centre follows a drag on the picture.
    clickEffect(controller, QStringLiteral("CITwirlDistortion"));
    ASSERT_EQ(controller.pointingMode(), pointingCenter);
    QCoreApplication::processEvents();
    // Grabbed with the twirl already chosen but its centre not yet moved, so the later difference
    // measures the drag and not the filter itself.
    const QImage untouched = shownPicture(controller);
    QWidget* view = controller.pictureView()->widget();
    const double scale = controller.pictureView()->getScaleFactor();
    // The scale is a divisor in the expected centre and the tolerance below.
    ASSERT_GT(scale, 0);
    // The view shows the picture's centre at its own centre; picture y grows upward.
    const QPoint middle = view->rect().center();
    // Widget y grows downward, so the drag starts left of and below the middle and ends right of
    // and above it.
    const QPoint start = middle + QPoint(-30, 20), end = middle + QPoint(60, -40);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    // The drag covers (90, -60) in five moves of (18, -12), the last landing exactly on `end`.
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(view, start + (end - start) * step / 5);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end);
    // The 320 x 240 picture has its centre at (160, 120). The drag ends 60 view pixels right and
    // 40 up, which the scale turns into picture units: at scale 2 the expected centre is (190,
    // 140), at 0.5 it is (280, 200).
    const QPointF expected = QPointF(160, 120) + QPointF(60, 40) / scale;
    // Two view pixels in picture units, plus one unit: 2 at scale 2, 5 at scale 0.5.
    const double tolerance = 2 / scale + 1;
    // Waits on x alone; the centre is then read afresh and its y checked once.
    QTRY_VERIFY(std::abs(controller.attributes()->value(QStringLiteral("inputCenter")).value<CIVector>().X()
                    - expected.x())
        < tolerance);
    const CIVector centre = controller.attributes()->value(QStringLiteral("inputCenter")).value<CIVector>();
    EXPECT_NEAR(centre.Y(), expected.y(), tolerance);
    // The panel's centre fields show it.
    int fieldsSeen = 0;
    for (auto* field : controller.ui().filterGeneratedControlsView->findChildren<FormattedNumberField*>()) {
        // A field's representedObject pairs the attribute key with the index of the vector
        // component it edits; fields of other attributes are passed over.
        const QVariantList key = field->property("representedObject").toList();
        if (key.size() != 2 || key[0] != QStringLiteral("inputCenter"))
            continue;
        ++fieldsSeen;
        // A field without a number counts as -1, far from the centre expected here, and so fails.
        // The margin of 0.5 leaves room for a rounded display.
        EXPECT_NEAR(field->number().value_or(-1), centre.valueAtIndex(key[1].toInt()), 0.5);
    }
    // One field for each coordinate; without this count the loop would also pass if it matched
    // nothing.
    EXPECT_EQ(fieldsSeen, 2);
    // The preview shows the twirl about the new centre.
    QTRY_VERIFY(meanDifference(untouched, shownPicture(controller)) > 2.0);

    // --- A filter with a second picture: a texture picked from its well's pop-up.
    clickEffect(controller, QStringLiteral("CIGlassDistortion"));
    CIFPopUpImageView* well = nullptr;
    // Matching on the parameter key singles out the texture's well from any other picture well in
    // the panel.
    for (auto* candidate : controller.ui().filterGeneratedControlsView->findChildren<CIFPopUpImageView*>())
        if (candidate->controlParameterKey() == QStringLiteral("inputTexture"))
            well = candidate;
    ASSERT_TRUE(well);
    ASSERT_TRUE(well->isVisible());
    QCoreApplication::processEvents();
    // The baseline is the glass effect with its initial texture, so the next comparison shows the
    // change of texture alone.
    const QImage firstTexture = shownPicture(controller);
    QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, well->rect().center());
    QTRY_VERIFY(openPopUp());
    CIFImageGridView* grid = openPopUp()->findChild<CIFImageGridView*>();
    ASSERT_TRUE(grid);
    // More than three pictures are needed because index 3, the fourth, is clicked next.
    ASSERT_GT(well->fullImages().size(), 3);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->rectForImageAtIndex(3).center().toPoint());
    const PicturePtr picked = well->fullImages().value(3);
    QTRY_VERIFY(controller.attributes()->value(QStringLiteral("inputTexture")).value<PicturePtr>() == picked);
    EXPECT_EQ(well->image(), picked);
    QTRY_VERIFY(!openPopUp()); // the pop-up fades out after the pick
    QTRY_VERIFY(meanDifference(firstTexture, shownPicture(controller)) > 1.0);

    // --- Then a picture pasted into the well.
    const QImage withPicked = shownPicture(controller);
    QImage noise(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixel(x, y, ((x * 37 + y * 91) % 7 < 3) ? 0xff000000 : 0xffffffff);
    auto* data = new QMimeData;
    data->setImageData(noise);
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::keyClick(well, Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY(well->image() != picked);
    // The 64 x 64 size identifies the pasted picture; the wait above only shows that the picked
    // one is gone.
    EXPECT_EQ(bitmapOf(well->image()).size(), QSize(64, 64));
    EXPECT_EQ(
        controller.attributes()->value(QStringLiteral("inputTexture")).value<PicturePtr>(), well->image());
    QTRY_VERIFY(meanDifference(withPicked, shownPicture(controller)) > 1.0);
}

} // namespace
