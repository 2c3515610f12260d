#pragma once

#include <QRectF>
#include <QSizeF>

// Where both picture views draw a frame laid over the picture and its drop shadow, in
// picture units (the frame itself is fitted into the picture with getFitRect). Pure
// computations.
namespace FrameGeometry {

// The frame's rectangle: `fit` inset on each side by dx = 0.25 · fit width · inset
// horizontally and dx · fit height / fit width vertically.
QRectF insetFrameRect(const QRectF& fit, double inset);

// The rectangle the drop shadow of a frame rectangle is drawn into: with
// d = (width + height) · 0.5 · 0.02, (x − d + sideways, y − 1.25 d, width + 2d, height + 2d).
QRectF dropShadowRect(const QRectF& frame, double sideways);

// The OpenGL view's sideways shadow offset, growing with the picture: 1 for 960 × 680,
// the smaller ratio deciding.
double shadowSidewaysOffset(const QSizeF& picture);

// A frame casts its shadow when it is not a border or is a vector border, the document's
// shadow switch is on, and there is a shadow picture.
bool castsDropShadow(bool frameIsBorder, bool frameIsVector, bool borderDropShadow, bool hasShadowPicture);

} // namespace FrameGeometry
