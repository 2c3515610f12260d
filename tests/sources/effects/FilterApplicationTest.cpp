// Running a filter on the document's picture: the kept instance, compositing with the
// picture or a clear backdrop, the fitting filters and the picture result.
#include "EffectsTestSupport.h"

#include "imaging/CIContext.h"
#include "imaging/CIFilterConstants.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effectstest;

namespace {

class FilterApplicationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerTestFilters(); }

    // Runs a filter on a picture and its engine image, asking for a picture.
    PicturePtr runForPicture(const QString& name, const CIFAttributes& attributes, const PicturePtr& image,
                             const CIImagePtr& imageCI, const PicturePtr& destination = nullptr)
    {
        const CIFApplyResult result = engine.CIFApplyFilter(name, attributes, image, imageCI, destination, true);
        EXPECT_FALSE(std::holds_alternative<CIImagePtr>(result)) << "a picture was asked for";
        const PicturePtr* picture = std::get_if<PicturePtr>(&result);
        return picture ? *picture : nullptr;
    }

    CIImagePtr runForImage(const QString& name, const CIFAttributes& attributes, const PicturePtr& image,
                           const CIImagePtr& imageCI)
    {
        const CIFApplyResult result = engine.CIFApplyFilter(name, attributes, image, imageCI, nullptr, false);
        EXPECT_FALSE(std::holds_alternative<PicturePtr>(result)) << "an engine image was asked for";
        const CIImagePtr* output = std::get_if<CIImagePtr>(&result);
        return output ? *output : nullptr;
    }

    // The width that "LMTestWidth" cut the picture to.
    int cutWidth(const CIFAttributes& attributes, const CIImagePtr& imageCI)
    {
        return opaqueBounds(bitmapOf(runForPicture(QStringLiteral("LMTestWidth"), attributes, picture, imageCI))).width();
    }

    TestEngine test;
    CIFMain& engine = test.engine;
    PicturePtr picture = filledPicture(QSize(64, 48));
};

TEST_F(FilterApplicationTest, TheInstanceIsKeptForTheSameFilterAndPicture)
{
    const CIImagePtr first = filledImage(QSize(64, 48));
    EXPECT_EQ(cutWidth({{"inputWidth", 20}}, first), 20);
    EXPECT_EQ(cutWidth({}, first), 20) << "a value of the last run stays in effect";

    // The same content in a new engine image starts from the defaults.
    const CIImagePtr second = filledImage(QSize(64, 48));
    EXPECT_EQ(cutWidth({}, second), 10);
    EXPECT_EQ(cutWidth({{"inputWidth", 30}}, second), 30);
    // Another filter in between replaces the instance, and so does "Crop".
    runForImage(QStringLiteral("LMTestProbe"), {}, picture, second);
    EXPECT_EQ(cutWidth({}, second), 10);
    EXPECT_EQ(cutWidth({{"inputWidth", 30}}, second), 30);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        engine.CIFApplyFilter(QStringLiteral("Crop"), {}, picture, second, nullptr, false)));
    EXPECT_EQ(cutWidth({}, second), 10);
}

TEST_F(FilterApplicationTest, NothingToRun)
{
    const CIImagePtr image = filledImage(QSize(64, 48));
    for (bool pictureResult : {false, true}) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(
            engine.CIFApplyFilter(QStringLiteral("Crop"), {}, picture, image, nullptr, pictureResult)));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(
            engine.CIFApplyFilter(QStringLiteral("LMTestWidth"), {}, nullptr, nullptr, nullptr, pictureResult)));
    }
    // Asked for a picture with only an engine image, there is no size to make it at.
    EXPECT_FALSE(runForPicture(QStringLiteral("LMTestWidth"), {}, nullptr, image));
}

TEST_F(FilterApplicationTest, AFilterWithoutPictureInputIsAddedOntoThePictureAndCropped)
{
    const PicturePtr green = filledPicture(QSize(640, 480), QColor(0, 128, 0));
    const CIImagePtr greenCI = filledImage(QSize(640, 480), QColor(0, 128, 0));
    const CIFAttributes red{{"inputColor", QColor(255, 0, 0)}};
    const CIImagePtr sum = runForImage(QStringLiteral("CIConstantColorGenerator"), red, green, greenCI);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->extent(), QRectF(0, 0, 640, 480));

    const QImage pixels = bitmapOf(runForPicture(QStringLiteral("CIConstantColorGenerator"), red, green, greenCI));
    ASSERT_EQ(pixels.size(), QSize(640, 480));
    for (const QPoint at : {QPoint(0, 0), QPoint(639, 479), QPoint(320, 240)}) {
        const QColor c = pixels.pixelColor(at);
        EXPECT_EQ(c.red(), 255);
        EXPECT_NEAR(c.green(), 128, 1);
        EXPECT_EQ(c.blue(), 0);
        EXPECT_EQ(c.alpha(), 255);
    }
}

TEST_F(FilterApplicationTest, OutputsLieOverAClearBackdrop)
{
    // A filter without output: the clear backdrop, transparent everywhere; no picture.
    const CIImagePtr image = filledImage(QSize(64, 48));
    const CIImagePtr backdrop = runForImage(QStringLiteral("LMTestNothing"), {}, picture, image);
    ASSERT_TRUE(backdrop);
    EXPECT_TRUE(CIRectIsInfinite(backdrop->extent()));
    const QImage far = CIContext().render(backdrop, QRectF(-1000, 5000, 16, 16));
    ASSERT_FALSE(far.isNull());
    for (int y = 0; y < far.height(); ++y)
        for (int x = 0; x < far.width(); ++x)
            ASSERT_EQ(far.pixel(x, y), 0u) << "at " << x << ", " << y;
    EXPECT_FALSE(runForPicture(QStringLiteral("LMTestNothing"), {}, picture, image));

    // Beyond a filter's output the picture is fully transparent (no colour left behind).
    const QImage cut = bitmapOf(runForPicture(QStringLiteral("LMTestWidth"), {}, picture, image));
    ASSERT_EQ(cut.size(), QSize(64, 48));
    EXPECT_EQ(cut.pixel(9, 0), QColor(0, 128, 0).rgba());
    EXPECT_EQ(cut.pixel(10, 0), 0u);
    EXPECT_EQ(cut.pixel(63, 47), 0u);
}

// Where a fitting filter's output must land: its own output extent, centred on a picture
// of `pixels` and scaled by the smaller side ratio (no picture: scale 1, centre at the origin).
QRectF expectedFit(const QString& name, const CIImagePtr& input, const QSizeF& pixels)
{
    const auto filter = CIFilter::filterWithName(name);
    filter->setDefaults();
    filter->setValue(kCIInputImageKey, QVariant::fromValue(input));
    const QRectF raw = filter->outputImage()->extent();
    float scale = float(std::min(pixels.width() / raw.width(), pixels.height() / raw.height()));
    if (scale == 0.0f)
        scale = 1.0f;
    QRectF fitted(0, 0, raw.width() * scale, raw.height() * scale);
    fitted.moveCenter(QPointF(pixels.width() / 2, pixels.height() / 2));
    return fitted;
}

void expectBoundsNear(const QRect& bounds, const QRectF& expected)
{
    EXPECT_NEAR(bounds.left(), expected.left(), 1.5);
    EXPECT_NEAR(bounds.top(), expected.top(), 1.5);
    EXPECT_NEAR(bounds.right() + 1, expected.right(), 1.5);
    EXPECT_NEAR(bounds.bottom() + 1, expected.bottom(), 1.5);
}

TEST_F(FilterApplicationTest, FittingFiltersAreCentredAndScaledIntoThePicture)
{
    for (const QString& name : {QStringLiteral("CIKaleidoscope"), QStringLiteral("CIFAffineTransform2Filter")}) {
        SCOPED_TRACE(name.toStdString());
        const CIImagePtr imageCI = filledImage(QSize(640, 480));
        // A picture of two pixels per point fits by its pixels, the units of its engine image.
        const PicturePtr image = filledPicture(QSize(640, 480), QColor(0, 128, 0), QSizeF(320, 240));
        const QRectF want = expectedFit(name, imageCI, QSizeF(640, 480)) & QRectF(0, 0, 640, 480);
        const QImage pixels = bitmapOf(runForPicture(name, {}, image, imageCI));
        ASSERT_EQ(pixels.size(), QSize(640, 480));
        expectBoundsNear(opaqueBounds(pixels), want);

        // With an engine image only, the output is just centred on the origin.
        const CIImagePtr moved = runForImage(name, {}, nullptr, imageCI);
        ASSERT_TRUE(moved);
        const QRectF around(-1280, -960, 2560, 1920); // room for the kaleidoscope's full height
        const QImage movedPixels = CIContext().render(moved, around);
        const QRect bounds = opaqueBounds(movedPixels).translated(around.topLeft().toPoint());
        expectBoundsNear(bounds, expectedFit(name, imageCI, QSizeF(0, 0)));
    }
}

TEST_F(FilterApplicationTest, TheKaleidoscopeFitsAsWorkedOutByHand)
{
    // Six turns of the wedge from 0 to 30 degrees about (150, 150) of a 640 x 480 picture:
    // the wedge meets the right edge (a pixel out, for the soft edge) 491 pixels along 0
    // degrees and 491 / cos 30 = 567 along 30, so the output spans 982 x 1134 pixels, which
    // fit into the picture at 0.4233: 415.7 x 480, centred.
    const QImage pixels = bitmapOf(runForPicture(QStringLiteral("CIKaleidoscope"), {},
                                                 filledPicture(QSize(640, 480)), filledImage(QSize(640, 480))));
    ASSERT_EQ(pixels.size(), QSize(640, 480));
    expectBoundsNear(opaqueBounds(pixels), QRectF(112.1, 0, 415.7, 480));
}

TEST_F(FilterApplicationTest, TheDestinationIsReusedWhenItsSizeMatches)
{
    const CIImagePtr image = filledImage(QSize(64, 48));
    const PicturePtr matching = Picture::withSize(QSizeF(64, 48));
    EXPECT_EQ(runForPicture(QStringLiteral("LMTestWidth"), {}, picture, image, matching), matching);
    EXPECT_EQ(opaqueBounds(bitmapOf(matching)), QRect(0, 0, 10, 48));
    // The next preview draws over the last one in place, nothing of it left.
    const QImage* pixels = &matching->firstBitmapRepresentation()->image();
    EXPECT_EQ(runForPicture(QStringLiteral("LMTestWidth"), {{"inputWidth", 40}}, picture, image, matching), matching);
    EXPECT_EQ(runForPicture(QStringLiteral("LMTestWidth"), {{"inputWidth", 5}}, picture, image, matching), matching);
    EXPECT_EQ(&matching->firstBitmapRepresentation()->image(), pixels);
    EXPECT_EQ(matching->representations().size(), 1u);
    EXPECT_EQ(opaqueBounds(bitmapOf(matching)), QRect(0, 0, 5, 48));

    const PicturePtr other = Picture::withSize(QSizeF(100, 100));
    const PicturePtr made = runForPicture(QStringLiteral("LMTestWidth"), {}, picture, image, other);
    ASSERT_TRUE(made);
    EXPECT_NE(made, other);
    EXPECT_EQ(made->size(), QSizeF(64, 48));
    EXPECT_TRUE(other->representations().empty()) << "a destination of another size is left alone";
}

TEST_F(FilterApplicationTest, APictureWithoutItsEngineFormIsStillFiltered)
{
    const PicturePtr cut = runForPicture(QStringLiteral("LMTestWidth"), {{"inputWidth", 20}}, picture, nullptr);
    EXPECT_EQ(opaqueBounds(bitmapOf(cut)), QRect(0, 0, 20, 48));
}

} // namespace
