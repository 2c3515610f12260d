// The engine's effects sets and the catalogue questions it answers from the current one.
#include "EffectsTestSupport.h"

#include "CatalogKeys.h"

#include <gtest/gtest.h>

using namespace effectstest;

namespace {

TEST(EngineSetsTest, QuestionsFollowTheCurrentSet)
{
    // Both engines have the same catalogues and only the first is switched, which shows that the
    // current set belongs to an engine and not to the process.
    TestEngine window1, window2;
    CIFMain& engine = window1.engine;
    // A new engine answers from the filters.
    EXPECT_EQ(engine.CIFCategories(), QStringList({"One", "Two", "Three"}));
    // 1 + 9 + 32. The group counts as one entry without its two members, and the repeated A counts
    // again.
    EXPECT_EQ(engine.CIFFilterCount(), 42);

    engine.CIFSetEffectsSet(1);
    EXPECT_EQ(engine.CIFCategories(), QStringList({"Fakes"}));
    // A single category has no separator rows, so two entries make two rows.
    EXPECT_EQ(engine.CIFFilterCountBySkipCategory(), 2);
    EXPECT_EQ(engine.CIFFilterIdentifierAtIndexSkipCategories(1, false), QStringLiteral("GLIF_Other"));
    // A exists in the filter catalogue only, which is no longer the current one.
    EXPECT_FALSE(engine.CIFDescriptorForFilterName(QStringLiteral("A")));
    // Compares addresses: both calls return a reference to the same list, not equal copies.
    EXPECT_EQ(&engine.CIFAllFilterDescriptors(), &engine.currCategoriesListDesc());
    // Another window's engine stays on its filters.
    EXPECT_EQ(window2.engine.CIFFilterCategoriesCount(), 3);

    {
        // The block ends the capture early, so the usual message handler is back for the checks
        // that follow.
        LogCapture log;
        engine.CIFSetEffectsSet(2);
        EXPECT_EQ(LogCapture::lines(), QStringList{QStringLiteral("CIF Effects Set 2 Not Supported")});
    }
    EXPECT_EQ(engine.CIFCategories(), QStringList({"Fakes"})) << "an unknown set changes nothing";

    engine.CIFSetEffectsSet(0);
    EXPECT_EQ(engine.CIFFilterCategoriesCount(), 3);
}

TEST(EngineSetsTest, FlatIndexWithSeparatorRows)
{
    TestEngine test;
    const CIFMain& engine = test.engine;
    // 42 entries and one separator row before each category except the first, thus two more.
    EXPECT_EQ(engine.CIFFilterCountBySkipCategory(), 44);

    // At most one of the two pointers is set. With both null, the row lies outside the list.
    struct Row {
        qsizetype row;
        const char* identifier;   // null: no entry at that row
        const char* categoryAfter; // the category a separator row introduces
    };
    // Row 0 holds A, 1 is a separator, 2 to 10 hold B0 to B8, 11 is a separator, 12 is the group,
    // 13 to 42 hold C1 to C30, and 43 holds the second A. Rows 44 and -1 lie just beyond either
    // end.
    const Row rows[] = {
        {0, "A", nullptr},  {1, nullptr, "Two"}, {2, "B0", nullptr},        {10, "B8", nullptr},
        {11, nullptr, "Three"}, {12, "Group", nullptr}, {43, "A", nullptr}, {44, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    const QStringList identifiers = engine.CIFAllFilterIdentifiers();
    ASSERT_EQ(identifiers.size(), 44);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        // With false, separator rows count as rows: row 1 is then a separator, whereas with true
        // it is B0.
        const QString identifier = engine.CIFFilterIdentifierAtIndexSkipCategories(r.row, false);
        const QString category = engine.CIFCategoryNameWithinFilterNameAtIndex(r.row);
        if (r.identifier) {
            EXPECT_EQ(identifier, QString::fromLatin1(r.identifier));
            EXPECT_EQ(identifiers.at(r.row), identifier) << "an identifier's position is its row";
            EXPECT_FALSE(engine.CIFFilterNameAtIndexSkipCategories(r.row, false).isNull());
            EXPECT_TRUE(category.isNull());
        } else {
            EXPECT_TRUE(identifier.isNull());
            EXPECT_TRUE(engine.CIFFilterNameAtIndexSkipCategories(r.row, false).isNull());
            EXPECT_FALSE(engine.CIFFilterDescAtIndex(r.row, false));
            EXPECT_EQ(category, r.categoryAfter ? QString::fromLatin1(r.categoryAfter) : QString());
            // Besides choosing the separator rows, this keeps 44 and -1 away from at(), which
            // needs a valid index.
            if (r.categoryAfter) {
                EXPECT_EQ(identifiers.at(r.row), toolbarSeparatorItemIdentifier);
            }
        }
    }
    // Skipping the separators, the rows run straight on.
    EXPECT_EQ(engine.CIFFilterNameAtIndexSkipCategories(1, true), QStringLiteral("Beta 0"));
    // The same last entry as row 43 above, two lower because both separators are gone; 42 is
    // therefore the first row past the end.
    EXPECT_EQ(engine.CIFFilterIdentifierAtIndexSkipCategories(41, true), QStringLiteral("A"));
    EXPECT_TRUE(engine.CIFFilterIdentifierAtIndexSkipCategories(42, true).isNull());
    const auto desc = engine.CIFFilterDescAtIndex(2, false);
    ASSERT_TRUE(desc);
    // The description gives the display name and the category, but not the identifier.
    EXPECT_EQ(*desc, (QVariantMap{{"filterName", "Beta 0"}, {"filterCategory", "Two"}}));

    // By category and entry.
    EXPECT_EQ(engine.CIFFilterCountForCategoryAtIndex(2), 32);
    // The entry's index comes first and the category's second: (3, 1) is the fourth entry of
    // "Two".
    EXPECT_EQ(engine.CIFFilterNameAtIndexForCategoryIndex(3, 1), QStringLiteral("Beta 3"));
    EXPECT_EQ(engine.CIFFilterIdentifierAtIndexForCategoryIndex(0, 2), QStringLiteral("Group"));
    EXPECT_EQ(engine.CIFCategoryNameAtIndex(1), QStringLiteral("Two"));

    // One category: no separator rows.
    CIFMain single({filterSet().at(1)}, {}, std::make_unique<FakeGeneratorFactory>());
    EXPECT_EQ(single.CIFFilterCountBySkipCategory(), 9);
    for (qsizetype row = 0; row < 9; ++row)
        EXPECT_TRUE(single.CIFCategoryNameWithinFilterNameAtIndex(row).isNull());
}

TEST(EngineSetsTest, GroupsAndTheirMembers)
{
    TestEngine test;
    const CIFMain& engine = test.engine;
    // The group entry is found at the top level, its members only with groups searched.
    ASSERT_TRUE(engine.CIFDescriptorForFilterName(QStringLiteral("Group")));
    EXPECT_TRUE(engine.CIFDescriptorForFilterName(QStringLiteral("Group"))->contains(CIFKey::groupTag));
    EXPECT_FALSE(engine.CIFDescriptorForFilterName(QStringLiteral("M2")));
    // The search with groups finds members and plain entries but not the group's own identifier,
    // so a caller that accepts either has to ask both ways.
    EXPECT_FALSE(engine.CIFDescriptorForFilterNameWithGroups(QStringLiteral("Group")));
    const auto member = engine.CIFDescriptorForFilterNameWithGroups(QStringLiteral("M2"));
    ASSERT_TRUE(member);
    EXPECT_EQ(member->value(CIFKey::filterName).toString(), QStringLiteral("Member 2"));
    EXPECT_EQ(engine.CIFDescriptorForFilterNameWithGroups(QStringLiteral("C4"))->value(CIFKey::filterName),
              QStringLiteral("Gamma 4"));

    // Only a group's identifier gives a list, with the members in catalogue order; plain filters
    // and members give none.
    const auto members = engine.CIFFiltersDescriptorForGroup(QStringLiteral("Group"));
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 2);
    EXPECT_EQ(members->at(0).toMap().value(CIFKey::filterIdentifier).toString(), QStringLiteral("M1"));
    EXPECT_FALSE(engine.CIFFiltersDescriptorForGroup(QStringLiteral("C3"))) << "a plain filter is no group";
    EXPECT_FALSE(engine.CIFFiltersDescriptorForGroup(QStringLiteral("M1")));

    EXPECT_EQ(engine.CIFFilterNameForID(QStringLiteral("Group")), QStringLiteral("Blurs"));
    // Names are looked up among top-level entries, so a member has no name here although its
    // descriptor can be found with groups searched.
    EXPECT_TRUE(engine.CIFFilterNameForID(QStringLiteral("M1")).isNull());
    // A repeated identifier: its first occurrence.
    EXPECT_EQ(engine.CIFFilterNameForID(QStringLiteral("A")), QStringLiteral("Alpha"));
    EXPECT_EQ(engine.CIFDescriptorForFilterName(QStringLiteral("A"))->value(CIFKey::filterName),
              QStringLiteral("Alpha"));
    EXPECT_TRUE(engine.CIFFilterNameForID(QStringLiteral("Nothing")).isNull());
}

TEST(EngineSetsTest, EffectQueriesByKind)
{
    TestEngine test;
    CIFMain& engine = test.engine;
    // "Crop", a group identifier and an unknown name are no effects.
    for (const QString& name : {QStringLiteral("Crop"), QStringLiteral("Group"), QStringLiteral("CINothing")}) {
        EXPECT_FALSE(engine.CIFQueryInputKeysForFilter(name)) << name.toStdString();
        EXPECT_FALSE(engine.CIFQueryOutputKeysForFilter(name));
        EXPECT_FALSE(engine.CIFQueryAttributesForFilter(name));
    }
    // The fake would refuse these names as well, so the empty answers alone prove little. Its
    // empty call list shows that the engine stopped them itself.
    EXPECT_TRUE(test.generators->calls.isEmpty()) << "only generator names reach the generator side";

    // A filter: its inputs in order, its output, its attributes with their platform keys.
    EXPECT_EQ(*engine.CIFQueryInputKeysForFilter(QStringLiteral("CICrop")),
              QStringList({"inputImage", "inputRectangle"}));
    EXPECT_EQ(*engine.CIFQueryOutputKeysForFilter(QStringLiteral("CICrop")), QStringList{"outputImage"});
    const auto attributes = engine.CIFQueryAttributesForFilter(QStringLiteral("CICrop"));
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->value(QStringLiteral("CIAttributeFilterName")).toString(), QStringLiteral("CICrop"));
    EXPECT_EQ(attributes->value(QStringLiteral("inputRectangle")).toMap().value("CIAttributeType").toString(),
              QStringLiteral("CIAttributeTypeRectangle"));

    // A generator: asked of the generator side, whatever the current set.
    EXPECT_EQ(*engine.CIFQueryInputKeysForFilter(QStringLiteral("GLIF_Fake")), QStringList{"GLIFSize"});
    EXPECT_TRUE(engine.CIFQueryAttributesForFilter(QStringLiteral("GLIF_Fake")));
    // The name has the form of a generator's, so the question is passed on, and the refusal comes
    // from the factory. The call list below therefore includes it.
    EXPECT_FALSE(engine.CIFQueryOutputKeysForFilter(QStringLiteral("GLIF_Missing")));
    EXPECT_EQ(test.generators->calls,
              QStringList({"inputKeys GLIF_Fake", "attributes GLIF_Fake", "outputKeys GLIF_Missing"}));
}

TEST(EngineSetsTest, GeneratorRunsGoToTheGeneratorSide)
{
    TestEngine test;
    CIFMain& engine = test.engine;
    const PicturePtr layer = engine.CIFGenerateLayer(QStringLiteral("GLIF_Fake"), {}, QSizeF(300.9, 200.2));
    ASSERT_TRUE(layer);
    EXPECT_FALSE(engine.CIFGenerateLayer(QStringLiteral("GLIF_Fake"), {}, PicturePtr()));
    EXPECT_TRUE(engine.CIFGenerateLayer(QStringLiteral("GLIF_Fake"), {}, filledPicture(QSize(8, 6))));
    // The size arrives with its fractions, so the engine does not round it. The call with a null
    // picture left no trace: it was turned down before reaching the generator side.
    EXPECT_EQ(test.generators->calls,
              QStringList({"generate GLIF_Fake 300.9x200.2", "generate GLIF_Fake like 8x6"}));
}

TEST(EngineSetsTest, TheProgramsEngine)
{
    // Made without arguments, this engine brings its own catalogues and generators in place of the
    // small ones used above.
    CIFMain engine;
    EXPECT_EQ(engine.CIFCopyrightString(), QStringLiteral("Core Image Filter PlugIn"));
    // Nothing has been run yet, so there is no output to give.
    EXPECT_FALSE(engine.CIFOutputImage());
    // A name without a translation comes back as it is.
    EXPECT_EQ(engine.localizedString(QStringLiteral("No Such Catalogue Name")), QStringLiteral("No Such Catalogue Name"));

    // Set 1 is the generator catalogue, and its generators run.
    engine.CIFSetEffectsSet(1);
    EXPECT_EQ(engine.CIFFilterCountBySkipCategory(), 24);
    // Row 3 is the first separator, so the first category fills rows 0 to 2.
    EXPECT_EQ(engine.CIFCategoryNameWithinFilterNameAtIndex(3), QStringLiteral("Science"));
    const auto keys = engine.CIFQueryInputKeysForFilter(QStringLiteral("GLIF_Plasma"));
    ASSERT_TRUE(keys);
    EXPECT_TRUE(keys->contains(QStringLiteral("GLIFColorRangeMin")));
    const PicturePtr plasma = engine.CIFGenerateLayer(QStringLiteral("GLIF_Plasma"), {}, QSizeF(30.7, 20.2));
    ASSERT_TRUE(plasma);
    // The size is cut down to whole points and not rounded, as 30.7 would otherwise give 31.
    EXPECT_EQ(plasma->size(), QSizeF(30, 20));
}

} // namespace
