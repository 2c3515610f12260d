// The window's toolbar, its buttons' titles, the resource pop-ups and the split view's limits.
#include "WindowTestSupport.h"

#include "ui_Document.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Checks the controls around the picture: the toolbar's items, the button titles, the splitter and
// the menus filled with resource names. The tests share no fixture: those that need a window build
// an environment and then a window from it, while the static list and pop-up builders are called
// without one. Pop-up building is tested first on bare widgets with made-up names, then on a real
// window against the names its engine reports.
TEST(Toolbar, ListsNineItemsInOrderWithTheirLabelsAndTooltips)
{
    const QStringList identifiers = CEWindowController::toolbarDefaultItemIdentifiers();
    EXPECT_EQ(identifiers, CEWindowController::toolbarAllowedItemIdentifiers());
    // Stops here on a wrong count, because first(), last() and mid() below rely on there being
    // enough entries.
    ASSERT_EQ(identifiers.size(), 9);
    EXPECT_EQ(identifiers.first(), QStringLiteral("filtersGeneratorsButtonsID"));
    EXPECT_EQ(identifiers.last(), QStringLiteral("showMaskButtonID"));
    EXPECT_EQ(identifiers.mid(2, 3),
        (QStringList { QStringLiteral("sizeButtonID"), QStringLiteral("rotateButtonID"),
            QStringLiteral("iPhotoBuutonID") }));

    WindowEnvironment environment;
    TestWindow window(environment);
    CEWindowController& controller = *window.controller;
    QToolBar* toolbar = controller.toolbar();
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(controller.mainWindow()->toolBarArea(toolbar), Qt::TopToolBarArea);
    QStringList shown;
    for (QAction* item : toolbar->actions())
        shown << item->objectName();
    EXPECT_EQ(shown.size(), 9);
    // Only five of the nine names contain "ID"; the other four entries of the toolbar do not carry
    // such an identifier.
    EXPECT_EQ(shown.filter(QStringLiteral("ID")).size(), 5);
    EXPECT_EQ(shown.last(), QStringLiteral("showMaskButtonID"));

    struct Expected {
        const char* identifier;
        const char* label;
        const char* toolTip;
    };
    // The label and the tooltip are listed separately because they can differ, as for Rotate,
    // whose tooltip is "Colors".
    const Expected items[] = {
        { "filtersGeneratorsButtonsID", "Switch Filters or Generators", "Show or Hide the Source Panel" },
        { "sizeButtonID", "Size", "Size" },
        { "iPhotoBuutonID", "iPhoto", "iPhoto" },
        { "showMaskButtonID", "Show Masks", "Show Masks" },
        { "rotateButtonID", "Rotate", "Colors" },
    };
    QObject owner;
    for (const Expected& expected : items) {
        SCOPED_TRACE(expected.identifier);
        QAction* item = controller.toolbarItemForItemIdentifier(QLatin1String(expected.identifier), &owner);
        EXPECT_EQ(item->objectName(), QLatin1String(expected.identifier));
        EXPECT_EQ(item->text(), QLatin1String(expected.label));
        // A toolbar item without a tooltip of its own shows its label.
        EXPECT_EQ(item->toolTip(), QLatin1String(expected.toolTip));
    }
    // An unknown identifier still gives an action, not null, but one with neither text nor icon.
    QAction* plain = controller.toolbarItemForItemIdentifier(QStringLiteral("somethingElse"), &owner);
    EXPECT_TRUE(plain->text().isEmpty());
    EXPECT_TRUE(plain->icon().isNull());

    // The switch item takes the window to the other side and back.
    QAction* sides
        = controller.toolbarItemForItemIdentifier(QStringLiteral("filtersGeneratorsButtonsID"), &owner);
    // This action was made apart from the one in the toolbar, yet triggering it switches the same
    // window. Two triggers end on the filters side, where the window began.
    sides->trigger();
    EXPECT_TRUE(controller.isGeneratorMode());
    sides->trigger();
    EXPECT_FALSE(controller.isGeneratorMode());
}

TEST(Toolbar, ButtonsAndLabelsCarryTheirTitles)
{
    WindowEnvironment environment;
    TestWindow window(environment);
    Ui::Document& ui = window.controller->ui();
    EXPECT_EQ(ui.openButton->text(), QStringLiteral("Open"));
    EXPECT_EQ(ui.openButton->toolTip(), QStringLiteral("Open Image"));
    EXPECT_EQ(ui.saveButton->text(), QStringLiteral("Share"));
    EXPECT_EQ(ui.copyButton->toolTip(), QStringLiteral("Copy To Clipboard"));
    EXPECT_EQ(ui.maskToggleButton->text(), QStringLiteral("Frames && Masks")); // shown as "Frames & Masks"
    EXPECT_EQ(ui.generateButton2->text(), QStringLiteral("Render"));
    EXPECT_EQ(ui.borderShadowButton4->text(), QStringLiteral("Shadow"));
    EXPECT_EQ(ui.borderTitleInsetTextField->text(), QStringLiteral("Inset"));
    EXPECT_EQ(ui.borderTitleTransform3TextField->text(), QStringLiteral("Transform"));
    // The name is asked from the controller because it can be either of two; the button's title
    // and tooltip must then agree with whichever was given.
    const QString photos = window.controller->photoApplicationName();
    EXPECT_TRUE(photos == QStringLiteral("Photos") || photos == QStringLiteral("iPhoto"));
    EXPECT_EQ(ui.iPhotoButton->text(), photos);
    EXPECT_EQ(ui.iPhotoButton->toolTip(), QStringLiteral("Open %1 Application").arg(photos));

    // The divider stops short of the end and no pane collapses.
    QSplitter* split = ui.filtersSplitView;
    // The minimum height below is a firm limit only with collapsing off, since QSplitter can
    // otherwise shrink a collapsible pane to nothing.
    EXPECT_FALSE(split->childrenCollapsible());
    EXPECT_GE(split->widget(split->count() - 1)->minimumHeight(), 32);
}

TEST(ResourcePopUps, AreBuiltFromTheNamesUnlessTheyHaveAMenuOfTheirOwn)
{
    // Makes the shown title differ from the resource name, so the checks can tell which of the two
    // ended up in the text and which in the data.
    const auto same = [](const QString& name) { return name + QStringLiteral(" (shown)"); };
    QComboBox popUp;
    QMenu menu;
    // No names: only "Other...", without a separator.
    ASSERT_TRUE(CEWindowController::buildResourcePopUp(&popUp, &menu, {}, same, true, false, true));
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Other..."));
    EXPECT_EQ(menu.actions()[0]->property("tag").toInt(), 100);
    EXPECT_EQ(popUp.count(), 1);

    // Three glass textures: three named items, a separator and "Other...". A pop-up of one
    // item is built again.
    const QStringList three { QStringLiteral("Ice"), QStringLiteral("Rain"), QStringLiteral("Reed") };
    // The single "Other..." left by the first call does not count as filled, and it is replaced,
    // not kept: 3 names + separator + "Other..." = 5, where adding to it would give 6.
    ASSERT_TRUE(CEWindowController::buildResourcePopUp(&popUp, &menu, three, same, true, false, true));
    ASSERT_EQ(menu.actions().size(), 5);
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Rain (shown)"));
    EXPECT_EQ(menu.actions()[1]->data().toString(), QStringLiteral("Rain"));
    EXPECT_TRUE(menu.actions()[3]->isSeparator());
    // The separator takes up an index in the combo box too, so menu and pop-up positions agree and
    // "Other..." is at 4 in both.
    EXPECT_EQ(popUp.count(), 5);
    EXPECT_EQ(popUp.itemData(2).toString(), QStringLiteral("Reed"));
    EXPECT_EQ(popUp.itemData(4, Qt::UserRole + 1).toInt(), 100);

    // A pop-up that holds two or more items keeps them.
    EXPECT_FALSE(CEWindowController::buildResourcePopUp(
        &popUp, &menu, { QStringLiteral("X") }, same, true, false, true));
    // Five items were there, so the call answers false and "X" is added to neither the menu nor
    // the pop-up.
    EXPECT_EQ(menu.actions().size(), 5);
    EXPECT_EQ(popUp.count(), 5);

    // Brushes: tagged by their index, nothing represented; materials: never "Other...".
    QComboBox brushes;
    QMenu brushMenu;
    CEWindowController::buildResourcePopUp(&brushes, &brushMenu, three, same, false, true, true);
    // Tags start at 0, so the third brush has 2. Its data is left unset, unlike the textures,
    // which carry their resource name there.
    EXPECT_EQ(brushMenu.actions()[2]->property("tag").toInt(), 2);
    EXPECT_FALSE(brushMenu.actions()[2]->data().isValid());
    QComboBox materials;
    QMenu materialMenu;
    CEWindowController::buildResourcePopUp(&materials, &materialMenu, three, same, true, false, false);
    // Without "Other..." there is no separator either, so the count is exactly the number of
    // names.
    EXPECT_EQ(materialMenu.actions().size(), 3);
    EXPECT_EQ(materials.count(), 3);
}

TEST(ResourcePopUps, TheWindowFillsItsThreePopUpsFromTheEngine)
{
    WindowEnvironment environment;
    TestWindow window(environment);
    CEWindowController& controller = *window.controller;
    const qsizetype textures = controller.engine().CIFGlassTextureNames().size();
    // The expected count is worked out from the engine's list, so the test holds for any number of
    // textures: 3 names give 3 + 2 = 5 entries, while none leaves "Other..." alone.
    EXPECT_EQ(controller.glassTextureMenu()->actions().size(), textures > 0 ? textures + 2 : 1);
    EXPECT_EQ(controller.ui().texturePopUpButton10->count(), controller.glassTextureMenu()->actions().size());
    EXPECT_EQ(controller.shadedMaterialsMenu()->actions().size(),
        controller.engine().CIFShadingMaterialNames().size());
    // Every material item also carries the name of the action it belongs to, as a property of the
    // menu entry itself.
    for (QAction* item : controller.shadedMaterialsMenu()->actions())
        EXPECT_EQ(item->property("action").toString(), QStringLiteral("shadedMaterialsPopUpButton"));
}

} // namespace
