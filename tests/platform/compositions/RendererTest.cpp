// The off-screen renderer: sizes it refuses, inputs, and what the snapshot holds.
#include "compositions/QCComposition.h"
#include "compositions/QCCompositionConstants.h"
#include "compositions/QCRenderer.h"

#include "CompositionTestSupport.h"

#include "imaging/CIFilter.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using compositiontest::composition;
using compositiontest::largestDifference;
using compositiontest::render;
using compositiontest::testPicture;

namespace {

// A failed load is recorded with its message but does not stop the test. The null goes back to the
// caller, where a renderer made from it is null as well and the test's own assertion ends it.
QCCompositionPtr load(const QByteArray& json)
{
    QString error;
    QCCompositionPtr c = QCComposition::compositionWithData(json, QStringLiteral("test"), &error);
    EXPECT_TRUE(c) << error.toStdString();
    return c;
}

// A single blur with the picture and the radius wired straight to ports, so its result can be
// compared with the same filter run on its own.
QCCompositionPtr blurComposition()
{
    return load(composition(
        QStringLiteral(R"({"key":"inputRadius","type":"number","min":0,"max":50,"default":4})"),
        QStringLiteral(R"({"id":"n","filter":"CIGaussianBlur","set":{"inputImage":"$_protocolInput_Image","inputRadius":"$inputRadius"}})")));
}

// The reference result, made with the filter directly and no composition. The defaults are set
// first, because setting them later would overwrite the picture and the radius.
CIImagePtr engineBlur(const CIImagePtr& image, double radius)
{
    auto blur = CIFilter::filterWithName(QStringLiteral("CIGaussianBlur"));
    blur->setDefaults();
    blur->setValue(QStringLiteral("inputImage"), QVariant::fromValue(image));
    blur->setValue(QStringLiteral("inputRadius"), radius);
    return blur->outputImage();
}

} // namespace

TEST(CompositionRenderer, RefusesNoCompositionAndUnusableSizes)
{
    const QCCompositionPtr c = blurComposition();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(QCRenderer::initOffScreenWithSize(QSizeF(10, 10), nullptr));
    // Each size pairs one bad side with a usable 10, so the refusal can only come from that side.
    // The list covers zero, negative, not-a-number, infinity, one past the largest side, and a
    // finite value far beyond it.
    for (const QSizeF size : {QSizeF(0, 10), QSizeF(10, 0), QSizeF(-5, 10), QSizeF(nan, 10), QSizeF(10, inf),
                              QSizeF(QCRenderer::kMaxSide + 1, 10), QSizeF(10, 1e300)})
        EXPECT_FALSE(QCRenderer::initOffScreenWithSize(size, c)) << size.width() << " x " << size.height();
    // A fractional size is accepted and reported back as given, without rounding to whole pixels.
    const auto renderer = QCRenderer::initOffScreenWithSize(QSizeF(10.5, 7), c);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->size(), QSizeF(10.5, 7));
    EXPECT_EQ(renderer->composition(), c);
}

TEST(CompositionRenderer, InputsStartAtTheirDefaultsAndUnknownKeysAreIgnored)
{
    const auto renderer = QCRenderer::initOffScreenWithSize(QSizeF(20, 20), blurComposition());
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->valueForInputKey(QStringLiteral("inputRadius")), QVariant(4.0));
    // An unknown key is reported by the return value alone, and the attempt does not create an
    // entry, as the next line checks.
    EXPECT_FALSE(renderer->setValue(3.0, QStringLiteral("inputNoSuchKey")));
    EXPECT_FALSE(renderer->valueForInputKey(QStringLiteral("inputNoSuchKey")).isValid());
    EXPECT_FALSE(renderer->setValue(QStringLiteral("wide"), QStringLiteral("inputRadius")));
    EXPECT_FALSE(renderer->setValue(QVariant::fromValue(testPicture(4, 4)), QStringLiteral("inputRadius")));
    // Both refused values, the text and the picture, have to leave the earlier 4 in place rather
    // than clear it or reset it to something else.
    EXPECT_EQ(renderer->valueForInputKey(QStringLiteral("inputRadius")), QVariant(4.0));
    // An integer is a fitting value for a number port, and it reads back equal to 7.0.
    EXPECT_TRUE(renderer->setValue(7, QStringLiteral("inputRadius")));
    EXPECT_EQ(renderer->valueForInputKey(QStringLiteral("inputRadius")), QVariant(7.0));
    EXPECT_FALSE(renderer->setValue(3.0, QCCompositionInputImageKey)) << "a picture port takes only pictures";
}

// A picture port has no default to fall back on, so rendering before one is set returns false, and
// the snapshot stays null instead of holding an empty picture.
TEST(CompositionRenderer, WithoutItsPictureNothingRenders)
{
    const auto renderer = QCRenderer::initOffScreenWithSize(QSizeF(20, 20), blurComposition());
    ASSERT_TRUE(renderer);
    EXPECT_FALSE(renderer->renderAtTime(10.0));
    EXPECT_FALSE(renderer->snapshotImage());
}

TEST(CompositionRenderer, SnapshotIsTheEngineGraphCroppedToTheSize)
{
    const CIImagePtr picture = testPicture(40, 30);
    const auto renderer = QCRenderer::initOffScreenWithSize(QSizeF(40, 30), blurComposition());
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->setValue(QVariant::fromValue(picture), QCCompositionInputImageKey));
    // The radius differs from the default of 4, so a renderer that ignored the value would fail
    // the comparison below.
    ASSERT_TRUE(renderer->setValue(6.0, QStringLiteral("inputRadius")));
    // An argument that the composition does not know must not make the render fail.
    ASSERT_TRUE(renderer->renderAtTime(10.0, {{QStringLiteral("ignored"), 1}}));
    const CIImagePtr snapshot = renderer->snapshotImage();
    ASSERT_TRUE(snapshot);
    // A blur spreads beyond the edges of its picture, so this extent holds only if the result is
    // cropped to the renderer's size.
    EXPECT_EQ(snapshot->extent(), QRectF(0, 0, 40, 30));
    // One step of difference per channel is allowed for rounding between the two ways of
    // rendering.
    EXPECT_LE(largestDifference(render(snapshot, 40, 30), render(engineBlur(picture, 6.0), 40, 30)), 1);
}

TEST(CompositionRenderer, SmallerResultLiesOnTransparencyOfTheFullSize)
{
    // The left half, cut out with a rectangle in fractions of the size.
    const auto renderer = QCRenderer::initOffScreenWithSize(
        QSizeF(40, 30), load(composition({}, QStringLiteral(R"({"id":"n","filter":"CICrop",
            "set":{"inputImage":"$_protocolInput_Image","inputRectangle":{"rect":[0,0,0.5,1]}}})"))));
    ASSERT_TRUE(renderer);
    renderer->setValue(QVariant::fromValue(testPicture(40, 30)), QCCompositionInputImageKey);
    ASSERT_TRUE(renderer->renderAtTime(10.0));
    EXPECT_EQ(renderer->snapshotImage()->extent(), QRectF(0, 0, 40, 30));
    // The rectangle's fractions scale to 20 by 30 points of the 40 by 30 size. Column 19 is the
    // last one inside it and column 20 the first one outside, so an error of a single pixel shows
    // up.
    const QImage out = render(renderer->snapshotImage(), 40, 30);
    EXPECT_EQ(out.pixelColor(19, 10).alpha(), 255);
    EXPECT_EQ(out.pixelColor(20, 10).alpha(), 0);
}

TEST(CompositionRenderer, PointsAndTranslationsAreFractionsOfTheSize)
{
    // A radial gradient centred on the published point: no picture input at all.
    const QByteArray gradient = QByteArrayLiteral(R"({"format":1,"id":"/g",
        "inputs":[{"key":"_protocolInput_X","type":"number","default":0.5},{"key":"_protocolInput_Y","type":"number","default":0.5}],
        "nodes":[{"id":"n","filter":"CIRadialGradient","set":{"inputCenter":{"point":["$_protocolInput_X","$_protocolInput_Y"]},
          "inputRadius0":0,"inputRadius1":10,"inputColor0":{"color":[1,1,1,1]},"inputColor1":{"color":[0,0,0,1]}}}],
        "output":"n"})");
    const auto renderer = QCRenderer::initOffScreenWithSize(QSizeF(100, 80), load(gradient));
    ASSERT_TRUE(renderer);
    // The values differ on the two axes, so swapping or flipping them would move the bright spot.
    // On 100 by 80 they give the point 25, 60.
    ASSERT_TRUE(renderer->setValue(0.25, QCCompositionInputXKey));
    ASSERT_TRUE(renderer->setValue(0.75, QCCompositionInputYKey));
    ASSERT_TRUE(renderer->renderAtTime(10.0));
    const QImage out = render(renderer->snapshotImage(), 100, 80);
    // (25, 60) from the bottom is row 80 - 1 - 60 of the bitmap.
    EXPECT_GT(out.pixelColor(25, 19).red(), 200);
    // This pixel lies far outside the radius of 10, where the gradient has already reached its
    // black outer colour.
    EXPECT_LT(out.pixelColor(75, 60).red(), 10);

    // A translation by half the width.
    const auto shifted = QCRenderer::initOffScreenWithSize(
        QSizeF(40, 30), load(composition({}, QStringLiteral(R"({"id":"n","filter":"CIAffineTransform",
            "set":{"inputImage":"$_protocolInput_Image","inputTransform":{"transform":[1,0,0,1,0.5,0]}}})"))));
    ASSERT_TRUE(shifted);
    const CIImagePtr picture = testPicture(40, 30);
    shifted->setValue(QVariant::fromValue(picture), QCCompositionInputImageKey);
    ASSERT_TRUE(shifted->renderAtTime(10.0));
    const QImage moved = render(shifted->snapshotImage(), 40, 30);
    const QImage source = render(picture, 40, 30);
    // Half of the width of 40 is 20, so what stood in column 5 now stands in column 25 of the same
    // row. Column 5 itself is left with nothing to show and has to be transparent.
    EXPECT_EQ(moved.pixelColor(25, 7), source.pixelColor(5, 7));
    EXPECT_EQ(moved.pixelColor(5, 7).alpha(), 0);
}

TEST(CompositionRenderer, TimeAndIndexAndColourInputsReachTheFilters)
{
    const QByteArray json = composition(
        QStringLiteral(R"({"key":"inputTint","type":"color","default":[1,0,0,1]})"),
        QStringLiteral(R"({"id":"mono","filter":"CIColorMonochrome","set":{"inputImage":"$_protocolInput_Image","inputColor":"$inputTint","inputIntensity":1}},
            {"id":"n","filter":"CIExposureAdjust","set":{"inputImage":"#mono","inputEV":"$time"}})"));
    const QCCompositionPtr c = load(json);
    ASSERT_TRUE(c);
    const CIImagePtr picture = testPicture(16, 16);
    // Builds a new renderer for each call, so no tint carries over from one frame to the next. An
    // invalid variant means the port keeps its default, which is red.
    auto frame = [&](double time, const QVariant& tint) {
        const auto renderer = QCRenderer::initOffScreenWithSize(QSizeF(16, 16), c);
        renderer->setValue(QVariant::fromValue(picture), QCCompositionInputImageKey);
        if (tint.isValid()) {
            EXPECT_TRUE(renderer->setValue(tint, QStringLiteral("inputTint")));
        }
        EXPECT_TRUE(renderer->renderAtTime(time));
        return render(renderer->snapshotImage(), 16, 16);
    };
    const QImage red = frame(-1.0, {});
    // The monochrome filter with a pure red tint leaves no green at all. That makes green a clear
    // sign, in the last check, that the other tint has replaced the default.
    EXPECT_EQ(red.pixelColor(8, 8).green(), 0);
    EXPECT_GT(red.pixelColor(8, 8).red(), 0);
    // The node takes its exposure from the time. A time of 0 leaves the brightness alone and -1
    // halves the light, so the two frames have to differ clearly.
    EXPECT_GT(largestDifference(frame(0.0, {}), red), 20) << "the render time drives the exposure";
    EXPECT_GT(frame(-1.0, QColor(Qt::green)).pixelColor(8, 8).green(), 0) << "a colour input reaches the filter";
}
