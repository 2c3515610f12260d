/*
 * Runs the same checks over ten vector generators chosen by class name, then a separate one over
 * three of them. The parameterised tests make their generator through the fixture, turn the
 * background on, run it with a fixed seed and compare what comes out: recording against PDF, run
 * against run, or size against request. Repeated runs must match pixel for pixel, while the PDF,
 * drawn by another rasteriser, is held to limits.
 */
#include "GLIFGeneratorClasses.h"
#include "VectorTestSupport.h"

#include <gtest/gtest.h>

namespace {

const char* const vectorGenerators[] = {
    "GLIF_AbstractLines", "GLIF_ColourBars",     "GLIF_FlashLines", "GLIF_HilbertCurve", "GLIF_Parquet",
    "GLIF_TwistPolygons", "GLIF_TwistedSquares", "GLIF_Shapes",     "GLIF_StarField",    "GLIF_Triangles",
};

class VectorGeneratorTest : public testing::TestWithParam<const char*> {
protected:
    std::unique_ptr<GLIFCoreObject> make() const { return GLIFGeneratorClasses::make(QString::fromLatin1(GetParam())); }
};

// The background on, so that every generator that fills it shows it in the comparison.
QVariantMap withBackground(const GLIFCoreObject& generator)
{
    return defaultsWith(generator, {{QStringLiteral("GLIFUseBackgroundColor"), true},
                                    {QStringLiteral("GLIFBackgroundColor"), QColor(40, 90, 200)}});
}

TEST_P(VectorGeneratorTest, ItsPDFHasThePictureSizeAndDrawsLikeTheRaster)
{
    auto generator = make();
    ASSERT_NE(generator, nullptr);
    // A width and height that are odd and unequal would show swapped axes or a size rounded to
    // even numbers.
    const PicturePtr picture = runVector(*generator, 301, 203, withBackground(*generator), 11);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVector());
    EXPECT_EQ(picture->size(), QSizeF(301, 203));
    QSizeF page;
    const QImage pdf = renderedPDF(picture, &page);
    ASSERT_FALSE(pdf.isNull());
    EXPECT_NEAR(page.width(), 301, 0.01);
    EXPECT_NEAR(page.height(), 203, 0.01);
    // Two rasterisers antialias edges each their own way; away from edges they agree.
    const PictureDifference difference = differenceOf(picture->renderedImage(), pdf);
    // Of 301 * 203 = 61103 pixels, at most 1833 may have a channel that is off by more than 32.
    EXPECT_LE(difference.meanChannel, 3.0) << GetParam();
    EXPECT_LE(difference.farPixels, 0.03) << GetParam();
}

TEST_P(VectorGeneratorTest, EqualAttributesSizeAndSeedGiveTheSamePicture)
{
    auto generator = make();
    const QVariantMap attributes = withBackground(*generator);
    const QImage first = runVector(*generator, 160, 120, attributes, 5)->renderedImage();
    // A new object and the already used one must both repeat the first picture, so a generator may
    // not carry state from one run into the next.
    auto fresh = make();
    EXPECT_EQ(runVector(*fresh, 160, 120, attributes, 5)->renderedImage(), first);
    EXPECT_EQ(runVector(*generator, 160, 120, attributes, 5)->renderedImage(), first);
}

TEST_P(VectorGeneratorTest, SmallAndThinPicturesAreDrawn)
{
    // The sizes below a grid step or a figure, and the attribute values at their ends.
    const QSize sizes[] = {{1, 1}, {1, 40}, {40, 1}, {19, 19}, {100, 100}};
    auto generator = make();
    const QVariantMap description = generator->GLIFQueryAttributes();
    for (const bool highest : {false, true}) {
        QVariantMap attributes = withBackground(*generator);
        for (auto i = description.cbegin(); i != description.cend(); ++i) {
            const QVariantMap entry = i.value().toMap();
            // Only attributes with a declared maximum are moved to an end of their range. The
            // background switch is left out so that the background stays on in both passes.
            if (entry.contains(GLIFKey::maxValue) && i.key() != QLatin1String("GLIFUseBackgroundColor"))
                attributes.insert(i.key(), entry.value(highest ? GLIFKey::maxValue : GLIFKey::minValue));
        }
        // The highest order of the curve is the slow case, not a small one.
        if (highest && QLatin1String(GetParam()) == QLatin1String("GLIF_HilbertCurve"))
            attributes.insert(QStringLiteral("GLIFCurveRange"), 7);
        for (const QSize& size : sizes) {
            const PicturePtr picture = runVector(*generator, size.width(), size.height(), attributes, 3);
            ASSERT_NE(picture, nullptr) << GetParam() << " " << size.width() << "x" << size.height();
            EXPECT_EQ(picture->renderedImage().size(), size);
        }
    }
    // A zero width gives no picture at all, whereas a width of 1 is still drawn.
    EXPECT_EQ(runVector(*generator, 0, 10, withBackground(*generator), 3), nullptr);
}

INSTANTIATE_TEST_SUITE_P(All, VectorGeneratorTest, testing::ValuesIn(vectorGenerators),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(SeedlessGeneratorsTest, DrawNoNumbersAndIgnoreTheSeed)
{
    for (const char* name : {"GLIF_Parquet", "GLIF_TwistPolygons", "GLIF_TwistedSquares"}) {
        auto generator = GLIFGeneratorClasses::make(QString::fromLatin1(name));
        const QVariantMap attributes = defaultsWith(*generator);
        const QImage first = runVector(*generator, 200, 150, attributes, 1)->renderedImage();
        // The run was seeded with 1, so the next number is still the first of that sequence unless
        // the run drew one. It has to be read before drawsOf() reseeds.
        const std::int64_t next = Random::rand();
        EXPECT_EQ(next, drawsOf(1, 1).front()) << name << " drew a number";
        EXPECT_EQ(runVector(*generator, 200, 150, attributes, 987654)->renderedImage(), first) << name;
    }
}

} // namespace
