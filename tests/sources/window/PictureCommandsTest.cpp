// The picture commands of the window: quarter turns and mirrors of the whole picture as one
// undo step each, Copy and Paste through the clipboard, and the zoom commands and slider.
#include "WindowTestSupport.h"

#include "CEPictCatalog.h"
#include "IImageEditorView.h"
#include "ui_Document.h"
#include "widgets/FormattedNumberField.h"
#include "foundation/UndoManager.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QSlider>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// A picture whose every pixel differs from its neighbours, so that any turn or mirror shows.
QImage patterned(QSize size, int dotsPerInch = 72)
{
    // At 40 x 30 the largest values are 39 * 5 = 195 and 29 * 7 = 203, so red rises strictly with
    // x and green with y and neither wraps. Alpha stays 255, so no colour is lost to
    // premultiplying on the way through a file format.
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x * 5, y * 7, (x * y) % 256, 255));
    // QImage keeps resolution in dots per metre, and an inch is 0.0254 m: 72 dots per inch become
    // 2835 and 144 become 5669 after rounding.
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// QImage's == is false for images of different formats whatever their pixels, so both sides of a
// pixel comparison are brought to this one format first.
QImage asRgba(const QImage& image) { return image.convertToFormat(QImage::Format_RGBA8888); }

// One page filled with one colour, `points` in size.
QByteArray pdfPage(QSizeF points, QColor color)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, which lets the fill below use the page
    // size in points as it stands.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    // With margins left in place the painter's origin would be inset and the fill would not start
    // at the corner of the page.
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.fillRect(QRectF(QPointF(), points), color);
    // Ending the painter completes the PDF in the buffer, so it has to come before the bytes are
    // returned.
    painter.end();
    return bytes;
}

class PictureCommandsTest : public ::testing::Test {
protected:
    // Each test starts with a 40 x 30 picture that went through PNG data, as a picture from a file
    // would. The sides differ in length, so a quarter turn already shows in the size: 40 x 30
    // becomes 30 x 40.
    void SetUp() override
    {
        window = std::make_unique<TestWindow>(environment);
        controller = window->controller;
        document = window->document.get();
        original = patterned(QSize(40, 30));
        usePicture(Picture::fromData(encoded(original, "PNG")));
        undo = document->undoManager();
        // A test body runs several commands without going back to the event loop. Grouping by
        // event would join them into one undo step, and the step counts below would no longer
        // hold.
        undo->setGroupsByEvent(false);
    }

    // The picture goes to the document and to the window's controller, because the tests compare
    // the two. The assertion on a null picture leaves this helper alone; the calling test runs on.
    void usePicture(const PicturePtr& picture)
    {
        ASSERT_TRUE(picture);
        document->setImage(picture);
        controller->setImage(picture);
    }

    QImage shown() const { return asRgba(bitmapOf(document->image())); }

    // Declared before the window, so it is destroyed after the window that was built on it.
    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
    CEWindowController* controller = nullptr;
    CEDocument* document = nullptr;
    UndoManager* undo = nullptr;
    QImage original;
};

TEST_F(PictureCommandsTest, ThePreferredTurnLaysTheCatalogsPictureOnAfresh)
{
    // A frame of the catalog on, turned by itself: the preferred turn of the picture lays
    // the catalog's frame on again, unturned, for the turned picture.
    QComboBox* categories = controller->ui().borderPopUpButton;
    // findData gives -1 when the entry is missing, which the assertion below catches before the
    // index is used.
    const int frames = categories->findData(QStringLiteral("Frames"));
    ASSERT_GE(frames, 0);
    categories->setCurrentIndex(frames);
    // Setting the index from code does not emit activated, which QComboBox keeps for a choice by
    // the user, so the test emits it itself.
    emit categories->activated(frames);
    controller->maskCatalogMatrix()->selectCell(0, 0);
    controller->maskImageButton(true);
    const QString cell = document->maskFullName();
    ASSERT_FALSE(cell.isEmpty());
    const QSizeF unturned = document->maskImage()->size();
    // The argument 1 turns the frame and leaves the picture alone. The state goes from 0 to 4, so
    // the 0 expected after the next turn proves that the frame was laid on anew.
    controller->rotateRight(1);
    ASSERT_EQ(document->maskTransformState(), 4);

    controller->rotate();
    EXPECT_EQ(shown().size(), original.size().transposed());
    ASSERT_TRUE(document->maskImage());
    EXPECT_TRUE(document->maskIsFrame());
    EXPECT_EQ(document->maskFullName(), cell);
    EXPECT_EQ(document->maskTransformState(), 0);
    EXPECT_EQ(document->maskImage()->size(), unturned);
    EXPECT_TRUE(controller->isBorderMarginKindNormal());

    // With the mask button off, the catalog's picture stays off.
    controller->maskImageButton(false);
    ASSERT_FALSE(document->maskImage());
    controller->rotate();
    // This is the second quarter turn of the picture: 40 x 30 became 30 x 40 and is now 40 x 30
    // again.
    EXPECT_EQ(shown().size(), original.size());
    EXPECT_FALSE(document->maskImage());
}

TEST_F(PictureCommandsTest, TurnsAndMirrorsAreSingleStepsThatUndoPixelForPixel)
{
    const QImage before = shown();
    controller->rotateRight();
    EXPECT_EQ(shown(), asRgba(before.transformed(QTransform().rotate(90))));
    EXPECT_EQ(controller->srcImage(), document->image());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Rotate Right"));
    // Three more turns make four, 360 degrees in all, so the pixels must equal the start exactly.
    // The undo stack still holds four separate steps.
    for (int turn = 0; turn < 3; ++turn)
        controller->rotateRight();
    EXPECT_EQ(shown(), before);

    controller->rotateLeft();
    EXPECT_EQ(shown(), asRgba(before.transformed(QTransform().rotate(-90))));
    controller->flipHorizontally();
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Flip Horizontally"));
    const QImage flipped = shown();
    EXPECT_EQ(flipped, asRgba(before.transformed(QTransform().rotate(-90)).mirrored(true, false)));
    controller->flipVertically();
    EXPECT_EQ(shown(), asRgba(flipped.mirrored(false, true)));

    // Seven steps: each undo takes back exactly one, the window following the picture.
    for (int step = 0; step < 3; ++step)
        undo->undo();
    // The three undos took back the vertical mirror, the horizontal mirror and the left turn. What
    // is left are four right turns, which look like the start.
    EXPECT_EQ(shown(), before);
    undo->undo();
    // With the fourth right turn undone, three remain: 270 degrees to the right is the same
    // picture as 90 degrees to the left.
    EXPECT_EQ(shown(), asRgba(before.transformed(QTransform().rotate(-90))));
    EXPECT_EQ(controller->srcImage(), document->image());
    for (int step = 0; step < 3; ++step)
        undo->undo();
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(undo->canUndo());
    for (int step = 0; step < 6; ++step)
        undo->redo();
    // Six of the seven steps are redone: four right turns, the left turn and the horizontal
    // mirror. The vertical mirror stays undone, which gives the picture saved in `flipped`.
    EXPECT_EQ(shown(), flipped);
    EXPECT_EQ(controller->srcImage(), document->image());
}

TEST_F(PictureCommandsTest, AWholePictureTurnClearsTheSelectionAndTheCropEntry)
{
    controller->pictureView()->setSelection(QRectF(5, 5, 10, 10));
    controller->rememberParameters(QStringLiteral("Crop"), QRectF(5, 5, 10, 10));
    // The turn makes the picture 30 x 40, so a rectangle measured on the 40 x 30 picture would
    // cover other pixels. Both the live selection and the remembered crop rectangle have to go.
    controller->rotateLeft();
    EXPECT_FALSE(controller->pictureView()->isSelected());
    EXPECT_FALSE(controller->rememberedParameters(QStringLiteral("Crop")).isValid());
}

TEST_F(PictureCommandsTest, CropFieldsAndProportionsSetTheSelection)
{
    usePicture(filledPicture(QSize(1000, 800), Qt::gray));
    Ui::Document& ui = controller->ui();
    struct Case {
        const char* field;
        QRectF typed;
        int ratioTag; // -1: the field is the sender
        QRectF selected;
    };
    // A negative x becomes 0, and x = 1000, already past the last column, falls back to 0 with its
    // width kept. Sizes are cut at the edge: 300 + 800 passes 1000, so the width is 700, and 700 +
    // 200 passes 800, so the height is 100. For 16:9, 400 wide gives 225 high; around the centre y
    // = 100 the top would be -12.5 and is moved to 0. The square of 2000 shrinks to the picture's
    // height of 800.
    const Case cases[] = {
        { "textFieldCropX", { -5, 0, 1200, 100 }, -1, { 0, 0, 1000, 100 } },
        { "textFieldCropX", { 1000, 0, 100, 100 }, -1, { 0, 0, 100, 100 } },
        { "textFieldCropX", { 950, 0, 100, 100 }, -1, { 950, 0, 50, 100 } },
        { "textFieldCropW", { 300, 0, 600, 100 }, -1, { 300, 0, 600, 100 } },
        { "textFieldCropW", { 300, 0, 800, 100 }, -1, { 300, 0, 700, 100 } },
        { "textFieldCropH", { 0, 700, 100, 200 }, -1, { 0, 700, 100, 100 } },
        { "", { 0, 50, 400, 100 }, 4, { 0, 0, 400, 225 } }, // 16:9 keeps the centre
        { "", { 0, 0, 2000, 100 }, 1, { 0, 0, 800, 800 } }, // too tall: scaled to fit
        { "", { 10, 20, 30, 40 }, 0, { 10, 20, 30, 40 } }, // free: sent as typed
    };
    for (const Case& c : cases) {
        ui.textFieldCropX->setDoubleValue(c.typed.x());
        ui.textFieldCropY->setDoubleValue(c.typed.y());
        ui.textFieldCropW->setDoubleValue(c.typed.width());
        ui.textFieldCropH->setDoubleValue(c.typed.height());
        // The controller tells the cases apart by the sender: the pop-up for a proportion, or the
        // field that was edited, found here by its object name.
        QObject* sender = ui.cropPopUpButton;
        if (c.ratioTag < 0)
            sender = controller->window()->findChild<QObject*>(QLatin1String(c.field));
        else
            ui.cropPopUpButton->setCurrentIndex(ui.cropPopUpButton->findData(c.ratioTag));
        controller->changeCropControl(sender);
        const QRectF selected = controller->pictureView()->getSelection();
        EXPECT_NEAR(selected.x(), c.selected.x(), 1e-6) << c.field << " " << c.ratioTag;
        EXPECT_NEAR(selected.y(), c.selected.y(), 1e-6) << c.field << " " << c.ratioTag;
        EXPECT_NEAR(selected.width(), c.selected.width(), 1e-6) << c.field << " " << c.ratioTag;
        EXPECT_NEAR(selected.height(), c.selected.height(), 1e-6) << c.field << " " << c.ratioTag;
    }
}

TEST_F(PictureCommandsTest, OnlyTheFrameOnlyMirrorMirrorsTheFramesMarginKinds)
{
    const BorderGeometry::MarginKinds normal = controller->borderMarginKinds();
    controller->flipHorizontally();
    controller->flipVertically();
    EXPECT_EQ(controller->borderMarginKinds(), normal);
    // One mirror is enough here, since the check asks for a change in the kinds and not for a
    // particular result.
    controller->flipHorizontally(1);
    EXPECT_NE(controller->borderMarginKinds(), normal);
}

TEST_F(PictureCommandsTest, CopyAndPasteRoundTripKeepsPixelsSizeAndResolution)
{
    // 144 dots per inch is twice 72, hence the factor of 2 in each direction that must survive the
    // clipboard.
    usePicture(Picture::fromData(encoded(patterned(QSize(40, 30), 144), "PNG")));
    document->setDPIFactor(QSizeF(2, 2)); // as opening the file sets it
    const QImage before = shown();
    controller->copy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/tiff")));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/png")));
    EXPECT_GE(data->formats().size(), 3); // the live-link record beside them
    EXPECT_EQ(Picture::fromData(data->data(QStringLiteral("image/tiff")))->dpiFactor(), QSizeF(2, 2));

    // A picture of another size and factor takes the place of the copied one, so a paste that did
    // nothing would show. Clearing the undo stack leaves the paste as the one step to undo.
    usePicture(filledPicture(QSize(10, 10), Qt::blue));
    document->setDPIFactor(QSizeF(1, 1));
    undo->removeAllActions();
    controller->paste();
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(document->dpiFactor(), QSizeF(2, 2));
    EXPECT_EQ(controller->srcImage(), document->image());
    undo->undo();
    EXPECT_EQ(shown().size(), QSize(10, 10));
    undo->redo();
    EXPECT_EQ(shown(), before);
}

TEST_F(PictureCommandsTest, PastePrefersPdfAndTrustsANamedFileAlone)
{
    auto both = std::make_unique<QMimeData>();
    both->setData(QStringLiteral("image/tiff"), encoded(filledPicture(QSize(8, 8), Qt::blue)->renderedImage(), "TIFF"));
    both->setData(QStringLiteral("application/pdf"), pdfPage(QSizeF(20, 10), Qt::red));
    // The clipboard takes ownership of the data, so the unique_ptr has to let go of it.
    QGuiApplication::clipboard()->setMimeData(both.release());
    ASSERT_TRUE(controller->paste2());
    const QImage pasted = shown();
    ASSERT_FALSE(pasted.isNull());
    // The two flavours are told apart by shape and colour: the TIFF is square and blue, the PDF
    // twice as wide as high and red. The ratio has a tolerance because the pixel size of the
    // rendered page is not fixed here.
    EXPECT_NEAR(double(pasted.width()) / pasted.height(), 2.0, 0.1);
    EXPECT_GT(qRed(pasted.pixel(pasted.width() / 2, pasted.height() / 2)), 200);

    // Pasting while the generators are shown takes the window to the filters first.
    controller->copy();
    controller->includeGenerators();
    ASSERT_TRUE(controller->isGeneratorMode());
    controller->paste();
    EXPECT_FALSE(controller->isGeneratorMode());
    EXPECT_EQ(shown(), pasted);

    // A file that is no picture, beside good picture data, pastes nothing.
    QTemporaryFile text;
    ASSERT_TRUE(text.open());
    text.write("not a picture");
    // The file is read through its path, so the text must have left the write buffer before the
    // paste.
    text.flush();
    auto named = std::make_unique<QMimeData>();
    named->setUrls({ QUrl::fromLocalFile(text.fileName()) });
    named->setData(QStringLiteral("image/png"), encoded(original, "PNG"));
    QGuiApplication::clipboard()->setMimeData(named.release());
    const PicturePtr kept = document->image();
    EXPECT_FALSE(controller->paste2());
    EXPECT_EQ(document->image(), kept);
}

TEST_F(PictureCommandsTest, ZoomCommandsAndSliderMoveTheFactorAndTurnFitOff)
{
    QSlider* slider = controller->scaleSlider();
    ASSERT_TRUE(slider);
    IImageEditorView* view = controller->pictureView();
    slider->setValue(1000);
    // Position v above 0 gives the factor 1 + v * 7 / 300, so 1000 gives about 24.33; below 0 it
    // is the reciprocal, about 0.041 at -1000. At 0 the factor is 1.
    EXPECT_NEAR(view->getScaleFactor(), 1 + 1000 * 7 / 300.0, 1e-9);
    EXPECT_FALSE(controller->isFitToPage());
    slider->setValue(-1000);
    EXPECT_NEAR(view->getScaleFactor(), 1 / (1 + 1000 * 7 / 300.0), 1e-9);

    controller->zoomToActualSize();
    EXPECT_DOUBLE_EQ(view->getScaleFactor(), 1.0);
    EXPECT_EQ(slider->value(), 0);

    // The command step is the whole part of (width + height) x 0.009: none below 112.
    struct Case {
        QSize size;
        int step;
    };
    // 111 * 0.009 = 0.999 gives no step, 112 * 0.009 = 1.008 gives 1, and 2000 * 0.009 gives 18.
    for (const Case& c : { Case { QSize(60, 51), 0 }, Case { QSize(60, 52), 1 }, Case { QSize(1000, 1000), 18 } }) {
        usePicture(filledPicture(c.size, Qt::gray));
        controller->zoomToActualSize();
        controller->zoomIn();
        EXPECT_EQ(slider->value(), c.step) << c.size.width() << "x" << c.size.height();
        // Two steps out from +18 pass 0 and end at -18, so both directions use the same step.
        controller->zoomOut();
        controller->zoomOut();
        EXPECT_EQ(slider->value(), -c.step);
    }
    // A pinch past the slider's end zooms past it.
    slider->setValue(990);
    controller->zoom(50);
    EXPECT_EQ(slider->value(), 1000);
    // 990 + 50 = 1040 goes into the formula uncut, about 25.27, while the slider stops at its
    // maximum of 1000.
    EXPECT_NEAR(view->getScaleFactor(), 1 + 1040 * 7 / 300.0, 1e-9);
}

} // namespace
