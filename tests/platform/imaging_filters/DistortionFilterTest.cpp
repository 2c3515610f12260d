// The distortion filters: where each output pixel reads its input (the centre, inside and
// outside the radius), the settings that change nothing, and the extents.
#include "WarpTestSupport.h"

#include "imaging/filters/WarpSupport.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

namespace {

using filtertest::filter;
using filtertest::image;
using warptest::readsAt;
using warptest::sourceAt;
using warptest::vec;

constexpr double kPi = std::numbers::pi;
constexpr double kNone = -1e9; // the pixel is transparent

struct ReadCase {
    const char* filter;
    QVariantMap inputs;
    int x, y;           // the output pixel
    double sx, sy;      // where it reads, or kNone
    double tolerance = 1e-3;
};

// The centre of every radial case is the centre of pixel (300, 300).
const QVariant kCentre = vec(300.5, 300.5);

TEST(DistortionFilters, EachPixelReadsWhereTheWarpSends)
{
    const CIImagePtr picture = warptest::positionPicture(600, 600);
    const QVariantMap bump{{"inputCenter", kCentre}, {"inputRadius", 100.0}, {"inputScale", 0.5}};
    const QVariantMap splash{{"inputCenter", kCentre}, {"inputRadius", 100.0}};
    const QVariantMap swirlVortex{{"inputCenter", kCentre}, {"inputRadius", 300.0}};
    const QVariantMap lozenge{{"inputPoint0", vec(200.5, 300.5)}, {"inputPoint1", vec(400.5, 300.5)},
                              {"inputRadius", 100.0}};
    const QVariantMap torus{{"inputCenter", kCentre}, {"inputRadius", 100.0}, {"inputWidth", 40.0}};
    const QVariantMap droste{{"inputInsetPoint0", vec(150, 150)}, {"inputInsetPoint1", vec(450, 450)},
                             {"inputStrands", 0.0}};
    const ReadCase cases[] = {
        // The bump magnifies the middle: a sample halfway out moves a quarter of the way in.
        {"CIBumpDistortion", bump, 300, 300, 300.5, 300.5},
        {"CIBumpDistortion", bump, 350, 300, 338.0, 300.5},
        {"CIBumpDistortion", bump, 450, 300, 450.5, 300.5},
        // The linear bump works across its line only.
        {"CIBumpDistortionLinear", bump, 450, 300, 450.5, 300.5},
        {"CIBumpDistortionLinear", bump, 300, 350, 300.5, 338.0},
        {"CIBumpDistortionLinear", bump, 300, 450, 300.5, 450.5},
        // Outside its disc the splash repeats the rim along each ray, beyond the picture too.
        {"CICircleSplashDistortion", splash, 350, 300, 350.5, 300.5},
        {"CICircleSplashDistortion", splash, 500, 300, 400.5, 300.5},
        {"CICircleSplashDistortion", splash, 300, 900, 300.5, 400.5},
        // The wrap: the middle column straight up, a quarter turn is a quarter circle of arc.
        {"CICircularWrap", splash, 300, 450, 300.0, 50.0},
        {"CICircularWrap", splash, 450, 300, 300.0 + 50 * kPi, 50.0},
        {"CICircularWrap", splash, 310, 300, kNone, kNone},
        // The hole is clear; at twice its radius the sample comes from sqrt(3) radii.
        {"CIHoleDistortion", splash, 310, 300, kNone, kNone},
        {"CIHoleDistortion", splash, 500, 300, 300.5 + 100 * std::sqrt(3.0), 300.5},
        // The tunnel keeps its disc and winds the rim outwards, one radian per e-fold.
        {"CILightTunnel", splash, 350, 300, 350.5, 300.5},
        {"CILightTunnel", splash, 571, 300, 300.5 + 100 * std::cos(-std::log(2.71)),
         300.5 + 100 * std::sin(-std::log(2.71))},
        // The pinch shows more in the middle: halfway out reads an eighth further out.
        {"CIPinchDistortion", bump, 300, 300, 300.5, 300.5},
        {"CIPinchDistortion", bump, 350, 300, 356.75, 300.5},
        {"CIPinchDistortion", bump, 450, 300, 450.5, 300.5},
        // The twirl turns the middle by its angle (half a turn by default).
        {"CITwirlDistortion", swirlVortex, 300, 300, 300.5, 300.5},
        {"CITwirlDistortion", swirlVortex, 301, 300, 299.5, 300.499, 2e-3},
        {"CITwirlDistortion", swirlVortex, 5, 5, 5.5, 5.5},
        // Halfway out the vortex has turned 4.5 turns: a quarter turn to the left.
        {"CIVortexDistortion", swirlVortex, 450, 300, 300.5, 150.5},
        {"CIVortexDistortion", swirlVortex, 300, 300, 300.5, 300.5},
        // The lenses magnify by their refraction across the spine, nothing beyond their rim.
        {"CIGlassLozenge", lozenge, 300, 300, 300.5, 300.5},
        {"CIGlassLozenge", lozenge, 300, 301, 300.5, 300.5 + 0.58824, 1e-3},
        {"CIGlassLozenge", lozenge, 300, 450, 300.5, 450.5},
        {"CIGlassLozenge", lozenge, 520, 300, 520.5, 300.5},
        {"CITorusLensDistortion", torus, 400, 300, 400.5, 300.5},
        {"CITorusLensDistortion", torus, 401, 300, 400.5 + 0.58836, 300.5, 1e-3},
        {"CITorusLensDistortion", torus, 300, 300, 300.5, 300.5},
        {"CITorusLensDistortion", torus, 450, 300, 450.5, 300.5},
        // Droste without strands: the inset shows the picture at half size.
        {"CIDroste", droste, 500, 300, 500.5, 300.5},
        {"CIDroste", droste, 400, 300, 501.0, 301.0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.filter << " at (" << c.x << ", " << c.y << ")");
        QVariantMap inputs = c.inputs;
        inputs.insert(kCIInputImageKey, image(picture));
        const CIImagePtr out = filter(c.filter, inputs)->outputImage();
        ASSERT_TRUE(out);
        const warptest::Sample s = sourceAt(out, c.x, c.y);
        if (c.sx == kNone)
            EXPECT_EQ(s.alpha, 0.0);
        else
            EXPECT_TRUE(readsAt(s, c.sx, c.sy, c.tolerance));
    }
}

TEST(DistortionFilters, TheWarpsAngleAgreesWithTheLibrarys)
{
    using imaging::warpfilters::fastAtan2;
    std::mt19937 random(9);
    std::uniform_real_distribution<double> coordinate(-1000.0, 1000.0);
    for (int i = 0; i < 20000; ++i) {
        const double y = coordinate(random), x = coordinate(random);
        EXPECT_NEAR(fastAtan2(y, x), std::atan2(y, x), 1e-7) << y << ", " << x;
    }
    for (const auto& [y, x] : {std::pair{0.0, 1.0}, {1.0, 0.0}, {0.0, -1.0}, {-1.0, 0.0}, {1.0, 1.0}, {-2.0, -2.0}})
        EXPECT_NEAR(fastAtan2(y, x), std::atan2(y, x), 1e-8) << y << ", " << x;
    EXPECT_EQ(fastAtan2(0.0, 0.0), 0.0);
    EXPECT_TRUE(std::isnan(fastAtan2(std::nan(""), 1.0)));
}

TEST(DistortionFilters, NeutralSettingsGiveThePictureItself)
{
    const CIImagePtr picture = warptest::positionPicture(40, 30);
    const std::pair<const char*, QVariantMap> cases[] = {
        {"CIBumpDistortion", {{"inputScale", 0.0}}},
        {"CIBumpDistortionLinear", {{"inputScale", 0.0}}},
        {"CIPinchDistortion", {{"inputScale", 0.0}}},
        {"CITwirlDistortion", {{"inputAngle", 0.0}}},
        {"CIVortexDistortion", {{"inputAngle", 0.0}}},
        {"CIGlassLozenge", {{"inputRefraction", 1.0}}},
        {"CITorusLensDistortion", {{"inputRefraction", 1.0}}},
        {"CINinePartStretched", {{"inputGrowAmount", vec(0, 0)}}},
        {"CINinePartTiled", {{"inputGrowAmount", vec(0, 0)}}},
        {"CIDisplacementDistortion", {{"inputScale", 0.0}}},
        {"CIGlassDistortion", {{"inputScale", 0.0}}},
    };
    for (const auto& [name, values] : cases) {
        SCOPED_TRACE(name);
        QVariantMap inputs = values;
        inputs.insert(kCIInputImageKey, image(picture));
        inputs.insert("inputDisplacementImage", image(picture));
        inputs.insert("inputTexture", image(picture));
        auto f = filter(name, {});
        for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
            if (f->inputKeys().contains(it.key()))
                f->setValue(it.key(), it.value());
        EXPECT_EQ(f->outputImage(), picture);
    }
}

TEST(DistortionFilters, MapsMoveTheSample)
{
    const CIImagePtr picture = warptest::positionPicture(600, 600);
    // A map of (1, 0.5): half the scale to the right, nothing up or down.
    const CIImagePtr right = CIImage::imageWithColor(CIColor(1.0, 0.5, 0.0, 1.0));
    const CIImagePtr displaced = filter("CIDisplacementDistortion", {{kCIInputImageKey, image(picture)},
                                                                    {"inputDisplacementImage", image(right)},
                                                                    {"inputScale", 50.0}})
                                     ->outputImage();
    EXPECT_EQ(displaced->extent(), picture->extent());
    EXPECT_TRUE(readsAt(sourceAt(displaced, 100, 100), 125.5, 100.5, 1e-3));
    EXPECT_EQ(sourceAt(displaced, 590, 100).alpha, 0.0) << "the right edge reads beyond the picture";

    // Glass over a texture whose luma climbs 0.01 a pixel to the right: samples move uphill
    // by scale x slope, wherever the repeated texture is placed.
    const CIImagePtr ramp = filtertest::picture(2000, 4, [] {
        std::vector<CIPixel> px;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 2000; ++x)
                px.push_back({x * 0.01f, x * 0.01f, x * 0.01f, 1.0f});
        return px;
    }());
    const CIImagePtr glass = filter("CIGlassDistortion", {{kCIInputImageKey, image(picture)},
                                                         {"inputTexture", image(ramp)},
                                                         {"inputCenter", vec(300, 300)},
                                                         {"inputScale", 200.0}})
                                 ->outputImage();
    for (int x : {100, 300, 500})
        EXPECT_TRUE(readsAt(sourceAt(glass, x, 37), x + 2.5, 37.5, 1e-3)) << x;
    // A flat texture does nothing.
    const CIImagePtr flat = filter("CIGlassDistortion", {{kCIInputImageKey, image(picture)},
                                                        {"inputTexture", image(CIImage::imageWithColor(CIColor(0.3, 0.3, 0.3)))}})
                                ->outputImage();
    EXPECT_TRUE(readsAt(sourceAt(flat, 123, 45), 123.5, 45.5, 1e-4));
}

TEST(DistortionFilters, NinePartsKeepTheCornersAndStretchOrRepeatTheMiddle)
{
    const CIImagePtr picture = warptest::positionPicture(300, 300);
    const CIImagePtr stretched = filter("CINinePartStretched", {{kCIInputImageKey, image(picture)}})->outputImage();
    EXPECT_EQ(stretched->extent(), QRectF(0, 0, 400, 400));
    EXPECT_TRUE(readsAt(sourceAt(stretched, 20, 30), 20.5, 30.5, 1e-4)) << "a corner is copied";
    EXPECT_TRUE(readsAt(sourceAt(stretched, 150, 20), 100.25, 20.5, 1e-4)) << "the middle is stretched";
    EXPECT_TRUE(readsAt(sourceAt(stretched, 300, 300), 200.5, 200.5, 1e-4)) << "the far corner is moved";

    const CIImagePtr tiled = filter("CINinePartTiled", {{kCIInputImageKey, image(picture)}})->outputImage();
    EXPECT_EQ(tiled->extent(), QRectF(0, 0, 400, 400));
    EXPECT_TRUE(readsAt(sourceAt(tiled, 170, 20), 70.5, 20.5, 1e-4)) << "the middle repeats";
    EXPECT_TRUE(readsAt(sourceAt(tiled, 20, 170), 20.5, 70.5, 1e-4));
    const CIImagePtr flipped =
        filter("CINinePartTiled", {{kCIInputImageKey, image(picture)}, {"inputFlipYTiles", true}})->outputImage();
    EXPECT_TRUE(readsAt(sourceAt(flipped, 20, 170), 20.5, 129.5, 1e-4)) << "odd rows of tiles are mirrored";
    EXPECT_TRUE(readsAt(sourceAt(flipped, 170, 20), 70.5, 20.5, 1e-4)) << "columns are never mirrored";
}

TEST(DistortionFilters, StretchCropFitsTheSize)
{
    const CIImagePtr picture = warptest::positionPicture(640, 480);
    const CIImagePtr out = filter("CIStretchCrop", {{kCIInputImageKey, image(picture)}})->outputImage();
    EXPECT_EQ(out->extent(), QRectF(0, 0, 1280, 720));
    // Rows 15 to 465 fill the height; every column is kept, the middle stretched most.
    EXPECT_TRUE(readsAt(sourceAt(out, 640, 0), 320.0 + 320 * (0.95 * 0.5 / 640 + 0.05 * std::pow(0.5 / 640, 3)),
                        15.3125, 1e-3));
    EXPECT_TRUE(readsAt(sourceAt(out, 10, 360), 5.76215, 240.3125, 1e-3));
    // The same shape is a plain scale.
    const CIImagePtr plain =
        filter("CIStretchCrop", {{kCIInputImageKey, image(picture)}, {"inputSize", vec(1280, 960)}})->outputImage();
    EXPECT_TRUE(readsAt(sourceAt(plain, 301, 77), 150.75, 38.75, 1e-3));
}

TEST(DistortionFilters, ExtentsAreTheInputsUnlessTheWarpReachesFurther)
{
    const CIImagePtr picture = warptest::positionPicture(600, 600);
    for (const char* name : {"CIBumpDistortion", "CIBumpDistortionLinear", "CIGlassLozenge", "CIHoleDistortion",
                             "CIPinchDistortion", "CITorusLensDistortion", "CITwirlDistortion", "CIVortexDistortion"})
        EXPECT_EQ(filter(name, {{kCIInputImageKey, image(picture)}})->outputImage()->extent(), picture->extent()) << name;
    for (const char* name : {"CICircleSplashDistortion", "CILightTunnel", "CIDroste"})
        EXPECT_TRUE(CIRectIsInfinite(filter(name, {{kCIInputImageKey, image(picture)}})->outputImage()->extent()))
            << name;
    // The wrap reaches the radius plus the picture's height from its centre.
    const CIImagePtr wrap = filter("CICircularWrap", {{kCIInputImageKey, image(picture)}})->outputImage();
    EXPECT_TRUE(CIRectIsFinite(wrap->extent()) && !CIRectIsInfinite(wrap->extent()));
    EXPECT_TRUE(wrap->extent().contains(QRectF(150 - 750, 150 - 750, 1500, 1500)));
    EXPECT_TRUE(QRectF(150 - 752, 150 - 752, 1504, 1504).contains(wrap->extent()));
    // The tunnel's streaks and the splash go on far beyond the picture.
    EXPECT_GT(sourceAt(filter("CILightTunnel", {{kCIInputImageKey, image(picture)}})->outputImage(), 5000, -3000).alpha,
              0.999);
}

} // namespace
