#pragma once

#include "GLIFCoreObject.h"

#include <QString>

class QPainter;

// The three kinds of generator and the frame each kind's run follows.

// Vector generators draw in drawRect() (picture coordinates, y up); the drawing is
// recorded once as the picture's vector form, from which bitmaps and PDF are made.
class GLIFVectorGenerator : public GLIFCoreObject {
protected:
    PicturePtr generate(std::int64_t width, std::int64_t height) final;
    // The line logged when the drawing cannot be recorded ("GLIF_x: can't generate").
    virtual QString failureMessage() const { return className() + QStringLiteral(": can't generate"); }
};

// Cached raster generators keep one value per pixel and the attributes of their last
// computing run, and recolour from the values when only colour or background keys change.
class GLIFCachedRasterGenerator : public GLIFCoreObject {
public:
    bool cachesValues() const final { return true; }

protected:
    explicit GLIFCachedRasterGenerator(bool computeOnFirstRun = true) { setNeedsUpdateCashe(computeOnFirstRun); }
};

// Plain raster generators draw anew on every run, with paths, rectangles and pictures,
// into a canvas bitmap (picture coordinates, y up).
class GLIFPlainRasterGenerator : public GLIFCoreObject {
protected:
    PicturePtr generate(std::int64_t width, std::int64_t height) final;
    // Draws the picture; false when the generator has nothing to draw with (no picture then).
    virtual bool drawCanvas(QPainter& painter, std::int64_t width, std::int64_t height) = 0;
};
