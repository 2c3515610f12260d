// The 2-D view's picture edit of its own: the working picture it is handed.
#include "CEImageEditorView.h"

#include "IEditorDocument.h"

void CEImageEditorView::setPicture(const PicturePtr& picture, bool)
{
    if (!document_)
        return;
    document_->setFilterImage(picture);
    update();
}
