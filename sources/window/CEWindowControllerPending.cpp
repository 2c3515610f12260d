// The rest of the window's picture handling: redrawing, revert, rendering for a commit and the
// selection report.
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

// Keeps the main view, the window's picture and the remembered crop in step with the document. A
// revert takes the document's picture over before redrawing, renderImage runs one effect on a
// given picture and returns the result, and a selection change records the crop and the pick
// point.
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
    // No effect and Crop both return the same picture object without rendering.
    if (identifier.isEmpty() || identifier == QLatin1String("Crop"))
        return image;
    const CIFAttributes none;
    const CIFApplyResult output = CIFPlugInInstance_->CIFApplyFilter(
        identifier, attributes ? *attributes : none, image, nullptr, nullptr, true);
    const auto* picture = std::get_if<PicturePtr>(&output);
    // A result that holds no picture comes back as null.
    return picture ? *picture : nullptr;
}


void CEWindowController::selectionDidChange(IImageEditorView* view)
{
    updateControls();
    if (!view)
        return;
    // A selection is stored whichever effect is current, but losing it erases the entry only while
    // Crop is current.
    if (view->isSelected())
        globaLastEditedFilterParams_.insert(QStringLiteral("Crop"), view->getSelection());
    else if (CIFFilterName_ == QLatin1String("Crop"))
        globaLastEditedFilterParams_.remove(QStringLiteral("Crop"));
    if (view->pickPoint() != QPointF(0, 0))
        point1_ = view->pickPoint();
}
