// The OpenGL view's picture edits: a new picture for the window that can be undone, turns
// and mirrorings of the document's picture, each one undo step.
#include "CEImageEditorGLView.h"

#include "BitmapDrawing.h"
#include "IEditorDocument.h"
#include "IWindowController.h"

#include "foundation/UndoManager.h"

#include <QAbstractItemView>
#include <QCoreApplication>

void CEImageEditorGLView::setPicture(const PicturePtr& picture, bool withUndo)
{
    if (!document_ || !controller_ || picture == document_->srcImage())
        return;
    if (withUndo)
        if (UndoManager* undo = undoManager())
            undo->registerUndo(this, [this, old = document_->srcImage()] { undoActionForSetPicture(old); });
    // The window takes the picture; the view goes on showing what it showed until the
    // caller renders again.
    const CIImagePtr shown = outputImage();
    const QRectF shownRect = imageRect_;
    controller_->setImage(picture);
    setOutputImage(shown, shownRect);
}

void CEImageEditorGLView::undoActionForSetPicture(const PicturePtr& picture)
{
    if (!document_ || !controller_)
        return;
    if (UndoManager* undo = undoManager())
        undo->registerUndo(this, [this, current = document_->srcImage()] { undoActionForSetPicture(current); });
    document_->setFilterImage(picture);
    document_->setImage(picture);
    controller_->setImage(picture);
    adobtPositionToCenter();
    if (QAbstractItemView* list = controller_->tableView())
        list->clearSelection();
}

void CEImageEditorGLView::rotateImageClockwise(bool clockwise)
{
    if (!document_)
        return;
    const PicturePtr turned = rotateImage(document_->image(), clockwise ? 1 : 0);
    if (!turned)
        return;
    if (UndoManager* undo = undoManager())
        undo->registerUndo(this, [this, clockwise] { rotateImageClockwise(!clockwise); });
    document_->setImage(turned);
    if (controller_) {
        controller_->setImage(turned);
        controller_->adobtZoomToViewSize();
    }
}

void CEImageEditorGLView::flipImageHorizontally(bool horizontally)
{
    if (!document_)
        return;
    const PicturePtr flipped = flipImage(document_->image(), horizontally ? 1 : 0);
    if (!flipped)
        return;
    UndoManager* undo = undoManager();
    if (undo)
        undo->registerUndo(this, [this, horizontally] { flipImageHorizontally(horizontally); });
    document_->setImage(flipped);
    if (controller_) {
        controller_->setImage(flipped);
        controller_->adobtZoomToViewSize();
    }
    if (undo)
        undo->setActionName(horizontally ? QCoreApplication::translate("Editor", "Flip Horizontally")
                                         : QCoreApplication::translate("Editor", "Flip Vertically"));
}
