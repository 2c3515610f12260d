// The filters through the engine: inputs reach their kernels, colours are matched, extents
// follow each operator, and the colour-managed 8-bit results of the reference checks.
#include "FilterTestSupport.h"
#include "PixelTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using filtertest::filter;
using filtertest::image;
using filtertest::renderRaw;
using filtertest::row;
using pixeltest::grey;
using pixeltest::near;

// Builds small pictures, passes them through filters made by name, and checks the pixels or
// extents that come out. Most checks read raw working values, where numbers such as 0.5 stand for
// themselves; the last test renders through a context to 8-bit sRGB, so its expected values
// include the transfer curve. Filters are evaluated when the output image is asked for, after
// their inputs are set, and two tests use this to show that a missing second image gives no output
// until it is supplied. The helper here renders a single pixel, so a check on a large or unbounded
// image stays cheap.
CIPixel rawPixel(const CIImagePtr& out, int x = 0, int y = 0)
{
    return renderRaw(out, QRect(x, y, 1, 1)).at(x, y);
}

// Each case changes at most a few inputs and leaves the rest at their defaults, so a wrong default
// shows up here as well as an input that never arrives. The three channels differ so that a
// swapped channel cannot pass.
TEST(FilterRender, InputsReachTheKernels)
{
    const CIImagePtr pixel = row({{0.2f, 0.4f, 0.6f, 1.0f}});
    const float kLuma = 0.2125f * 0.2f + 0.7154f * 0.4f + 0.0721f * 0.6f; // 0.37192
    struct Case {
        const char* filter;
        QVariantMap inputs;
        CIPixel want;
    };
    // The expected values follow by hand. The polynomial's third coefficient is the square, 0.4 x
    // 0.4 = 0.16; the cross polynomial's seventh is red times green, 0.2 x 0.4 = 0.08. A third of
    // a turn of hue moves the channels round by one place. Two posterize levels send 0.2 and 0.4
    // to 0 and 0.6 to 1. The false colour result is premultiplied: alpha is 1 - 0.37192 / 2 =
    // 0.81404, so red is 0.37192 x 0.81404 = 0.30276.
    const Case cases[] = {
        {"CIColorMatrix", {{"inputRVector", QVariant::fromValue(CIVector{0, 0, 1, 0})}}, {0.6f, 0.4f, 0.6f, 1}},
        {"CIColorMatrix", {{"inputBiasVector", QVariant::fromValue(CIVector{0.1, 0, 0, 0})}}, {0.3f, 0.4f, 0.6f, 1}},
        {"CIColorClamp", {{"inputMaxComponents", QVariant::fromValue(CIVector{0.3, 0.3, 0.3, 1})}}, {0.2f, 0.3f, 0.3f, 1}},
        {"CIColorPolynomial", {{"inputGreenCoefficients", QVariant::fromValue(CIVector{0, 0, 1})}}, {0.2f, 0.16f, 0.6f, 1}},
        {"CIColorCrossPolynomial", {{"inputBlueCoefficients", QVariant::fromValue(CIVector{0, 0, 0, 0, 0, 0, 1})}}, {0.2f, 0.4f, 0.08f, 1}},
        {"CIColorControls", {{"inputBrightness", 0.1}}, {0.3f, 0.5f, 0.7f, 1}},
        {"CIExposureAdjust", {{"inputEV", -1.0}}, {0.1f, 0.2f, 0.3f, 1}},
        {"CIGammaAdjust", {{"inputPower", 2.0}}, {0.04f, 0.16f, 0.36f, 1}},
        {"CIHueAdjust", {{"inputAngle", 2.0 * std::numbers::pi / 3.0}}, {0.6f, 0.2f, 0.4f, 1}},
        {"CIColorInvert", {}, {0.8f, 0.6f, 0.4f, 1}},
        {"CIMaximumComponent", {}, grey(0.6f)},
        {"CIMinimumComponent", {}, grey(0.2f)},
        {"CIColorPosterize", {{"inputLevels", 2.0}}, {0, 0, 1, 1}},
        {"CIVibrance", {{"inputAmount", 0.0}}, {0.2f, 0.4f, 0.6f, 1}},
        {"CIColorMonochrome", {{"inputColor", QVariant::fromValue(CIColor(0, 0, 0))}}, grey(kLuma)},
        {"CIWhitePointAdjust", {{"inputColor", QVariant::fromValue(CIColor(1, 0.5, 0.25))}}, {0.2f, 0.2f, 0.15f, 1}},
        // A ramp from black to (1, 0.5, 0) at the luma, alpha from 1 down to 0.5.
        {"CIFalseColor",
         {{"inputColor0", QVariant::fromValue(CIColor(0, 0, 0, 1))},
          {"inputColor1", QVariant::fromValue(CIColor(1, 0.5, 0, 0.5))}},
         {kLuma * (1 - kLuma / 2), kLuma / 2 * (1 - kLuma / 2), 0, 1 - kLuma / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        QVariantMap inputs = c.inputs;
        inputs.insert(kCIInputImageKey, image(pixel));
        const CIImagePtr out = filter(c.filter, inputs)->outputImage();
        // Stops the whole test, because the next line would dereference a null image.
        ASSERT_TRUE(out);
        EXPECT_EQ(out->extent(), pixel->extent());
        EXPECT_TRUE(near(rawPixel(out), c.want, 2e-4f));
    }
}

// Compares the returned image handle with the input's and renders nothing: a neutral filter has to
// hand back its input, not a new image that merely looks the same.
TEST(FilterRender, IdentitySettingsGiveTheInputBack)
{
    const CIImagePtr pixel = row({{0.2f, 0.4f, 0.6f, 1.0f}});
    for (const char* name : {"CIColorControls", "CIColorMatrix", "CIColorPolynomial", "CIExposureAdjust",
                             "CIGammaAdjust", "CIHueAdjust", "CIVibrance", "CIWhitePointAdjust",
                             "CIColorCrossPolynomial", "CISepiaTone", "CIColorMonochrome", "CIVignette"}) {
        QVariantMap inputs{{kCIInputImageKey, image(pixel)}};
        // These two are not neutral by default, so their intensity is set to 0; the other ten run
        // on their defaults. Wrapping the name in QLatin1String compares the text, where a bare ==
        // would compare pointers.
        if (QLatin1String(name) == "CISepiaTone" || QLatin1String(name) == "CIColorMonochrome")
            inputs.insert("inputIntensity", 0.0);
        EXPECT_EQ(filter(name, inputs)->outputImage(), pixel) << name;
    }
    // The clamp's defaults are not an identity: extended values come back into 0...1.
    const CIImagePtr bright = row({{1.5f, -0.2f, 0.5f, 1.0f}});
    // The input lies outside the range on both sides: 1.5 comes down to 1, -0.2 comes up to 0, and
    // 0.5 stays.
    const CIImagePtr clamped = filter("CIColorClamp", {{kCIInputImageKey, image(bright)}})->outputImage();
    EXPECT_TRUE(near(rawPixel(clamped), {1.0f, 0.0f, 0.5f, 1}, 1e-6f));
}

TEST(FilterRender, PositionDependentFiltersUseWorkingSpaceCoordinates)
{
    // A 5 x 3 picture at the origin: its centre pixel (2, 1) keeps its colour; the corner
    // pixels' centres lie sqrt(5) from the centre, the half diagonal is sqrt(8.5), so they
    // keep 1 / (1 + 5 / 8.5)^2 = 0.39643.
    std::vector<CIPixel> pixels(15, grey(0.8f));
    // Odd sides put the middle of the picture exactly on a pixel centre, (2.5, 1.5), where the
    // falloff is zero. The half diagonal squared is 2.5 x 2.5 + 1.5 x 1.5 = 8.5, and a corner
    // pixel's centre is 2 across and 1 up from the middle, so 4 + 1 = 5.
    const CIImagePtr picture = filtertest::picture(5, 3, pixels);
    const CIImagePtr vignette =
        filter("CIVignette", {{kCIInputImageKey, image(picture)}, {"inputIntensity", 1.0}})->outputImage();
    const auto r = renderRaw(vignette, QRect(0, 0, 5, 3));
    EXPECT_NEAR(r.at(2, 1).r, 0.8f, 1e-6f);
    EXPECT_NEAR(r.at(0, 0).r, 0.8f * 0.39643f, 1e-5f);
    // The opposite corner has to match the first, which fails if the falloff is measured from a
    // pixel's corner instead of its centre.
    EXPECT_NEAR(r.at(4, 2).r, 0.8f * 0.39643f, 1e-5f);
    // Only the colour is darkened; the alpha stays whole.
    EXPECT_EQ(r.at(0, 0).a, 1.0f);

    // The vignette effect with its default centre (150, 150) and radius 150.
    const CIImagePtr wide = CIImage::imageWithColor(CIColor(1, 1, 1))->imageByCroppingToRect(QRectF(0, 0, 400, 400));
    const CIImagePtr spot = filter("CIVignetteEffect", {{kCIInputImageKey, image(wide)}})->outputImage();
    EXPECT_NEAR(rawPixel(spot, 149, 149).r, 1.0f, 1e-5f);
    // This pixel's centre is at 299.5, which is 149.5 from the filter's centre and so just inside
    // the radius; the tolerance allows for that half pixel.
    EXPECT_NEAR(rawPixel(spot, 299, 149).r, 0.5f, 0.01f) << "at the radius, half";
    EXPECT_NEAR(rawPixel(spot, 380, 149).r, 0.0f, 1e-6f);
}

TEST(FilterRender, ColorMapReadsTheGradientsBottomRow)
{
    // The first three greys have lumas 0, 0.5 and 1, which land on the left, middle and right
    // pixels of the gradient below. The fourth repeats white at half alpha.
    const CIImagePtr pixels = row({grey(0.0f), grey(0.5f), grey(1.0f), grey(1.0f, 0.5f)});
    // Two rows: the bottom one red to blue, the top one (ignored) green.
    const CIImagePtr gradient = filtertest::picture(
        3, 2, {{1, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}});
    auto f = filter("CIColorMap", {{kCIInputImageKey, image(pixels)}});
    EXPECT_FALSE(f->outputImage()) << "no gradient, no picture";
    // The same filter object is used again after giving no output, so setting an input has to take
    // effect on the next request.
    f->setValue("inputGradientImage", image(gradient));
    const CIImagePtr out = f->outputImage();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->extent(), pixels->extent());
    const auto r = renderRaw(out, QRect(0, 0, 4, 1));
    EXPECT_TRUE(near(r.at(0, 0), {1, 0, 0, 1}, 1e-5f));
    EXPECT_TRUE(near(r.at(1, 0), {0, 0, 0, 0}, 1e-5f)) << "the clear middle pixel";
    EXPECT_TRUE(near(r.at(2, 0), {0, 0, 1, 1}, 1e-5f));
    EXPECT_TRUE(near(r.at(3, 0), {0, 0, 0.5f, 0.5f}, 1e-5f)) << "times the input's alpha";

    // A gradient without bounds is read over its unit square: one colour everywhere.
    f->setValue("inputGradientImage", image(CIImage::imageWithColor(CIColor(0, 1, 0))));
    // Reads the mid-grey pixel, which the three-pixel gradient turned clear; here it must be solid
    // green.
    EXPECT_TRUE(near(rawPixel(f->outputImage(), 1), {0, 1, 0, 1}, 1e-5f));
}

// The two squares overlap in part: the source covers 0 to 4 and the background 2 to 6 on both
// axes. Union, intersection, source and background are therefore four different rectangles, and an
// operator with the wrong rule cannot pass by chance.
TEST(FilterRender, CompositingExtentsFollowTheOperator)
{
    const CIImagePtr s = CIImage::imageWithColor(CIColor(1, 0, 0, 1))->imageByCroppingToRect(QRectF(0, 0, 4, 4));
    const CIImagePtr d = CIImage::imageWithColor(CIColor(0, 0, 1, 1))->imageByCroppingToRect(QRectF(2, 2, 4, 4));
    const std::pair<const char*, QRectF> cases[] = {
        {"CIMultiplyBlendMode", QRectF(0, 0, 6, 6)},   {"CIMinimumCompositing", QRectF(0, 0, 6, 6)},
        {"CISourceInCompositing", QRectF(2, 2, 2, 2)}, {"CISourceAtopCompositing", QRectF(2, 2, 4, 4)},
        {"CISourceOutCompositing", QRectF(0, 0, 4, 4)},
    };
    for (const auto& [name, extent] : cases) {
        auto f = filter(name, {{kCIInputImageKey, image(s)}});
        EXPECT_FALSE(f->outputImage()) << name << ": no background, no picture";
        f->setValue(kCIInputBackgroundImageKey, image(d));
        EXPECT_EQ(f->outputImage()->extent(), extent) << name;
    }
    // Screen of red over blue where they overlap, each alone elsewhere.
    const auto screen = renderRaw(
        filter("CIScreenBlendMode", {{kCIInputImageKey, image(s)}, {kCIInputBackgroundImageKey, image(d)}})->outputImage(),
        QRect(0, 0, 6, 6));
    // Screen is 1 - (1 - a)(1 - b) for each channel, so red over blue keeps both at 1 and gives
    // magenta.
    EXPECT_TRUE(near(screen.at(3, 3), {1, 0, 1, 1}, 1e-6f));
    EXPECT_TRUE(near(screen.at(0, 0), {1, 0, 0, 1}, 1e-6f));
    EXPECT_TRUE(near(screen.at(5, 5), {0, 0, 1, 1}, 1e-6f));
    // This corner lies inside the united extent but in neither square, so it has to be exactly
    // clear; the tolerance is zero.
    EXPECT_TRUE(near(screen.at(0, 5), {0, 0, 0, 0}, 0.0f));
}

// The reference checks that are stated for 8-bit sRGB pictures, rendered colour-managed.
TEST(FilterRender, ColourManagedResultsInLinearLight)
{
    // Makes a one-pixel image from 8-bit sRGB values, which the engine has to linearise before the
    // filters see them.
    auto pixel8 = [](QColor c) {
        QImage img(1, 1, QImage::Format_RGBA8888_Premultiplied);
        img.setPixelColor(0, 0, c);
        return CIImage::imageWithQImage(img);
    };
    // Reads the result back as 8-bit sRGB with straight alpha, so the numbers below are encoded
    // values and not linear ones.
    auto out8 = [](const CIImagePtr& out) {
        return CIContext().render(out, QRectF(0, 0, 1, 1)).convertToFormat(QImage::Format_RGBA8888).pixelColor(0, 0);
    };
    const CIImagePtr red = pixel8(QColor(255, 0, 0));
    const CIImagePtr midGrey = pixel8(QColor(128, 128, 128));
    const CIImagePtr black = pixel8(QColor(0, 0, 0));

    QColor c = out8(filter("CIColorMatrix", {{kCIInputImageKey, image(red)},
                                             {"inputRVector", QVariant::fromValue(CIVector{0.5, 0, 0, 0})}})
                        ->outputImage());
    // Linear 0.5 encodes to about 0.735, which is 187.5 of 255. The tolerance accepts rounding to
    // either 187 or 188.
    EXPECT_NEAR(c.red(), 187.5, 0.6) << "half the linear red";
    c = out8(filter("CIColorControls", {{kCIInputImageKey, image(red)}, {"inputSaturation", 0.0}})->outputImage());
    // Red's luma weight, 0.2125 in linear light, encodes to 127.
    EXPECT_EQ(c.red(), 127);
    EXPECT_EQ(c.green(), 127);
    c = out8(filter("CIColorControls", {{kCIInputImageKey, image(black)}, {"inputBrightness", 0.1}})->outputImage());
    // Brightness is added in linear light: 0.1 encodes to 89, where adding it to the encoded value
    // would give about 26.
    EXPECT_EQ(c.red(), 89);
    c = out8(filter("CIColorInvert", {{kCIInputImageKey, image(midGrey)}})->outputImage());
    // Grey 128 is about 0.216 linear; the inverse, 0.784, encodes to 229. Inverting the encoded
    // value would give 127.
    EXPECT_NEAR(c.red(), 229, 1);
    c = out8(filter("CIFalseColor", {{kCIInputImageKey, image(black)}})->outputImage());
    EXPECT_NEAR(c.red(), 76.5, 0.6) << "the ramp starts at sRGB (0.3, 0, 0)";
    EXPECT_EQ(c.green(), 0);
    c = out8(filter("CIMultiplyBlendMode", {{kCIInputImageKey, image(midGrey)}, {kCIInputBackgroundImageKey, image(midGrey)}})
                 ->outputImage());
    // 0.216 squared is about 0.0466, which encodes to 61; multiplying the encoded values would
    // give 64, outside the tolerance.
    EXPECT_NEAR(c.red(), 61, 1) << "linear-light multiply of two sRGB 128 greys";
    c = out8(filter("CIWhitePointAdjust", {{kCIInputImageKey, image(pixel8(QColor(255, 255, 255)))},
                                           {"inputColor", QVariant::fromValue(CIColor(1, 0.5, 0.5))}})
                 ->outputImage());
    EXPECT_EQ(c.red(), 255);
    // A colour input is converted from sRGB like a picture, so 0.5 comes back as 127.5. The matrix
    // vector of 0.5 above is a plain number and gives 187.5.
    EXPECT_NEAR(c.green(), 127.5, 0.6) << "white becomes the colour";
}

} // namespace
