// A picture dropped on the 2-D view replaces the document's picture through the window's
// Apply path, so that it is one undo step; the frame is laid over it again.
#include "CEImageEditorView.h"

#include "BitmapDrawing.h"
#include "EditorDrops.h"
#include "IEditorDocument.h"
#include "IWindowController.h"

#include "foundation/UndoManager.h"

#include <QCoreApplication>

void CEImageEditorView::concludeDragOperation(const QMimeData& data)
{
    if (const std::optional<QColor> color = EditorDrops::droppedColor(data))
        backColor_ = *color;
    if (!document_ || !controller_)
        return;
    const EditorDrops::DroppedPicture dropped = EditorDrops::loadPicture(data, EditorDrops::Preference::files);
    const PicturePtr rasterized = dropped.picture ? rasterizeImage(dropped.picture) : nullptr;
    if (!rasterized) {
        if (!dropped.error.isEmpty())
            controller_->reportError(QCoreApplication::translate("Editor", "The picture could not be dropped."),
                                     dropped.error);
        return;
    }

    if (controller_->photoEffectType() == photoEffectGenerators)
        controller_->includeFilters();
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
