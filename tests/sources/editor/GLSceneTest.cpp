#include "GLScene.h"

#include <gtest/gtest.h>

namespace {

GLSceneInput pictureInView(const QSizeF& picture, const QSizeF& view)
{
    GLSceneInput in;
    in.viewSize = view;
    in.imageRectSize = picture;
    in.pictureSize = picture;
    in.outputExtent = QRectF(QPointF(0, 0), picture);
    in.parts = QPointF(0.5, 0.5);
    return in;
}

TEST(GLScene, CentredPictureIsDrawnWholeFromItsPixels)
{
    GLSceneInput in = pictureInView(QSizeF(100, 50), QSizeF(300, 200));
    in.pictureDpiFactor = QSizeF(2, 2); // a 144-dpi picture: 200 × 100 pixels
    const GLScene scene = makeGLScene(in);
    EXPECT_EQ(scene.lastOrigin, QPointF(100, 75));
    EXPECT_EQ(scene.pictureRect, QRectF(0, 0, 100, 50));
    EXPECT_EQ(scene.pictureSource, QRectF(0, 0, 200, 100));
    EXPECT_FALSE(scene.scissor);
    EXPECT_TRUE(scene.shading.empty());
    EXPECT_FALSE(scene.frameRect);
}

TEST(GLScene, ShadingCoversTheOutputAroundTheSelection)
{
    GLSceneInput in = pictureInView(QSizeF(100, 50), QSizeF(300, 200));
    in.selection = QRectF(10, 20, 30, 10);
    const GLScene scene = makeGLScene(in);
    const std::vector<QRectF> expected { QRectF(0, 0, 10, 50), QRectF(40, 0, 60, 50), QRectF(10, 0, 30, 20),
                                         QRectF(10, 30, 30, 20) };
    EXPECT_EQ(scene.shading, expected);
    EXPECT_EQ(scene.outline, QRectF(10, 20, 30, 10));

    // A selection of width 0 still shades all the rest; without an output nothing is shaded.
    in.selection = QRectF(10, 20, 0, 10);
    EXPECT_EQ(makeGLScene(in).shading[1], QRectF(10, 0, 90, 50));
    in.outputExtent.reset();
    EXPECT_EQ(makeGLScene(in).shading[1], QRectF(QPointF(10, 0), QPointF(0, 0)));
}

TEST(GLScene, MarkersSitOnPixelCentresInViewPoints)
{
    GLSceneInput in = pictureInView(QSizeF(100, 50), QSizeF(300, 200));
    in.zoom = 2; // origin (50, 50)
    in.markerPoints = { QPointF(10.3, 20.8), QPointF(0, 0) };
    const GLScene scene = makeGLScene(in);
    EXPECT_EQ(scene.markers, (std::vector<QPointF> { QPointF(70.5, 91.5), QPointF(50.5, 50.5) }));
}

TEST(GLScene, ScissorIsTheFrameOpeningWidenedAboutOnePointInDevicePixels)
{
    const BorderMargins margins { 10, 10, 5, 5 };
    const QRectF fit(0, 0, 100, 50);
    // The origin (100, 75): x = 100 − 0.025 + 10 − 1, width = 100 + 0.2 − 20 + 2.
    EXPECT_EQ(frameScissorBox(QPointF(100, 75), 1, QSizeF(100, 50), fit, margins, 1), QRect(108, 78, 82, 42));
    EXPECT_EQ(frameScissorBox(QPointF(100, 75), 1, QSizeF(100, 50), fit, margins, 2), QRect(217, 157, 164, 84));
    // At zoom 2 the margins and the fit offset scale, the one-point widening does not.
    EXPECT_EQ(frameScissorBox(QPointF(0, 0), 2, QSizeF(100, 50), QRectF(5, 0, 90, 50), margins, 1),
              QRect(28, 8, 142, 82));
}

TEST(GLScene, FramedPictureIsMovedAndMagnifiedInsideItsFrame)
{
    GLSceneInput in = pictureInView(QSizeF(960, 680), QSizeF(1200, 800));
    in.framed = true;
    in.maskSize = QSizeF(480, 340);
    in.borderOrigin = QPointF(-20, 10);
    in.borderMagnifyFactor = 1.5;
    in.castsShadow = true;
    in.frameIsBorder = true;
    in.borderInset = 0.1; // dx = 0.25 · 960 · 0.1 = 24, dy = 17
    const GLScene scene = makeGLScene(in);
    EXPECT_EQ(scene.pictureRect, QRectF(-20, 10, 1440, 1020));
    ASSERT_TRUE(scene.frameRect);
    EXPECT_EQ(*scene.frameRect, QRectF(24, 17, 912, 646));
    ASSERT_TRUE(scene.shadowRect);
    // d = (912 + 646) · 0.01 = 15.58, sideways offset 1 at 960 × 680.
    EXPECT_NEAR(scene.shadowRect->x(), 24 - 15.58 + 1, 1e-9);
    EXPECT_NEAR(scene.shadowRect->y(), 17 - 1.25 * 15.58, 1e-9);
    ASSERT_TRUE(scene.scissor);

    in.frameIsBorder = false; // only borders are inset
    EXPECT_EQ(*makeGLScene(in).frameRect, QRectF(0, 0, 960, 680));
    in.pictureSize = QSizeF(1920, 1360);
    in.castsShadow = true;
    const GLScene larger = makeGLScene(in);
    // The sideways offset doubles with the picture.
    EXPECT_NEAR(larger.shadowRect->x(), -(1920 + 1360) * 0.01 + 2, 1e-9);

    in.maskSize = QSizeF(0, 340); // a mask of no size draws no frame
    EXPECT_FALSE(makeGLScene(in).frameRect);
}

} // namespace

#include "services/GLProbe.h"

namespace {

TEST(GLProbe, RefusesTheOffscreenPlatform)
{
    // The OpenGL view cannot be shown there; the window keeps to the 2-D view.
    EXPECT_FALSE(GLProbe::canUseOpenGL());
}

} // namespace
