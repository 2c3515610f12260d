// "CIFTransparentColorFilter": pixels close to a key colour fade out. The alpha of each pixel
// is scaled by a smooth step of its distance from the key (red, green, blue and alpha
// together): 0 at the key, 1 from the factor's distance on.
#include "OwnFilters.h"
#include "OwnFilterSupport.h"

#include "imaging/CIKernel.h"

#include <algorithm>
#include <cmath>

namespace {

struct Key {
    CIColor color;
    float factor;
};

void multiplyEffect(const CIColorSpan& s, const Key& p)
{
    const CIPixel c = unpremultiplied(s.match(p.color));
    forEachPixel(s, [&](CIPixel v) {
        const CIPixel u = unpremultiplied(v); // a clear pixel reads as transparent black
        const CIPixel d = c - u;
        const float distance = std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
        // smoothstep(0, factor, distance); a factor of 0 keeps everything but the key itself.
        const float t = p.factor > 0.0f ? std::clamp(distance / p.factor, 0.0f, 1.0f) : (distance > 0.0f ? 1.0f : 0.0f);
        const float a = std::clamp(u.a * t * t * (3.0f - 2.0f * t), 0.0f, 1.0f);
        return CIPixel{u.r * a, u.g * a, u.b * a, a};
    });
}

const CIColorKernel<Key> kTransparentColor("multiplyEffect", multiplyEffect);

class TransparentColor final : public CIFilter {
public:
    using CIFilter::CIFilter;

    CIImagePtr outputImage() const override
    {
        const CIFilterValues in = values();
        const CIImagePtr image = in.image(kCIInputImageKey);
        if (!image)
            return nullptr;
        return kTransparentColor.apply(image->extent(), {image},
                                       Key{in.color(QStringLiteral("inputColor")),
                                           float(in.number(QStringLiteral("inputFactor")))});
    }
};

} // namespace

namespace OwnFilters {

void registerTransparentColor()
{
    QVariantMap factor = ownfilters::registeredScalar(0.01, 1, 0.2);
    const QVariantMap color{{kCIAttributeClass, kCIClassColor},
                            {kCIAttributeDefault, QVariant::fromValue(CIColor(1, 1, 1, 1))}};
    static const bool registered = ownfilters::registerFilter<TransparentColor>(
        {
            .name = QStringLiteral("CIFTransparentColorFilter"),
            .inputs = {CIFilterInput::image(),
                       CIFilterInput::color(QStringLiteral("inputColor"), QStringLiteral("Color"), CIColor(1, 1, 1, 1)),
                       ownfilters::scalar("inputFactor", "Factor", 0, 20, 5)},
        },
        ownfilters::classAttributes(QStringLiteral("Transparent Color"),
                                    {{QStringLiteral("inputColor"), color}, {QStringLiteral("inputFactor"), factor}}));
    (void)registered;
}

} // namespace OwnFilters
