// Hostile values for every input of every colour, look, compositing, generator, gradient,
// transition, distortion, geometry, tile, blur, sharpen, stylize and halftone filter: NaN,
// infinities, huge numbers and the declared limits must give a picture in bounded time
// (without NaN pixels for the colour, distortion, geometry and tile filters); a missing picture
// input gives no output; times outside 0 ... 1 count as the nearer end. Degenerate corners
// and singular transforms give an empty or unchanged picture, and a tile filter renders a
// huge rectangle in time.
#include "FilterNames.h"
#include "FilterTestSupport.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// An 8 x 6 picture with every kind of pixel: opaque colours, translucent, clear, and
// values beyond 0...1.
CIImagePtr testPicture()
{
    std::vector<CIPixel> pixels;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const float a = x == 0 ? 0.0f : (x == 1 ? 0.5f : 1.0f);
            const float r = x == 7 ? 2.5f : float(x) / 7.0f, g = float(y) / 5.0f, b = y == 5 ? -0.5f : 0.3f;
            pixels.push_back({r * a, g * a, b * a, a});
        }
    return filtertest::picture(8, 6, pixels);
}

QString classOf(const CIFilter& f, const QString& key)
{
    return f.attributes().value(key).toMap().value(kCIAttributeClass).toString();
}

// The values tried on an input: the hostile numbers, and for numbers the declared limits.
std::vector<QVariant> hostileValues(const QString& valueClass, const QVariantMap& attributes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> numbers{nan, inf, -inf, 1e30, -1e30};
    std::vector<QVariant> values;
    if (valueClass == kCIClassNumber) {
        for (const QString& limit : {kCIAttributeMin, kCIAttributeMax, kCIAttributeSliderMin, kCIAttributeSliderMax})
            if (attributes.contains(limit))
                numbers.push_back(attributes.value(limit).toDouble());
        for (double v : numbers)
            values.push_back(v);
    } else if (valueClass == kCIClassVector) {
        for (double v : numbers) {
            values.push_back(QVariant::fromValue(CIVector{v, v, v, v}));
            values.push_back(QVariant::fromValue(CIVector{v}));
            values.push_back(QVariant::fromValue(CIVector(std::vector<double>(10, v))));
            values.push_back(QVariant::fromValue(CIVector{0.5, v}));
            values.push_back(QVariant::fromValue(CIVector{v, 0.5}));
            values.push_back(QVariant::fromValue(CIVector{0, 0, v, 10})); // a rectangle's width
            values.push_back(QVariant::fromValue(CIVector{0, 0, 10, v})); // and height
        }
    } else if (valueClass == kCIClassColor) {
        for (double v : numbers) {
            values.push_back(QVariant::fromValue(CIColor(v, v, v, v)));
            values.push_back(QVariant::fromValue(CIColor(v, 0.5, 0.5, 1.0)));
        }
    }
    return values;
}

bool hasNaN(const QImage& floats)
{
    for (int y = 0; y < floats.height(); ++y) {
        const auto* row = reinterpret_cast<const float*>(floats.constScanLine(y));
        for (int i = 0; i < 4 * floats.width(); ++i)
            if (std::isnan(row[i]))
                return true;
    }
    return false;
}

// The distortion, geometry and tile filters, whose float output is checked for NaN too.
bool movesPixels(const QString& name)
{
    auto in = [&](const auto& family) {
        return std::any_of(std::begin(family), std::end(family), [&](const char* n) { return name == QLatin1String(n); });
    };
    return in(filternames::kDistortion) || in(filternames::kGeometry) || in(filternames::kTile);
}

// The filters whose float output is checked for NaN: those that move pixels, and the colour
// filters, whose formulas overflow first (2^EV, x^power, a curve through far points).
bool checkedForNaN(const QString& name)
{
    auto in = [&](const auto& family) {
        return std::any_of(std::begin(family), std::end(family), [&](const char* n) { return name == QLatin1String(n); });
    };
    return movesPixels(name) || in(filternames::kColorAdjustment) || in(filternames::kColorEffect);
}

TEST(HostileValues, EveryInputOfEveryFilterGivesAPictureInBoundedTime)
{
    const CIImagePtr picture = testPicture();
    const CIImagePtr background = picture->imageByApplyingTransform(QTransform::fromTranslate(2, 1));
    const CIImagePtr gradient = filtertest::row({{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}});
    const CIContext context;
    int renders = 0;
    for (const char* n : filternames::kAll) {
        const QString name = QLatin1String(n);
        SCOPED_TRACE(n);
        auto probe = CIFilter::filterWithName(name);
        ASSERT_TRUE(probe);
        for (const QString& key : probe->inputKeys()) {
            const QString valueClass = classOf(*probe, key);
            for (const QVariant& value : hostileValues(valueClass, probe->attributes().value(key).toMap())) {
                auto f = filtertest::filter(name, {});
                for (const QString& k : f->inputKeys())
                    if (classOf(*f, k) == kCIClassImage)
                        f->setValue(k, filtertest::image(picture));
                if (f->inputKeys().contains(kCIInputBackgroundImageKey))
                    f->setValue(kCIInputBackgroundImageKey, filtertest::image(background));
                if (f->inputKeys().contains("inputTargetImage"))
                    f->setValue("inputTargetImage", filtertest::image(background));
                if (f->inputKeys().contains("inputGradientImage"))
                    f->setValue("inputGradientImage", filtertest::image(gradient));
                for (const char* mask : {"inputMask", "inputMaskImage", "inputShadingImage"})
                    if (f->inputKeys().contains(mask))
                        f->setValue(mask, filtertest::image(background));
                for (const QString& other : f->inputKeys()) // maps and textures
                    if (!f->valueForKey(other).isValid() && classOf(*f, other) == kCIClassImage)
                        f->setValue(other, filtertest::image(background));
                // Warps centred on the picture, so that every value acts on its pixels.
                for (const auto& [point, at] : {std::pair{"inputCenter", CIVector{4, 3}}, {"inputPoint", CIVector{4, 3}},
                                                {"inputPoint0", CIVector{2, 3}}, {"inputPoint1", CIVector{6, 3}}})
                    if (movesPixels(name) && f->inputKeys().contains(QLatin1String(point)))
                        f->setValue(QLatin1String(point), QVariant::fromValue(at));
                f->setValue(key, value);

                QElapsedTimer timer;
                timer.start();
                const CIImagePtr out = f->outputImage();
                ASSERT_TRUE(out) << key.toStdString();
                const QImage rendered = context.render(out, QRectF(0, 0, 8, 6));
                EXPECT_EQ(rendered.size(), QSize(8, 6)) << key.toStdString();
                if (checkedForNaN(name)) {
                    EXPECT_FALSE(hasNaN(filtertest::renderRaw(out, QRect(-2, -2, 12, 10)).image)) << key.toStdString();
                }
                // Bounded, not fast: a render that runs away takes minutes, while a loaded
                // machine running the sanitizer build may take a few seconds for a sound one.
                EXPECT_LT(timer.elapsed(), 30000) << key.toStdString();
                ++renders;
            }
        }
    }
    EXPECT_GT(renders, 500);
}

// A radius (or amount, scale, width) of 1e9 over a whole picture is bounded work and
// memory: every filter that has one still renders its picture's rectangle.
TEST(HostileValues, HugeRadiiRenderTheWholePicture)
{
    std::vector<CIPixel> pixels;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.push_back({float(x) / 64, float(y) / 48, 0.5f, 1});
    const CIImagePtr picture = filtertest::picture(64, 48, pixels);
    const CIContext context;
    int renders = 0;
    for (const char* n : filternames::kBlurStylize) {
        SCOPED_TRACE(n);
        for (const char* key : {"inputRadius", "inputAmount", "inputScale", "inputWidth", "inputUnsharpMaskRadius"}) {
            auto f = filtertest::filter(QLatin1String(n), {{kCIInputImageKey, filtertest::image(picture)}});
            if (!f->inputKeys().contains(QLatin1String(key)))
                continue;
            for (const char* other : {"inputBackgroundImage", "inputMask", "inputMaskImage", "inputShadingImage"})
                if (f->inputKeys().contains(QLatin1String(other)))
                    f->setValue(QLatin1String(other), filtertest::image(picture));
            f->setValue(QLatin1String(key), 1e9);
            const CIImagePtr out = f->outputImage();
            ASSERT_TRUE(out) << key;
            EXPECT_EQ(context.render(out, QRectF(0, 0, 64, 48)).size(), QSize(64, 48)) << key;
            ++renders;
        }
    }
    EXPECT_GT(renders, 20);
}

// Far beyond their sliders, exposure and gamma give the limit of their formula, held at
// the largest float: black stays black, other values go to the far end.
TEST(HostileValues, HugeExposuresAndPowersGiveTheirLimit)
{
    // Straight values: black, a dark grey, white and a value beyond white, half a clear one.
    const CIImagePtr picture = filtertest::row({{0, 0, 0, 1}, {0.25f, 0.25f, 0.25f, 1}, {1, 1, 1, 1},
                                                {2.5f, 2.5f, 2.5f, 1}, {0, 0, 0, 0}});
    const float big = std::numeric_limits<float>::max();
    const struct {
        const char* filter;
        const char* key;
        double value;
        float expected[5]; // red of each pixel
    } cases[] = {
        {"CIExposureAdjust", "inputEV", 1e30, {0, big / 4, big, big, 0}},
        {"CIExposureAdjust", "inputEV", -1e30, {0, 0, 0, 0, 0}},
        {"CIExposureAdjust", "inputEV", 200, {0, big / 4, big, big, 0}},
        {"CIGammaAdjust", "inputPower", 1e30, {0, 0, 1, big, 0}},
        {"CIGammaAdjust", "inputPower", -1e30, {big, big, 1, 0, 0}},
        {"CIGammaAdjust", "inputPower", -1, {big, 4, 1, 0.4f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + std::to_string(c.value));
        auto f = filtertest::filter(c.filter, {{kCIInputImageKey, filtertest::image(picture)}, {c.key, c.value}});
        const filtertest::RawRender out = filtertest::renderRaw(f->outputImage(), QRect(0, 0, 5, 1));
        for (int x = 0; x < 5; ++x) {
            EXPECT_FLOAT_EQ(out.at(x, 0).r, c.expected[x]) << x;
            EXPECT_FLOAT_EQ(out.at(x, 0).a, x == 4 ? 0.0f : 1.0f) << x;
        }
    }
}

TEST(HostileValues, MissingPicturesGiveNoOutput)
{
    const CIImagePtr picture = testPicture();
    for (const char* n : filternames::kAll) {
        const QString name = QLatin1String(n);
        SCOPED_TRACE(n);
        auto f = filtertest::filter(name, {});
        QStringList pictureKeys;
        for (const QString& key : f->inputKeys())
            if (classOf(*f, key) == kCIClassImage)
                pictureKeys << key;
        if (pictureKeys.isEmpty()) { // a generator needs no picture
            EXPECT_TRUE(f->outputImage());
            continue;
        }
        EXPECT_FALSE(f->outputImage()) << "no picture at all";
        // With every picture but one set, there is still no output.
        for (const QString& missing : pictureKeys) {
            auto g = filtertest::filter(name, {});
            for (const QString& key : pictureKeys)
                if (key != missing)
                    g->setValue(key, filtertest::image(picture));
            EXPECT_FALSE(g->outputImage()) << missing.toStdString() << " missing";
        }
    }
}

TEST(HostileValues, TimesOutsideZeroToOneCountAsTheNearerEnd)
{
    const CIImagePtr picture = testPicture();
    const CIImagePtr target = picture->imageByApplyingTransform(QTransform::fromTranslate(2, 1));
    auto render = [&](const QString& name, double time) {
        auto f = filtertest::filter(name, {});
        for (const QString& k : f->inputKeys())
            if (classOf(*f, k) == kCIClassImage)
                f->setValue(k, filtertest::image(k == "inputTargetImage" ? target : picture));
        f->setValue("inputTime", time);
        return CIContext().render(f->outputImage(), QRectF(0, 0, 8, 6));
    };
    for (const char* n : filternames::kTransition) {
        SCOPED_TRACE(n);
        EXPECT_EQ(render(n, -5.0), render(n, 0.0));
        EXPECT_EQ(render(n, 7.0), render(n, 1.0));
        EXPECT_NE(render(n, 0.0), render(n, 1.0));
    }
}

} // namespace

namespace {

QVariant vec(double x, double y)
{
    return QVariant::fromValue(CIVector{x, y});
}

TEST(HostileValues, DegenerateCornersAndSingularTransformsGiveAnEmptyOrUnchangedPicture)
{
    const CIImagePtr picture = testPicture();
    // Corners on one line, three corners on one line, all corners in one place.
    const std::vector<std::array<QVariant, 4>> corners = {
        {vec(0, 0), vec(10, 10), vec(20, 20), vec(30, 30)},
        {vec(0, 0), vec(10, 0), vec(20, 0), vec(0, 10)},
        {vec(5, 5), vec(5, 5), vec(5, 5), vec(5, 5)},
    };
    for (const char* name : {"CIPerspectiveTransform", "CIPerspectiveTransformWithExtent", "CIPerspectiveCorrection",
                             "CIPerspectiveTile"}) {
        SCOPED_TRACE(name);
        for (const auto& c : corners) {
            auto f = filtertest::filter(name, {{kCIInputImageKey, filtertest::image(picture)},
                                               {"inputBottomLeft", c[0]},
                                               {"inputBottomRight", c[1]},
                                               {"inputTopRight", c[2]},
                                               {"inputTopLeft", c[3]}});
            const CIImagePtr out = f->outputImage();
            ASSERT_TRUE(out);
            EXPECT_TRUE(CIRectIsEmpty(out->extent()) || out == picture);
        }
    }
    const QTransform singular[] = {QTransform(0, 0, 0, 0, 0, 0), QTransform(1, 2, 2, 4, 0, 0),
                                   QTransform(std::numeric_limits<double>::quiet_NaN(), 0, 0, 1, 0, 0)};
    for (const char* name : {"CIAffineTransform", "CIAffineTile", "CIAffineClamp"}) {
        SCOPED_TRACE(name);
        for (const QTransform& t : singular) {
            auto f = filtertest::filter(name, {{kCIInputImageKey, filtertest::image(picture)},
                                               {"inputTransform", QVariant::fromValue(t)}});
            const CIImagePtr out = f->outputImage();
            ASSERT_TRUE(out);
            EXPECT_TRUE(CIRectIsEmpty(out->extent()) || out == picture);
        }
    }
}

TEST(HostileValues, TileFiltersRenderAFarAndWideRectangleInBoundedTime)
{
    const CIImagePtr picture = testPicture();
    const QRectF far(4.0e8, -4.0e8, CIContext::kMaxRenderSide, 4);
    for (const char* name : filternames::kTile) {
        SCOPED_TRACE(name);
        auto f = filtertest::filter(name, {{kCIInputImageKey, filtertest::image(picture)}});
        QElapsedTimer timer;
        timer.start();
        const CIImagePtr out = f->outputImage();
        ASSERT_TRUE(out);
        const QImage rendered = CIContext().render(out, far);
        if (!CIRectIsEmpty(CIRectIntersection(out->extent(), far))) {
            EXPECT_EQ(rendered.size(), far.size().toSize());
        }
        EXPECT_LT(timer.elapsed(), 30000); // bounded, with room for a loaded sanitizer build
    }
}

} // namespace

namespace {

// A picture without bounds (a constant colour) and an empty one through every warp: an
// output without NaN pixels for the first, an empty output for the second.
TEST(HostileValues, WarpsTakePicturesWithoutBoundsAndEmptyOnes)
{
    const CIImagePtr plane = CIImage::imageWithColor(CIColor(0.25, 0.5, 0.75, 1.0));
    const CIImagePtr map = testPicture();
    for (const char* n : filternames::kAll)
        if (movesPixels(QLatin1String(n))) {
            SCOPED_TRACE(n);
            for (const CIImagePtr& input : {plane, CIImage::emptyImage()}) {
                auto f = filtertest::filter(QLatin1String(n), {{kCIInputImageKey, filtertest::image(input)}});
                for (const QString& key : f->inputKeys())
                    if (key != kCIInputImageKey && classOf(*f, key) == kCIClassImage)
                        f->setValue(key, filtertest::image(map));
                const CIImagePtr out = f->outputImage();
                ASSERT_TRUE(out);
                if (input != plane) {
                    EXPECT_TRUE(CIRectIsEmpty(out->extent()));
                    continue;
                }
                const QImage raw = filtertest::renderRaw(out, QRect(140, 140, 8, 6)).image;
                EXPECT_FALSE(hasNaN(raw));
            }
        }
}

} // namespace
