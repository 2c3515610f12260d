/*
 * Builds the fixed part of the catalogue from the real shared engine and checks its categories,
 * counts, order and the exact contents of chosen entries. The helpers walk the nested result, a
 * list of categories holding entries, some of which are groups with members of their own. Most
 * tests answer yes to each version test; the last one sets an older platform number to reach the
 * other answers. Registering a filter lasts for the whole process, so building an older catalogue
 * affects what a later test can find.
 */
#include "CatalogKeys.h"
#include "FilterCatalog.h"
#include "PlatformVersion.h"

#include "imaging/CIFilterConstants.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Keeps the source names, so that expected orders and names can be written down as they stand in
// the catalogue.
QString untranslated(const QString& key)
{
    return key;
}

// Keeps the catalogue's order, so comparing the result also checks the sequence of categories.
QStringList categoryNames(const QVariantList& catalogue)
{
    QStringList names;
    for (const QVariant& c : catalogue)
        names << c.toMap().value(CIFKey::categoryName).toString();
    return names;
}

// An unknown category answers an empty list, which then shows up as a wrong count or a missing
// identifier and not as a crash.
QVariantList entriesOf(const QVariantList& catalogue, const QString& category)
{
    for (const QVariant& c : catalogue)
        if (c.toMap().value(CIFKey::categoryName).toString() == category)
            return c.toMap().value(CIFKey::filterList).toList();
    return {};
}

// A group contributes its own identifier and not those of its members, so a group counts as one
// entry wherever the size of this list is checked.
QStringList identifiers(const QVariantList& entries)
{
    QStringList ids;
    for (const QVariant& e : entries)
        ids << e.toMap().value(CIFKey::filterIdentifier).toString();
    return ids;
}

// Answers the first match, trying an entry before its members. With searchGroups off, only
// top-level entries are considered, which is how the tests ask for a group itself. Nothing found
// gives an empty map.
QVariantMap entry(const QVariantList& catalogue, const QString& identifier, bool searchGroups = true)
{
    for (const QVariant& c : catalogue)
        for (const QVariant& e : c.toMap().value(CIFKey::filterList).toList()) {
            const QVariantMap m = e.toMap();
            if (m.value(CIFKey::filterIdentifier).toString() == identifier)
                return m;
            if (searchGroups)
                for (const QVariant& member : m.value(CIFKey::descList).toList())
                    if (member.toMap().value(CIFKey::filterIdentifier).toString() == identifier)
                        return member.toMap();
        }
    return {};
}

// The order matters: the counts in the first test are matched to these names by index, and the
// sorting test takes a slice from the middle.
const QStringList fixedCategories{"Crop",  "Transform", "Color", "Focus",   "Distortion",          "Style",
                                  "Halftone", "Tile",   "Lumine", "Overlap", "Composite Operations"};

// The empty braces leave the platform tests at their defaults, which answer yes throughout, so the
// result does not depend on the machine's own version.
QVariantList allYesCatalogue()
{
    return FilterCatalog::initCIFList(&untranslated, {}, FilterCatalog::Engine::shared());
}

TEST(FilterCatalogTest, EveryVersionTestYesGivesElevenCategoriesAndTheirEntries)
{
    const QVariantList catalogue = allYesCatalogue();
    // Comparing the full list also shows that this engine adds no automatic category after the
    // fixed ones.
    EXPECT_EQ(categoryNames(catalogue), fixedCategories);

    // One number for each fixed category, in the same order; together they make the 121 checked
    // below.
    const int expectedCounts[] = {1, 9, 32, 8, 17, 12, 7, 11, 8, 15, 1};
    int topLevel = 0, groups = 0, descriptors = 0;
    // Bounded by both lengths, so a catalogue that is too short fails on the totals and does not
    // read past its end.
    for (int i = 0; i < int(std::size(expectedCounts)) && i < catalogue.size(); ++i) {
        const QVariantList entries = catalogue[i].toMap().value(CIFKey::filterList).toList();
        EXPECT_EQ(entries.size(), expectedCounts[i]) << fixedCategories[i].toStdString();
        topLevel += int(entries.size());
        // The members of this group come from the engine, so their number is not fixed here. The
        // group is left out of both tallies and added back as the "+ 1" below.
        if (fixedCategories[i] == QLatin1String("Composite Operations"))
            continue;
        for (const QVariant& e : entries) {
            const QVariantMap m = e.toMap();
            // A group is counted by its members. Of the 121 top-level entries, 6 are groups and
            // 115 stand alone, so the five fixed groups must hold 20 members between them to reach
            // 135.
            if (m.contains(CIFKey::groupTag)) {
                ++groups;
                descriptors += int(m.value(CIFKey::descList).toList().size());
            } else {
                ++descriptors;
            }
        }
    }
    EXPECT_EQ(topLevel, 121);
    EXPECT_EQ(groups + 1, 6); // the five fixed groups and the composite group
    EXPECT_EQ(descriptors, 135);
    // With each version test answering yes, the platform counts as new, and this entry is offered
    // only on older ones.
    EXPECT_FALSE(identifiers(entriesOf(catalogue, "Style")).contains("CIFSobel"));
}

TEST(FilterCatalogTest, SobelIsRegisteredOnlyWhereItIsOffered)
{
    // Registration cannot be undone within the process, so after a test that built an older
    // catalogue the absence can no longer be checked. The order of tests can change, hence a skip
    // and not a failure.
    if (CIFilter::filterWithName(QStringLiteral("CIFSobel")))
        GTEST_SKIP() << "an earlier test in this process built an older platform's catalogue";
    allYesCatalogue();
    EXPECT_FALSE(CIFilter::filterWithName(QStringLiteral("CIFSobel")));
    // The counterpart that is registered by building this same catalogue, proving that the absence
    // above is not simply a lack of any registration.
    EXPECT_TRUE(CIFilter::filterWithName(QStringLiteral("CIFShadingFilter")));
}

TEST(FilterCatalogTest, SortedCategoriesFollowTheirDisplayNames)
{
    // The identifiers are not in alphabetical order because the display names decide.
    // CIFShadingFilter, for one, comes between CILineOverlay and CIPixellate since it is shown as
    // "OV Shaded Materials".
    const QVariantList catalogue = allYesCatalogue();
    EXPECT_EQ(identifiers(entriesOf(catalogue, "Transform")),
              QStringList({"CIAffineTransform", "CILanczosScaleTransform", "CINinePartStretched",
                           "CIFAffineTransform2Filter", "CIPerspectiveCorrection", "CIPerspectiveTransform",
                           "CIPerspectiveTransformWithExtent", "CIStraightenFilter", "CIStretchCrop"}));
    EXPECT_EQ(identifiers(entriesOf(catalogue, "Style")),
              QStringList({"CIBloom", "CICrystallize", "CIEdgeWork", "CIEdges", "CIGloom", "CIHeightFieldFromMask",
                           "CIHexagonalPixellate", "CILineOverlay", "CIFShadingFilter", "CIPixellate",
                           "CIPointillize", "CIRandomGenerator"}));
    // Takes the nine categories between Crop and Composite Operations; those two hold a single
    // entry each, so there is nothing to sort.
    for (const QString& name : fixedCategories.mid(1, 9)) {
        const QVariantList entries = entriesOf(catalogue, name);
        // Uses the catalogue's own comparison, so this covers each neighbouring pair in the
        // categories whose order is not spelled out above. Two equal names side by side are
        // accepted.
        EXPECT_TRUE(std::is_sorted(entries.cbegin(), entries.cend(), [](const QVariant& a, const QVariant& b) {
            return FilterCatalog::precedes(a.toMap(), b.toMap(), &untranslated);
        })) << name.toStdString();
    }
    // Group members keep their menu's order.
    QStringList blurs;
    for (const QVariant& m : entry(catalogue, "BlurFilters", false).value(CIFKey::descList).toList())
        blurs << m.toMap().value(CIFKey::filterIdentifier).toString();
    // By name the box blur would come first, so this order shows that the sort stops at the group
    // and leaves its members alone.
    EXPECT_EQ(blurs, QStringList({"CIGaussianBlur", "CIBoxBlur", "CIDiscBlur"}));
}

// Each descriptor holds exactly the keys its row shows, with numbers as numbers and the run-time
// panel's tag as a string.
TEST(FilterCatalogTest, DescriptorsHoldTheirRowsKeys)
{
    const QVariantList catalogue = allYesCatalogue();
    // The literals carry the expected type as well as the value: "50" is a string tag, 33 an int
    // and 0.0 a double. Changing one form for another makes the type check below fail.
    struct Case {
        const char* identifier;
        QVariantMap expected; // every key but the icon
    };
    // Rows are chosen for their different shapes. The median entry has no tag at all, the
    // nine-part entry adds the points flag, the bars entry has a fourth default but no maximum,
    // and the two tile entries show a tag as a string and as a number.
    const Case cases[] = {
        {"Crop",
         {{"CIFFilterName", "Crop"}, {"CIFFilterIdentifier", "Crop"}, {"CIFFilterStyle", 255}, {"CIFTag", 1},
          {"CIFFilterDefValue1", 0.0}, {"CIFFilterDefValue2", 0.0}, {"CIFFilterDefValue3", 0.0},
          {"CIFFilterMaxValue", 0.0}}},
        {"CIAffineTransform",
         {{"CIFFilterName", "Affine Transform"}, {"CIFFilterIdentifier", "CIAffineTransform"}, {"CIFFilterStyle", 1},
          {"CIFTag", "50"}}},
        {"CINinePartStretched",
         {{"CIFFilterName", "Nine Part Stretched"}, {"CIFFilterIdentifier", "CINinePartStretched"},
          {"CIFFilterStyle", 0}, {"CIFTag", "50"}, {"CIFMultiPoints", "YES"}}},
        {"CIFNetDistortion",
         {{"CIFFilterName", "OV Net Distortion"}, {"CIFFilterIdentifier", "CIFNetDistortion"}, {"CIFFilterStyle", 0},
          {"CIFTag", 0}, {"CIFFilterDefValue1", 8.0}, {"CIFFilterDefValue2", 5.0}, {"CIFFilterDefValue3", 20.0},
          {"CIFFilterMaxValue", 20.0}, {"CIFBits", 0}}},
        {"CIFShadingFilter",
         {{"CIFFilterName", "OV Shaded Materials"}, {"CIFFilterIdentifier", "CIFShadingFilter"}, {"CIFFilterStyle", 0},
          {"CIFTag", "50"}, {"CIFFilterDefValue1", 15.0}, {"CIFFilterDefValue2", 0.0}, {"CIFFilterDefValue3", 0.0},
          {"CIFFilterMaxValue", 15.0}, {"CIFBits", 0}}},
        {"CIMedianFilter", {{"CIFFilterName", "Median"}, {"CIFFilterIdentifier", "CIMedianFilter"}, {"CIFFilterStyle", 0}}},
        {"CIBarsSwipeTransition",
         {{"CIFFilterName", "Bars Swipe Transition"}, {"CIFFilterIdentifier", "CIBarsSwipeTransition"},
          {"CIFFilterStyle", 0}, {"CIFTag", "50"}, {"CIFFilterDefValue1", 2.38}, {"CIFFilterDefValue2", 30.0},
          {"CIFFilterDefValue3", 10.0}, {"CIFFilterDefValue4", 0.3}}},
        {"CIPhotoEffectChrome",
         {{"CIFFilterName", "Photo Effect Chrome"}, {"CIFFilterIdentifier", "CIPhotoEffectChrome"},
          {"CIFFilterStyle", 0}, {"CIFTag", 33}, {"CIFFilterDefValue1", 0.0}, {"CIFFilterDefValue2", 0.0},
          {"CIFFilterDefValue3", 0.0}, {"CIFFilterMaxValue", 0.0}}},
        {"CITwelvefoldReflectedTile",
         {{"CIFFilterName", "Twelvefold Reflected"}, {"CIFFilterIdentifier", "CITwelvefoldReflectedTile"},
          {"CIFFilterStyle", 1}, {"CIFTag", "32"}}},
        {"CIFourfoldTranslatedTile",
         {{"CIFFilterName", "Fourfold Translated"}, {"CIFFilterIdentifier", "CIFourfoldTranslatedTile"},
          {"CIFFilterStyle", 1}, {"CIFTag", 31}, {"CIFFilterDefValue1", 0.0}, {"CIFFilterDefValue2", 1.57},
          {"CIFFilterDefValue3", 100.0}, {"CIFFilterMaxValue", 3.14}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        // A copy, because take removes the icon from it. The icon need only be present; once it is
        // gone, the remaining keys can be compared exactly. An entry that was not found fails at
        // that first check.
        QVariantMap d = entry(catalogue, c.identifier);
        EXPECT_FALSE(d.take(CIFKey::filterIcon).toString().isEmpty());
        // QMap returns its keys sorted, so the order in which a row is written does not matter,
        // while an extra or a missing key does.
        EXPECT_EQ(d.keys(), c.expected.keys());
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
            EXPECT_EQ(d.value(it.key()), it.value()) << it.key().toStdString();
            // An int 0 equals a double 0.0 as a QVariant, so the value check alone would let a
            // changed number type through.
            EXPECT_EQ(d.value(it.key()).typeId(), it.value().typeId()) << it.key().toStdString();
        }
    }

    // A group has its own set of keys, with the member list and the group tag in place of the
    // default and maximum values.
    const QVariantMap kaleidoscopeTiles = entry(catalogue, "ReflectedTextures", false);
    EXPECT_EQ(kaleidoscopeTiles.keys(), QStringList({"CIFFilterIdentifier", "CIFFilterName", "CIFFilterStyle",
                                                     "CIFTag", "DESC_LIST", "GROUP_TAG"}));
    EXPECT_EQ(kaleidoscopeTiles.value(CIFKey::groupTag), 2);
    EXPECT_EQ(kaleidoscopeTiles.value(CIFKey::tag), 32);
    EXPECT_EQ(kaleidoscopeTiles.value(CIFKey::descList).toList().size(), 5);
    EXPECT_EQ(entry(catalogue, "PhotoEffects", false).value(CIFKey::descList).toList().size(), 8);
}

TEST(FilterCatalogTest, TheCompositeGroupTakesTheEnginesOperationsInItsOrder)
{
    const QVariantList catalogue = allYesCatalogue();
    // value(0) on an empty category gives an empty map, so a missing group fails the checks below
    // without an out-of-range access.
    const QVariantMap group = entriesOf(catalogue, "Composite Operations").value(0).toMap();
    EXPECT_EQ(group.value(CIFKey::filterIdentifier), "CompositeFilters");
    EXPECT_EQ(group.value(CIFKey::filterName), "Composite Filters");
    EXPECT_EQ(group.value(CIFKey::tag), 70);
    EXPECT_EQ(group.value(CIFKey::groupTag), 2);
    const QVariantList members = group.value(CIFKey::descList).toList();
    // Compared with the engine's own list, including its order: these members are not sorted by
    // display name.
    EXPECT_EQ(identifiers(members), CIFilter::filterNamesInCategory(kCICategoryCompositeOperation));
    // Two empty lists would also have been equal, so this makes sure there was something to
    // compare.
    ASSERT_FALSE(members.isEmpty());
    // Found through the group search, as a composite operation is not a top-level entry. It
    // carries the same tag as its group.
    const QVariantMap over = entry(catalogue, "CISourceOverCompositing");
    EXPECT_EQ(over.value(CIFKey::filterName), "Source Over");
    EXPECT_EQ(over.value(CIFKey::filterIcon), "OtherFilterIcon");
    EXPECT_EQ(over.value(CIFKey::tag), 70);
    EXPECT_EQ(over.value(CIFKey::filterStyle), 0);
}

// Names marked for translation are stored translated; the sort reads every name translated.
QString translatedLanczos(const QString& key)
{
    // Changes a single name and moves it to the far end of the alphabet. The filter is second in
    // Transform under its source name and must be last under this one, which a sort by
    // untranslated names would not produce.
    return key == QLatin1String("Lanczos Scale") ? QStringLiteral("Zoom by Lanczos") : key;
}

TEST(FilterCatalogTest, TranslatedNamesAreStoredAndSorted)
{
    const QVariantList catalogue = FilterCatalog::initCIFList(&translatedLanczos, {}, FilterCatalog::Engine::shared());
    const QStringList transform = identifiers(entriesOf(catalogue, "Transform"));
    EXPECT_EQ(transform.last(), "CILanczosScaleTransform");
    EXPECT_EQ(entry(catalogue, "CILanczosScaleTransform").value(CIFKey::filterName), "Zoom by Lanczos");
}

// The NO answers of the version tests, reached through the test override of the platform's
// version number.
struct VersionOverride {
    // Sets the number for the whole process for as long as the object lives. The destructor clears
    // the override even when an assertion leaves the scope early, so later tests do not inherit an
    // old version.
    explicit VersionOverride(double number) { PlatformVersion::setAppKitVersionNumberForTesting(number); }
    ~VersionOverride() { PlatformVersion::setAppKitVersionNumberForTesting(std::nullopt); }
};

TEST(FilterCatalogTest, OlderPlatformsChangeTheFixedEntries)
{
    struct Case {
        double version;
        const char* category;
        int count;
        QStringList present, absent;
    };
    // The count and the absent names work together. At 1264.5, Color drops from 32 entries to 23,
    // the nine listed as absent, with PhotoEffects counting as one although it holds eight
    // filters. Numbers in between show separate limits: Distortion has 17 entries on a new
    // platform, 15 at 1503.9 and 14 at 1399.9, where CILightTunnel goes as well. Style moves the
    // other way, gaining Sobel at 1399.9.
    const Case cases[] = {
        {1399.9, "Style", 13, {"CIFSobel"}, {}},
        {1399.9, "Distortion", 14, {"CIFNetDistortion"}, {"CILightTunnel", "CIClamp", "CINinePartTiled"}},
        {1399.9, "Transform", 7, {"CIPerspectiveCorrection"}, {"CIPerspectiveTransformWithExtent", "CINinePartStretched"}},
        {1399.9, "Lumine", 7, {"CILinearGradient"}, {"CISmoothLinearGradient"}},
        {1399.9, "Tile", 10, {"CIKaleidoscope"}, {"CITriangleKaleidoscope"}},
        {1399.9, "Halftone", 6, {"CIMaximumComponent"}, {"CIXRay"}},
        {1264.5,
         "Color",
         23,
         {"CIColorInvert"},
         {"PhotoEffects", "CIColorClamp", "CIColorCrossPolynomial", "CIColorPolynomial", "CIVignette",
          "CIVignetteEffect", "CILinearToSRGBToneCurve", "CISRGBToneCurveToLinear", "CIThermal"}},
        {1264.5, "Overlap", 13, {"CIBlendWithMask"}, {"CIBlendWithAlphaMask", "CIMaskedVariableBlur"}},
        {1341.0, "Color", 29, {"PhotoEffects", "CIVignette"}, {"CILinearToSRGBToneCurve", "CISRGBToneCurveToLinear"}},
        {1503.9, "Style", 12, {"CIBloom"}, {"CIFSobel"}},
        {1503.9, "Distortion", 15, {"CILightTunnel"}, {"CIClamp", "CINinePartTiled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " " << c.category);
        // Must stand before the platform tests are made and the catalogue is built. It is declared
        // inside the loop so that it ends with each case.
        VersionOverride version(c.version);
        const QVariantList catalogue = FilterCatalog::initCIFList(&untranslated, FilterCatalog::PlatformTests::current(),
                                                                  FilterCatalog::Engine::shared());
        // Only the first eleven are compared, which leaves room for automatic categories after
        // them. An older platform changes entries and never the fixed categories themselves.
        EXPECT_EQ(categoryNames(catalogue).mid(0, 11), fixedCategories);
        const QStringList ids = identifiers(entriesOf(catalogue, c.category));
        // Catches an entry that appeared or vanished without being named in the row's two lists.
        EXPECT_EQ(ids.size(), c.count);
        for (const QString& id : c.present)
            EXPECT_TRUE(ids.contains(id)) << id.toStdString();
        for (const QString& id : c.absent)
            EXPECT_FALSE(ids.contains(id)) << id.toStdString();
    }
    // Sobel's entry registered its filter.
    EXPECT_TRUE(CIFilter::filterWithName(QStringLiteral("CIFSobel")));
}

} // namespace
