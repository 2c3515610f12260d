// "CIFBlackWhiteFilter": every pixel brighter than the level takes colour 0, every other
// pixel colour 1, each keeping its alpha. A kernel splits the picture into black and white,
// and the platform's false-colour filter maps black to colour 0 and white to colour 1.
#include "OwnFilters.h"
#include "OwnFilterSupport.h"

#include "imaging/CIKernel.h"

namespace {

struct Level {
    float level;
};

// Black where the luminance of the straight colour is above the level, else white; the
// result is premultiplied by the pixel's own alpha, so transparent pixels stay clear. The
// straight luminance is above the level exactly where the premultiplied one is above the
// level times alpha, which needs no division.
void blackAndWhiteSpan(const CIColorSpan& s, const Level& p)
{
    forEachPixel(s, [&](CIPixel v) {
        const float white = luma(v) > p.level * v.a ? 0.0f : v.a;
        return CIPixel{white, white, white, v.a};
    });
}

const CIColorKernel<Level> kBlackAndWhite("blackAndWhite", blackAndWhiteSpan);

class BlackWhite final : public CIFilter {
public:
    explicit BlackWhite(std::shared_ptr<const CIFilterDescription> description)
        : CIFilter(std::move(description)), falseColor_(CIFilter::filterWithName(QStringLiteral("CIFalseColor")))
    {
    }

    CIImagePtr outputImage() const override
    {
        const CIFilterValues in = values();
        const CIImagePtr image = in.image(kCIInputImageKey);
        if (!image || !falseColor_)
            return nullptr;
        const CIImagePtr split
            = kBlackAndWhite.apply(image->extent(), {image}, Level{float(in.number(QStringLiteral("inputLevel")))});
        falseColor_->setValue(kCIInputImageKey, QVariant::fromValue(split));
        falseColor_->setValue(QStringLiteral("inputColor0"), QVariant::fromValue(in.color(QStringLiteral("inputColor0"))));
        falseColor_->setValue(QStringLiteral("inputColor1"), QVariant::fromValue(in.color(QStringLiteral("inputColor1"))));
        return falseColor_->outputImage();
    }

private:
    std::unique_ptr<CIFilter> falseColor_;
};

} // namespace

namespace OwnFilters {

void registerBlackWhite()
{
    static const bool registered = ownfilters::registerFilter<BlackWhite>(
        {
            .name = QStringLiteral("CIFBlackWhiteFilter"),
            .inputs = {CIFilterInput::image(), ownfilters::scalar("inputLevel", "Level", 0, 1, 0.5),
                       CIFilterInput::color(QStringLiteral("inputColor0"), QStringLiteral("Color 0"), CIColor(1, 1, 1, 1)),
                       CIFilterInput::color(QStringLiteral("inputColor1"), QStringLiteral("Color 1"), CIColor(0, 0, 0, 1))},
        },
        ownfilters::classAttributes(QStringLiteral("Bi-Color Filter")));
    (void)registered;
}

} // namespace OwnFilters
