#include "CEImageEditorView.h"

#include "BitmapDrawing.h"
#include "DrawingAdditions.h"
#include "EditorZoom.h"
#include "FrameGeometry.h"
#include "IEditorDocument.h"
#include "IWindowController.h"
#include "ScrollGeometry.h"

#include "imaging/CIContext.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

// A widget side for a size in view points: whole points, rounded up so that the zoomed
// picture always fits.
int widgetSide(double points)
{
    if (!std::isfinite(points) || points <= 0)
        return 0;
    return static_cast<int>(std::min(std::ceil(points - 1e-6), double(QWIDGETSIZE_MAX)));
}

// Draws a bitmap whose top row is its top into a rectangle of the painter's y-up coordinates.
void drawUpright(QPainter& painter, const QRectF& rect, const QImage& image)
{
    painter.save();
    painter.translate(rect.x(), rect.y() + rect.height());
    painter.scale(1, -1);
    painter.drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
    painter.restore();
}

} // namespace

CEImageEditorView::CEImageEditorView(QWidget* parent)
    : EditorViewBase<QWidget>(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

CEImageEditorView::~CEImageEditorView() = default;

void CEImageEditorView::updateSize()
{
    const QSizeF picture = currentPictureSize();
    resize(widgetSide(picture.width()), widgetSide(picture.height()));
    adobtPositionToCenter();
}

void CEImageEditorView::adobtPositionToCenter()
{
    centringOffset_ = ScrollGeometry::centringOffset(QSizeF(size()), currentPictureSize(), scaleFactor_);
    update();
}

void CEImageEditorView::setScaleFactor(double scale)
{
    applyZoom(scale);
    postScaleFactorDidChange();
}

void CEImageEditorView::relayout()
{
    applyZoom(scaleFactor_);
}

void CEImageEditorView::applyZoom(double scale)
{
    const QPointF centre = mapping().toPicture(visibleWidgetRect().center());
    scaleFactor_ = EditorZoom::clampScaleFactor(scale, scaleFactor_);
    const ScrollGeometry::FrameAndBounds layout
        = ScrollGeometry::frameAndBounds(currentPictureSize(), scaleFactor_, scrollContentSize());
    resize(widgetSide(layout.frame.width()), widgetSide(layout.frame.height()));
    adobtPositionToCenter();
    // The scroll area shows or hides its scroll bars in a queued call after their ranges
    // change; deliver it now, so that the visible area below has its final size.
    if (QAbstractScrollArea* area = scrollArea())
        QCoreApplication::sendPostedEvents(area, QEvent::MetaCall);
    // The picture point that was in the middle of the visible area stays there.
    if (QAbstractScrollArea* area = scrollArea(); area && isVisible()) {
        const QPointF wanted = mapping().toWidget(centre);
        const QSize viewport = area->viewport()->size();
        area->horizontalScrollBar()->setValue(qRound(wanted.x() - viewport.width() * 0.5));
        area->verticalScrollBar()->setValue(qRound(wanted.y() - viewport.height() * 0.5));
    }
}

void CEImageEditorView::scrollWheel(QWheelEvent* event)
{
    if (!isZoomByScrollWheel()) {
        // The scroll area scrolls.
        if (event)
            event->ignore();
        return;
    }
    if (event)
        event->accept();
    if (!currentPicture())
        return;
    setScaleFactor(EditorZoom::zoomAfterWheel(scaleFactor_, wheelDelta(event), EditorZoom::FineWheelStep::none));
    if (controller_)
        controller_->scrollWheelDidChange(this);
    postScaleFactorDidChange();
}

void CEImageEditorView::setSelection(const QRectF& rect)
{
    selectionRect_ = rect;
    setTouched(true);
}

void CEImageEditorView::setMouseOver(bool over)
{
    mouseOverPicture_ = over;
    update();
}

PictureViewMapping CEImageEditorView::mapping() const
{
    return PictureViewMapping(scaleFactor_, centringOffset_, height());
}

QAbstractScrollArea* CEImageEditorView::scrollArea() const
{
    // The view sits in the scroll area's viewport.
    QWidget* viewport = parentWidget();
    return viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
}

QSizeF CEImageEditorView::scrollContentSize() const
{
    const QAbstractScrollArea* area = scrollArea();
    if (!area)
        return QSizeF(0, 0);
    return ScrollGeometry::contentSizeForFrameSize(
        QSizeF(area->size()), true, true, area->frameWidth(), ScrollGeometry::scrollerWidth(area));
}

QRectF CEImageEditorView::visibleWidgetRect() const
{
    const QAbstractScrollArea* area = scrollArea();
    if (!area)
        return QRectF(rect());
    const QRect shown(mapFrom(area->viewport(), QPoint(0, 0)), area->viewport()->size());
    return QRectF(shown.intersected(rect()));
}

void CEImageEditorView::paintEvent(QPaintEvent* event)
{
    const PicturePtr picture = currentPicture();
    if (!picture)
        return; // not even the background
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false); // zoomed pixels stay sharp
    painter.fillRect(event->rect(), backgroundColor());
    painter.setTransform(mapping().transform());

    const PicturePtr mask = document_->maskImage();
    const bool framed = document_->maskIsFrame() && mask;
    const QRectF fit = mask ? getFitRect(mask->size(), picture->size()) : QRectF();

    // Only the picture is clipped to the frame's opening.
    painter.save();
    QPointF origin(0, 0);
    if (framed && controller_) {
        painter.setClipRect(controller_->borderLimitRect());
        origin = controller_->borderOrigin();
    }
    picture->drawInRect(painter, QRectF(origin, picture->size()));
    painter.restore();

    painter.setRenderHint(QPainter::Antialiasing, true);
    if (touched_)
        drawSelection(painter, getSelection());
    if (!framed)
        drawPointMarkers(painter);
    if (framed)
        drawFrame(painter, fit);
}

void CEImageEditorView::drawSelection(QPainter& painter, const QRectF& selection) const
{
    // Everything of the picture outside the selection is shaded.
    QPainterPath shade;
    shade.setFillRule(Qt::OddEvenFill);
    shade.addRect(QRectF(QPointF(0, 0), currentPictureSize()));
    shade.addRect(selection);
    painter.fillPath(shade, QColor::fromRgbF(0.3f, 0.3f, 0.3f, 0.5f));

    // An outline 1.5 screen points wide, just inside the selection.
    const double lw = 1.5 / scaleFactor_;
    QPen pen(QColor::fromRgbF(1, 1, 1, 0.9f), lw);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(selection.x() + lw / 2, selection.y() + lw / 2, selection.width() - lw,
                            selection.height() - lw));
}

void CEImageEditorView::drawPointMarkers(QPainter& painter) const
{
    if (!controller_ || !controller_->isMultiPoints() || !mouseOverPicture_ || controller_->isHideFilterEffect())
        return;
    const std::optional<QVariantMap> points = controller_->multiPoints();
    if (!points)
        return;
    // A 16-point cross with an 8-point square, one point wide, the same size at every zoom:
    // white over a black copy one point down and to the left.
    const double s = scaleFactor_, a = 8 / s;
    const auto marker = [a](const QPointF& q) {
        QPainterPath path;
        path.moveTo(q.x() - a, q.y());
        path.lineTo(q.x() + a, q.y());
        path.closeSubpath();
        path.moveTo(q.x(), q.y() - a);
        path.lineTo(q.x(), q.y() + a);
        path.closeSubpath();
        path.addRect(QRectF(q.x() - a / 2, q.y() - a / 2, a, a));
        return path;
    };
    QPen pen(Qt::black, 1 / s, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setBrush(Qt::NoBrush);
    for (const QVariant& value : *points) {
        const QPointF p = LMAdditional::prettyPoint(value.toPointF(), painter);
        pen.setColor(Qt::black);
        painter.strokePath(marker(p - QPointF(1 / s, 1 / s)), pen);
        pen.setColor(Qt::white);
        painter.strokePath(marker(p), pen);
    }
}

void CEImageEditorView::drawFrame(QPainter& painter, const QRectF& fit) const
{
    if (fit.isEmpty())
        return;
    const QRectF frame = FrameGeometry::insetFrameRect(fit, document_->borderInset());
    const CIImagePtr shadow = document_->maskDropShadowCIImage();
    if (FrameGeometry::castsDropShadow(document_->frameIsBorder(), document_->frameIsVector(),
                                       document_->borderDropShadow(), shadow != nullptr)) {
        const QImage& bitmap = shadowBitmap(shadow);
        if (!bitmap.isNull())
            drawUpright(painter, FrameGeometry::dropShadowRect(frame, 1.0), bitmap);
    }
    if (const PicturePtr frameImage = document_->maskFilterImage())
        frameImage->drawInRect(painter, frame);
}

const QImage& CEImageEditorView::shadowBitmap(const CIImagePtr& shadow) const
{
    // The shadow changes only with the frame: render it once per shadow picture.
    if (shadow != shadowSource_) {
        shadowSource_ = shadow;
        shadowBitmap_ = CIContext().render(shadow, shadow->extent());
    }
    return shadowBitmap_;
}
