// The rest of the window's picture handling: fitting the zoom to the view, redrawing and
// the selection report.
#include "CEWindowController.h"

#include "CEFiltersTableView.h"
#include "CWizardTypeTableView.h"
#include "ui_Document.h"

#include "CEDocument.h"
#include "CEImageEditorGLView.h"
#include "CEImageEditorView.h"
#include "CEPreferencesController.h"
#include "CIFMain.h"

#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The scale at which a picture of `picture` size fills `share` of `area`; 0 when either is empty.
double fittingScale(const QSizeF& area, const QSizeF& picture, double share)
{
    if (area.width() <= 0 || area.height() <= 0 || picture.width() <= 0 || picture.height() <= 0)
        return 0;
    const double scale = share * std::min(area.width() / picture.width(), area.height() / picture.height());
    return std::isfinite(scale) ? scale : 0;
}

} // namespace

void CEWindowController::refreshMainPicture()
{
    if (pictureView_)
        pictureView_->widget()->update();
}

void CEWindowController::documentDidRevert()
{
    if (document_)
        setImage(document_->image());
    refreshMainPicture();
}

PicturePtr CEWindowController::renderImage(
    const PicturePtr& image, const QString& identifier, const CIFAttributesPtr& attributes)
{
    if (identifier.isEmpty() || identifier == QLatin1String("Crop"))
        return image;
    const CIFAttributes none;
    const CIFApplyResult output = CIFPlugInInstance_->CIFApplyFilter(
        identifier, attributes ? *attributes : none, image, nullptr, nullptr, true);
    const auto* picture = std::get_if<PicturePtr>(&output);
    return picture ? *picture : nullptr;
}


void CEWindowController::adobtZoomToViewSize()
{
    if (bIsOpenGL_ || !pictureView_ || !srcImage_)
        return;
    const double scale = fittingScale(ui_->scrollView->viewport()->size(), srcImage_->size(), 0.8);
    if (scale > 0)
        pictureView_->setScaleFactor(scale);
    syncScaleSlider();
}

void CEWindowController::updateUndoRedoButtons() { }

void CEWindowController::selectionDidChange(IImageEditorView* view)
{
    updateControls();
    if (!view)
        return;
    if (view->isSelected())
        globaLastEditedFilterParams_.insert(QStringLiteral("Crop"), view->getSelection());
    else if (CIFFilterName_ == QLatin1String("Crop"))
        globaLastEditedFilterParams_.remove(QStringLiteral("Crop"));
    if (view->pickPoint() != QPointF(0, 0))
        point1_ = view->pickPoint();
}
