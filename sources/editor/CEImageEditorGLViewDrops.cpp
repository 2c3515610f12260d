// A picture dropped on the OpenGL view becomes the document's picture: the resolution is
// taken over, the frame is laid over it again, the zoom fits, and the effect's panel and
// preview follow.
#include "CEImageEditorGLView.h"

#include "BitmapDrawing.h"
#include "ICoreImageFilter.h"
#include "IEditorDocument.h"
#include "IWindowController.h"

#include "foundation/UndoManager.h"

#include <QCoreApplication>
#include <QTabWidget>

void CEImageEditorGLView::concludeDragOperation(const QMimeData& data)
{
    const PicturePtr rasterized = droppedPicture(data, false);
    if (!rasterized)
        return;
    document_->setDPIFactor(droppedDPIFactor_);
    controller_->resetMultiPointsForSize(rasterized->size());
    setPicture(rasterized, true);
    document_->setImage(rasterized);

    const PicturePtr mask = document_->maskImage();
    if (mask)
        controller_->borderPopUpButton(this);
    controller_->maskImageWithImage(mask, document_->maskIsFrame(), document_->maskName(),
                                    document_->maskTransformState());
    const QSizeF fit = mask ? getFitRect(mask->size(), rasterized->size()).size() : rasterized->size();
    controller_->adobtZoomToSize(fit);
    if (UndoManager* undo = undoManager())
        undo->setActionName(QCoreApplication::translate("Localizable", "CHANGE_IMAGE"));
    controller_->clearFilterAttributeChanges();

    // The effect's panel and preview, for the new picture's size.
    const QString effect = controller_->filterName();
    QStringList keys;
    QVariantMap descriptions;
    if (ICoreImageFilter* engine = controller_->plugInInstance(); engine && !effect.isEmpty()) {
        keys = engine->CIFQueryInputKeysForFilter(effect).value_or(QStringList());
        descriptions = engine->CIFQueryAttributesForFilter(effect).value_or(QVariantMap());
    }
    const QTabWidget* tabs = controller_->filtersTabView();
    const QWidget* page = tabs ? tabs->currentWidget() : nullptr;
    if (page && page->property("identifier").toString() == QLatin1String("filters")) {
        controller_->setHideFilterEffect(false);
        if (controller_->editMode() != 0) {
            controller_->updateFilterControls(effect, keys, descriptions);
            controller_->applyCurrentFilter();
        }
    }
}
