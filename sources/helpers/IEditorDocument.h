#pragma once

#include "graphics/Picture.h"
#include "imaging/CIImage.h"

#include <QSizeF>
#include <QString>

class UndoManager;

// What the picture views read and set of the picture document whose pictures they show
// (the document implements it; tests give a stand-in).
class IEditorDocument {
public:
    virtual ~IEditorDocument() = default;

    // The current picture, the one the views show and effects work on (null for none).
    virtual PicturePtr srcImage() const = 0;
    // The source picture.
    virtual PicturePtr image() const = 0;
    // The effect's output as the OpenGL view shows it (null for none).
    virtual CIImagePtr outputCIImage() const = 0;
    virtual void setOutputCIImage(const CIImagePtr& image) = 0;

    // --- The mask or frame laid over the picture
    // The mask or frame picture (null for none).
    virtual PicturePtr maskImage() const = 0;
    // The mask is a frame: the picture shows only through the frame's opening.
    virtual bool maskIsFrame() const = 0;
    // The frame is a border from the borders catalogue; such a frame may be a vector drawing.
    virtual bool frameIsBorder() const = 0;
    virtual bool frameIsVector() const = 0;
    // How far the frame is inset, as a share of a quarter of its fitted width.
    virtual double borderInset() const = 0;
    virtual bool borderDropShadow() const = 0;
    // The frame and its drop shadow in the engine's form (null for none).
    virtual CIImagePtr maskCIImage() const = 0;
    virtual CIImagePtr maskDropShadowCIImage() const = 0;
    // The frame as drawn over the picture by the 2-D view (null for none).
    virtual PicturePtr maskFilterImage() const = 0;
    virtual QString maskName() const = 0;
    // Bits 2-3 count the mask's quarter turns, bits 0-1 its mirrorings.
    virtual int maskTransformState() const = 0;

    // --- What the views' picture edits and drops change
    // The source picture (the document also makes its engine form anew).
    virtual void setImage(const PicturePtr& picture) = 0;
    // The working picture, the previewed result (null for none).
    virtual void setFilterImage(const PicturePtr& picture) = 0;
    // Pixels per point of the source picture.
    virtual void setDPIFactor(const QSizeF& factor) = 0;
    // The document's undo manager, which the views' edits register on.
    virtual UndoManager* undoManager() const = 0;
};
