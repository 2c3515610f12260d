#pragma once

#include "EffectTypes.h"
#include "IFilterControls.h"

#include <QCursor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class CEDocument;
class ICoreImageFilter;
class QAbstractItemView;
class QObject;
class QTabWidget;
class IImageEditorView;
class QMenu;
class QWidget;

// The margins of the current frame on each side as it lies now (after its quarter turns
// and mirrorings), in the frame picture's points.
struct BorderMargins {
    double left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const BorderMargins&, const BorderMargins&) = default;
};

// What the document, the picture views, the preferences and the scripting commands use
// of a document window's controller. The window controller implements it together with
// its panel's services (IFilterControls); the views reach both as their editor controller.
class IWindowController : public IFilterControls {
public:
    // --- The window and its parts ---

    virtual QWidget* window() const = 0;
    // The window's own effects engine.
    virtual ICoreImageFilter* plugInInstance() const = 0;
    // Hands the document to the window and to its picture view.
    virtual void setDocument(CEDocument* document) = 0;
    // The menu of the window's Share button, which the document fills.
    virtual QMenu* sharingMenu() const = 0;
    // The picture view in use (the 2-D or the OpenGL view).
    virtual IImageEditorView* pictureView() const = 0;
    virtual bool isOpenGL() const = 0;
    // True exactly when the window's effect kind is generators.
    virtual bool isGeneratorMode() const = 0;
    // The folders of the window's frame and mask catalogues.
    virtual QString maskFolder() const = 0;
    virtual QString bordersFolder() const = 0;
    virtual QString maskFramesFolder() const = 0;
    // Select the filters side or the generators side of the window.
    virtual void includeFilters() = 0;
    virtual void includeGenerators() = 0;
    // Chooses an effect in the effect list, a group's remembered member for a group.
    virtual void selectFilterWithIdentifier(const QString& identifier, const QString& groupIdentifier) = 0;
    // The Edit command: the generator's picture becomes the picture to edit with filters.
    virtual void editButton() = 0;
    // Applies the preferences to the window and redraws.
    virtual void updateView() = 0;
    // Shows the document's source picture again after a revert.
    virtual void documentDidRevert() = 0;

    // --- Running effects ---

    // Re-renders the preview of the current effect.
    virtual void applyCurrentFilter() = 0;
    // The live preview of one effect with its parameters.
    virtual void applyFilter(const QString& identifier, const CIFAttributesPtr& attributes) = 0;
    // "Apply": commits the current filter to the picture with undo.
    virtual void applyButton() = 0;
    virtual void applyButtonWithUndoOldImage(const PicturePtr& oldImage, const PicturePtr& newImage) = 0;
    // The picture with an effect applied at full size.
    virtual PicturePtr renderImage(
        const PicturePtr& image, const QString& identifier, const CIFAttributesPtr& attributes)
        = 0;
    // The current effect's identifier: "Crop" in crop mode, empty for none.
    virtual QString filterName() const = 0;
    virtual void setHideFilterEffect(bool hide) = 0;
    virtual bool isHideFilterEffect() const = 0;
    // Stores the window's generator seed and seeds the random generator with it.
    virtual void initRandomSeedWithValue(quint64 seed) = 0;
    // "Render": a generator run with a new seed.
    virtual void generateButton() = 0;
    // Enters crop mode.
    virtual void deselectControls() = 0;

    // --- Frame geometry (picture units) ---

    // Where the picture's point (0, 0) is drawn while the document's mask is a frame.
    virtual QPointF borderOrigin() const = 0;
    // The current frame's margins, each multiplied by `factor`.
    virtual BorderMargins borderMargins(double factor) = 0;
    virtual void setVectorFrameBorderFactorX(double x, double y) = 0;
    // Which of the unturned frame's margins (0 left, 1 right, 2 top, 3 bottom) lies on the left.
    virtual int borderMarginKindLeft() const = 0;
    // The frame's opening fitted into the current picture, widened by one screen point.
    virtual QRectF borderLimitRect() = 0;
    // The magnification at which the picture is drawn inside its frame.
    virtual double normalBorderMagnifyFactor() = 0;
    virtual double borderMagnifyFactor() const = 0;
    virtual void setBorderMagnifyFactor(double factor) = 0;
    // Sets a mask or frame picture (null removes the mask).
    virtual void maskImageWithImage(
        const PicturePtr& mask, bool isFrame, const QString& maskName, int maskTransformState)
        = 0;

    // --- Zoom and picture ---

    // The zoom slider's maximum position (300).
    virtual double zoomSliderMax() const = 0;
    // Moves the zoom slider by `step` positions.
    virtual void zoom(double step) = 0;
    // A picture view changed its zoom by itself (scroll wheel, gesture).
    virtual void scrollWheelDidChange(IImageEditorView* view) = 0;
    virtual void adobtZoomToViewSize() = 0;
    virtual void adobtZoomToSize(const QSizeF& size) = 0;
    virtual void adobtZoomToFit() = 0;
    virtual bool isFitToPage() const = 0;
    // Makes `image` the window's picture; with resetView the view re-centres and re-zooms.
    virtual void setImage(const PicturePtr& image, bool resetView = true) = 0;
    // Redraws the picture view.
    virtual void refreshMainPicture() = 0;
    virtual void updateUndoRedoButtons() = 0;
    // Turns or mirrors the picture; a sender tag of 1 turns or mirrors the frame instead.
    virtual void rotateLeft(int senderTag = 0) = 0;
    virtual void rotateRight(int senderTag = 0) = 0;
    virtual void flipHorizontally(int senderTag = 0) = 0;
    virtual void flipVertically(int senderTag = 0) = 0;
    // A trackpad rotation of the picture view: a quarter turn of the whole picture.
    virtual void rotateLeftTP() { rotateLeft(); }
    virtual void rotateRightTP() { rotateRight(); }

    // --- Callbacks from the picture views ---

    // The view's selection or pick point changed.
    virtual void selectionDidChange(IImageEditorView* view) = 0;
    // Cursor by number: 0-3 resize, 4 the editor's cursor, 5 separator, 6 I-beam, 8 open
    // hand, 9 closed hand, 10 text continuation, 267 the centre target, any other the arrow.
    virtual QCursor cursorFromType(int type) = 0;

    // --- Parts of the window a dropped picture updates (none until the window has them) ---

    // The frame-category pop-up's action: lists the current category's frames again.
    virtual void borderPopUpButton(QObject* sender) { (void)sender; }
    // The tab view of the effect side: its pages carry the identifiers "filters" and others.
    virtual QTabWidget* filtersTabView() const { return nullptr; }
    // The list of effects whose rows an undone picture change deselects.
    virtual QAbstractItemView* tableView() const { return nullptr; }
    // Tells the user that something asked of the window failed, in a message over it.
    virtual void reportError(const QString& message, const QString& detail);
};
