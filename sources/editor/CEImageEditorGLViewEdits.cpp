// The OpenGL view's picture edit of its own: a new picture for the window that can be undone.
#include "CEImageEditorGLView.h"

#include "IEditorDocument.h"
#include "IWindowController.h"

#include "foundation/UndoManager.h"

#include <QAbstractItemView>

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
