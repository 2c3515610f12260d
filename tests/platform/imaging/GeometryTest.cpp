// Affine transforms, crops, clamps and tiles: extents and pixel values worked out by hand.
#include "ImagingTestSupport.h"

#include "imaging/CIFilter.h"
#include "imaging/ImageNodes.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace imagingtest;

namespace {

// Sets the defaults first and the given key last, so a test states only the one input it is about;
// with an empty key the defaults stand. The null check follows an EXPECT because an ASSERT cannot
// be used in a function that returns a value.
CIImagePtr applyFilter(const QString& name, const CIImagePtr& image, const QString& key = {}, const QVariant& value = {})
{
    auto f = CIFilter::filterWithName(name);
    EXPECT_TRUE(f) << name.toStdString();
    if (!f)
        return nullptr;
    f->setDefaults();
    f->setValue(kCIInputImageKey, QVariant::fromValue(image));
    if (!key.isEmpty())
        f->setValue(key, value);
    return f->outputImage();
}

// In QTransform's order of arguments, x' = a x + c y + tx and y' = b x + d y + ty.
QVariant transformValue(double a, double b, double c, double d, double tx, double ty)
{
    return QVariant::fromValue(QTransform(a, b, c, d, tx, ty));
}

} // namespace

TEST(AffineTransform, IntegralTranslationMovesPixelsExactly)
{
    const CIImagePtr in = floatImage(100, 100, indexed);
    const CIImagePtr out = applyFilter("CIAffineTransform", in, "inputTransform", transformValue(1, 0, 0, 1, 10, 20));
    EXPECT_EQ(out->extent(), QRectF(10, 20, 100, 100));
    // The rectangle starts at (0, 0), before the moved picture, so the test can look just outside
    // its left edge. Pixel (15, 25) comes from (15 - 10, 25 - 20) = (5, 5), and the exact
    // comparisons allow no blending.
    const FloatRender r = renderRaw(out, QRect(0, 0, 120, 130));
    EXPECT_EQ(r.at(15, 25), indexed(5, 5));
    EXPECT_EQ(r.at(109, 119), indexed(99, 99));
    EXPECT_EQ(r.at(9, 25), CIPixel{});
}

TEST(AffineTransform, HalfPixelShiftSplitsAColumnInTwo)
{
    const CIImagePtr in = floatImage(20, 4, [](int x, int) { return x == 10 ? CIPixel{1, 1, 1, 1} : CIPixel{}; });
    const CIImagePtr out = applyFilter("CIAffineTransform", in, "inputTransform", transformValue(1, 0, 0, 1, 0.5, 0));
    EXPECT_EQ(out->extent(), QRectF(0.5, 0, 20, 4));
    // Output pixel 10 has its centre at 10.5 and reads the source at 10.0, midway between columns
    // 9 and 10, so it gets half of the white column. Pixel 11 reads at 11.0 and gets the other
    // half, while 9 and 12 touch only clear columns.
    const FloatRender r = renderRaw(out, QRect(0, 0, 21, 4));
    expectPixel(r.at(10, 2), {0.5f, 0.5f, 0.5f, 0.5f});
    expectPixel(r.at(11, 2), {0.5f, 0.5f, 0.5f, 0.5f});
    expectPixel(r.at(12, 2), {});
    expectPixel(r.at(9, 2), {});
}

TEST(AffineTransform, QuarterTurnMapsPixelsOntoPixels)
{
    const CIImagePtr in = floatImage(4, 3, indexed);
    // Here x' = -y and y' = x. Source pixel (i, j) spans y from j to j + 1, hence x' from -j - 1
    // to -j, so its new column is -j - 1: pixel (3, 2) goes to (-3, 3).
    const CIImagePtr out = applyFilter("CIAffineTransform", in, "inputTransform", transformValue(0, 1, -1, 0, 0, 0));
    EXPECT_EQ(out->extent(), QRectF(-3, 0, 3, 4));
    const FloatRender r = renderRaw(out, QRect(-3, 0, 3, 4));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            expectPixel(r.at(-j - 1, i), indexed(i, j));
}

TEST(AffineTransform, ConsecutiveTransformsResampleOnce)
{
    const CIImagePtr in = floatImage(16, 16, indexed);
    QTransform eighth;
    eighth.rotate(45);
    // Two eighth turns compose into one quarter turn: a single resample, pixel for pixel.
    const CIImagePtr twice = in->imageByApplyingTransform(eighth)->imageByApplyingTransform(eighth);
    // Checks the structure as well as the pixels: one affine node sits directly on the original
    // picture. Two nested nodes would resample twice and blur it.
    const auto* node = dynamic_cast<const imaging::AffineNode*>(twice.get());
    ASSERT_TRUE(node);
    EXPECT_EQ(node->source(), in);
    // The two turns by 45 degrees multiply to a quarter turn only up to rounding, which is why a
    // small tolerance is allowed here.
    const FloatRender r = renderRaw(twice, QRect(-16, 0, 16, 16));
    for (int j = 0; j < 16; j += 5)
        for (int i = 0; i < 16; i += 5)
            expectPixel(r.at(-j - 1, i), indexed(i, j), 1e-5f);
    // A shift and its inverse give the source itself back.
    EXPECT_EQ(in->imageByApplyingTransform(QTransform::fromTranslate(0.3, 0))
                  ->imageByApplyingTransform(QTransform::fromTranslate(-0.3, 0)),
              in);
}

TEST(AffineTransform, UnusableTransformsGiveTheEmptyImage)
{
    const CIImagePtr in = floatImage(8, 8, indexed);
    const double nan = std::nan(""), inf = INFINITY;
    // Two have no inverse, since all entries are 0 or 1 x 4 - 2 x 2 = 0, and two are not finite.
    // The last has entries above zero, but the inverse of 1e-320 would be 1e320, beyond the
    // largest double.
    const QTransform cases[] = {QTransform(0, 0, 0, 0, 0, 0), QTransform(1, 2, 2, 4, 0, 0),
                                QTransform(nan, 0, 0, 1, 0, 0), QTransform(1, 0, 0, 1, inf, 0),
                                QTransform(1e-320, 0, 0, 1e-320, 0, 0)};
    for (const QTransform& t : cases) {
        const CIImagePtr out = in->imageByApplyingTransform(t);
        EXPECT_TRUE(CIRectIsEmpty(out->extent()));
        // An empty image still renders: the result is a picture of the requested size, not a null
        // one.
        EXPECT_FALSE(renderRaw(out, QRect(0, 0, 4, 4)).image.isNull());
    }
    // Huge but invertible scales are kept, and render in bounded time.
    const CIImagePtr huge = in->imageByApplyingTransform(QTransform::fromScale(1e30, 1e30));
    // At this scale pixel centre 3.5 maps to practically 0. Four pixels meet at that corner and
    // three of them lie outside the picture and are clear, so equal weights leave a quarter of the
    // fourth.
    EXPECT_FALSE(CIRectIsEmpty(huge->extent()));
    // Every output pixel maps onto the source's lower-left corner: a quarter of pixel (0, 0).
    expectPixel(renderRaw(huge, QRect(0, 0, 8, 8)).at(3, 3), indexed(0, 0) * 0.25f);
    const CIImagePtr tiny = in->imageByApplyingTransform(QTransform::fromScale(1e-30, 1e-30));
    EXPECT_FALSE(renderRaw(tiny, QRect(0, 0, 8, 8)).image.isNull());
}

TEST(AffineTransform, StrongMinificationReadsSparsely)
{
    // 0.01 of a 3000 x 3000 picture: each output pixel reads four source pixels, so the
    // render must not cost (or allocate for) the whole source per tile.
    QImage checker(3000, 3000, QImage::Format_RGBA8888_Premultiplied);
    checker.fill(Qt::black);
    QPainter painter(&checker);
    // White squares start at i = 1 for even j and at i = 0 for odd j, so a square is white when i
    // + j is odd. QPainter counts rows downwards, so j = 0 is painted from row 2900, at the
    // bottom.
    for (int j = 0; j < 30; ++j)
        for (int i = (j + 1) % 2; i < 30; i += 2)
            painter.fillRect(i * 100, 2900 - j * 100, 100, 100, Qt::white); // square (i, j), y upwards
    painter.end();
    const CIImagePtr in = CIImage::imageWithQImage(checker);
    const CIImagePtr out = in->imageByApplyingTransform(QTransform::fromScale(0.01, 0.01));
    EXPECT_EQ(out->extent(), QRectF(0, 0, 30, 30));
    // Each sample point lies 50 source pixels from the nearest edge of its square, so the four
    // pixels read have one colour and rounding in the transform cannot reach the next square.
    const FloatRender r = renderRaw(out, QRect(0, 0, 30, 30));
    // Output pixel (i, j) samples the source at (100 i + 50, 100 j + 50), inside one square.
    for (int j = 0; j < 30; j += 7)
        for (int i = 0; i < 30; i += 7)
            EXPECT_FLOAT_EQ(r.at(i, j).r, (i + j) % 2 ? 1.0f : 0.0f);
}

TEST(Crop, KeepsThePartInsideTheRectangle)
{
    const CIImagePtr in = floatImage(100, 100, indexed);
    const CIImagePtr out = applyFilter("CICrop", in, "inputRectangle", QVariant::fromValue(CIVector{10, 10, 50, 50}));
    EXPECT_EQ(out->extent(), QRectF(10, 10, 50, 50));
    // The vector is x, y, width and height, so the crop covers 10 to 60 and 59 is the last pixel
    // kept. Nothing is moved: a kept pixel stays at its own coordinates.
    const FloatRender r = renderRaw(out, QRect(0, 0, 100, 100));
    EXPECT_EQ(r.at(10, 10), indexed(10, 10));
    EXPECT_EQ(r.at(59, 59), indexed(59, 59));
    EXPECT_EQ(r.at(9, 30), CIPixel{});
    EXPECT_EQ(r.at(60, 30), CIPixel{});
    // The default rectangle changes nothing: the very same image comes back.
    EXPECT_EQ(applyFilter("CICrop", in), in);
}

TEST(Crop, FractionalEdgesKeepTheirCoveredPart)
{
    const CIImagePtr in = floatImage(4, 1, [](int, int) { return CIPixel{1, 1, 1, 1}; });
    const CIImagePtr out = in->imageByCroppingToRect(QRectF(0.25, 0, 2.25, 1));
    // The crop runs from x = 0.25 to 2.5. It covers 0.75 of pixel 0, all of pixel 1 and 0.5 of
    // pixel 2, and each pixel is scaled by its covered part, alpha included.
    const FloatRender r = renderRaw(out, QRect(0, 0, 4, 1));
    expectPixel(r.at(0, 0), CIPixel{0.75f, 0.75f, 0.75f, 0.75f});
    expectPixel(r.at(1, 0), CIPixel{1, 1, 1, 1});
    expectPixel(r.at(2, 0), CIPixel{0.5f, 0.5f, 0.5f, 0.5f});
    expectPixel(r.at(3, 0), CIPixel{});
    // Crops compose into one crop of the intersection; disjoint crops are empty.
    EXPECT_EQ(out->imageByCroppingToRect(QRectF(0, 0, 1, 1))->extent(), QRectF(0.25, 0, 0.75, 1));
    EXPECT_TRUE(CIRectIsEmpty(in->imageByCroppingToRect(QRectF(10, 10, 5, 5))->extent()));
}

TEST(Clamp, AffineClampWithIdentityExtendsTheEdges)
{
    // Column 99 has a colour of its own, so the far pixel can be recognised as a copy of the right
    // edge.
    const CIImagePtr in = floatImage(100, 100, [](int x, int y) { return x == 99 ? CIPixel{1, 0, 0, 1} : indexed(x % 16, y % 16); });
    const CIImagePtr out = applyFilter("CIAffineClamp", in, "inputTransform", transformValue(1, 0, 0, 1, 0, 0));
    EXPECT_TRUE(CIRectIsInfinite(out->extent()));
    const FloatRender r = renderRaw(out, QRect(990, 40, 20, 20));
    EXPECT_EQ(r.at(1000, 50), (CIPixel{1, 0, 0, 1}));
    // Beyond a corner both coordinates are clamped, so the whole region repeats the single pixel
    // (0, 0).
    const FloatRender corner = renderRaw(out, QRect(-20, -20, 10, 10));
    EXPECT_EQ(corner.at(-15, -15), indexed(0, 0));
}

TEST(Clamp, AffineClampDefaultsScaleBeforeExtending)
{
    const CIImagePtr in = floatImage(100, 100, [](int x, int) { return x >= 50 ? CIPixel{1, 1, 1, 1} : CIPixel{0, 0, 0, 1}; });
    const CIImagePtr out = applyFilter("CIAffineClamp", in); // 0.4 scale: a 40 x 40 copy
    // The black and white halves meet at 50 x 0.4 = 20 after scaling. Pixel 5 reads the source at
    // 5.5 / 0.4 = 13.75 and is black; pixel 35 reads at 88.75 and is white.
    const FloatRender r = renderRaw(out, QRect(0, 0, 100, 40));
    EXPECT_FLOAT_EQ(r.at(5, 20).r, 0.0f);
    EXPECT_FLOAT_EQ(r.at(35, 20).r, 1.0f);
    EXPECT_FLOAT_EQ(r.at(90, 20).r, 1.0f); // right of x = 40 the right column repeats
    EXPECT_FLOAT_EQ(r.at(90, 20).a, 1.0f);
}

TEST(Clamp, ClampRepeatsTheRectanglesEdgePixels)
{
    const CIImagePtr in = floatImage(10, 5, indexed);
    const CIImagePtr out = applyFilter("CIClamp", in, "inputExtent", QVariant::fromValue(CIVector{0, 0, 6, 2}));
    EXPECT_TRUE(CIRectIsInfinite(out->extent()));
    // Each coordinate is clamped by itself to columns 0 to 5 and rows 0 to 1. So (8, 3) reads (5,
    // 1), (-5, 1) reads (0, 1), and (3, -7) keeps its column and reads (3, 0).
    const FloatRender r = renderRaw(out, QRect(-10, -10, 30, 30));
    EXPECT_EQ(r.at(8, 3), indexed(5, 1));
    EXPECT_EQ(r.at(-5, 1), indexed(0, 1));
    EXPECT_EQ(r.at(3, -7), indexed(3, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(r.at(x, y), indexed(x, y));
    // Parts of the rectangle beyond the picture are transparent, and extend as such.
    const CIImagePtr wide = in->imageByClampingToRect(QRectF(0, 0, 12, 5));
    // The rectangle ends at 12 and the picture at 10, so column 11, the one being repeated, is
    // clear. Extending from column 9 instead would fill pixel 15.
    EXPECT_EQ(renderRaw(wide, QRect(0, 0, 20, 5)).at(15, 2), CIPixel{});
}

TEST(AffineTile, IdentityRepeatsThePictureWithItsSize)
{
    const CIImagePtr in = floatImage(4, 3, indexed);
    const CIImagePtr out = applyFilter("CIAffineTile", in, "inputTransform", transformValue(1, 0, 0, 1, 0, 0));
    EXPECT_TRUE(CIRectIsInfinite(out->extent()));
    const FloatRender r = renderRaw(out, QRect(-8, -6, 16, 12));
    // In C++ the remainder of a negative number is negative or zero. Adding 8 and 6, two whole
    // periods each way, first makes the operands non-negative: (-1, -1) reads (7 % 4, 5 % 3) = (3,
    // 2).
    for (int y = -6; y < 6; ++y)
        for (int x = -8; x < 8; ++x)
            EXPECT_EQ(r.at(x, y), indexed((x + 8) % 4, (y + 6) % 3));
}

TEST(AffineTile, JoinsInterpolateAcrossTheWrap)
{
    const CIImagePtr in = floatImage(4, 1, [](int x, int) { return CIPixel{float(x), 0, 0, 1}; });
    // Half-pixel shift: output pixel 0 reads between the last and the first column.
    const CIImagePtr shifted = applyFilter("CIAffineTile", in, "inputTransform", transformValue(1, 0, 0, 1, 0.5, 0));
    // Pixel 0 reads the source at 0.5 - 0.5 = 0, the seam between column 3 of the tile before and
    // column 0. Blending with clear there would give 0. Pixel 1 averages columns 0 and 1, and
    // pixel 4 repeats pixel 0 one period later.
    const FloatRender r = renderRaw(shifted, QRect(0, 0, 8, 1));
    EXPECT_FLOAT_EQ(r.at(0, 0).r, 1.5f); // (3 + 0) / 2
    EXPECT_FLOAT_EQ(r.at(1, 0).r, 0.5f);
    EXPECT_FLOAT_EQ(r.at(4, 0).r, 1.5f);
    // The default 0.4 scale: periods of 1.6 pixels, so out(p) = out(p + 8) (five tiles).
    const CIImagePtr scaled = applyFilter("CIAffineTile", in);
    // Twenty pixels are enough for x + 8 with x up to 11, so the comparison stays inside the
    // render.
    const FloatRender s = renderRaw(scaled, QRect(0, 0, 20, 1));
    for (int x = 0; x < 12; ++x)
        EXPECT_NEAR(s.at(x, 0).r, s.at(x + 8, 0).r, 1e-5);
}

TEST(Extents, OfEveryBuiltInFilter)
{
    const CIImagePtr pic = floatImage(10, 20, indexed);
    const CIImagePtr moved = pic->imageByApplyingTransform(QTransform::fromTranslate(5, 0));
    const CIImagePtr empty = CIImage::emptyImage();
    auto composite = [&](const QString& name, const CIImagePtr& s, const CIImagePtr& d) {
        auto f = CIFilter::filterWithName(name);
        f->setValue(kCIInputImageKey, QVariant::fromValue(s));
        f->setValue(kCIInputBackgroundImageKey, QVariant::fromValue(d));
        return f->outputImage()->extent();
    };
    auto generator = CIFilter::filterWithName("CIConstantColorGenerator");
    generator->setDefaults();
    EXPECT_TRUE(CIRectIsInfinite(generator->outputImage()->extent()));
    // The pictures span x from 0 to 10 and from 5 to 15, so their union is 0 to 15. The order does
    // not matter, an empty picture adds nothing to the union, and an infinite one makes it
    // infinite.
    EXPECT_EQ(composite("CISourceOverCompositing", pic, moved), QRectF(0, 0, 15, 20));
    EXPECT_EQ(composite("CIAdditionCompositing", moved, pic), QRectF(0, 0, 15, 20));
    EXPECT_EQ(composite("CISourceOverCompositing", empty, pic), QRectF(0, 0, 10, 20));
    EXPECT_TRUE(CIRectIsEmpty(composite("CIAdditionCompositing", empty, empty)));
    EXPECT_TRUE(CIRectIsInfinite(composite("CISourceOverCompositing", generator->outputImage(), pic)));

    // The crop cannot enlarge the picture: 5 to 105 meets 0 to 10 and 0 to 20, which leaves 5 x
    // 15.
    EXPECT_EQ(applyFilter("CICrop", pic, "inputRectangle", QVariant::fromValue(CIVector{5, 5, 100, 100}))->extent(),
              QRectF(5, 5, 5, 15));
    EXPECT_EQ(applyFilter("CICrop", generator->outputImage(), "inputRectangle",
                          QVariant::fromValue(CIVector{1, 2, 3, 4}))->extent(),
              QRectF(1, 2, 3, 4));
    // A negative size runs back from the origin: 5 with width -4 covers 1 to 5, so the rectangle
    // is normalised before it is intersected.
    EXPECT_EQ(applyFilter("CICrop", pic, "inputRectangle", QVariant::fromValue(CIVector{5, 5, -4, -4}))->extent(),
              QRectF(1, 1, 4, 4));
    EXPECT_EQ(applyFilter("CIAffineTransform", pic, "inputTransform", transformValue(2, 0, 0, 0.5, 0, 0))->extent(),
              QRectF(0, 0, 20, 10));
    EXPECT_TRUE(CIRectIsInfinite(
        applyFilter("CIAffineTransform", generator->outputImage(), "inputTransform", transformValue(2, 0, 0, 2, 0, 0))
            ->extent()));
    for (const char* name : {"CIAffineClamp", "CIAffineTile", "CIClamp"})
        EXPECT_TRUE(CIRectIsInfinite(applyFilter(name, pic)->extent())) << name;
    // Emptiness wins over extension: clamps and tiles, infinite for a real picture, have no pixel
    // to repeat here and stay empty.
    for (const char* name : {"CICrop", "CIAffineTransform", "CIAffineClamp", "CIAffineTile", "CIClamp"})
        EXPECT_TRUE(CIRectIsEmpty(applyFilter(name, empty)->extent())) << name;
}
