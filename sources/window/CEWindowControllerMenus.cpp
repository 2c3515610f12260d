// The window's menus: the program's menus with the window's commands beside them, and the
// two effect menus, which list the catalogue as the effect lists do.
#include "CEWindowController.h"

#include "CWizardTypeTableView.h"
#include "EffectListRoles.h"
#include "EffectOutlineModel.h"
#include "GeneratorListModel.h"
#include "ui_Document.h"

#include "CEDocumentController.h"
#include "CEPreferencesController.h"
#include "CIFMain.h"

#include "foundation/Preferences.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

// Menu item tags of the filters menu and of the frame variants of the picture commands.
constexpr int cropItemTag = 100;
// Crop, Hide and the catalogue entries of the filters menu share one object name, so the tag alone
// tells them apart; the entries carry 0.
constexpr int hideEffectItemTag = 200;
// The picture commands carry 0 under the same object names, so this value is what makes a rotate
// or flip act as the frame variant.
constexpr int frameItemTag = 1;

// Keys of the map that a filter entry carries as its data: rebuildEffectMenus writes them and
// filtersMenu reads them back.
const QString identifierKey = QStringLiteral("CIFIdentifier");
const QString indexKey = QStringLiteral("CIFIndex");

// A null item and an item without the property both read as 0, the same as an ordinary untagged
// command.
int tagOf(const QAction* item)
{
    return item ? item->property("tag").toInt() : 0;
}

// The program's menu of that title in the bar, or null.
QMenu* menuTitled(QMenuBar* bar, const QString& title)
{
    // The text is compared with its mnemonic mark, so "&Edit" does not find a menu titled "Edit".
    // Callers must pass the same translated string that the menu was made with.
    for (QAction* entry : bar->actions())
        if (entry->menu() && entry->text() == title)
            return entry->menu();
    return nullptr;
}

} // namespace

QMenuBar* CEWindowController::menuBar() const
{
    return window_->menuBar();
}

// The name is not enough to find an item: "rotateLeft" is both a picture command with tag 0 and a
// frame command with tag 1. The first match wins, so asking for "filtersMenu" with tag 0 gives
// just the first catalogue entry.
QAction* CEWindowController::menuItem(const QString& action, int tag) const
{
    for (QAction* item : windowMenuItems_)
        if (item->objectName() == action && tagOf(item) == tag)
            return item;
    return nullptr;
}

// The controller is the connection's context and the item its sender, so the connection ends with
// whichever goes first and the captured pointers hold while the command runs.
void CEWindowController::connectMenuItem(QAction* item, std::function<void(QAction*)> command)
{
    connect(item, &QAction::triggered, this, [this, item, command = std::move(command)] {
        // A shortcut reaches the command without the menu having been shown: ask again.
        if (validateMenuItem(item))
            command(item);
    });
}

// The program's menus are installed first, because the steps after it look up Edit, Window and
// Help by title and place the window's commands relative to them. The hooks that validate menus
// come last, once the menus they name exist.
void CEWindowController::buildWindowMenus()
{
    QMenuBar* bar = window_->menuBar();
    if (CEDocumentController* controller = CEDocumentController::sharedDocumentController())
        controller->installMainMenu(bar);

    // Makes a command and registers it in windowMenuItems_, where menuItem finds it. With a null
    // menu the item is only created, and the caller chooses its place.
    const auto makeItem
        = [this](QMenu* menu, const QString& text, const QString& action, int tag, const QKeySequence& keys,
              const char* icon, std::function<void(QAction*)> command) {
              // The window owns the action, since adding an action to a menu does not transfer
              // ownership.
              auto* item = new QAction(text, window_.get());
              if (menu)
                  menu->addAction(item);
              item->setObjectName(action);
              item->setProperty("tag", tag);
              item->setShortcut(keys);
              if (icon)
                  item->setIcon(QIcon::fromTheme(QLatin1String(icon)));
              connectMenuItem(item, std::move(command));
              windowMenuItems_ << item;
              return item;
          };
    const QKeySequence none;

    // Copy and paste join the program's Edit menu when there is one.
    QMenu* edit = menuTitled(bar, tr("&Edit"));
    if (!edit)
        edit = bar->addMenu(tr("&Edit"));
    // Null means append. With Undo, Redo and Cut present, Cut is the anchor, and the menu becomes
    // Undo, Redo, separator, Copy, Paste, Cut.
    QAction* beforeEdit = edit->actions().size() > 2 ? edit->actions().at(2) : nullptr;
    // Undo and Redo, then the clipboard commands between separators.
    edit->insertSeparator(beforeEdit);
    // Clicking the window's own button keeps menu and button on one path; a click on a disabled
    // button does nothing.
    edit->insertAction(beforeEdit,
        makeItem(nullptr, tr("&Copy"), QStringLiteral("copy"), 0, QKeySequence::Copy, "edit-copy",
            [this](QAction*) { ui_->copyButton->click(); }));
    edit->insertAction(beforeEdit,
        makeItem(nullptr, tr("&Paste"), QStringLiteral("paste"), 0, QKeySequence::Paste, "edit-paste",
            [this](QAction*) { ui_->pasteButton->click(); }));

    // The window's own menus go before the program's Window menu.
    QMenu* windows = menuTitled(bar, tr("&Window"));
    // Each new menu goes directly before Window, so the menus stand in the order of the calls:
    // Image, Effects, View. Without a Window menu the null anchor appends them at the end.
    const auto addWindowMenu = [bar, windows](const QString& title) {
        auto* menu = new QMenu(title, bar);
        bar->insertMenu(windows ? windows->menuAction() : nullptr, menu);
        return menu;
    };

    QMenu* image = addWindowMenu(tr("&Image"));
    makeItem(image, tr("Get &Info"), QStringLiteral("getInfo"), 0, QKeySequence(tr("Ctrl+I")),
        "document-properties", [this](QAction*) { getInfo(); });
    makeItem(image, tr("Change Image &Size…"), QStringLiteral("changeImageSize"), 0,
        QKeySequence(tr("Ctrl+Alt+I")), nullptr, [this](QAction*) { ui_->sizeButton->click(); });
    image->addSeparator();
    // The command passes its item's tag on, 0 here and 1 from the Frame submenu, so both variants
    // run through the same method.
    makeItem(image, tr("Rotate &Left"), QStringLiteral("rotateLeft"), 0, QKeySequence(tr("Ctrl+L")),
        "object-rotate-left", [this](QAction* item) { rotateLeft(tagOf(item)); });
    makeItem(image, tr("Rotate &Right"), QStringLiteral("rotateRight"), 0, QKeySequence(tr("Ctrl+R")),
        "object-rotate-right", [this](QAction* item) { rotateRight(tagOf(item)); });
    makeItem(image, tr("Flip &Horizontally"), QStringLiteral("flipHorizontally"), 0, none,
        "object-flip-horizontal", [this](QAction* item) { flipHorizontally(tagOf(item)); });
    makeItem(image, tr("Flip &Vertically"), QStringLiteral("flipVertically"), 0, none, "object-flip-vertical",
        [this](QAction* item) { flipVertically(tagOf(item)); });
    makeItem(image, tr("&Rotate"), QStringLiteral("rotate"), 0, none, nullptr,
        [this](QAction* item) { rotate(tagOf(item)); });
    image->addSeparator();
    QMenu* frame = image->addMenu(tr("&Frame"));
    // The frame variants have no keys: a second action on Ctrl+L in this window would make the
    // shortcut ambiguous, and Qt would trigger neither.
    makeItem(frame, tr("Rotate Frame Left"), QStringLiteral("rotateLeft"), frameItemTag, none, nullptr,
        [this](QAction* item) { rotateLeft(tagOf(item)); });
    makeItem(frame, tr("Rotate Frame Right"), QStringLiteral("rotateRight"), frameItemTag, none, nullptr,
        [this](QAction* item) { rotateRight(tagOf(item)); });
    makeItem(frame, tr("Flip Frame Horizontally"), QStringLiteral("flipHorizontally"), frameItemTag, none,
        nullptr, [this](QAction* item) { flipHorizontally(tagOf(item)); });
    makeItem(frame, tr("Flip Frame Vertically"), QStringLiteral("flipVertically"), frameItemTag, none,
        nullptr, [this](QAction* item) { flipVertically(tagOf(item)); });

    QMenu* effects = addWindowMenu(tr("Effe&cts"));
    // Both effect menus are kept as members because rebuildEffectMenus empties and refills them.
    // They must exist before the call below, which returns at once while filtersMenu_ is null.
    filtersMenu_ = effects->addMenu(tr("&Filters"));
    filtersMenu_->setObjectName(QStringLiteral("filtersMenu"));
    generatorsMenu_ = effects->addMenu(tr("&Generators"));
    generatorsMenu_->setObjectName(QStringLiteral("generatorsMenu"));
    effects->addSeparator();
    makeItem(effects, tr("&Render"), QStringLiteral("generateButton"), 0, QKeySequence(tr("Ctrl+Return")),
        nullptr, [this](QAction*) { generateButton(); });
    makeItem(effects, tr("&Edit"), QStringLiteral("editButton"), 0, QKeySequence(tr("Ctrl+E")), nullptr,
        [this](QAction*) { editButton(); });
    rebuildEffectMenus();

    QMenu* view = addWindowMenu(tr("&View"));
    makeItem(view, tr("&Filters"), QStringLiteral("showFilters"), 0, QKeySequence(tr("Ctrl+1")), nullptr,
        [this](QAction*) { showFilters(); })
        ->setCheckable(true);
    // The compositions are offered as the pad offers them: only when the system has some.
    QAction* compositions = makeItem(view, tr("&Compositions"), QStringLiteral("showQuartzCompositions"), 0,
        QKeySequence(tr("Ctrl+2")), nullptr, [this](QAction*) { showQuartzCompositions(); });
    compositions->setCheckable(true);
    // isHidden tells whether the button was hidden explicitly; isVisible would also be false
    // merely because the window is not on screen yet. The choice is made once, when the menus are
    // built.
    compositions->setVisible(!ui_->padCompositionsButton->isHidden());
    makeItem(view, tr("&Generators"), QStringLiteral("showGenerators"), 0, QKeySequence(tr("Ctrl+3")),
        nullptr, [this](QAction*) { showGenerators(); })
        ->setCheckable(true);
    view->addSeparator();
    makeItem(view, tr("Fit to &Window"), QStringLiteral("fitPage"), 0, QKeySequence(tr("Ctrl+0")),
        "zoom-fit-best",
        [this](QAction*) { fitPage(); })
        ->setCheckable(true);
    makeItem(view, tr("Zoom &In"), QStringLiteral("zoomIn"), 0, QKeySequence::ZoomIn, "zoom-in",
        [this](QAction*) { zoomIn(); });
    makeItem(view, tr("Zoom &Out"), QStringLiteral("zoomOut"), 0, QKeySequence::ZoomOut, "zoom-out",
        [this](QAction*) { zoomOut(); });
    makeItem(view, tr("&Actual Size"), QStringLiteral("zoomToActualSize"), 0, QKeySequence(tr("Ctrl+Alt+0")),
        "zoom-original", [this](QAction*) { zoomToActualSize(); });
    makeItem(view, tr("Show Frames & Masks"), QStringLiteral("showMasksDrawer"), 0,
        QKeySequence(tr("Ctrl+K")), nullptr, [this](QAction*) { ui_->maskToggleButton->click(); });

    // The program's web pages join its Help menu when there is one.
    if (QMenu* help = menuTitled(bar, tr("&Help"))) {
        // Without a Help menu these two items are never made, and menuItem returns null for them.
        help->addSeparator();
        makeItem(help, tr("Product &Page"), QStringLiteral("goToProductPage"), 0, none, nullptr,
            [this](QAction*) { goToProductPage(); });
        makeItem(help, tr("Online &Update"), QStringLiteral("onlineUpdate"), 0, none, nullptr,
            [this](QAction*) { onlineUpdate(); });
    }

    // Each menu is validated as it opens; once closed, its items take their shortcuts again,
    // which are validated when they fire.
    for (QMenu* menu : { edit, image, frame, effects, filtersMenu_, generatorsMenu_, view }) {
        // The effect menus are refilled before validation, since the refill replaces the very
        // items that validation looks at. Help has no such hook, but its items are still asked
        // when they fire.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            if (menu == filtersMenu_ || menu == generatorsMenu_)
                rebuildEffectMenus();
            validateMenu(menu);
        });
        // A disabled action ignores its shortcut, so an item disabled while the menu was open
        // would stay deaf after conditions change. The program's own items in Edit are not in
        // windowMenuItems_ and keep their state.
        connect(menu, &QMenu::aboutToHide, this, [this, menu] {
            for (QAction* item : menu->actions())
                if (windowMenuItems_.contains(item))
                    item->setEnabled(true);
        });
    }
}

// Empties and refills the effect menus from the models. Only the menu of the kind now shown is
// renewed; the other keeps its former entries, except that an empty filters menu is filled in any
// case.
void CEWindowController::rebuildEffectMenus()
{
    // The two effect menus are created together, so this one test covers both.
    if (!filtersMenu_)
        return;
    // Items leave windowMenuItems_ before they are deleted, or menuItem would walk over dangling
    // pointers. It looks one submenu deep, which is as deep as the fill below goes.
    const auto removeItems = [this](QMenu* menu) {
        for (QAction* item : menu->actions()) {
            windowMenuItems_.removeAll(item);
            if (QMenu* submenu = item->menu()) {
                for (QAction* entry : submenu->actions())
                    windowMenuItems_.removeAll(entry);
                // Clearing the menu does not delete a submenu, whose action belongs to the submenu
                // itself, so it has to be disposed of separately.
                submenu->deleteLater();
            }
        }
        menu->clear();
    };
    // Unlike the items of buildWindowMenus, these belong to their menu, so that clearing the menu
    // deletes them.
    const auto addItem = [this](QMenu* menu, const QString& text, const QString& action, int tag,
                             const QVariant& represented, void (CEWindowController::*command)(QAction*)) {
        QAction* item = menu->addAction(text);
        item->setObjectName(action);
        item->setProperty("tag", tag);
        item->setData(represented);
        connectMenuItem(item, [this, command](QAction* chosen) { (this->*command)(chosen); });
        windowMenuItems_ << item;
        return item;
    };

    // The filters menu: the crop command, the preview's hide or show command, then the
    // outline's entries by category, each naming its row in the outline with every category
    // before it as it is now and its own category open. The outline holds the filters only
    // while the window shows them; the generators menu likewise.
    const bool generatorsShown = photoEffectType_ == photoEffectGenerators;
    // Crop and Hide are added on every fill, so the menu is empty only before the first one.
    if (!generatorsShown || filtersMenu_->isEmpty()) {
        removeItems(filtersMenu_);
        const QString filtersAction = QStringLiteral("filtersMenu");
        addItem(filtersMenu_, tr("Crop"), filtersAction, cropItemTag, QVariant(),
            &CEWindowController::filtersMenu)
            ->setCheckable(true);
        addItem(filtersMenu_, tr("Hide Filter Effect"), filtersAction, hideEffectItemTag, QVariant(),
            &CEWindowController::filtersMenu);
        filtersMenu_->addSeparator();
        const CWizardTypeTableView* outline = ui_->tableView;
        const EffectOutlineModel& outlineRows = *outlineModel_;
        for (int category = 0; category < outlineRows.rowCount(); ++category) {
            const QModelIndex categoryIndex = outlineRows.index(category, 0);
            const int entries = outlineRows.rowCount(categoryIndex);
            // A category without entries gets no submenu, though it still counts as a row of the
            // outline.
            if (entries == 0)
                continue;
            const int categoryRow = outline->rowOfIndex(categoryIndex);
            // The list draws category names in capitals; the menu gives them as they are.
            QMenu* submenu = filtersMenu_->addMenu(
                CIFPlugInInstance_->localizedString(categoryIndex.data(EffectListRoles::Item).toString()));
            for (int entry = 0; entry < entries; ++entry) {
                const QModelIndex entryIndex = outlineRows.index(entry, 0, categoryIndex);
                // A category at row 4 gives its first entry row 5 and its third row 7, counted as
                // if it were open. A category with no row gives -1, which filtersMenu ignores.
                const QVariantMap represented { { identifierKey, entryIndex.data(EffectListRoles::Item) },
                    { indexKey, categoryRow < 0 ? -1 : categoryRow + 1 + entry } };
                addItem(submenu, entryIndex.data(Qt::DisplayRole).toString(), filtersAction, 0, represented,
                    &CEWindowController::filtersMenu)
                    ->setCheckable(true);
            }
            // The submenu is new at each refill, so its validation is hooked up here and not with
            // the fixed menus.
            connect(submenu, &QMenu::aboutToShow, this, [this, submenu] { validateMenu(submenu); });
        }
    }

    // The generators menu lists the generators while the window shows them; its items do
    // nothing of their own.
    if (!generatorsShown)
        return;
    removeItems(generatorsMenu_);
    const GeneratorListModel& generators = *generatorModel_;
    for (int row = 0; row < generators.rowCount(); ++row) {
        // A separator row becomes a titled section. It is not registered as a command, so
        // validation by name never meets it.
        if (generators.isSeparatorRow(row)) {
            generatorsMenu_->addSection(generators.index(row, 0).data(Qt::DisplayRole).toString());
            continue;
        }
        addItem(generatorsMenu_, generators.index(row, 0).data(Qt::DisplayRole).toString(),
            QStringLiteral("generatorsMenu"), 0, generators.identifierAtRow(row),
            &CEWindowController::generatorsMenu);
    }
}

// One handler serves Crop, Hide and the catalogue entries: the tag picks the first two, the
// attached map marks the third. All of them end in a refresh of the main picture.
void CEWindowController::filtersMenu(QAction* item)
{
    CWizardTypeTableView* outline = ui_->tableView;
    const int tag = tagOf(item);
    if (tag == cropItemTag) {
        // Crop is reached by position, as the outline's first row, and not by identifier; moving
        // it in the outline would make this command select something else.
        outline->selectIndex(outline->indexOfRow(0));
        outline->scrollTo(outline->selectedIndex());
    } else if (tag == hideEffectItemTag) {
        // The flag flips first, so that applyCurrentFilter runs with the new state.
        bHideFilterEffect_ = !bHideFilterEffect_;
        applyCurrentFilter();
    }
    // Crop and Hide were given an invalid value as data, so they skip this part.
    if (item && item->data().typeId() == QMetaType::QVariantMap) {
        const QVariantMap represented = item->data().toMap();
        // The entry's category opens first, so that the entry has the row it was given.
        const QModelIndex entry = outlineModel_->indexOfItem(represented.value(identifierKey).toString());
        // With the category closed at row 4, row 7 would belong to something further down. An
        // identifier the outline does not know has no valid parent, and nothing is opened.
        if (entry.parent().isValid() && !outline->isExpanded(entry.parent()))
            outline->expand(entry.parent());
        const int row = represented.value(indexKey, 0).toInt();
        // A row past the outline's end names nothing.
        if (row >= 0 && row < outline->numberOfRows()) {
            outline->selectIndex(outline->indexOfRow(row));
            outline->scrollTo(outline->selectedIndex());
        }
    }
    refreshMainPicture();
}

// Exists because addItem needs a command for each item it makes.
void CEWindowController::generatorsMenu(QAction*) { }
