// The declarations of the colour, look, compositing, generator, gradient, transition,
// distortion, geometry and tile filters: names, display names, categories and input
// attributes, against the platform's listing where it is at hand.
#include "FilterNames.h"

#include "imaging/CIFilter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks what the filters declare about themselves without rendering anything: which category
// lists them, what they are called, and the class, type, default and range of their inputs. The
// tests ask the registry for the names in a category or create a filter by name, then read its
// attribute map, in which each input key leads to a nested map. The family arrays say which names
// to expect. Values missing from the platform's listing are written out in tables here; the rest
// are compared with the listing itself in the last test, which is skipped when that file cannot be
// opened.
TEST(FilterTable, CompositeOperationsInThePlatformsOrderWithTheirDisplayNames)
{
    // The order counts, since the registry's list is compared position by position; these are
    // sorted by filter name. There are 28 rows: the 26 names of kComposite and the two compositing
    // filters of the engine's core.
    const std::pair<const char*, const char*> expected[] = {
        {"CIAdditionCompositing", "Addition"},
        {"CIColorBlendMode", "Color Blend Mode"},
        {"CIColorBurnBlendMode", "Color Burn Blend Mode"},
        {"CIColorDodgeBlendMode", "Color Dodge Blend Mode"},
        {"CIDarkenBlendMode", "Darken Blend Mode"},
        {"CIDifferenceBlendMode", "Difference Blend Mode"},
        {"CIDivideBlendMode", "Divide Blend Mode"},
        {"CIExclusionBlendMode", "Exclusion Blend Mode"},
        {"CIHardLightBlendMode", "Hard Light Blend Mode"},
        {"CIHueBlendMode", "Hue Blend Mode"},
        {"CILightenBlendMode", "Lighten Blend Mode"},
        {"CILinearBurnBlendMode", "Linear Burn Blend Mode"},
        {"CILinearDodgeBlendMode", "Linear Dodge Blend Mode"},
        {"CILuminosityBlendMode", "Luminosity Blend Mode"},
        {"CIMaximumCompositing", "Maximum"},
        {"CIMinimumCompositing", "Minimum"},
        {"CIMultiplyBlendMode", "Multiply Blend Mode"},
        {"CIMultiplyCompositing", "Multiply"},
        {"CIOverlayBlendMode", "Overlay Blend Mode"},
        {"CIPinLightBlendMode", "Pin Light Blend Mode"},
        {"CISaturationBlendMode", "Saturation Blend Mode"},
        {"CIScreenBlendMode", "Screen Blend Mode"},
        {"CISoftLightBlendMode", "Soft Light Blend Mode"},
        {"CISourceAtopCompositing", "Source Atop"},
        {"CISourceInCompositing", "Source In"},
        {"CISourceOutCompositing", "Source Out"},
        {"CISourceOverCompositing", "Source Over"},
        {"CISubtractBlendMode", "Subtract Blend Mode"},
    };
    const QStringList names = CIFilter::filterNamesInCategory(kCICategoryCompositeOperation);
    // Has to stop the test on a mismatch, because the loop uses the same index for both lists and
    // a longer one would read past the end of the table.
    ASSERT_EQ(names.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(names[i], QLatin1String(expected[i].first));
        auto f = CIFilter::filterWithName(names[i]);
        ASSERT_TRUE(f);
        const QVariantMap a = f->attributes();
        EXPECT_EQ(a.value(kCIAttributeFilterDisplayName).toString(), QLatin1String(expected[i].second));
        // Compares the whole list in order: the image comes first, the background second, and no
        // compositing filter has a further input. The extra parentheses keep the macro from
        // splitting its arguments at the comma inside the braces.
        EXPECT_EQ(f->inputKeys(), (QStringList{kCIInputImageKey, kCIInputBackgroundImageKey}));
        EXPECT_EQ(a.value(kCIInputBackgroundImageKey).toMap().value(kCIAttributeDisplayName).toString(),
                  "Background Image");
    }
}

// Finding every listed name and then comparing the sizes shows that the category and the array
// hold the same filters, as long as neither repeats a name. The size alone would miss a swap, and
// the names alone would miss an extra filter.
TEST(FilterTable, ColourFiltersAreInTheirCategories)
{
    const QStringList adjustment = CIFilter::filterNamesInCategory(kCICategoryColorAdjustment);
    const QStringList effect = CIFilter::filterNamesInCategory(kCICategoryColorEffect);
    for (const char* name : filternames::kColorAdjustment)
        EXPECT_TRUE(adjustment.contains(QLatin1String(name))) << name;
    for (const char* name : filternames::kColorEffect)
        EXPECT_TRUE(effect.contains(QLatin1String(name))) << name;
    EXPECT_EQ(adjustment.size(), qsizetype(std::size(filternames::kColorAdjustment)));
    EXPECT_EQ(effect.size(), qsizetype(std::size(filternames::kColorEffect)));
}

// Defaults the platform's listing leaves out, taken from its documentation.
TEST(FilterTable, ColourDefaultsAndSliderRanges)
{
    // Creates the filter afresh on each call and returns the nested map of one input. A key the
    // filter does not have gives an empty map.
    auto attribute = [](const char* filter, const char* key) {
        return CIFilter::filterWithName(QLatin1String(filter))->attributes().value(QLatin1String(key)).toMap();
    };
    EXPECT_EQ(attribute("CIColorMonochrome", "inputColor").value(kCIAttributeDefault).value<CIColor>(),
              CIColor(0.6, 0.45, 0.3, 1.0));
    // The type tells apart colours whose alpha is of no use; the colour map's image is marked as a
    // gradient in the same way below.
    EXPECT_EQ(attribute("CIColorMonochrome", "inputColor").value(kCIAttributeType).toString(),
              kCIAttributeTypeOpaqueColor);
    EXPECT_EQ(attribute("CIFalseColor", "inputColor0").value(kCIAttributeDefault).value<CIColor>(),
              CIColor(0.3, 0.0, 0.0, 1.0));
    EXPECT_EQ(attribute("CIFalseColor", "inputColor1").value(kCIAttributeDefault).value<CIColor>(),
              CIColor(1.0, 0.9, 0.8, 1.0));
    EXPECT_EQ(attribute("CIWhitePointAdjust", "inputColor").value(kCIAttributeDefault).value<CIColor>(),
              CIColor(1, 1, 1, 1));
    const QVariantMap extrapolate = attribute("CIPhotoEffectNoir", "inputExtrapolate");
    // The type is checked before the value, because toBool() would also turn a numeric 0 into
    // false and hide a default stored as a number.
    EXPECT_EQ(extrapolate.value(kCIAttributeDefault).typeId(), QMetaType::Bool);
    EXPECT_FALSE(extrapolate.value(kCIAttributeDefault).toBool());
    const QVariantMap contrast = attribute("CIColorControls", "inputContrast");
    // The range is even in factors around the neutral value: a quarter of the contrast at one end,
    // four times at the other, with 1 as the identity.
    EXPECT_EQ(contrast.value(kCIAttributeSliderMin).toDouble(), 0.25);
    EXPECT_EQ(contrast.value(kCIAttributeSliderMax).toDouble(), 4.0);
    EXPECT_EQ(contrast.value(kCIAttributeIdentity).toDouble(), 1.0);
    EXPECT_EQ(attribute("CIExposureAdjust", "inputEV").value(kCIAttributeSliderMax).toDouble(), 10.0);
    EXPECT_EQ(attribute("CIColorMap", "inputGradientImage").value(kCIAttributeType).toString(),
              kCIAttributeTypeGradient);
    // The vignette render test relies on this centre without setting it. The parentheses around
    // the vector are needed for the macro, as its comma stands inside braces.
    EXPECT_EQ(attribute("CIVignetteEffect", "inputCenter").value(kCIAttributeDefault).value<CIVector>(),
              (CIVector{150, 150}));
}

// Colour defaults and slider ranges of the generators, gradients and transitions that the
// listing leaves out, from the platform's documentation.
TEST(FilterTable, PatternAndTransitionDefaultsAndSliderRanges)
{
    auto attribute = [](const char* filter, const char* key) {
        return CIFilter::filterWithName(QLatin1String(filter))->attributes().value(QLatin1String(key)).toMap();
    };
    // One expected default colour: the filter, the input key, and the colour with its alpha.
    struct ColourCase {
        const char* filter;
        const char* key;
        CIColor want;
    };
    // Alpha matters in these rows: the Gaussian gradient ends in clear black (0, 0, 0, 0), while
    // the radial one ends in opaque black (0, 0, 0, 1).
    const ColourCase colours[] = {
        {"CICheckerboardGenerator", "inputColor0", CIColor(1, 1, 1, 1)},
        {"CICheckerboardGenerator", "inputColor1", CIColor(0, 0, 0, 1)},
        {"CIStripesGenerator", "inputColor1", CIColor(0, 0, 0, 1)},
        {"CIStarShineGenerator", "inputColor", CIColor(1, 0.8, 0.6, 1)},
        {"CISunbeamsGenerator", "inputColor", CIColor(1, 0.5, 0, 1)},
        {"CILenticularHaloGenerator", "inputColor", CIColor(1, 0.9, 0.8, 1)},
        {"CIGaussianGradient", "inputColor1", CIColor(0, 0, 0, 0)},
        {"CILinearGradient", "inputColor0", CIColor(1, 1, 1, 1)},
        {"CIRadialGradient", "inputColor1", CIColor(0, 0, 0, 1)},
        {"CICopyMachineTransition", "inputColor", CIColor(0.6, 1, 0.8, 1)},
        {"CIFlashTransition", "inputColor", CIColor(1, 0.8, 0.6, 1)},
        {"CISwipeTransition", "inputColor", CIColor(1, 1, 1, 1)},
    };
    for (const ColourCase& c : colours)
        EXPECT_EQ(attribute(c.filter, c.key).value(kCIAttributeDefault).value<CIColor>(), c.want)
            << c.filter << " " << c.key;
    // The two ends of an input's slider. These are separate attributes from the hard minimum and
    // maximum, which the listing test compares.
    struct SliderCase {
        const char* filter;
        const char* key;
        double low, high;
    };
    // Slider ends may be negative, as in the star shine's rows from -8 to 0, so low is the smaller
    // number and not the one nearer zero.
    const SliderCase sliders[] = {
        {"CILenticularHaloGenerator", "inputHaloRadius", 0, 1000},
        {"CIStarShineGenerator", "inputCrossOpacity", -8, 0},
        {"CIStarShineGenerator", "inputEpsilon", -8, 0},
        {"CIDissolveTransition", "inputTime", 0, 1},
        {"CIBarsSwipeTransition", "inputWidth", 2, 300},
        {"CIDisintegrateWithMaskTransition", "inputShadowRadius", 0, 50},
        {"CIPageCurlWithShadowTransition", "inputShadowAmount", 0, 1},
    };
    // Both ends are plain expectations, so one wrong end does not keep the other, or the later
    // rows, from being checked.
    for (const SliderCase& c : sliders) {
        const QVariantMap a = attribute(c.filter, c.key);
        EXPECT_EQ(a.value(kCIAttributeSliderMin).toDouble(), c.low) << c.filter << " " << c.key;
        EXPECT_EQ(a.value(kCIAttributeSliderMax).toDouble(), c.high) << c.filter << " " << c.key;
    }
    EXPECT_EQ(attribute("CICopyMachineTransition", "inputColor").value(kCIAttributeType).toString(),
              kCIAttributeTypeOpaqueColor);
    // Every transition and gradient is in its category.
    const QStringList transitions = CIFilter::filterNamesInCategory(kCICategoryTransition);
    // Only membership is asked for here and for the gradients, with no comparison of sizes, so
    // these categories may hold more filters than the arrays name.
    for (const char* name : filternames::kTransition)
        EXPECT_TRUE(transitions.contains(QLatin1String(name))) << name;
    const QStringList gradients = CIFilter::filterNamesInCategory(kCICategoryGradient);
    for (const char* name : filternames::kGradient)
        EXPECT_TRUE(gradients.contains(QLatin1String(name))) << name;
}

// A default as the listing writes it: "0.5", "false", "[0 1 0 0]",
// "CGRect(x: 0.0, y: 0.0, width: 300.0, height: 300.0)".
TEST(FilterTable, DistortionGeometryAndTileFiltersAreInTheirCategories)
{
    // The category is held by reference, so a row may be used only while the string it was given
    // is alive.
    struct Family {
        const QString& category;
        // A vector, because the family arrays have different lengths and therefore different
        // types, and one table has to hold them all.
        std::vector<const char*> names;
    };
    // The inner braces reach the vector's range constructor: std::begin yields a pointer to a name
    // pointer, which cannot itself be an element, so the pair is taken as first and last and not
    // as a list of two names.
    const Family families[] = {
        {kCICategoryDistortionEffect, {std::begin(filternames::kDistortion), std::end(filternames::kDistortion)}},
        {kCICategoryGeometryAdjustment, {std::begin(filternames::kGeometry), std::end(filternames::kGeometry)}},
        {kCICategoryTileEffect, {std::begin(filternames::kTile), std::end(filternames::kTile)}},
    };
    for (const Family& family : families) {
        const QStringList names = CIFilter::filterNamesInCategory(family.category);
        for (const char* name : family.names)
            EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    }
    // Besides them: crop and affine transform; affine clamp, affine tile and clamp.
    EXPECT_EQ(CIFilter::filterNamesInCategory(kCICategoryDistortionEffect).size(),
              qsizetype(std::size(filternames::kDistortion)));
    // The two filters named above bring the five of kGeometry to seven.
    EXPECT_EQ(CIFilter::filterNamesInCategory(kCICategoryGeometryAdjustment).size(),
              qsizetype(std::size(filternames::kGeometry)) + 2);
    // With the three named above, the fourteen of kTile become seventeen. Registering another tile
    // filter means adding it to the array, or this count fails.
    EXPECT_EQ(CIFilter::filterNamesInCategory(kCICategoryTileEffect).size(), qsizetype(std::size(filternames::kTile)) + 3);
}

// A default as the listing writes it: "0.5", "false", "[0 1 0 0]", "CGRect(x: 0.0, y: 0.0,
// width: 300.0, height: 300.0)".
QVariant listedDefault(const QString& text)
{
    // Gives a real bool, which the listing test later compares as a number: false is 0 and true is
    // 1.
    if (text == "false" || text == "true")
        return text == "true";
    // mid(7) drops the seven characters of the prefix and chopped(1) the closing bracket.
    // Splitting at the commas leaves parts such as " width: 300.0", and the text after the colon
    // is the number, so the example above becomes the vector (0, 0, 300, 300).
    if (text.startsWith("CGRect(")) {
        std::vector<double> values;
        for (const QString& part : text.mid(7).chopped(1).split(','))
            values.push_back(part.section(':', 1).trimmed().toDouble());
        return QVariant::fromValue(CIVector(values));
    }
    // The brackets stay on, because the vector's own parser reads this notation.
    if (text.startsWith('['))
        return QVariant::fromValue(CIVector::vectorWithString(text));
    if (text.startsWith("CGRect(")) {
        QString numbers = text.mid(7);
        for (const char* label : {"x:", "y:", "width:", "height:", ")"})
            numbers.remove(QLatin1String(label));
        return QVariant::fromValue(CIVector::vectorWithString(numbers));
    }
    // Whatever is left is read as a number; text that is not one gives 0.
    return text.toDouble();
}

// Goes through the joined table and compares each filter with its entry in the listing, input by
// input. Optional fields are compared only where the listing has them, so a gap in the listing is
// not a failure.
TEST(FilterTable, InputsMatchThePlatformsListing)
{
    // The directory comes from a macro set by the build. It has to be a string literal, because it
    // is joined to the file name at compile time.
    QFile file(QStringLiteral(LUMITROPE_REFERENCE_DIR "/platform-filters.json"));
    // A listing that cannot be opened skips the test. One that opens but does not parse gives an
    // empty array, and the test then fails at the first name.
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no platform listing at " << file.fileName().toStdString();
    QHash<QString, QJsonObject> listing;
    // Indexed by name for the lookups below; if a name came twice, the later entry would replace
    // the earlier.
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array())
        listing.insert(v.toObject().value("name").toString(), v.toObject());

    for (const char* n : filternames::kAll) {
        const QString name = QLatin1String(n);
        SCOPED_TRACE(n);
        // Ends the whole test at the first filter missing from the listing, so the filters after
        // it are not checked in that run.
        ASSERT_TRUE(listing.contains(name));
        const QJsonObject entry = listing.value(name);
        auto f = CIFilter::filterWithName(name);
        ASSERT_TRUE(f);
        const QVariantMap a = f->attributes();
        EXPECT_EQ(a.value(kCIAttributeFilterDisplayName).toString(), entry.value("displayName").toString());
        // Lists are equal only when their order is too, so the categories have to be declared in
        // the listing's order.
        EXPECT_EQ(a.value(kCIAttributeFilterCategories).toStringList(), entry.value("categories").toVariant().toStringList());

        // Gathers the keys as the loop meets them, for the comparison of the whole sets after it.
        QStringList listedKeys;
        for (const QJsonValue& iv : entry.value("inputs").toArray()) {
            const QJsonObject input = iv.toObject();
            const QString key = input.value("key").toString();
            listedKeys << key;
            // Adds the input's key to the trace of the filter's name, so a failure names both.
            SCOPED_TRACE(key.toStdString());
            const QVariantMap ours = a.value(key).toMap();
            // The attribute map returns an empty value for an unknown key, so this stops before
            // the checks below compare against nothing.
            ASSERT_FALSE(ours.isEmpty());
            EXPECT_EQ(ours.value(kCIAttributeClass).toString(), input.value("class").toString());
            if (input.contains("type")) {
                EXPECT_EQ(ours.value(kCIAttributeType).toString(), input.value("type").toString());
            }
            if (input.contains("displayName")) {
                EXPECT_EQ(ours.value(kCIAttributeDisplayName).toString(), input.value("displayName").toString());
            }
            // The listing's default of the perspective correction's crop is wrong: the
            // filter crops unless told otherwise, as it did before the input existed.
            const bool correctedDefault = name == "CIPerspectiveCorrection" && key == "inputCrop";
            // Only the default is left out for that one input; its class, type, name and range are
            // still compared.
            if (input.contains("default") && !correctedDefault) {
                const QVariant listed = listedDefault(input.value("default").toString());
                const QVariant have = ours.value(kCIAttributeDefault);
                // The parsed text decides how to compare: vectors and rectangles as whole vectors,
                // everything else as a number. This lets a declared bool match a listed "false",
                // as both read as 0.
                if (listed.userType() == qMetaTypeId<CIVector>()) {
                    EXPECT_EQ(have.value<CIVector>(), listed.value<CIVector>());
                } else {
                    EXPECT_EQ(have.toDouble(), listed.toDouble());
                }
            }
            if (input.contains("min")) {
                // Going through a QVariant reads both forms, the number 1 and the text "1"; asking
                // the JSON value itself for a double would give 0 for text.
                EXPECT_EQ(ours.value(kCIAttributeMin).toDouble(), input.value("min").toVariant().toDouble()); // some listed as text
            }
            if (input.contains("max")) {
                EXPECT_EQ(ours.value(kCIAttributeMax).toDouble(), input.value("max").toVariant().toDouble());
            }
        }
        // The loop sees only keys that the listing has, so this is what catches an input declared
        // here and absent there. Both lists are sorted first, as the order of the inputs is not
        // compared.
        QStringList ourKeys = f->inputKeys();
        ourKeys.sort();
        listedKeys.sort();
        EXPECT_EQ(ourKeys, listedKeys);
    }
}

} // namespace
