/*
 * Tests a set of image filters from registration down to single pixel values. The fixture
 * registers them once, then creates each by name, sets its inputs and renders the output as raw
 * floats, so the expected numbers can be worked out by hand. Source pictures often encode position
 * as colour, which shows where a moved pixel came from. Two filters build on platform filters that
 * may be absent; for these, simple substitutes are registered only where the name is not yet
 * taken. Pixels are premultiplied and y points upwards throughout.
 */
#include "OwnFilters.h"

#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"
#include "imaging/CIFilterConstants.h"
#include "imaging/CIFilterRegistry.h"
#include "imaging/CIKernel.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>

namespace {

// Working-space pictures and raw renders (no colour matching), y upwards.
CIImagePtr floatImage(int w, int h, const std::function<CIPixel(int, int)>& f)
{
    QImage img(w, h, QImage::Format_RGBA32FPx4_Premultiplied);
    for (int y = 0; y < h; ++y) {
        // Scan lines run from the top down, so row 0 of the picture goes into the last line. The
        // cast needs CIPixel to have the layout of the image format, four floats per pixel.
        auto* row = reinterpret_cast<CIPixel*>(img.scanLine(h - 1 - y));
        for (int x = 0; x < w; ++x)
            row[x] = f(x, y);
    }
    return CIImage::imageWithQImage(img);
}

CIImagePtr uniform(int w, int h, CIPixel p)
{
    return floatImage(w, h, [p](int, int) { return p; });
}

// A rendered area together with its place in the plane, so tests can read pixels by the same
// coordinates the filters use.
struct Render {
    QImage image;
    QRect rect;
    // The point must lie inside rect, as nothing is checked here.
    CIPixel at(int x, int y) const
    {
        const auto* row = reinterpret_cast<const CIPixel*>(image.constScanLine(image.height() - 1 - (y - rect.y())));
        return row[x - rect.x()];
    }
};

Render render(const CIImagePtr& image, const QRect& rect)
{
    CIContext::Options options;
    // Colour matching would alter the values, and the exact comparisons below would no longer
    // hold.
    options.colorManaged = false;
    return {CIContext(options).renderFloat(image, QRectF(rect)), rect};
}

void expectPixel(const CIPixel& p, const CIPixel& q, float tolerance = 1e-5f)
{
    EXPECT_NEAR(p.r, q.r, tolerance);
    EXPECT_NEAR(p.g, q.g, tolerance);
    EXPECT_NEAR(p.b, q.b, tolerance);
    EXPECT_NEAR(p.a, q.a, tolerance);
}

class OwnFiltersTest : public testing::Test {
protected:
    // Runs once before the first test of the suite. Creating a filter by name depends on it.
    static void SetUpTestSuite()
    {
        for (auto registerOwn : {&OwnFilters::registerBlackWhite, &OwnFilters::registerNetDistortion,
                                 &OwnFilters::registerSobel, &OwnFilters::registerTransparentColor,
                                 &OwnFilters::registerAffineTransform1, &OwnFilters::registerOffset,
                                 &OwnFilters::registerShading, &OwnFilters::registerTransparentFilter})
            registerOwn();
    }

    // The named filter at its defaults with these inputs.
    static std::unique_ptr<CIFilter> filter(const QString& name, const CIImagePtr& image,
                                            const QVariantMap& inputs = {})
    {
        std::unique_ptr<CIFilter> f = CIFilter::filterWithName(name);
        if (!f)
            return nullptr;
        // Defaults come first, since setting them later would overwrite the inputs given by the
        // test. The dictionary goes last, so it can even replace the image.
        f->setDefaults();
        f->setValue(kCIInputImageKey, QVariant::fromValue(image));
        f->setValuesForKeysWithDictionary(inputs);
        return f;
    }
    static CIImagePtr output(const QString& name, const CIImagePtr& image, const QVariantMap& inputs = {})
    {
        // The filter is destroyed on return, so its output image has to remain usable without it.
        const auto f = filter(name, image, inputs);
        return f ? f->outputImage() : nullptr;
    }
};

// ---- registration and descriptions

TEST_F(OwnFiltersTest, RegisteredNamesTitlesAndCategories)
{
    const std::pair<const char*, const char*> filters[] = {
        {"CIFBlackWhiteFilter", "OV Bi-Color Filter"},     {"CIFNetDistortion", "OV Net Distortion Filter"},
        {"CIFSobel", "OV Sobel Filter"},                  {"CIFTransparentColorFilter", "OV Transparent Color"},
        {"CIFAffineTransform2Filter", "OV Transform"},    {"CIFOffset", "OV Offset Filter"},
        {"CIFShadingFilter", "OV Shading Filter"},        {"CIFTransparentFilter", "OV Transparent"},
    };
    for (const auto& [name, title] : filters) {
        const auto f = CIFilter::filterWithName(name);
        ASSERT_TRUE(f) << name;
        const QVariantMap a = f->attributes();
        EXPECT_EQ(a.value(kCIAttributeFilterDisplayName), title);
        EXPECT_EQ(a.value(kCIAttributeFilterName), name);
        EXPECT_EQ(a.value(kCIAttributeFilterCategories).toStringList(),
                  QStringList({kCICategoryStillImage, kCICategoryInterlaced, kCICategoryNonSquarePixels}));
        // Each input must describe itself under its own key, with a class and a matching name,
        // because a generic interface has nothing else to go by.
        for (const QString& key : f->inputKeys()) {
            EXPECT_FALSE(a.value(key).toMap().value(kCIAttributeClass).toString().isEmpty()) << name << " " << key.toStdString();
            EXPECT_EQ(a.value(key).toMap().value(kCIAttributeName), key);
        }
    }
    // These names must stay unknown, so looking them up gives null.
    for (const char* never : {"CIFMirrorFilter", "CIFMirrorTileFilter", "CIFSlideFrameFilter", "CIFAffineTile2Filter"})
        EXPECT_FALSE(CIFilter::filterWithName(never)) << never;
}

TEST_F(OwnFiltersTest, NumericDescriptionsAndTheRegisteredOnesWin)
{
    struct Case {
        const char* filter;
        const char* key;
        double minimum, maximum, defaultValue;
    };
    // Where a filter's own description and the registered one differ, the table holds the
    // registered numbers, noted beside the two affected rows.
    const Case cases[] = {
        {"CIFBlackWhiteFilter", "inputLevel", 0, 1, 0.5},
        {"CIFNetDistortion", "inputWidth", 0, 20, 7},
        {"CIFNetDistortion", "inputHeight", 0, 20, 5},
        {"CIFSobel", "inputIntensity", 0, 20, 7},
        {"CIFTransparentColorFilter", "inputFactor", 0.01, 1, 0.2}, // registered over 0 to 20, 5
        {"CIFAffineTransform2Filter", "inputAngle", -3.14, 3.14, 0.05},
        {"CIFAffineTransform2Filter", "inputSqueeze", -1, 1, 0.2},
        {"CIFAffineTransform2Filter", "inputSkew", -5, 5, 0},
        {"CIFOffset", "inputScale", 0.01, 10, 1},
        {"CIFShadingFilter", "inputScale", 0.01, 15, 5.5},
        {"CIFShadingFilter", "inputRadius", 0, 100, 3},
        {"CIFTransparentFilter", "inputTransparency", 0.01, 1, 0.2}, // registered over 0 to 1, 0.25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filter << " " << c.key);
        const QVariantMap d = CIFilter::filterWithName(c.filter)->attributes().value(c.key).toMap();
        EXPECT_EQ(d.value(kCIAttributeClass), kCIClassNumber);
        EXPECT_EQ(d.value(kCIAttributeType), kCIAttributeTypeScalar);
        EXPECT_DOUBLE_EQ(d.value(kCIAttributeMin).toDouble(), c.minimum);
        EXPECT_DOUBLE_EQ(d.value(kCIAttributeMax).toDouble(), c.maximum);
        EXPECT_DOUBLE_EQ(d.value(kCIAttributeSliderMin).toDouble(), c.minimum);
        EXPECT_DOUBLE_EQ(d.value(kCIAttributeSliderMax).toDouble(), c.maximum);
        EXPECT_DOUBLE_EQ(d.value(kCIAttributeDefault).toDouble(), c.defaultValue);
        // The identity value is 0 throughout, even for inputs whose minimum is 0.01.
        EXPECT_EQ(d.value(kCIAttributeIdentity), 0.0);
    }
    const QVariantMap bw = CIFilter::filterWithName("CIFBlackWhiteFilter")->attributes();
    EXPECT_EQ(bw.value("inputColor0").toMap().value(kCIAttributeDefault).value<CIColor>(), CIColor(1, 1, 1, 1));
    EXPECT_EQ(bw.value("inputColor1").toMap().value(kCIAttributeDefault).value<CIColor>(), CIColor(0, 0, 0, 1));
    const QVariantMap tc = CIFilter::filterWithName("CIFTransparentColorFilter")->attributes();
    EXPECT_EQ(tc.value("inputColor").toMap().value(kCIAttributeDefault).value<CIColor>(), CIColor(1, 1, 1, 1));
    const QVariantMap offset = CIFilter::filterWithName("CIFOffset")->attributes();
    EXPECT_EQ(offset.value("inputCenter").toMap().value(kCIAttributeDefault).value<CIVector>(), CIVector({10, 10}));
    // This angle has no default, so a test that needs a definite angle has to pass one.
    EXPECT_FALSE(offset.value("inputAngle").toMap().contains(kCIAttributeDefault));
}

// ---- kernel filters

TEST_F(OwnFiltersTest, BiColorSplitsAtTheLevelAndKeepsAlpha)
{
    const CIImagePtr grey = uniform(4, 4, {0.6f, 0.6f, 0.6f, 1.0f});
    // A grey of 0.6 is below the level 0.7 and takes inputColor1, black by default. At the level
    // 0.5 it is above and takes inputColor0, white.
    expectPixel(render(output("CIFBlackWhiteFilter", grey, {{"inputLevel", 0.7}}), QRect(0, 0, 4, 4)).at(1, 2),
                {0, 0, 0, 1});
    expectPixel(render(output("CIFBlackWhiteFilter", grey, {{"inputLevel", 0.5}}), QRect(0, 0, 4, 4)).at(1, 2),
                {1, 1, 1, 1});
    // Half-transparent pixels keep their alpha and are judged by their own colour.
    const CIImagePtr half = uniform(4, 4, {0.3f, 0.3f, 0.3f, 0.5f});
    expectPixel(render(output("CIFBlackWhiteFilter", half, {{"inputLevel", 0.5}}), QRect(0, 0, 4, 4)).at(0, 0),
                {0.5f, 0.5f, 0.5f, 0.5f});
    // Other colours.
    const CIImagePtr coloured = output("CIFBlackWhiteFilter", grey,
                                       {{"inputLevel", 0.5}, {"inputColor0", QVariant::fromValue(CIColor(1, 0, 0, 1))}});
    expectPixel(render(coloured, QRect(0, 0, 4, 4)).at(3, 3), {1, 0, 0, 1});
}

// A pixel's position written as its colour: red grows with x and green with y, by a sixteenth per
// pixel. Values above 1 occur in wider pictures and survive in the float format.
CIPixel indexed(int x, int y)
{
    return {x / 16.0f, y / 16.0f, 0.5f, 1.0f};
}

TEST_F(OwnFiltersTest, NetDistortionMovesReadsAlongSineWaves)
{
    const CIImagePtr image = floatImage(16, 16, indexed);
    const Render still = render(output("CIFNetDistortion", image, {{"inputWidth", 0}, {"inputHeight", 0}}),
                                QRect(0, 0, 16, 16));
    // The outermost pixels are left out because reads are held one unit inside the picture: the
    // centre of pixel 0, at 0.5, would be read at 1.
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
            expectPixel(still.at(x, y), indexed(x, y));

    // The picture is linear in x and y, so a read between pixel centres is the position itself.
    const double a = 3, b = 2;
    const Render moved = render(output("CIFNetDistortion", image, {{"inputWidth", a}, {"inputHeight", b}}),
                                QRect(0, 0, 16, 16));
    for (const auto& [x, y] : {std::pair{2, 3}, {7, 7}, {12, 1}, {0, 15}}) {
        const double cx = x + 0.5, cy = y + 0.5;
        // The expected read position is worked out separately from the filter. For pixel (0, 15),
        // x is 0.5 + 3 cos 0.5 = 3.13, while y is 15.5 + 2 sin 15.5 = 15.91 and is held at 15.
        const double sx = std::clamp(cx + a * std::cos(cx), 1.0, 15.0), sy = std::clamp(cy + b * std::sin(cy), 1.0, 15.0);
        // Pixel x has its centre at x + 0.5 but stores x / 16, so half a unit is taken off before
        // dividing.
        expectPixel(moved.at(x, y), {float((sx - 0.5) / 16), float((sy - 0.5) / 16), 0.5f, 1.0f});
    }
    // Pictures too small for the one-unit margin read their middle.
    const CIImagePtr line = floatImage(1, 3, indexed);
    const Render thin = render(output("CIFNetDistortion", line, {{"inputWidth", 5}, {"inputHeight", 5}}), QRect(0, 0, 1, 3));
    for (int y = 0; y < 3; ++y)
        EXPECT_TRUE(std::isfinite(thin.at(0, y).g));
}

TEST_F(OwnFiltersTest, SobelMeasuresEdgesOfTheRedChannel)
{
    // An even picture has no edges, so the colour is black, while the alpha of 0.5 passes through.
    // Border pixels are skipped because some of their neighbours lie outside the picture.
    const Render flat = render(output("CIFSobel", uniform(8, 8, {0.25f, 0.25f, 0.25f, 0.5f}), {{"inputIntensity", 5}}),
                               QRect(0, 0, 8, 8));
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 7; ++x)
            expectPixel(flat.at(x, y), {0, 0, 0, 0.5f});

    // A vertical step of red: the two columns beside it have a horizontal sum of 4.
    const CIImagePtr step = floatImage(8, 8, [](int x, int) { return CIPixel{x >= 4 ? 1.0f : 0.0f, 0, 0, 1}; });
    const Render edges = render(output("CIFSobel", step, {{"inputIntensity", 0.1}}), QRect(0, 0, 8, 8));
    for (int y = 1; y < 7; ++y) {
        expectPixel(edges.at(2, y), {0, 0, 0, 1});
        expectPixel(edges.at(3, y), {0.4f, 0.4f, 0.4f, 1});
        expectPixel(edges.at(4, y), {0.4f, 0.4f, 0.4f, 1});
        expectPixel(edges.at(6, y), {0, 0, 0, 1});
    }
    // Strong edges are held at white; no intensity gives black everywhere, the border too.
    expectPixel(render(output("CIFSobel", step, {{"inputIntensity", 20}}), QRect(0, 0, 8, 8)).at(4, 4), {1, 1, 1, 1});
    const Render none = render(output("CIFSobel", step, {{"inputIntensity", 0}}), QRect(0, 0, 8, 8));
    for (const auto& [x, y] : {std::pair{0, 0}, {4, 4}, {7, 3}})
        expectPixel(none.at(x, y), {0, 0, 0, 1});
}

TEST_F(OwnFiltersTest, TransparentColorFadesPixelsNearTheKey)
{
    // The last pixel is premultiplied: its real grey is 0.2, so it lies far from the white key.
    const CIPixel pixels[] = {{1, 1, 1, 1}, {0, 0, 0, 1}, {0.9f, 1, 1, 1}, {0, 0, 0, 0}, {0.1f, 0.1f, 0.1f, 0.5f}};
    const CIImagePtr image = floatImage(5, 1, [&](int x, int) { return pixels[x]; });
    const Render out = render(output("CIFTransparentColorFilter", image,
                                     {{"inputColor", QVariant::fromValue(CIColor(1, 1, 1, 1))}, {"inputFactor", 0.2}}),
                              QRect(0, 0, 5, 1));
    expectPixel(out.at(0, 0), {0, 0, 0, 0});              // the key itself
    expectPixel(out.at(1, 0), {0, 0, 0, 1});              // far from it
    // Halfway between 0 and the factor 0.2, smoothstep gives 0.5 x 0.5 x (3 - 2 x 0.5) = 0.5.
    // Colour and alpha are both multiplied by it, so red goes from 0.9 to 0.45.
    expectPixel(out.at(2, 0), {0.45f, 0.5f, 0.5f, 0.5f}); // 0.1 away: smoothstep of one half
    expectPixel(out.at(3, 0), {0, 0, 0, 0});              // clear stays clear, no division by 0
    expectPixel(out.at(4, 0), {0.1f, 0.1f, 0.1f, 0.5f});  // far from the key: its own alpha
}

// ---- chains of platform filters

TEST_F(OwnFiltersTest, TransformAboutTheCentre)
{
    const CIImagePtr image = floatImage(40, 20, indexed);
    // Sets all three inputs, because the defaults for angle and squeeze are not 0. A missing
    // output counts as an empty extent.
    auto extentFor = [&](double angle, double squeeze, double skew) {
        const CIImagePtr out = output("CIFAffineTransform2Filter", image,
                                      {{"inputAngle", angle}, {"inputSqueeze", squeeze}, {"inputSkew", skew}});
        return out ? out->extent() : QRectF();
    };
    // With nothing to do the extent must match exactly, with no rounding left over from moving to
    // the centre and back.
    EXPECT_EQ(extentFor(0, 0, 0), QRectF(0, 0, 40, 20));
    const Render same = render(output("CIFAffineTransform2Filter", image,
                                      {{"inputAngle", 0}, {"inputSqueeze", 0}, {"inputSkew", 0}}),
                               QRect(0, 0, 40, 20));
    for (const auto& [x, y] : {std::pair{0, 0}, {17, 9}, {39, 19}})
        expectPixel(same.at(x, y), indexed(x, y));

    auto near = [](const QRectF& r, const QRectF& expected) {
        EXPECT_NEAR(r.x(), expected.x(), 1e-9);
        EXPECT_NEAR(r.y(), expected.y(), 1e-9);
        EXPECT_NEAR(r.width(), expected.width(), 1e-9);
        EXPECT_NEAR(r.height(), expected.height(), 1e-9);
    };
    // The centre (20, 10) stays fixed. A positive squeeze narrows the width, 40 x (1 - 0.5) = 20,
    // and so covers x from 10 to 30; a negative one lowers the height in the same way.
    near(extentFor(0, 0.5, 0), QRectF(10, 0, 20, 20));  // half as wide
    near(extentFor(0, -0.5, 0), QRectF(0, 5, 40, 10)); // half as high
    // Width and height swap around the same centre, which puts the lower edge at 10 - 20 = -10.
    near(extentFor(std::numbers::pi / 2, 0, 0), QRectF(10, -10, 20, 40));

    // A quarter turn: what was right of the centre is now above it.
    const Render turned = render(output("CIFAffineTransform2Filter", image, {{"inputAngle", std::numbers::pi / 2},
                                                                             {"inputSqueeze", 0}, {"inputSkew", 0}}),
                                 QRect(10, -10, 20, 40));
    // The source pixel's centre (35.5, 10.5) is (15.5, 0.5) from the middle. Turned anticlockwise
    // that becomes (-0.5, 15.5), which lands in pixel (19, 25). A turn the other way would put it
    // below the centre. The sine and cosine are not exact here, hence the wider tolerance.
    expectPixel(turned.at(19, 10 + 15), indexed(20 + 15, 10), 1e-4f);
    // A squeeze of 1 leaves nothing, not a picture of NaNs.
    EXPECT_TRUE(CIRectIsEmpty(extentFor(0, 1, 0)));
}

TEST_F(OwnFiltersTest, OffsetTilesThePlaneInSquares)
{
    const CIImagePtr image = floatImage(16, 16, indexed);
    auto tiled = [&](double scale) {
        return render(output("CIFOffset", image,
                             {{"inputCenter", QVariant::fromValue(CIVector{0, 0})}, {"inputAngle", 0.0}, {"inputScale", scale}}),
                      QRect(0, 0, 40, 40));
    };
    // A scale of 0 must give the same tiling as 1, with the picture repeating every 16 units.
    for (double scale : {0.0, 1.0}) {
        SCOPED_TRACE(scale);
        const Render full = tiled(scale);
        for (const auto& [x, y] : {std::pair{0, 0}, {5, 9}, {15, 15}}) {
            expectPixel(full.at(x, y), indexed(x, y), 1e-4f);
            expectPixel(full.at(x + 16, y + 16), indexed(x, y), 1e-4f);
        }
    }
    // A scale of 2 halves the tile, so the pattern repeats after 8 units.
    const Render half = tiled(2.0);
    for (const auto& [x, y] : {std::pair{1, 2}, {5, 6}, {7, 0}}) {
        expectPixel(half.at(x + 8, y), half.at(x, y), 1e-4f);
        expectPixel(half.at(x, y + 8), half.at(x, y), 1e-4f);
    }
    // At half size the tile holds the whole picture: its right half is the picture's right half.
    EXPECT_GT(half.at(6, 0).r, 0.5f);
}

// Absurd numbers give finite pixels or no picture, never NaNs or a hang.
TEST_F(OwnFiltersTest, HostileNumbersStayHarmless)
{
    const CIImagePtr image = floatImage(8, 8, indexed);
    const double hostile[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 1e300, -1e300, 0.0, -1.0};
    for (const char* name : {"CIFBlackWhiteFilter", "CIFNetDistortion", "CIFSobel", "CIFTransparentColorFilter",
                             "CIFAffineTransform2Filter", "CIFOffset"}) {
        const auto probe = CIFilter::filterWithName(name);
        for (const QString& key : probe->inputKeys()) {
            // Only numeric inputs take these values; images, colours and vectors are passed over.
            // Each run changes one input and leaves the others at their defaults.
            if (probe->attributes().value(key).toMap().value(kCIAttributeClass) != kCIClassNumber)
                continue;
            for (double value : hostile) {
                SCOPED_TRACE(testing::Message() << name << " " << key.toStdString() << " " << value);
                const CIImagePtr out = output(name, image, {{key, value}});
                // No picture, or one with an empty extent, is an accepted answer to an absurd
                // input.
                if (!out || CIRectIsEmpty(out->extent()))
                    continue;
                const Render r = render(out, QRect(0, 0, 8, 8));
                ASSERT_FALSE(r.image.isNull());
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) {
                        const CIPixel p = r.at(x, y);
                        ASSERT_TRUE(std::isfinite(p.r) && std::isfinite(p.g) && std::isfinite(p.b) && std::isfinite(p.a));
                    }
            }
        }
    }
    // A factor of 0 keeps everything but the key colour itself.
    const CIImagePtr two = floatImage(2, 1, [](int x, int) { return x ? CIPixel{0.5f, 1, 1, 1} : CIPixel{1, 1, 1, 1}; });
    const Render keyed = render(output("CIFTransparentColorFilter", two, {{"inputFactor", 0.0}}), QRect(0, 0, 2, 1));
    EXPECT_EQ(keyed.at(0, 0).a, 0.0f);
    EXPECT_EQ(keyed.at(1, 0).a, 1.0f);
}

// Stand-ins for the platform filters the chains use, registered only while the engine lacks
// them, so that the chains' wiring is tested now and the real filters take over once they exist.
// Dissolve: the picture mixed towards the target by the time. Height field: the picture's alpha
// as grey. Shaded material: the shading picture dimmed by the scale (scale / 10) where the
// height field is.
struct Mix {
    float t;
};
// The pixels are premultiplied, so alpha can be mixed by the same formula as the colours.
const CIColorKernel<Mix> kMix("mix", [](const CIColorSpan& s, const Mix& p) {
    forEachPixelPair(s, [&](CIPixel a, CIPixel b) { return a * (1.0f - p.t) + b * p.t; });
});
// The result is opaque, which lets the next step read the height from red whatever the mask's
// alpha was.
const CIColorKernel<> kAlphaAsGrey("alphaAsGrey", [](const CIColorSpan& s, const CINoParams&) {
    forEachPixel(s, [](CIPixel p) { return CIPixel{p.a, p.a, p.a, 1.0f}; });
});
// Scales all four channels, so a height of 0 gives a clear pixel and not a black one.
const CIColorKernel<Mix> kDimmed("dimmed", [](const CIColorSpan& s, const Mix& p) {
    forEachPixelPair(s, [&](CIPixel height, CIPixel shading) { return shading * (p.t * height.r); });
});

CIImagePtr buildDissolve(const CIFilterValues& in)
{
    const CIImagePtr a = in.image(kCIInputImageKey), b = in.image(QStringLiteral("inputTargetImage"));
    if (!a || !b)
        return nullptr;
    // The result covers both pictures. The order of the list decides which one the kernel receives
    // as its starting picture.
    return kMix.apply(CIRectUnion(a->extent(), b->extent()), {a, b}, Mix{float(in.number(QStringLiteral("inputTime")))});
}

CIImagePtr buildHeightField(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    return image ? kAlphaAsGrey.apply(image->extent(), {image}) : nullptr;
}

CIImagePtr buildShadedMaterial(const CIFilterValues& in)
{
    const CIImagePtr heights = in.image(kCIInputImageKey), shading = in.image(QStringLiteral("inputShadingImage"));
    if (!heights || !shading)
        return nullptr;
    // The heights come first because the kernel takes its first pixel as the height. The output is
    // as large as the height field, whatever the size of the material.
    return kDimmed.apply(heights->extent(), {heights, shading}, Mix{float(in.number(QStringLiteral("inputScale")) / 10)});
}

void addStandIn(CIFilterDescription description)
{
    // A name already taken is left alone. Platform filters therefore win over these substitutes,
    // and several tests can call this in turn without registering anything twice.
    if (!CIFilter::filterWithName(description.name))
        imaging::FilterRegistry::shared().add(std::move(description));
}

bool isStandIn(const char* name)
{
    // The name has to be registered already, since the lookup result is used without a check.
    return CIFilter::filterWithName(name)->attributes().value(kCIAttributeFilterDisplayName) == QLatin1String("Stand-in");
}

void addChainStandIns()
{
    // This display name is the mark by which isStandIn recognizes a substitute.
    const QString standIn = QStringLiteral("Stand-in");
    const auto number = [](const char* key, double value) {
        return CIFilterInput::number(QLatin1String(key), QLatin1String(key), kCIAttributeTypeScalar, value);
    };
    addStandIn({.name = "CIDissolveTransition", .displayName = standIn,
                .inputs = {CIFilterInput::image(), CIFilterInput::image("inputTargetImage"), number("inputTime", 0).range(0, 1)},
                .build = buildDissolve});
    addStandIn({.name = "CIHeightFieldFromMask", .displayName = standIn,
                .inputs = {CIFilterInput::image(), number("inputRadius", 10)}, .build = buildHeightField});
    addStandIn({.name = "CIShadedMaterial", .displayName = standIn,
                .inputs = {CIFilterInput::image(), CIFilterInput::image("inputShadingImage"), number("inputScale", 10)},
                .build = buildShadedMaterial});
}

TEST_F(OwnFiltersTest, ShadingFallsBackToItsScale)
{
    addChainStandIns();
    // Only the left half of the mask is opaque, so the material should show for x below 4.
    const CIImagePtr mask = floatImage(8, 8, [](int x, int) { return CIPixel{0, 0, 0, x < 4 ? 1.0f : 0.0f}; });
    const CIImagePtr material = uniform(8, 8, {0.5f, 0.25f, 0.125f, 1});
    auto shaded = [&](std::optional<double> scale) {
        // Built directly and not through the fixture's helper, which would set the defaults and so
        // hide the case of a scale that was never given.
        const auto f = CIFilter::filterWithName("CIFShadingFilter");
        f->setValue(kCIInputImageKey, QVariant::fromValue(mask));
        f->setValue("inputShadingImage", QVariant::fromValue(material));
        f->setValue("inputRadius", 3.0);
        if (scale)
            f->setValue("inputScale", *scale);
        const Render r = render(f->outputImage(), QRect(0, 0, 8, 8));
        // Rendering must neither change a given scale nor hide the fallback: an unset one still
        // reads as 5.5.
        EXPECT_DOUBLE_EQ(f->valueForKey("inputScale").toDouble(), scale.value_or(5.5));
        return r;
    };
    const Render unset = shaded(std::nullopt), given = shaded(5.5), other = shaded(2.0);
    // An unset scale must render exactly like an explicit 5.5. This holds whichever filters are
    // underneath.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            expectPixel(unset.at(x, y), given.at(x, y));
    // The exact colours below follow from the substitutes' simple formulas, so they are checked
    // only while both are in use.
    if (isStandIn("CIShadedMaterial") && isStandIn("CIHeightFieldFromMask")) {
        // The stand-ins show the wiring: the mask's heights, the material and the scale.
        expectPixel(unset.at(1, 1), CIPixel{0.5f, 0.25f, 0.125f, 1} * 0.55f);
        expectPixel(unset.at(6, 1), {0, 0, 0, 0});
        expectPixel(other.at(1, 1), CIPixel{0.5f, 0.25f, 0.125f, 1} * 0.2f);
    }
}

TEST_F(OwnFiltersTest, TransparentDissolvesTowardsClear)
{
    addChainStandIns();
    const CIImagePtr image = uniform(4, 4, {0.5f, 0.25f, 0.125f, 1});
    auto at = [&](double transparency) {
        return render(output("CIFTransparentFilter", image, {{"inputTransparency", transparency}}), QRect(0, 0, 4, 4))
            .at(2, 1);
    };
    // A transparency of 0 lies below the described minimum of 0.01 and is still used as given;
    // raised to the minimum, red would be 0.495.
    expectPixel(at(0), {0.5f, 0.25f, 0.125f, 1});
    expectPixel(at(1), {0, 0, 0, 0});
    // Mixing 0.2 of the way towards clear keeps 0.8 of each premultiplied channel: 0.5 becomes 0.4
    // and alpha becomes 0.8.
    expectPixel(at(0.2), {0.4f, 0.2f, 0.1f, 0.8f});
}

} // namespace
