// Committing: Apply renders the current filter at full size, or crops to the selection, or
// lays the mask into the picture, and makes the result the document's picture as one undo
// step; Render gives the generator a new seed from the clock; crop mode is the state without
// an effect in which Apply crops.
#include "CEWindowController.h"

#include "CWizardTypeTableView.h"
#include "EditorBridges.h"
#include "ui_Document.h"

#include "CEDocument.h"
#include "CIFMain.h"
#include "CatalogKeys.h"
#include "IEditorDocument.h"
#include "IImageEditorView.h"
#include "ImageExtensions.h"

#include "foundation/UndoManager.h"
#include "widgets/IdentifiedStack.h"

#include <QToolButton>
#include <QtDebug>

#include <chrono>
#include <cmath>

namespace {

// The part `rect` (picture points, y upwards from the lower left) of the picture, as a new
// picture of that size; null when the rectangle holds no whole pixel of it.
PicturePtr croppedPicture(const PicturePtr& picture, const QRectF& rect)
{
    if (!picture || !std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width())
        || !std::isfinite(rect.height()) || rect.width() < 1 || rect.height() < 1)
        return nullptr;
    const QImage bitmap = picture->renderedImage();
    if (bitmap.isNull())
        return nullptr;
    const QSizeF dpi = picture->dpiFactor();
    const double height = picture->size().height();
    // Picture rows run downwards in the bitmap.
    const QRect pixels = QRectF(rect.x() * dpi.width(), (height - rect.y() - rect.height()) * dpi.height(),
        rect.width() * dpi.width(), rect.height() * dpi.height())
                             .toAlignedRect()
                             .intersected(bitmap.rect());
    if (pixels.isEmpty())
        return nullptr;
    return Picture::fromImage(bitmap.copy(pixels), rect.size());
}

} // namespace

void CEWindowController::applyButtonWithUndoOldImage(const PicturePtr& oldImage, const PicturePtr& newImage)
{
    if (!document_)
        return;
    if (UndoManager* undo = document_->undoManager())
        undo->registerUndo(
            this, [this, oldImage, newImage] { applyButtonWithUndoOldImage(newImage, oldImage); });
    CIFFilterName_.clear();
    document_->setImage(newImage);
    setSrcImage(newImage);
    if (bIsOpenGL_ && pictureView_) {
        const PicturePtr shown = document_->srcImage();
        pictureView_->setOutputImage(
            lumitrope::coreImage(shown), QRectF(QPointF(0, 0), newImage ? newImage->size() : QSizeF()));
    }
    document_->setFilterImage(nullptr);
    if (pictureView_)
        pictureView_->updateSize();
    refreshMainPicture();
}

void CEWindowController::applyButton()
{
    if (!document_)
        return;
    UndoManager* undo = document_->undoManager();
    const PicturePtr picture = document_->image();
    const auto commit = [&](const PicturePtr& result, const QString& actionName) {
        applyButtonWithUndoOldImage(picture, result);
        if (undo)
            undo->setActionName(actionName);
    };

    if (photoEffectType_ == photoEffectQuartzCompositions) {
        // The undo step is named after the composition's title in the list.
        const QCCompositionPtr composition = document_->quartzComposition();
        const QuartzCompositionRecord* record
            = composition ? compositions_.recordWithID(composition->identifier()) : nullptr;
        const PicturePtr result
            = composition ? applyQuartzComposition(composition, CIFAttributes_, picture) : nullptr;
        // Without a composition, or with a render that gives no picture, nothing is applied.
        if (result)
            commit(result, record ? record->title : tr("Apply"));
        else if (composition)
            qWarning().noquote()
                << QStringLiteral("%1: the composition gave no picture; nothing applied").arg(composition->identifier());
    } else if (editMode_ == 0) {
        const PicturePtr mask = documentBridge_ ? documentBridge_->maskImage() : nullptr;
        if (pictureView_ && pictureView_->isSelected()) {
            QRectF rect = pictureView_->getSelection();
            if (document_->maskIsFrame()) {
                const QPointF origin = borderOrigin();
                const double scale = normalBorderMagnifyFactor();
                rect = scale > 0 && std::isfinite(scale) ? QRectF((rect.x() - origin.x()) / scale,
                           (rect.y() - origin.y()) / scale, rect.width() / scale, rect.height() / scale)
                                                         : QRectF();
            }
            if (const PicturePtr cropped = croppedPicture(picture, rect)) {
                commit(cropped, tr("apply crop"));
                globaLastEditedFilterParams_.insert(QStringLiteral("Crop"), pictureView_->getSelection());
            }
            pictureView_->setTouched(false);
            pictureView_->adobtPositionToCenter();
        } else if (mask) {
            if (const PicturePtr result = document_->renderImage(picture, false))
                commit(result, tr("apply mask"));
        }
    } else if (editMode_ == 1 && !CIFFilterName_.isEmpty()) {
        QString name = CIFPlugInInstance_->CIFFilterNameForID(CIFFilterName_);
        if (name.isEmpty())
            name = CIFPlugInInstance_->CIFDescriptorForFilterNameWithGroups(CIFFilterName_)
                       .value_or(QVariantMap())
                       .value(CIFKey::filterName)
                       .toString();
        const CIFAttributes none;
        const CIFApplyResult output = CIFPlugInInstance_->CIFApplyFilter(CIFFilterName_,
            CIFAttributes_ ? *CIFAttributes_ : none, picture, document_->imageCI(), nullptr, true);
        const auto* result = std::get_if<PicturePtr>(&output);
        // A render that gives no picture commits nothing: the picture stays as it was.
        if (result && *result)
            commit(*result, CIFPlugInInstance_->localizedString(name.isEmpty() ? CIFFilterName_ : name));
        else
            qWarning().noquote()
                << QStringLiteral("%1: the filter gave no picture; nothing applied").arg(CIFFilterName_);
    }

    CIFFilterName_.clear();
    document_->setFilterImage(nullptr);
    document_->setQuartzComposition(nullptr);
    ui_->applyButton->setEnabled(false);
    setBordersFocus(true);
    applyCurrentFilter();
    hideFilterControls();
    deselectEffectList();
}

void CEWindowController::deselectEffectList()
{
    // The program's own change of the selection reaches no one.
    CWizardTypeTableView* list = ui_->tableView;
    list->setDelegate(nullptr);
    list->deselectAll();
    list->setDelegate(this);
}

void CEWindowController::generateButton()
{
    using namespace std::chrono;
    // The microseconds of the current second, below one million.
    const auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const qulonglong seed = static_cast<qulonglong>(now % 1000000);
    if (!CIFAttributes_)
        CIFAttributes_ = std::make_shared<CIFAttributes>();
    if (!CIFOldAttributes_)
        CIFOldAttributes_ = std::make_shared<CIFAttributes>(*CIFAttributes_);
    CIFAttributes_->insert(QStringLiteral("GLIFRandomSeed"), seed);
    if (pictureView_)
        pictureView_->setGenerator(CIFFilterName_, CIFAttributes_, CIFFilterName_, CIFOldAttributes_);
    CIFOldAttributes_ = std::make_shared<CIFAttributes>(*CIFAttributes_);
    if (CIFFilterName_ == QLatin1String("GLIF_Plasma") || CIFFilterName_ == QLatin1String("GLIF_Spiral")
        || CIFFilterName_ == QLatin1String("GLIF_RadialPlasma"))
        applyCurrentFilter();
    refreshMainPicture();
}

void CEWindowController::deselectControls()
{
    CIFFilterName_ = QStringLiteral("Crop");
    deselectEffectList();
    selectTabWithIdentifier(ui_->filterControlsTabView, QStringLiteral("60"));
    ui_->maskImageButton->setChecked(false);
    setPointingMode(pointingNone);
}
