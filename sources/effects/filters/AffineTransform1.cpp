// "CIFAffineTransform2Filter": the picture turned, squeezed and skewed about its centre. The
// engine fits the result into the picture afterwards.
#include "OwnFilters.h"
#include "OwnFilterSupport.h"

#include <QTransform>

#include <cmath>

namespace {

// The transform from standard fields with scale 1 and no translation: angle a, horizontal
// stretch p, vertical stretch q and skew k, mapping (x, y) to
// (m11 x + m21 y, m12 x + m22 y) as QTransform does.
QTransform standardFields(double a, double p, double q, double k)
{
    const double c = std::cos(a), s = std::sin(a);
    return QTransform(p * (c - k * s), p * (s + k * c), -q * s, q * c, 0, 0);
}

class AffineTransform1 final : public CIFilter {
public:
    using CIFilter::CIFilter;

    CIImagePtr outputImage() const override
    {
        const CIFilterValues in = values();
        const CIImagePtr image = in.image(kCIInputImageKey);
        const QRectF extent = image ? image->extent() : QRectF();
        // The centre of the picture's extent; the origin without a picture.
        const QPointF centre = CIRectIsEmpty(extent) || !CIRectIsFinite(extent) ? QPointF() : extent.center();
        // A narrowing squeeze shortens the width, a flattening one (below 0) the height.
        const double squeeze = in.number(QStringLiteral("inputSqueeze"));
        const double p = squeeze >= 0 ? 1 - squeeze : 1;
        const double q = squeeze >= 0 ? 1 : 1 + squeeze;
        // A point is moved to the centre, transformed, then moved back: QTransform's product
        // applies its left factor first.
        const QTransform transform = QTransform::fromTranslate(-centre.x(), -centre.y())
            * standardFields(in.number(QStringLiteral("inputAngle")), p, q, in.number(QStringLiteral("inputSkew")))
            * QTransform::fromTranslate(centre.x(), centre.y());
        const std::unique_ptr<CIFilter> affine = CIFilter::filterWithName(QStringLiteral("CIAffineTransform"));
        if (!affine)
            return nullptr;
        affine->setDefaults();
        affine->setValue(QStringLiteral("inputTransform"), QVariant::fromValue(transform));
        affine->setValue(kCIInputImageKey, image ? QVariant::fromValue(image) : QVariant());
        return affine->outputImage();
    }
};

} // namespace

namespace OwnFilters {

void registerAffineTransform1()
{
    static const bool registered = ownfilters::registerFilter<AffineTransform1>(
        {
            .name = QStringLiteral("CIFAffineTransform2Filter"),
            .inputs = {CIFilterInput::image(), ownfilters::scalar("inputAngle", "Angle", -3.14, 3.14, 0.05),
                       ownfilters::scalar("inputSqueeze", "Squeeze", -1, 1, 0.2),
                       ownfilters::scalar("inputSkew", "Skew", -5, 5, 0)},
        },
        ownfilters::classAttributes(QStringLiteral("Transform")));
    (void)registered;
}

} // namespace OwnFilters
