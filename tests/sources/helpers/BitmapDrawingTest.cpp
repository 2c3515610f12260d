/*
 * Checks the helpers that draw into bitmaps, turn and mirror pictures, fit sizes, handle masks,
 * and redraw vector or engine images as pixels. The tests build small pictures with known
 * contents, pass them through a helper and compare the resulting pixels and sizes. Painting counts
 * y upwards from the lower left, while the rows of a QImage count downwards from the top. Pixel
 * size and point size are checked apart, because a helper may keep one and change the other.
 */
#include "BitmapDrawing.h"
#include "PictureFixtures.h"

#include "imaging/CIImage.h"

#include <gtest/gtest.h>

#include <cmath>

using fixtures::pixelsOf;
using fixtures::probeImage;
using fixtures::probePicture;

namespace {

// Code that reads and writes pixels relies on this layout of every drawing surface.
TEST(BitmapDrawing, CanvasLayout)
{
    // 10.7 × 5.2 points give 10 × 5 pixels, where rounding would give 11 × 5. The picture has no
    // representation until it is focused.
    const PicturePtr odd = getImageWithSize(QSizeF(10.7, 5.2));
    EXPECT_TRUE(odd->representations().empty());
    EXPECT_TRUE(PictureFocus(odd));
    EXPECT_EQ(getBitmapImageRep(odd)->image().size(), QSize(10, 5)); // one pixel per point, truncated

    const PicturePtr canvas = getImageWithSize(QSizeF(10, 5));
    {
        // The block ends the focus before the pixels are read, so the painter is finished by then.
        PictureFocus focus(canvas);
        ASSERT_TRUE(focus);
        focus.painter()->setCompositionMode(QPainter::CompositionMode_Source);
        focus.painter()->fillRect(QRectF(0, 0, 1, 1), QColor(255, 0, 0, 128)); // lower left, y upwards
        focus.painter()->fillRect(QRectF(1, 0, 1, 1), QColor(10, 20, 30));
    }
    const auto bitmap = getBitmapImageRep(canvas);
    ASSERT_TRUE(bitmap);
    const QImage& pixels = bitmap->image();
    EXPECT_EQ(pixels.size(), QSize(10, 5));
    EXPECT_EQ(pixels.format(), canvasFormat);
    EXPECT_EQ(bitmap->bitsPerSample(), 8);
    EXPECT_EQ(bitmap->bitsPerPixel(), 32);
    EXPECT_EQ(bitmap->samplesPerPixel(), 4);
    EXPECT_GE(bitmap->bytesPerRow(), 40);
    // The bottom row is the last in memory; samples R, G, B, A with colour premultiplied.
    const uchar* bottom = pixels.constScanLine(4);
    // Half-transparent red is stored as 255 * 128 / 255 = 128 beside alpha 128; the opaque
    // neighbour keeps 10, 20, 30 unchanged.
    EXPECT_EQ(bottom[0], 128);
    EXPECT_EQ(bottom[1], 0);
    EXPECT_EQ(bottom[2], 0);
    EXPECT_EQ(bottom[3], 128);
    EXPECT_EQ(bottom[4], 10);
    EXPECT_EQ(bottom[5], 20);
    EXPECT_EQ(bottom[6], 30);
    EXPECT_EQ(bottom[7], 255);
    EXPECT_EQ(pixels.constScanLine(0)[3], 0); // the rest stays transparent
    EXPECT_FALSE(getBitmapImageRep(nullptr));
}

TEST(BitmapDrawing, FitRectangles)
{
    // `fit` is `inner` scaled by one factor until it touches `outer`, then centred. For 200 × 100
    // in 100 × 100 the factor is the smaller of 0.5 and 1, giving 100 × 50, and the 50 left over
    // in height is split into 25 on each side. Small sizes are enlarged too.
    struct Case {
        QSizeF inner, outer;
        QRectF fit;
    };
    // The last five cases have a zero, NaN or infinite side and expect an empty rectangle instead
    // of NaN coordinates.
    const Case cases[] = {
        {{200, 100}, {100, 100}, {0, 25, 100, 50}},
        {{100, 200}, {100, 100}, {25, 0, 50, 100}},
        {{40, 30}, {400, 300}, {0, 0, 400, 300}},
        {{10, 10}, {300, 100}, {100, 0, 100, 100}},
        {{0, 10}, {100, 100}, {}},
        {{10, 0}, {100, 100}, {}},
        {{10, 10}, {0, 100}, {}},
        {{NAN, 10}, {100, 100}, {}},
        {{10, 10}, {100, INFINITY}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getFitRect(c.inner, c.outer), c.fit) << c.inner.width() << "x" << c.inner.height() << " in "
                                                        << c.outer.width() << "x" << c.outer.height();
}

TEST(BitmapDrawing, RotateTurnsPixelsAndKeepsTheirDensity)
{
    // 300 pixels over 150 points are 2 pixels per point. A quarter turn swaps both pairs, to 200 ×
    // 300 pixels on 100 × 150 points, so the density stays 2.
    const PicturePtr source = probePicture(300, 200, QSizeF(150, 100));
    const PicturePtr left = rotateImage(source, 0);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->pixelSize(), QSizeF(200, 300));
    EXPECT_EQ(left->size(), QSizeF(100, 150));
    EXPECT_EQ(left->dpiFactor(), source->dpiFactor());

    // Turning back the other way gives the very same pixels.
    const PicturePtr back = rotateImage(left, 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(pixelsOf(back), pixelsOf(source));
    EXPECT_EQ(back->size(), QSizeF(150, 100));
}

TEST(BitmapDrawing, RotatePixelProbes)
{
    // Direction 0 turns counter-clockwise and 1 clockwise. With a 3 × 2 source, left (0, 0) comes
    // from source (2, 0) and right (0, 0) from source (0, 1).
    const QImage in = probeImage(3, 2);
    const QImage left = pixelsOf(rotateImage(Picture::fromImage(in), 0));
    const QImage right = pixelsOf(rotateImage(Picture::fromImage(in), 1));
    ASSERT_EQ(left.size(), QSize(2, 3));
    ASSERT_EQ(right.size(), QSize(2, 3));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i) {
            // Counter-clockwise: the right column becomes the top row.
            EXPECT_EQ(left.pixel(i, j), in.pixel(2 - j, i)) << i << "," << j;
            // Clockwise: the left column becomes the top row, read bottom up.
            EXPECT_EQ(right.pixel(i, j), in.pixel(j, 1 - i)) << i << "," << j;
        }
}

TEST(BitmapDrawing, RotateDrawsVectorPicturesAtFourTimesTheirSize)
{
    // 50 × 20 points are drawn at 200 × 80 pixels, which the turn makes 80 × 200, while the point
    // size just swaps to 20 × 50.
    const PicturePtr turned = rotateImage(fixtures::vectorPicture(QSizeF(50, 20)), 0);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->pixelSize(), QSizeF(80, 200));
    EXPECT_EQ(turned->size(), QSizeF(20, 50));
    // The red corner (lower left) has turned to the lower right.
    const QImage pixels = pixelsOf(turned);
    EXPECT_EQ(pixels.pixelColor(75, 195), QColor(Qt::red));
    EXPECT_EQ(pixels.pixelColor(5, 195), QColor(Qt::blue));
}

TEST(BitmapDrawing, FlipMirrors)
{
    const QImage in = probeImage(3, 2);
    const PicturePtr source = Picture::fromImage(in);
    // Kind 1 mirrors left to right, kind 0 top to bottom.
    const QImage across = pixelsOf(flipImage(source, 1));
    const QImage upDown = pixelsOf(flipImage(source, 0));
    ASSERT_EQ(across.size(), in.size());
    ASSERT_EQ(upDown.size(), in.size());
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(across.pixel(i, j), in.pixel(2 - i, j));
            EXPECT_EQ(upDown.pixel(i, j), in.pixel(i, 1 - j));
        }
    EXPECT_EQ(pixelsOf(flipImage(flipImage(source, 1), 1)), pixelsOf(source));

    // A zero size draws at the pixel size, which becomes the point size.
    const PicturePtr dense = flipImage(probePicture(300, 200, QSizeF(150, 100)), 1);
    ASSERT_TRUE(dense);
    EXPECT_EQ(dense->size(), QSizeF(300, 200));
    const PicturePtr resized = flipImage(source, 0, QSizeF(6, 4));
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->pixelSize(), QSizeF(6, 4));
}

TEST(BitmapDrawing, FailedTurnsGiveNoPicture)
{
    EXPECT_FALSE(rotateImage(nullptr, 0));
    EXPECT_FALSE(flipImage(nullptr, 1));
    EXPECT_FALSE(rotateImage(getImageWithSize(QSizeF(0, 10)), 0));
    // A width of 40000 is refused although the height is just 10, and NaN is not taken for the
    // zero size that stands for the pixel size.
    EXPECT_FALSE(flipImage(probePicture(2, 2), 1, QSizeF(40000, 10)));
    EXPECT_FALSE(flipImage(probePicture(2, 2), 1, QSizeF(NAN, 10)));
    // Half a point truncates to zero pixels, so there is no canvas for the masked result.
    EXPECT_FALSE(applyMaskImage(getImageWithSize(QSizeF(0.5, 0.5)), probePicture(1, 1)));
}

// Makes a bitmap of one colour. A new QImage has undefined contents, so the fill is what makes its
// pixels known.
QImage filled(QSize size, QColor color)
{
    QImage image(size, canvasFormat);
    image.fill(color);
    return image;
}

TEST(BitmapDrawing, MaskIsStretchedOverThePicture)
{
    const PicturePtr red = Picture::fromImage(filled({4, 4}, Qt::red));
    // The mask's left pixel is opaque and its right one clear; stretched over 4 × 4 they cover two
    // columns each. Columns 0 and 3 are compared, away from the middle, where smoothing may mix
    // the two.
    QImage halves(2, 1, canvasFormat);
    halves.setPixelColor(0, 0, Qt::white);
    halves.setPixelColor(1, 0, Qt::transparent);
    const PicturePtr mask = Picture::fromImage(halves);

    const PicturePtr other = getImageWithSize(QSizeF(8, 8));
    const PicturePtr masked = applyMaskImage(red, mask, other);
    ASSERT_TRUE(masked);
    EXPECT_NE(masked, other); // a destination of another size is not used
    EXPECT_EQ(masked->size(), QSizeF(4, 4));
    const QImage pixels = pixelsOf(masked);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(pixels.pixelColor(0, y), QColor(Qt::red));
        EXPECT_EQ(pixels.pixelColor(3, y).alpha(), 0);
    }
    EXPECT_FALSE(applyMaskImage(red, nullptr));
    EXPECT_FALSE(applyMaskImage(nullptr, mask));
}

TEST(BitmapDrawing, MaskedDestinationLosesItsOldPixels)
{
    QImage half = filled({4, 2}, Qt::transparent);
    half.setPixelColor(0, 0, Qt::red);
    const PicturePtr picture = Picture::fromImage(half);
    const PicturePtr destination = Picture::fromImage(filled({4, 2}, Qt::green));
    // This mask is black yet hides nothing, since its alpha counts and not its colour. Its single
    // pixel is stretched over the 4 × 2 picture.
    const PicturePtr opaqueMask = Picture::fromImage(filled({1, 1}, Qt::black));

    const PicturePtr masked = applyMaskImage(picture, opaqueMask, destination);
    EXPECT_EQ(masked, destination);
    const QImage pixels = pixelsOf(masked);
    EXPECT_EQ(pixels.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(pixels.pixelColor(3, 1).alpha(), 0); // no green shows through
}

TEST(BitmapDrawing, GreyPictureBecomesAMask)
{
    // The grey level becomes the alpha of a black pixel: 100 turns into the bytes 0, 0, 0, 100,
    // and white into opaque black.
    QImage grey(3, 2, QImage::Format_Grayscale8);
    const uchar values[2][3] = {{0, 100, 255}, {30, 60, 90}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            grey.scanLine(y)[x] = values[y][x];
    const PicturePtr picture = Picture::fromImage(grey, QSizeF(1.5, 1));
    convertMaskImage2(picture);
    // The picture is changed in place, and the mask replaces the grey representation instead of
    // joining it.
    ASSERT_EQ(picture->representations().size(), 1u);
    const QImage mask = pixelsOf(picture);
    ASSERT_EQ(mask.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(row[4 * x + 0], 0);
            EXPECT_EQ(row[4 * x + 1], 0);
            EXPECT_EQ(row[4 * x + 2], 0);
            EXPECT_EQ(row[4 * x + 3], values[y][x]);
        }
    }
    EXPECT_EQ(picture->size(), QSizeF(1.5, 1));
    EXPECT_EQ(picture->firstBitmapRepresentation()->size(), QSizeF(1.5, 1));

    // A picture with alpha, or without representations, is left alone.
    const PicturePtr alpha = probePicture(3, 2);
    const ImageRepPtr before = alpha->representations().front();
    convertMaskImage2(alpha);
    EXPECT_EQ(alpha->representations().front(), before);
    const PicturePtr empty = getImageWithSize(QSizeF(3, 2));
    convertMaskImage2(empty);
    EXPECT_TRUE(empty->representations().empty());
    convertMaskImage2(nullptr);
}

TEST(BitmapDrawing, RasterizeImage)
{
    const PicturePtr bitmap = probePicture(30, 20, QSizeF(15, 10));
    // A bitmap picture comes back as the same object with a new point size, so the caller's
    // picture is changed. Without a size it gets one point per pixel, here 30 × 20, whatever size
    // it had before.
    EXPECT_EQ(rasterizeImage(bitmap, QSizeF(60, 40)), bitmap);
    EXPECT_EQ(bitmap->size(), QSizeF(60, 40));
    EXPECT_EQ(rasterizeImage(bitmap), bitmap);
    EXPECT_EQ(bitmap->size(), QSizeF(30, 20));

    // A vector picture gives a new one instead: without a size at twice its own, 100 × 40 pixels
    // from 50 × 20 points, otherwise at the size asked for.
    const PicturePtr vector = fixtures::vectorPicture(QSizeF(50, 20));
    const PicturePtr doubled = rasterizeImage(vector);
    ASSERT_TRUE(doubled);
    EXPECT_NE(doubled, vector);
    EXPECT_EQ(doubled->pixelSize(), QSizeF(100, 40));
    EXPECT_EQ(pixelsOf(doubled).pixelColor(2, 38), QColor(Qt::red));
    const PicturePtr sized = rasterizeImage(vector, QSizeF(25, 10));
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->pixelSize(), QSizeF(25, 10));
    EXPECT_FALSE(rasterizeImage(getImageWithSize(QSizeF(5, 5))));
    EXPECT_FALSE(rasterizeImage(nullptr));
}

TEST(BitmapDrawing, RasterizeEngineImages)
{
    const QImage in = probeImage(3, 2);
    const PicturePtr destination = getImageWithSize(QSizeF(3, 2));
    ASSERT_TRUE(rasterizeCIImage(CIImage::imageWithQImage(in), destination));
    const QImage out = pixelsOf(destination);
    ASSERT_EQ(out.size(), in.size());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const QColor a = out.pixelColor(x, y), b = in.pixelColor(x, y);
            // Colours may be off by rounding in the engine, so a sum of 3 over the three channels
            // is accepted; alpha has to be exact.
            EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 3);
            EXPECT_EQ(a.alpha(), 255);
        }

    // Only (0, 0, size) is drawn: an image moved right by one leaves the first column
    // clear, and a destination with old pixels is cleared first.
    const PicturePtr used = Picture::fromImage(filled({3, 2}, Qt::green));
    const CIImagePtr moved = CIImage::imageWithQImage(in)->imageByApplyingTransform(QTransform::fromTranslate(1, 0));
    ASSERT_TRUE(rasterizeCIImage(moved, used));
    const QImage shifted = pixelsOf(used);
    // The green was opaque, so alpha 0 in the first column shows both that it was cleared and that
    // nothing was drawn there. Source column 0 now lies in column 1, and source column 2 falls
    // outside the 3 × 2 area.
    EXPECT_EQ(shifted.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(shifted.pixelColor(0, 1).alpha(), 0);
    EXPECT_EQ(shifted.pixelColor(1, 0).alpha(), 255);

    EXPECT_FALSE(rasterizeCIImage(nullptr, destination));
    EXPECT_FALSE(rasterizeCIImage(CIImage::imageWithQImage(in), nullptr));
    EXPECT_FALSE(rasterizeCIImage(CIImage::imageWithQImage(in), getImageWithSize(QSizeF(0, 2))));
}

} // namespace
