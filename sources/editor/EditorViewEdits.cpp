// The picture edits both views make: a generator run, quarter turns and mirrorings, each
// one undo step.
#include "EditorViewBase.h"

#include "BitmapDrawing.h"
#include "IEditorDocument.h"
#include "IWindowController.h"

#include "foundation/UndoManager.h"

#include <QCoreApplication>
#include <QOpenGLWidget>
#include <QWidget>

#include <memory>

template <class Widget>
UndoManager* EditorViewBase<Widget>::undoManager() const
{
    return document_ ? document_->undoManager() : nullptr;
}

// Applies a generator and, when both the new and the old one are complete, records how to go back.
// The undo step calls this method again with the two swapped, and that call meets the same
// condition, so it records the opposite step in its turn.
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
        // The pointer is copied into the step, so the step refits through the controller that was
        // set when the edit was made, not one set later.
        undo->registerUndo(this, [controller] { controller->adobtZoomToViewSize(); });
        // The attributes are copied, once when the step is recorded and again when it runs, so
        // later changes to the shared maps cannot alter what undo restores.
        undo->registerUndo(this, [this, name, oldName, kept = std::make_shared<CIFAttributes>(*attributes),
                                  old = std::make_shared<CIFAttributes>(*oldAttributes)] {
            setGenerator(oldName, std::make_shared<CIFAttributes>(*old), name, std::make_shared<CIFAttributes>(*kept));
        });
    }
    // The seed is set before the filter is applied, so replaying stored attributes starts from the
    // seed stored with them.
    if (attributes)
        controller_->initRandomSeedWithValue(
            static_cast<quint64>(attributes->value(QStringLiteral("GLIFRandomSeed")).toLongLong()));
    controller_->applyFilter(name, attributes);
    controller_->updateUndoRedoButtons();
}

template <class Widget>
void EditorViewBase<Widget>::rotateImageClockwise(bool clockwise)
{
    if (!document_)
        return;
    const PicturePtr turned = rotateImage(document_->image(), clockwise ? 1 : 0);
    if (!turned)
        return;
    // Recorded only once the turn has succeeded, so a failed one leaves no empty undo step. The
    // inverse is a turn the other way, which records its own inverse when it runs.
    if (UndoManager* undo = undoManager())
        undo->registerUndo(this, [this, clockwise] { rotateImageClockwise(!clockwise); });
    document_->setImage(turned);
    if (drawsWithOpenGL() && controller_) {
        controller_->setImage(turned);
        controller_->adobtZoomToViewSize();
    }
    this->update();
}

template <class Widget>
void EditorViewBase<Widget>::flipImageHorizontally(bool horizontally)
{
    if (!document_)
        return;
    const PicturePtr flipped = flipImage(drawsWithOpenGL() ? document_->image() : document_->srcImage(),
                                         horizontally ? 1 : 0);
    if (!flipped)
        return;
    // Mirroring twice gives the first picture back, so the step repeats the same call with the
    // same direction.
    UndoManager* undo = undoManager();
    if (undo)
        undo->registerUndo(this, [this, horizontally] { flipImageHorizontally(horizontally); });
    // The document gets the picture before the view and the controller, so that the zoom refit at
    // the end works with the new picture in place everywhere.
    document_->setImage(flipped);
    if (!drawsWithOpenGL())
        setPicture(flipped, false);
    if (controller_) {
        controller_->setImage(flipped);
        controller_->adobtZoomToViewSize();
    }
    if (undo)
        undo->setActionName(horizontally ? QCoreApplication::translate("Editor", "Flip Horizontally")
                                         : QCoreApplication::translate("Editor", "Flip Vertically"));
}

// These member templates are defined in this source file, so the class instantiation in
// EditorViewBase.cpp cannot emit them. A member added here needs a line for both widget types, or
// callers elsewhere fail to link.
template UndoManager* EditorViewBase<QWidget>::undoManager() const;
template UndoManager* EditorViewBase<QOpenGLWidget>::undoManager() const;
template void EditorViewBase<QWidget>::rotateImageClockwise(bool);
template void EditorViewBase<QOpenGLWidget>::rotateImageClockwise(bool);
template void EditorViewBase<QWidget>::flipImageHorizontally(bool);
template void EditorViewBase<QOpenGLWidget>::flipImageHorizontally(bool);
template void EditorViewBase<QWidget>::setGenerator(const QString&, const CIFAttributesPtr&, const QString&,
                                                    const CIFAttributesPtr&);
template void EditorViewBase<QOpenGLWidget>::setGenerator(const QString&, const CIFAttributesPtr&, const QString&,
                                                          const CIFAttributesPtr&);
