// The filter registry, attribute dictionaries, setDefaults, key-value setting with bad keys
// and values, registration of a program filter, and a table of hostile input values.
#include "ImagingTestSupport.h"

#include "imaging/CIFilter.h"
#include "imaging/CIKernel.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cmath>

using namespace imagingtest;

namespace {
// Drives both the registry check and the hostile-value loops, so a built-in filter missing from
// this list is covered by neither. The registry check asks only that these names are present;
// further registered filters do not disturb it.
const QStringList kBuiltIn{"CIAdditionCompositing", "CIAffineClamp", "CIAffineTile", "CIAffineTransform",
                           "CIClamp", "CIConstantColorGenerator", "CICrop", "CISourceOverCompositing"};
}

TEST(Registry, FindsFiltersByNameAndCategory)
{
    // An unknown name and an empty one both give a null pointer, which callers have to test for.
    EXPECT_FALSE(CIFilter::filterWithName("CINoSuchFilter"));
    EXPECT_FALSE(CIFilter::filterWithName(""));
    auto f = CIFilter::filterWithName("CICrop");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->name(), "CICrop");

    // An empty category list sets no condition, so it returns the built-in filters of all
    // categories.
    const QStringList all = CIFilter::filterNamesInCategories({});
    for (const QString& name : kBuiltIn)
        EXPECT_TRUE(all.contains(name)) << name.toStdString();
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));

    const QStringList composite = CIFilter::filterNamesInCategory(kCICategoryCompositeOperation);
    EXPECT_GE(composite.indexOf("CISourceOverCompositing"), 0);
    EXPECT_LT(composite.indexOf("CIAdditionCompositing"), composite.indexOf("CISourceOverCompositing"));
    // Every one of the categories: tile effects that are also still-image filters.
    const QStringList tiles = CIFilter::filterNamesInCategories({kCICategoryTileEffect, kCICategoryStillImage});
    for (const char* name : {"CIAffineClamp", "CIAffineTile", "CIClamp"})
        EXPECT_TRUE(tiles.contains(name)) << name;
    // CICrop is a still-image filter, as its attributes show in the next test, but no tile effect.
    // Its absence proves that a filter must be in all the given categories and not just in one.
    EXPECT_FALSE(tiles.contains("CICrop"));
    EXPECT_TRUE(CIFilter::filterNamesInCategories({kCICategoryTileEffect, kCICategoryGenerator}).isEmpty());
    EXPECT_TRUE(CIFilter::filterNamesInCategory("CICategoryNoSuchThing").isEmpty());
}

TEST(Attributes, DescribeInputsWithThePlatformsKeysAndClasses)
{
    auto crop = CIFilter::filterWithName("CICrop");
    const QVariantMap a = crop->attributes();
    EXPECT_EQ(a.value(kCIAttributeFilterName).toString(), "CICrop");
    EXPECT_EQ(a.value(kCIAttributeFilterDisplayName).toString(), "Crop");
    EXPECT_EQ(a.value(kCIAttributeFilterCategories).toStringList(),
              (QStringList{kCICategoryGeometryAdjustment, kCICategoryVideo, kCICategoryStillImage, kCICategoryBuiltIn}));
    EXPECT_EQ(crop->inputKeys(), (QStringList{"inputImage", "inputRectangle"}));
    EXPECT_EQ(crop->outputKeys(), QStringList{"outputImage"});
    const QVariantMap image = a.value("inputImage").toMap();
    EXPECT_EQ(image.value(kCIAttributeClass).toString(), "CIImage");
    EXPECT_EQ(image.value(kCIAttributeDisplayName).toString(), "Image");
    // Pictures carry no default entry, which is why setDefaults() leaves inputImage as it was.
    EXPECT_FALSE(image.contains(kCIAttributeDefault));
    const QVariantMap rect = a.value("inputRectangle").toMap();
    EXPECT_EQ(rect.value(kCIAttributeClass).toString(), "CIVector");
    EXPECT_EQ(rect.value(kCIAttributeType).toString(), "CIAttributeTypeRectangle");
    // The default rectangle is infinite, so a crop with nothing but its defaults cuts nothing
    // away.
    EXPECT_EQ(rect.value(kCIAttributeDefault).value<CIVector>(), CIVector::vectorWithCGRect(CIRectInfinite()));

    const QVariantMap tile = CIFilter::filterWithName("CIAffineTile")->attributes().value("inputTransform").toMap();
    EXPECT_EQ(tile.value(kCIAttributeClass).toString(), "NSAffineTransform");
    EXPECT_EQ(tile.value(kCIAttributeDefault).value<QTransform>(), QTransform(0.4, 0, 0, 0.4, 0, 0));
    const QVariantMap color = CIFilter::filterWithName("CIConstantColorGenerator")->attributes().value("inputColor").toMap();
    EXPECT_EQ(color.value(kCIAttributeClass).toString(), "CIColor");
    EXPECT_EQ(color.value(kCIAttributeDefault).value<CIColor>(), CIColor(1, 0, 0, 1));
    const QVariantMap clamp = CIFilter::filterWithName("CIClamp")->attributes().value("inputExtent").toMap();
    // The four numbers are x, y, width and height, not two corners.
    EXPECT_EQ(clamp.value(kCIAttributeDefault).value<CIVector>(), (CIVector{0, 0, 640, 80}));
    const QVariantMap over = CIFilter::filterWithName("CISourceOverCompositing")->attributes();
    EXPECT_EQ(over.value(kCIAttributeFilterDisplayName).toString(), "Source Over");
    EXPECT_EQ(over.value("inputBackgroundImage").toMap().value(kCIAttributeDisplayName).toString(), "Background Image");
}

TEST(Attributes, SetDefaultsSetsEveryInputThatHasADefault)
{
    auto f = CIFilter::filterWithName("CIAffineClamp");
    // A new filter starts without values: even an input with a default reads as invalid until
    // setDefaults() is called or a value is set.
    EXPECT_FALSE(f->valueForKey("inputTransform").isValid());
    const CIImagePtr pic = floatImage(2, 2, indexed);
    // The picture is set before setDefaults() on purpose, to show that the call keeps values of
    // inputs that have no default.
    f->setValue("inputImage", QVariant::fromValue(pic));
    f->setDefaults();
    EXPECT_EQ(f->valueForKey("inputTransform").value<QTransform>(), QTransform(0.4, 0, 0, 0.4, 0, 0));
    EXPECT_EQ(f->valueForKey("inputImage").value<CIImagePtr>(), pic); // pictures have no default
    EXPECT_TRUE(f->valueForKey("outputImage").value<CIImagePtr>());
    // An invalid QVariant clears the input. Without its picture the filter then has no output, and
    // outputImage() returns null.
    f->setValue("inputImage", QVariant());
    EXPECT_FALSE(f->valueForKey("inputImage").isValid());
    EXPECT_FALSE(f->outputImage());
}

TEST(KeyValue, UnknownKeysAndWrongClassesAreIgnored)
{
    auto f = CIFilter::filterWithName("CICrop");
    const CIVector rect{1, 2, 3, 4};
    // A good value goes in first, so the check after the loop can tell that a refused value leaves
    // the old one in place and does not clear it.
    f->setValue("inputRectangle", QVariant::fromValue(rect));
    struct Case { const char* key; QVariant value; };
    const Case bad[] = {
        {"inputRadius", 5.0},                                  // no such input
        {"outputImage", QVariant::fromValue(CIImage::emptyImage())},
        {"inputRectangle", QStringLiteral("[1 2 3 4]")},       // a string for a vector
        {"inputRectangle", 7.0},
        {"inputRectangle", QVariant::fromValue(QRectF(0, 0, 1, 1))},
        {"inputImage", QVariant::fromValue(QImage(2, 2, QImage::Format_RGB32))},
        {"inputImage", 1},
    };
    // No call may throw or convert: a QRectF is not taken for a CIVector, nor a QImage for a
    // CIImage, although both look close. The output key is refused like an unknown input.
    for (const Case& c : bad)
        f->setValue(c.key, c.value);
    EXPECT_EQ(f->valueForKey("inputRectangle").value<CIVector>(), rect);
    EXPECT_FALSE(f->valueForKey("inputImage").isValid());
    EXPECT_FALSE(f->valueForKey("inputNoSuchKey").isValid());
    // Numbers of any kind are numbers.
    auto g = CIFilter::filterWithName("CIConstantColorGenerator");
    g->setValue("inputColor", QVariant::fromValue(CIColor::colorWithString("0.0 0.0 0.0 0.0")));
    EXPECT_EQ(g->valueForKey("inputColor").value<CIColor>(), CIColor(0, 0, 0, 0));
    // The unknown key is skipped by itself; the valid one in the same dictionary still takes
    // effect.
    g->setValuesForKeysWithDictionary({{"inputColor", QVariant::fromValue(CIColor(0, 1, 0, 1))}, {"bogus", 1}});
    EXPECT_EQ(g->valueForKey("inputColor").value<CIColor>(), CIColor(0, 1, 0, 1));
}

namespace {

// A filter of the program's own kind: its own input table and output.
class HalfFilter : public CIFilter {
public:
    // The base class is built before this object's own members exist, so the description has to
    // come from a static function.
    HalfFilter() : CIFilter(description()) {}
    CIImagePtr outputImage() const override
    {
        // Reads the values held by the base class. A missing picture means no output, and the null
        // is passed on to the caller.
        const CIImagePtr in = values().image(kCIInputImageKey);
        if (!in)
            return nullptr;
        // Built at the first call and then shared by all instances, so the amount must not be
        // captured here; it travels as the kernel's float parameter. Multiplying the whole pixel
        // scales alpha along with the colours, which keeps premultiplied values consistent.
        static const CIColorKernel<float> kScale("scale", [](const CIColorSpan& s, const float& k) {
            forEachPixel(s, [&](CIPixel p) { return p * k; });
        });
        return kScale.apply(in->extent(), {in}, float(values().number("inputAmount")));
    }

private:
    static std::shared_ptr<const CIFilterDescription> description()
    {
        // One immutable description serves all instances, and the language guarantees that it is
        // initialised once even with several threads. Its default of 0.5 and range of 0 to 1 are
        // what the registration test partly overrides.
        static const auto d = std::make_shared<const CIFilterDescription>(CIFilterDescription{
            .name = "HalfFilter",
            .inputs = {CIFilterInput::image(),
                       CIFilterInput::number("inputAmount", "Amount", kCIAttributeTypeScalar, 0.5).range(0, 1)},
        });
        return d;
    }
};

} // namespace

TEST(Registry, RegisteredFiltersAreFoundLikePlatformFilters)
{
    // Gives inputAmount only a default and a slider maximum. The class and the maximum of 1 are
    // left out, so that they have to come from the filter's own description.
    const QVariantMap classAttributes{
        {kCIAttributeFilterDisplayName, "OV Half"},
        {kCIAttributeFilterCategories, QStringList{kCICategoryStillImage, kCICategoryInterlaced}},
        {"inputAmount", QVariantMap{{kCIAttributeDefault, 0.25}, {kCIAttributeSliderMax, 0.75}}},
    };
    ASSERT_TRUE(CIFilter::registerFilterName("CIFTestHalf", [](const QString&) { return std::make_unique<HalfFilter>(); },
                                             classAttributes));
    // A name can be taken only once, whether by the program or by a built-in filter. CICrop still
    // having inputRectangle, an input HalfFilter lacks, shows that the refused attempt did not
    // replace it.
    EXPECT_FALSE(CIFilter::registerFilterName("CIFTestHalf", [](const QString&) { return std::make_unique<HalfFilter>(); }, {}));
    EXPECT_FALSE(CIFilter::registerFilterName("CICrop", [](const QString&) { return std::make_unique<HalfFilter>(); }, {}));
    EXPECT_TRUE(CIFilter::filterWithName("CICrop")->inputKeys().contains("inputRectangle"));

    EXPECT_TRUE(CIFilter::filterNamesInCategory(kCICategoryInterlaced).contains("CIFTestHalf"));
    auto f = CIFilter::filterWithName("CIFTestHalf");
    ASSERT_TRUE(f);
    // The filter answers with the name it was registered under, not with the "HalfFilter" of its
    // own description.
    EXPECT_EQ(f->name(), "CIFTestHalf");
    const QVariantMap a = f->attributes();
    EXPECT_EQ(a.value(kCIAttributeFilterName).toString(), "CIFTestHalf");
    EXPECT_EQ(a.value(kCIAttributeFilterDisplayName).toString(), "OV Half");
    // The registered description wins key by key; the filter's own values fill the rest.
    const QVariantMap amount = a.value("inputAmount").toMap();
    EXPECT_DOUBLE_EQ(amount.value(kCIAttributeDefault).toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(amount.value(kCIAttributeSliderMax).toDouble(), 0.75);
    EXPECT_DOUBLE_EQ(amount.value(kCIAttributeMax).toDouble(), 1.0);
    EXPECT_EQ(amount.value(kCIAttributeClass).toString(), "NSNumber");
    // Must use the registered default of 0.25, not the 0.5 in the description: a white pixel then
    // comes out as 1 x 0.25 in all four components, and the wrong default would give 0.5.
    f->setDefaults();
    f->setValue("inputImage", QVariant::fromValue(floatImage(1, 1, [](int, int) { return CIPixel{1, 1, 1, 1}; })));
    expectPixel(renderRaw(f->outputImage(), QRect(0, 0, 1, 1)).at(0, 0), {0.25f, 0.25f, 0.25f, 0.25f});
}

TEST(HostileValues, EveryInputOfEveryBuiltInFilterGivesADefinedResult)
{
    const double nan = std::nan("");
    // Covers values that are not finite, values whose squares are far beyond float range, one so
    // small that its square underflows to 0, and plain zero and negative input.
    const double numbers[] = {nan, INFINITY, -INFINITY, 1e30, -1e30, 1e-300, 0.0, -1.0};
    std::vector<QVariant> values;
    // Adds seven values of different classes for each number, 56 in all. Each input receives all
    // of them, so it meets both extreme values of its own class and values of a wrong one, which
    // should leave its default in force.
    for (double v : numbers) {
        values.push_back(v);
        values.push_back(QVariant::fromValue(CIVector{v, v, v, v}));
        values.push_back(QVariant::fromValue(CIVector{0, 0, v, v}));
        values.push_back(QVariant::fromValue(CIVector{v}));
        values.push_back(QVariant::fromValue(CIColor(v, v, v, v)));
        values.push_back(QVariant::fromValue(QTransform(v, 0, 0, v, 0, 0)));
        // For v = -1 the determinant is 1 x 1 - (-1) x (-1) = 0, so this form also yields a
        // transform without an inverse whose entries look ordinary.
        values.push_back(QVariant::fromValue(QTransform(1, v, v, 1, v, v)));
    }
    // An ordinary picture, an empty one, an infinite one, and one a millionth of a pixel wide, so
    // that extreme parameters meet extreme extents.
    const CIImagePtr pictures[] = {floatImage(8, 6, indexed), CIImage::emptyImage(),
                                   CIImage::imageWithColor(CIColor(0.2, 0.4, 0.6, 0.8)),
                                   floatImage(1, 1, indexed)->imageByApplyingTransform(QTransform::fromScale(1e-6, 1e-6))};
    for (const QString& name : kBuiltIn) {
        for (const CIImagePtr& picture : pictures) {
            auto probe = CIFilter::filterWithName(name);
            // Picture inputs are passed over as keys under test, because the inner loop fills them
            // with the current picture.
            for (const QString& key : probe->inputKeys()) {
                if (key.startsWith("input") && probe->attributes().value(key).toMap().value(kCIAttributeClass) == "CIImage")
                    continue;
                for (const QVariant& v : values) {
                    // A fresh filter for each value keeps an earlier one from carrying over. The
                    // value under test is set last, since setDefaults() would overwrite it.
                    auto f = CIFilter::filterWithName(name);
                    f->setDefaults();
                    for (const QString& k : f->inputKeys())
                        if (f->attributes().value(k).toMap().value(kCIAttributeClass) == "CIImage")
                            f->setValue(k, QVariant::fromValue(picture));
                    f->setValue(key, v);
                    const CIImagePtr out = f->outputImage();
                    // Even an unusable parameter must give an image, if need be an empty one; null
                    // is kept for a missing picture.
                    ASSERT_TRUE(out) << name.toStdString() << " " << key.toStdString();
                    QElapsedTimer timer;
                    timer.start();
                    // The rectangle runs from -4 to 12 on both axes, so it takes in the 8 x 6
                    // picture with a margin and cuts a finite piece out of infinite results.
                    const QImage rendered = CIContext().render(out, QRectF(-4, -4, 16, 16));
                    EXPECT_FALSE(rendered.isNull());
                    // Bounded, with room for a loaded machine running the sanitizer build.
                    EXPECT_LT(timer.elapsed(), 30000) << name.toStdString() << " " << key.toStdString();
                }
            }
        }
    }
}

TEST(Values, VectorsAndColoursReadFromText)
{
    struct VectorCase { const char* text; CIVector expected; };
    // Brackets are optional and numbers may be parted by spaces or commas. One unreadable item
    // empties the whole vector: "[1 x 3]" does not yield 1 and 3.
    const VectorCase vectors[] = {{"[1 2 3]", CIVector{1, 2, 3}}, {"[0.5, -2]", CIVector{0.5, -2}},
                                  {" 4 5 ", CIVector{4, 5}},      {"[]", CIVector()},
                                  {"[1 x 3]", CIVector()},        {"", CIVector()}};
    for (const VectorCase& c : vectors)
        EXPECT_EQ(CIVector::vectorWithString(c.text), c.expected) << c.text;
    EXPECT_EQ(CIVector::vectorWithString(CIVector{1.25, 3}.stringRepresentation()), (CIVector{1.25, 3}));
    const CIVector rect = CIVector::vectorWithCGRect(QRectF(1, 2, 3, 4));
    EXPECT_EQ(rect.CGRectValue(), QRectF(1, 2, 3, 4));
    EXPECT_DOUBLE_EQ(CIVector{7}.valueAtIndex(3), 0.0); // past the end reads 0

    struct ColorCase { const char* text; CIColor expected; };
    // A colour needs three or four numbers, and with three the alpha is 1. Two, five or unreadable
    // ones give the default colour, with no partial result.
    const ColorCase colors[] = {{"0.0 0.0 0.0 0.0", CIColor(0, 0, 0, 0)}, {"1 0.5 0.25", CIColor(1, 0.5, 0.25, 1)},
                                {"1 2", CIColor()},                      {"a b c d", CIColor()},
                                {"1 1 1 1 1", CIColor()}};
    for (const ColorCase& c : colors)
        EXPECT_EQ(CIColor::colorWithString(c.text), c.expected) << c.text;
    EXPECT_EQ(CIColor::colorWithString(CIColor(0.1, 0.2, 0.3, 0.4).stringRepresentation()), CIColor(0.1, 0.2, 0.3, 0.4));
}
