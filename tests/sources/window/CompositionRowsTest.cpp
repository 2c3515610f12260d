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

// The list is filled by hand with null compositions, because the row titles, identifiers and flags
// checked here come from the records alone. The outline is then asked as a view would ask it,
// first for its top-level rows and then for the children of one category.
TEST(CompositionRowsTest, CategoriesHoldTheirCompositionsTitledFromTheirRecords)
{
    CountingEngine engine;
    QuartzCompositionList compositions;
    const QuartzCompositionRecord blur { QStringLiteral("Blur"), QStringLiteral("/blur"),
        QStringLiteral("Stylize"), nullptr };
    const QuartzCompositionRecord twirl { QStringLiteral("Twirl"), QStringLiteral("/twirl"),
        QStringLiteral("Distortion"), nullptr };
    // Stylize stands before Distortion on purpose: the order of this list decides the order of the
    // top rows, so an outline that sorted its categories by name would fail the check on row 0.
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
    // A lookup by identifier must find a row beneath its category, here row 0 under the category
    // at row 1, not only rows at the top level.
    EXPECT_EQ(outline.indexOfItem(QStringLiteral("/twirl")), outline.index(0, 0, outline.index(1, 0)));

    // The flat list holds every composition once; back on the filters the outline follows
    // the catalogue again.
    GeneratorListModel flat(engine, compositions);
    flat.setKind(photoEffectQuartzCompositions);
    EXPECT_EQ(flat.rowCount(), 2);
    // Without category rows in between, the second composition stands at row 1 here, where the
    // outline has it at row 0 of its own category.
    EXPECT_EQ(flat.identifierAtRow(1), QStringLiteral("/twirl"));
    outline.setKind(photoEffectFilters);
    EXPECT_EQ(outline.index(0, 0).data(EffectListRoles::Item).toString(), QStringLiteral("Crop"));
}

} // namespace

namespace {

// The badge depends on the composition's inputs, so real compositions are parsed here: one with
// both centre inputs, one with only X, and one with neither.
TEST(CompositionRowsTest, CompositionsWithACentreCarryThePointBadge)
{
    // The ports text is pasted into the inputs array straight after the picture input, so it must
    // be empty or begin with a comma to keep the JSON valid.
    const auto composition = [](const char* identifier, const char* ports) {
        const QByteArray text = QByteArray(R"({"format":1,"id":")") + identifier
            + R"(","protocols":["image-filter"],"inputs":[{"key":"_protocolInput_Image","type":"image"})" + ports
            + R"(],"nodes":[{"id":"i","filter":"CIColorInvert","set":{"inputImage":"$_protocolInput_Image"}}],"output":"i"})";
        QString error;
        const QCCompositionPtr made = QCComposition::compositionWithData(text, QStringLiteral("test"), &error);
        EXPECT_TRUE(made) << error.toStdString();
        return made;
    };
    const char* centre = R"(,{"key":"_protocolInput_X","type":"number"},{"key":"_protocolInput_Y","type":"number"})";
    const char* half = R"(,{"key":"_protocolInput_X","type":"number"})";
    CountingEngine engine;
    QuartzCompositionList compositions;
    buildQuartzCompositionList(compositions,
        QList<QCCompositionPtr> { composition("/pinch", centre), composition("/one", half), composition("/blur", "") });
    EffectOutlineModel outline(engine, compositions);
    outline.setKind(photoEffectQuartzCompositions);
    const auto badge = [&](const char* item) {
        // The lookup gives an index in the first column, while the badge is read from the second
        // column of the same row.
        return outline.indexOfItem(QString::fromLatin1(item)).siblingAtColumn(1).data(EffectListRoles::Badge);
    };
    EXPECT_EQ(badge("/pinch"), QStringLiteral("small_pricel"));
    EXPECT_EQ(badge("/one"), QString(QLatin1String("")));
    EXPECT_EQ(badge("/blur"), QString(QLatin1String("")));
    // A composition without a centre answers with an empty string, but a category row answers with
    // no value at all.
    EXPECT_FALSE(outline.index(0, 1).data(EffectListRoles::Badge).isValid()); // a category
}

} // namespace
