// Running one filter on the document's picture: the cached instance, the compositing of
// its output with the picture or a clear backdrop, and the picture result.
#include "CIFMain.h"

#include "BitmapDrawing.h"
#include "CIFilterAdditions.h"
#include "ImageExtensions.h"

#include "imaging/CIContext.h"
#include "imaging/CIFilterConstants.h"
#include "imaging/CIGeometry.h"

#include <QTransform>

#include <cmath>

namespace {

// Filters whose output is moved and scaled into the picture's rectangle.
bool isFittingFilter(const QString& name)
{
    return name == QLatin1String("CIKaleidoscope") || name == QLatin1String("CIFAffineTransform2Filter");
}

bool hasArea(const QSizeF& size)
{
    return size.width() >= 1.0 && size.height() >= 1.0 && std::isfinite(size.width())
        && std::isfinite(size.height());
}

// A fully transparent picture without bounds: a constant colour of alpha 0 (its colour
// vanishes once premultiplied).
CIImagePtr clearBackdrop()
{
    const std::unique_ptr<CIFilter> generator = CIFilter::filterWithName(QStringLiteral("CIConstantColorGenerator"));
    if (!generator)
        return CIImage::emptyImage();
    generator->setValue(QStringLiteral("inputColor"), QVariant::fromValue(CIColor(0, 1, 1, 0)));
    const CIImagePtr backdrop = generator->outputImage();
    return backdrop ? backdrop : CIImage::emptyImage();
}

CIImagePtr sourceOver(const CIImagePtr& image, const CIImagePtr& background)
{
    const std::unique_ptr<CIFilter> compositing = CIFilter::filterWithName(QStringLiteral("CISourceOverCompositing"));
    if (!compositing)
        return nullptr;
    compositing->setValue(kCIInputBackgroundImageKey, QVariant::fromValue(background));
    compositing->setValue(kCIInputImageKey, QVariant::fromValue(image));
    return compositing->outputImage();
}

// Renders the image straight into the picture's bitmap when the picture is one canvas
// bitmap of its point size (the previous preview): no new bitmap and no second pass. The
// render writes every pixel of the rectangle, transparent where the image has none.
bool renderInPlace(const CIImagePtr& image, const Picture& destination)
{
    if (destination.representations().size() != 1)
        return false;
    const auto bitmap = destination.firstBitmapRepresentation();
    if (!bitmap || bitmap->image().format() != canvasFormat
        || QSizeF(bitmap->image().size()) != destination.size())
        return false;
    return CIContext().render(image, QRectF(QPointF(0, 0), destination.size()), bitmap->image());
}

} // namespace

CIFApplyResult CIFMain::CIFApplyFilter(const QString& name, const CIFAttributes& attributes, const PicturePtr& image,
                                       const CIImagePtr& imageCI, const PicturePtr& destination,
                                       bool pictureResult)
{
    if (!image && !imageCI)
        return {};
    // A picture without its engine form still gets filtered: the form is made here.
    const CIImagePtr source = imageCI ? imageCI : lumitrope::coreImage(image);
    const QSizeF pixels = image ? lumitrope::pixelSize(image) : QSizeF(0, 0);

    // The instance is kept for the same filter on the same engine image (by identity):
    // values set by earlier runs stay in effect until a new picture or filter.
    if (_CICurrImage != source || name != _currFilterName) {
        _CIFilterInstance.reset();
        _CICurrImage = source;
        _currFilterName = name;
    }
    if (!_CIFilterInstance) {
        _CIFilterInstance = CIFilter::filterWithName(name);
        if (!_CIFilterInstance)
            return {};
        _CIFilterInstance->setDefaults();
    }

    const QVariantMap descriptions = lumitrope::fixedAttributes(*_CIFilterInstance);
    const bool takesPicture = descriptions.contains(kCIInputImageKey);
    if (takesPicture && source) {
        _CIFilterInstance->setValue(kCIInputImageKey, QVariant::fromValue(source));
        if (descriptions.contains(QStringLiteral("inputBacksideImage")))
            _CIFilterInstance->setValue(QStringLiteral("inputBacksideImage"), QVariant::fromValue(source));
    }
    _CIFilterInstance->setValuesForKeysWithDictionary(prepareAttributes(attributes));
    const CIImagePtr output = _CIFilterInstance->outputImage();

    CIImagePtr result;
    if (output && source && !takesPicture) {
        // A filter that makes a picture of its own (a pattern, a lens flare) is added onto
        // the picture.
        result = outputAdditionalCompositing(output, source);
    } else if (!output) {
        // Nothing to show: the preview gets the clear backdrop; a picture is not made of
        // it, so that a failed filter never replaces the user's picture with a blank one.
        if (pictureResult)
            return {};
        return clearBackdrop();
    } else {
        result = sourceOver(isFittingFilter(name) ? fittedOutput(output, pixels) : output, clearBackdrop());
    }
    if (!result)
        return {};
    if (!pictureResult)
        return result;

    if (!hasArea(pixels))
        return {};
    if (destination && destination->size() == pixels) {
        if (renderInPlace(result, *destination) || rasterizeCIImage(result, destination))
            return destination;
        return {};
    }
    const PicturePtr picture = getImageWithSize(pixels);
    if (!rasterizeCIImage(result, picture))
        return {};
    return picture;
}

CIImagePtr CIFMain::fittedOutput(const CIImagePtr& output, const QSizeF& size)
{
    const QRectF extent = output->extent();
    // Only a finite extent with an area can be centred and scaled; anything else is
    // composed as it is.
    if (CIRectIsEmpty(extent) || CIRectIsInfinite(extent) || !CIRectIsFinite(extent))
        return output;
    float scale = float(std::min(size.width() / extent.width(), size.height() / extent.height()));
    if (scale == 0.0f || !std::isfinite(scale))
        scale = 1.0f;
    const QPointF centre = extent.center();
    const QTransform fit = QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform::fromScale(scale, scale)
        * QTransform::fromTranslate(size.width() * 0.5, size.height() * 0.5);
    const std::unique_ptr<CIFilter> transform = CIFilter::filterWithName(QStringLiteral("CIAffineTransform"));
    if (!transform)
        return output;
    transform->setValue(kCIInputImageKey, QVariant::fromValue(output));
    transform->setValue(QStringLiteral("inputTransform"), QVariant::fromValue(fit));
    const CIImagePtr fitted = transform->outputImage();
    return fitted ? fitted : output;
}

CIImagePtr CIFMain::outputAdditionalCompositing(const CIImagePtr& output, const CIImagePtr& background) const
{
    const std::unique_ptr<CIFilter> addition = CIFilter::filterWithName(QStringLiteral("CIAdditionCompositing"));
    if (!addition)
        return nullptr;
    addition->setDefaults();
    addition->setValue(kCIInputImageKey, QVariant::fromValue(output));
    addition->setValue(kCIInputBackgroundImageKey, QVariant::fromValue(background));
    const CIImagePtr sum = addition->outputImage();
    if (!sum)
        return nullptr;
    // The picture's rectangle from the origin: its extent's size, not its position.
    const QRectF extent = background ? background->extent() : QRectF();
    const std::unique_ptr<CIFilter> crop = CIFilter::filterWithName(QStringLiteral("CICrop"));
    if (!crop)
        return nullptr;
    crop->setValue(kCIInputImageKey, QVariant::fromValue(sum));
    crop->setValue(QStringLiteral("inputRectangle"),
                   QVariant::fromValue(CIVector{0, 0, extent.width(), extent.height()}));
    return crop->outputImage();
}

void CIFMain::CIFSetBackgroundColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    _backgroundColor = CIColor(rgb.redF(), rgb.greenF(), rgb.blueF(), 1.0);
}
