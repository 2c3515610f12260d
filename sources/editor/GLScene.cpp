/*
 * Turns a snapshot of the view's state into the rectangles and points to draw. The pan origin is
 * worked out first because the scissor box and the markers are measured from it in view points,
 * while the picture, shading and frame stay in picture units. The fitted rectangle feeds the
 * scissor box, the frame and, through the frame, the shadow. Parts that do not apply stay unset or
 * empty.
 */
#include "GLScene.h"

#include "BitmapDrawing.h"
#include "FrameGeometry.h"
#include "ScrollGeometry.h"

#include <cmath>

namespace {

int towardZero(double value)
{
    // Converting NaN or an out-of-range double to int is undefined, so non-finite values become 0
    // and the rest is limited to what a 32-bit int holds.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -1e9, 1e9));
}

} // namespace

QRect frameScissorBox(const QPointF& origin, double zoom, const QSizeF& imageRectSize, const QRectF& fit,
                      const BorderMargins& margins, double devicePixelRatio)
{
    const double s = zoom;
    const double L = margins.left * s, R = margins.right * s, T = margins.top * s, B = margins.bottom * s;
    const double ox = fit.x() * s, oy = fit.y() * s;
    // At zoom 1 and ratio 1, with the origin at 0, no margins and no fit offset, a picture 100
    // wide gives x = -1.025 and w = 102.2, cut to -1 and 102.
    const double x = origin.x() - 0.025 + L + ox - 1;
    const double y = origin.y() - 0.025 + B + oy - 1;
    const double w = imageRectSize.width() * s + 0.2 - L - R - 2 * ox + 2;
    const double h = imageRectSize.height() * s + 0.2 - B - T - 2 * oy + 2;
    const double r = devicePixelRatio;
    // The pixel ratio is applied before cutting, so fractions of a point still count on dense
    // screens. Margins wider than the picture give an empty box, since OpenGL rejects a negative
    // scissor size.
    return QRect(towardZero(x * r), towardZero(y * r), std::max(0, towardZero(w * r)), std::max(0, towardZero(h * r)));
}

GLScene makeGLScene(const GLSceneInput& in)
{
    GLScene scene;
    const double s = in.zoom;
    scene.lastOrigin = ScrollGeometry::panOrigin(in.viewSize, in.imageRectSize, s, in.parts);

    const QRectF fit = in.framed ? getFitRect(in.maskSize, in.pictureSize) : QRectF();
    if (in.framed)
        scene.scissor = frameScissorBox(scene.lastOrigin, s, in.imageRectSize, fit, in.margins, in.devicePixelRatio);

    // A framed picture can be moved and magnified inside its frame.
    const QPointF origin = in.framed ? in.borderOrigin : QPointF(0, 0);
    const double magnify = in.framed ? in.borderMagnifyFactor : 1.0;
    scene.pictureRect = QRectF(origin, in.pictureSize * magnify);
    scene.pictureSource = QRectF(0, 0, in.pictureSize.width() * in.pictureDpiFactor.width(),
                                 in.pictureSize.height() * in.pictureDpiFactor.height());

    if (in.selection) {
        const QRectF sel = *in.selection;
        const double x = sel.x(), y = sel.y(), w = sel.width(), h = sel.height();
        const QSizeF e = in.outputExtent ? in.outputExtent->size() : QSizeF(0, 0);
        const double EW = e.width(), EH = e.height();
        // Left of, right of, below and above the selection.
        scene.shading = { QRectF(QPointF(0, 0), QPointF(x, EH)), QRectF(QPointF(x + w, 0), QPointF(EW, EH)),
                          QRectF(QPointF(x, 0), QPointF(x + w, y)), QRectF(QPointF(x, y + h), QPointF(x + w, EH)) };
        scene.outline = sel;
    }

    for (const QPointF& p : in.markerPoints) {
        const QPointF v = p * s + scene.lastOrigin;
        // Snaps to the middle of a one-point cell: 10.7 becomes 10.5, and -0.3 becomes -0.5
        // because floor rounds downward.
        scene.markers.emplace_back(std::floor(v.x()) + 0.5, std::floor(v.y()) + 0.5);
    }

    if (in.framed && !fit.isEmpty()) {
        const QRectF frame = in.frameIsBorder ? FrameGeometry::insetFrameRect(fit, in.borderInset) : fit;
        scene.frameRect = frame;
        if (in.castsShadow)
            scene.shadowRect
                = FrameGeometry::dropShadowRect(frame, FrameGeometry::shadowSidewaysOffset(in.pictureSize));
    }
    return scene;
}
