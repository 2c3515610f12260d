// The geometry adjustments: Lanczos scaling against a reference computed here straight
// from the window's formula, the perspective filters' corners and extents, straightening.
#include "WarpTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

using filtertest::filter;
using filtertest::image;
using filtertest::renderRaw;
using warptest::readsAt;
using warptest::sourceAt;
using warptest::vec;

constexpr double kPi = std::numbers::pi;

double sinc(double x)
{
    return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
}

double window(double x)
{
    return std::fabs(x) < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0;
}

// Output pixel (X, Y) of a Lanczos scaling of `pixels` (w x h, y upwards), summed in two
// dimensions at once, in double precision, with each axis's weights normalised over every
// tap of the window (those outside the picture read transparent).
CIPixel referenceLanczos(const std::vector<CIPixel>& pixels, int w, int h, double sx, double sy, int X, int Y)
{
    auto axis = [](double s, int out, int size, std::vector<double>& weights) {
        const double k = std::min(s, 1.0), u = (out + 0.5) / s;
        double sum = 0;
        for (int j = int(std::floor(u - 3.0 / k)) - 2; j <= int(std::ceil(u + 3.0 / k)) + 2; ++j)
            sum += window((j + 0.5 - u) * k);
        weights.assign(std::size_t(size), 0.0);
        for (int j = 0; j < size; ++j)
            weights[std::size_t(j)] = window((j + 0.5 - u) * k) / sum;
    };
    std::vector<double> wx, wy;
    axis(sx, X, w, wx);
    axis(sy, Y, h, wy);
    double acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const double k = wx[std::size_t(i)] * wy[std::size_t(j)];
            const CIPixel& p = pixels[std::size_t(j * w + i)];
            acc[0] += k * p.r;
            acc[1] += k * p.g;
            acc[2] += k * p.b;
            acc[3] += k * p.a;
        }
    return {float(acc[0]), float(acc[1]), float(acc[2]), float(acc[3])};
}

TEST(LanczosScale, MatchesTheWindowSummedInTwoDimensions)
{
    const int w = 37, h = 29;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<CIPixel> pixels;
    for (int i = 0; i < w * h; ++i) {
        const float a = unit(random);
        pixels.push_back({unit(random) * a, unit(random) * a, unit(random) * a, a});
    }
    const CIImagePtr picture = filtertest::picture(w, h, pixels);
    struct Case {
        double scale, aspect;
    };
    for (const Case c : {Case{0.5, 1.0}, Case{1.0 / 3.0, 1.2}, Case{1.7, 1.0}, Case{0.6, 2.0}, Case{0.21, 0.8}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", aspect " << c.aspect);
        const double sx = c.scale * c.aspect, sy = c.scale;
        const CIImagePtr out =
            filter("CILanczosScaleTransform", {{kCIInputImageKey, image(picture)}, {"inputScale", c.scale},
                                               {"inputAspectRatio", c.aspect}})
                ->outputImage();
        const QRectF e = out->extent();
        EXPECT_EQ(e, QRectF(0, 0, std::ceil(w * sx), std::ceil(h * sy)));
        const QRect rect = e.toRect();
        const auto rendered = renderRaw(out, rect);
        float worst = 0;
        for (int Y = rect.top(); Y <= rect.bottom(); ++Y)
            for (int X = rect.left(); X <= rect.right(); ++X) {
                const CIPixel got = rendered.at(X, Y), want = referenceLanczos(pixels, w, h, sx, sy, X, Y);
                for (float d : {got.r - want.r, got.g - want.g, got.b - want.b, got.a - want.a})
                    worst = std::max(worst, std::fabs(d));
            }
        EXPECT_LT(worst, 2e-5f);
    }
}

TEST(LanczosScale, GreyAtHalfSizeAndTheDocumentedEdges)
{
    const CIImagePtr grey = filtertest::picture(100, 100, std::vector<CIPixel>(10000, CIPixel{0.5f, 0.5f, 0.5f, 1.0f}));
    const CIImagePtr half = filter("CILanczosScaleTransform", {{kCIInputImageKey, image(grey)}, {"inputScale", 0.5}})
                                ->outputImage();
    EXPECT_EQ(half->extent(), QRectF(0, 0, 50, 50));
    const auto r = renderRaw(half, QRect(0, 0, 50, 50));
    EXPECT_NEAR(r.at(25, 25).r, 0.5f, 1e-6f) << "the inside keeps its value";
    EXPECT_NEAR(r.at(25, 25).a, 1.0f, 1e-6f);
    EXPECT_NEAR(r.at(0, 25).a, 0.946f, 1e-3f) << "the edge column lost the taps outside";
    EXPECT_NEAR(r.at(1, 25).a, 1.015f, 1e-3f) << "the negative lobe overshoots";

    // 335 pixels at a third: 112 wide, the last column two thirds covered.
    const CIImagePtr wide = filtertest::picture(335, 3, std::vector<CIPixel>(335 * 3, CIPixel{1, 1, 1, 1}));
    const CIImagePtr third =
        filter("CILanczosScaleTransform", {{kCIInputImageKey, image(wide)}, {"inputScale", 1.0 / 3.0}})->outputImage();
    EXPECT_EQ(third->extent().width(), 112);
    // At a scale of 1 nothing is resampled.
    EXPECT_EQ(filter("CILanczosScaleTransform", {{kCIInputImageKey, image(grey)}})->outputImage(), grey);
    EXPECT_TRUE(CIRectIsEmpty(
        filter("CILanczosScaleTransform", {{kCIInputImageKey, image(grey)}, {"inputScale", 0.0}})->outputImage()->extent()));
}

const QVariantMap kSquareCorners{{"inputBottomLeft", vec(0, 0)}, {"inputBottomRight", vec(300, 0)},
                                 {"inputTopRight", vec(300, 300)}, {"inputTopLeft", vec(0, 300)}};

TEST(PerspectiveFilters, TheCornersOfThePictureGoToThePoints)
{
    const CIImagePtr picture = warptest::positionPicture(300, 300);
    QVariantMap same = kSquareCorners;
    same.insert(kCIInputImageKey, image(picture));
    const CIImagePtr unchanged = filter("CIPerspectiveTransform", same)->outputImage();
    EXPECT_EQ(unchanged->extent(), picture->extent());
    EXPECT_TRUE(readsAt(sourceAt(unchanged, 123, 45), 123.5, 45.5, 1e-4));

    const CIImagePtr moved = filter("CIPerspectiveTransform", {{kCIInputImageKey, image(picture)}})->outputImage();
    EXPECT_EQ(moved->extent(), QRectF(118, 140, 528, 367));
    // Every projective map sends the centre of a rectangle to where its image's diagonals
    // meet, (353.16, 295.87); the nearest pixel centre is within a third of a pixel.
    EXPECT_TRUE(readsAt(sourceAt(moved, 353, 295), 150, 150, 0.6));
    EXPECT_TRUE(readsAt(sourceAt(moved, 245, 218), 75, 75, 0.6));
    EXPECT_EQ(sourceAt(moved, 125, 150).alpha, 0.0) << "outside the quadrilateral";

    // With its own extent as the part, the extent filter is the same map.
    const CIImagePtr withExtent = filter("CIPerspectiveTransformWithExtent", {{kCIInputImageKey, image(picture)}})
                                      ->outputImage();
    for (const QPoint p : {QPoint(353, 295), QPoint(400, 200), QPoint(200, 400)}) {
        const warptest::Sample a = sourceAt(moved, p.x(), p.y());
        EXPECT_TRUE(readsAt(sourceAt(withExtent, p.x(), p.y()), a.x, a.y, 1e-4));
    }
    // Only the part is moved.
    const CIImagePtr larger = warptest::positionPicture(600, 600);
    const CIImagePtr part = filter("CIPerspectiveTransformWithExtent", {{kCIInputImageKey, image(larger)}})
                                ->outputImage();
    EXPECT_TRUE(readsAt(sourceAt(part, 353, 295), 150, 150, 0.6));
    EXPECT_EQ(part->extent(), moved->extent());
}

TEST(PerspectiveFilters, CorrectionSendsThePointsToARectangle)
{
    const CIImagePtr picture = warptest::positionPicture(300, 300);
    // A rectangle's corners give that part of the picture, pixel for pixel.
    const QVariantMap rectangle{{kCIInputImageKey, image(picture)}, {"inputBottomLeft", vec(20, 30)},
                                {"inputBottomRight", vec(220, 30)}, {"inputTopRight", vec(220, 130)},
                                {"inputTopLeft", vec(20, 130)}};
    const CIImagePtr crop = filter("CIPerspectiveCorrection", rectangle)->outputImage();
    EXPECT_EQ(crop->extent(), QRectF(20, 30, 200, 100));
    EXPECT_TRUE(readsAt(sourceAt(crop, 25, 35), 25.5, 35.5, 1e-4));
    EXPECT_TRUE(readsAt(sourceAt(crop, 219, 129), 219.5, 129.5, 1e-4));

    // The default corners of a photographed sheet: its corners come out at the rectangle's.
    const CIImagePtr sheet = warptest::positionPicture(700, 600);
    const CIImagePtr corrected = filter("CIPerspectiveCorrection", {{kCIInputImageKey, image(sheet)}})->outputImage();
    const QRectF d = corrected->extent();
    EXPECT_NEAR(d.x(), 118, 1e-9);
    EXPECT_NEAR(d.y(), 140, 1e-9);
    EXPECT_NEAR(d.width(), std::hypot(528, 23), 1e-9);
    EXPECT_NEAR(d.height(), std::hypot(98, 367), 1e-9);
    EXPECT_TRUE(readsAt(sourceAt(corrected, 118, 140), 155, 153, 1.5)) << "the lower-left corner";
    EXPECT_TRUE(readsAt(sourceAt(corrected, int(d.right()) - 1, int(d.bottom()) - 1), 646, 507, 3.0));

    // Uncropped, the rest of the picture stays around the rectangle.
    const CIImagePtr whole =
        filter("CIPerspectiveCorrection", {{kCIInputImageKey, image(sheet)}, {"inputCrop", false}})->outputImage();
    EXPECT_TRUE(whole->extent().contains(d));
    EXPECT_GT(whole->extent().width(), d.width());
}

TEST(StraightenFilter, TurnsAboutTheCentreAndZoomsToFill)
{
    const CIImagePtr square = warptest::positionPicture(100, 100);
    const CIImagePtr turned =
        filter("CIStraightenFilter", {{kCIInputImageKey, image(square)}, {"inputAngle", kPi / 4}})->outputImage();
    EXPECT_EQ(turned->extent(), square->extent());
    // Zoomed by sqrt 2: the corner pixel reads between pixels (0, 49) and (0, 50).
    EXPECT_TRUE(readsAt(sourceAt(turned, 0, 0), 0.5, 50.0, 1e-3));
    EXPECT_TRUE(readsAt(sourceAt(turned, 49, 49), 49.5, 50.0, 1e-3)) << "beside the centre";
    const CIImagePtr wide = warptest::positionPicture(300, 200);
    const double a = 0.1, zoom = 1.14475;
    const CIImagePtr slight =
        filter("CIStraightenFilter", {{kCIInputImageKey, image(wide)}, {"inputAngle", a}})->outputImage();
    // Ten pixels right of the centre reads ten pixels turned back and shrunk by the zoom.
    const double sx = 150 + (10.5 * std::cos(a) + 0.5 * std::sin(a)) / zoom;
    const double sy = 100 + (-10.5 * std::sin(a) + 0.5 * std::cos(a)) / zoom;
    EXPECT_TRUE(readsAt(sourceAt(slight, 160, 100), sx, sy, 1e-3));
    EXPECT_EQ(filter("CIStraightenFilter", {{kCIInputImageKey, image(wide)}})->outputImage(), wide);
}

} // namespace
