// The blurs on small hand-made pictures: an impulse shows each kernel's shape and
// normalisation, and the fast Gaussian's error against an exact convolution.
#include "FilterNames.h"
#include "FilterTestSupport.h"

#include "imaging/Convolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using filtertest::filter;
using filtertest::image;
using filtertest::renderRaw;

// One opaque white pixel at (0, 0).
CIImagePtr impulse()
{
    // Blurring a single pixel of value 1 returns the kernel itself: each output pixel holds the
    // weight at its distance from (0, 0).
    return filtertest::row({{1, 1, 1, 1}});
}

// inputs is taken by value, so adding the picture leaves the caller's map alone. A picture already
// in the map is replaced by the argument.
CIImagePtr blurred(const char* name, QVariantMap inputs, const CIImagePtr& picture = impulse())
{
    inputs.insert(kCIInputImageKey, image(picture));
    return filter(name, inputs)->outputImage();
}

// Sum and peak of alpha over rect.
struct Mass {
    // For an impulse, a sum of 1 means that the kernel is normalised, and the peak then tells how
    // widely it is spread.
    double sum = 0, peak = 0;
};
Mass massOf(const filtertest::RawRender& r)
{
    Mass m;
    // bottom() and right() of a QRect are the last row and column inside it, hence <=. The loop
    // uses the rectangle's own coordinates, which may be negative.
    for (int y = r.rect.y(); y <= r.rect.bottom(); ++y)
        for (int x = r.rect.x(); x <= r.rect.right(); ++x) {
            m.sum += r.at(x, y).a;
            m.peak = std::max(m.peak, double(r.at(x, y).a));
        }
    return m;
}

TEST(BlurPixels, BoxIsASquareAsWideAsTheRadiusRoundedDownToOdd)
{
    const filtertest::RawRender r = renderRaw(blurred("CIBoxBlur", {{"inputRadius", 10.0}}), QRect(-8, -8, 17, 17));
    for (int y = -8; y <= 8; ++y)
        for (int x = -8; x <= 8; ++x) {
            // The radius is the full width: 10 becomes 9, four pixels to each side of the centre,
            // and each of the 81 pixels gets 1/81.
            const float want = std::abs(x) <= 4 && std::abs(y) <= 4 ? 1.0f / 81.0f : 0.0f;
            ASSERT_NEAR(r.at(x, y).r, want, 1e-6) << x << ", " << y;
            ASSERT_NEAR(r.at(x, y).a, want, 1e-6) << x << ", " << y;
        }
    // Four more pixels on each side turn the single pixel into 9 x 9. A width of 1 leaves the
    // picture as it was.
    EXPECT_EQ(blurred("CIBoxBlur", {{"inputRadius", 10.0}})->extent(), QRectF(-4, -4, 9, 9));
    EXPECT_EQ(blurred("CIBoxBlur", {{"inputRadius", 1.0}})->extent(), QRectF(0, 0, 1, 1)); // the identity
}

TEST(BlurPixels, DiscIsRoundNormalisedAndAsWideAsItsRadius)
{
    for (double radius : {3.0, 7.5, 20.0, 60.0}) { // 60 is blurred at a reduced size
        SCOPED_TRACE(radius);
        const CIImagePtr out = blurred("CIDiscBlur", {{"inputRadius", radius}});
        // The margin is the radius rounded up plus 2, so 7.5 gives 10 and an extent 21 pixels
        // wide. The render covers that whole extent, so no mass is missing from the sum.
        const int g = int(std::ceil(radius)) + 2;
        EXPECT_EQ(out->extent(), QRectF(-g, -g, 2 * g + 1, 2 * g + 1));
        const filtertest::RawRender r = renderRaw(out, QRect(-g, -g, 2 * g + 1, 2 * g + 1));
        const Mass m = massOf(r);
        EXPECT_NEAR(m.sum, 1.0, 2e-3);
        // Spread evenly over a disc of area pi * r * r, a mass of 1 leaves 1 / (pi * r * r) per
        // pixel: about 0.035 at radius 3. The tolerance shrinks with the area as well.
        EXPECT_NEAR(m.peak, 1.0 / (std::numbers::pi * radius * radius), 0.15 / (radius * radius));
        // Six tenths of the way out is well inside the rim, so the value there should equal both
        // its mirror on the other axis and the centre.
        const int in = int(radius * 0.6);
        EXPECT_NEAR(r.at(in, 0).a, r.at(0, in).a, 1e-4);                     // round
        EXPECT_NEAR(r.at(in, 0).a, r.at(0, 0).a, 0.1 * r.at(0, 0).a);          // flat inside
        EXPECT_LT(r.at(int(radius) + 3, 0).a, 0.02 * r.at(0, 0).a);           // nothing past the rim
        // This point tells a disc from a square. At radius 20 it is (16, 16), about 22.6 from the
        // centre: outside the disc, though a square reaching 20 each way would contain it.
        EXPECT_LT(r.at(int(radius * 0.75) + 1, int(radius * 0.75) + 1).a, 1e-3 * r.at(0, 0).a + 1e-6); // corner
    }
}

TEST(BlurPixels, GaussianHasItsRadiusAsDeviation)
{
    // Wide blurs run at a reduced size, which moves a lone pixel's mass to the centre of its
    // k x k block (k = 2 at sigma 10, 8 at 40): the centre is checked to within that, the
    // spread about it exactly.
    for (double sigma : {2.0, 10.0, 40.0}) {
        SCOPED_TRACE(sigma);
        const CIImagePtr out = blurred("CIGaussianBlur", {{"inputRadius", sigma}});
        const int g = int(5 * sigma);
        // Five deviations to each side leave almost nothing of a Gaussian outside the window, so
        // the sum can be compared with 1.
        const filtertest::RawRender r = renderRaw(out, QRect(-g, -g, 2 * g + 1, 2 * g + 1));
        const Mass m = massOf(r);
        EXPECT_NEAR(m.sum, 1.0, 2e-3);
        // The height of a normalised Gaussian in two dimensions, about 0.04 at sigma 2.
        const double peak = 1.0 / (2 * std::numbers::pi * sigma * sigma);
        EXPECT_NEAR(m.peak, peak, 0.03 * peak);
        // First the mean position, weighted by alpha. Dividing by the sum makes the weights add up
        // to 1, so a small error in the total does not shift the mean.
        double mx = 0, my = 0, vx = 0, vy = 0;
        for (int y = -g; y <= g; ++y)
            for (int x = -g; x <= g; ++x) {
                mx += (x + 0.5) * r.at(x, y).a / m.sum;
                my += (y + 0.5) * r.at(x, y).a / m.sum;
            }
        // A second pass, because the variance is taken about the mean just measured: a kernel that
        // is moved but not widened still shows its true deviation.
        for (int y = -g; y <= g; ++y)
            for (int x = -g; x <= g; ++x) {
                vx += (x + 0.5 - mx) * (x + 0.5 - mx) * r.at(x, y).a / m.sum;
                vy += (y + 0.5 - my) * (y + 0.5 - my) * r.at(x, y).a / m.sum;
            }
        // The block size for the reduced render, which sets how far the centre may move: half a
        // block, so 4 pixels at sigma 40. It has to follow the blur's own choice of reduction.
        const double k = sigma < 9 ? 1 : (sigma < 18 ? 2 : 8);
        EXPECT_NEAR(mx, 0.5, k / 2);
        EXPECT_NEAR(my, 0.5, k / 2);
        EXPECT_NEAR(std::sqrt(vx), sigma, 0.02 * sigma);
        EXPECT_NEAR(std::sqrt(vy), sigma, 0.02 * sigma);
    }
    // The platform's extent: grown by 8 sigma, then out to multiples of 16.
    EXPECT_EQ(blurred("CIGaussianBlur", {{"inputRadius", 20.0}}, filtertest::picture(660, 483, std::vector<CIPixel>(660 * 483)))
                  ->extent(),
              QRectF(-160, -160, 992, 816));
}

// The reduced-size Gaussian against the exact separable convolution of the same deviation,
// on a picture of hard edges and single bright pixels (the hardest case for it): the
// largest difference stays below 1/255 (measured: 0.5/255 at most, at sigma 50), well inside the
// platform examples' tolerance.
TEST(BlurPixels, FastGaussianStaysWithinOneLevelOfTheExactConvolution)
{
    std::vector<CIPixel> pixels;
    const int w = 240, h = 180;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A checkerboard of 30-pixel squares, with bright dots every 37 columns and 23 rows.
            // As those steps do not divide the square size, the dots land at varying places within
            // the squares.
            const bool block = (x / 30 + y / 30) % 2 == 0, dot = x % 37 == 5 && y % 23 == 7;
            const float v = dot ? 1.0f : (block ? 0.8f : 0.1f);
            pixels.push_back({v, v * 0.5f, 1.0f - v, 1.0f});
        }
    const CIImagePtr pic = filtertest::picture(w, h, pixels);
    for (double sigma : {4.0, 7.0, 10.0, 25.0, 50.0}) {
        SCOPED_TRACE(sigma);
        const std::vector<float> weights = imaging::gaussianWeights(sigma);
        const CIImagePtr exact = imaging::convolveSeparable(pic, weights, weights);
        // 20 pixels more on each side, so the fade beyond the picture's edges is compared as well.
        const QRect rect(-20, -20, w + 40, h + 40);
        const filtertest::RawRender a = renderRaw(imaging::gaussianBlur(pic, sigma), rect);
        const filtertest::RawRender b = renderRaw(exact, rect);
        double worst = 0;
        for (int y = rect.y(); y <= rect.bottom(); ++y)
            for (int x = rect.x(); x <= rect.right(); ++x) {
                const CIPixel p = a.at(x, y), q = b.at(x, y);
                // Keeps the largest difference in any channel, as a mean would hide an error
                // confined to the dots and edges.
                worst = std::max({worst, double(std::fabs(p.r - q.r)), double(std::fabs(p.g - q.g)),
                                  double(std::fabs(p.b - q.b)), double(std::fabs(p.a - q.a))});
            }
        EXPECT_LT(worst, 1.0 / 255.0);
        // Stores the measured difference in the test report under a name ending in sigma, so a
        // slow drift can be seen before the limit is reached.
        RecordProperty("largestDifference" + std::to_string(int(sigma)), std::to_string(worst));
    }
}

TEST(BlurPixels, MotionIsAGaussianAlongItsAngle)
{
    for (double angle : {0.0, std::numbers::pi / 2}) {
        SCOPED_TRACE(angle);
        const CIImagePtr out = blurred("CIMotionBlur", {{"inputRadius", 5.0}, {"inputAngle", angle}});
        const filtertest::RawRender r = renderRaw(out, QRect(-25, -25, 51, 51));
        const Mass m = massOf(r);
        EXPECT_NEAR(m.sum, 1.0, 1e-3);
        // The mass stays on one line, so this is the height of a Gaussian in one dimension, 1 /
        // (sqrt(2 * pi) * 5), about 0.08.
        EXPECT_NEAR(m.peak, 1.0 / (std::sqrt(2 * std::numbers::pi) * 5), 2e-3);
        // True when the blur runs along x. The next checks then look 5 pixels along x and 1 pixel
        // along y; for the other angle the two axes swap.
        const bool across = angle == 0.0;
        // One deviation from the centre a Gaussian has fallen to exp(-0.5), about 0.607 of its
        // peak.
        EXPECT_NEAR(r.at(across ? 5 : 0, across ? 0 : 5).a / r.at(0, 0).a, std::exp(-0.5), 0.02);
        EXPECT_LT(r.at(across ? 0 : 1, across ? 1 : 0).a, 1e-6); // nothing across the line
    }
    // Long blurs run in stages and stay a Gaussian.
    const filtertest::RawRender r = renderRaw(blurred("CIMotionBlur", {{"inputRadius", 60.0}}), QRect(-300, 0, 601, 1));
    // A single row, five deviations to each side, holds the whole blur, since the picture is one
    // row high and the angle is left at its default.
    EXPECT_NEAR(massOf(r).sum, 1.0, 2e-3);
    EXPECT_NEAR(r.at(60, 0).a / r.at(0, 0).a, std::exp(-0.5), 0.02);
}

TEST(BlurPixels, ZoomStreaksTowardsTheCentreAndKeepsFlatPictures)
{
    // A dot 30 pixels right of the centre streaks 20 pixels towards it, in equal parts.
    const CIImagePtr dot = impulse()->imageByApplyingTransform(QTransform::fromTranslate(30, 0));
    // (0.5, 0.5) is the centre of pixel (0, 0), so the dot at (30, 0) lies on a horizontal ray and
    // its streak stays in row 0.
    const CIImagePtr out = blurred("CIZoomBlur", {{"inputCenter", QVariant::fromValue(CIVector{0.5, 0.5})}}, dot);
    const filtertest::RawRender r = renderRaw(out, QRect(0, 0, 60, 1));
    // The streak is checked at both ends, pixels 30 and 50, with nothing at 20 or 55. Spread
    // evenly over those 21 pixels, each gets 1/21, about 0.048.
    EXPECT_NEAR(r.at(30, 0).a, 1.0f / 21.0f, 0.02);
    EXPECT_NEAR(r.at(50, 0).a, 1.0f / 21.0f, 0.02);
    EXPECT_EQ(r.at(20, 0).a, 0.0f);
    EXPECT_EQ(r.at(55, 0).a, 0.0f);
    // An average of equal colours is that colour, so the weights must add up to 1. The crop is
    // large enough to keep its edges away from the pixel that is read.
    const CIImagePtr flat = CIImage::imageWithColor(CIColor(0.25, 0.5, 0.75))->imageByCroppingToRect(QRectF(0, 0, 300, 300));
    const filtertest::RawRender f = renderRaw(blurred("CIZoomBlur", {}, flat), QRect(100, 100, 3, 3));
    EXPECT_NEAR(f.at(101, 101).g, 0.5f, 1e-5);
}

TEST(BlurPixels, MedianTakesEachChannelsMiddleOfNineWithZerosOutside)
{
    // The background is opaque black, so colour and alpha can be checked apart: the shapes change
    // only colour, and alpha changes only near the picture's border.
    std::vector<CIPixel> pixels(7 * 7, CIPixel{0, 0, 0, 1});
    auto at = [&](int x, int y) -> CIPixel& { return pixels[std::size_t(y * 7 + x)]; };
    at(1, 5) = {1, 1, 1, 1};                 // an isolated pixel vanishes
    for (int y = 1; y <= 3; ++y)
        for (int x = 2; x <= 4; ++x)
            at(x, y) = {1, 0.5f, 0.25f, 1}; // a 3 x 3 square loses its corners
    const CIImagePtr out = blurred("CIMedianFilter", {}, filtertest::picture(7, 7, pixels));
    EXPECT_EQ(out->extent(), QRectF(0, 0, 7, 7));
    const filtertest::RawRender r = renderRaw(out, QRect(0, 0, 7, 7));
    EXPECT_EQ(r.at(1, 5).r, 0.0f);
    // With nine values the middle one is the fifth, so a bright value wins where at least five of
    // the nine have it. The square's centre has nine, the middle of a side such as (3, 1) six, and
    // a corner such as (2, 1) only four.
    EXPECT_EQ(r.at(3, 2).r, 1.0f);
    EXPECT_EQ(r.at(3, 1).g, 0.5f);
    EXPECT_EQ(r.at(2, 1).r, 0.0f);
    EXPECT_EQ(r.at(4, 3).r, 0.0f);
    EXPECT_EQ(r.at(3, 0).a, 1.0f); // an edge keeps six opaque neighbours of nine
    EXPECT_EQ(r.at(0, 0).a, 0.0f); // a corner has only four
}

TEST(BlurPixels, MaskedVariableBlurFollowsItsMask)
{
    std::vector<CIPixel> pixels(21 * 21, CIPixel{});
    pixels[10 * 21 + 10] = {1, 1, 1, 1};
    const CIImagePtr pic = filtertest::picture(21, 21, pixels);
    // A constant grey mask of value m, without edges, so the same blur strength applies across the
    // whole picture.
    auto masked = [&](float m) {
        const CIImagePtr mask = CIImage::imageWithColor(CIColor(m, m, m));
        return filter("CIMaskedVariableBlur", {{kCIInputImageKey, image(pic)}, {"inputMask", image(mask)},
                                               {"inputRadius", 3.0}})
            ->outputImage();
    };
    const QRect rect(0, 0, 21, 21);
    // A black mask must return the picture bit for bit, hence the comparison of whole images
    // without a tolerance.
    EXPECT_EQ(renderRaw(masked(0), rect).image, renderRaw(pic, rect).image);
    const filtertest::RawRender full = renderRaw(masked(1), rect);
    // A white mask must give the full radius, that is, a plain Gaussian of radius 3. It is
    // compared at the centre and 3 pixels out, one deviation away.
    const filtertest::RawRender gauss = renderRaw(blurred("CIGaussianBlur", {{"inputRadius", 3.0}}, pic), rect);
    EXPECT_NEAR(full.at(10, 10).a, gauss.at(10, 10).a, 1e-6);
    EXPECT_NEAR(full.at(13, 10).a, gauss.at(13, 10).a, 1e-6);
}

TEST(BlurPixels, NoiseReductionKeepsFlatPicturesAndSmoothsSmallNoise)
{
    const CIImagePtr flat = CIImage::imageWithColor(CIColor(0.3, 0.3, 0.3))->imageByCroppingToRect(QRectF(0, 0, 5, 5));
    EXPECT_NEAR(renderRaw(blurred("CINoiseReduction", {}, flat), QRect(2, 2, 1, 1)).at(2, 2).r, 0.3f, 1e-6);
    std::vector<CIPixel> pixels(5 * 5, CIPixel{0.3f, 0.3f, 0.3f, 1});
    // Index 12 is 2 * 5 + 2, the centre pixel. It stands 0.01 above its surroundings, well under
    // the noise level of 0.05, so the filter should treat it as noise.
    pixels[12] = {0.31f, 0.31f, 0.31f, 1};
    const filtertest::RawRender r =
        renderRaw(blurred("CINoiseReduction", {{"inputNoiseLevel", 0.05}}, filtertest::picture(5, 5, pixels)),
                  QRect(2, 2, 1, 1));
    // The bump has to lose at least four tenths of its height, from 0.31 to under 0.306, without
    // falling to the level around it or below.
    EXPECT_LT(r.at(2, 2).r, 0.306f);
    EXPECT_GT(r.at(2, 2).r, 0.3f);
}

} // namespace

namespace {

// Every filter of these families gives the same pixels whatever the tiling: a tile reads
// all its kernel needs (regions of interest, cell tables, running sums) and nothing leaks
// between tiles.
TEST(BlurStylizeTiles, RendersDoNotDependOnTheTiling)
{
    std::vector<CIPixel> pixels;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Every eleventh diagonal is half transparent. Multiplying the whole pixel by a scales
            // colour and alpha together, which keeps it premultiplied.
            const float a = (x + y) % 11 == 0 ? 0.5f : 1.0f;
            pixels.push_back(CIPixel{float((x * 7) % 13) / 13.0f, float(y) / 48.0f, float((x ^ y) & 7) / 7.0f, 1} * a);
        }
    const CIImagePtr pic = filtertest::picture(64, 48, pixels);
    // Shifted by (3, 2), so the second input's edges do not coincide with the first's and part of
    // the picture has no partner.
    const CIImagePtr other = pic->imageByApplyingTransform(QTransform::fromTranslate(3, 2));
    const char* names[] = {"CIBoxBlur", "CIDiscBlur", "CIGaussianBlur", "CIMaskedVariableBlur", "CIMedianFilter",
                           "CIMotionBlur", "CINoiseReduction", "CIZoomBlur", "CISharpenLuminance", "CIUnsharpMask",
                           "CIBlendWithAlphaMask", "CIBlendWithMask", "CIBloom", "CIComicEffect", "CICrystallize",
                           "CIDepthOfField", "CIEdgeWork", "CIEdges", "CIGloom", "CIHeightFieldFromMask",
                           "CIHexagonalPixellate", "CIHighlightShadowAdjust", "CILineOverlay", "CIPixellate",
                           "CIPointillize", "CIShadedMaterial", "CISpotColor", "CISpotLight", "CICMYKHalftone",
                           "CICircularScreen", "CIDotScreen", "CIHatchedScreen", "CILineScreen"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto f = filter(name, {{kCIInputImageKey, image(pic)}});
        // The filters name their second input differently, so each key is set only where the
        // filter has it.
        for (const char* key : {"inputBackgroundImage", "inputMask", "inputMaskImage", "inputShadingImage"})
            if (f->inputKeys().contains(QLatin1String(key)))
                f->setValue(QLatin1String(key), image(other));
        // Puts the centre inside the 64 x 48 picture, where the effect falls on the pixels being
        // compared.
        if (f->inputKeys().contains("inputCenter"))
            f->setValue("inputCenter", QVariant::fromValue(CIVector{30, 20}));
        // The name is turned into a string because == on two char pointers would compare
        // addresses. The filter left out keeps its default radius.
        if (f->inputKeys().contains("inputRadius") && std::string(name) != "CIHighlightShadowAdjust")
            f->setValue("inputRadius", 5.0);
        const CIImagePtr out = f->outputImage();
        ASSERT_TRUE(out);
        // Six pixels beyond the picture on each side, so what the filters draw outside it is
        // compared too.
        const QRect rect(-6, -6, 76, 60);
        CIContext whole({.colorManaged = false, .multithreaded = false, .tileSize = 1000});
        // Neither 76 nor 60 is a multiple of 7, so the tiles cannot divide the rectangle evenly.
        // The other context does it in one tile on one thread.
        CIContext tiled({.colorManaged = false, .tileSize = 7});
        const QImage a = whole.renderFloat(out, QRectF(rect)), b = tiled.renderFloat(out, QRectF(rect));
        double worst = 0;
        for (int y = 0; y < a.height(); ++y) {
            // Each pixel is four floats, so a row is read as one flat run of 4 * width values.
            const auto* p = reinterpret_cast<const float*>(a.constScanLine(y));
            const auto* q = reinterpret_cast<const float*>(b.constScanLine(y));
            for (int i = 0; i < 4 * a.width(); ++i)
                worst = std::max(worst, double(std::fabs(p[i] - q[i])));
        }
        // A small tolerance and not equality, since a running sum that starts at another pixel may
        // round differently.
        EXPECT_LT(worst, 1e-5);
    }
}

} // namespace

namespace {

// An infinite picture (a constant colour) through every filter: each renders, and those
// that keep flat pictures give the colour back.
TEST(BlurStylizeTiles, InfinitePicturesRenderAndFlatOnesStayFlat)
{
    // Opaque, so the premultiplied values read back are the colour itself.
    const CIPixel colour{0.3f, 0.5f, 0.7f, 1};
    const CIImagePtr flat = CIImage::imageWithColor(CIColor(0.3, 0.5, 0.7));
    // Only these filters have their colour checked; the others must still return an image and
    // render it.
    const QStringList keepsFlat{"CIBoxBlur", "CIDiscBlur", "CIGaussianBlur", "CIMaskedVariableBlur", "CIMedianFilter",
                                "CIMotionBlur", "CINoiseReduction", "CIZoomBlur", "CISharpenLuminance", "CIUnsharpMask",
                                "CIBlendWithAlphaMask", "CIBlendWithMask", "CICrystallize", "CIHexagonalPixellate",
                                "CIHighlightShadowAdjust", "CIPixellate", "CIShadedMaterial"};
    for (const char* n : filternames::kBlurStylize) {
        const QString name = QLatin1String(n);
        auto f = filter(name, {{kCIInputImageKey, image(flat)}});
        SCOPED_TRACE(name.toStdString());
        // The second inputs get the same flat picture, so a blend gives the colour back whichever
        // of its inputs the mask selects.
        for (const char* key : {"inputBackgroundImage", "inputMask", "inputMaskImage", "inputShadingImage"})
            if (f->inputKeys().contains(QLatin1String(key)))
                f->setValue(QLatin1String(key), image(flat));
        const CIImagePtr out = f->outputImage();
        ASSERT_TRUE(out);
        // Far from the origin, where an infinite picture must still have pixels. The one checked
        // below, (107, 105), lies inside this rectangle.
        const filtertest::RawRender r = renderRaw(out, QRect(100, 100, 16, 12));
        ASSERT_FALSE(r.image.isNull());
        if (keepsFlat.contains(name)) {
            const CIPixel p = r.at(107, 105);
            EXPECT_NEAR(p.r, colour.r, 1e-4);
            EXPECT_NEAR(p.g, colour.g, 1e-4);
            EXPECT_NEAR(p.b, colour.b, 1e-4);
            EXPECT_NEAR(p.a, 1.0f, 1e-4);
        }
    }
}

} // namespace
