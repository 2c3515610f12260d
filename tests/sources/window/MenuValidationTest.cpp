// The window's menu items against the window's states: enabled, checked and titled as the
// commands can act; a disabled item does nothing; the effect menus choose effects; the
// cursors of the picture views; document kind names by extension.
#include "WindowTestSupport.h"

#include "CEFiltersTableView.h"
#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "IImageEditorView.h"
#include "ui_Document.h"

#include "documents/DocumentTypes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace windowtest;

namespace {

// The members are public because the state functions in the table test reach them through a plain
// MenuValidationTest reference, which protected access would not allow.
class MenuValidationTest : public ::testing::Test {
public:
    // Besides the framework, the table test calls this for every state. The new window is made
    // before the assignment destroys the old one, so two windows share the environment for a
    // moment.
    void SetUp() override
    {
        window = std::make_unique<TestWindow>(environment);
        window->controller->mainWindow()->resize(1100, 760);
        window->controller->mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->controller->mainWindow()));
    }

    CEWindowController& controller() const { return *window->controller; }

    void chooseFilter(const QString& identifier)
    {
        CWizardTypeTableView* outline = controller().tableView();
        outline->selectIndex(controller().outlineModel().indexOfItem(identifier));
    }

    // The generator is found by its displayed text. A name that is not in the list selects nothing
    // and reports nothing, so a misspelt one leaves the previous choice standing.
    void chooseGenerator(const QString& identifier)
    {
        CEFiltersTableView* list = controller().GLIFTableView();
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, 0).data(Qt::DisplayRole).toString() == identifier)
                list->selectRow(row);
    }

    // The filters menu's entry of an effect.
    QAction* filtersEntry(const QString& identifier)
    {
        // Rebuilding first means that the entry returned belongs to the newest menu. Callers fetch
        // it anew when they need it instead of keeping one across rebuilds.
        controller().rebuildEffectMenus();
        // Effects sit one level down, in the categories' submenus; top-level items without a
        // submenu are passed over.
        for (QAction* category : controller().filtersEffectMenu()->actions())
            if (QMenu* submenu = category->menu())
                for (QAction* item : submenu->actions())
                    if (item->data().toMap().value(QStringLiteral("CIFIdentifier")).toString() == identifier)
                        return item;
        // Null when the effect has no entry, which the callers assert against before using the
        // result.
        return nullptr;
    }

    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
};

// Each state gets a fresh window, then every row of the table is validated against it. The
// position of a state in the list is its column in the strings, so a new state needs one more
// character in both strings of every row.
TEST_F(MenuValidationTest, EachItemAgainstEachWindowState)
{
    // The states, in the columns of the table below.
    const std::vector<std::pair<const char*, std::function<void(MenuValidationTest&)>>> states {
        { "crop mode", [](MenuValidationTest&) {} },
        { "crop mode with a selection",
            [](MenuValidationTest& t) { t.controller().pictureView()->setSelection(QRectF(10, 10, 40, 30)); } },
        { "no effect", [](MenuValidationTest& t) { t.controller().tableView()->deselectAll(); } },
        { "filter", [](MenuValidationTest& t) { t.chooseFilter(QStringLiteral("CIColorInvert")); } },
        { "filter under a frame",
            [](MenuValidationTest& t) {
                // The effect is chosen before the document is told that its mask is a frame, so
                // this state differs from the previous one by the frame alone.
                t.chooseFilter(QStringLiteral("CIColorInvert"));
                t.window->document->setMaskIsFrame(true);
            } },
        { "no picture",
            [](MenuValidationTest& t) {
                t.chooseFilter(QStringLiteral("CIColorInvert"));
                t.window->document->setFilterImage(nullptr);
                t.window->document->setImage(nullptr);
            } },
        { "generator",
            [](MenuValidationTest& t) {
                // The window has to be switched to the generators before one can be picked from
                // their list.
                t.controller().includeGenerators();
                t.chooseGenerator(QStringLiteral("Plasma"));
            } },
        // "Nowhere" makes no picture at all.
        { "generator without new seeds",
            [](MenuValidationTest& t) {
                t.controller().includeGenerators();
                t.chooseGenerator(QStringLiteral("Nowhere"));
            } },
    };
    struct Row {
        const char* action;
        // Tells apart items that share an action name. For example, "rotateLeft" with tag 0 is
        // enabled on the filters side, while the one with tag 1 is enabled only under a frame.
        int tag;
        const char* enabled; // one character per state: 1 enabled, 0 disabled
        const char* checked; // likewise, '-' where the item has no check mark
    };
    // Reading an example: "11111010" for "copy" means enabled in states 0 to 4 and 6, disabled in
    // state 5 (no picture) and in state 7 (a generator that makes none).
    const Row rows[] = {
        { "copy", 0, "11111010", "--------" },
        { "getInfo", 0, "11111010", "--------" },
        { "changeImageSize", 0, "11111010", "--------" },
        { "showMasksDrawer", 0, "11111111", "--------" },
        { "showFilters", 0, "11111111", "11111100" },
        { "showQuartzCompositions", 0, "11111111", "00000000" },
        { "showGenerators", 0, "11111111", "00000011" },
        { "generateButton", 0, "00000010", "--------" },
        { "editButton", 0, "00000011", "--------" },
        { "rotate", 0, "00000011", "--------" },
        { "fitPage", 0, "11111111", "11111111" },
        { "rotateLeft", 0, "11111100", "--------" },
        { "rotateRight", 0, "11111100", "--------" },
        { "rotateLeft", 1, "00001000", "--------" },
        { "rotateRight", 1, "00001000", "--------" },
        { "flipHorizontally", 0, "11111111", "--------" },
        { "flipVertically", 0, "11111111", "--------" },
        { "flipHorizontally", 1, "00001000", "--------" },
        { "flipVertically", 1, "00001000", "--------" },
        { "filtersMenu", 100, "11111100", "11100000" },
        { "filtersMenu", 200, "00011100", "--------" },
    };
    for (size_t state = 0; state < states.size(); ++state) {
        // A new window for each state keeps the changes of one state from leaking into the next.
        // The first round replaces the window that the framework's own call has just made.
        SetUp();
        states[state].second(*this);
        for (const Row& row : rows) {
            SCOPED_TRACE(
                std::string(states[state].first) + ": " + row.action + " tag " + std::to_string(row.tag));
            QAction* item = controller().menuItem(QLatin1String(row.action), row.tag);
            ASSERT_TRUE(item);
            // Validation has to come before the check mark is read, because it is what brings the
            // mark up to date with the window.
            EXPECT_EQ(controller().validateMenuItem(item), row.enabled[state] == '1');
            if (row.checked[state] != '-') {
                EXPECT_EQ(item->isChecked(), row.checked[state] == '1');
            }
        }
        // An effect's entry: on the filters side checked for the current effect; on the
        // generators side disabled and unchecked.
        QAction* invert = filtersEntry(QStringLiteral("CIColorInvert"));
        ASSERT_TRUE(invert);
        // The mark is set by hand first, so that validation has to take it away where it does not
        // belong, as in states 0 to 2, where another effect or none is chosen.
        invert->setChecked(true);
        // States 0 to 5 leave the window on the filters side; 6 and 7 switch to the generators.
        // Both this limit and the 3 below depend on the order of the states.
        const bool filtersSide = state < 6;
        EXPECT_EQ(controller().validateMenuItem(invert), filtersSide) << states[state].first;
        EXPECT_EQ(invert->isChecked(), filtersSide && state >= 3) << states[state].first;
        // The generators menu lists the generators and is enabled on their side alone.
        controller().rebuildEffectMenus();
        for (QAction* item : controller().generatorsEffectMenu()->actions())
            if (!item->isSeparator()) {
                EXPECT_EQ(controller().validateMenuItem(item), !filtersSide) << states[state].first;
            }
        // The loop above would also pass on an empty menu, so the generators' side must have
        // entries as well.
        if (!filtersSide) {
            EXPECT_FALSE(controller().generatorsEffectMenu()->actions().isEmpty());
        }
    }
}

TEST_F(MenuValidationTest, PasteFollowsTheClipboardAndTheMaskItemItsPanel)
{
    QAction* paste = controller().menuItem(QStringLiteral("paste"));
    ASSERT_TRUE(paste);
    QApplication::clipboard()->setText(QStringLiteral("no picture"));
    EXPECT_FALSE(controller().validateMenuItem(paste));
    QApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_TRUE(controller().validateMenuItem(paste));
    // The clipboard is shared by the whole application, so the picture is not left there for later
    // tests.
    QApplication::clipboard()->clear();

    QAction* masks = controller().menuItem(QStringLiteral("showMasksDrawer"));
    // The starting state is read, not assumed, and both titles are derived from it, so the test
    // holds whether the panel starts shown or hidden.
    const bool hidden = controller().hidesMasks();
    controller().validateMenuItem(masks);
    EXPECT_EQ(masks->text(),
        hidden ? QStringLiteral("Show Frames & Masks") : QStringLiteral("Hide Frames & Masks"));
    masks->trigger();
    EXPECT_NE(controller().hidesMasks(), hidden);
    // Triggering changes the panel; the title is checked after another validation, which is what
    // sets it.
    controller().validateMenuItem(masks);
    EXPECT_EQ(masks->text(),
        hidden ? QStringLiteral("Hide Frames & Masks") : QStringLiteral("Show Frames & Masks"));
}

TEST_F(MenuValidationTest, HideFilterEffectTogglesItsTitleAndDoesNothingInCropMode)
{
    QAction* hide = controller().menuItem(QStringLiteral("filtersMenu"), 200);
    ASSERT_TRUE(hide);
    // Crop mode: disabled, and neither the shown menu nor a shortcut makes it act.
    controller().validateMenu(controller().filtersEffectMenu());
    EXPECT_FALSE(hide->isEnabled());
    // Qt itself ignores a trigger on a disabled action, so this does not yet reach the command.
    hide->trigger();
    EXPECT_FALSE(controller().isHideFilterEffect());
    hide->setEnabled(true); // as after the menu closed: the shortcut is validated when it fires
    // Now the action is enabled and the trigger gets through, so the refusal has to come from the
    // window's own check of its state.
    hide->trigger();
    EXPECT_FALSE(controller().isHideFilterEffect());

    chooseFilter(QStringLiteral("CIColorInvert"));
    // Looked up again after the effect was chosen, so the test does not depend on the earlier
    // action still being the one in the menu.
    hide = controller().menuItem(QStringLiteral("filtersMenu"), 200);
    ASSERT_TRUE(controller().validateMenuItem(hide));
    EXPECT_EQ(hide->text(), QStringLiteral("Hide Filter Effect"));
    hide->trigger();
    EXPECT_TRUE(controller().isHideFilterEffect());
    controller().validateMenuItem(hide);
    EXPECT_EQ(hide->text(), QStringLiteral("Show Filter Effect"));
    hide->trigger();
    EXPECT_FALSE(controller().isHideFilterEffect());
}

TEST_F(MenuValidationTest, EffectMenuEntriesChooseTheirRowsInTheOutline)
{
    CWizardTypeTableView* outline = controller().tableView();
    QAction* thermal = filtersEntry(QStringLiteral("CIThermal"));
    ASSERT_TRUE(thermal);
    ASSERT_TRUE(controller().validateMenuItem(thermal));
    thermal->trigger();
    EXPECT_EQ(controller().filterName(), QStringLiteral("CIThermal"));
    EXPECT_EQ(outline->itemAtRow(outline->selectedRow()), QStringLiteral("CIThermal"));

    // An entry of a closed category opens it and is chosen all the same.
    outline->collapse(controller().outlineModel().indexOfItem(QStringLiteral("Color")));
    QAction* invert = filtersEntry(QStringLiteral("CIColorInvert"));
    ASSERT_TRUE(invert);
    // The entry is triggered while its category is closed, so its row is not among the visible
    // ones at that moment.
    invert->trigger();
    EXPECT_EQ(controller().filterName(), QStringLiteral("CIColorInvert"));

    // The crop command selects the first row.
    controller().menuItem(QStringLiteral("filtersMenu"), 100)->trigger();
    EXPECT_EQ(outline->selectedRow(), 0);
    EXPECT_EQ(controller().editMode(), 0);

    // Items the interface file might make: without "CIFIndex" row 0, past the end nothing.
    QAction made;
    made.setObjectName(QStringLiteral("filtersMenu"));
    chooseFilter(QStringLiteral("CIXRay"));
    // An index far beyond the last row is ignored, and the effect chosen before stays.
    made.setData(QVariantMap { { QStringLiteral("CIFIndex"), 10000 } });
    controller().filtersMenu(&made);
    EXPECT_EQ(controller().filterName(), QStringLiteral("CIXRay"));
    // The identifier does not help to find the row: although it names CIXRay, the missing index
    // counts as 0 and the first row is selected.
    made.setData(QVariantMap { { QStringLiteral("CIFIdentifier"), QStringLiteral("CIXRay") } });
    controller().filtersMenu(&made);
    EXPECT_EQ(outline->selectedRow(), 0);
}

TEST_F(MenuValidationTest, PictureCursorsAreMadeOnceWithTheirHotSpots)
{
    CEWindowController& window = controller();
    // Each entry is a cursor code followed by the x and y of its expected hot spot.
    const std::tuple<int, int, int> pictures[] = { { 0, 7, 7 }, { 1, 7, 7 }, { 2, 7, 7 }, { 3, 7, 7 },
        { 4, 5, 6 }, { 5, 6, 6 }, { 8, 5, 6 }, { 9, 5, 6 }, { 10, 0, 0 }, { 267, 5, 6 } };
    for (const auto& [code, x, y] : pictures) {
        SCOPED_TRACE(code);
        const QCursor cursor = window.cursorFromType(code);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_FALSE(cursor.pixmap().isNull());
        EXPECT_EQ(cursor.hotSpot(), QPoint(x, y));
    }
    // The cache key identifies a pixmap's contents. Codes 5 and 267 must have pictures of their
    // own, while asking twice for code 8 must give the same pixmap and not a newly made one.
    EXPECT_NE(window.cursorFromType(5).pixmap().cacheKey(), window.cursorFromType(267).pixmap().cacheKey());
    EXPECT_EQ(window.cursorFromType(8).pixmap().cacheKey(), window.cursorFromType(8).pixmap().cacheKey());
    EXPECT_EQ(window.cursorFromType(6).shape(), Qt::IBeamCursor);
    // Codes without a picture, negative ones included, fall back to the arrow.
    for (int code : { 7, 11, -1 })
        EXPECT_EQ(window.cursorFromType(code).shape(), Qt::ArrowCursor) << code;
}

TEST(DocumentKindNames, FollowTheDeclaredExtensionsExactly)
{
    DocumentType jpeg;
    jpeg.name = QStringLiteral("public.jpeg");
    jpeg.displayName = QStringLiteral("JPEG image");
    jpeg.extensions = { QStringLiteral("jpg"), QStringLiteral("jpeg") };
    DocumentType png;
    png.name = QStringLiteral("public.png");
    png.displayName = QStringLiteral("PNG image");
    png.extensions = { QStringLiteral("png") };
    const DocumentTypes types({ jpeg, png });
    EXPECT_EQ(CEWindowController::localizedFormatDescriptorFor(QStringLiteral("jpeg"), &types),
        QStringLiteral("JPEG image"));
    EXPECT_EQ(CEWindowController::localizedFormatDescriptorFor(QStringLiteral("png"), &types),
        QStringLiteral("PNG image"));
    // The comparison is case-sensitive: "jpg" is declared, "JPG" is not. An unknown extension
    // gives a null string, which is stricter than an empty one.
    EXPECT_TRUE(CEWindowController::localizedFormatDescriptorFor(QStringLiteral("JPG"), &types).isNull());
    EXPECT_TRUE(CEWindowController::localizedFormatDescriptorFor(QStringLiteral("gif"), &types).isNull());
    const DocumentTypes none;
    EXPECT_TRUE(CEWindowController::localizedFormatDescriptorFor(QStringLiteral("png"), &none).isNull());
    // The program's own table names its kinds.
    EXPECT_FALSE(CEWindowController::localizedFormatDescriptorFor(QStringLiteral("png")).isEmpty());
}

} // namespace
