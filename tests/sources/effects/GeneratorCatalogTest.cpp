/*
 * Checks the set of generator descriptors that GeneratorCatalog builds and the CatalogIndex
 * functions that read it. No state is shared: each test builds its own set, either from the
 * catalogue with a translation function or, in the last test, from the support code's filterSet().
 * The set is then read in three ways: by item and category, by flat row with or without separator
 * rows, and by identifier. The expected numbers hang together, so adding a generator shifts the
 * counts, the row table and the totals at once.
 */
#include "CatalogIndex.h"
#include "CatalogKeys.h"
#include "EffectsTestSupport.h"
#include "GLIFGeneratorClasses.h"
#include "GeneratorCatalog.h"

#include <gtest/gtest.h>

namespace {

// Returning the key itself makes the stored names equal to the keys, so the tests can compare them
// with literals.
QString untranslated(const QString& key)
{
    return key;
}

QVariantList generators()
{
    return GeneratorCatalog::initGLIFList(&untranslated);
}

TEST(GeneratorCatalogTest, FiveCategoriesOfTwentyGenerators)
{
    const QVariantList set = generators();
    // The order counts as well as the names, since the category indices and the row numbers in the
    // tests below rest on it.
    EXPECT_EQ(CatalogIndex::categories(set),
              QStringList({"Other", "Science", "Lines & Fields", "Gradient", "Laying"}));
    EXPECT_EQ(CatalogIndex::filterCount(set), 20);
    // These add up to the total checked above: 3 + 5 + 6 + 3 + 3 = 20. They also bound the
    // descriptor loop below.
    const qsizetype counts[] = {3, 5, 6, 3, 3};
    for (qsizetype k = 0; k < 5; ++k)
        EXPECT_EQ(CatalogIndex::filterCountForCategoryAtIndex(set, k), counts[k]);
    EXPECT_EQ(CatalogIndex::filterNameAt(set, 0, 0), QStringLiteral("Gathering"));
    EXPECT_EQ(CatalogIndex::filterIdentifierAt(set, 2, 4), QStringLiteral("GLIF_Cafel"));
    EXPECT_EQ(CatalogIndex::filterIconAt(set, 0, 0), QStringLiteral("GLIF_StarFieldIcon"));
    // Both look-ups run out of range and must give a null string: the categories at 3 and 4 hold
    // three entries each, and the last category index is 4.
    EXPECT_TRUE(CatalogIndex::filterNameAt(set, 3, 4).isNull());
    EXPECT_TRUE(CatalogIndex::filterNameAt(set, 0, 5).isNull());

    // Every descriptor has the same ten keys and the common values.
    for (qsizetype k = 0; k < 5; ++k)
        for (qsizetype i = 0; i < counts[k]; ++i) {
            // The item index comes first, then the category's. The result is dereferenced
            // unchecked, so counts must not go beyond the real category sizes.
            const QVariantMap descriptor = *CatalogIndex::entryAt(set, i, k);
            EXPECT_EQ(descriptor.size(), 10);
            EXPECT_TRUE(descriptor.value(CIFKey::filterIdentifier).toString().startsWith(QStringLiteral("GLIF_")));
            EXPECT_EQ(descriptor.value(CIFKey::filterDefValue1).toInt(), 0);
            EXPECT_EQ(descriptor.value(CIFKey::filterMaxValue).toInt(), 500);
            EXPECT_EQ(descriptor.value(CIFKey::filterStyle).toInt(), 0);
            // Only the presence of these two keys is checked for each descriptor; Plasma's values
            // are checked below.
            EXPECT_TRUE(descriptor.contains(CIFKey::tag));
            EXPECT_TRUE(descriptor.contains(CIFKey::bits));
        }

    // Plasma: the colour-gradient controls, no background colour, the generate buttons shown.
    const auto plasma = CatalogIndex::descriptorForFilterName(set, QStringLiteral("GLIF_Plasma"));
    ASSERT_TRUE(plasma);
    EXPECT_EQ(plasma->value(CIFKey::tag).toInt(), 1);
    EXPECT_EQ(plasma->value(CIFKey::bits).toInt(), 2);
    EXPECT_EQ(plasma->value(CIFKey::filterName).toString(), QStringLiteral("Plasma"));
    // The shown name cannot be derived from the identifier, so it has to come out of the
    // descriptor.
    EXPECT_EQ(CatalogIndex::filterNameForID(set, QStringLiteral("GLIF_RadialPlasma")),
              QStringLiteral("Radial Distortion"));
    EXPECT_FALSE(CatalogIndex::descriptorForFilterName(set, QStringLiteral("GLIF_Nothing")));
}

TEST(GeneratorCatalogTest, FlatIndexWithSeparatorRows)
{
    const QVariantList set = generators();
    // One separator stands between neighbouring categories, so five categories add four rows: 20 +
    // 4 = 24.
    EXPECT_EQ(CatalogIndex::filterCountBySkipCategory(set), 24);
    struct Row {
        qsizetype row;
        const char* name;             // null: a separator row
        const char* categoryAfter;    // the category a separator row introduces
    };
    // Worked out from the counts: rows 0 to 2 are the first category, 3 its separator, 4 to 8 the
    // second, 9 a separator, 10 to 15 the third, and so on up to 23. Rows 24 and -1 lie just
    // outside on either side, so both of their pointers are null.
    const Row rows[] = {
        {0, "Gathering", nullptr},        {2, "Spinning Polygons", nullptr},
        {3, nullptr, "Science"},          {4, "Atoms", nullptr},
        {8, "Star Dust", nullptr},        {9, nullptr, "Lines & Fields"},
        {10, "Color Bars", nullptr},      {15, "Flying Lines", nullptr},
        {16, nullptr, "Gradient"},        {17, "Spiral", nullptr},
        {19, "Sand-Glass", nullptr},      {20, nullptr, "Laying"},
        {21, "Bricks", nullptr},          {23, "Rags", nullptr},
        {24, nullptr, nullptr},           {-1, nullptr, nullptr},
    };
    const QStringList identifiers = CatalogIndex::allFilterIdentifiers(set);
    // Stops the test here if the list is short, because the loop indexes it by row.
    ASSERT_EQ(identifiers.size(), 24);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        const QString name = CatalogIndex::filterNameAtRow(set, r.row, false);
        if (r.name) {
            EXPECT_EQ(name, QString::fromUtf8(r.name));
            EXPECT_EQ(identifiers.at(r.row), CatalogIndex::filterIdentifierAtRow(set, r.row, false));
            EXPECT_TRUE(CatalogIndex::categoryNameWithinFilterNameAtRow(set, r.row).isNull());
        } else {
            EXPECT_TRUE(name.isNull());
            EXPECT_TRUE(CatalogIndex::filterIdentifierAtRow(set, r.row, false).isNull());
            EXPECT_FALSE(CatalogIndex::filterDescAtRow(set, r.row, false));
            // Skipped for rows 24 and -1, which have no element in identifiers; a real separator
            // row is told apart from them by the category it introduces.
            if (r.categoryAfter) {
                EXPECT_EQ(identifiers.at(r.row), toolbarSeparatorItemIdentifier);
                EXPECT_EQ(CatalogIndex::categoryNameWithinFilterNameAtRow(set, r.row), QString::fromUtf8(r.categoryAfter));
            }
        }
    }
    // Without separators the rows run straight on.
    EXPECT_EQ(CatalogIndex::filterNameAtRow(set, 3, true), QStringLiteral("Atoms"));
    // Twenty entries without separators end at row 19, so 20 is already out of range. With
    // separators the same entry sits at row 23.
    EXPECT_EQ(CatalogIndex::filterNameAtRow(set, 19, true), QStringLiteral("Rags"));
    EXPECT_TRUE(CatalogIndex::filterNameAtRow(set, 20, true).isNull());
    // Separator row 3 pushes this entry to row 4. Its description also carries the category, which
    // a caller holding only a row could not tell.
    const auto desc = CatalogIndex::filterDescAtRow(set, 4, false);
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->value(CIFKey::descFilterName).toString(), QStringLiteral("Atoms"));
    EXPECT_EQ(desc->value(CIFKey::descFilterCategory).toString(), QStringLiteral("Science"));
}

TEST(GeneratorCatalogTest, NamesAreStoredTranslated)
{
    // Translates one category and one filter name and passes the other keys through, so the checks
    // can tell translated entries from untouched ones.
    const QVariantList set = GeneratorCatalog::initGLIFList([](const QString& key) {
        if (key == QLatin1String("Other"))
            return QStringLiteral("Sonstige");
        if (key == QLatin1String("Plasma"))
            return QStringLiteral("Plasma (de)");
        return key;
    });
    EXPECT_EQ(CatalogIndex::categoryNameAtIndex(set, 0), QStringLiteral("Sonstige"));
    // Identifiers stay as they are: the look-up still goes by "GLIF_Plasma" and only the name it
    // returns has changed.
    EXPECT_EQ(CatalogIndex::filterNameForID(set, QStringLiteral("GLIF_Plasma")), QStringLiteral("Plasma (de)"));
    EXPECT_EQ(CatalogIndex::categoryNameWithinFilterNameAtRow(set, 3), QStringLiteral("Science"));
}

TEST(GeneratorCatalogTest, EveryGeneratorClassHasAnEntry)
{
    const QVariantList set = generators();
    // Runs from the classes to the catalogue, so a class added without a descriptor fails here.
    // The second check makes sure that the object made for a name reports that same name.
    for (const QString& name : GLIFGeneratorClasses::names()) {
        EXPECT_TRUE(CatalogIndex::descriptorForFilterName(set, name)) << name.toStdString();
        EXPECT_EQ(GLIFGeneratorClasses::make(name)->className(), name);
    }
}

// The walk of any set: categories of 1, 9 and 32 entries, with a group and a repeated
// identifier.
TEST(CatalogIndexTest, RowsGroupsAndFirstMatches)
{
    const QVariantList set = effectstest::filterSet();

    // 1 + 9 + 32 entries and two separators make 44 rows: entry 0, separator 1, entries 2 to 10,
    // separator 11, entries 12 to 43.
    EXPECT_EQ(CatalogIndex::filterCountBySkipCategory(set), 44);
    EXPECT_EQ(CatalogIndex::filterNameAtRow(set, 0, false), QStringLiteral("Alpha"));
    EXPECT_TRUE(CatalogIndex::filterNameAtRow(set, 1, false).isNull());
    EXPECT_EQ(CatalogIndex::categoryNameWithinFilterNameAtRow(set, 1), QStringLiteral("Two"));
    EXPECT_EQ(CatalogIndex::filterNameAtRow(set, 10, false), QStringLiteral("Beta 8"));
    EXPECT_EQ(CatalogIndex::categoryNameWithinFilterNameAtRow(set, 11), QStringLiteral("Three"));
    EXPECT_EQ(CatalogIndex::filterNameAtRow(set, 43, false), QStringLiteral("Alpha again"));
    EXPECT_TRUE(CatalogIndex::categoryNameWithinFilterNameAtRow(set, 43).isNull());
    EXPECT_EQ(CatalogIndex::filterNameAtRow(set, 1, true), QStringLiteral("Beta 0"));

    // The first occurrence of a repeated identifier wins.
    EXPECT_EQ(CatalogIndex::filterNameForID(set, QStringLiteral("A")), QStringLiteral("Alpha"));
    // Groups: the entry itself at the top level, its members only with groups searched.
    EXPECT_EQ(CatalogIndex::filterNameForID(set, QStringLiteral("Group")), QStringLiteral("Blurs"));
    EXPECT_TRUE(CatalogIndex::filterNameForID(set, QStringLiteral("M2")).isNull());
    EXPECT_FALSE(CatalogIndex::descriptorForFilterName(set, QStringLiteral("M2")));
    EXPECT_EQ(CatalogIndex::descriptorForFilterNameWithGroups(set, QStringLiteral("M2"))->value(CIFKey::filterName),
              QStringLiteral("Member 2"));
    EXPECT_TRUE(CatalogIndex::descriptorForFilterName(set, QStringLiteral("Group")));
    // The search with groups looks at the members and does not return the group entry itself, the
    // reverse of the plain search above.
    EXPECT_FALSE(CatalogIndex::descriptorForFilterNameWithGroups(set, QStringLiteral("Group")));
    EXPECT_EQ(CatalogIndex::filtersDescriptorForGroup(set, QStringLiteral("Group"))->size(), 2);
    EXPECT_FALSE(CatalogIndex::filtersDescriptorForGroup(set, QStringLiteral("C3")));

    // One category: no separator rows.
    const QVariantList single{set.at(1)};
    EXPECT_EQ(CatalogIndex::filterCountBySkipCategory(single), 9);
    EXPECT_EQ(CatalogIndex::filterNameAtRow(single, 8, false), QStringLiteral("Beta 8"));
    // There is one separator fewer than there are categories, but an empty set must still count 0
    // rows and not -1.
    EXPECT_EQ(CatalogIndex::filterCountBySkipCategory(QVariantList()), 0);
}

} // namespace
