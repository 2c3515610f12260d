// The window's fixed furniture: the toolbar and its items, the titles and tooltips of the
// window's buttons and labels, the pop-ups of resource pictures and the split view's limits.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "CEPreferencesController.h"
#include "CIFMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

// These strings are compared by value when an item is made, and each also becomes the object name
// of its action or widget. They must stay distinct, or the first matching branch would answer for
// both.
const QString CEWindowController::filtersGeneratorsItemID = QStringLiteral("filtersGeneratorsButtonsID");
const QString CEWindowController::sizeItemID = QStringLiteral("sizeButtonID");
const QString CEWindowController::rotateItemID = QStringLiteral("rotateButtonID");
const QString CEWindowController::photoApplicationItemID = QStringLiteral("iPhotoBuutonID");
const QString CEWindowController::showMaskItemID = QStringLiteral("showMaskButtonID");
// The toolbar's standard items.
const QString CEWindowController::spaceItemID = QStringLiteral("NSToolbarSpaceItem");
const QString CEWindowController::separatorItemID = QStringLiteral("NSToolbarSeparatorItem");
const QString CEWindowController::showColorsItemID = QStringLiteral("NSToolbarShowColorsItem");
const QString CEWindowController::flexibleSpaceItemID = QStringLiteral("NSToolbarFlexibleSpaceItem");

namespace {

// The item of a resource pop-up that opens a picture file of the user's own.
constexpr int otherPictureTag = 100;

// A picture of the program's resources as an icon; the theme's icon when it has one.
QIcon toolbarIcon(const QString& picture, const char* themeName)
{
    // A missing picture gives an empty icon, so the item still works with its text alone.
    const PicturePtr image = Picture::imageNamed(picture);
    const QIcon own = image ? QIcon(QPixmap::fromImage(image->renderedImage())) : QIcon();
    // The program's own picture is passed as the fallback, so it shows wherever the desktop theme
    // lacks the named icon.
    return themeName ? QIcon::fromTheme(QLatin1String(themeName), own) : own;
}

} // namespace

QStringList CEWindowController::toolbarDefaultItemIdentifiers()
{
    // The order here is the order in the toolbar. The flexible space before the last item takes up
    // the free width and so pushes the mask button to the far end.
    return { filtersGeneratorsItemID, spaceItemID, sizeItemID, rotateItemID, photoApplicationItemID,
        separatorItemID, showColorsItemID, flexibleSpaceItemID, showMaskItemID };
}

QAction* CEWindowController::toolbarItemForItemIdentifier(const QString& identifier, QObject* parent)
{
    // The parent owns the new action. An identifier that no branch knows yields a bare action with
    // only its name and data; buildToolbar handles the spaces and the separator itself and never
    // asks for them here.
    auto* item = new QAction(parent);
    item->setObjectName(identifier);
    item->setData(identifier);
    if (identifier == filtersGeneratorsItemID) {
        const QString label = tr("Switch Filters or Generators");
        item->setText(label);
        item->setIconText(label);
        item->setToolTip(tr("Show or Hide the Source Panel"));
        item->setIcon(toolbarIcon(QStringLiteral("toolbarSides"), nullptr));
        // The switch takes the window to the other side.
        connect(item, &QAction::triggered, this, [this] {
            // The side is read when the item is triggered, not when it is built, so one item
            // switches in both directions.
            if (photoEffectType_ == photoEffectGenerators)
                includeFilters();
            else
                includeGenerators();
        });
    } else if (identifier == sizeItemID) {
        item->setText(tr("Size"));
        item->setIcon(toolbarIcon(QStringLiteral("image_size"), nullptr));
        // The item clicks the window's own button, so both run the same handler. Qt ignores
        // click() on a disabled button, so the item then does nothing either. The photo and mask
        // items work the same way.
        connect(item, &QAction::triggered, ui_->sizeButton, &QToolButton::click);
    } else if (identifier == photoApplicationItemID) {
        item->setText(QStringLiteral("iPhoto"));
        item->setToolTip(QStringLiteral("iPhoto"));
        item->setIcon(toolbarIcon(QStringLiteral("iphoto"), nullptr));
        connect(item, &QAction::triggered, ui_->iPhotoButton, &QToolButton::click);
    } else if (identifier == showMaskItemID) {
        item->setText(tr("Show Masks"));
        item->setToolTip(tr("Show Masks"));
        item->setIcon(toolbarIcon(QStringLiteral("maskButton"), nullptr));
        connect(item, &QAction::triggered, ui_->maskToggleButton, &QToolButton::click);
    } else if (identifier == rotateItemID) {
        item->setText(tr("Rotate"));
        item->setToolTip(tr("Colors"));
        item->setIcon(toolbarIcon(QStringLiteral("rotate_right"), "object-rotate-right"));
        connect(item, &QAction::triggered, this, [this] { rotate(0); });
    } else if (identifier == showColorsItemID) {
        item->setText(tr("Colors"));
        item->setToolTip(tr("Show Colors"));
        item->setIcon(toolbarIcon(QStringLiteral("toolbarColors"), "preferences-desktop-color"));
        // The colour panel: one non-modal dialog per window that sends its colour to the
        // panel's colour well in use.
        connect(item, &QAction::triggered, this, [this] {
            // The dialog is looked up by its object name among the window's children, so the name
            // set below must match this one. Otherwise each trigger would make another dialog.
            auto* panel = window_->findChild<QColorDialog*>(QStringLiteral("colorPanel"));
            if (!panel) {
                panel = new QColorDialog(window_.get());
                panel->setObjectName(QStringLiteral("colorPanel"));
                // There is nothing to confirm, because each colour is passed on as soon as it
                // changes.
                panel->setOption(QColorDialog::NoButtons);
                // The connection is made only when the dialog is created. Made at each showing, it
                // would pile up, and one change of colour would call changeColor several times.
                connect(panel, &QColorDialog::currentColorChanged, this,
                    [this](const QColor& color) { changeColor(color); });
            }
            panel->show();
            // A panel that is already open may lie behind other windows, where show() alone would
            // not bring it forward.
            panel->raise();
        });
    }
    return item;
}

void CEWindowController::buildToolbar()
{
    // A second call would otherwise add another toolbar to the window.
    if (toolbar_)
        return;
    toolbar_ = new QToolBar(tr("Toolbar"), window_.get());
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(24, 24));
    for (const QString& identifier : toolbarDefaultItemIdentifiers()) {
        if (identifier == spaceItemID || identifier == flexibleSpaceItemID) {
            // QToolBar has no spacer item of its own, so an empty widget stands in: 16 pixels wide
            // for the fixed space, expanding for the flexible one.
            auto* space = new QWidget(toolbar_);
            space->setObjectName(identifier);
            if (identifier == spaceItemID)
                space->setFixedWidth(16);
            else
                space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            toolbar_->addWidget(space);
        } else if (identifier == separatorItemID) {
            toolbar_->addSeparator()->setObjectName(identifier);
        } else {
            // With the toolbar as parent, the actions are deleted together with it.
            toolbar_->addAction(toolbarItemForItemIdentifier(identifier, toolbar_));
        }
    }
    window_->addToolBar(Qt::TopToolBarArea, toolbar_);
}

void CEWindowController::setButtonTitles()
{
    // The name must be settled before the table below is built, because the table copies it into
    // both the title and the tooltip of the photo button.
    photoApplicationName_ = isAppInstalled(QStringLiteral("com.apple.Photos")) ? QStringLiteral("Photos")
                                                                               : QStringLiteral("iPhoto");

    struct Title {
        // The button's object name in the window, by which it is looked up.
        const char* outlet;
        QString title;
        QString toolTip; // null: unchanged
    };
    const Title titles[] = {
        { "openButton", tr("Open"), tr("Open Image") },
        { "pasteButton", tr("Paste"), tr("Paste From Clipboard") },
        { "iPhotoButton", photoApplicationName_, tr("Open %1 Application").arg(photoApplicationName_) },
        { "saveButton", tr("Share"), tr("Share Image") },
        { "copyButton", tr("Copy"), tr("Copy To Clipboard") },
        { "rotateLeftButton", tr("Rotate"), QString() },
        { "rotateRightButton", tr("Rotate"), QString() },
        { "sizeButton", tr("Size"), tr("Change Size") },
        { "maskToggleButton", tr("Frames & Masks"), tr("Show Frames & Masks") },
        { "applyButton", tr("Apply"), QString() },
        { "generateButton", tr("Render"), QString() },
        { "generateButton2", tr("Render"), QString() },
        { "maskImageButton", tr("Mask"), QString() },
        { "editButton", tr("Edit"), QString() },
        { "borderShadowButton1", tr("Shadow"), QString() },
        { "borderShadowButton2", tr("Shadow"), QString() },
        { "borderShadowButton4", tr("Shadow"), QString() },
    };
    for (const Title& entry : titles) {
        // The common base class finds push buttons and tool buttons alike. A name the window
        // doesn't have is skipped, so the table may list buttons that are absent.
        auto* button = window_->findChild<QAbstractButton*>(QLatin1String(entry.outlet));
        if (!button)
            continue;
        // A single "&" would mark a shortcut letter: the title shows it as written.
        button->setText(QString(entry.title).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // Null and empty differ here: a null string keeps the present tooltip, while an empty one
        // that is not null would erase it.
        if (!entry.toolTip.isNull())
            button->setToolTip(entry.toolTip);
    }

    const std::pair<const char*, QString> labels[] = {
        { "borderTitleColor1TextField", tr("Color") },
        { "borderTitleColor4TextField", tr("Color") },
        { "borderTitleTransform1TextField", tr("Transform") },
        { "borderTitleTransform2TextField", tr("Transform") },
        { "borderTitleTransform3TextField", tr("Transform") },
        { "borderTitleTransform4TextField", tr("Transform") },
        { "borderTitleZoom1TextField", tr("Zoom") },
        { "borderTitleZoom2TextField", tr("Zoom") },
        { "borderTitleZoom4TextField", tr("Zoom") },
        { "borderTitleInsetTextField", tr("Inset") },
    };
    for (const auto& [outlet, text] : labels)
        if (auto* label = window_->findChild<QLabel*>(QLatin1String(outlet)))
            label->setText(text);

    // Theme icons where the desktop has one for the command.
    const std::pair<QAbstractButton*, const char*> themed[] = {
        { ui_->openButton, "document-open" },
        { ui_->pasteButton, "edit-paste" },
        { ui_->copyButton, "edit-copy" },
        { ui_->saveButton, "document-send" },
        { ui_->rotateLeftButton, "object-rotate-left" },
    };
    // The button's present icon is the fallback, so a theme without the named icon changes
    // nothing.
    for (const auto& [button, name] : themed)
        button->setIcon(QIcon::fromTheme(QLatin1String(name), button->icon()));
}

bool CEWindowController::buildResourcePopUp(QComboBox* popUp, QMenu* menu, const QStringList& names,
    const std::function<QString(const QString&)>& title, bool representName, bool tagByIndex, bool other)
{
    // A pop-up whose interface file gave it a menu of its own keeps it.
    if (!popUp || !menu || popUp->count() > 1)
        return false;
    // The menu is filled first and the pop-up is then copied from it, so both show the same items
    // in the same order. The result is true only when this was done, which lets the caller adjust
    // the new items and leave a kept pop-up alone.
    menu->clear();
    for (qsizetype index = 0; index < names.size(); ++index) {
        QAction* item = menu->addAction(title(names[index]));
        // The item shows the translated title but carries the name as the engine gave it, so a
        // choice can be recognised in any language.
        if (representName)
            item->setData(names[index]);
        // The tag is the position in the list, so the third name gets 2. Positions stay apart from
        // otherPictureTag only while the list holds at most 100 names.
        if (tagByIndex)
            item->setProperty("tag", static_cast<int>(index));
    }
    if (other) {
        // With no names there is nothing to divide, and the menu would start with a separator.
        if (!names.isEmpty())
            menu->addSeparator();
        menu->addAction(tr("Other..."))->setProperty("tag", otherPictureTag);
    }
    // The pop-up shows the menu's items: the represented object under the user role, the tag
    // under the next one.
    const QSignalBlocker blocker(popUp);
    popUp->clear();
    for (QAction* item : menu->actions()) {
        if (item->isSeparator()) {
            // Separators take up a row too. With two names and the extra item, the names are rows
            // 0 and 1, the separator is row 2 and "Other..." is row 3, so a row number is no
            // substitute for the tag.
            popUp->insertSeparator(popUp->count());
            continue;
        }
        popUp->addItem(item->text(), item->data());
        // The row just added is the last one, hence count() - 1. Items without a tag leave this
        // role empty.
        if (const QVariant tag = item->property("tag"); tag.isValid())
            popUp->setItemData(popUp->count() - 1, tag, Qt::UserRole + 1);
    }
    return true;
}

void CEWindowController::buildResourceMenus()
{
    // The three menus are made together, so testing one is enough. The window owns them, and later
    // calls reuse them.
    if (!glassTextureMenu_) {
        glassTextureMenu_ = new QMenu(window_.get());
        shadedMaterialsMenu_ = new QMenu(window_.get());
        brushesMenu_ = new QMenu(window_.get());
    }
    CIFMain& engine = *CIFPlugInInstance_;
    // Texture and material names are translated by the engine, brush names by the program's own
    // translations.
    const auto engineName = [&engine](const QString& name) { return engine.localizedString(name); };
    const auto tableName = [](const QString& name) { return tr(name.toUtf8().constData()); };
    // Textures are told apart by name and carry no index tag; the only tag in this pop-up is that
    // of "Other...".
    buildResourcePopUp(ui_->texturePopUpButton10, glassTextureMenu_, engine.CIFGlassTextureNames(),
        engineName, true, false, true);
    // Brushes are told apart by their position in the engine's list and carry no name, so the
    // order of that list matters.
    buildResourcePopUp(
        ui_->dabsTypePopUpButton, brushesMenu_, engine.CIFBrushNames(), tableName, false, true, true);
    // Materials offer no file of the user's own. The property below is set on the menu's actions
    // only, after the pop-up has been copied from them, so the pop-up's rows don't hold it.
    if (buildResourcePopUp(ui_->texturePopUpButton20, shadedMaterialsMenu_, engine.CIFShadingMaterialNames(),
            engineName, true, false, false)) {
        // The material items choose the material themselves.
        for (QAction* item : shadedMaterialsMenu_->actions())
            item->setProperty("action", QStringLiteral("shadedMaterialsPopUpButton"));
    }
}

void CEWindowController::setSplitViewLimits()
{
    // Neither pane collapses, and the divider stops 32 points short of the split view's end.
    QSplitter* split = ui_->filtersSplitView;
    split->setChildrenCollapsible(false);
    // An empty split view has no last widget and is left alone. The larger value wins: a pane with
    // a minimum height of 50 keeps it, and one with 0 gets 32.
    if (QWidget* last = split->widget(split->count() - 1))
        last->setMinimumHeight(std::max(last->minimumHeight(), 32));
}
