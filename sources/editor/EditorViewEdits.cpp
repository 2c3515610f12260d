// The picture edit both views make alike: a generator run that can be undone.
#include "EditorViewBase.h"

#include "IEditorDocument.h"
#include "IWindowController.h"

#include "foundation/UndoManager.h"

#include <QOpenGLWidget>
#include <QWidget>

#include <memory>

template <class Widget>
UndoManager* EditorViewBase<Widget>::undoManager() const
{
    return document_ ? document_->undoManager() : nullptr;
}

template <class Widget>
void EditorViewBase<Widget>::setGenerator(const QString& name, const CIFAttributesPtr& attributes,
                                          const QString& oldName, const CIFAttributesPtr& oldAttributes)
{
    if (!controller_)
        return;
    UndoManager* undo = undoManager();
    if (undo && !name.isEmpty() && attributes && !oldName.isEmpty() && oldAttributes) {
        // Replayed last-first: the old generator renders, then the window refits its zoom.
        IWindowController* controller = controller_;
        undo->registerUndo(this, [controller] { controller->adobtZoomToViewSize(); });
        undo->registerUndo(this, [this, name, oldName, kept = std::make_shared<CIFAttributes>(*attributes),
                                  old = std::make_shared<CIFAttributes>(*oldAttributes)] {
            setGenerator(oldName, std::make_shared<CIFAttributes>(*old), name, std::make_shared<CIFAttributes>(*kept));
        });
    }
    if (attributes)
        controller_->initRandomSeedWithValue(
            static_cast<quint64>(attributes->value(QStringLiteral("GLIFRandomSeed")).toLongLong()));
    controller_->applyFilter(name, attributes);
    controller_->updateUndoRedoButtons();
}

template UndoManager* EditorViewBase<QWidget>::undoManager() const;
template UndoManager* EditorViewBase<QOpenGLWidget>::undoManager() const;
template void EditorViewBase<QWidget>::setGenerator(const QString&, const CIFAttributesPtr&, const QString&,
                                                    const CIFAttributesPtr&);
template void EditorViewBase<QOpenGLWidget>::setGenerator(const QString&, const CIFAttributesPtr&, const QString&,
                                                          const CIFAttributesPtr&);
