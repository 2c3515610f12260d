// Hostile values for every input of every colour, look, compositing, blur, sharpen,
// stylize and halftone filter: NaN, infinities, huge numbers and the declared limits must
// give a picture in bounded time; a missing picture input gives no output.
#include "FilterNames.h"
#include "FilterTestSupport.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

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
        }
    } else if (valueClass == kCIClassColor) {
        for (double v : numbers) {
            values.push_back(QVariant::fromValue(CIColor(v, v, v, v)));
            values.push_back(QVariant::fromValue(CIColor(v, 0.5, 0.5, 1.0)));
        }
    }
    return values;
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
                auto f = filtertest::filter(name, {{kCIInputImageKey, filtertest::image(picture)}});
                if (f->inputKeys().contains(kCIInputBackgroundImageKey))
                    f->setValue(kCIInputBackgroundImageKey, filtertest::image(background));
                if (f->inputKeys().contains("inputGradientImage"))
                    f->setValue("inputGradientImage", filtertest::image(gradient));
                for (const char* mask : {"inputMask", "inputMaskImage", "inputShadingImage"})
                    if (f->inputKeys().contains(mask))
                        f->setValue(mask, filtertest::image(background));
                f->setValue(key, value);

                QElapsedTimer timer;
                timer.start();
                const CIImagePtr out = f->outputImage();
                ASSERT_TRUE(out) << key.toStdString();
                const QImage rendered = context.render(out, QRectF(0, 0, 8, 6));
                EXPECT_EQ(rendered.size(), QSize(8, 6)) << key.toStdString();
                EXPECT_LT(timer.elapsed(), 2000) << key.toStdString();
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

TEST(HostileValues, MissingPicturesGiveNoOutput)
{
    const CIImagePtr picture = testPicture();
    for (const char* n : filternames::kAll) {
        const QString name = QLatin1String(n);
        SCOPED_TRACE(n);
        auto f = filtertest::filter(name, {});
        EXPECT_FALSE(f->outputImage()) << "no picture at all";
        QStringList pictureKeys;
        for (const QString& key : f->inputKeys())
            if (classOf(*f, key) == kCIClassImage)
                pictureKeys << key;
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

} // namespace
