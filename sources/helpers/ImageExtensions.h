#pragma once

#include "graphics/Picture.h"
#include "imaging/CIImage.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>

#include <memory>

// Pixel sizes, engine images and scaled copies of pictures. Pictures measure themselves in
// points; the program works in pixels, and every filter needs the engine's form.

namespace lumitrope {

// The best representation's pixel size when both sides are non-zero, else the point
// size; (0, 0) for no picture.
QSizeF pixelSize(const PicturePtr& picture);

// Pixels per point in each direction; 1 in a direction without a point size.
QSizeF dpiFactor(const PicturePtr& picture);

// The engine's form of the picture, one unit per pixel: made from its first bitmap, else
// from the picture drawn at its pixel size; null for a picture without representations.
CIImagePtr coreImage(const PicturePtr& picture);

} // namespace lumitrope

namespace LMAdditional {

// The bitmap with the greatest point width (of equal widths the later one); null
// without bitmaps.
std::shared_ptr<BitmapImageRep> largestBitmapImageRep(const PicturePtr& picture);

// PNG file data of largestBitmapImageRep; empty without a bitmap.
QByteArray PNGRepresentation(const PicturePtr& picture);

// A scaled copy at opacity `fraction`. With `proportionally`, the longer side of a
// non-square picture takes the same side of `size` and the other keeps the aspect ratio.
// `flip` mirrors it top to bottom. An animated bitmap (with `allowAnimation` and full
// opacity) keeps all its frames, shown at the new size. A plain copy when nothing
// changes; null when the copy cannot be drawn.
PicturePtr imageByScalingToSize(const PicturePtr& picture, const QSizeF& size, double fraction, bool flip,
                                bool proportionally, bool allowAnimation);
PicturePtr imageByScalingToSize(const PicturePtr& picture, const QSizeF& size);
PicturePtr imageByScalingToSize(const PicturePtr& picture, const QSizeF& size, double fraction);
PicturePtr imageByFadingToFraction(const PicturePtr& picture, double fraction);
PicturePtr imageByScalingForMenuItem(const PicturePtr& picture);

// The image scaled to the rectangle's size and moved so that its extent covers the
// rectangle. An infinite image is answered unchanged; an image or rectangle without area
// gives the empty image.
CIImagePtr imageTransformedToRect(const CIImagePtr& image, const QRectF& rect);

} // namespace LMAdditional
