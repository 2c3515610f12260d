// Shared pieces of the colour and blend-mode filter families: category lists, the
// boolean input, reading vectors and colours into kernel arguments, and applying a
// one-input colour kernel over its input's extent.
#pragma once

#include "imaging/CIFilterDescription.h"
#include "imaging/CIKernel.h"
#include "imaging/filters/PixelMath.h"

#include <array>
#include <cfloat>

namespace imaging::colorfilters {

inline const QString kCICategoryXMPSerializable = QStringLiteral("CICategoryXMPSerializable");

// A double as a float, saturating instead of overflowing (the inputs are finite already).
inline float toFloat(double v)
{
    return float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)));
}

// The first N components of a vector; missing ones read 0.
template <std::size_t N>
std::array<float, N> components(const CIVector& v)
{
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = toFloat(v.valueAtIndex(int(i)));
    return out;
}

// The categories of a colour filter as the platform lists them: its earlier filters with
// StillImage before Interlaced, its later ones after NonSquarePixels. Position-dependent
// filters leave out NonSquarePixels.
enum class ListingOrder { Earlier, Later };
inline QStringList colorCategories(const QString& family, ListingOrder order, bool xmpSerializable = false,
                                   bool nonSquarePixels = true)
{
    QStringList c{family, kCICategoryVideo};
    if (order == ListingOrder::Earlier)
        c << kCICategoryStillImage;
    c << kCICategoryInterlaced;
    if (nonSquarePixels)
        c << kCICategoryNonSquarePixels;
    if (order == ListingOrder::Later)
        c << kCICategoryStillImage;
    c << kCICategoryBuiltIn;
    if (xmpSerializable)
        c << kCICategoryXMPSerializable;
    return c;
}

// A plain number input.
inline CIFilterInput scalarInput(const char* key, const char* displayName, double defaultValue)
{
    return CIFilterInput::number(QLatin1String(key), QLatin1String(displayName), kCIAttributeTypeScalar, defaultValue);
}

// An on/off input: an NSNumber of type boolean.
inline CIFilterInput booleanInput(const QString& key, const QString& displayName, bool defaultValue)
{
    CIFilterInput in = CIFilterInput::number(key, displayName, kCIAttributeTypeBoolean, defaultValue ? 1.0 : 0.0);
    in.defaultValue = defaultValue;
    return in;
}

// The colour of a CIColor in the working space, straight (its alpha ignored).
inline pixelmath::RGB matchedRGB(const CIColorSpan& s, const CIColor& c)
{
    const CIPixel p = s.match(CIColor(c.red(), c.green(), c.blue(), 1.0));
    return {p.r, p.g, p.b};
}

// A colour kernel over the extent of its one input.
template <class Params>
CIImagePtr applyPerPixel(const CIColorKernel<Params>& kernel, const CIImagePtr& image, const Params& params)
{
    return kernel.apply(image->extent(), {image}, params);
}

// The build of a filter whose only input is its picture.
template <const CIColorKernel<>& kernel>
CIImagePtr buildPictureOnly(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    return applyPerPixel(kernel, image, CINoParams{});
}

} // namespace imaging::colorfilters
