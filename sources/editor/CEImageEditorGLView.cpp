/*
 * Shows the edited picture with OpenGL, together with its selection, marker points, frame and
 * shadow. The output image lives in the document, while the view keeps the zoom, the pan parts and
 * the picture rectangle; a change to these ends in requestRedraw(), which schedules a paint and
 * updates the surrounding scrollers. Painting first gathers the state into a GLScene, then brings
 * three cached textures up to date and draws them in a fixed order. The OpenGL functions are held
 * from initializeGL() until the context goes, and nothing is painted without them.
 */
#include "CEImageEditorGLView.h"

#include "BitmapDrawing.h"
#include "CECustomScrollerView.h"
#include "EditorZoom.h"
#include "FrameGeometry.h"
#include "IEditorDocument.h"
#include "IWindowController.h"
#include "ImageExtensions.h"
#include "ScrollGeometry.h"

#include "imaging/CIContext.h"
#include "services/GLProbe.h"

#include <QOpenGLContext>
#include <QOpenGLVersionFunctionsFactory>
#include <QWheelEvent>
#include <QtDebug>

#include <cmath>

namespace {

// An image without bounds has an infinite extent, which cannot be rendered into a bitmap or used
// for layout.
bool isFiniteRect(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

} // namespace

CEImageEditorGLView::CEImageEditorGLView(QWidget* parent)
    : EditorViewBase<QOpenGLWidget>(parent)
{
    // The format has to be set before Qt creates the context, which happens when the widget is
    // first shown.
    setFormat(defaultPixelFormat());
    setFocusPolicy(Qt::NoFocus);
}

CEImageEditorGLView::~CEImageEditorGLView()
{
    if (context()) {
        // The context goes after this part of the view: release now, not when it announces it.
        disconnect(context(), nullptr, this, nullptr);
        // Textures can be deleted only while their context is current.
        makeCurrent();
        releaseTextures();
        doneCurrent();
    }
}

// The drawing uses glBegin and the matrix stack, which a core profile does not have.
QSurfaceFormat CEImageEditorGLView::defaultPixelFormat()
{
    return GLProbe::compatibilityFormat();
}

void CEImageEditorGLView::setOutputImage(const CIImagePtr& image, const QRectF& rect)
{
    // Without a document the image is dropped, though the rectangle is still taken over.
    if (document_)
        document_->setOutputCIImage(image);
    imageRect_ = rect;
    requestRedraw();
}

void CEImageEditorGLView::setOutputImage(const PicturePtr& picture)
{
    const CIImagePtr image = lumitrope::coreImage(picture);
    // A picture that gives no image leaves the former rectangle in place, and with it the size
    // used for panning, while the document's output is still set to null.
    if (image)
        imageRect_ = QRectF(QPointF(0, 0), picture->size());
    if (document_)
        document_->setOutputCIImage(image);
    requestRedraw();
}

CIImagePtr CEImageEditorGLView::outputImage() const
{
    return document_ ? document_->outputCIImage() : nullptr;
}

void CEImageEditorGLView::adobtPositionToCenter()
{
    const QPointF parts = ScrollGeometry::centredParts(QSizeF(size()), imageRect_.size(), scaleFactor_,
                                                       QPointF(originPartX_, originPartY_));
    originPartX_ = parts.x();
    originPartY_ = parts.y();
    requestRedraw();
}

// The clamped zoom is stored first because centring computes with it; the announcement comes last,
// when zoom and position agree.
void CEImageEditorGLView::setScaleFactor(double scale)
{
    scaleFactor_ = EditorZoom::clampScaleFactor(scale, scaleFactor_);
    adobtPositionToCenter();
    postScaleFactorDidChange();
}

void CEImageEditorGLView::scrollWheel(QWheelEvent* event)
{
    resetTrackingRect();
    if (isZoomByScrollWheel()) {
        if (event)
            event->accept();
        // The event is already accepted here: in zoom mode the wheel does not fall through to
        // panning, even with no picture.
        if (!currentPicture())
            return;
        setScaleFactor(
            EditorZoom::zoomAfterWheel(scaleFactor_, wheelDelta(event), EditorZoom::FineWheelStep::byDelta));
        if (controller_)
            controller_->scrollWheelDidChange(this);
        return;
    }
    // The scroller view pans.
    if (CECustomScrollerView* scroller = scrollerView()) {
        // The container works out the new parts and comes back through setOriginByPartPoint().
        scroller->scrollWheel(event);
        if (event)
            event->accept();
    } else if (event) {
        // An ignored wheel event is passed on by Qt to the parent widget.
        event->ignore();
    }
}

// The parts are stored unclamped; the scroller container clamps them before it calls.
void CEImageEditorGLView::setOriginByPartPoint(const QPointF& parts)
{
    originPartX_ = parts.x();
    originPartY_ = parts.y();
    requestRedraw();
}

// Worked out on each call and not stored, so it follows the widget size, the zoom and the parts.
QPointF CEImageEditorGLView::lastOrigin() const
{
    return ScrollGeometry::panOrigin(QSizeF(size()), imageRect_.size(), scaleFactor_,
                                     QPointF(originPartX_, originPartY_));
}

PictureViewMapping CEImageEditorGLView::mapping() const
{
    return PictureViewMapping(scaleFactor_, lastOrigin(), height());
}

void CEImageEditorGLView::setSelection(const QRectF& rect)
{
    // Kept even when refused; scene() reads the selection only while the view is touched.
    selectionRect_ = rect;
    // A rectangle with a negative side is refused: the selection is cleared instead.
    setTouched(rect.width() >= 0 && rect.height() >= 0);
}

void CEImageEditorGLView::setTouched(bool touched)
{
    qWarning("touched %d", int(touched));
    EditorViewBase<QOpenGLWidget>::setTouched(touched);
}

CECustomScrollerView* CEImageEditorGLView::scrollerView() const
{
    return dynamic_cast<CECustomScrollerView*>(nextEventResponder_.data());
}

void CEImageEditorGLView::requestRedraw()
{
    // This merely schedules a paint, whereas the scrollers below are updated at once.
    update();
    if (CECustomScrollerView* scroller = scrollerView())
        scroller->updateControls();
}

// Collects what the drawing depends on into one value for makeGLScene(), so the layout of a frame
// is computed without any OpenGL call. The document and the controller may both be missing; their
// parts of the input then keep their defaults.
GLScene CEImageEditorGLView::scene() const
{
    GLSceneInput in;
    in.viewSize = QSizeF(size());
    in.devicePixelRatio = devicePixelRatioF();
    in.zoom = scaleFactor_;
    in.parts = QPointF(originPartX_, originPartY_);
    in.imageRectSize = imageRect_.size();
    const PicturePtr picture = currentPicture();
    in.pictureSize = currentPictureSize();
    if (picture)
        in.pictureDpiFactor = picture->dpiFactor();
    // The picture's size times its dpi factor: 100 by 50 with a factor of 2 gives 200 by 100. It
    // stands in for the output's extent when that is infinite.
    const QRectF whole(QPointF(0, 0), QSizeF(in.pictureSize.width() * in.pictureDpiFactor.width(),
                                             in.pictureSize.height() * in.pictureDpiFactor.height()));
    if (const CIImagePtr output = outputImage())
        in.outputExtent = isFiniteRect(output->extent()) ? output->extent() : whole;
    if (touched_)
        in.selection = getSelection();
    // Markers need a controller in multi-point mode, the mouse over the view and a visible filter
    // effect.
    if (controller_ && controller_->isMultiPoints() && mouseOverPicture_ && !controller_->isHideFilterEffect())
        if (const std::optional<QVariantMap> points = controller_->multiPoints())
            for (const QVariant& point : *points)
                in.markerPoints.push_back(point.toPointF());

    const PicturePtr mask = document_ ? document_->maskImage() : nullptr;
    if (mask && document_->maskIsFrame()) {
        in.framed = true;
        in.maskSize = mask->size();
        const QRectF fit = getFitRect(in.maskSize, in.pictureSize);
        // The scale from the mask to its fitted rectangle: a mask 200 wide fitted to 100 gives
        // 0.5. A mask without width gives 0 instead of a division by zero.
        const double factor = in.maskSize.width() > 0 ? fit.width() / in.maskSize.width() : 0;
        if (controller_) {
            in.margins = controller_->borderMargins(factor);
            in.borderOrigin = controller_->borderOrigin();
            in.borderMagnifyFactor = controller_->normalBorderMagnifyFactor();
        }
        in.frameIsBorder = document_->frameIsBorder();
        in.borderInset = document_->borderInset();
        in.castsShadow = FrameGeometry::castsDropShadow(document_->frameIsBorder(), document_->frameIsVector(),
                                                        document_->borderDropShadow(),
                                                        document_->maskDropShadowCIImage() != nullptr);
    }
    return makeGLScene(in);
}

// Qt calls this again for each new context, so the functions and the connection are set up anew.
// If the functions cannot be had, gl_ stays null and paintGL() returns at once.
void CEImageEditorGLView::initializeGL()
{
    gl_ = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
    if (gl_ && !gl_->initializeOpenGLFunctions())
        gl_ = nullptr;
    // Textures die with their context (the view moved to another window, for one).
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        releaseTextures();
        doneCurrent();
    });
}

void CEImageEditorGLView::releaseTextures()
{
    for (Layer* layer : { &output_, &frame_, &shadow_ }) {
        if (gl_)
            layer->texture.release(*gl_);
        // Forgetting the source forces updateLayer() to upload again in the next context, even for
        // the same image.
        layer->source = nullptr;
    }
    gl_ = nullptr;
}

// Brings a layer's texture up to date, with the context current and gl_ set. Without an image or a
// usable rectangle the texture is released.
void CEImageEditorGLView::updateLayer(Layer& layer, const CIImagePtr& image, const QRectF& rect)
{
    if (!image || rect.isEmpty() || !isFiniteRect(rect)) {
        layer.texture.release(*gl_);
        layer.source = nullptr;
        return;
    }
    // Same image object and same rectangle: the texture is kept, so zooming or panning need not
    // render the image again. An image altered in place would go unnoticed; a new result has to
    // arrive as a new object.
    if (image == layer.source && rect == layer.rect)
        return;
    layer.texture.upload(*gl_, CIContext().render(image, rect));
    layer.source = image;
    layer.rect = rect;
    ++uploadCount_;
}

void CEImageEditorGLView::paintGL()
{
    if (!gl_)
        return;
    const GLScene scene = this->scene();
    updateLayer(output_, outputImage(), scene.pictureSource);
    // document_ is used without a test: scene() marks its input as framed only when the document
    // has a mask, and a frame rectangle is expected only then.
    const CIImagePtr frame = scene.frameRect ? document_->maskCIImage() : nullptr;
    updateLayer(frame_, frame, frame ? frame->extent() : QRectF());
    const CIImagePtr shadow = scene.shadowRect ? document_->maskDropShadowCIImage() : nullptr;
    updateLayer(shadow_, shadow, shadow ? shadow->extent() : QRectF());
    drawScene(scene);
}

void CEImageEditorGLView::drawScene(const GLScene& scene)
{
    QOpenGLFunctions_2_1& gl = *gl_;
    const double w = width(), h = height(), dpr = devicePixelRatioF(), s = scaleFactor_;

    // The viewport is in device pixels, so a width of 400 points at a ratio of 2 becomes 800.
    gl.glViewport(0, 0, int(w * dpr), int(h * dpr));
    // The scissor test must be off before glClear, which it would otherwise confine to part of the
    // view.
    for (const GLenum capability : { GL_ALPHA_TEST, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_DITHER, GL_CULL_FACE })
        gl.glDisable(capability);
    gl.glShadeModel(GL_FLAT);
    gl.glDepthMask(GL_FALSE);
    gl.glStencilMask(0);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // One unit is one point with y upwards, the orientation of the scene's rectangles.
    gl.glOrtho(0, w, 0, h, -1, 1);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();

    const QColor background = backgroundColor();
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glClearColor(background.redF(), background.greenF(), background.blueF(), 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    // Everything below blends over an opaque background, which stays opaque.
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    gl.glEnable(GL_BLEND);
    gl.glLineWidth(float(dpr)); // lines one point wide

    // Picture units from here.
    gl.glScaled(s, s, 1);
    gl.glTranslated(scene.lastOrigin.x() / s, scene.lastOrigin.y() / s, 0);
    if (scene.scissor) {
        // The scissor box is in window pixels and ignores the matrices, so the scale above does
        // not touch it.
        gl.glScissor(scene.scissor->x(), scene.scissor->y(), scene.scissor->width(), scene.scissor->height());
        gl.glEnable(GL_SCISSOR_TEST);
    }
    gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // the engine's pixels are premultiplied
    output_.texture.draw(gl, scene.pictureRect);

    // The plain colours below are not premultiplied and need their alpha applied by the blending.
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!scene.shading.empty()) {
        gl.glColor4f(0.3f, 0.3f, 0.3f, 0.5f);
        gl.glBegin(GL_QUADS);
        for (const QRectF& r : scene.shading) {
            gl.glVertex2d(r.left(), r.top());
            gl.glVertex2d(r.right(), r.top());
            gl.glVertex2d(r.right(), r.bottom());
            gl.glVertex2d(r.left(), r.bottom());
        }
        gl.glEnd();
    }
    if (scene.outline) {
        const QRectF& r = *scene.outline;
        gl.glColor4f(1, 1, 1, 0.9f);
        gl.glBegin(GL_LINE_LOOP);
        gl.glVertex2d(r.x(), r.y());
        gl.glVertex2d(r.x(), r.y() + r.height());
        gl.glVertex2d(r.x() + r.width(), r.y() + r.height());
        gl.glVertex2d(r.x() + r.width(), r.y());
        gl.glEnd();
    }
    // The markers and the frame may reach outside the picture's clip.
    gl.glDisable(GL_SCISSOR_TEST);

    if (!scene.markers.empty()) {
        gl.glLoadIdentity(); // view points: the markers keep their size at every zoom
        drawMarkers(scene.markers);
    }

    if (scene.frameRect) {
        // Starts from the identity again, since the markers may have reset the matrix; scaling on
        // top of the earlier transform would apply the zoom twice.
        gl.glLoadIdentity();
        gl.glScaled(s, s, 1);
        gl.glTranslated(scene.lastOrigin.x() / s, scene.lastOrigin.y() / s, 0);
        gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The shadow goes first so that the frame covers it.
        if (scene.shadowRect)
            shadow_.texture.draw(gl, *scene.shadowRect);
        frame_.texture.draw(gl, *scene.frameRect);
    }

    gl.glDisable(GL_BLEND);
    // Makes alpha writable again for whatever is drawn in this context next.
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glFlush();
}

// Expects the matrix without zoom and the markers in view points. Black and white together keep a
// marker visible on light and dark pictures alike.
void CEImageEditorGLView::drawMarkers(const std::vector<QPointF>& markers)
{
    QOpenGLFunctions_2_1& gl = *gl_;
    // A 16-point cross with an 8-point square in black, the same in white one point up and
    // to the right.
    const auto figure = [&gl](double x, double y) {
        gl.glBegin(GL_LINES);
        gl.glVertex2d(x - 8, y);
        gl.glVertex2d(x + 8, y);
        gl.glVertex2d(x, y - 8);
        gl.glVertex2d(x, y + 8);
        gl.glEnd();
        gl.glBegin(GL_LINE_LOOP);
        gl.glVertex2d(x + 4, y + 4);
        gl.glVertex2d(x + 4, y - 4);
        gl.glVertex2d(x - 4, y - 4);
        gl.glVertex2d(x - 4, y + 4);
        gl.glEnd();
    };
    for (const QPointF& p : markers) {
        gl.glColor3f(0, 0, 0);
        figure(p.x(), p.y());
        gl.glColor3f(1, 1, 1);
        figure(p.x() + 1, p.y() + 1);
    }
}

void CEImageEditorGLView::resizeEvent(QResizeEvent* event)
{
    EditorViewBase<QOpenGLWidget>::resizeEvent(event);
    // Every resize re-centres and announces the zoom.
    setScaleFactor(scaleFactor_);
}

void CEImageEditorGLView::enterEvent(QEnterEvent* event)
{
    EditorViewBase<QOpenGLWidget>::enterEvent(event);
    mouseOverPicture_ = true;
    // Hovering affects the markers but not the size or pan, so a repaint is enough and the
    // scrollers are left alone.
    update();
}

void CEImageEditorGLView::leaveEvent(QEvent* event)
{
    EditorViewBase<QOpenGLWidget>::leaveEvent(event);
    mouseOverPicture_ = false;
    update();
}
