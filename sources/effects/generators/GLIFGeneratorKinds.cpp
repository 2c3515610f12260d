/*
 * Runs the drawing of the vector and plain raster generators: both set the shared drawing defaults
 * first, then call the subclass's drawing method and return the picture, or null when that fails.
 */
#include "GLIFGeneratorKinds.h"

#include "GLIFDrawing.h"

#include "graphics/PictureFocus.h"

#include <QDebug>
#include <QPainter>

PicturePtr GLIFVectorGenerator::generate(std::int64_t width, std::int64_t height)
{
    const QSizeF size(static_cast<double>(width), static_cast<double>(height));
    VectorRecorder recorder(size);
    PicturePtr picture;
    // Without a painter nothing is drawn and the picture stays null, so this case and a failed
    // finish() reach the same warning.
    if (QPainter* painter = recorder.painter()) {
        GLIFDrawing::setDefaults(*painter);
        drawRect(*painter, QRectF(QPointF(0, 0), size));
        picture = recorder.finish();
    }
    if (!picture)
        qWarning().noquote() << failureMessage();
    return picture;
}

PicturePtr GLIFPlainRasterGenerator::generate(std::int64_t width, std::int64_t height)
{
    PicturePtr canvas = Picture::withSize(QSizeF(static_cast<double>(width), static_cast<double>(height)));
    PictureFocus focus(canvas);
    if (!focus)
        return nullptr;
    GLIFDrawing::setDefaults(*focus.painter());
    if (!drawCanvas(*focus.painter(), width, height))
        return nullptr;
    // Drawing ends here, before the canvas goes to the caller.
    focus.unlock();
    return canvas;
}
