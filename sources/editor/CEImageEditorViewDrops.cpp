// A picture dropped on the 2-D view replaces the document's picture through the window's
// Apply path, so that it is one undo step; the frame is laid over it again.
#include "CEImageEditorView.h"

#include "IEditorDocument.h"
#include "IWindowController.h"

#include "foundation/UndoManager.h"

#include <QCoreApplication>

void CEImageEditorView::concludeDragOperation(const QMimeData& data)
{
    const PicturePtr rasterized = droppedPicture(data, true);
    if (!rasterized)
        return;
    controller_->resetMultiPointsForSize(rasterized->size());
    controller_->applyButtonWithUndoOldImage(document_->srcImage(), rasterized);
    controller_->maskImageWithImage(document_->maskImage(), document_->maskIsFrame(), document_->maskName(),
                                    document_->maskTransformState());
    if (UndoManager* undo = undoManager())
        undo->setActionName(QCoreApplication::translate("Localizable", "CHANGE_IMAGE"));
    controller_->borderPopUpButton(this);
    if (controller_->isFitToPage())
        controller_->adobtZoomToFit();
}
