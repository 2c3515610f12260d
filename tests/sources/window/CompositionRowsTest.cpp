// The outline's rows for compositions: categories in their order with their compositions
// beneath, titled from their records.
#include "WindowTestSupport.h"

#include "EffectListRoles.h"
#include "EffectOutlineModel.h"
#include "GeneratorListModel.h"
#include "QuartzCompositionList.h"

#include <gtest/gtest.h>

using namespace windowtest;

namespace {

TEST(CompositionRowsTest, CategoriesHoldTheirCompositionsTitledFromTheirRecords)
{
    CountingEngine engine;
    QuartzCompositionList compositions;
    const QuartzCompositionRecord blur { QStringLiteral("Blur"), QStringLiteral("/blur"),
        QStringLiteral("Stylize"), nullptr };
    const QuartzCompositionRecord twirl { QStringLiteral("Twirl"), QStringLiteral("/twirl"),
        QStringLiteral("Distortion"), nullptr };
    compositions.allQuartzCategories = { QStringLiteral("Stylize"), QStringLiteral("Distortion") };
    compositions.compositionGroupFilters.insert(QStringLiteral("Stylize"), { blur });
    compositions.compositionGroupFilters.insert(QStringLiteral("Distortion"), { twirl });
    compositions.plainCompositionFilters = { blur, twirl };

    EffectOutlineModel outline(engine, compositions);
    outline.setKind(photoEffectQuartzCompositions);
    ASSERT_EQ(outline.rowCount(), 2);
    const QModelIndex stylize = outline.index(0, 0);
    EXPECT_EQ(stylize.data().toString(), QStringLiteral("STYLIZE"));
    EXPECT_TRUE(stylize.data(EffectListRoles::IsSeparator).toBool());
    EXPECT_FALSE(outline.flags(stylize) & Qt::ItemIsSelectable);
    ASSERT_EQ(outline.rowCount(stylize), 1);
    const QModelIndex first = outline.index(0, 0, stylize);
    EXPECT_EQ(first.data(EffectListRoles::Item).toString(), QStringLiteral("/blur"));
    EXPECT_EQ(first.data().toString(), QStringLiteral("Blur"));
    EXPECT_TRUE(outline.flags(first) & Qt::ItemIsSelectable);
    EXPECT_EQ(outline.indexOfItem(QStringLiteral("/twirl")), outline.index(0, 0, outline.index(1, 0)));

    // The flat list holds every composition once; back on the filters the outline follows
    // the catalogue again.
    GeneratorListModel flat(engine, compositions);
    flat.setKind(photoEffectQuartzCompositions);
    EXPECT_EQ(flat.rowCount(), 2);
    EXPECT_EQ(flat.identifierAtRow(1), QStringLiteral("/twirl"));
    outline.setKind(photoEffectFilters);
    EXPECT_EQ(outline.index(0, 0).data(EffectListRoles::Item).toString(), QStringLiteral("Crop"));
}

} // namespace
