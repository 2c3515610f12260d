// The document's mask or frame: the picture as laid on, its tinted and engine forms for the
// picture views, its drop shadow, and the frame's natural output size.
#include "CEDocument.h"

#include "BitmapDrawing.h"
#include "FrameCompositing.h"
#include "ImageExtensions.h"
#include "graphics/PictureFocus.h"
#include "imaging/CIColor.h"
#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"
#include "imaging/Convolution.h"

#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace {

bool hasArea(const QSizeF& size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0
        && size.height() > 0;
}

// The picture's best representation drawn into a new picture of `wanted`, rounded to whole
// pixels (a fitted size is rarely whole; cutting it off would shrink the frame); null when it
// cannot be.
PicturePtr redrawnAt(const PicturePtr& picture, const QSizeF& wanted)
{
    const QSizeF size(std::round(wanted.width()), std::round(wanted.height()));
    if (!picture || !hasArea(size))
        return nullptr;
    const PicturePtr canvas = getImageWithSize(size);
    PictureFocus focus(canvas);
    if (!focus)
        return nullptr;
    focus.painter()->setRenderHint(QPainter::SmoothPixmapTransform);
    picture->drawInRect(*focus.painter(), QRectF(QPointF(0, 0), size));
    focus.unlock();
    return canvas;
}

// The engine image through one filter of the platform with its defaults and `inputs`.
CIImagePtr filtered(const QString& name, const CIImagePtr& image, const QVariantMap& inputs = {})
{
    std::unique_ptr<CIFilter> filter = CIFilter::filterWithName(name);
    if (!filter || !image)
        return nullptr;
    filter->setDefaults();
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(image));
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        filter->setValue(it.key(), it.value());
    return filter->outputImage();
}

// The light grey a border is tinted with until the user picks a colour.
QColor defaultBorderTint()
{
    return QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1.0f);
}

} // namespace

QString CEDocument::maskName() const
{
    if (!maskName_.isNull())
        return maskName_;
    return maskImage_ ? QFileInfo(maskImage_->name()).completeBaseName() : QString();
}

double CEDocument::dropShadowScale(const QSizeF& extent)
{
    if (extent.width() > 512)
        return 512 / extent.width();
    if (extent.height() > 512)
        return 512 / extent.height();
    return 1;
}

void CEDocument::setMaskImage(const PicturePtr& mask, const QString& name, int transformState)
{
    IWindowController* controller = windowController();
    PicturePtr picture = mask;
    if (picture) {
        const PicturePtr source = image_ ? image_ : srcImage();
        const QRectF fit = source ? getFitRect(picture->size(), source->size()) : QRectF();
        if (frameIsBorder_ && frameIsVector_ && !fit.isEmpty()) {
            // A paintable frame is drawn anew at the size it is shown, so its lines stay sharp.
            const QVariantMap margins
                = getBorderDesc(name).value_or(QVariantMap()).value(QStringLiteral("margins")).toMap();
            const double mw = margins.value(QStringLiteral("width")).toDouble();
            const double mh = margins.value(QStringLiteral("height")).toDouble();
            QSizeF target = picture->size();
            if (controller && controller->borderMarginKindLeft() == 0) {
                target = fit.size();
                // Without a designed size the stretch is unknown; the frame is then not rendered.
                if (mw > 0 && mh > 0 && std::isfinite(mw) && std::isfinite(mh))
                    controller->setVectorFrameBorderFactorX(fit.width() / mw, fit.height() / mh);
            }
            if (const PicturePtr redrawn = redrawnAt(picture, target))
                picture = redrawn;
        }
    }
    maskImage_ = picture;
    maskName_ = name;
    maskTransformState_ = transformState;
    if (!picture)
        return;
    QColor tint;
    if (maskIsFrame_ && frameIsBorder_)
        tint = tintColor_.isValid() ? tintColor_ : defaultBorderTint();
    updateWithMaskImage(picture, tint);
    makeDropShadow();
}

void CEDocument::updateWithMaskImage(const PicturePtr& mask, const QColor& tint)
{
    maskFilterImage_.reset();
    maskCIImage_.reset();
    PicturePtr prepared = mask;
    if (frameIsBorder_ && mask && maskImage_) {
        const PicturePtr source = image_ ? image_ : srcImage();
        const QRectF fit = source ? getFitRect(maskImage_->size(), source->size()) : QRectF();
        if (const PicturePtr redrawn = redrawnAt(mask, fit.size()))
            prepared = redrawn;
    }
    const CIImagePtr plain = lumitrope::coreImage(prepared);
    const QColor device = tint.isValid() ? tint.toRgb() : QColor();
    if (device.isValid() && plain) {
        // Inverting turns black art white; the white point then moves white to the tint.
        const CIImagePtr inverted = filtered(QStringLiteral("CIColorInvert"), plain);
        const CIImagePtr tinted = filtered(QStringLiteral("CIWhitePointAdjust"), inverted,
            { { QStringLiteral("inputColor"), QVariant::fromValue(CIColor::fromQColor(device)) } });
        const QRectF extent = tinted ? tinted->extent() : QRectF();
        const QImage pixels = hasArea(extent.size()) ? CIContext().render(tinted, extent) : QImage();
        if (!pixels.isNull()) {
            maskCIImage_ = tinted;
            maskFilterImage_ = Picture::fromImage(pixels);
            tintColor_ = tint;
            return;
        }
    }
    maskCIImage_ = plain;
    maskFilterImage_ = prepared;
    if (device.isValid())
        tintColor_ = tint;
}

void CEDocument::makeDropShadow()
{
    maskDropShadowCIImage_.reset();
    const QSizeF extent = maskCIImage_ ? maskCIImage_->extent().size() : QSizeF();
    if (!maskImage_ || !hasArea(extent))
        return;
    // The shadow is kept small, so that the views can draw it at every redraw.
    const double s = dropShadowScale(extent);
    const QSizeF shape(extent.width() * s, extent.height() * s);
    const QSizeF canvasSize(shape.width() + 16, shape.height() + 16);
    // The frame's silhouette in black at 0.45, 8 points in from each side (7 from the bottom,
    // where the offset of the shadow leaves it), blurred by a radius of 8.
    const PicturePtr silhouette = getImageWithSize(canvasSize);
    {
        PictureFocus focus(silhouette);
        if (!focus)
            return;
        QPainter& painter = *focus.painter();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        maskImage_->drawInRect(painter, QRectF(QPointF(8, 7), shape));
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), canvasSize), QColor::fromRgbF(0, 0, 0, 0.45f));
    }
    const CIImagePtr sharp = lumitrope::coreImage(silhouette);
    if (!sharp)
        return;
    const std::vector<float> weights = imaging::gaussianWeights(4.0);
    const CIImagePtr blurred = imaging::convolveSeparable(sharp, weights, weights);
    const QImage pixels = blurred ? CIContext().render(blurred, sharp->extent()) : QImage();
    if (!pixels.isNull())
        maskDropShadowCIImage_ = CIImage::imageWithQImage(pixels);
}

QSizeF CEDocument::renderImageDestSize(IWindowController* controller) const
{
    if (!maskImage_)
        return QSizeF();
    const BorderMargins margins = controller ? controller->borderMargins(1.0) : BorderMargins();
    const QSizeF mask = maskImage_->size();
    const double innerWidth = mask.width() - margins.left - margins.right;
    const double innerHeight = mask.height() - margins.top - margins.bottom;
    const PicturePtr current = srcImage();
    const QRectF fit = current ? getFitRect(mask, current->size()) : QRectF();
    if (!(innerWidth > 0) || !(innerHeight > 0) || fit.isEmpty())
        return QSizeF();
    const QSizeF size(mask.width() * fit.width() / innerWidth, mask.height() * fit.height() / innerHeight);
    return hasArea(size) ? size : QSizeF();
}

PicturePtr CEDocument::renderFramed(const PicturePtr& picture)
{
    IWindowController* controller = windowController();
    if (!controller || !maskImage_ || !maskFilterImage_ || !hasArea(maskImage_->size()))
        return nullptr;
    // A paintable frame needs its designed size to know its stretch.
    if (frameIsBorder_ && frameIsVector_) {
        const QVariantMap margins
            = getBorderDesc(maskName()).value_or(QVariantMap()).value(QStringLiteral("margins")).toMap();
        if (!(margins.value(QStringLiteral("width")).toDouble() > 0)
            || !(margins.value(QStringLiteral("height")).toDouble() > 0))
            return nullptr;
    }
    const bool bitmapBorder = frameIsBorder_ && !frameIsVector_;
    const CIImagePtr shadow = borderDropShadow_ && !bitmapBorder ? maskDropShadowCIImage_ : nullptr;

    QSizeF target;
    QSizeF shadowMargin;
    if (exportSize_.width() != 0) {
        // The horizontal room comes from the height and the vertical from the width.
        shadowMargin = QSizeF(exportSize_.height() / 50, exportSize_.width() / 50);
        target = exportSize_;
        if (shadow)
            target -= 2 * shadowMargin;
    } else {
        target = renderImageDestSize(controller);
        shadowMargin = QSizeF(target.height() / 50, target.width() / 50);
    }
    const PicturePtr current = srcImage();
    const QSizeF mask = maskImage_->size();
    const QRectF fit = current ? getFitRect(mask, current->size()) : QRectF();
    if (!hasArea(target) || fit.isEmpty())
        return nullptr;
    const double scale = target.width() / fit.width();
    const double k = fit.width() / mask.width();
    const BorderMargins margins = controller->borderMargins(k);

    BorderComposition composition;
    composition.picture = picture;
    composition.frame = maskFilterImage_;
    composition.pictureScale = controller->normalBorderMagnifyFactor();
    composition.origin = controller->borderOrigin();
    composition.opening = QRectF(margins.left, margins.bottom,
        k * mask.width() - margins.left - margins.right, k * mask.height() - margins.bottom - margins.top);
    composition.inset = borderInset_;
    composition.shadow = shadow;
    composition.magnification = scale;
    composition.shadowMargin = shadowMargin;
    PicturePtr framed = applyBorderImage(composition);
    if (framed)
        exportShadowSize_ = shadowMargin;
    return framed;
}
