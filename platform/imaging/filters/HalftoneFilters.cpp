// The halftone screens (CICategoryHalftoneEffect); the kernels are in HalftoneKernels.cpp.
#include "imaging/CIFilterRegistry.h"
#include "imaging/filters/BlurStylizeSupport.h"
#include "imaging/filters/FilterFamilies.h"
#include "imaging/filters/HalftoneKernels.h"

namespace imaging {

namespace {

using namespace blurstylize;

// Registers five halftone filters and turns their input values into kernel calls. Registration
// stores each filter's inputs beside a build function; that function fetches the image, gathers
// the shared geometry through screenOf, and hands both to the kernel. Keys read here must match
// the declared inputs, so a renamed input has to change in both places.
halftone::Screen screenOf(const CIFilterValues& in, bool angled)
{
    const CIVector c = in.vector(QStringLiteral("inputCenter"));
    halftone::Screen s;
    s.cx = c.X();
    s.cy = c.Y();
    s.width = in.number(QStringLiteral("inputWidth"));
    // Angles are in radians. A filter that declares no inputAngle passes false, so the key is not
    // read.
    s.angle = angled ? in.number(QStringLiteral("inputAngle")) : 0.0;
    s.sharpness = in.number(QStringLiteral("inputSharpness"));
    return s;
}

template <CIImagePtr (*screen)(const CIImagePtr&, const halftone::Screen&), bool angled>
CIImagePtr buildScreen(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    return screen(image, screenOf(in, angled));
}

CIImagePtr buildCmyk(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The listing allows widths down to -2; a period below one pixel means one pixel.
    return halftone::cmykHalftone(image, screenOf(in, true), in.number(QStringLiteral("inputGCR")),
                                  in.number(QStringLiteral("inputUCR")));
}

CIFilterInput widthInput(double sliderMax, double minimum = 1)
{
    return distance("inputWidth", "Width", 6).min(minimum).slider(2, sliderMax);
}

// Only the scalar form is capped at 1; the kernels clamp sharpness to 0...1 anyway. At 0.7 and
// width 6 the soft edge is 0.15 + 0.083, about 0.23 periods.
CIFilterInput sharpnessInput(const QString& type = kCIAttributeTypeScalar)
{
    CIFilterInput in = number("inputSharpness", "Sharpness", type, 0.7).min(0).slider(0, 1);
    return type == kCIAttributeTypeScalar ? in.max(1) : in;
}

} // namespace

void registerHalftoneFilters(FilterRegistry& registry)
{
    const CIFilterInput image = CIFilterInput::image();
    const QStringList categories = categoriesOf(kCICategoryHalftoneEffect);
    // With the defaults GCR 1 and UCR 0.5, inks 0.8, 0.6, 0.5 give black 0.5 and leave 0.55, 0.35,
    // 0.25.
    registry.add({
        .name = QStringLiteral("CICMYKHalftone"),
        .displayName = QStringLiteral("CMYK Halftone"),
        .categories = categories,
        .inputs = {image, center(), widthInput(100, -2), angle(), sharpnessInput(kCIAttributeTypeDistance),
                   scalar("inputGCR", "Gray Component Replacement", 1).min(0).slider(0, 1),
                   scalar("inputUCR", "Under Color Removal", 0.5).min(0).slider(0, 1)},
        .build = buildCmyk,
    });
    // Rings depend only on distance from the centre, so turning the screen would change nothing.
    registry.add({
        .name = QStringLiteral("CICircularScreen"),
        .displayName = QStringLiteral("Circular Screen"),
        .categories = categories,
        .inputs = {image, center(), widthInput(50), sharpnessInput()},
        .build = buildScreen<halftone::circularScreen, false>,
    });
    registry.add({
        .name = QStringLiteral("CIDotScreen"),
        .displayName = QStringLiteral("Dot Screen"),
        .categories = categories,
        .inputs = {image, center(), angle(), widthInput(50), sharpnessInput()},
        .build = buildScreen<halftone::dotScreen, true>,
    });
    // The second set of lines is turned a further quarter turn. Luma 0.25 gives each set darkness
    // 0.5, leaving 0.5 * 0.5 = 0.25 paper.
    registry.add({
        .name = QStringLiteral("CIHatchedScreen"),
        .displayName = QStringLiteral("Hatched Screen"),
        .categories = categories,
        .inputs = {image, center(), angle(), widthInput(50), sharpnessInput()},
        .build = buildScreen<halftone::hatchedScreen, true>,
    });
    // At angle 0 the lines run horizontally; luma 0.75 at width 6 inks 1.5 pixels per period.
    registry.add({
        .name = QStringLiteral("CILineScreen"),
        .displayName = QStringLiteral("Line Screen"),
        .categories = categories,
        .inputs = {image, center(), angle(), widthInput(50), sharpnessInput()},
        .build = buildScreen<halftone::lineScreen, true>,
    });
}

} // namespace imaging
