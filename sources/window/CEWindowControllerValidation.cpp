// Which of the window's menu items can act now. The answer follows the item's action name
// (its object name) and tag; it also sets the check marks and the titles that alternate.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "CEDocument.h"
#include "CEDocumentController.h"
#include "CIFMain.h"
#include "CatalogKeys.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace {

constexpr int cropItemTag = 100;
constexpr int hideEffectItemTag = 200;
constexpr int frameItemTag = 1;

// When a shared document controller exists, its answer is final. The plain test for image data is
// used only without one, and a missing clipboard or missing data means no.
bool canPastePicture()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return false;
    if (const CEDocumentController* controller = CEDocumentController::sharedDocumentController())
        return controller->canReadPasteboard(data);
    return data->hasImage();
}

void setChecked(QAction* item, bool checked)
{
    // An item shows a check mark only if it is checkable, so that is switched on before the mark
    // is set.
    item->setCheckable(true);
    item->setChecked(checked);
}

} // namespace

// Tests the lowest bit of the descriptor's number: 5 & 1 is 1, so true, while 4 & 1 is 0, so
// false. No current filter, no descriptor or no such entry all give false.
bool CEWindowController::currentEffectHasBit0() const
{
    if (CIFFilterName_.isEmpty())
        return false;
    const std::optional<QVariantMap> descriptor
        = CIFPlugInInstance_->CIFDescriptorForFilterName(CIFFilterName_);
    return descriptor && (descriptor->value(CIFKey::bits).toInt() & 1) != 0;
}

// Returns whether the item should be enabled and may change its text or check mark on the way, so
// a call is not a pure query. The caller applies the returned value.
bool CEWindowController::validateMenuItem(QAction* item)
{
    if (!item)
        return false;
    const QString action = item->objectName();
    // An item without a tag property reads as 0, which matches none of the tag constants above.
    const int tag = item->property("tag").toInt();
    const QString side = selectedIdentifier(ui_->filtersTabView);
    const bool filtersSide = side == QLatin1String("filters");
    const bool generatorsSide = side == QLatin1String("generators");
    const bool hasPicture = document_ && document_->srcImage();
    const bool maskIsFrame = document_ && document_->maskIsFrame();

    if (action == QLatin1String("paste"))
        return canPastePicture();
    if (action == QLatin1String("copy") || action == QLatin1String("getInfo")
        || action == QLatin1String("changeImageSize"))
        return hasPicture;
    if (action == QLatin1String("showMasksDrawer")) {
        item->setText(bHideMasks_ ? tr("Show Frames & Masks") : tr("Hide Frames & Masks"));
        return true;
    }
    if (action == QLatin1String("showFilters")) {
        setChecked(item, photoEffectType_ == photoEffectFilters);
        return true;
    }
    if (action == QLatin1String("showQuartzCompositions")) {
        setChecked(item, photoEffectType_ == photoEffectQuartzCompositions);
        return true;
    }
    if (action == QLatin1String("showGenerators")) {
        setChecked(item, photoEffectType_ == photoEffectGenerators);
        return true;
    }
    if (action == QLatin1String("generateButton"))
        return !filtersSide && !currentEffectHasBit0();
    if (action == QLatin1String("editButton"))
        return !filtersSide;
    if (action == QLatin1String("rotate"))
        return generatorsSide;
    if (action == QLatin1String("fitPage")) {
        setChecked(item, bFitPage_);
        return true;
    }
    // An item tagged 1 acts on the frame and needs a mask that is one. With any other tag the
    // first half of the test is already true.
    if (action == QLatin1String("rotateLeft") || action == QLatin1String("rotateRight"))
        return !generatorsSide && (tag != frameItemTag || maskIsFrame);
    if (action == QLatin1String("flipHorizontally") || action == QLatin1String("flipVertically"))
        return tag != frameItemTag || maskIsFrame;
    if (action == QLatin1String("filtersMenu")) {
        // Away from the filters side the whole group is disabled, and old check marks are cleared
        // so that none stays behind.
        if (!filtersSide) {
            item->setChecked(false);
            return false;
        }
        if (tag == cropItemTag) {
            setChecked(item, editMode_ == 0);
            return true;
        }
        // Mode 0, the one that checks the crop item, is also the one in which this item is
        // disabled. Its title still follows the flag.
        if (tag == hideEffectItemTag) {
            item->setText(bHideFilterEffect_ ? tr("Show Filter Effect") : tr("Hide Filter Effect"));
            return editMode_ != 0;
        }
        // Only an item that carries an identifier gets its mark updated, by comparison with the
        // current filter. One without it keeps its mark and stays enabled.
        const QVariantMap represented = item->data().toMap();
        if (const QString identifier = represented.value(QStringLiteral("CIFIdentifier")).toString();
            !identifier.isEmpty())
            setChecked(item, identifier == CIFFilterName_);
        return true;
    }
    if (action == QLatin1String("generatorsMenu"))
        return generatorsSide;
    // An action name not handled above leaves the item enabled.
    return true;
}

void CEWindowController::validateMenu(QMenu* menu)
{
    if (!menu)
        return;
    // Items of the menu that are not in the window's own set keep whatever enabled state they
    // have.
    for (QAction* item : menu->actions())
        if (windowMenuItems_.contains(item))
            item->setEnabled(validateMenuItem(item));
}
