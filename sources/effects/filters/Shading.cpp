// "CIFShadingFilter": a relief made from the picture's mask (the platform's height field)
// and shaded with a material picture (the platform's shaded material).
#include "OwnFilters.h"
#include "OwnFilterSupport.h"

namespace {

// Serves both as the declared default of inputScale and as the replacement for an unset one, so
// the two stay equal.
constexpr double fallbackScale = 5.5;

// Gives null when the name yields no filter, so a caller has to test the result before using it.
std::unique_ptr<CIFilter> withDefaults(const QString& name)
{
    std::unique_ptr<CIFilter> filter = CIFilter::filterWithName(name);
    if (filter)
        filter->setDefaults();
    return filter;
}

class Shading final : public CIFilter {
public:
    // The two helper filters are made once per instance and kept. Later runs change their inputs
    // and do not build them again.
    explicit Shading(std::shared_ptr<const CIFilterDescription> description)
        : CIFilter(std::move(description)), material_(withDefaults(QStringLiteral("CIShadedMaterial"))),
          heightField_(withDefaults(QStringLiteral("CIHeightFieldFromMask")))
    {
    }

    // The mask goes through heightField_ and its result through material_. The method is const but
    // writes to both helpers, so calls on one instance share that state.
    CIImagePtr outputImage() const override
    {
        // An unset scale becomes the fallback and stays set on the filter.
        if (!values().value(QStringLiteral("inputScale")).isValid())
            const_cast<Shading*>(this)->setValue(QStringLiteral("inputScale"), fallbackScale);
        const CIFilterValues in = values();
        const CIImagePtr image = in.image(kCIInputImageKey);
        if (!image || !material_ || !heightField_)
            return nullptr;
        // The radius shapes the height field alone, while the scale further down goes to the
        // material alone.
        heightField_->setValue(QStringLiteral("inputRadius"), in.number(QStringLiteral("inputRadius")));
        heightField_->setValue(kCIInputImageKey, QVariant::fromValue(image));
        const CIImagePtr heights = heightField_->outputImage();
        // Without heights an empty value is set. Skipping the call would leave the heights of the
        // previous run as the material's input.
        material_->setValue(kCIInputImageKey, heights ? QVariant::fromValue(heights) : QVariant());
        const CIImagePtr shadingImage = in.image(QStringLiteral("inputShadingImage"));
        material_->setValue(QStringLiteral("inputShadingImage"),
                            shadingImage ? QVariant::fromValue(shadingImage) : QVariant());
        material_->setValue(QStringLiteral("inputScale"), in.number(QStringLiteral("inputScale")));
        return material_->outputImage();
    }

private:
    std::unique_ptr<CIFilter> material_;
    std::unique_ptr<CIFilter> heightField_;
};

} // namespace

namespace OwnFilters {

void registerShading()
{
    // A function-local static is initialised once, so a second call registers nothing.
    static const bool registered = ownfilters::registerFilter<Shading>(
        {
            .name = QStringLiteral("CIFShadingFilter"),
            .inputs = {CIFilterInput::image(),
                       CIFilterInput::image(QStringLiteral("inputShadingImage"), QStringLiteral("Shading Image")),
                       ownfilters::scalar("inputScale", "Scale", 0.01, 15, fallbackScale),
                       ownfilters::scalar("inputRadius", "Radius", 0, 100, 3.0)},
        },
        ownfilters::classAttributes(QStringLiteral("Shading Filter")));
    (void)registered;
}

} // namespace OwnFilters
