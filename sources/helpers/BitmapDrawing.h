#pragma once

#include "graphics/Picture.h"
#include "imaging/CIImage.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <memory>

// Drawing into pictures and turning, mirroring and masking them. Every drawing surface is
// a canvas bitmap (canvasFormat: 8-bit RGBA premultiplied, one pixel per point), made by
// focusing a picture (PictureFocus, the lockFocus/unlockFocus pair). Functions that make a
// picture answer a new one, or null when it cannot be made; they never answer a blank
// picture in place of a failed one, so callers keep what they had.

// A new picture of `size` points with no representation yet: the usual drawing canvas.
PicturePtr getImageWithSize(const QSizeF& size);

// The first bitmap of the picture, in its own order; null when it has none.
std::shared_ptr<BitmapImageRep> getBitmapImageRep(const PicturePtr& picture);

// A bitmap form of the picture. A bitmap picture is answered itself, its point size set
// to `size` (or, when `size` has a zero side, to its pixel size). A vector picture is
// drawn into a new canvas of `size` (a zero side: twice its point size).
PicturePtr rasterizeImage(const PicturePtr& picture, const QSizeF& size = QSizeF(0, 0));

// A new picture turned a quarter turn: direction 0 counter-clockwise (the right edge
// becomes the top), 1 clockwise. Drawn at the pixel size (four times the point size for
// a vector picture); the point size turns with it, so pixels per point stay the same.
PicturePtr rotateImage(const PicturePtr& picture, int direction);

// A new picture mirrored: direction 0 top to bottom, 1 left to right, drawn at `size`
// (the pixel size for a size of 0 × 0), which becomes its point size.
PicturePtr flipImage(const PicturePtr& picture, int direction, const QSizeF& size = QSizeF(0, 0));

// The picture with the mask stretched over it as its alpha: it keeps its colour where the
// mask is opaque and becomes transparent where the mask is. Drawn into `destination` when
// that has the picture's point size (its old content is replaced), else into a new picture.
PicturePtr applyMaskImage(const PicturePtr& picture, const PicturePtr& mask,
                          const PicturePtr& destination = nullptr);

// Turns a grey picture without alpha, in place, into a black mask whose alpha is the grey
// value. Pictures whose first representation is not an 8-bit bitmap without alpha are
// left as they are.
void convertMaskImage2(const PicturePtr& picture);

// The largest rectangle with the inner size's aspect ratio that fits in the outer size,
// centred in a rectangle of the outer size at the origin. Empty when either size has no
// area or is not finite.
QRectF getFitRect(const QSizeF& inner, const QSizeF& outer);

// Renders (0, 0, destination's point size) of the image into the destination, which is
// cleared first; the image's own extent is not consulted. False when nothing could be
// drawn (no image or destination, a refused render, a destination that cannot be focused).
bool rasterizeCIImage(const CIImagePtr& image, const PicturePtr& destination);

// Draws a rendered bitmap (top row first) into `rect` of a cleared destination, or of a
// new picture of the bitmap's pixel size when there is none. Null when it cannot be drawn.
PicturePtr imageFromCGImageRef(const QImage& bitmap, PicturePtr destination, const QRectF& rect);
