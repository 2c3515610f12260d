#pragma once

#include "EditorViewBase.h"
#include "GLScene.h"
#include "GLTiledTexture.h"
#include "ICustomScrollerView.h"
#include "ViewCoordinates.h"

#include <QOpenGLWidget>

#include <memory>

class CECustomScrollerView;
class QOpenGLFunctions_2_1;

// The OpenGL picture view: draws the document's output picture (the effect's preview, as
// the engine's image) through the zoom and pan transform, with the selection and its
// shading, the markers of an effect's points and the frame with its shadow, the picture
// clipped to the frame's opening. It pans itself and lives in a CECustomScrollerView, which
// shows its scrollers.
//
// The engine's images are rendered and uploaded as textures only when they change; panning
// and zooming only draw them again. It needs a real display: the window makes it only when
// GLProbe::canUseOpenGL() answers yes.
class CEImageEditorGLView : public EditorViewBase<QOpenGLWidget>, public ICustomScrollerView {
public:
    explicit CEImageEditorGLView(QWidget* parent = nullptr);
    ~CEImageEditorGLView() override;

    // The pixel format every OpenGL picture view uses.
    static QSurfaceFormat defaultPixelFormat();

    // --- Output picture
    void setOutputImage(const CIImagePtr& image, const QRectF& rect) override;
    void setOutputImage(const PicturePtr& picture) override;
    CIImagePtr outputImage() const;
    QRectF imageRect() const { return imageRect_; }

    // --- Zoom and pan
    void updateSize() override { requestRedraw(); }
    void adobtPositionToCenter() override;
    void setScaleFactor(double scale) override;
    void scrollWheel(QWheelEvent* event) override;
    QSizeF convertedImageSize() const override { return imageRect_.size() * scaleFactor_; }
    QPointF originPartPoint() const override { return { originPartX_, 1 - originPartY_ }; }
    void setOriginByPartPoint(const QPointF& parts) override;
    QPointF convertPoint(const QPointF& point) const { return point * scaleFactor_; }
    QSizeF convertSizeToPicture(const QSizeF& size) const { return size / scaleFactor_; }
    // A view point (y-up) to a picture point.
    QPointF convertPointToPicture(const QPointF& point) const { return (point - lastOrigin()) / scaleFactor_; }
    // Where the picture's point (0, 0) is drawn, in view points.
    QPointF lastOrigin() const;
    // Picture coordinates to this widget's coordinates, as drawn last.
    PictureViewMapping mapping() const override;

    // --- Selection
    void setSelection(const QRectF& rect) override;
    void setTouched(bool touched) override;
    // --- Picture edits
    void setPicture(const PicturePtr& picture, bool withUndo) override;
    // The undo and redo step of setPicture: the picture comes back as the document's.
    void undoActionForSetPicture(const PicturePtr& picture);
    // Dropped picture data wins over a named picture; a file is read when neither gives one.
    void concludeDragOperation(const QMimeData& data) override;

    // Stores a view point (y-up) as the pick point, in picture coordinates.
    void setPickPoint(const QPointF& viewPoint) { pickPoint_ = convertPointToPicture(viewPoint); }

    // Qt reports the pointer entering and leaving by itself.
    void resetTrackingRect() override {}

    // What the next drawing will draw (for tests and the benchmark).
    GLScene scene() const;
    // How many times an engine image was rendered and uploaded (output, frame, shadow).
    int uploadCount() const { return uploadCount_; }

protected:
    bool drawsWithOpenGL() const override { return true; }
    void initializeGL() override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // An engine image kept as textures, rendered again only when the image or the part of it
    // to show changes.
    struct Layer {
        CIImagePtr source;
        QRectF rect;
        GLTiledTexture texture;
    };

    CECustomScrollerView* scrollerView() const;
    // Redraws the picture and brings the scrollers up to date.
    void requestRedraw();
    void updateLayer(Layer& layer, const CIImagePtr& image, const QRectF& rect);
    void releaseTextures();
    void drawScene(const GLScene& scene);
    void drawMarkers(const std::vector<QPointF>& markers);

    QRectF imageRect_;
    double originPartX_ = 0;
    double originPartY_ = 0;
    QOpenGLFunctions_2_1* gl_ = nullptr;
    Layer output_, frame_, shadow_;
    int uploadCount_ = 0;
};
