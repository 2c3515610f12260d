/*
 * Checks the 2-D picture view by painting it into an image and comparing single pixels, and by
 * sending it zoom, wheel, magnify, rotate and selection input. A fixture wires the view to a fake
 * document, controller and preferences; the tests change those fakes directly, then read back the
 * view's state, its pixels or the calls the controller recorded. Picture coordinates grow upwards
 * and widget rows downwards, so at zoom 1 a rectangle's rows are the picture height minus its y
 * values. The picture has to be in the document before the zoom is set, because setting the zoom
 * sizes the widget.
 */
#include "CEImageEditorView.h"
#include "EditorNotifications.h"
#include "EditorTestSupport.h"
#include "FakeEditorDocument.h"
#include "FakeWindowController.h"

#include "foundation/NotificationCenter.h"
#include "imaging/CIImage.h"

#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

const QColor background(40, 40, 40);
const QColor grey(200, 200, 200);
// Grey 0.3 at half opacity over a colour c: 0.5 · c + 0.5 · 76.5.
QColor shaded(const QColor& c)
{
    // The last 0.5 turns the truncation of int() into rounding for these non-negative values: 200
    // gives 138.75 and so 138, 40 gives 58.75 and so 58.
    const auto half = [](int v) { return int(v * 0.5 + 38.25 + 0.5); };
    return QColor(half(c.red()), half(c.green()), half(c.blue()));
}

// GoogleTest builds a new fixture for each test, so a zoom, selection or recorded call never
// carries over from one test to the next.
class EditorView2D : public ::testing::Test {
protected:
    void SetUp() override
    {
        preferences.background = background;
        view.setDocument(&document);
        view.setEditorController(&controller);
        view.setPreferences(&preferences);
    }

    // The order matters: the document's picture is a plain field, and the setScaleFactor call
    // after it is what makes the view take its size from that picture. It also posts a zoom
    // notification, even when the zoom stays at 1.0.
    void showPicture(const QImage& image, double zoom = 1.0)
    {
        document.srcImageValue = pictureOf(image);
        view.setScaleFactor(zoom);
    }

    // The view is declared last and so destroyed first, while the three objects it was given
    // pointers to still exist.
    FakeEditorDocument document;
    FakeWindowController controller;
    FakeEditorPreferences preferences;
    CEImageEditorView view;
};

TEST_F(EditorView2D, WithoutAPictureDrawsNothingAtAll)
{
    view.resize(50, 40);
    const QImage pixels = paintedPixels(view);
    // Magenta is neither the background colour nor a picture colour, so finding it shows that not
    // even the background was painted.
    EXPECT_PIXEL(pixels, 0, 0, QColor(255, 0, 255));
    EXPECT_PIXEL(pixels, 25, 20, QColor(255, 0, 255));
}

TEST_F(EditorView2D, DrawsThePictureUprightAndCentredOnTheBackground)
{
    showPicture(quadrantImage(40, 30));
    // Resizing comes after showPicture, which has just sized the widget to 40 × 30. Centring then
    // leaves (100 − 40) / 2 = 30 points at each side and (80 − 30) / 2 = 25 above and below.
    view.resize(100, 80);
    view.adobtPositionToCenter(); // the picture's origin at (30, 25), y upwards
    const QImage pixels = paintedPixels(view);
    EXPECT_PIXEL(pixels, 31, 26, QColor(255, 0, 0)); // its top-left quarter at the top left
    EXPECT_PIXEL(pixels, 68, 26, QColor(0, 255, 0));
    EXPECT_PIXEL(pixels, 31, 53, QColor(0, 0, 255));
    EXPECT_PIXEL(pixels, 68, 53, QColor(255, 255, 0));
    // The picture fills columns 30-69 and rows 25-54, so column 29 and row 56 lie just outside it.
    EXPECT_PIXEL(pixels, 29, 40, background);
    EXPECT_PIXEL(pixels, 50, 56, background);
    EXPECT_EQ(view.boundsOrigin(), QPointF(-30, -25));
}

TEST_F(EditorView2D, ZoomedPixelsStaySharp)
{
    // At zoom 4 the white pixel covers widget columns and rows 0-3. Smoothing would mix white and
    // black on both sides of that border, which is why (3, 3), (4, 0) and (3, 4) are read.
    QImage image = solidImage(4, 2, Qt::black);
    image.setPixelColor(0, 0, Qt::white);
    showPicture(image, 4);
    EXPECT_EQ(view.size(), QSize(16, 8)); // the frame is the zoomed picture
    const QImage pixels = paintedPixels(view);
    for (const QPoint p : { QPoint(0, 0), QPoint(3, 3), QPoint(0, 3) })
        EXPECT_PIXEL(pixels, p.x(), p.y(), QColor(Qt::white));
    EXPECT_PIXEL(pixels, 4, 0, QColor(Qt::black));
    EXPECT_PIXEL(pixels, 3, 4, QColor(Qt::black));
}

TEST_F(EditorView2D, ShadesOutsideTheSelectionAndOutlinesItJustInside)
{
    showPicture(solidImage(40, 30, grey));
    // The rows come from the flip: y 5 to 15 in a picture 30 high gives 30 − 15 = 15 up to, but
    // not including, 30 − 5 = 25.
    view.setSelection(QRectF(10, 5, 20, 10)); // widget columns 10-29, rows 15-24
    const QImage pixels = paintedPixels(view);
    EXPECT_PIXEL(pixels, 20, 20, grey);
    EXPECT_PIXEL(pixels, 2, 2, shaded(grey));
    EXPECT_PIXEL(pixels, 35, 20, shaded(grey));
    EXPECT_PIXEL(pixels, 20, 27, shaded(grey));
    // 1.5 points of white at 0.9 inside the edge: one whole pixel, then half of the next.
    const QColor outline(250, 250, 250);
    // White at 0.9 over grey 200 is 0.9 · 255 + 0.1 · 200 = 249.5, rounded to 250. The four points
    // are the outermost selected column or row on each side.
    EXPECT_PIXEL(pixels, 10, 20, outline);
    EXPECT_PIXEL(pixels, 29, 20, outline);
    EXPECT_PIXEL(pixels, 20, 15, outline);
    EXPECT_PIXEL(pixels, 20, 24, outline);
    // The half-covered pixel gets white at 0.45: 0.45 · 255 + 0.55 · 200 = 224.75, rounded to 225.
    EXPECT_PIXEL(pixels, 11, 20, QColor(225, 225, 225));
    EXPECT_PIXEL(pixels, 12, 20, grey);
    EXPECT_PIXEL(pixels, 9, 20, shaded(grey));
}

TEST_F(EditorView2D, OutlineAndMarkersKeepTheirScreenSizeAtZoomFour)
{
    showPicture(solidImage(40, 30, grey), 4);
    // The rows are 60-99 in a widget 120 high, so row 70 crosses the outline well away from the
    // marker in row 80.
    view.setSelection(QRectF(10, 5, 20, 10)); // widget columns 40-119
    controller.isMultiPointsValue = true;
    controller.multiPointsValue = { { QStringLiteral("inputPoint0"), QPointF(20, 10) } }; // widget (80, 80)
    view.setMouseOver(true);
    const QImage pixels = paintedPixels(view);
    // The outline is 0.375 picture units: 1.5 screen pixels.
    EXPECT_PIXEL(pixels, 40, 70, QColor(250, 250, 250));
    EXPECT_PIXEL(pixels, 41, 70, QColor(225, 225, 225));
    EXPECT_PIXEL(pixels, 42, 70, grey);
    // White cross through the pixel centre (80.5, 80.5), arms of 8 screen points, with a black
    // copy one point down and to the left.
    EXPECT_PIXEL(pixels, 87, 80, QColor(Qt::white));
    // The arms run from 72.5 to 88.5, so columns 73 and 87 are white and column 91 is clear.
    EXPECT_PIXEL(pixels, 73, 80, QColor(Qt::white));
    EXPECT_PIXEL(pixels, 80, 74, QColor(Qt::white));
    EXPECT_PIXEL(pixels, 86, 81, QColor(Qt::black));
    // The black copy's upright is in column 79, one to the left of the white one in column 80.
    EXPECT_PIXEL(pixels, 79, 86, QColor(Qt::black));
    EXPECT_PIXEL(pixels, 84, 78, QColor(Qt::white)); // the 8-point square's right side
    EXPECT_PIXEL(pixels, 91, 80, grey); // past the arm's end
    EXPECT_PIXEL(pixels, 82, 78, grey); // inside the square

    // Each condition is tried alone: the pointer is put back over the view before the effect is
    // hidden, so the second check cannot pass merely because the pointer is away.
    view.setMouseOver(false);
    EXPECT_PIXEL(paintedPixels(view), 87, 80, grey);
    view.setMouseOver(true);
    controller.hideFilterEffect = true;
    EXPECT_PIXEL(paintedPixels(view), 87, 80, grey);
}

TEST_F(EditorView2D, FramedPictureShowsOnlyInsideTheOpening)
{
    showPicture(solidImage(40, 30, grey));
    document.mask = pictureOf(solidImage(40, 30, Qt::white));
    document.maskIsFrameValue = true;
    document.maskFilter = pictureOf(ringImage(40, 30, 2, QColor(0, 160, 0)));
    controller.borderLimitRectValue = QRectF(10, 5, 20, 20); // widget columns 10-29, rows 5-24
    controller.isMultiPointsValue = true;
    // This marker would lie at widget (20, 15), and its arm would cross (24, 15), the pixel read
    // at the end. The pointer is over the view, so it is the frame that keeps the marker away.
    controller.multiPointsValue = { { QStringLiteral("inputPoint0"), QPointF(20, 15) } };
    view.setMouseOver(true);
    view.setSelection(QRectF(12, 8, 8, 8)); // widget columns 12-19, rows 14-21

    const QImage pixels = paintedPixels(view);
    EXPECT_PIXEL(pixels, 15, 17, grey);
    // Column 27 is inside the opening but outside the selection, so the picture is visible there
    // and shaded.
    EXPECT_PIXEL(pixels, 27, 20, shaded(grey));
    // Outside the opening the background shows, shaded: only the picture is clipped.
    EXPECT_PIXEL(pixels, 35, 15, shaded(background));
    EXPECT_PIXEL(pixels, 5, 27, shaded(background));
    // The frame itself is drawn over everything, unclipped.
    EXPECT_PIXEL(pixels, 0, 15, QColor(0, 160, 0));
    EXPECT_PIXEL(pixels, 39, 29, QColor(0, 160, 0));
    // No markers while a frame is laid over the picture.
    EXPECT_PIXEL(pixels, 24, 15, shaded(grey));
}

TEST_F(EditorView2D, FrameIsInsetAndCastsItsShadow)
{
    showPicture(solidImage(40, 30, grey));
    document.mask = pictureOf(solidImage(40, 30, Qt::white));
    document.maskIsFrameValue = true;
    document.maskFilter = pictureOf(ringImage(40, 30, 2, QColor(0, 160, 0)));
    controller.borderLimitRectValue = QRectF(0, 0, 40, 30);
    document.borderInsetValue = 0.2; // dx = 0.25 · 40 · 0.2 = 2, dy = 1.5
    // The inset moves the frame's left edge from column 0 to column 2 and leaves the picture
    // visible in the columns it gave up.
    EXPECT_PIXEL(paintedPixels(view), 2, 15, QColor(0, 160, 0));
    EXPECT_PIXEL(paintedPixels(view), 0, 15, grey);

    // A shadow half as dark as black, behind the frame.
    document.borderInsetValue = 0;
    document.borderDropShadowValue = true;
    document.maskShadowCI = CIImage::imageWithColor(CIColor(0, 0, 0, 0.5))->imageByCroppingToRect(QRectF(0, 0, 40, 30));
    // The point (20, 15) is inside the ring's hole, so the frame does not hide the result: half of
    // grey 200 under half-opaque black is 100.
    EXPECT_PIXEL(paintedPixels(view), 20, 15, QColor(100, 100, 100));
    document.frameIsBorderValue = true; // a bitmap border casts none
    EXPECT_PIXEL(paintedPixels(view), 20, 15, grey);
}

TEST_F(EditorView2D, ZoomIsClampedAndEveryChangeIsAnnouncedByTheView)
{
    QObject observer;
    QList<QObject*> senders;
    // With nullptr as the sender filter, notifications from any object arrive, so one posted by
    // something other than the view would show up in the list.
    NotificationCenter::defaultCenter().addObserver(&observer, EditorNotifications::scaleFactorDidChange, nullptr,
                                                    [&](const Notification& n) { senders << n.sender; });
    showPicture(solidImage(40, 30, grey));
    view.setScaleFactor(0.001);
    EXPECT_EQ(view.getScaleFactor(), 0.02);
    view.setScaleFactor(100);
    EXPECT_EQ(view.getScaleFactor(), 80.0);
    // One entry comes from showPicture and one from each of the two clamped calls.
    EXPECT_EQ(senders, (QList<QObject*> { &view, &view, &view }));

    view.setScaleFromSlider(300); // the fake controller's slider maximum is 300
    EXPECT_DOUBLE_EQ(view.getScaleFactor(), 8.0);
    EXPECT_EQ(view.sliderValueForScale(), 300);
    view.setScaleFromSlider(0);
    EXPECT_DOUBLE_EQ(view.getScaleFactor(), 1.0);
    EXPECT_EQ(view.convertSize(QSizeF(3, 4)), QSizeF(3, 4));
}

TEST_F(EditorView2D, IgnoresOutputImages)
{
    showPicture(solidImage(40, 30, grey));
    // Both overloads are called, with and without a rectangle. Neither may hand the red image to
    // the document or paint it.
    view.setOutputImage(CIImage::imageWithQImage(solidImage(4, 4, Qt::red)), QRectF(0, 0, 4, 4));
    view.setOutputImage(pictureOf(solidImage(4, 4, Qt::red)));
    EXPECT_EQ(document.output, nullptr);
    EXPECT_PIXEL(paintedPixels(view), 20, 15, grey);
}

QWheelEvent wheel(int notches)
{
    // Qt reports wheel angles in eighths of a degree, and 120 is one notch of a usual mouse wheel.
    // The pixel delta stays null, so only the angle carries the movement.
    return QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
}

TEST_F(EditorView2D, WheelZoomsOnlyWhenThePreferenceSaysSo)
{
    QWheelEvent up = wheel(1);
    view.scrollWheel(&up);
    EXPECT_FALSE(up.isAccepted()); // passed on to the scroll area
    EXPECT_EQ(view.getScaleFactor(), 1.0);

    preferences.zoomByScrollWheel = true;
    QWheelEvent noPicture = wheel(1);
    view.scrollWheel(&noPicture);
    EXPECT_TRUE(noPicture.isAccepted()); // consumed, with no effect
    EXPECT_EQ(view.getScaleFactor(), 1.0);
    EXPECT_TRUE(controller.calls.isEmpty());

    showPicture(solidImage(40, 30, grey));
    int notifications = 0;
    QObject observer;
    // Registered after showPicture, so the notification posted by that call is not counted.
    NotificationCenter::defaultCenter().addObserver(&observer, EditorNotifications::scaleFactorDidChange, &view,
                                                    [&](const Notification&) { ++notifications; });
    QWheelEvent again = wheel(1);
    view.scrollWheel(&again);
    EXPECT_DOUBLE_EQ(view.getScaleFactor(), 1.025);
    view.scrollWheel(&again);
    // The same notch now adds 0.2 instead of 0.025, because the zoom before it was already above
    // 1.
    EXPECT_DOUBLE_EQ(view.getScaleFactor(), 1.225);
    EXPECT_EQ(controller.calls.count(QStringLiteral("scrollWheelDidChange")), 2);
    EXPECT_EQ(controller.lastReportingView, &view);
    EXPECT_EQ(notifications, 4); // once by the zoom, once more after it
}

TEST_F(EditorView2D, MagnifyZoomsBySliderStepsOrResizesTheFrame)
{
    showPicture(solidImage(1000, 600, grey)); // (1000 + 600) / 400 = 4 positions a step
    view.magnifyWithEvent(0.1);
    EXPECT_EQ(controller.zoomSteps, 4);
    view.magnifyWithEvent(0);
    EXPECT_EQ(controller.zoomSteps, 0); // zero or less zooms out
    // 250 + 140 = 390, and 390 / 400 truncates to 0. The previous call left the same 0 behind, so
    // the count of three zoom calls at the end is what shows that this one reached the controller.
    showPicture(solidImage(250, 140, grey)); // below 400 points in all the step is 0
    view.magnifyWithEvent(0.1);
    EXPECT_EQ(controller.zoomSteps, 0);

    // A mask in the document turns the gesture from zooming into magnifying the frame. The amount
    // is added and then limited: 9.8 + 0.5 stops at 10, and 10 − 20 stops at 1.
    document.mask = pictureOf(solidImage(10, 10, Qt::white));
    controller.borderMagnifyFactorValue = 9.8;
    view.magnifyWithEvent(0.5);
    EXPECT_DOUBLE_EQ(controller.borderMagnifyFactorValue, 10.0);
    view.magnifyWithEvent(-20);
    EXPECT_DOUBLE_EQ(controller.borderMagnifyFactorValue, 1.0);
    EXPECT_EQ(controller.calls.count(QStringLiteral("zoom")), 3); // the zoom is left alone
}

TEST_F(EditorView2D, RotateGestureTurnsTheRightWayEveryThirtyDegrees)
{
    // The view adds up the angles, counter-clockwise positive, and a turn sets the sum back to 0.
    // 20 + 15 turns left, 31 turns left again, −25 is too little, and −65 gives a single right
    // turn although it is more than twice 30.
    view.beginGestureWithEvent();
    view.rotateWithEvent(20);
    EXPECT_TRUE(controller.calls.isEmpty());
    view.rotateWithEvent(15); // 35 counter-clockwise
    view.rotateWithEvent(31); // starts again from 0
    view.rotateWithEvent(-25);
    view.rotateWithEvent(-40); // −65 since the last turn
    EXPECT_EQ(controller.calls, (QStringList { "rotateLeft", "rotateLeft", "rotateRight" }));
    view.endGestureWithEvent();
    view.rotateWithEvent(-20);
    view.beginGestureWithEvent();
    view.rotateWithEvent(-20); // a new gesture forgets the last one's −20
    // Had the −20 been kept, the sum of −40 would have caused a fourth call.
    EXPECT_EQ(controller.calls.size(), 3);
}

TEST_F(EditorView2D, SelectionIsNormalisedAndMovedIntoThePicture)
{
    showPicture(solidImage(40, 30, grey));
    struct Case {
        QRectF stored, normalised;
        bool hFlipped, vFlipped;
    };
    // A negative size is turned round first: x 30 with width −20 spans 10 to 30. The rectangle is
    // then moved, so 35 + 10 = 45 goes back by 5 to x = 30. For a rectangle wider than the picture
    // the right edge wins: 5 + 50 = 55 goes back by 15 to x = −10.
    const Case cases[] = {
        { QRectF(10, 5, 20, 10), QRectF(10, 5, 20, 10), false, false },
        { QRectF(30, 15, -20, -10), QRectF(10, 5, 20, 10), true, true },
        { QRectF(-5, -3, 10, 10), QRectF(0, 0, 10, 10), false, false },
        { QRectF(35, 25, 10, 10), QRectF(30, 20, 10, 10), false, false },
        { QRectF(5, 0, 50, 10), QRectF(-10, 0, 50, 10), false, false }, // wider: moved, not shrunk
    };
    for (const Case& c : cases) {
        view.setSelection(c.stored);
        EXPECT_EQ(view.getSelection(), c.normalised) << c.stored.x() << ", " << c.stored.width();
        EXPECT_EQ(view.isSelectionHFlipped(), c.hFlipped);
        EXPECT_EQ(view.isSelectionVFlipped(), c.vFlipped);
        EXPECT_TRUE(view.isTouched());
        EXPECT_TRUE(view.isSelected());
    }
    view.setSelection(QRectF(1, 1, -1, -1)); // the 2-D view takes any rectangle
    EXPECT_TRUE(view.isTouched());
    // Cleared so that the exact comparison below sees just what setTouched(false) reports; that
    // call also empties the selection.
    controller.calls.clear();
    view.setTouched(false);
    EXPECT_FALSE(view.isTouched());
    EXPECT_FALSE(view.isSelected());
    EXPECT_EQ(view.getSelection(), QRectF(0, 0, 0, 0));
    EXPECT_EQ(controller.calls, QStringList { "selectionDidChange" });
    EXPECT_EQ(controller.lastReportingView, &view);
}

} // namespace
