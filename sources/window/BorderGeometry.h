#pragma once

#include "IWindowController.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>

// The window's frame geometry as pure computations, in the source picture's units (y up).
// The frame is fitted into the picture (getFitRect); its opening is the fitted frame less
// its margins; the picture is drawn scaled by the normal magnify factor with its lower-left
// corner at the border origin.
namespace BorderGeometry {

// Which side of the frame picture (0 left, 1 right, 2 top, 3 bottom, as the frame
// description names them) now lies on each side of the shown frame.
struct MarginKinds {
    int left = 0, right = 1, top = 2, bottom = 3;
    void rotateLeft(); // the frame turned anticlockwise
    void rotateRight(); // clockwise
    void flipHorizontal();
    void flipVertical();
    // Neither turned nor mirrored.
    bool isNormal() const { return left == 0 && bottom == 3; }
    friend bool operator==(const MarginKinds&, const MarginKinds&) = default;
};

// The band widths of the frame picture's own sides, indexed by kind, from the description's
// edges ("left" and "top" widths, "right" and "bottom" edge coordinates). `maskSize` is the
// picture as it lies now: a quarter turn (the left side is then the description's top or
// bottom) swaps its sides back. `stretch` multiplies the horizontal and vertical values of a
// paintable frame. Without a margins entry only the left and top widths are taken.
std::array<double, 4> marginList(const QSizeF& maskSize, int leftKind, bool hasMargins,
    const std::array<double, 4>& edges, QSizeF stretch = QSizeF(1, 1));

// The margins on each side of the shown frame, times `scale`.
BorderMargins permutedMargins(const std::array<double, 4>& list, const MarginKinds& kinds, double scale);

// The opening of the fitted frame `fit` less `margins` (at the fit's scale), snapped out to
// whole points and widened by one screen pixel `pixel` on each side.
QRectF limitRect(const QRectF& fit, const BorderMargins& margins, double pixel);

// The largest step from 1.0 downwards (steps of 5e-05, down to 0.01) at which the picture is
// no wider or no higher than the limit rectangle, plus the user's magnification less one;
// the magnification itself when no step fits.
double normalMagnifyFactor(const QSizeF& picture, const QRectF& limit, double magnification);

// The wanted origin clamped so that the picture, scaled by `factor`, keeps covering the
// opening; the right and top edges are tested first.
QPointF limitedOrigin(const QPointF& wanted, const QSizeF& picture, const QRectF& fit,
    const BorderMargins& margins, const QRectF& limit, double factor);

// The origin that centres the scaled picture on the limit rectangle.
QPointF centredOrigin(const QSizeF& picture, const QRectF& limit, double factor);

// The origin scaled about the picture's centre by the change of its drawn width.
QPointF magnifiedOrigin(
    const QPointF& origin, const QSizeF& picture, double factorBefore, double factorAfter);

// The mask transform state after a quarter turn or a mirroring: bits 2-3 count clockwise
// quarter turns, bit 0 mirrors left to right, bit 1 top to bottom.
int rotatedMaskState(int state, bool clockwise);
int flippedMaskState(int state, bool horizontally);

} // namespace BorderGeometry
