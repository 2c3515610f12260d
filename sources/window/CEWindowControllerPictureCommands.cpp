// Quarter turns and mirrors of the whole picture or of the frame alone, and the buttons that
// send the picture commands.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "CEDocument.h"
#include "CEImageEditorView.h"
#include "IImageEditorView.h"

#include "CEPreferencesController.h"

#include "foundation/UndoManager.h"

#include <QMainWindow>
#include <QSlider>
#include <QBoxLayout>
#include <QToolButton>

namespace {

// The window's picture buttons turn and mirror the whole picture; the frame panel's own
// buttons carry the frame-only tag.
constexpr int pictureTag = 0;

} // namespace

void CEWindowController::connectPictureCommands()
{
    connectCropControls();
    connect(ui_->rotateLeftButton, &QToolButton::clicked, this, [this] { rotateLeft(pictureTag); });
    // The window's rotate button turns the way the preferences say (its picture shows which).
    ui_->rotateRightButton->setProperty("tag", pictureTag);
    connect(ui_->rotateRightButton, &QToolButton::clicked, this, [this] { rotate(pictureTag); });
    connect(ui_->iPhotoButton, &QToolButton::clicked, this, [this] { iPhoto(); });
    connect(ui_->copyButton, &QToolButton::clicked, this, [this] { copy(); });
    connect(ui_->pasteButton, &QToolButton::clicked, this, [this] { paste(); });
    connect(ui_->sizeButton, &QToolButton::clicked, this, [this] { sizeButton(); });

    // The zoom slider sits in the row of the window's picture buttons: whole positions of ±1000.
    QWidget* buttonRow = ui_->sizeButton->parentWidget();
    scaleSlider_ = new QSlider(Qt::Horizontal, buttonRow);
    scaleSlider_->setObjectName(QStringLiteral("scaleSlider"));
    scaleSlider_->setRange(-1000, 1000);
    scaleSlider_->setValue(0);
    scaleSlider_->setMaximumWidth(200);
    scaleSlider_->setToolTip(tr("Zoom"));
    if (auto* row = qobject_cast<QBoxLayout*>(buttonRow->layout()))
        row->insertWidget(row->indexOf(ui_->sizeButton) + 1, scaleSlider_);
    connect(scaleSlider_, &QSlider::valueChanged, this, [this](int position) { onScaleSlider(position); });
}

void CEWindowController::followPictureChange(bool turned)
{
    if (!document_)
        return;
    // The 2-D view turns only the document's picture; the window's working picture follows.
    setImage(document_->image(), false);
    globaLastEditedFilterParams_.remove(QStringLiteral("Crop"));
    if (pictureView_)
        pictureView_->setTouched(false);
    if (turned) {
        centerBorderOrigin();
        if (bFitPage_)
            adobtZoomToFit();
    }
    if (selectedIdentifier(filtersTabView()) == QLatin1String("filters"))
        applyCurrentFilter();
    refreshMainPicture();
}

void CEWindowController::registerPictureFollowUp(bool turned)
{
    UndoManager* undo = document_ ? document_->undoManager() : nullptr;
    if (!undo)
        return;
    undo->registerUndo(this, [this, turned] {
        registerPictureFollowUp(turned);
        followPictureChange(turned);
    });
}

// One undo step: the window's follow-up on both sides of the view's own inverse, so that it
// runs after the picture changed whichever way the step is replayed.
static void asOneStep(UndoManager* undo, const QString& name, const std::function<void()>& around,
    const std::function<void()>& change)
{
    if (undo)
        undo->beginUndoGrouping();
    around();
    change();
    around();
    if (undo) {
        undo->setActionName(name);
        undo->endUndoGrouping();
    }
}

// A turn or mirror of the whole picture as one named undo step, with the window brought in
// line on both sides of undo and redo.
void CEWindowController::editWholePicture(const QString& name, bool turned, const std::function<void()>& edit)
{
    if (!document_ || !pictureView_)
        return;
    asOneStep(document_->undoManager(), name, [this, turned] { registerPictureFollowUp(turned); }, edit);
    followPictureChange(turned);
}

void CEWindowController::rotateLeft(int senderTag)
{
    if (senderTag == 1) {
        rotateBorderMarginKindsLeft();
        rotateMaskImageClockwise(false);
        if (bFitPage_)
            adobtZoomToFit();
        refreshMainPicture();
        return;
    }
    editWholePicture(tr("Rotate Left"), true, [this] { pictureView_->rotateImageClockwise(false); });
}

void CEWindowController::rotateRight(int senderTag)
{
    if (senderTag == 1) {
        rotateBorderMarginKindsRight();
        rotateMaskImageClockwise(true);
        if (bFitPage_)
            adobtZoomToFit();
        refreshMainPicture();
        return;
    }
    editWholePicture(tr("Rotate Right"), true, [this] { pictureView_->rotateImageClockwise(true); });
}

// Only the frame-only form mirrors the frame's margin kinds: a whole-picture mirror leaves
// the frame picture as it lies, so its sides keep their kinds. Unlike the turns, the mirrors
// neither re-centre the frame nor re-fit the zoom.
void CEWindowController::flipHorizontally(int senderTag)
{
    if (senderTag == 1) {
        flipBorderMarginKindsHorizontal();
        flipMaskImageHorizontally(true);
        refreshMainPicture();
        return;
    }
    editWholePicture(tr("Flip Horizontally"), false, [this] { pictureView_->flipImageHorizontally(true); });
}

void CEWindowController::flipVertically(int senderTag)
{
    if (senderTag == 1) {
        flipBorderMarginKindsVertical();
        flipMaskImageHorizontally(false);
        refreshMainPicture();
        return;
    }
    editWholePicture(tr("Flip Vertically"), false, [this] { pictureView_->flipImageHorizontally(false); });
}

void CEWindowController::rotate(int senderTag)
{
    if (preferencesController_->isRotateClockwise())
        rotateRight(senderTag);
    else
        rotateLeft(senderTag);
    if (pictureView_)
        pictureView_->adobtPositionToCenter();
    // The catalog's frame or mask is laid on afresh for the turned picture (or taken off when
    // the mask button is off).
    maskImageButton(ui_->maskImageButton->isChecked());
    refreshMainPicture();
}

// A trackpad rotation passes the window's rotate button, so its tag decides what turns: the
// whole picture.
void CEWindowController::rotateLeftTP()
{
    rotateLeft(ui_->rotateRightButton->property("tag").toInt());
}

void CEWindowController::rotateRightTP()
{
    rotateRight(ui_->rotateRightButton->property("tag").toInt());
}
