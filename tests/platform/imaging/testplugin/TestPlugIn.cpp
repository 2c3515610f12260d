// A filter plug-in built by the tests: one filter, "LumitropeTestInvert", that inverts
// the colour of its picture (premultiplied: a - c).
#include "imaging/CIKernel.h"
#include "imaging/CIPlugIn.h"

namespace {

void invertSpan(const CIColorSpan& s, const CINoParams&)
{
    // Subtracting from alpha and not from 1 keeps a premultiplied colour within its alpha, and
    // applying it twice gives the pixel back.
    forEachPixel(s, [](CIPixel p) { return CIPixel{p.a - p.r, p.a - p.g, p.a - p.b, p.a}; });
}

class InvertFilter : public CIFilter {
public:
    InvertFilter() : CIFilter(description()) {}
    CIImagePtr outputImage() const override
    {
        static const CIColorKernel<> kInvert("testInvert", invertSpan);
        const CIImagePtr in = values().image(kCIInputImageKey);
        // Without an input picture the result is a null pointer, which callers have to check.
        return in ? kInvert.apply(in->extent(), {in}) : nullptr;
    }

private:
    // Static because it runs before the base class is constructed. One description is built on
    // first use and shared by each instance.
    static std::shared_ptr<const CIFilterDescription> description()
    {
        static const auto d = std::make_shared<const CIFilterDescription>(
            CIFilterDescription{.name = "LumitropeTestInvert", .inputs = {CIFilterInput::image()}});
        return d;
    }
};

} // namespace

// C linkage and default visibility keep the symbol findable under this exact name. Returns 0 on
// success, 1 for another interface version and 2 when the registration is refused.
extern "C" __attribute__((visibility("default"))) int lumitrope_register_filters(CIPlugInRegistrar* registrar)
{
    // Checked before anything else is asked of the registrar, whose other calls depend on the
    // version.
    if (registrar->interfaceVersion() != CIPlugInRegistrar::kInterfaceVersion)
        return 1;
    const QVariantMap classAttributes{{kCIAttributeFilterDisplayName, QStringLiteral("Test Invert")},
                                      {kCIAttributeFilterCategories,
                                       QStringList{kCICategoryColorEffect, kCICategoryStillImage}}};
    // The name must match the one in description(). The factory ignores its argument, as it makes
    // one kind of filter.
    return registrar->registerFilterName(QStringLiteral("LumitropeTestInvert"),
                                         [](const QString&) { return std::make_unique<InvertFilter>(); }, classAttributes)
        ? 0
        : 2;
}
