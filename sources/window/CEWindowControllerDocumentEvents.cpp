// Edit: the picture a generator made becomes the working picture of the filters side. Unsaved
// work on the filters side is never dropped silently: the user saves or discards it first, or
// cancels and stays with the generators.
#include "CEWindowController.h"

#include "CWizardTypeTableView.h"
#include "ui_Document.h"

#include "BitmapDrawing.h"
#include "CEDocument.h"
#include "IImageEditorView.h"

#include "foundation/Preferences.h"

#include <QPointer>
#include <QPushButton>

void CEWindowController::editButton()
{
    if (!document_)
        return;
    document_->setGeneratorToEditImage(document_->generatorImage());
    if (!isChangedFilterImage_) {
        editButton2();
        return;
    }
    // The question may be answered later; the filters side is shown meanwhile.
    window_->setWindowModified(true);
    includeFilters();
    document_->setImage(document_->reserveImage());
    QPointer<CEWindowController> self(this);
    document_->canClose([self](bool shouldClose) {
        if (!self)
            return;
        if (shouldClose)
            self->editButton2();
        else
            self->includeGenerators();
    });
    setFilterEmpty();
    refreshMainPicture();
}

void CEWindowController::editButton2()
{
    document_->setGeneratorImage(document_->generatorToEditImage());
    const QSizeF size(preferences_.doubleForKey(CEDocument::generatorWidthKey),
        preferences_.doubleForKey(CEDocument::generatorHeightKey));
    document_->setBFilter(true);
    const PicturePtr picture = document_->generatorImage() ? rasterizeImage(document_->generatorImage(), size) : nullptr;
    CIFFilterName_.clear();
    if (picture) {
        document_->setReserveImage(picture);
        document_->setImage(picture);
    }
    document_->initFiltersHeader();
    includeFilters();
    setFilterEmpty();
    centerBorderOrigin();
    dFilterBorderMagnifyFactor_ = 1.0;
    if (bFitPage_)
        adobtZoomToFit();
    refreshMainPicture();
}

void CEWindowController::setFilterEmpty()
{
    CIFFilterName_.clear();
    ui_->tableView->deselectAll();
    CIFFilterName_.clear();
    ui_->applyButton->setEnabled(false);
    if (pictureView_)
        pictureView_->setTouched(false);
    hideFilterControls();
}
