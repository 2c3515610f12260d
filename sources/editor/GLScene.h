#pragma once

#include "IWindowController.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

// What the OpenGL picture view draws in one frame, worked out from the view's state without
// any OpenGL, so that the geometry can be checked on its own. Picture units unless said
// otherwise; view points are y-up from the view's lower-left corner.
struct GLSceneInput {
    QSizeF viewSize; // view points
    double devicePixelRatio = 1;
    double zoom = 1;
    QPointF parts; // pan parts, the vertical one counted from the bottom
    QSizeF imageRectSize; // the size the pan works with (the output's rectangle)

    QSizeF pictureSize; // the document's current picture, in points
    QSizeF pictureDpiFactor { 1, 1 }; // its pixels per point
    std::optional<QRectF> outputExtent; // none without an output picture

    std::optional<QRectF> selection; // normalised; none without a selection
    std::vector<QPointF> markerPoints; // the effect's points to mark, when shown

    // The frame, when the document's mask is one.
    bool framed = false;
    QSizeF maskSize;
    BorderMargins margins; // the controller's, for the factor fit width / mask width
    QPointF borderOrigin;
    double borderMagnifyFactor = 1;
    bool frameIsBorder = false;
    double borderInset = 0;
    bool castsShadow = false;
};

struct GLScene {
    QPointF lastOrigin; // view point of the picture's origin
    std::optional<QRect> scissor; // device pixels: the frame's opening, widened a little
    QRectF pictureRect; // where the output is drawn
    QRectF pictureSource; // the part of the output drawn there, in its own units (pixels)
    std::vector<QRectF> shading; // around the selection, over the output's extent
    std::optional<QRectF> outline;
    std::vector<QPointF> markers; // view points at pixel centres
    std::optional<QRectF> frameRect;
    std::optional<QRectF> shadowRect;
};

GLScene makeGLScene(const GLSceneInput& input);

// The scissor box in device pixels for a framed picture whose origin lies at `origin` (view
// points): the fitted frame's opening (the fit rectangle less the margins), one point wider
// and a little more on every side, cut to whole pixels toward zero.
QRect frameScissorBox(const QPointF& origin, double zoom, const QSizeF& imageRectSize, const QRectF& fit,
                      const BorderMargins& margins, double devicePixelRatio);
