// "CIFOffset": the picture repeated in squares over the whole plane, turned by the angle and
// made smaller as the scale grows, through the platform's affine tile.
#include "OwnFilters.h"
#include "OwnFilterSupport.h"

#include <QTransform>

#include <cmath>

namespace {

// A number input with nothing but its class and names: no default, no range.
CIFilterInput undescribedNumber(const QString& key, const QString& displayName)
{
    CIFilterInput in = CIFilterInput::number(key, displayName, QString(), 0.0);
    in.defaultValue = QVariant();
    return in;
}

class Offset final : public CIFilter {
public:
    explicit Offset(std::shared_ptr<const CIFilterDescription> description)
        : CIFilter(std::move(description)), tile_(CIFilter::filterWithName(QStringLiteral("CIAffineTile")))
    {
    }

    CIImagePtr outputImage() const override
    {
        const CIFilterValues in = values();
        const CIImagePtr image = in.image(kCIInputImageKey);
        if (!image || !tile_)
            return nullptr;
        const CIVector centre = in.vector(QStringLiteral("inputCenter"));
        // The scale as set, not held to its slider's range: 0 means the picture's own size.
        const QVariant given = in.value(QStringLiteral("inputScale"));
        const double scale = given.isValid() && std::isfinite(given.toDouble()) ? given.toDouble() : 1.0;
        // Each step works in the coordinates of the steps before it: a point of the picture
        // is scaled first, then rotated, then moved by the centre.
        QTransform transform;
        transform.translate(centre.X(), centre.Y());
        transform.rotateRadians(in.number(QStringLiteral("inputAngle")));
        const double k = scale == 0 ? 1.0 : 1.0 / scale;
        transform.scale(k, k);
        tile_->setValue(kCIInputImageKey, QVariant::fromValue(image));
        tile_->setValue(QStringLiteral("inputTransform"), QVariant::fromValue(transform));
        return tile_->outputImage();
    }

private:
    std::unique_ptr<CIFilter> tile_;
};

} // namespace

namespace OwnFilters {

void registerOffset()
{
    static const bool registered = ownfilters::registerFilter<Offset>(
        {
            .name = QStringLiteral("CIFOffset"),
            .inputs = {CIFilterInput::image(),
                       CIFilterInput::vector(QStringLiteral("inputCenter"), QStringLiteral("Center"),
                                             kCIAttributeTypePosition, CIVector{10, 10}),
                       // The angle has no description of the filter's own: the panel takes its
                       // default and range from the default-parameter table.
                       undescribedNumber(QStringLiteral("inputAngle"), QStringLiteral("Angle")),
                       ownfilters::scalar("inputScale", "Scale", 0.01, 10, 1.0)},
        },
        ownfilters::classAttributes(QStringLiteral("Offset Filter")));
    (void)registered;
}

} // namespace OwnFilters
