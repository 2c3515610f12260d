// The effect lists: their rows, which rows can be chosen, what choosing does, and that only
// the user's own selections run an effect.
#include "WindowTestSupport.h"

#include "CEFiltersTableView.h"
#include "CWizardTypeTableView.h"
#include "EffectListRoles.h"
#include "EffectOutlineModel.h"
#include "GeneratorListModel.h"
#include "ui_Document.h"

#include "foundation/UndoManager.h"

#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Drives the outline of filters and the flat list of generators with simulated mouse and key
// input, then reads the chosen filter, group and pages back from the controller. Input goes to a
// list's viewport or the list itself, the selection changes, and the controller, set as the
// outline's delegate, acts on it. The engine's filterRuns counter shows whether an effect ran.
// SetUp has to show the window and wait for its exposure before row rectangles are used for
// clicks. Two tests detach the delegate while they change the selection from code, and attach it
// again before the step under test.
class EffectListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TestWindow>(environment);
        outline = window->controller->tableView();
        window->controller->window()->resize(1100, 800);
        window->controller->window()->show();
        // A fatal failure in SetUp keeps the test body from running, so no clicks are sent to a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->controller->window()));
    }

    // Looks the item up in the first window's model. The index is valid for that window's outline
    // alone; another window needs a lookup in its own model.
    QModelIndex rowOf(const QString& item) const
    {
        return window->controller->outlineModel().indexOfItem(item);
    }

    // A click in the middle of a row of the outline, as the user makes it.
    void clickRow(const QModelIndex& index, int x = -1)
    {
        // Scrolling comes before the rectangle is read, because it moves the row; a row out of
        // view would give a point outside the viewport.
        outline->scrollTo(index);
        const QRect rect = outline->visualRect(index);
        // A negative x means the row's centre, while zero or more is a viewport coordinate, which
        // lets a test click left of the row's own rectangle.
        const QPoint at(x >= 0 ? x : rect.center().x(), rect.center().y());
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // The same scroll-then-click order as clickRow, but a plain row number is enough because this
    // list has no nesting. Separators count as rows.
    void clickGeneratorRow(int row)
    {
        CEFiltersTableView* list = window->controller->GLIFTableView();
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
    }

    // Must stay above the window, which is built from it and has to be destroyed first.
    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
    // Points at a widget reached through the window's controller; SetUp assigns it again for each
    // test.
    CWizardTypeTableView* outline = nullptr;
};

TEST_F(EffectListsTest, OutlineRowsAreCategoriesWithEntriesAndBadges)
{
    const EffectOutlineModel& model = window->controller->outlineModel();
    ASSERT_EQ(model.rowCount(), 3);
    // "Crop" is a row of its own that stands for the crop tool.
    const QModelIndex crop = model.index(0, 0);
    EXPECT_EQ(crop.data(EffectListRoles::Item).toString(), QStringLiteral("Crop"));
    EXPECT_EQ(model.rowCount(crop), 0);
    EXPECT_FALSE(crop.data(EffectListRoles::IsSeparator).toBool());
    EXPECT_EQ(crop.data().toString(), QStringLiteral("Crop"));
    // The badge belongs to column 1, while the title and item are read from column 0.
    EXPECT_EQ(model.index(0, 1).data(EffectListRoles::Badge).toString(), QStringLiteral("small_crop"));
    EXPECT_TRUE(model.flags(crop) & Qt::ItemIsSelectable);

    // Other categories are bands titled in capitals, with entries below; a group is one entry.
    const QModelIndex color = model.index(1, 0);
    EXPECT_TRUE(color.data(EffectListRoles::IsSeparator).toBool());
    EXPECT_EQ(color.data().toString(), QStringLiteral("COLOR"));
    // A band has no badge value at all, whereas an entry without a picture has a valid but empty
    // string. The loop below checks that other half of the distinction.
    EXPECT_FALSE(model.index(1, 1).data(EffectListRoles::Badge).isValid());
    EXPECT_FALSE(model.flags(color) & Qt::ItemIsSelectable);
    // The category has five entries; the table below covers the first four.
    ASSERT_EQ(model.rowCount(color), 5);

    // An expected entry under the category. An empty badge here means an empty string, not a
    // missing value.
    struct Case {
        int row;
        const char* item;
        const char* title;
        const char* badge;
    };
    const Case cases[] = {
        { 0, "CIColorInvert", "Color Invert", "" },
        { 1, "Tones", "Tones", "" },
        { 2, "CIVignette", "Vignette", "small_pricel" },
        { 3, "LMTestWindowPoints", "Points", "small_squaredot" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QModelIndex index = model.index(c.row, 0, color);
        EXPECT_EQ(index.data(EffectListRoles::Item).toString(), QLatin1String(c.item));
        EXPECT_EQ(index.data().toString(), QLatin1String(c.title));
        EXPECT_FALSE(index.data(EffectListRoles::IsSeparator).toBool());
        const QVariant badge = model.index(c.row, 1, color).data(EffectListRoles::Badge);
        ASSERT_TRUE(badge.isValid());
        EXPECT_EQ(badge.toString(), QLatin1String(c.badge));
    }
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, EffectListRoles::ColumnIdentifier).toString(),
        QStringLiteral("title"));
}

TEST_F(EffectListsTest, GeneratorListHasSeparatorRowsThatCannotBeChosen)
{
    window->controller->includeGenerators();
    const GeneratorListModel& model = window->controller->generatorModel();
    CEFiltersTableView* list = window->controller->GLIFTableView();
    // "Science": Plasma; separator "GRADIENT"; Radial Distortion, Nowhere.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Plasma"));
    // Three generators and one separator make the four rows, so the separator takes a number of
    // its own and the generator after it is row 2, not row 1.
    EXPECT_FALSE(model.isSeparatorRow(0));
    EXPECT_TRUE(model.isSeparatorRow(1));
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("GRADIENT"));
    EXPECT_TRUE(model.index(1, 0).data(EffectListRoles::IsSeparator).toBool());
    EXPECT_FALSE(model.index(1, 1).data(EffectListRoles::Badge).isValid());
    EXPECT_TRUE(model.index(2, 1).data(EffectListRoles::Badge).isValid());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, EffectListRoles::ColumnIdentifier).toString(),
        QStringLiteral("mark"));

    // The side opens on its first generator; a click on the separator chooses nothing.
    EXPECT_EQ(list->selectedRow(), 0);
    EXPECT_EQ(window->controller->filterName(), QStringLiteral("GLIF_Plasma"));
    // Row 0 is already chosen, so both the selection and the filter name must survive this click
    // unchanged.
    clickGeneratorRow(1);
    EXPECT_EQ(list->selectedRow(), 0);
    EXPECT_EQ(window->controller->filterName(), QStringLiteral("GLIF_Plasma"));
    // Asks the controller directly as well, so the refusal is checked apart from how the list
    // handles a click.
    EXPECT_FALSE(window->controller->tableViewShouldSelectRow(list, 1));
}

TEST_F(EffectListsTest, GeneratorChoiceShowsItsPagesAndForgetsTheUndoHistory)
{
    window->controller->includeGenerators();
    Ui::Document& ui = window->controller->ui();
    struct Case {
        int row;
        const char* page;
        const char* colorPage;
    };
    // The list opens on row 0, so that row comes last: each click then moves to a different row
    // and is a real change of selection. Row 3, "Nowhere", lands on the "dump" page instead of one
    // bearing its own name.
    const Case cases[] = {
        { 2, "GLIF_RadialPlasma", "color gradient" },
        { 3, "dump", "color scheme" },
        { 0, "GLIF_Plasma", "color scheme" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Registers a fresh step on each pass, otherwise canUndo() would already be false after
        // the first pass and prove nothing. The action is empty because it is never meant to run.
        window->document->undoManager()->registerUndo(window->document.get(), [] {});
        clickGeneratorRow(c.row);
        EXPECT_EQ(CEWindowController::selectedIdentifier(ui.GLIFControlsTabView), QLatin1String(c.page));
        EXPECT_EQ(
            CEWindowController::selectedIdentifier(ui.GLIFColorControlsTabView), QLatin1String(c.colorPage));
        EXPECT_FALSE(window->document->undoManager()->canUndo());
    }
}

TEST_F(EffectListsTest, GroupRowChoosesTheRememberedMemberElseTheFirst)
{
    // Nothing has been remembered for the group yet in this test, so its first member is expected.
    clickRow(rowOf(QStringLiteral("Tones")));
    EXPECT_EQ(window->controller->filterName(), QStringLiteral("CISepiaTone"));
    EXPECT_EQ(window->controller->groupName(), QStringLiteral("Tones"));

    // Leaves the group, so that the later click on "Tones" is a new selection and not a click on
    // the row already chosen.
    clickRow(rowOf(QStringLiteral("CIColorInvert")));
    EXPECT_TRUE(window->controller->groupName().isEmpty());
    // The remembered member is stored under the group's own name, with the filter's name under
    // groupFilterNameKey. CIColorMonochrome differs from the default CISepiaTone, so the next
    // click shows which of the two was used.
    window->controller->rememberParameters(QStringLiteral("Tones"),
        QVariantMap { { CEWindowController::groupFilterNameKey, QStringLiteral("CIColorMonochrome") } });
    clickRow(rowOf(QStringLiteral("Tones")));
    EXPECT_EQ(window->controller->filterName(), QStringLiteral("CIColorMonochrome"));
    EXPECT_EQ(window->controller->groupName(), QStringLiteral("Tones"));
}

TEST_F(EffectListsTest, CropRowChoosesTheCropTool)
{
    // Categories start open, so this click folds "Color" and chooses nothing; the effect checked
    // below comes from the Crop row alone.
    clickRow(rowOf(QStringLiteral("Color")));
    clickRow(rowOf(QStringLiteral("Crop")));
    EXPECT_EQ(window->controller->filterName(), QStringLiteral("Crop"));
    EXPECT_TRUE(window->controller->groupName().isEmpty());
    EXPECT_EQ(window->controller->editMode(), 0);
}

TEST_F(EffectListsTest, MouseClickTogglesACategoryAndSelectsNothing)
{
    const QModelIndex color = rowOf(QStringLiteral("Color"));
    // The expectations below alternate from an open category: closed, open, then closed again
    // after the click at the left.
    ASSERT_TRUE(outline->isExpanded(color));
    // May be an invalid index if nothing is selected; the comparisons hold in that case too. The
    // model does not change between the clicks, so a plain index is enough.
    const QModelIndex before = outline->selectedIndex();
    clickRow(color);
    EXPECT_FALSE(outline->isExpanded(color));
    EXPECT_EQ(outline->selectedIndex(), before);
    clickRow(color);
    EXPECT_TRUE(outline->isExpanded(color));
    // A click in the strip left of the row acts on the row.
    clickRow(color, 5);
    EXPECT_FALSE(outline->isExpanded(color));
    EXPECT_EQ(outline->selectedIndex(), before);
}

TEST_F(EffectListsTest, KeyboardOntoACategoryNeitherTogglesNorSelects)
{
    const QModelIndex color = rowOf(QStringLiteral("Color"));
    // Puts the keyboard position on row 0, directly above the "Color" category.
    clickRow(rowOf(QStringLiteral("Crop")));
    // Moves onto the category itself. The current row advances, but the filter stays "Crop"
    // because a category cannot be selected.
    QTest::keyClick(outline, Qt::Key_Down);
    EXPECT_TRUE(outline->isExpanded(color));
    EXPECT_EQ(window->controller->filterName(), QStringLiteral("Crop"));
    // Reaches the first entry below the category, which works only because the previous key left
    // it open.
    QTest::keyClick(outline, Qt::Key_Down);
    EXPECT_EQ(window->controller->filterName(), QStringLiteral("CIColorInvert"));
}

TEST_F(EffectListsTest, EachWindowTogglesOnItsOwnClick)
{
    // Shares the environment with the first window but has its own controller, outline and model.
    TestWindow second(environment);
    second.controller->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.controller->window()));
    CWizardTypeTableView* otherOutline = second.controller->tableView();
    const QModelIndex color = rowOf(QStringLiteral("Color"));
    // Taken from the second window's model, since an index from the first means nothing to the
    // other outline.
    const QModelIndex otherColor = second.controller->outlineModel().indexOfItem(QStringLiteral("Color"));
    clickRow(color);
    // Clicks directly because clickRow is tied to the first window's outline.
    QTest::mouseClick(otherOutline->viewport(), Qt::LeftButton, Qt::NoModifier,
        otherOutline->visualRect(otherColor).center());
    // Each outline received one click, so both categories must end closed; neither click may undo
    // or replace the other.
    EXPECT_FALSE(outline->isExpanded(color));
    EXPECT_FALSE(otherOutline->isExpanded(otherColor));
}

TEST_F(EffectListsTest, ProgramsOwnSelectionChangesNeverRunAnEffect)
{
    clickRow(rowOf(QStringLiteral("CIColorInvert")));
    const int runs = window->engine->filterRuns;
    // Shows that the counter does move for a user's click; without this, an unchanged count at the
    // end would prove nothing.
    ASSERT_GT(runs, 0);
    const QString chosen = window->controller->filterName();

    // Restoring a saved state with another row selected.
    outline->setDelegate(nullptr);
    // With the delegate detached, the controller does not hear of this change. The outline now
    // selects CIThermal while the controller still holds CIColorInvert, so the saved state
    // disagrees with the current effect.
    outline->selectIndex(rowOf(QStringLiteral("CIThermal")));
    // Attached again before the restore, so that the controller is in a position to react and must
    // refrain from running the effect.
    outline->setDelegate(window->controller);
    outline->saveStateWithName(QStringLiteral("LMTestState"));
    outline->restoreStateWithName(QStringLiteral("LMTestState"));
    // Reloading the outline, as the switch back from the generators does.
    window->controller->reloadOutline(0);
    // Re-selecting the current effect after a category opens.
    const QModelIndex stylize = rowOf(QStringLiteral("Stylize"));
    outline->collapse(stylize);
    outline->setDelegate(nullptr);
    // Done without the delegate, because an empty selection it hears of clears the current effect,
    // as the last test here shows.
    outline->deselectAll();
    outline->setDelegate(window->controller);
    outline->expand(stylize);

    // Compared once after all three steps, so a run caused by any of them shows up.
    EXPECT_EQ(window->engine->filterRuns, runs);
    EXPECT_EQ(window->controller->filterName(), chosen);
}

TEST_F(EffectListsTest, OpeningACategoryReselectsTheCurrentFilterWithoutRunningIt)
{
    clickRow(rowOf(QStringLiteral("CIThermal")));
    const QModelIndex stylize = rowOf(QStringLiteral("Stylize"));
    // Closes the category by a click, so that the same click later opens it.
    clickRow(stylize);
    ASSERT_FALSE(outline->isExpanded(stylize));
    // Drops the selection behind the controller's back: it still holds CIThermal as the current
    // filter, which is what the opening category has to select again.
    outline->setDelegate(nullptr);
    outline->deselectAll();
    outline->setDelegate(window->controller);
    // Read after the click that chose CIThermal, so that click's own run is not counted.
    const int runs = window->engine->filterRuns;
    clickRow(stylize);
    EXPECT_TRUE(outline->isExpanded(stylize));
    EXPECT_EQ(outline->selectedIndex(), rowOf(QStringLiteral("CIThermal")));
    EXPECT_EQ(window->engine->filterRuns, runs);
}

TEST_F(EffectListsTest, EmptySelectionClearsTheEffectButSavesTheState)
{
    clickRow(rowOf(QStringLiteral("CIColorInvert")));
    // The click above may already have saved a state; removing it means that the key found at the
    // end was written by the deselection.
    environment.preferences->removeObjectForKey(CEWindowController::filterStateName);
    const int runs = window->engine->filterRuns;
    // The delegate stays attached here, so the controller takes the empty selection as a choice
    // and clears the filter name.
    outline->deselectAll();
    EXPECT_TRUE(window->controller->filterName().isEmpty());
    EXPECT_EQ(window->engine->filterRuns, runs);
    EXPECT_TRUE(environment.preferences->contains(CEWindowController::filterStateName));
}

} // namespace
