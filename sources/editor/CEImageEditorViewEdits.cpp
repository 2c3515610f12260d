// The 2-D view's picture edits: turns and mirrorings of the document's picture, each one
// undo step, and the working picture it is handed.
#include "CEImageEditorView.h"

#include "BitmapDrawing.h"
#include "IEditorDocument.h"
#include "IWindowController.h"

#include "foundation/UndoManager.h"

#include <QCoreApplication>

void CEImageEditorView::setPicture(const PicturePtr& picture, bool)
{
    if (!document_)
        return;
    document_->setFilterImage(picture);
    update();
}

void CEImageEditorView::rotateImageClockwise(bool clockwise)
{
    if (!document_)
        return;
    const PicturePtr turned = rotateImage(document_->image(), clockwise ? 1 : 0);
    if (!turned)
        return;
    if (UndoManager* undo = undoManager())
        undo->registerUndo(this, [this, clockwise] { rotateImageClockwise(!clockwise); });
    document_->setImage(turned);
    update();
}

void CEImageEditorView::flipImageHorizontally(bool horizontally)
{
    if (!document_)
        return;
    const PicturePtr flipped = flipImage(document_->srcImage(), horizontally ? 1 : 0);
    if (!flipped)
        return;
    UndoManager* undo = undoManager();
    if (undo)
        undo->registerUndo(this, [this, horizontally] { flipImageHorizontally(horizontally); });
    document_->setImage(flipped);
    setPicture(flipped, false);
    if (controller_) {
        controller_->setImage(flipped);
        controller_->adobtZoomToViewSize();
    }
    if (undo)
        undo->setActionName(horizontally ? QCoreApplication::translate("Editor", "Flip Horizontally")
                                         : QCoreApplication::translate("Editor", "Flip Vertically"));
}
