// The admission test, the style and points of automatic entries, and the automatic
// categories over a made-up engine.
#include "CatalogKeys.h"
#include "FilterCatalog.h"
#include "filters/OwnFilters.h"

#include "imaging/CIFilterConstants.h"

#include <gtest/gtest.h>

#include <QHash>

#include <map>

namespace {

// Stands in for the translator that initCIFList takes. It hands the key straight back, so the
// category names the tests look up are the source strings.
QString untranslated(const QString& key)
{
    return key;
}

// The key doubles as the display name, and the value {1, 2} carries no meaning. Only the attribute
// type matters to the tests here; a null QString makes the vector untyped.
CIFilterInput vectorInput(const QString& key, const QString& type)
{
    return CIFilterInput::vector(key, key, type, CIVector{1, 2});
}

CIFilterInput colorInput(const QString& key = QStringLiteral("inputColor"))
{
    return CIFilterInput::color(key, key, CIColor(1, 1, 1, 1));
}

CIFilterInput numberInput(const QString& key = QStringLiteral("inputAmount"))
{
    return CIFilterInput::number(key, key, kCIAttributeTypeScalar, 1);
}

CIFilterInput transformInput()
{
    return CIFilterInput::transform(QStringLiteral("inputTransform"), QStringLiteral("Transform"), QTransform());
}

// Wraps the inputs in a constant description shared with the filter. The default display name is
// there because automaticDescriptor answers an empty map for a filter without one; a test that
// wants that case passes QString().
std::unique_ptr<CIFilter> made(const QString& name, std::vector<CIFilterInput> inputs,
                               const QString& displayName = QStringLiteral("Made Up"))
{
    return std::make_unique<CIFilter>(std::make_shared<const CIFilterDescription>(
        CIFilterDescription{.name = name, .displayName = displayName, .inputs = std::move(inputs)}));
}

TEST(AutomaticCategoriesTest, AdmissionTest)
{
    // Complete apart from its value class, so the refusal expected below can only come from the
    // missing class.
    CIFilterInput unclassed = numberInput();
    unclassed.valueClass.clear();
    struct Case {
        const char* what;
        QString name;
        std::vector<CIFilterInput> inputs;
        bool admitted;
    };
    // One unsuitable input is enough to refuse a filter: the vector of another type stands beside
    // a picture that would pass alone. The last two rows carry just that picture, so there the
    // filter's name decides. A filter with no inputs is admitted.
    const Case cases[] = {
        {"no inputs", "LMA", {}, true},
        {"picture, colour, number, transform",
         "LMA",
         {CIFilterInput::image(), colorInput(), numberInput(), transformInput()},
         true},
        {"untyped vector", "LMA", {vectorInput("inputV", QString())}, true},
        {"position", "LMA", {vectorInput("inputV", kCIAttributeTypePosition)}, true},
        {"rectangle", "LMA", {vectorInput("inputV", kCIAttributeTypeRectangle)}, true},
        {"three-component position", "LMA", {vectorInput("inputV", kCIAttributeTypePosition3)}, true},
        {"offset", "LMA", {vectorInput("inputV", kCIAttributeTypeOffset)}, true},
        {"vector of another type", "LMA", {CIFilterInput::image(), vectorInput("inputV", kCIAttributeTypeDistance)}, false},
        {"string", "LMA", {CIFilterInput::string("inputText", "Text", "x")}, false},
        {"data", "LMA", {[] {
             // Starts as an ordinary number and changes only the class, so nothing else about the
             // input can explain the refusal.
             CIFilterInput in = numberInput();
             in.valueClass = kCIClassData;
             return in;
         }()},
         false},
        {"no class", "LMA", {unclassed}, false},
        {"the crop filter", "CICrop", {CIFilterInput::image()}, false},
        {"the shaded material", "CIShadedMaterial", {CIFilterInput::image()}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterCatalog::isGoodFilter(*made(c.name, c.inputs)), c.admitted) << c.what;
}

// The style adds two parts: 1 when exactly one input is a position, an offset or a transform, and
// 2 when there is a colour. Colour with one position gives 2 + 1 = 3; colour with two positions
// falls back to 2, and a position beside a transform gives 0. Two positions alone do not make
// multiPoints "YES": inputCenter with inputOther stays "NO", while inputPoint0 with inputPoint1
// turns it on.
TEST(AutomaticCategoriesTest, StyleAndPointsFromTheInputs)
{
    const CIFilterInput position = vectorInput("inputCenter", kCIAttributeTypePosition);
    const CIFilterInput second = vectorInput("inputOther", kCIAttributeTypePosition);
    struct Case {
        const char* what;
        std::vector<CIFilterInput> inputs;
        int style;
        const char* multiPoints;
    };
    const Case cases[] = {
        {"nothing", {CIFilterInput::image(), numberInput()}, 0, "NO"},
        {"one position", {CIFilterInput::image(), position}, 1, "NO"},
        {"one offset", {vectorInput("inputShift", kCIAttributeTypeOffset)}, 1, "NO"},
        {"one transform", {transformInput()}, 1, "NO"},
        {"position and transform", {position, transformInput()}, 0, "NO"},
        {"a three-component position is no position", {vectorInput("inputLight", kCIAttributeTypePosition3)}, 0, "NO"},
        {"colour", {colorInput()}, 2, "NO"},
        {"colour and one position", {colorInput(), position}, 3, "NO"},
        {"colour and two positions", {colorInput(), position, second}, 2, "NO"},
        {"two points",
         {vectorInput("inputPoint0", kCIAttributeTypePosition), vectorInput("inputPoint1", kCIAttributeTypePosition)},
         0,
         "YES"},
        {"one point", {vectorInput("inputPoint0", kCIAttributeTypePosition)}, 1, "NO"},
    };
    for (const Case& c : cases) {
        const QVariantMap d = FilterCatalog::automaticDescriptor(*made("LMStyle", c.inputs));
        EXPECT_EQ(d.value(CIFKey::filterStyle), c.style) << c.what;
        EXPECT_EQ(d.value(CIFKey::multiPoints), c.multiPoints) << c.what;
        // The tag and the icon are the same for each row, whatever the inputs are.
        EXPECT_EQ(d.value(CIFKey::tag), 50) << c.what;
        EXPECT_EQ(d.value(CIFKey::filterIcon), "OtherFilterIcon") << c.what;
    }
    // Without a display name there is nothing to show in a list, so the answer is an empty map and
    // not a partly filled entry.
    EXPECT_TRUE(FilterCatalog::automaticDescriptor(*made("LMNoName", {}, QString())).isEmpty());
}

// A made-up engine: filters by name with their categories, and plug-ins that add filters when
// they load.
struct FakeEngine {
    struct Filter {
        std::vector<CIFilterInput> inputs;
        QString displayName;
        QStringList categories;
    };
    std::map<QString, Filter> filters;
    // Kept apart from filters until the engine's load step runs, so a query made before loading
    // does not see them.
    std::map<QString, Filter> plugIns;

    // Builds the three callbacks in the order Engine declares them: names by category, a filter by
    // name, and loading the plug-ins. Each captures this and reads the maps when it is called, so
    // the FakeEngine must outlive the returned Engine, and a test may change the maps between two
    // catalogues.
    FilterCatalog::Engine engine()
    {
        return {[this](const QStringList& categories) {
                    QStringList names;
                    // The map yields names in QString order, not display-name order, so a list
                    // sorted by display name must have been sorted by the catalogue. A filter has
                    // to belong to every category asked for; with no categories asked for, all_of
                    // is true and each filter is named.
                    for (const auto& [name, f] : filters)
                        if (std::all_of(categories.cbegin(), categories.cend(),
                                        [&](const QString& c) { return f.categories.contains(c); }))
                            names << name;
                    return names;
                },
                [this](const QString& name) -> std::unique_ptr<CIFilter> {
                    const auto it = filters.find(name);
                    return it == filters.end() ? nullptr : made(name, it->second.inputs, it->second.displayName);
                },
                [this] {
                    // insert keeps an entry that already has the same name, and clearing the map
                    // makes a second load do nothing. The loaded filters stay in filters, which is
                    // what the later catalogue in the test below relies on.
                    filters.insert(plugIns.begin(), plugIns.end());
                    plugIns.clear();
                }};
    }
};

// A category that is absent and one that is empty both answer an empty list, so the tests also
// check the size of the catalogue to tell them apart.
QVariantList automaticCategory(const QVariantList& catalogue, const QString& name)
{
    for (const QVariant& c : catalogue)
        if (c.toMap().value(CIFKey::categoryName) == name)
            return c.toMap().value(CIFKey::filterList).toList();
    return {};
}

// Keeps the order of the entries, so comparing the result with a list checks the sorting as well
// as the membership.
QStringList identifiersOf(const QVariantList& entries)
{
    QStringList ids;
    for (const QVariant& e : entries)
        ids << e.toMap().value(CIFKey::filterIdentifier).toString();
    return ids;
}

TEST(AutomaticCategoriesTest, OtherFiltersAndPlugInsAreListedWhenTheyPass)
{
    const std::vector<CIFilterInput> plain{CIFilterInput::image()};
    FakeEngine fake;
    // Apart from LMWords, which has a string input, these share the input that lets LMZebra pass,
    // so what keeps one out is its display name, its category or its own name. The two convolution
    // names differ in case to show that the match ignores it. The lower-case "aardvark" must still
    // come before "Zebra", which a plain character comparison would reverse.
    fake.filters = {
        {"LMZebra", {plain, "Zebra", {}}},
        {"LMAardvark", {plain, "aardvark", {}}},
        {"LMNoName", {plain, QString(), {}}},
        {"LMWords", {{CIFilterInput::string("inputText", "Text", "x")}, "Words", {}}},
        {"LMAverage", {plain, "Average", {kCICategoryReduction}}},
        {"LMBoxConvolution", {plain, "Box", {}}},
        {"lmCONVOLUTIONish", {plain, "Shouting", {}}},
        {"CITemperatureAndTint", {plain, "Temperature", {}}},
        {"CIAccordionFoldTransition", {plain, "Accordion", {}}},
        {"CIGaussianBlur", {plain, "Gaussian Blur", {}}},   // a member of the blur group
        {"CISpotColor", {plain, "Spot Color", {}}},         // in the catalogue and excluded
        {"CIFSlideFrameFilter", {plain, "OV Slide", {}}},   // excluded
        {"LMComposite", {plain, "Composite", {kCICategoryCompositeOperation}}},
    };
    fake.plugIns = {{"LMPlugIn", {plain, "Plug-In Filter", {}}}, {"MSMDiffFilter", {plain, "Diff", {}}}};

    const QVariantList first = FilterCatalog::initCIFList(&untranslated, {}, fake.engine());
    // Only two of the filters known before loading survive. Of the two plug-in filters, 3rd Party
    // takes LMPlugIn and leaves out MSMDiffFilter.
    EXPECT_EQ(identifiersOf(automaticCategory(first, "Other Filters")), QStringList({"LMAardvark", "LMZebra"}));
    EXPECT_EQ(identifiersOf(automaticCategory(first, "3rd Party")), QStringList({"LMPlugIn"}));
    // Eleven fixed categories, then Other Filters and 3rd Party.
    EXPECT_EQ(first.size(), 13);
    // The composite operation is listed in its group, nowhere else.
    const QVariantMap composite = automaticCategory(first, "Composite Operations").value(0).toMap();
    EXPECT_EQ(identifiersOf(composite.value(CIFKey::descList).toList()), QStringList({"LMComposite"}));

    // A later engine finds the plug-ins among the names it knew before loading them.
    const QVariantList second = FilterCatalog::initCIFList(&untranslated, {}, fake.engine());
    // Sorted by display name: aardvark, Diff, Plug-In Filter, Zebra. Sorting by identifier would
    // put MSMDiffFilter last.
    EXPECT_EQ(identifiersOf(automaticCategory(second, "Other Filters")),
              QStringList({"LMAardvark", "MSMDiffFilter", "LMPlugIn", "LMZebra"}));
    // Loading adds nothing this time, so 3rd Party is gone and the count is 11 + 1.
    EXPECT_EQ(second.size(), 12);
}

TEST(AutomaticCategoriesTest, TheExclusionListIsNeverListed)
{
    const QStringList& excluded = FilterCatalog::exclusionList();
    // Pins the length of the list. Without it, an empty list would let the loop below add nothing
    // and the test still pass.
    EXPECT_EQ(excluded.size(), 47);
    FakeEngine fake;
    // Each excluded name gets a picture input and a display name, so it would qualify if the list
    // did not hold it back.
    for (const QString& name : excluded)
        fake.filters[name] = {{CIFilterInput::image()}, name + QStringLiteral(" Shown"), {}};
    // The one filter that must remain, showing that the category was built and not simply dropped.
    fake.filters["LMKept"] = {{CIFilterInput::image()}, "Kept", {}};
    const QVariantList catalogue = FilterCatalog::initCIFList(&untranslated, {}, fake.engine());
    EXPECT_EQ(identifiersOf(automaticCategory(catalogue, "Other Filters")), QStringList({"LMKept"}));
}

TEST(AutomaticCategoriesTest, CompositionBuildingBlocksAreNeverListed)
{
    FakeEngine fake;
    // These names get the same acceptable input and a display name, so only their being
    // composition filters can keep them out.
    for (const QString& name : OwnFilters::compositionFilterNames())
        fake.filters[name] = {{CIFilterInput::image()}, name, {}};
    fake.filters["LMKept"] = {{CIFilterInput::image()}, "Kept", {}};
    const QVariantList catalogue = FilterCatalog::initCIFList(&untranslated, {}, fake.engine());
    EXPECT_EQ(identifiersOf(automaticCategory(catalogue, "Other Filters")), QStringList({"LMKept"}));
}

TEST(AutomaticCategoriesTest, NoOtherFiltersLeavesOnlyThePlugIns)
{
    FakeEngine fake;
    const QVariantList catalogue = FilterCatalog::initCIFList(&untranslated, {}, fake.engine());
    // An automatic category with no entries is left out altogether, while the Composite Operations
    // category stays even though this engine has no operations to put in it.
    EXPECT_EQ(catalogue.size(), 11);
    fake.plugIns = {{"LMPlugIn", {{}, "Plug-In Filter", {}}}};
    const QVariantList withPlugIn = FilterCatalog::initCIFList(&untranslated, {}, fake.engine());
    // Stops the test here on a mismatch, because last() must not be called on an empty list.
    ASSERT_EQ(withPlugIn.size(), 12);
    EXPECT_EQ(withPlugIn.last().toMap().value(CIFKey::categoryName), "3rd Party");
}

} // namespace
