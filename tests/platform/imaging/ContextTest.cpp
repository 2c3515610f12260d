// Rendering: colour matching on and off, refused rectangles, destinations, and the tiled
// parallel render against a single-threaded one-tile reference.
#include "ImagingTestSupport.h"

#include "imaging/CIFilter.h"
#include "imaging/CIKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace imagingtest;

namespace {

// Calls f with rows counted from the top and writes its answer straight into the R, G, B, A bytes.
// Nothing is multiplied here, so f must return premultiplied colours, with no component above
// alpha; in return each chosen byte reaches the image unrounded.
QImage bytes8(int w, int h, const std::function<QRgb(int, int)>& f)
{
    QImage img(w, h, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = f(x, y);
            uchar* p = img.scanLine(y) + 4 * x;
            p[0] = uchar(qRed(c));
            p[1] = uchar(qGreen(c));
            p[2] = uchar(qBlue(c));
            p[3] = uchar(qAlpha(c));
        }
    return img;
}

// Points into the image's own buffer, so it is valid only while that image lives. With a temporary
// image the byte has to be read in the same expression, as the tests do with [0].
const uchar* byteAt(const QImage& img, int x, int row)
{
    return img.constScanLine(row) + 4 * x;
}

void identitySpan(const CIColorSpan& s, const CINoParams&)
{
    forEachPixel(s, [](CIPixel p) { return p; });
}
const CIColorKernel<> kIdentity("identity", identitySpan);

// The filter is used without a null check, so the name must be a registered one. Both pictures are
// set by hand, which leaves no need for setDefaults().
CIImagePtr composite(const QString& name, const CIImagePtr& s, const CIImagePtr& d)
{
    auto f = CIFilter::filterWithName(name);
    f->setValue(kCIInputImageKey, QVariant::fromValue(s));
    f->setValue(kCIInputBackgroundImageKey, QVariant::fromValue(d));
    return f->outputImage();
}

} // namespace

TEST(ColorMatching, AdditionHappensInLinearLightUnlessMatchingIsOff)
{
    const CIImagePtr grey = CIImage::imageWithQImage(bytes8(2, 2, [](int, int) { return qRgba(128, 128, 128, 255); }));
    const CIImagePtr sum = composite("CIAdditionCompositing", grey, grey);
    // sRGB 128/255 is linear 0.21586; the sum 0.43172 encodes as 175.56 / 255.
    EXPECT_EQ(byteAt(CIContext().render(sum, QRectF(0, 0, 2, 2)), 1, 1)[0], 176);
    // Unmanaged, the stored bytes are added as they are: 128 + 128 = 256, which is clamped to 255
    // on the way back to eight bits.
    EXPECT_EQ(byteAt(CIContext({.colorManaged = false}).render(sum, QRectF(0, 0, 2, 2)), 1, 1)[0], 255);
    // Without matching the values pass unchanged: 128 / 255 plus itself.
    const FloatRender raw = renderRaw(sum, QRect(0, 0, 2, 2));
    EXPECT_FLOAT_EQ(raw.at(0, 0).r, 256.0f / 255.0f);
    EXPECT_FLOAT_EQ(raw.at(0, 0).a, 2.0f); // alpha sums unclamped in float
}

TEST(ColorMatching, EightBitValuesSurviveTheWorkingSpace)
{
    // Every byte at several alphas through a kernel (which forces decoding and encoding).
    const int alphas[] = {255, 128, 7, 1};
    // Each formula keeps the component within 0 to alpha, as premultiplied data must. For a = 7
    // and x = 128, c is 896 / 255 = 3, green is 9 % 8 = 1 and blue is 7 - 3 = 4.
    const QImage in = bytes8(256, 4, [&](int x, int y) {
        const int a = alphas[y];
        const int c = x * a / 255;
        return qRgba(c, (c * 3) % (a + 1), a - c, a);
    });
    for (bool managed : {true, false}) {
        SCOPED_TRACE(managed);
        const CIImagePtr image = CIImage::imageWithQImage(in);
        const QImage out = CIContext({.colorManaged = managed}).render(kIdentity.apply(image->extent(), {image}),
                                                                       QRectF(0, 0, 256, 4));
        // The sizes must agree before the bytes are compared, because std::equal reads as many
        // bytes from the input as the output holds. At four bytes per pixel the rows have no
        // padding that could differ.
        ASSERT_EQ(out.size(), in.size());
        EXPECT_TRUE(std::equal(out.constBits(), out.constBits() + out.sizeInBytes(), in.constBits()));
    }
}

TEST(ColorMatching, ConstantColourRoundTripsLikeThePlatform)
{
    auto f = CIFilter::filterWithName("CIConstantColorGenerator");
    // Red sits at the top of the range while 162 and 77 lie inside it, so the latter two show
    // whether decoding to the working space and encoding again comes back to the same byte.
    f->setValue("inputColor", QVariant::fromValue(CIColor(1.0, 162 / 255.0, 77 / 255.0, 1.0)));
    const QImage out = CIContext().render(f->outputImage(), QRectF(0, 0, 5, 5));
    const uchar* p = byteAt(out, 3, 2);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 162);
    EXPECT_EQ(p[2], 77);
    EXPECT_EQ(p[3], 255);
    // The clear backdrop the program composes over: premultiplied, so it adds nothing.
    f->setValue("inputColor", QVariant::fromValue(CIColor(0, 1, 1, 0)));
    // With alpha 0 the green and blue of 1 are multiplied to 0, so the expected pixel is all zeros
    // and not (0, 1, 1, 0).
    expectPixel(renderRaw(f->outputImage(), QRect(0, 0, 1, 1)).at(0, 0), {});
}

TEST(Render, PicturesAreYUpwardsAndCoverTheRectangle)
{
    const CIImagePtr image = CIImage::imageWithQImage(bytes8(3, 2, [](int x, int row) { return qRgba(x * 100, row * 100, 0, 255); }));
    EXPECT_EQ(image->extent(), QRectF(0, 0, 3, 2));
    // A rectangle beyond the picture: transparent around it, the picture's top row on top.
    const QImage out = CIContext().render(kIdentity.apply(image->extent(), {image}), QRectF(-1, -1, 5, 4));
    // The rectangle spans x from -1 to 4 and y from -1 to 3, so output column c shows x = c - 1
    // and output row r shows y = 2 - r. Output (3, 2) is therefore x = 2, y = 0: the picture's
    // bottom row, with red 200 and green 100. Row 0 shows y = 2, just above the picture, and (4,
    // 3) lies to the right of it and below.
    ASSERT_EQ(out.size(), QSize(5, 4));
    EXPECT_EQ(byteAt(out, 0, 0)[3], 0);
    EXPECT_EQ(byteAt(out, 1, 1)[1], 0);   // picture row 0 (top) is output row 1
    EXPECT_EQ(byteAt(out, 3, 2)[0], 200);
    EXPECT_EQ(byteAt(out, 3, 2)[1], 100);
    EXPECT_EQ(byteAt(out, 4, 3)[3], 0);
    // A fractional rectangle grows to whole pixels.
    EXPECT_EQ(CIContext().render(image, QRectF(0.5, 0.5, 1, 1)).size(), QSize(2, 2));
}

TEST(Render, RefusesRectanglesItCannotRender)
{
    const CIImagePtr infinite = CIImage::imageWithColor(CIColor(1, 1, 1, 1));
    CIContext ctx;
    const double nan = std::nan("");
    // The limits are separate. 70000 x 1 has few pixels but a side that is too long, 40000 x 40000
    // has shorter sides but 1.6e9 pixels, and 1e12 is a small rectangle too far from the origin.
    // The infinite picture has colour everywhere, so a null result comes from the rectangle alone.
    const QRectF refused[] = {CIRectInfinite(), QRectF(0, 0, nan, 10), QRectF(INFINITY, 0, 10, 10),
                              QRectF(0, 0, 1e9, 1e9), QRectF(0, 0, 70000, 1), QRectF(0, 0, 40000, 40000),
                              QRectF(1e12, 0, 10, 10), QRectF()};
    for (const QRectF& r : refused) {
        EXPECT_TRUE(ctx.render(infinite, r).isNull());
        EXPECT_TRUE(ctx.renderFloat(infinite, r).isNull());
    }
    EXPECT_TRUE(ctx.render(nullptr, QRectF(0, 0, 4, 4)).isNull());
    // Distance by itself is no reason to refuse: a million units out still renders.
    EXPECT_FALSE(ctx.render(infinite, QRectF(-1e6, 1e6, 3, 3)).isNull());
}

TEST(Render, IntoAnExistingPictureOfTheRightSizeOnly)
{
    const CIImagePtr white = CIImage::imageWithColor(CIColor(1, 1, 1, 1));
    QImage dest(4, 3, QImage::Format_RGBA8888_Premultiplied);
    dest.fill(Qt::transparent);
    EXPECT_TRUE(CIContext().render(white, QRectF(0, 0, 4, 3), dest));
    EXPECT_EQ(byteAt(dest, 3, 2)[0], 255);
    QImage wrong(5, 3, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds uninitialised bytes. Clearing it first lets the alpha of 0 below show
    // that the refused render wrote nothing there.
    wrong.fill(Qt::transparent);
    EXPECT_FALSE(CIContext().render(white, QRectF(0, 0, 4, 3), wrong));
    EXPECT_EQ(byteAt(wrong, 0, 0)[3], 0);
}

TEST(Render, TiledParallelRenderEqualsSingleThreadedReference)
{
    // A fixed seed repeats the same sequence in each run, so a failure can be reproduced.
    std::mt19937 random(7);
    const QImage noise = bytes8(301, 203, [&](int, int) {
        const int a = int(random() % 256);
        return qRgba(int(random() % (a + 1)), int(random() % (a + 1)), int(random() % (a + 1)), a);
    });
    const CIImagePtr pic = CIImage::imageWithQImage(noise);
    QTransform rotation;
    // QTransform applies the last call first: the point (150, 100) moves to the origin, is scaled,
    // turned and moved back. The picture thus turns about (150, 100), near its middle.
    rotation.translate(150, 100).rotate(30).scale(1.3, 0.9).translate(-150, -100);
    const CIImagePtr turned = pic->imageByApplyingTransform(rotation);
    auto tile = CIFilter::filterWithName("CIAffineTile");
    // The left edge at 10.5 leaves a half-covered column, which the tiling then repeats at its
    // joins.
    tile->setValue(kCIInputImageKey, QVariant::fromValue(pic->imageByCroppingToRect(QRectF(10.5, 20, 40, 30))));
    tile->setValue("inputTransform", QVariant::fromValue(QTransform().rotate(-20).scale(0.7, 0.7)));
    // The quarter-pixel shifts make each pixel a blend of neighbours, so a tile that read too
    // little around its border would show. The clamped picture is infinite; the crop at the end
    // bounds the graph again.
    const CIImagePtr clamp = pic->imageByClampingToExtent()->imageByApplyingTransform(QTransform::fromTranslate(0.25, -0.75));
    const CIImagePtr graph = composite("CISourceOverCompositing", turned,
                                       composite("CIAdditionCompositing", tile->outputImage(), clamp))
                                 ->imageByCroppingToRect(QRectF(-20, -10, 340, 230));
    // Reaches 10 units beyond the crop on the left and right and 5 or 15 below and above, so tiles
    // with empty margins are compared too.
    const QRectF rect(-30, -15, 360, 250);
    for (bool managed : {true, false}) {
        SCOPED_TRACE(managed);
        // A tile of 4096 exceeds the 360 x 250 rectangle, which makes the reference a single tile
        // on one thread. The default and the odd sizes must match it exactly, since 37 divides
        // neither side and puts the seams elsewhere.
        const QImage reference = CIContext({.colorManaged = managed, .multithreaded = false, .tileSize = 4096}).render(graph, rect);
        const QImage tiled = CIContext({.colorManaged = managed}).render(graph, rect);
        const QImage oddTiles = CIContext({.colorManaged = managed, .tileSize = 37}).render(graph, rect);
        ASSERT_FALSE(reference.isNull());
        EXPECT_EQ(tiled, reference);
        EXPECT_EQ(oddTiles, reference);
        const QImage floatReference = CIContext({.colorManaged = managed, .multithreaded = false, .tileSize = 4096}).renderFloat(graph, rect);
        const QImage floatTiled = CIContext({.colorManaged = managed, .tileSize = 23}).renderFloat(graph, rect);
        // Comparing the raw bytes is stricter than comparing floats: 0 and -0 count as different.
        EXPECT_EQ(0, std::memcmp(floatReference.constBits(), floatTiled.constBits(), std::size_t(floatTiled.sizeInBytes())));
    }
}

TEST(Render, InputsTooLargeToRenderOnceAreReadPieceByPiece)
{
    // A tiled, rotated and a freely warped picture, rendered with and without their
    // source rendered once: the pieces must give the same bits as the whole.
    const CIImagePtr pic = CIImage::imageWithQImage(bytes8(37, 29, [](int x, int y) { return qRgba(x * 6, y * 8, (x * y) % 256, 255); }));
    auto tile = CIFilter::filterWithName("CIAffineTile");
    tile->setValue(kCIInputImageKey, QVariant::fromValue(pic));
    tile->setValue("inputTransform", QVariant::fromValue(QTransform().rotate(17).scale(1.7, 0.8)));
    // The three cases are a turned and unevenly scaled tile, an exact repeat, and a strong
    // reduction. At 0.05 one tile is only 1.85 x 1.45 pixels, so neighbouring output pixels come
    // from different repeats.
    for (const QTransform& t : {QTransform().rotate(17).scale(1.7, 0.8), QTransform(), QTransform::fromScale(0.05, 0.05)}) {
        tile->setValue("inputTransform", QVariant::fromValue(t));
        const CIImagePtr out = tile->outputImage();
        const QRectF rect(-60, -50, 150, 120);
        const QImage whole = CIContext({.colorManaged = false}).render(out, rect);
        const QImage pieces = CIContext({.colorManaged = false, .cacheLimitPixels = 0}).render(out, rect);
        EXPECT_EQ(whole, pieces);
    }
}
