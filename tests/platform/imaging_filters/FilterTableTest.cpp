// The declarations of the colour, look and compositing filters: names, display names,
// categories and input attributes, against the platform's listing where it is at hand.
#include "FilterNames.h"

#include "imaging/CIFilter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FilterTable, CompositeOperationsInThePlatformsOrderWithTheirDisplayNames)
{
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
    ASSERT_EQ(names.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(names[i], QLatin1String(expected[i].first));
        auto f = CIFilter::filterWithName(names[i]);
        ASSERT_TRUE(f);
        const QVariantMap a = f->attributes();
        EXPECT_EQ(a.value(kCIAttributeFilterDisplayName).toString(), QLatin1String(expected[i].second));
        EXPECT_EQ(f->inputKeys(), (QStringList{kCIInputImageKey, kCIInputBackgroundImageKey}));
        EXPECT_EQ(a.value(kCIInputBackgroundImageKey).toMap().value(kCIAttributeDisplayName).toString(),
                  "Background Image");
    }
}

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
    auto attribute = [](const char* filter, const char* key) {
        return CIFilter::filterWithName(QLatin1String(filter))->attributes().value(QLatin1String(key)).toMap();
    };
    EXPECT_EQ(attribute("CIColorMonochrome", "inputColor").value(kCIAttributeDefault).value<CIColor>(),
              CIColor(0.6, 0.45, 0.3, 1.0));
    EXPECT_EQ(attribute("CIColorMonochrome", "inputColor").value(kCIAttributeType).toString(),
              kCIAttributeTypeOpaqueColor);
    EXPECT_EQ(attribute("CIFalseColor", "inputColor0").value(kCIAttributeDefault).value<CIColor>(),
              CIColor(0.3, 0.0, 0.0, 1.0));
    EXPECT_EQ(attribute("CIFalseColor", "inputColor1").value(kCIAttributeDefault).value<CIColor>(),
              CIColor(1.0, 0.9, 0.8, 1.0));
    EXPECT_EQ(attribute("CIWhitePointAdjust", "inputColor").value(kCIAttributeDefault).value<CIColor>(),
              CIColor(1, 1, 1, 1));
    const QVariantMap extrapolate = attribute("CIPhotoEffectNoir", "inputExtrapolate");
    EXPECT_EQ(extrapolate.value(kCIAttributeDefault).typeId(), QMetaType::Bool);
    EXPECT_FALSE(extrapolate.value(kCIAttributeDefault).toBool());
    const QVariantMap contrast = attribute("CIColorControls", "inputContrast");
    EXPECT_EQ(contrast.value(kCIAttributeSliderMin).toDouble(), 0.25);
    EXPECT_EQ(contrast.value(kCIAttributeSliderMax).toDouble(), 4.0);
    EXPECT_EQ(contrast.value(kCIAttributeIdentity).toDouble(), 1.0);
    EXPECT_EQ(attribute("CIExposureAdjust", "inputEV").value(kCIAttributeSliderMax).toDouble(), 10.0);
    EXPECT_EQ(attribute("CIColorMap", "inputGradientImage").value(kCIAttributeType).toString(),
              kCIAttributeTypeGradient);
    EXPECT_EQ(attribute("CIVignetteEffect", "inputCenter").value(kCIAttributeDefault).value<CIVector>(),
              (CIVector{150, 150}));
}

// A default as the listing writes it: "0.5", "false", "[0 1 0 0]".
QVariant listedDefault(const QString& text)
{
    if (text == "false" || text == "true")
        return text == "true";
    if (text.startsWith('['))
        return QVariant::fromValue(CIVector::vectorWithString(text));
    return text.toDouble();
}

TEST(FilterTable, InputsMatchThePlatformsListing)
{
    QFile file(QStringLiteral(LUMITROPE_REFERENCE_DIR "/platform-filters.json"));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no platform listing at " << file.fileName().toStdString();
    QHash<QString, QJsonObject> listing;
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array())
        listing.insert(v.toObject().value("name").toString(), v.toObject());

    for (const char* n : filternames::kAll) {
        const QString name = QLatin1String(n);
        SCOPED_TRACE(n);
        ASSERT_TRUE(listing.contains(name));
        const QJsonObject entry = listing.value(name);
        auto f = CIFilter::filterWithName(name);
        ASSERT_TRUE(f);
        const QVariantMap a = f->attributes();
        EXPECT_EQ(a.value(kCIAttributeFilterDisplayName).toString(), entry.value("displayName").toString());
        EXPECT_EQ(a.value(kCIAttributeFilterCategories).toStringList(), entry.value("categories").toVariant().toStringList());

        QStringList listedKeys;
        for (const QJsonValue& iv : entry.value("inputs").toArray()) {
            const QJsonObject input = iv.toObject();
            const QString key = input.value("key").toString();
            listedKeys << key;
            SCOPED_TRACE(key.toStdString());
            const QVariantMap ours = a.value(key).toMap();
            ASSERT_FALSE(ours.isEmpty());
            EXPECT_EQ(ours.value(kCIAttributeClass).toString(), input.value("class").toString());
            if (input.contains("type")) {
                EXPECT_EQ(ours.value(kCIAttributeType).toString(), input.value("type").toString());
            }
            if (input.contains("displayName")) {
                EXPECT_EQ(ours.value(kCIAttributeDisplayName).toString(), input.value("displayName").toString());
            }
            if (input.contains("default")) {
                const QVariant listed = listedDefault(input.value("default").toString());
                const QVariant have = ours.value(kCIAttributeDefault);
                if (listed.userType() == qMetaTypeId<CIVector>()) {
                    EXPECT_EQ(have.value<CIVector>(), listed.value<CIVector>());
                } else {
                    EXPECT_EQ(have.toDouble(), listed.toDouble());
                }
            }
            if (input.contains("min")) {
                EXPECT_EQ(ours.value(kCIAttributeMin).toDouble(), input.value("min").toVariant().toDouble()); // some listed as text
            }
            if (input.contains("max")) {
                EXPECT_EQ(ours.value(kCIAttributeMax).toDouble(), input.value("max").toDouble());
            }
        }
        QStringList ourKeys = f->inputKeys();
        ourKeys.sort();
        listedKeys.sort();
        EXPECT_EQ(ourKeys, listedKeys);
    }
}

} // namespace
