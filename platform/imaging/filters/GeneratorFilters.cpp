// Generators the engine provides as primitives.
#include "imaging/CIFilterRegistry.h"
#include "imaging/filters/FilterFamilies.h"

namespace imaging {

namespace {

CIImagePtr buildConstantColor(const CIFilterValues& in)
{
    return CIImage::imageWithColor(in.color(QStringLiteral("inputColor")));
}

} // namespace

void registerGeneratorFilters(FilterRegistry& registry)
{
    registry.add({
        .name = QStringLiteral("CIConstantColorGenerator"),
        .displayName = QStringLiteral("Constant Color"),
        .categories = {kCICategoryGenerator, kCICategoryVideo, kCICategoryStillImage, kCICategoryBuiltIn},
        // The platform's default is opaque red.
        .inputs = {CIFilterInput::color(QStringLiteral("inputColor"), QStringLiteral("Color"), CIColor(1, 0, 0, 1))},
        .build = buildConstantColor,
    });
}

} // namespace imaging
