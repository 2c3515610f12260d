/*
 * Checks picture helpers for size, conversion, scaling and fitting against small pictures whose
 * pixel colours give away their position. Most tests build a picture from the fixtures, pass it
 * through one helper, and compare either the reported size or the pixels read back. Point size and
 * pixel size are set apart on purpose, so a helper that mixes them up gives a wrong number. Null,
 * empty and bitmap-free inputs are passed as well, because callers depend on which of them give
 * null and which give an empty result.
 */
#include "ImageExtensions.h"
#include "PictureFixtures.h"

#include "imaging/CIGeometry.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

using fixtures::pixelsOf;
using fixtures::probeImage;
using fixtures::probePicture;

namespace {

TEST(ImageExtensions, PixelSizeAndDensity)
{
    // The density is pixels divided by points on each axis: 600 / 288 and 300 / 144 both give
    // 2.0833.
    const PicturePtr dense = probePicture(600, 300, QSizeF(288, 144));
    EXPECT_EQ(lumitrope::pixelSize(dense), QSizeF(600, 300));
    EXPECT_NEAR(lumitrope::dpiFactor(dense).width(), 2.0833333, 1e-6);
    EXPECT_NEAR(lumitrope::dpiFactor(dense).height(), 2.0833333, 1e-6);

    // With no bitmap to count, the size in points stands in for the pixel size, which makes the
    // density 1.
    const PicturePtr vector = fixtures::vectorPicture(QSizeF(50, 20));
    EXPECT_EQ(lumitrope::pixelSize(vector), QSizeF(50, 20));
    EXPECT_EQ(lumitrope::dpiFactor(vector), QSizeF(1, 1));
    EXPECT_EQ(lumitrope::pixelSize(nullptr), QSizeF(0, 0));
    // A picture of no size must report 1 and not the result of dividing by zero.
    EXPECT_EQ(lumitrope::dpiFactor(Picture::withSize(QSizeF(0, 0))), QSizeF(1, 1));
}

TEST(ImageExtensions, CoreImageForms)
{
    const CIImagePtr bitmap = lumitrope::coreImage(probePicture(30, 20, QSizeF(15, 10)));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->extent(), QRectF(0, 0, 30, 20)); // one unit per pixel
    const CIImagePtr vector = lumitrope::coreImage(fixtures::vectorPicture(QSizeF(50, 20)));
    ASSERT_TRUE(vector);
    EXPECT_EQ(vector->extent(), QRectF(0, 0, 50, 20));
    // A picture with a size but no representation has nothing to convert, so it gives null just as
    // a null picture does.
    EXPECT_FALSE(lumitrope::coreImage(Picture::withSize(QSizeF(5, 5))));
    EXPECT_FALSE(lumitrope::coreImage(nullptr));
}

TEST(ImageExtensions, LargestBitmapAndItsPNG)
{
    const PicturePtr picture = Picture::withSize(QSizeF(32, 32));
    const auto small = std::make_shared<BitmapImageRep>(probeImage(32, 32));
    // Largest means the size in points: this bitmap has 8 x 8 pixels but claims 512 x 512 points,
    // so it beats the one with 32 x 32 pixels.
    const auto large = std::make_shared<BitmapImageRep>(probeImage(8, 8), QSizeF(512, 512));
    picture->addRepresentation(large);
    picture->addRepresentation(small);
    EXPECT_EQ(LMAdditional::largestBitmapImageRep(picture), large);

    const QByteArray png = LMAdditional::PNGRepresentation(picture);
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "png");
    // The PNG holds the winner's own 8 x 8 pixels, not 512 x 512. The reader may pick another
    // pixel format, so the image is converted before the comparison.
    EXPECT_EQ(reader.read().convertToFormat(canvasFormat), probeImage(8, 8));

    EXPECT_FALSE(LMAdditional::largestBitmapImageRep(fixtures::vectorPicture(QSizeF(5, 5))));
    EXPECT_TRUE(LMAdditional::PNGRepresentation(fixtures::vectorPicture(QSizeF(5, 5))).isEmpty());
}

TEST(ImageExtensions, ScalingKeepsTheAspectRatio)
{
    struct Case {
        QSizeF from, to, result;
    };
    // The smaller of the two ratios sets the scale: 400 x 200 into 100 x 100 uses 0.25 and gives
    // 100 x 50. A square source is the exception and takes the target as it is, so 300 x 300 into
    // 100 x 40 gives 100 x 40, not 40 x 40.
    const Case cases[] = {
        {{400, 200}, {100, 100}, {100, 50}},
        {{200, 400}, {100, 100}, {50, 100}},
        {{300, 300}, {100, 100}, {100, 100}},
        {{300, 300}, {100, 40}, {100, 40}},
    };
    for (const Case& c : cases) {
        const PicturePtr scaled = LMAdditional::imageByScalingToSize(Picture::fromImage(probeImage(4, 4), c.from), c.to);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->size(), c.result);
    }
}

TEST(ImageExtensions, ScalingCopiesFadesAndFlips)
{
    const PicturePtr source = probePicture(64, 64);
    const PicturePtr same = LMAdditional::imageByScalingToSize(source, QSizeF(64, 64));
    ASSERT_TRUE(same);
    // Even at an unchanged size the caller gets a separate picture, with equal pixels.
    EXPECT_NE(same, source);
    EXPECT_EQ(pixelsOf(same), pixelsOf(source));

    const PicturePtr faded = LMAdditional::imageByFadingToFraction(source, 0.5);
    ASSERT_TRUE(faded);
    // Half of 255 is 127.5, so either neighbouring whole number is accepted.
    EXPECT_NEAR(pixelsOf(faded).pixelColor(10, 10).alpha(), 128, 1);

    const QImage tall = probeImage(2, 4);
    const PicturePtr flipped = LMAdditional::imageByScalingToSize(Picture::fromImage(tall), QSizeF(2, 4), 1.0, true,
                                                                  true, true);
    ASSERT_TRUE(flipped);
    // Drawn with high-quality filtering, which may round a channel by one.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1
            && std::abs(a.blue() - b.blue()) <= 1;
    };
    const QImage flippedPixels = pixelsOf(flipped);
    // Rows trade places while columns stay: the first row now shows source row 3, where green is
    // 140 instead of 20. That gap of 120 is far beyond the tolerance of one, so an unflipped
    // result can't pass.
    EXPECT_TRUE(near(flippedPixels.pixelColor(0, 0), tall.pixelColor(0, 3)));
    EXPECT_TRUE(near(flippedPixels.pixelColor(1, 3), tall.pixelColor(1, 0)));
    EXPECT_FALSE(near(flippedPixels.pixelColor(0, 0), tall.pixelColor(0, 0)));

    // An animation keeps its frames, shown at the new size.
    const PicturePtr animated = Picture::withSize(QSizeF(40, 40));
    animated->addRepresentation(std::make_shared<BitmapImageRep>(probeImage(40, 40), QSizeF(), 3));
    const PicturePtr thumbnail = LMAdditional::imageByScalingToSize(animated, QSizeF(20, 20));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), QSizeF(20, 20));
    EXPECT_EQ(thumbnail->firstBitmapRepresentation()->frameCount(), 3);
    // The menu form differs from ordinary scaling: it drops to a single frame and fits 16 x 16.
    EXPECT_EQ(LMAdditional::imageByScalingForMenuItem(animated)->firstBitmapRepresentation()->frameCount(), 1);
    EXPECT_EQ(LMAdditional::imageByScalingForMenuItem(animated)->size(), QSizeF(16, 16));

    EXPECT_FALSE(LMAdditional::imageByScalingToSize(source, QSizeF(0, 0)));
    EXPECT_FALSE(LMAdditional::imageByScalingToSize(nullptr, QSizeF(10, 10)));
}

TEST(ImageExtensions, TransformedToRectCoversTheRectangle)
{
    const CIImagePtr image = CIImage::imageWithQImage(probeImage(10, 5));
    struct Case {
        QTransform placement;
        QRectF rect;
    };
    // Each axis is stretched on its own, and an origin away from zero must be undone too. In the
    // third case the extent (10, 10, 10, 5) grows by 2 and 4, which moves its origin to (20, 40),
    // so the shift has to allow for the scale.
    const Case cases[] = {
        {QTransform(), QRectF(0, 0, 20, 20)},
        {QTransform(), QRectF(5, -3, 20, 10)},
        {QTransform::fromTranslate(10, 10), QRectF(0, 0, 20, 20)},
        {QTransform::fromTranslate(-4, 6), QRectF(7, 8, 5, 5)},
    };
    for (const Case& c : cases) {
        const CIImagePtr fitted = LMAdditional::imageTransformedToRect(image->imageByApplyingTransform(c.placement), c.rect);
        ASSERT_TRUE(fitted);
        const QRectF extent = fitted->extent();
        EXPECT_NEAR(extent.x(), c.rect.x(), 1e-9);
        EXPECT_NEAR(extent.y(), c.rect.y(), 1e-9);
        EXPECT_NEAR(extent.width(), c.rect.width(), 1e-9);
        EXPECT_NEAR(extent.height(), c.rect.height(), 1e-9);
    }

    // A plain colour has no finite extent to scale from, so the very same image comes back.
    const CIImagePtr infinite = CIImage::imageWithColor(CIColor(1, 0, 0, 1));
    EXPECT_EQ(LMAdditional::imageTransformedToRect(infinite, QRectF(0, 0, 5, 5)), infinite);
    // An empty rectangle or an empty image gives an image with an empty extent, which callers may
    // dereference; only a null image gives null.
    EXPECT_TRUE(CIRectIsEmpty(LMAdditional::imageTransformedToRect(image, QRectF(0, 0, 0, 5))->extent()));
    EXPECT_TRUE(CIRectIsEmpty(LMAdditional::imageTransformedToRect(CIImage::emptyImage(), QRectF(0, 0, 5, 5))->extent()));
    EXPECT_FALSE(LMAdditional::imageTransformedToRect(nullptr, QRectF(0, 0, 5, 5)));
}

} // namespace
