// The generators' Undo and Redo buttons beside Render: they step back and forward through the
// picture view's history and are enabled exactly when there is a step to take.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "IEditorDocument.h"
#include "IImageEditorView.h"

#include "foundation/UndoManager.h"

#include <QIcon>
#include <QPushButton>

void CEWindowController::connectUndoButtons()
{
    // A theme may lack these names, so the icon the button already has is passed as the fallback.
    const std::pair<QPushButton*, const char*> themed[]
        = { { ui_->undoButton, "edit-undo" }, { ui_->redoButton, "edit-redo" } };
    for (const auto& [button, name] : themed)
        button->setIcon(QIcon::fromTheme(QLatin1String(name), button->icon()));
    connect(ui_->undoButton, &QPushButton::clicked, this, [this] { undoButton(); });
    connect(ui_->redoButton, &QPushButton::clicked, this, [this] { redoButton(); });
    // No click has happened yet, so the enabled states are set once here.
    updateUndoRedoButtons();
}

// Null when there is no picture view or the view has no document, so each caller tests the result
// first.
UndoManager* CEWindowController::pictureUndoManager() const
{
    IEditorDocument* document = pictureView_ ? pictureView_->document() : nullptr;
    return document ? document->undoManager() : nullptr;
}

void CEWindowController::undoButton()
{
    if (UndoManager* undo = pictureUndoManager(); undo && undo->canUndo())
        undo->undo();
    // This and the refresh run even when there was nothing to undo.
    borderPopUpButton(this);
    refreshMainPicture();
    // One step can change both buttons: undoing the only step leaves nothing to undo but something
    // to redo.
    updateUndoRedoButtons();
}

void CEWindowController::redoButton()
{
    if (UndoManager* undo = pictureUndoManager(); undo && undo->canRedo())
        undo->redo();
    updateUndoRedoButtons();
}

void CEWindowController::updateUndoRedoButtons()
{
    const UndoManager* undo = pictureUndoManager();
    ui_->undoButton->setEnabled(undo && undo->canUndo());
    ui_->redoButton->setEnabled(undo && undo->canRedo());
}
