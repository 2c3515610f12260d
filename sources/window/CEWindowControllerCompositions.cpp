// Image-filter compositions: the window's list of them, the pad's compositions side, and
// their renders. A composition is not run by the engine: the window renders it itself, one
// off-screen renderer per render, with the document's picture as the composition's input
// picture and every parameter as one of its inputs.
#include "CEWindowController.h"

#include "CWizardTypeTableView.h"
#include "EditorBridges.h"
#include "GeneratorListModel.h"
#include "GeneratedCompositionControls.h"
#include "ui_Document.h"

#include "BitmapDrawing.h"
#include "CEDocument.h"
#include "CIFMain.h"
#include "IEditorDocument.h"
#include "IImageEditorView.h"
#include "ImageExtensions.h"

#include "compositions/QCCompositionConstants.h"

#include <QComboBox>
#include <QToolButton>

namespace {

// Compositions are rendered at this time, always: a still picture, not an animation.
constexpr double kRenderTime = 10.0;

// The picture of a rendered frame, one point per pixel of the frame.
PicturePtr pictureOfFrame(const CIImagePtr& frame, const QSizeF& size)
{
    if (!frame || size.isEmpty())
        return nullptr;
    const PicturePtr picture = getImageWithSize(size);
    return rasterizeCIImage(frame, picture) ? picture : nullptr;
}

} // namespace

// --- The list

void CEWindowController::buildQuartzCompositionList()
{
    ::buildQuartzCompositionList(compositions_, programCompositionRepository());
    ui_->padCompositionsButton->setVisible(!compositions_.plainCompositionFilters.isEmpty());
}

// --- The compositions side of the pad

void CEWindowController::includeQuartzCompositions()
{
    // The pad shows the compositions, the way every change of kind goes.
    if (document_)
        showQuartzCompositions();
}

// --- Rendering

void CEWindowController::applyCurrentQuartzComposition()
{
    if (!document_)
        return;
    const QCCompositionPtr composition = document_->quartzComposition();
    const PicturePtr picture = document_->image();
    const CIImagePtr pictureCI = document_->imageCI() ? document_->imageCI() : lumitrope::coreImage(picture);
    if (composition && !bHideFilterEffect_) {
        applyCroppingQuartzComposition(composition, CIFAttributes_, pictureCI);
        updateControls();
        return;
    }
    // Without an effect shown the picture appears as it is, under its plain mask if it has one.
    const PicturePtr mask = documentBridge_ ? documentBridge_->maskImage() : nullptr;
    const PicturePtr shown = mask && !document_->maskIsFrame() ? applyMaskImage(picture, mask) : nullptr;
    document_->setFilterImage(shown);
    if (bIsOpenGL_ && pictureView_) {
        const PicturePtr output = shown ? shown : picture;
        pictureView_->setOutputImage(shown ? lumitrope::coreImage(shown) : pictureCI,
            QRectF(QPointF(0, 0), output ? output->size() : QSizeF()));
    }
    updateControls();
}

QCRenderer* CEWindowController::rendererForSize(const QSizeF& size)
{
    const QCCompositionPtr composition = document_->quartzComposition();
    if (qcRenderer_ && qzRendererOffScreenSize_ == size && qcRenderer_->composition() == composition)
        return qcRenderer_.get();
    // A renderer kept for another size or composition is never used in place of a new one.
    std::unique_ptr<QCRenderer> made = QCRenderer::initOffScreenWithSize(size, composition);
    if (!made)
        return nullptr;
    qzRendererOffScreenSize_ = size;
    qcRenderer_ = std::move(made);
    return qcRenderer_.get();
}

bool CEWindowController::renderQuartzComposition(const CIImagePtr& image, const CIFAttributesPtr& attributes)
{
    QCRenderer& renderer = *qcRenderer_;
    if (renderer.composition()->inputKeys().contains(QCCompositionInputImageKey))
        renderer.setValue(QVariant::fromValue(image), QCCompositionInputImageKey);
    if (attributes)
        for (auto it = attributes->cbegin(); it != attributes->cend(); ++it)
            renderer.setValue(it.value(), it.key());
    return renderer.renderAtTime(kRenderTime);
}

void CEWindowController::applyCroppingQuartzComposition(
    const QCCompositionPtr& composition, const CIFAttributesPtr& attributes, const CIImagePtr& image)
{
    // The remembered entry is a copy: later edits reach it only with the next preview.
    if (composition && attributes && !composition->identifier().isEmpty())
        globaLastEditedFilterParams_.insert(composition->identifier(), QVariant(QVariantMap(*attributes)));
    if (!image || !document_ || !document_->quartzComposition())
        return;
    const QSizeF size = image->extent().size();
    if (!rendererForSize(size))
        return;
    if (renderQuartzComposition(image, attributes)) {
        const PicturePtr mask = documentBridge_ ? documentBridge_->maskImage() : nullptr;
        const bool plainMask = mask && !document_->maskIsFrame();
        document_->setFilterImage(bHideFilterEffect_ ? nullptr : pictureOfFrame(qcRenderer_->snapshotImage(), size));
        if (plainMask && !bHideFilterEffect_)
            document_->setFilterImage(applyMaskImage(document_->srcImage(), mask));
        if (bIsOpenGL_ && pictureView_)
            pictureView_->setOutputImage(document_->srcImage());
    }
    qcRenderer_.reset();
    document_->updateChangeCount(Document::Change::Done);
}

PicturePtr CEWindowController::applyQuartzComposition(
    const QCCompositionPtr& composition, const CIFAttributesPtr& attributes, const PicturePtr& image)
{
    if (composition && attributes && !composition->identifier().isEmpty())
        globaLastEditedFilterParams_.insert(composition->identifier(), QVariant(QVariantMap(*attributes)));
    if (!image || !document_)
        return nullptr;
    const CIImagePtr imageCI = lumitrope::coreImage(image);
    if (!document_->quartzComposition())
        return nullptr;
    const QSizeF size = imageCI ? imageCI->extent().size() : QSizeF(0, 0);
    if (!rendererForSize(size))
        return nullptr;
    // A frame that fails leaves the renderer for the next render to reuse.
    if (!renderQuartzComposition(imageCI, attributes))
        return nullptr;
    const PicturePtr result = pictureOfFrame(qcRenderer_->snapshotImage(), size);
    qcRenderer_.reset();
    return result;
}

// --- The panel's index pop-ups

void CEWindowController::changeQuartzPopUpControl(QComboBox* sender)
{
    if (sender && sender->currentIndex() >= 0) {
        const QString key = sender->currentData(kQuartzMenuItemKeyRole).toString();
        if (!key.isEmpty()) {
            if (CIFAttributes_)
                CIFAttributes_->insert(key, sender->currentData(kQuartzMenuItemTagRole).toInt());
            bHideFilterEffect_ = false;
            applyCurrentFilter();
        }
    }
    refreshMainPicture();
}
