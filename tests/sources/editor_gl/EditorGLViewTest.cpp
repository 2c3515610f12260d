/*
 * Draws a live OpenGL view, grabs its framebuffer and compares single pixels with colours known
 * from the test pictures. The fixture connects the view to a fake document, controller and
 * preferences; show() sets picture and zoom, grab() draws and captures, and atPicture() finds a
 * pixel through the view's own mapping. Picture points count upwards from the bottom left, widget
 * points downwards from the top left. Other tests put the view into a scroller container to check
 * panning and wheel zooming. A small widget near the end draws a tiled texture without the view,
 * to check the joins between tiles.
 */
#include "CECustomScrollerView.h"
#include "CEImageEditorGLView.h"
#include "FakeEditorDocument.h"
#include "EditorNotifications.h"
#include "FakeWindowController.h"
#include "GLTiledTexture.h"
#include "../editor/EditorTestSupport.h"

#include "foundation/NotificationCenter.h"
#include "imaging/CIImage.h"
#include "services/GLProbe.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QOpenGLVersionFunctionsFactory>
#include <QOpenGLWidget>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QColor background(40, 40, 40);
const QColor grey(200, 200, 200);
const QColor frameColour(0, 160, 0);
// The colour expected under the shading: half of each channel plus 38.25, with 0.5 added so that
// the cut to int rounds to nearest. For the grey of 200 this is 100 + 38.25 + 0.5 = 138.75, cut to
// 138.
QColor shaded(const QColor& c)
{
    const auto half = [](int v) { return int(v * 0.5 + 38.25 + 0.5); };
    return QColor(half(c.red()), half(c.green()), half(c.blue()));
}

// Waits for Qt's default timeout and returns false if the window is not exposed by then, so
// callers assert on the result.
bool waitForWindow(QWidget& widget)
{
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

// A framebuffer grab with probes in points, whatever the device pixel ratio.
class Framebuffer {
public:
    explicit Framebuffer(QImage image, double ratio)
        : image_(std::move(image))
        , ratio_(ratio)
    {
    }
    // The colour at a widget point (x to the right, y downwards).
    QColor at(double x, double y) const { return image_.pixelColor(int(x * ratio_), int(y * ratio_)); }
    const QImage& image() const { return image_; }

private:
    // Kept in device pixels. At a ratio of 2 the probe (5.5, 25.5) reads pixel (11, 51).
    QImage image_;
    double ratio_;
};

class EditorGLView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GLProbe::canUseOpenGL()) << "no OpenGL compatibility context on this display";
        // Set before the window is shown, so that the first paint already finds this colour.
        preferences.background = background;
        view.setDocument(&document);
        view.setEditorController(&controller);
        view.setPreferences(&preferences);
        view.resize(200, 150);
        ASSERT_TRUE(waitForWindow(view));
    }

    // Shows `image` as the current picture and the output at zoom `zoom`.
    void show(const QImage& image, double zoom = 1)
    {
        document.srcImageValue = pictureOf(image);
        // The document and the view's output get the same picture, so the size used for layout and
        // the pixels drawn agree.
        view.setOutputImage(document.srcImageValue);
        view.setScaleFactor(zoom);
    }

    // grabFramebuffer() renders before it reads, so changes made just before the call are in the
    // image.
    Framebuffer grab() { return Framebuffer(view.grabFramebuffer(), view.devicePixelRatioF()); }
    // The widget point of a picture point.
    QPointF widgetPoint(const QPointF& picture) const { return view.mapping().toWidget(picture); }
    // Uses the view's present origin and zoom, not those at the time of the grab. After a pan,
    // zoom or resize, take a new grab first, or the probe reads the wrong pixel.
    QColor atPicture(const Framebuffer& fb, const QPointF& picture) const
    {
        const QPointF p = widgetPoint(picture);
        return fb.at(p.x(), p.y());
    }
    // sendEvent() delivers at once, so the view has handled the event before the next grab. The
    // pointer enters at (5, 5), well away from the marker the tests look at.
    void pointerInside(bool inside)
    {
        if (inside) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(&view, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(&view, &leave);
        }
    }

    FakeEditorDocument document;
    FakeWindowController controller;
    FakeEditorPreferences preferences;
    CEImageEditorGLView view;
};

TEST_F(EditorGLView, DrawsTheOutputCentredAndUprightOnTheBackground)
{
    show(quadrantImage(40, 30));
    const Framebuffer fb = grab();
    EXPECT_EQ(fb.image().size(), view.size() * view.devicePixelRatioF());
    // The free space is split evenly: (200 − 40) / 2 = 80 and (150 − 30) / 2 = 60.
    EXPECT_EQ(view.lastOrigin(), QPointF(80, 60));
    EXPECT_PIXEL(fb.image(), 0, 0, background);
    // Coordinates ending in .5 address the middle of a picture pixel, so rounding cannot move the
    // probe onto a neighbour.
    const auto probe = [&](double x, double y) { return atPicture(fb, QPointF(x, y)); };
    EXPECT_TRUE(closeTo(probe(5.5, 25.5), QColor(255, 0, 0))) << describe(probe(5.5, 25.5)); // top left
    EXPECT_TRUE(closeTo(probe(35.5, 25.5), QColor(0, 255, 0)));
    EXPECT_TRUE(closeTo(probe(5.5, 5.5), QColor(0, 0, 255)));
    EXPECT_TRUE(closeTo(probe(35.5, 5.5), QColor(255, 255, 0)));
    // Two units beyond the left edge, and in the next check two above the top one, to see that the
    // picture does not spill over.
    EXPECT_TRUE(closeTo(probe(-2, 15), background));
    EXPECT_TRUE(closeTo(probe(20, 32), background));
}

TEST_F(EditorGLView, ShadesAroundTheSelectionInExactColours)
{
    show(solidImage(40, 30, grey));
    view.setSelection(QRectF(10, 5, 20, 10));
    const Framebuffer fb = grab();
    EXPECT_TRUE(closeTo(atPicture(fb, QPointF(20.5, 10.5)), grey));
    // The selection covers x 10 to 30 and y 5 to 15, so these points lie to its left, to its
    // right, below it and above it. The tolerance of one step leaves room for rounding in the
    // blending.
    for (const QPointF p : { QPointF(5.5, 10.5), QPointF(35.5, 10.5), QPointF(20.5, 2.5), QPointF(20.5, 25.5) })
        EXPECT_TRUE(closeTo(atPicture(fb, p), shaded(grey), 1)) << describe(atPicture(fb, p));
    EXPECT_TRUE(closeTo(atPicture(fb, QPointF(-3, 10)), background)); // the background is not shaded
    // The outline: one point of white at 0.9 along the selection's edge, over the shading or
    // the picture (at least 0.9 · 255 + 0.1 · 138).
    const auto brightest = [&](double x0, double x1, double y) {
        // The line may be drawn on either side of the edge, so the brighter of the two
        // neighbouring pixels counts.
        return std::max(atPicture(fb, QPointF(x0, y)).red(), atPicture(fb, QPointF(x1, y)).red());
    };
    // Over the shading the white gives 243.3 and over the plain grey 249.5, so a limit of 243
    // holds in both cases and is far above an edge without a line.
    EXPECT_GE(brightest(9.5, 10.5, 10.5), 243);
    EXPECT_GE(brightest(29.5, 30.5, 10.5), 243);

    view.setSelection(QRectF(10, 5, -1, 10)); // refused: the selection is cleared
    EXPECT_FALSE(view.isTouched());
    // With the selection gone the shading goes too: this point was darkened in the grab above and
    // is plain grey again.
    EXPECT_TRUE(closeTo(atPicture(grab(), QPointF(5.5, 10.5)), grey));
}

TEST_F(EditorGLView, MarkersKeepTheirSizeAtEveryZoomAndShowOnlyUnderThePointer)
{
    controller.isMultiPointsValue = true;
    controller.multiPointsValue = { { QStringLiteral("inputPoint0"), QPointF(20, 15) } };
    for (const double zoom : { 1.0, 4.0 }) {
        show(solidImage(40, 30, grey), zoom);
        // The point lies at the view point (100, 75) at both zooms: the marker's centre is the
        // pixel centre (100.5, 75.5), widget row 74; the white copy one point up and right.
        pointerInside(false);
        // This grab without the pointer comes first, so the black found later at the same pixel
        // must come from the marker. In the second round it also shows that leaving hides the
        // marker drawn in the first.
        Framebuffer fb = grab();
        EXPECT_TRUE(closeTo(fb.at(107, 74), grey)) << zoom;
        pointerInside(true);
        fb = grab();
        EXPECT_TRUE(closeTo(fb.at(107, 74), QColor(Qt::black))) << zoom << describe(fb.at(107, 74));
        EXPECT_TRUE(closeTo(fb.at(107, 73), QColor(Qt::white))) << zoom;
        // Seven points left of the centre, then six rows below it: the arms reach out in these
        // directions too. Beside the vertical arm at x = 100 the white copy shows at x = 101.
        EXPECT_TRUE(closeTo(fb.at(93, 74), QColor(Qt::black))) << zoom;
        EXPECT_TRUE(closeTo(fb.at(100, 80), QColor(Qt::black))) << zoom;
        EXPECT_TRUE(closeTo(fb.at(101, 80), QColor(Qt::white))) << zoom;
        EXPECT_TRUE(closeTo(fb.at(105, 74), QColor(Qt::white))) << zoom; // the white square's side
        EXPECT_TRUE(closeTo(fb.at(112, 74), grey)) << zoom; // beyond the 8-point arm
        EXPECT_TRUE(closeTo(fb.at(102, 72), grey)) << zoom; // inside the squares
    }
}

TEST_F(EditorGLView, FramedPictureShowsOnlyThroughTheOpening)
{
    show(solidImage(40, 30, grey));
    document.mask = pictureOf(solidImage(40, 30, Qt::white));
    document.maskIsFrameValue = true;
    document.maskCI = CIImage::imageWithQImage(ringImage(40, 30, 2, frameColour));
    // The opening covers x 5 to 35 and y 5 to 25. Widened by a point it still shows the picture at
    // x = 4.5, while x = 2.5 lies between the 2-unit ring and the opening and shows the
    // background.
    controller.borderMarginsValue = { 5, 5, 5, 5 };
    // The fakes were changed directly, without a call to the view, so the repaint is requested by
    // hand.
    view.update();
    const Framebuffer fb = grab();
    EXPECT_TRUE(closeTo(atPicture(fb, QPointF(20.5, 15.5)), grey));
    // The opening is 5 units in from each side, widened by about a point.
    EXPECT_TRUE(closeTo(atPicture(fb, QPointF(4.5, 15.5)), grey));
    EXPECT_TRUE(closeTo(atPicture(fb, QPointF(2.5, 15.5)), background));
    EXPECT_TRUE(closeTo(atPicture(fb, QPointF(37.5, 15.5)), background));
    EXPECT_TRUE(closeTo(atPicture(fb, QPointF(20.5, 27.5)), background));
    // The frame is drawn unclipped over it all.
    EXPECT_TRUE(closeTo(atPicture(fb, QPointF(0.5, 15.5)), frameColour));
    EXPECT_TRUE(closeTo(atPicture(fb, QPointF(20.5, 29.5)), frameColour));
}

TEST_F(EditorGLView, PanningAndZoomingDrawAgainWithoutRenderingTheEffectAgain)
{
    show(quadrantImage(400, 300), 1);
    grab();
    // The first grab has uploaded the picture, and the count taken here is the reference for the
    // redraws below.
    const int uploads = view.uploadCount();
    EXPECT_EQ(uploads, 1);
    view.setScaleFactor(3);
    grab();
    view.setOriginByPartPoint(QPointF(0, 1)); // the top-left corner
    const Framebuffer fb = grab();
    // Two redraws, one at another zoom and one at another origin, have made do with the texture
    // already uploaded.
    EXPECT_EQ(view.uploadCount(), uploads);
    EXPECT_TRUE(closeTo(fb.at(5, 5), QColor(255, 0, 0)));

    view.setOutputImage(CIImage::imageWithQImage(solidImage(400, 300, grey)), QRectF(0, 0, 400, 300));
    const Framebuffer changed = grab();
    // The new image has the same 400 × 300 size as the old one, so a comparison of sizes alone
    // would miss it and leave the old pixels on screen.
    EXPECT_EQ(view.uploadCount(), uploads + 1);
    EXPECT_TRUE(closeTo(changed.at(5, 5), grey));
}

TEST_F(EditorGLView, ScrollersPanTheView)
{
    CECustomScrollerView container;
    auto* glView = new CEImageEditorGLView;
    glView->setDocument(&document);
    container.setDocumentView(glView);
    container.resize(300, 200);
    ASSERT_TRUE(waitForWindow(container));
    document.srcImageValue = pictureOf(quadrantImage(400, 300));
    glView->setOutputImage(document.srcImageValue);
    glView->setScaleFactor(2);
    // At zoom 2 the picture measures 800 × 600 points in a container of 300 × 200, so it overflows
    // on both axes.
    EXPECT_TRUE(container.hasHorizontalScroller());
    EXPECT_TRUE(container.hasVerticalScroller());
    container.verticalScroller()->setValue(0);
    // triggerAction() emits actionTriggered, as a user's drag does, which setValue() alone does
    // not. The value is set first, so the new position is in place when the signal arrives.
    container.verticalScroller()->triggerAction(QAbstractSlider::SliderMove); // to the top
    container.horizontalScroller()->setValue(CECustomScrollerView::partRange);
    container.horizontalScroller()->triggerAction(QAbstractSlider::SliderMove); // to the right
    EXPECT_EQ(glView->originPartPoint(), QPointF(1, 0));
    const Framebuffer fb(glView->grabFramebuffer(), glView->devicePixelRatioF());
    EXPECT_TRUE(closeTo(fb.at(glView->width() - 5, 5), QColor(0, 255, 0))); // the top-right quarter
}

TEST_F(EditorGLView, OutputPictureSetsTheImageRectOnlyWhenItConverts)
{
    show(solidImage(40, 30, grey));
    EXPECT_EQ(view.imageRect(), QRectF(0, 0, 40, 30));
    view.setOutputImage(PicturePtr(Picture::withSize(QSizeF(80, 60)))); // no pixels to convert
    // The picture has a size but no pixels, so the output becomes null while the image rectangle
    // keeps the last converted 40 × 30 instead of taking 80 × 60.
    EXPECT_EQ(document.output, nullptr);
    EXPECT_EQ(view.imageRect(), QRectF(0, 0, 40, 30));
    // This overload is given a finished image together with its rectangle, so both are taken as
    // they are.
    view.setOutputImage(CIImage::imageWithQImage(solidImage(8, 6, grey)), QRectF(0, 0, 8, 6));
    EXPECT_EQ(view.outputImage(), document.output);
    EXPECT_EQ(view.imageRect(), QRectF(0, 0, 8, 6));
    EXPECT_EQ(view.convertedImageSize(), QSizeF(8, 6));
}

TEST_F(EditorGLView, ZoomCentresOnlyAxesOnWhichThePictureIsSmaller)
{
    show(solidImage(100, 20, grey));
    view.setOriginByPartPoint(QPointF(0.2, 0.3));
    view.setScaleFactor(3); // 300 wide in a 200-wide view, 60 high in 150
    // The picture is wider than the view, so x keeps the 0.2 set before the zoom; its height fits,
    // so y moves from 0.3 to the middle. At zoom 1.5 the width fits as well and x is centred too.
    EXPECT_EQ(view.originPartPoint(), QPointF(0.2, 0.5));
    view.setScaleFactor(1.5); // 150 wide now
    EXPECT_EQ(view.originPartPoint(), QPointF(0.5, 0.5));

    int notifications = 0;
    // Registered after the zoom changes above, so those are not counted.
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, EditorNotifications::scaleFactorDidChange, &view,
                                                    [&](const Notification&) { ++notifications; });
    view.setScaleFactor(3);
    view.setOriginByPartPoint(QPointF(0.2, 0.5));
    view.resize(400, 150); // a resize keeps the zoom, re-centres and says so
    EXPECT_EQ(view.getScaleFactor(), 3.0);
    // At zoom 3 the picture is 300 wide and now fits into 400, so the 0.2 set before the resize
    // gives way to the middle.
    EXPECT_EQ(view.originPartPoint().x(), 0.5);
    // One comes from setScaleFactor(3) and one from the resize; moving the origin in between posts
    // none.
    EXPECT_EQ(notifications, 2);
    // A view point maps back to the picture through the same origin.
    EXPECT_EQ(view.convertPointToPicture(view.lastOrigin() + QPointF(30, 15)), QPointF(10, 5));
}

TEST_F(EditorGLView, WheelZoomsOrPansThroughTheScrollerView)
{
    CECustomScrollerView container;
    auto* glView = new CEImageEditorGLView;
    glView->setDocument(&document);
    glView->setEditorController(&controller);
    glView->setPreferences(&preferences);
    container.setDocumentView(glView);
    container.resize(300, 200);
    ASSERT_TRUE(waitForWindow(container));
    document.srcImageValue = pictureOf(solidImage(400, 300, grey));
    glView->setOutputImage(document.srcImageValue);
    glView->setScaleFactor(1);

    // Qt counts 120 units of angle delta to a notch of a common wheel, so 1200 makes ten notches.
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 1200), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    const QPointF before = glView->originPartPoint();
    glView->scrollWheel(&up); // ten notches up: a tenth towards the top
    EXPECT_NEAR(glView->originPartPoint().y(), before.y() - 0.1, 1e-9);
    EXPECT_EQ(glView->getScaleFactor(), 1.0);

    // From here the same event zooms instead of panning.
    preferences.zoomByScrollWheel = true;
    glView->scrollWheel(&up);
    EXPECT_DOUBLE_EQ(glView->getScaleFactor(), 1.025);
    // Two wheel events have been handled by now, a pan and a zoom, yet only one call is recorded.
    EXPECT_EQ(controller.calls.count(QStringLiteral("scrollWheelDidChange")), 1);
    // A null event is a valid argument here and must not add another zoom step.
    glView->scrollWheel(nullptr); // the refresh after an effect run: the same zoom again
    EXPECT_DOUBLE_EQ(glView->getScaleFactor(), 1.025);
    document.srcImageValue = nullptr;
    glView->scrollWheel(&up); // no picture: consumed, nothing changes
    EXPECT_DOUBLE_EQ(glView->getScaleFactor(), 1.025);
}

// A widget that draws one bitmap through tiles of at most 32 pixels a side.
class TiledWidget : public QOpenGLWidget {
public:
    QImage bitmap;
    GLTiledTexture texture { 32 };
    // Copied during the paint, because the texture is released before paintGL() returns and the
    // test looks at the count only afterwards.
    int tiles = 0;

protected:
    // Upload, drawing and release all happen inside one paint, while Qt has the widget's context
    // current, as the GL calls need.
    void paintGL() override
    {
        // Version 2.1 still has the fixed matrix calls used below, such as glMatrixMode() and
        // glOrtho().
        auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
        gl->initializeOpenGLFunctions();
        if (texture.isEmpty())
            texture.upload(*gl, bitmap);
        tiles = texture.tileCount();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        gl->glMatrixMode(GL_PROJECTION);
        gl->glLoadIdentity();
        // One unit is one point, with the origin at the bottom left and y upwards.
        gl->glOrtho(0, width(), 0, height(), -1, 1);
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glLoadIdentity();
        // Places the bitmap against the top edge: in a widget 90 high, a bitmap 70 high starts at
        // y = 20. A widget point counted from the top left therefore has the same coordinates as
        // the bitmap pixel it shows.
        texture.draw(*gl, QRectF(0, height() - bitmap.height(), bitmap.width(), bitmap.height()));
        texture.release(*gl);
    }
};

TEST(GLTiledTexture, TilesABitmapLargerThanItsTileSideSeamlessly)
{
    TiledWidget widget;
    widget.bitmap = quadrantImage(100, 70);
    widget.bitmap.setPixelColor(64, 33, QColor(255, 255, 255)); // on a tile corner
    widget.resize(120, 90);
    ASSERT_TRUE(waitForWindow(widget));
    const Framebuffer fb(widget.grabFramebuffer(), widget.devicePixelRatioF());
    // Three tiles of 32 cover only 96 of the 100 columns, so four are needed; two cover 64 of the
    // 70 rows, so three are needed.
    EXPECT_EQ(widget.tiles, 4 * 3);
    // Some points lie close to where tiles meet, others in outer corners of the bitmap. The 0.25
    // added below keeps the probe inside the pixel: at a ratio of 2, x = 10 reads device column
    // 20, the first of the two that show it.
    for (const QPoint p : { QPoint(10, 10), QPoint(31, 34), QPoint(32, 35), QPoint(63, 69), QPoint(99, 0),
                            QPoint(64, 33), QPoint(0, 69) })
        EXPECT_TRUE(closeTo(fb.at(p.x() + 0.25, p.y() + 0.25), widget.bitmap.pixelColor(p)))
            << p.x() << ", " << p.y() << " " << describe(fb.at(p.x() + 0.25, p.y() + 0.25));
    // Outside the 100 × 70 bitmap the clear colour remains, so the tiles at the right and bottom
    // do not draw past its edges.
    EXPECT_TRUE(closeTo(fb.at(110, 80), QColor(0, 0, 0)));
}

TEST(GLProbe, FindsACompatibilityContextOnTheDisplay)
{
    EXPECT_TRUE(GLProbe::canUseOpenGL());
    // Fixed-function drawing is available only in a compatibility profile, so the view's default
    // format has to ask for one.
    EXPECT_EQ(CEImageEditorGLView::defaultPixelFormat().profile(), QSurfaceFormat::CompatibilityProfile);
}

} // namespace
