// "CIFTransparentFilter": the picture dissolved towards full transparency by a fraction, so
// 0.2 leaves 80 per cent of every pixel's opacity.
#include "OwnFilters.h"
#include "OwnFilterSupport.h"

namespace {

// The transparent picture every instance dissolves into, made once for the process.
CIImagePtr sharedTransparentImage()
{
    // The generator runs on the first call, and the result is kept even when it is null: if no
    // generator was found then, later instances get no clear picture either.
    static const CIImagePtr clear = [] {
        const std::unique_ptr<CIFilter> generator = CIFilter::filterWithName(QStringLiteral("CIConstantColorGenerator"));
        if (!generator)
            return CIImagePtr();
        generator->setValue(QStringLiteral("inputColor"), QVariant::fromValue(CIColor(0, 0, 0, 0)));
        return generator->outputImage();
    }();
    return clear;
}

class TransparentFilter final : public CIFilter {
public:
    explicit TransparentFilter(std::shared_ptr<const CIFilterDescription> description)
        : CIFilter(std::move(description)), dissolve_(CIFilter::filterWithName(QStringLiteral("CIDissolveTransition")))
    {
        if (dissolve_) {
            // Defaults come first, so that they cannot replace the target picture set just below.
            // The target is set here once and does not change between runs.
            dissolve_->setDefaults();
            const CIImagePtr clear = sharedTransparentImage();
            dissolve_->setValue(QStringLiteral("inputTargetImage"), clear ? QVariant::fromValue(clear) : QVariant());
        }
    }

    CIImagePtr outputImage() const override
    {
        const CIFilterValues in = values();
        const CIImagePtr image = in.image(kCIInputImageKey);
        if (!image || !dissolve_)
            return nullptr;
        dissolve_->setValue(kCIInputImageKey, QVariant::fromValue(image));
        // The dissolve's time runs from 0, the source picture, to 1, the target, so the
        // transparency needs no conversion: 0.25 is a quarter of the way to clear.
        dissolve_->setValue(QStringLiteral("inputTime"), in.number(QStringLiteral("inputTransparency")));
        return dissolve_->outputImage();
    }

private:
    std::unique_ptr<CIFilter> dissolve_;
};

} // namespace

namespace OwnFilters {

void registerTransparentFilter()
{
    // The input declaration and the class attributes hold separate figures, 0 to 1 with 0.25 in
    // the first and 0.01, 1 and 0.2 in the second. Changing one does not change the other.
    static const bool registered = ownfilters::registerFilter<TransparentFilter>(
        {
            .name = QStringLiteral("CIFTransparentFilter"),
            .inputs = {CIFilterInput::image(), ownfilters::scalar("inputTransparency", "Transparency", 0, 1, 0.25)},
        },
        ownfilters::classAttributes(QStringLiteral("Transparent"),
                                    {{QStringLiteral("inputTransparency"), ownfilters::registeredScalar(0.01, 1, 0.2)}}));
    (void)registered;
}

} // namespace OwnFilters
