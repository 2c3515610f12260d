// The transitions at time 0 (the source), time 1 (the target) and between, on small
// pictures whose values are known, and their extents.
#include "FilterNames.h"
#include "FilterTestSupport.h"
#include "PixelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using filtertest::filter;
using filtertest::image;
using filtertest::renderRaw;
using pixeltest::near;

const CIPixel kSource{0.8f, 0.4f, 0.2f, 1.0f};
const CIPixel kTarget{0.1f, 0.2f, 0.3f, 0.5f};

CIImagePtr filled(int w, int h, const CIPixel& p)
{
    return filtertest::picture(w, h, std::vector<CIPixel>(std::size_t(w) * std::size_t(h), p));
}

TEST(Transition, DissolveMixesInLinearLightOverBothExtents)
{
    const CIImagePtr source = filled(4, 4, kSource);
    const CIImagePtr target = filled(6, 2, kTarget);
    for (double t : {0.0, 0.25, 1.0, -3.0, 7.0}) {
        SCOPED_TRACE(t);
        const CIImagePtr out =
            filter("CIDissolveTransition", {{"inputImage", image(source)}, {"inputTargetImage", image(target)}, {"inputTime", t}})
                ->outputImage();
        ASSERT_TRUE(out);
        EXPECT_EQ(out->extent(), QRectF(0, 0, 6, 4));
        const float k = float(std::clamp(t, 0.0, 1.0));
        const auto r = renderRaw(out, QRect(0, 0, 6, 4));
        EXPECT_TRUE(near(r.at(1, 1), kSource * (1 - k) + kTarget * k, 1e-6f));
        // Where only one picture lies, the other counts as clear.
        EXPECT_TRUE(near(r.at(5, 1), kTarget * k, 1e-6f));
        EXPECT_TRUE(near(r.at(1, 3), kSource * (1 - k), 1e-6f));
    }
}

QVariant vec(std::initializer_list<double> v)
{
    return QVariant::fromValue(CIVector(v));
}

// A transition between a 32 x 32 source and target, with every other picture it takes (a
// grey shading picture, a backside, a mask ramping from dark at the left to light at the
// right) and its extent set to the pictures', as the program sets it.
struct Pictures {
    CIImagePtr source = filled(32, 32, kSource);
    CIImagePtr target = filled(32, 32, kTarget);

    CIImagePtr run(const char* name, double time, QVariantMap inputs = {}) const
    {
        std::vector<CIPixel> ramp;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ramp.push_back(pixeltest::grey(x / 31.0f));
        inputs.insert("inputImage", image(source));
        inputs.insert("inputTargetImage", image(target));
        inputs.insert("inputBacksideImage", image(filled(32, 32, {0, 1, 0, 1})));
        inputs.insert("inputShadingImage", image(filled(8, 8, pixeltest::grey(0.21404f))));
        inputs.insert("inputMaskImage", image(filtertest::picture(32, 32, ramp)));
        inputs.insert("inputTime", time);
        if (!inputs.contains("inputExtent"))
            inputs.insert("inputExtent", vec({0, 0, 32, 32}));
        if (!inputs.contains("inputCenter"))
            inputs.insert("inputCenter", vec({16, 16}));
        return filter(name, inputs)->outputImage();
    }
};

bool allPixels(const filtertest::RawRender& r, const CIPixel& want, float tolerance = 1e-5f)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (!near(r.at(x, y), want, tolerance))
                return false;
    return true;
}

TEST(Transition, EveryTransitionGoesFromTheSourceToTheTarget)
{
    const Pictures setup;
    for (const char* name : filternames::kTransition) {
        SCOPED_TRACE(name);
        // Holes of the mod transition small enough for several to show.
        const QVariantMap inputs = QLatin1String(name) == "CIModTransition" ? QVariantMap{{"inputRadius", 5.0}} : QVariantMap{};
        const CIImagePtr start = setup.run(name, 0.0, inputs), end = setup.run(name, 1.0, inputs);
        const CIImagePtr middle = setup.run(name, 0.5, inputs);
        ASSERT_TRUE(start && end && middle);
        EXPECT_TRUE(start->extent().contains(QRectF(0, 0, 32, 32)));
        const auto s = renderRaw(start, QRect(0, 0, 32, 32)), e = renderRaw(end, QRect(0, 0, 32, 32));
        const auto m = renderRaw(middle, QRect(0, 0, 32, 32));
        EXPECT_TRUE(allPixels(s, kSource)) << "time 0";
        EXPECT_TRUE(allPixels(e, kTarget)) << "time 1";
        EXPECT_NE(m.image, s.image) << "halfway";
        EXPECT_NE(m.image, e.image) << "halfway";
    }
}

TEST(Transition, SwipeBandsAndBars)
{
    const Pictures setup;
    // Swipe along +x over [0, 32] with a band of 16: at time 0.5 its middle is at x = 16,
    // where the blend is even; behind it the target, ahead the source.
    const auto swipe = renderRaw(setup.run("CISwipeTransition", 0.5, {{"inputWidth", 16.0}}), QRect(0, 0, 32, 32));
    EXPECT_TRUE(near(swipe.at(15, 3), (kSource + kTarget) * 0.5f, 0.04f));
    EXPECT_TRUE(near(swipe.at(4, 3), kTarget, 1e-6f));
    EXPECT_TRUE(near(swipe.at(28, 3), kSource, 1e-6f));
    // The band's tint at opacity 1 is strongest in its middle.
    const auto tinted = renderRaw(setup.run("CISwipeTransition", 0.5, {{"inputWidth", 16.0}, {"inputOpacity", 1.0}}),
                                  QRect(0, 0, 32, 32));
    EXPECT_TRUE(near(tinted.at(15, 3), CIPixel{1, 1, 1, 1}, 0.01f));

    // Bars across x (angle pi), 8 wide: bar k slides up by (lead - k)^2; the last bar needs
    // a lead of sqrt(32) + 3, so at time 0.5 bar 0 has moved (4.33)^2 = 18.8 pixels.
    const CIImagePtr bars = setup.run("CIBarsSwipeTransition", 0.5, {{"inputWidth", 8.0}, {"inputBarOffset", 1.0}});
    const auto b = renderRaw(bars, QRect(0, 0, 32, 32));
    const double lead = 0.5 * (std::sqrt(32.0) + 3.0);
    const int moved = int(std::ceil(lead * lead));
    EXPECT_TRUE(near(b.at(30, moved - 1), kTarget, 1e-6f)); // bar 0 is the one at the right (u = -x)
    EXPECT_TRUE(near(b.at(30, moved + 1), kSource, 1e-6f));
    EXPECT_TRUE(near(b.at(2, 0), kTarget, 1e-6f)); // bar 3 has moved (lead - 3)^2 > 0
    EXPECT_TRUE(near(b.at(2, 31), kSource, 1e-6f));
}

TEST(Transition, CopyMachineLightFollowsItsEdge)
{
    const Pictures setup;
    // Along +x over 32 pixels with a bar of 8: the edge is at sin(pi t / 2) (32 + 8).
    const double t = 0.5, edge = std::sin(std::numbers::pi * t / 2) * 40.0; // 28.28
    const auto r = renderRaw(setup.run("CICopyMachineTransition", t,
                                       {{"inputWidth", 8.0}, {"inputOpacity", 1.0},
                                        {"inputColor", QVariant::fromValue(CIColor(1, 1, 1, 1))}}),
                             QRect(0, 0, 32, 32));
    EXPECT_TRUE(near(r.at(int(edge) + 1, 5), kSource, 0)); // ahead of the edge
    EXPECT_TRUE(near(r.at(int(edge) - 10, 5), kTarget, 1e-6f)); // past the bar
    const CIPixel lit = r.at(int(edge) - 3, 5);           // in the bar: brighter than both
    EXPECT_GT(lit.b, kTarget.b);
    EXPECT_GT(lit.b, kSource.b);
}

TEST(Transition, ModBandsAsThePlatformShowsThem)
{
    // Compression 1, radius 50, time 0.5013: target bands in y at about [97.4, 124.1] and
    // [139.9, 176.2], the same in every column.
    Pictures setup;
    setup.source = filled(4, 200, kSource);
    setup.target = filled(4, 200, kTarget);
    const CIImagePtr out = setup.run("CIModTransition", 0.5013,
                                     {{"inputCenter", vec({0, 0})}, {"inputAngle", 3.0}, {"inputRadius", 50.0},
                                      {"inputCompression", 1.0}, {"inputExtent", vec({0, 0, 4, 200})}});
    const auto r = renderRaw(out, QRect(0, 0, 4, 200));
    for (int x = 0; x < 4; ++x) {
        for (int y : {100, 120, 145, 170, 5})
            EXPECT_TRUE(near(r.at(x, y), kTarget, 1e-6f)) << y;
        for (int y : {90, 130, 185, 60})
            EXPECT_TRUE(near(r.at(x, y), kSource, 1e-6f)) << y;
    }
}

TEST(Transition, PageCurlLiftsThePageOverACylinder)
{
    // Along +x (angle 0) over 32 pixels with radius 4: the page leaves the table at
    // uc = time (32 + 4); behind it, within 4 pixels, the cylinder; beyond, the target.
    const Pictures setup;
    for (const char* name : {"CIPageCurlTransition", "CIPageCurlWithShadowTransition"}) {
        SCOPED_TRACE(name);
        const double t = 0.5, lift = t * 36.0; // 18
        const auto r = renderRaw(setup.run(name, t, {{"inputRadius", 4.0}, {"inputAngle", 0.0}}), QRect(0, 0, 32, 32));
        EXPECT_TRUE(near(r.at(4, 5), kTarget, 0.0f));        // the page has gone here
        EXPECT_TRUE(near(r.at(int(lift) - 2, 5), CIPixel{0, 1, 0, 1}, 0.02f)); // the backside, grey-lit
        EXPECT_TRUE(near(r.at(30, 5), kSource, 0.0f));       // not lifted yet
    }
    // A page without bounds (a constant colour) curls as if cut to the extent.
    Pictures unbounded;
    unbounded.source = CIImage::imageWithColor(CIColor(kSource.r, kSource.g, kSource.b, kSource.a));
    const CIImagePtr curled = unbounded.run("CIPageCurlTransition", 0.5, {{"inputRadius", 4.0}, {"inputAngle", 0.0}});
    ASSERT_TRUE(curled);
    EXPECT_FALSE(CIRectIsInfinite(curled->extent()));
    const auto u = renderRaw(curled, QRect(0, 0, 32, 32));
    EXPECT_TRUE(near(u.at(4, 5), kTarget, 0.0f));
    EXPECT_TRUE(near(u.at(30, 5), kSource, 0.0f));

    // The shadow darkens the uncovered target next to the page's edge only.
    const auto shadowed = renderRaw(setup.run("CIPageCurlWithShadowTransition", 0.5,
                                              {{"inputRadius", 8.0}, {"inputAngle", 0.0}, {"inputShadowSize", 1.0}}),
                                    QRect(0, 0, 32, 32));
    const double edge = 0.5 * 40.0 - 8.0; // 12
    EXPECT_LT(shadowed.at(int(edge) - 1, 16).b, kTarget.b);
    EXPECT_TRUE(near(shadowed.at(int(edge) - 8, 16), kTarget, 1e-6f)); // beyond its reach of 6
}

TEST(Transition, FlashRippleAndDisintegrate)
{
    const Pictures setup;
    // Flash: halfway through the fade the frame is the flash-lit source mixed evenly with
    // the target (smoothstep(0.5) = 0.5).
    const auto flash = renderRaw(setup.run("CIFlashTransition", 0.75, {{"inputFadeThreshold", 0.5},
                                                                        {"inputColor", QVariant::fromValue(CIColor(1, 1, 1, 1))}}),
                                 QRect(0, 0, 32, 32));
    EXPECT_TRUE(near(flash.at(16, 16), (CIPixel{1, 1, 1, 1} + kTarget) * 0.5f, 1e-5f));

    // Ripple: once the ring has passed, the centre shows the target and the far corner
    // the source.
    const auto ripple = renderRaw(setup.run("CIRippleTransition", 0.3, {{"inputWidth", 8.0}}), QRect(0, 0, 32, 32));
    EXPECT_TRUE(near(ripple.at(16, 16), kTarget, 0));
    EXPECT_TRUE(near(ripple.at(0, 0), kSource, 0));

    // Disintegrate: dark parts of the mask go first; with no shadow the switch follows the
    // mask's level exactly.
    const auto gone = renderRaw(setup.run("CIDisintegrateWithMaskTransition", 0.5, {{"inputShadowDensity", 0.0}}),
                                QRect(0, 0, 32, 32));
    EXPECT_TRUE(near(gone.at(5, 9), kTarget, 1e-6f));
    EXPECT_TRUE(near(gone.at(26, 9), kSource, 1e-6f));
    // With the default shadow, the target next to the remaining source is darker.
    const auto shadow = renderRaw(setup.run("CIDisintegrateWithMaskTransition", 0.5), QRect(0, 0, 32, 32));
    EXPECT_LT(shadow.at(14, 9).b, kTarget.b);
    EXPECT_TRUE(near(shadow.at(0, 9), kTarget, 1e-3f));
}

} // namespace
