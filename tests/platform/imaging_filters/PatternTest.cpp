// The generators and gradients at chosen points: cell and stripe periods, sharpness, colours
// at the centre and at the radius, and the values the reference gives.
#include "FilterNames.h"
#include "FilterTestSupport.h"
#include "PixelTestSupport.h"

#include "imaging/ColorSpace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using filtertest::filter;
using filtertest::renderRaw;
using pixeltest::grey;
using pixeltest::near;

const CIPixel kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

QVariant vec(std::initializer_list<double> v)
{
    return QVariant::fromValue(CIVector(v));
}

QVariant color(const CIPixel& p)
{
    return QVariant::fromValue(CIColor(p.r, p.g, p.b, p.a));
}

// Working-space pixel (x, y) of a generator, without colour matching.
CIPixel at(const CIImagePtr& image, int x, int y)
{
    return renderRaw(image, QRect(x, y, 1, 1)).at(x, y);
}

TEST(Pattern, GeneratorsAreInfiniteAndRenderAnyRegion)
{
    for (const char* name : filternames::kGenerator) {
        SCOPED_TRACE(name);
        const CIImagePtr out = filter(name, {})->outputImage();
        ASSERT_TRUE(out);
        EXPECT_TRUE(CIRectIsInfinite(out->extent()));
    }
    for (const char* name : filternames::kGradient)
        EXPECT_TRUE(CIRectIsInfinite(filter(name, {})->outputImage()->extent())) << name;
    // Far from the origin a checkerboard still has its period.
    const CIImagePtr board = filter("CICheckerboardGenerator", {{"inputCenter", vec({0, 0})}, {"inputWidth", 10.0},
                                                                {"inputColor0", color(kRed)}, {"inputColor1", color(kBlue)}})
                                 ->outputImage();
    EXPECT_TRUE(near(at(board, 1000005, 1000005), kRed, 0));
    EXPECT_TRUE(near(at(board, 1000015, 1000005), kBlue, 0));
}

TEST(Pattern, CheckerboardAndStripesAlternateWithTheirWidth)
{
    const QVariantMap colours{{"inputCenter", vec({0, 0})}, {"inputWidth", 10.0}, {"inputColor0", color(kRed)},
                              {"inputColor1", color(kBlue)}};
    const CIImagePtr board = filter("CICheckerboardGenerator", colours)->outputImage();
    const auto b = renderRaw(board, QRect(-10, -10, 40, 40));
    struct Cell {
        int x, y;
        CIPixel want;
    };
    for (const Cell& c : {Cell{0, 0, kRed}, Cell{9, 9, kRed}, Cell{10, 0, kBlue}, Cell{0, 10, kBlue}, Cell{10, 10, kRed},
                          Cell{29, 19, kBlue}, Cell{29, 29, kRed}, Cell{-1, -1, kRed}, Cell{-1, 0, kBlue}}) {
        EXPECT_TRUE(near(b.at(c.x, c.y), c.want, 0)) << c.x << ", " << c.y;
    }
    // Stripes: colour1 on the stripe that starts at the centre, the same in every row.
    const CIImagePtr stripes = filter("CIStripesGenerator", colours)->outputImage();
    const auto s = renderRaw(stripes, QRect(-10, -5, 40, 10));
    for (int y = -5; y < 5; ++y) {
        EXPECT_TRUE(near(s.at(0, y), kBlue, 0));
        EXPECT_TRUE(near(s.at(9, y), kBlue, 0));
        EXPECT_TRUE(near(s.at(10, y), kRed, 0));
        EXPECT_TRUE(near(s.at(20, y), kBlue, 0));
        EXPECT_TRUE(near(s.at(-1, y), kRed, 0));
    }
}

TEST(Pattern, SharpnessSoftensOnlyNearTheEdges)
{
    QVariantMap inputs{{"inputCenter", vec({0, 0})}, {"inputWidth", 10.0}, {"inputColor0", color(kRed)},
                       {"inputColor1", color(kBlue)}, {"inputSharpness", 0.5}};
    // Half-width of the soft zone 0.25 cells: the pixel centre 0.05 cells before the edge
    // is smoothstep(-0.25, 0.25, -0.05) = 0.352 of the way to the other colour.
    const float m = 0.352f;
    const CIPixel mixed{1 - m, 0, m, 1};
    const CIImagePtr board = filter("CICheckerboardGenerator", inputs)->outputImage();
    EXPECT_TRUE(near(at(board, 5, 5), kRed, 1e-6f));
    EXPECT_TRUE(near(at(board, 9, 5), mixed, 1e-3f));
    const CIImagePtr stripes = filter("CIStripesGenerator", inputs)->outputImage();
    EXPECT_TRUE(near(at(stripes, 5, 0), kBlue, 1e-6f));
    EXPECT_TRUE(near(at(stripes, 9, 0), CIPixel{m, 0, 1 - m, 1}, 1e-3f));
    // At sharpness 0 the pattern is a smooth wave: the cell edge is the even mix.
    inputs["inputSharpness"] = 0.0;
    inputs["inputCenter"] = vec({0.5, 0.5});
    EXPECT_TRUE(near(at(filter("CIStripesGenerator", inputs)->outputImage(), 10, 0), CIPixel{0.5f, 0, 0.5f, 1}, 1e-6f));
}

TEST(Pattern, RandomIsAFixedHashOfThePosition)
{
    const CIImagePtr noise = filter("CIRandomGenerator", {})->outputImage();
    const auto whole = renderRaw(noise, QRect(-128, -128, 256, 256));
    const auto part = renderRaw(noise, QRect(-3, 5, 7, 9));
    for (int y = 5; y < 14; ++y)
        for (int x = -3; x < 4; ++x)
            ASSERT_EQ(whole.at(x, y), part.at(x, y)) << x << ", " << y;
    EXPECT_EQ(renderRaw(filter("CIRandomGenerator", {})->outputImage(), QRect(-128, -128, 256, 256)).image, whole.image);

    double sum[4] = {}, square[4] = {}, rg = 0, ba = 0;
    const int n = 256 * 256;
    for (int y = -128; y < 128; ++y)
        for (int x = -128; x < 128; ++x) {
            const CIPixel p = whole.at(x, y);
            const float c[4] = {p.r, p.g, p.b, p.a};
            for (int k = 0; k < 4; ++k) {
                ASSERT_GE(c[k], 0.0f);
                ASSERT_LT(c[k], 1.0f);
                sum[k] += c[k];
                square[k] += c[k] * c[k];
            }
            rg += (p.r - 0.5) * (p.g - 0.5);
            ba += (p.b - 0.5) * (p.a - 0.5);
        }
    for (int k = 0; k < 4; ++k) {
        const double mean = sum[k] / n;
        EXPECT_NEAR(mean, 0.5, 0.01) << k;
        EXPECT_NEAR(std::sqrt(square[k] / n - mean * mean), 1.0 / std::sqrt(12.0), 0.005) << k;
    }
    // Uncorrelated channels: correlations near 0 (1/12 would be full correlation).
    EXPECT_NEAR(rg / n, 0.0, 0.002);
    EXPECT_NEAR(ba / n, 0.0, 0.002);
}

TEST(Pattern, LightGeneratorsAtTheCentreAndFarAway)
{
    // Star shine without its cross: the glow is (radius / d)^2 times the colour.
    const CIImagePtr star = filter("CIStarShineGenerator", {{"inputCenter", vec({0.5, 0.5})}, {"inputRadius", 10.0},
                                                            {"inputColor", color({1, 0.5f, 0.25f, 1})},
                                                            {"inputCrossOpacity", -8.0}})
                                ->outputImage();
    EXPECT_TRUE(near(at(star, 20, 0), CIPixel{0.25f, 0.125f, 0.0625f, 0.25f}, 1e-6f));
    EXPECT_TRUE(near(at(star, 5, 0), CIPixel{1, 1, 1, 1}, 1e-6f)); // 4 times the colour, clamped
    EXPECT_TRUE(near(at(star, 0, 5), CIPixel{1, 1, 1, 1}, 1e-6f));
    // The cross adds neutral light along its arms, more than between them.
    const CIImagePtr cross =
        filter("CIStarShineGenerator", {{"inputCenter", vec({0.5, 0.5})}, {"inputCrossAngle", 0.0}})->outputImage();
    EXPECT_GT(at(cross, 200, 0).b, 10 * at(cross, 141, 141).b);
    EXPECT_GT(at(cross, 0, 200).b, 10 * at(cross, 141, 141).b);

    const CIPixel orange{1, 0.5f, 0, 1};
    const CIImagePtr sun = filter("CISunbeamsGenerator", {{"inputCenter", vec({0.5, 0.5})}, {"inputColor", color(orange)}})
                               ->outputImage();
    EXPECT_TRUE(near(at(sun, 0, 0), orange, 1e-6f));
    const CIPixel far = at(sun, 200, 0); // past the rays' reach of 40 (1 + 2.58)
    EXPECT_GT(far.a, 0.0f);
    EXPECT_LT(far.a, 0.03f);

    // A white halo with coinciding rings peaks at the halo radius and is clear inside.
    const CIImagePtr halo =
        filter("CILenticularHaloGenerator", {{"inputCenter", vec({0.5, 0.5})}, {"inputColor", color({1, 1, 1, 1})},
                                             {"inputHaloOverlap", 1.0}, {"inputStriationStrength", 0.0}})
            ->outputImage();
    const CIPixel peak = at(halo, 70, 0);
    EXPECT_TRUE(near(peak, CIPixel{1, 1, 1, 1}, 1e-6f));
    EXPECT_LT(at(halo, 100, 0).a, peak.a);
    EXPECT_TRUE(near(at(halo, 10, 0), CIPixel{}, 0));
}

TEST(Pattern, GradientsInLinearLight)
{
    const QVariantMap whiteToBlack{{"inputColor0", color({1, 1, 1, 1})}, {"inputColor1", color({0, 0, 0, 1})}};
    QVariantMap linear = whiteToBlack;
    linear.insert("inputPoint0", vec({0.5, 0.5}));
    linear.insert("inputPoint1", vec({8.5, 0.5}));
    const CIImagePtr ramp = filter("CILinearGradient", linear)->outputImage();
    EXPECT_TRUE(near(at(ramp, 4, 0), grey(0.5f), 1e-6f));
    EXPECT_TRUE(near(at(ramp, 2, 7), grey(0.75f), 1e-6f));
    EXPECT_TRUE(near(at(ramp, -5, 0), grey(1), 0));
    EXPECT_TRUE(near(at(ramp, 20, 3), grey(0), 0));
    const CIImagePtr smooth = filter("CISmoothLinearGradient", linear)->outputImage();
    EXPECT_TRUE(near(at(smooth, 2, 0), grey(1 - 0.15625f), 1e-6f));
    EXPECT_TRUE(near(at(smooth, 4, 0), grey(0.5f), 1e-6f));
    // The defaults, colour-managed: the middle of the ramp is linear grey 0.5, sRGB 188.
    const QImage managed = CIContext().render(filter("CILinearGradient", {})->outputImage(), QRectF(99.5, 99.5, 1, 1));
    EXPECT_NEAR(qRed(managed.pixel(0, 0)), 188, 1);

    QVariantMap radial = whiteToBlack;
    radial.insert("inputCenter", vec({0, 0.5}));
    const CIImagePtr rings = filter("CIRadialGradient", radial)->outputImage();
    EXPECT_TRUE(near(at(rings, 52, 0), grey(0.5f), 1e-6f)); // d = 52.5, halfway from 5 to 100
    EXPECT_TRUE(near(at(rings, 4, 0), grey(1), 0));
    EXPECT_TRUE(near(at(rings, 100, 0), grey(0), 0));
    radial.insert("inputRadius0", 100.0);
    radial.insert("inputRadius1", 5.0);
    EXPECT_TRUE(near(at(filter("CIRadialGradient", radial)->outputImage(), 4, 0), grey(0), 0)); // reversed
    radial.insert("inputRadius1", 100.0);
    const CIImagePtr step = filter("CIRadialGradient", radial)->outputImage();
    EXPECT_TRUE(near(at(step, 99, 0), grey(1), 0));
    EXPECT_TRUE(near(at(step, 100, 0), grey(0), 0));

    // The bell curve: colour0 at the centre, exp(-1/2) of it at a third of the radius, and
    // the default clear colour1 fades alpha rather than darkening.
    const CIImagePtr bell = filter("CIGaussianGradient", {{"inputCenter", vec({-0.5, 0.5})}})->outputImage();
    EXPECT_TRUE(near(at(bell, -1, 0), grey(1), 1e-6f));
    EXPECT_TRUE(near(at(bell, 99, 0), CIPixel{0.60653f, 0.60653f, 0.60653f, 0.60653f}, 1e-5f));
    EXPECT_LT(at(bell, 299, 0).a, 0.012f);
}

} // namespace
