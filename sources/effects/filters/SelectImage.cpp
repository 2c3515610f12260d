// "CIFSelectImage": one of up to four pictures, chosen by an index (clamped to 0..3), so
// that a composition can offer a menu of variants of its graph. Only the chosen
// picture is ever computed.
#include "OwnFilters.h"
#include "OwnFilterSupport.h"

#include <cmath>

namespace {

constexpr int kChoices = 4;

QString imageKey(int index)
{
    return QStringLiteral("inputImage%1").arg(index);
}

class SelectImage final : public CIFilter {
public:
    using CIFilter::CIFilter;

    CIImagePtr outputImage() const override
    {
        const CIFilterValues in = values();
        const int index = int(std::lround(in.number(QStringLiteral("inputIndex"))));
        return in.image(imageKey(index));
    }
};

CIFilterDescription selectImageDescription()
{
    CIFilterDescription description{.name = QStringLiteral("CIFSelectImage")};
    description.inputs.push_back(ownfilters::scalar("inputIndex", "Index", 0, kChoices - 1, 0));
    for (int i = 0; i < kChoices; ++i)
        description.inputs.push_back(CIFilterInput::image(imageKey(i), QStringLiteral("Image %1").arg(i)));
    return description;
}

} // namespace

namespace OwnFilters {

void registerSelectImage()
{
    static const bool registered = ownfilters::registerFilter<SelectImage>(
        selectImageDescription(), ownfilters::classAttributes(QStringLiteral("Select Image")));
    (void)registered;
}

} // namespace OwnFilters
