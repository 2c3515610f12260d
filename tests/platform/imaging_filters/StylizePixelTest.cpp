// Sharpening on a step edge, and the stylize filters on small hand-made pictures: the
// numbers each model gives, its identities, and what it keeps.
#include "FilterTestSupport.h"
#include "PixelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using filtertest::filter;
using filtertest::image;
using filtertest::renderRaw;
using pixeltest::grey;
using pixeltest::near;

CIImagePtr flat(const CIPixel& p, int w = 40, int h = 40)
{
    return filtertest::picture(w, h, std::vector<CIPixel>(std::size_t(w) * std::size_t(h), p));
}

// Black on the left half, white from column w / 2 on, opaque.
CIImagePtr step(int w = 40, int h = 9)
{
    std::vector<CIPixel> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(grey(x >= w / 2 ? 1.0f : 0.0f));
    return filtertest::picture(w, h, pixels);
}

CIImagePtr filtered(const char* name, const CIImagePtr& picture, QVariantMap inputs = {})
{
    inputs.insert(kCIInputImageKey, image(picture));
    return filter(name, inputs)->outputImage();
}

CIPixel at(const CIImagePtr& out, int x, int y)
{
    return renderRaw(out, QRect(x, y, 1, 1)).at(x, y);
}

TEST(SharpenPixels, StepEdgesOvershootAsTheUnsharpModelSays)
{
    const CIImagePtr s = step();
    // Sharpen luminance: the first bright pixel gains 0.4 * (1 - Phi(0.5 / 1.69)).
    const CIImagePtr luma = filtered("CISharpenLuminance", s);
    EXPECT_NEAR(at(luma, 20, 4).r, 1.153f, 2e-3);
    EXPECT_NEAR(at(luma, 19, 4).g, -0.153f, 2e-3);
    EXPECT_EQ(at(luma, 20, 4).a, 1.0f);
    EXPECT_NEAR(at(luma, 2, 4).r, 0.0f, 1e-6); // flat areas unchanged
    EXPECT_NEAR(at(luma, 38, 4).r, 1.0f, 1e-6);
    // Unsharp mask: 1 + 0.5 * (1 - Phi(0.2)) on the bright side, its mirror on the dark one.
    const CIImagePtr unsharp = filtered("CIUnsharpMask", s);
    EXPECT_NEAR(at(unsharp, 20, 4).r, 1.21f, 3e-3);
    EXPECT_NEAR(at(unsharp, 19, 4).b, -0.21f, 3e-3);
    EXPECT_NEAR(at(unsharp, 39, 4).r, 1.0f, 1e-5); // no rim at the picture's edge
    EXPECT_EQ(unsharp->extent(), s->extent());
    // Only the luma: a red step keeps its hue shift out of green and blue... and one on a
    // coloured picture moves all three channels by the same amount.
    const CIImagePtr colourStep = filtered("CIColorMatrix", s, {{"inputBiasVector", QVariant::fromValue(CIVector{0, 0.2, 0, 0})}});
    const CIPixel c = at(filtered("CISharpenLuminance", colourStep), 20, 4);
    EXPECT_NEAR(c.r - 1.0f, c.b - 1.0f, 1e-5);
    EXPECT_NEAR(c.g - 1.2f, c.b - 1.0f, 1e-5);
}

TEST(StylizePixels, EdgesAndLinesFollowTheSobelGradient)
{
    const CIImagePtr s = step();
    const CIImagePtr e = filtered("CIEdges", s);
    EXPECT_TRUE(near(at(e, 19, 4), {0.5f, 0.5f, 0.5f, 1}, 1e-6));
    EXPECT_TRUE(near(at(e, 20, 4), {0.5f, 0.5f, 0.5f, 1}, 1e-6));
    EXPECT_TRUE(near(at(e, 10, 4), {0, 0, 0, 1}, 1e-6));
    EXPECT_TRUE(near(at(e, 39, 0), {0, 0, 0, 1}, 1e-6)); // the picture's edge is no edge
    const CIImagePtr lines = filtered("CILineOverlay", s);
    EXPECT_NEAR(at(lines, 20, 4).a, 1.0f, 1e-6);
    EXPECT_TRUE(near(at(lines, 20, 4), {0, 0, 0, 1}, 1e-6));
    EXPECT_EQ(at(lines, 5, 4).a, 0.0f);
    EXPECT_EQ(at(filtered("CILineOverlay", flat(grey(0.4f))), 20, 20).a, 0.0f);
    // Edge work: white paper, black strokes along the edge.
    const CIImagePtr work = filtered("CIEdgeWork", s);
    EXPECT_NEAR(at(work, 5, 4).r, 1.0f, 1e-6);
    EXPECT_NEAR(at(work, 20, 4).r, 0.0f, 1e-6);
    EXPECT_NEAR(at(filtered("CIEdgeWork", flat(grey(0.3f))), 20, 20).r, 1.0f, 1e-6);
}

TEST(StylizePixels, GlowsAndMaskBlendsGiveTheirNumbers)
{
    EXPECT_TRUE(near(at(filtered("CIBloom", flat(grey(0.5f))), 20, 20), grey(0.625f), 1e-5));
    EXPECT_TRUE(near(at(filtered("CIGloom", flat(grey(0.5f))), 20, 20), grey(0.375f), 1e-5));
    EXPECT_TRUE(near(at(filtered("CIBloom", flat(grey(0.0f))), 20, 20), grey(0.0f), 1e-6));
    EXPECT_TRUE(near(at(filtered("CIGloom", flat(grey(1.0f))), 20, 20), grey(1.0f), 1e-6));

    const CIImagePtr red = flat({1, 0, 0, 1}, 2, 2), blue = flat({0, 0, 1, 1}, 3, 3);
    struct Case {
        const char* filter;
        CIPixel mask;
    };
    for (const Case& c : {Case{"CIBlendWithAlphaMask", {0.25f, 0.25f, 0.25f, 0.25f}},
                          Case{"CIBlendWithMask", {0, 0.25f, 0, 1}}}) {
        SCOPED_TRACE(c.filter);
        const CIImagePtr out = filter(c.filter, {{kCIInputImageKey, image(red)}, {kCIInputBackgroundImageKey, image(blue)},
                                                 {"inputMaskImage", image(flat(c.mask, 1, 1))}})
                                   ->outputImage();
        EXPECT_EQ(out->extent(), QRectF(0, 0, 3, 3));
        EXPECT_TRUE(near(at(out, 0, 0), {0.25f, 0, 0.75f, 1}, 1e-6));
        EXPECT_TRUE(near(at(out, 1, 1), {0, 0, 1, 1}, 1e-6)); // outside the mask: the background
    }
}

TEST(StylizePixels, HeightFieldRisesInsideTheMaskAndShadingReadsTheSphere)
{
    std::vector<CIPixel> pixels(100 * 100, grey(0));
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 80; ++x)
            pixels[std::size_t(y * 100 + x)] = grey(1);
    const CIImagePtr mask = filtertest::picture(100, 100, pixels);
    const CIImagePtr heights = filtered("CIHeightFieldFromMask", mask);
    EXPECT_EQ(heights->extent(), mask->extent());
    EXPECT_TRUE(near(at(heights, 5, 5), grey(0), 0));            // opaque black outside
    EXPECT_NEAR(at(heights, 50, 50).r, 0.8f, 0.03f);              // the plateau
    EXPECT_LT(at(heights, 21, 50).r, at(heights, 25, 50).r);      // rising inwards
    EXPECT_LT(at(heights, 25, 50).r, at(heights, 35, 50).r);
    EXPECT_TRUE(near(at(filtered("CIHeightFieldFromMask", flat(grey(0))), 3, 3), grey(0), 0));

    // A 3 x 3 sphere: flat heights read its centre; a slope rising to the right reads left.
    std::vector<CIPixel> sphere(9);
    for (int i = 0; i < 9; ++i)
        sphere[std::size_t(i)] = {float(i % 3) / 2.0f, float(i / 3) / 2.0f, 0.5f, 1};
    const CIImagePtr shading = filtertest::picture(3, 3, sphere);
    auto shaded = [&](const CIImagePtr& h) {
        return filter("CIShadedMaterial", {{kCIInputImageKey, image(h)}, {"inputShadingImage", image(shading)}})->outputImage();
    };
    EXPECT_TRUE(near(at(shaded(flat(grey(0.3f), 5, 5)), 2, 2), {0.5f, 0.5f, 0.5f, 1}, 1e-6));
    std::vector<CIPixel> ramp;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            ramp.push_back(grey(0.1f * float(x)));
    const CIPixel left = at(shaded(filtertest::picture(5, 5, ramp)), 2, 2);
    EXPECT_LT(left.r, 0.5f);
    EXPECT_NEAR(left.g, 0.5f, 1e-6);
    EXPECT_TRUE(near(at(shaded(flat(grey(0.3f, 0.5f), 5, 5)), 2, 2), {0.25f, 0.25f, 0.25f, 0.5f}, 1e-6));
}

TEST(StylizePixels, TonesAndLights)
{
    // Highlight and shadow: the defaults are the identity; lifting shadows of luma 0.1.
    const CIImagePtr dark = flat(grey(0.1f), 3, 3);
    EXPECT_TRUE(filtered("CIHighlightShadowAdjust", dark) == dark);
    EXPECT_TRUE(near(at(filtered("CIHighlightShadowAdjust", dark, {{"inputShadowAmount", 1.0}}), 1, 1), grey(0.181f), 1e-5));
    EXPECT_TRUE(near(at(filtered("CIHighlightShadowAdjust", flat(grey(1.0f), 3, 3), {{"inputHighlightAmount", 0.5}}), 1, 1),
                     grey(0.5f), 1e-5));
    // Spot light at its defaults: the aimed point of a white picture.
    const CIImagePtr white = CIImage::imageWithColor(CIColor(1, 1, 1))->imageByCroppingToRect(QRectF(0, 0, 400, 400));
    const CIPixel lit = at(filtered("CISpotLight", white), 199, 199);
    EXPECT_NEAR(lit.r, 0.954f, 2e-3);
    EXPECT_EQ(lit.a, 1.0f);
    EXPECT_LT(at(filtered("CISpotLight", white), 10, 390).r, 0.2f); // 34 degrees off the beam
    // Spot colour: a centre colour becomes its replacement, white stays.
    const CIImagePtr centre = flat({0.0784f, 0.0627f, 0.0706f, 1}, 1, 1);
    EXPECT_TRUE(near(at(filtered("CISpotColor", centre), 0, 0), {0.4392f, 0.1961f, 0.1843f, 1}, 1e-4));
    EXPECT_TRUE(near(at(filtered("CISpotColor", flat(grey(1), 1, 1)), 0, 0), grey(1), 1e-6));
}

TEST(StylizePixels, CellsTakeOneColourEach)
{
    std::vector<CIPixel> pixels;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.push_back({float(x) / 64.0f, float(y) / 64.0f, 0.5f, 1});
    const CIImagePtr ramp = filtertest::picture(64, 64, pixels);
    const QVariant origin = QVariant::fromValue(CIVector{0, 0});
    // Square cells of 4 centred on the lattice through the centre, sampled at their centres.
    const CIImagePtr pix = filtered("CIPixellate", ramp, {{"inputCenter", origin}, {"inputScale", 4.0}});
    EXPECT_EQ(pix->extent(), QRectF(-2, -2, 68, 68));
    const filtertest::RawRender r = renderRaw(pix, QRect(0, 0, 64, 64));
    EXPECT_EQ(r.at(2, 2), r.at(5, 5));
    EXPECT_NE(r.at(5, 5), r.at(6, 5));
    EXPECT_TRUE(near(r.at(9, 9), pixels[8 * 64 + 8], 0));
    // Flat pictures stay flat; the hexagon at the centre keeps the centre's colour.
    const CIImagePtr grey5 = flat(grey(0.5f), 64, 64);
    for (const char* name : {"CIPixellate", "CIHexagonalPixellate", "CICrystallize"})
        EXPECT_TRUE(near(at(filtered(name, grey5), 31, 17), grey(0.5f), 0)) << name;
    const CIImagePtr hex = filtered("CIHexagonalPixellate", ramp, {{"inputCenter", QVariant::fromValue(CIVector{30.5, 20.5})}});
    EXPECT_TRUE(near(at(hex, 30, 20), pixels[20 * 64 + 30], 0));
    EXPECT_TRUE(near(at(hex, 32, 22), pixels[20 * 64 + 30], 0));
    // Crystals follow the centre: moving it and the picture by one cell moves the result.
    const QTransform shift = QTransform::fromTranslate(20, 0);
    const CIImagePtr a = filtered("CICrystallize", ramp, {{"inputCenter", origin}});
    const CIImagePtr b = filtered("CICrystallize", ramp->imageByApplyingTransform(shift),
                               {{"inputCenter", QVariant::fromValue(CIVector{20, 0})}});
    const filtertest::RawRender ra = renderRaw(a, QRect(0, 0, 64, 64)), rb = renderRaw(b, QRect(20, 0, 64, 64));
    int same = 0;
    for (int y = 10; y < 54; ++y)
        for (int x = 10; x < 44; ++x)
            same += ra.at(x, y) == rb.at(x + 20, y);
    EXPECT_EQ(same, 44 * 34);
    // Dots of a flat picture share its colour, faded only at their rims.
    const filtertest::RawRender dots = renderRaw(filtered("CIPointillize", grey5, {{"inputRadius", 6.0}}), QRect(0, 0, 64, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_TRUE(near(dots.at(x, y), grey(0.5f, dots.at(x, y).a), 1e-6));
}

TEST(StylizePixels, IdentitiesAndFixedPoints)
{
    const CIImagePtr pic = flat({0.2f, 0.4f, 0.6f, 1}, 20, 20);
    const CIImagePtr dof = filtered("CIDepthOfField", pic, {{"inputRadius", 0.0}, {"inputSaturation", 1.0},
                                                         {"inputUnsharpMaskIntensity", 0.0}});
    EXPECT_TRUE(near(at(dof, 7, 3), {0.2f, 0.4f, 0.6f, 1}, 1e-6));
    // With its defaults, pixels on the focus line (y = 300) are sharpened and saturated,
    // those half the line's length away blurred by the full radius.
    std::vector<CIPixel> pixels;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 40; ++x)
            pixels.push_back(x >= 20 ? CIPixel{0.8f, 0.4f, 0.2f, 1} : CIPixel{0.1f, 0.2f, 0.3f, 1});
    const CIImagePtr stepped = filtertest::picture(40, 400, pixels);
    const CIImagePtr focused = filtered("CIDepthOfField", stepped);
    const CIImagePtr sharp = filtered("CIColorControls", filtered("CIUnsharpMask", stepped), {{"inputSaturation", 1.5}});
    EXPECT_TRUE(near(at(focused, 20, 299), at(sharp, 20, 299), 2e-3));
    const CIImagePtr soft = filtered("CIGaussianBlur", stepped, {{"inputRadius", 6.0}});
    EXPECT_TRUE(near(at(focused, 20, 100), at(soft, 20, 100), 1e-4));
    const CIImagePtr comic = filtered("CIComicEffect", CIImage::imageWithColor(CIColor(1, 1, 1))->imageByCroppingToRect(QRectF(0, 0, 30, 30)));
    EXPECT_TRUE(near(at(comic, 12, 12), grey(1), 1e-6));
}

} // namespace
