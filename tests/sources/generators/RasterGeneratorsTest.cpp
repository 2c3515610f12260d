// What the formula, figure, stamp and tiled generators share: their inputs, reproducible
// pictures, recolouring from the kept values, and defined pictures at any size.

#include "GLIFAttributes.h"
#include "GLIFGeneratorClasses.h"
#include "GeneratorTestSupport.h"

#include <QColor>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A brush: an opaque white disc on transparency.
PicturePtr discBrush(int side = 24)
{
    // A new QImage has undefined contents, hence the fill with transparency before painting.
    // Antialiasing leaves partly transparent pixels along the rim, and NoPen keeps an outline from
    // being drawn around the disc.
    QImage brush(side, side, QImage::Format_RGBA8888_Premultiplied);
    brush.fill(Qt::transparent);
    QPainter painter(&brush);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(0, 0, side, side));
    // The painter is ended before the image is handed on, so that no painter is still active on
    // it.
    painter.end();
    return Picture::fromImage(brush);
}

// The declared defaults, a brush for the brush generator.
QVariantMap defaultsOf(const GLIFCoreObject& generator)
{
    // The starting point for the tests below, which overwrite single keys of the returned map.
    // GLIF_Dabs also gets its brush here, under a key that is not in the input key list expected
    // of it.
    QVariantMap attributes = GLIFAttributes::defaults(generator.GLIFQueryAttributes());
    if (generator.className() == QLatin1String("GLIF_Dabs"))
        attributes.insert(QStringLiteral("GLIFBrush"), QVariant::fromValue(discBrush()));
    return attributes;
}

// The seed and size tests loop over these names. Each must be known to GLIFGeneratorClasses::make,
// because those loops dereference its result at once.
const char* const generatorNames[] = {"GLIF_Biomorph", "GLIF_SandGlass",     "GLIF_Spiral",  "GLIF_Cafel",
                                      "GLIF_Foam",     "GLIF_Dabs",          "GLIF_Texture", "GLIF_CircleRipples"};

TEST(RasterGeneratorsTest, InputKeysInTheirOrder)
{
    // The shared tails of the key lists. Lists compare element by element, so appending them also
    // fixes their position: GLIF_SandGlass must report GLIFFactor, GLIFShapesType,
    // GLIFColorRangeMin and GLIFColorRangeMax in just this order.
    const QStringList background{"GLIFUseBackgroundColor", "GLIFBackgroundColor"};
    const QStringList range{"GLIFColorRangeMin", "GLIFColorRangeMax"};
    const QStringList scheme{"GLIFColorScheme", "GLIFSchemeKeyColor"};
    const struct {
        const char* name;
        QStringList keys;
        // Whether the generator keeps its values between runs. The four names marked true are the
        // ones the recolouring test uses.
        bool cached;
    } cases[] = {
        {"GLIF_Biomorph", QStringList{"GLIFResolution", "GLIFCReal", "GLIFCImag"} + range + background, true},
        {"GLIF_SandGlass", QStringList{"GLIFFactor", "GLIFShapesType"} + range, true},
        {"GLIF_Spiral", QStringList{"GLIFFactor", "GLIFRandomWind", "GLIFCurvature"} + range + background, true},
        {"GLIF_Cafel", QStringList{"GLIFQuantity", "GLIFQuality", "GLIFIdFigure"} + scheme + background, false},
        {"GLIF_Foam", QStringList{"GLIFQuantity", "GLIFSize", "GLIFQuality", "GLIFIdFigure"} + scheme + background, false},
        {"GLIF_Dabs", QStringList{"GLIFCountDabs", "GLIFLength", "GLIFAngle", "GLIFType"} + scheme + background, false},
        {"GLIF_CircleRipples", QStringList{"GLIFResolution", "GLIFSize", "GLIFKoef", "GLIFShapesType"} + range, false},
        {"GLIF_Texture", QStringList{"GLIFIter", "GLIFTile", "GLIFShapesType"} + scheme, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto generator = GLIFGeneratorClasses::make(QString::fromLatin1(c.name));
        // Stops the test at an unknown name, as the lines below dereference the pointer.
        ASSERT_TRUE(generator);
        EXPECT_EQ(generator->GLIFQueryInputKeys(), c.keys);
        EXPECT_EQ(generator->cachesValues(), c.cached);
        EXPECT_TRUE(generator->GLIFQueryOutputKeys().isEmpty());
    }
    // Rags lists the background keys but describes neither.
    const QVariantMap rags = GLIFGeneratorClasses::make(QStringLiteral("GLIF_Cafel"))->GLIFQueryAttributes();
    EXPECT_FALSE(rags.contains(QStringLiteral("GLIFUseBackgroundColor")));
    EXPECT_FALSE(rags.contains(QStringLiteral("GLIFBackgroundColor")));
    const QVariantMap biology = GLIFGeneratorClasses::make(QStringLiteral("GLIF_Biomorph"))->GLIFQueryAttributes();
    // An attribute description is a map of its own, with the default under GLIFDefValue, so the
    // colour is reached through two lookups.
    EXPECT_EQ(biology.value(QStringLiteral("GLIFBackgroundColor")).toMap().value(QStringLiteral("GLIFDefValue")).value<QColor>(),
              QColor(161, 20, 32));
}

TEST(RasterGeneratorsTest, SameSeedSamePictureAnotherSeedAnother)
{
    for (const char* name : generatorNames) {
        SCOPED_TRACE(name);
        auto one = GLIFGeneratorClasses::make(QString::fromLatin1(name));
        auto other = GLIFGeneratorClasses::make(QString::fromLatin1(name));
        QVariantMap attributes = defaultsOf(*one);
        if (QLatin1String(name) == QLatin1String("GLIF_SandGlass"))
            attributes.insert(QStringLiteral("GLIFShapesType"), 4); // the grain draws numbers
        const QImage picture = runGenerator(*one, 150, 110, attributes, 4242);
        ASSERT_EQ(picture.size(), QSize(150, 110));
        // Equal pictures from two separate instances show that the result depends on size,
        // attributes and seed, and not on anything an instance collected earlier.
        EXPECT_EQ(runGenerator(*other, 150, 110, attributes, 4242), picture);
        const bool seedless = QLatin1String(name) == QLatin1String("GLIF_Biomorph")
            || QLatin1String(name) == QLatin1String("GLIF_CircleRipples");
        // Compares two truth values, so it checks both directions: a seedless generator must give
        // the same picture for 4243, and any other must give a different one. The run reuses an
        // instance that already holds the result of 4242, so a generator that keeps values must
        // notice the new seed.
        EXPECT_EQ(runGenerator(*other, 150, 110, attributes, 4243) != picture, !seedless);
    }
}

TEST(RasterGeneratorsTest, RecolouringEqualsAFreshRun)
{
    // Each entry changes only keys that choose colours. A key that enters the computation would
    // make the second run compute again and fail the checks on kept values.
    const struct {
        const char* name;
        QVariantMap colours;
    } cases[] = {
        {"GLIF_Biomorph", {{"GLIFColorRangeMin", 0.3}, {"GLIFColorRangeMax", 0.9}, {"GLIFBackgroundColor", QColor(0, 0, 90)}}},
        {"GLIF_SandGlass", {{"GLIFColorRangeMin", 0.3}, {"GLIFColorRangeMax", 0.7}}},
        {"GLIF_Spiral", {{"GLIFColorRangeMax", 0.95}, {"GLIFUseBackgroundColor", true}}},
        {"GLIF_Texture", {{"GLIFColorScheme", 1}, {"GLIFSchemeKeyColor", 0.1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto kept = GLIFGeneratorClasses::make(QString::fromLatin1(c.name));
        const QVariantMap attributes = defaultsOf(*kept);
        const QImage first = runGenerator(*kept, 121, 87, attributes, 77);
        // Copied, because the following runs use the same instance and may change its buffer.
        const std::vector<double> values = kept->GLIFPrefetchBuffer();
        const QVariantMap computedWith = kept->preAttr();
        // Two empty buffers would compare equal and make the check on kept values meaningless.
        ASSERT_FALSE(values.empty());

        QVariantMap recoloured = attributes;
        for (auto i = c.colours.cbegin(); i != c.colours.cend(); ++i)
            recoloured.insert(i.key(), i.value());
        const QImage second = runGenerator(*kept, 121, 87, recoloured, 77);
        EXPECT_FALSE(kept->needsUpdateCashe());
        EXPECT_EQ(kept->GLIFPrefetchBuffer(), values) << "the values are kept";
        EXPECT_EQ(kept->preAttr(), computedWith);
        // Shows that the new colours arrive in the picture, which the checks on the kept values
        // cannot tell.
        EXPECT_NE(second, first);
        auto fresh = GLIFGeneratorClasses::make(QString::fromLatin1(c.name));
        // The recoloured picture must be the one a new instance computes from nothing, pixel for
        // pixel.
        EXPECT_EQ(runGenerator(*fresh, 121, 87, recoloured, 77), second);

        // Another value of an own key computes again.
        QVariantMap changed = recoloured;
        // Relies on the key order tested above: each of the four generators lists a key of its own
        // first, for example GLIFResolution or GLIFIter, and its colour keys last. With a colour
        // key in front, this run would only recolour. Adding 1 to the default keeps the value
        // different from the one computed with.
        const QString firstKey = kept->GLIFQueryInputKeys().first();
        changed.insert(firstKey, changed.value(firstKey).toDouble() + 1);
        runGenerator(*kept, 121, 87, changed, 77);
        EXPECT_TRUE(kept->needsUpdateCashe());
    }
}

TEST(RasterGeneratorsTest, AnySizeGivesAPictureOfThatSize)
{
    // Includes single pixels, single rows and columns, and sides too short for a division into
    // cells or tiles. Only the size of the result is checked, not its contents.
    const QSize sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 3}, {5, 5}, {40, 7}};
    for (const char* name : generatorNames) {
        for (const QSize size : sizes) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
            auto generator = GLIFGeneratorClasses::make(QString::fromLatin1(name));
            // Starts from the defaults and is then overwritten in place for the second run on the
            // same instance. Only whole and floating numbers become 1e9; flags, colours and the
            // brush keep their values. A listed key without a default yields an invalid variant,
            // whose type is neither Int nor Double, so it is skipped.
            QVariantMap attributes = defaultsOf(*generator);
            EXPECT_EQ(runGenerator(*generator, size.width(), size.height(), attributes, 5).size(), size);
            // Values beyond every declared range are pinned to it.
            for (const QString& key : generator->GLIFQueryInputKeys())
                if (attributes.value(key).typeId() == QMetaType::Int || attributes.value(key).typeId() == QMetaType::Double)
                    attributes.insert(key, 1e9);
            EXPECT_EQ(runGenerator(*generator, size.width(), size.height(), attributes, 5).size(), size);
        }
        // Sides below 1 or above 16000 give no picture.
        auto generator = GLIFGeneratorClasses::make(QString::fromLatin1(name));
        const QVariantMap attributes = defaultsOf(*generator);
        EXPECT_TRUE(runGenerator(*generator, 0, 5, attributes, 5).isNull()) << name;
        // The limit applies to each side and not to the area: 16001 × 1 is refused although it has
        // few pixels.
        EXPECT_TRUE(runGenerator(*generator, 16001, 1, attributes, 5).isNull()) << name;
    }
}

} // namespace
