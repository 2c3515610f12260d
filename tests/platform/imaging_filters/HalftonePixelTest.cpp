// The halftone screens on flat pictures: the period and angle of each screen, ink in
// proportion to darkness, and white and black kept.
#include "FilterTestSupport.h"
#include "PixelTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using filtertest::filter;
using filtertest::image;
using filtertest::renderRaw;
using pixeltest::grey;

CIImagePtr flatGrey(float v)
{
    return CIImage::imageWithColor(CIColor(v, v, v))->imageByCroppingToRect(QRectF(0, 0, 120, 120));
}

filtertest::RawRender screen(const char* name, float luma, QVariantMap inputs = {})
{
    inputs.insert(kCIInputImageKey, image(flatGrey(luma)));
    inputs.insert("inputCenter", QVariant::fromValue(CIVector{0, 0}));
    return renderRaw(filter(name, inputs)->outputImage(), QRect(0, 0, 120, 120));
}

double meanOf(const filtertest::RawRender& r)
{
    double sum = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            sum += r.at(x, y).r;
    return sum / (120.0 * 120.0);
}

const char* const kScreens[] = {"CICMYKHalftone", "CICircularScreen", "CIDotScreen", "CIHatchedScreen", "CILineScreen"};

TEST(HalftonePixels, WhiteAndBlackAreKeptAndInkFollowsDarkness)
{
    for (const char* name : kScreens) {
        SCOPED_TRACE(name);
        const filtertest::RawRender white = screen(name, 1.0f), black = screen(name, 0.0f);
        EXPECT_NEAR(meanOf(white), 1.0, 1e-6);
        EXPECT_NEAR(meanOf(black), 0.0, 1e-6);
        EXPECT_EQ(white.at(7, 9).a, 1.0f);
        if (std::string(name) != "CICMYKHalftone") { // the grey screens keep the mean luma
            EXPECT_NEAR(meanOf(screen(name, 0.5f)), 0.5, 0.04);
            EXPECT_NEAR(meanOf(screen(name, 0.25f)), 0.25, 0.04);
        }
    }
}

TEST(HalftonePixels, ScreensRepeatWithTheirWidthAtTheirAngle)
{
    // At angle 0 the lines run along x with period 6 in y; a quarter turn swaps the axes.
    const filtertest::RawRender lines = screen("CILineScreen", 0.5f);
    const filtertest::RawRender turned = screen("CILineScreen", 0.5f, {{"inputAngle", std::numbers::pi / 2}});
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            ASSERT_NEAR(lines.at(x, y).r, lines.at(0, y).r, 1e-5);
            ASSERT_NEAR(lines.at(x, y).r, lines.at(x, y + 6).r, 1e-4);
            ASSERT_NEAR(turned.at(x, y).r, lines.at(y, x).r, 1e-4);
        }
    EXPECT_LT(lines.at(0, 3).r, 0.1f); // ink mid-period
    EXPECT_GT(lines.at(0, 0).r, 0.9f); // paper at the lines' centre

    // Dots repeat along both axes with period `width`, the centre of one on inputCenter.
    const filtertest::RawRender dots = screen("CIDotScreen", 0.7f, {{"inputWidth", 10.0}});
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            ASSERT_NEAR(dots.at(x, y).r, dots.at(x + 10, y).r, 1e-4);
            ASSERT_NEAR(dots.at(x, y).r, dots.at(x, y + 10).r, 1e-4);
        }
    EXPECT_LT(dots.at(0, 0).r, 0.1f);
    EXPECT_GT(dots.at(5, 5).r, 0.9f);
    // Hatching: lines along both axes, so it repeats with the period both ways; at a
    // quarter of the light, paper is left only where both lines' gaps cross.
    const filtertest::RawRender hatched = screen("CIHatchedScreen", 0.25f);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            ASSERT_NEAR(hatched.at(x, y).r, hatched.at(x + 6, y).r, 1e-4);
            ASSERT_NEAR(hatched.at(x, y).r, hatched.at(x, y + 6).r, 1e-4);
            ASSERT_NEAR(hatched.at(x, y).r, hatched.at(y, x).r, 1e-4);
        }
    EXPECT_GT(hatched.at(0, 0).r, 0.9f);
    EXPECT_LT(hatched.at(0, 3).r, 0.1f);
    EXPECT_LT(hatched.at(3, 0).r, 0.1f);
    // Circles: rings at distances of one period from the centre.
    const filtertest::RawRender rings = screen("CICircularScreen", 0.5f, {{"inputWidth", 10.0}});
    EXPECT_NEAR(rings.at(30, 0).r, rings.at(0, 30).r, 1e-4);
    EXPECT_NEAR(rings.at(35, 0).r, rings.at(21, 28).r, 0.1f); // both 35 from the centre
    // Widths below one pixel count as one (the listing allows -2 for the CMYK screen).
    const filtertest::RawRender narrow = screen("CICMYKHalftone", 0.5f, {{"inputWidth", -2.0}});
    const filtertest::RawRender one = screen("CICMYKHalftone", 0.5f, {{"inputWidth", 1.0}});
    EXPECT_EQ(narrow.image, one.image);
}

TEST(HalftonePixels, CmykSeparatesInksOverWhitePaper)
{
    // Pure cyan: only the cyan screen inks, so green and blue stay paper.
    QVariantMap inputs{{kCIInputImageKey, image(CIImage::imageWithColor(CIColor(0, 1, 1))->imageByCroppingToRect(QRectF(0, 0, 60, 60)))}};
    const filtertest::RawRender r = renderRaw(filter("CICMYKHalftone", inputs)->outputImage(), QRect(0, 0, 60, 60));
    double red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            ASSERT_NEAR(r.at(x, y).g, 1.0f, 1e-6);
            ASSERT_NEAR(r.at(x, y).b, 1.0f, 1e-6);
            red += r.at(x, y).r;
        }
    EXPECT_LT(red / 3600.0, 0.1);
}

} // namespace
