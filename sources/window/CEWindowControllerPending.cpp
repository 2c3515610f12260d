// Picture commands and zoom as far as the window needs them now: zooming to the view,
// redrawing, the selection report, and the frame-only turns and mirrors. The commands that
// change the whole picture do nothing yet.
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

void CEWindowController::updateView()
{
    const QColor background = preferencesController_->backgroundColor();
    CIFPlugInInstance_->CIFSetBackgroundColor(background);
    if (QScrollArea* scrollView = ui_->scrollView) {
        QPalette palette = scrollView->palette();
        palette.setColor(QPalette::Window, background);
        scrollView->setPalette(palette);
        scrollView->setBackgroundRole(QPalette::Window);
        scrollView->setAutoFillBackground(true);
        scrollView->viewport()->setAutoFillBackground(true);
        scrollView->viewport()->setPalette(palette);
    }
    const bool clockwise = preferencesController_->isRotateClockwise();
    ui_->rotateRightButton->setToolTip(clockwise ? tr("Rotate Right") : tr("Rotate Left"));
    refreshMainPicture();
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


void CEWindowController::zoom(double) { }

void CEWindowController::scrollWheelDidChange(IImageEditorView*) { }

void CEWindowController::adobtZoomToViewSize()
{
    if (bIsOpenGL_ || !pictureView_ || !srcImage_)
        return;
    const double scale = fittingScale(ui_->scrollView->viewport()->size(), srcImage_->size(), 0.8);
    if (scale > 0)
        pictureView_->setScaleFactor(scale);
}

void CEWindowController::adobtZoomToSize(const QSizeF& size)
{
    if (!pictureView_ || !bFitPage_)
        return;
    const QWidget* area = pictureView_ == editorView_ ? static_cast<QWidget*>(ui_->scrollView->viewport())
                                                      : static_cast<QWidget*>(ui_->openGLScrollerView);
    // A picture smaller than the view is shown at its own size.
    const double scale = std::min(1.0, fittingScale(area->size(), size, 0.95));
    if (scale > 0)
        pictureView_->setScaleFactor(scale);
    pictureView_->adobtPositionToCenter();
}

void CEWindowController::adobtZoomToFit()
{
    if (document_ && document_->srcImage())
        adobtZoomToSize(document_->srcImage()->size());
}

void CEWindowController::updateUndoRedoButtons() { }

// Tag 1 turns or mirrors only the frame or mask: its margin kinds first, then its picture.
// The whole-picture forms leave the frame's kinds alone, since the frame itself stays as it is.
void CEWindowController::rotateLeft(int senderTag)
{
    if (senderTag == 1) {
        rotateBorderMarginKindsLeft();
        rotateMaskImageClockwise(false);
    }
}

void CEWindowController::rotateRight(int senderTag)
{
    if (senderTag == 1) {
        rotateBorderMarginKindsRight();
        rotateMaskImageClockwise(true);
    }
}

void CEWindowController::flipHorizontally(int senderTag)
{
    if (senderTag == 1) {
        flipBorderMarginKindsHorizontal();
        flipMaskImageHorizontally(true);
    }
}

void CEWindowController::flipVertically(int senderTag)
{
    if (senderTag == 1) {
        flipBorderMarginKindsVertical();
        flipMaskImageHorizontally(false);
    }
}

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
