// Geometry adjustment and the tile effects the engine provides as primitives: crop,
// affine transform, and the three ways of extending a picture beyond its extent.
#include "imaging/CIFilterRegistry.h"
#include "imaging/ImageNodes.h"
#include "imaging/filters/FilterFamilies.h"

namespace imaging {

namespace {

// Crop, affine transform, affine clamp, affine tile and clamp are thin builds over operations of
// the image class. Each one fetches the input image, returns null when there is none, and
// otherwise chains image calls that yield a new image. Only the tile build checks its input
// further and creates an image node itself. No pixel is computed by the code here.
QStringList geometryCategories()
{
    return {kCICategoryGeometryAdjustment, kCICategoryVideo, kCICategoryStillImage, kCICategoryBuiltIn};
}

QStringList tileCategories()
{
    return {kCICategoryTileEffect, kCICategoryVideo, kCICategoryStillImage, kCICategoryBuiltIn};
}

// The default is a parameter because the plain transform starts from identity, while the two tile
// effects start from a visible shrink.
CIFilterInput transformInput(const QTransform& defaultValue)
{
    return CIFilterInput::transform(QStringLiteral("inputTransform"), QStringLiteral("Transform"), defaultValue);
}

CIImagePtr buildCrop(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The default rectangle is infinite, so an unset crop cuts nothing away.
    return image->imageByCroppingToRect(in.vector(QStringLiteral("inputRectangle")).CGRectValue());
}

CIImagePtr buildAffineTransform(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    return image->imageByApplyingTransform(in.transform(QStringLiteral("inputTransform")));
}

CIImagePtr buildAffineClamp(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The order matters: clamping first extends the edge pixels without end, and the transform
    // then turns and scales that whole plane. The other way round, the edges of the already
    // transformed extent would be extended.
    return image->imageByClampingToExtent()->imageByApplyingTransform(in.transform(QStringLiteral("inputTransform")));
}

CIImagePtr buildAffineTile(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const QTransform t = in.transform(QStringLiteral("inputTransform"));
    // This test comes before the others, since an infinite extent has no tile size to work with.
    if (CIRectIsInfinite(image->extent())) // nothing to repeat: the plane is only transformed
        return image->imageByApplyingTransform(t);
    // Copying six elements drops any perspective part, as this constructor sets the last column to
    // 0, 0, 1.
    const QTransform affine(t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
    // A tile without area, or a transform that fails the check, cannot cover the plane and gives
    // an empty image instead of null.
    if (CIRectIsEmpty(image->extent()) || image->pixelExtent().isEmpty() || !isUsableTransform(affine))
        return CIImage::emptyImage();
    return makeImageNode<TileNode>(image, affine);
}

CIImagePtr buildClamp(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    // The pixels are extended from the edges of the given rectangle, not from those of the image's
    // own extent.
    return image->imageByClampingToRect(in.vector(QStringLiteral("inputExtent")).CGRectValue());
}

} // namespace

void registerGeometryFilters(FilterRegistry& registry)
{
    // A scale of 0.4 on both axes: a picture 100 wide becomes a tile 40 wide.
    const QTransform scale04(0.4, 0, 0, 0.4, 0, 0);
    registry.add({
        .name = QStringLiteral("CICrop"),
        .displayName = QStringLiteral("Crop"),
        .categories = geometryCategories(),
        .inputs = {CIFilterInput::image(),
                   CIFilterInput::vector(QStringLiteral("inputRectangle"), QStringLiteral("Rectangle"),
                                         kCIAttributeTypeRectangle, CIVector::vectorWithCGRect(CIRectInfinite()))},
        .build = buildCrop,
    });
    registry.add({
        .name = QStringLiteral("CIAffineTransform"),
        .displayName = QStringLiteral("Affine Transform"),
        .categories = geometryCategories(),
        .inputs = {CIFilterInput::image(), transformInput(QTransform())},
        .build = buildAffineTransform,
    });
    registry.add({
        .name = QStringLiteral("CIAffineClamp"),
        .displayName = QStringLiteral("Affine Clamp"),
        .categories = tileCategories(),
        .inputs = {CIFilterInput::image(), transformInput(scale04)},
        .build = buildAffineClamp,
    });
    registry.add({
        .name = QStringLiteral("CIAffineTile"),
        .displayName = QStringLiteral("Affine Tile"),
        .categories = tileCategories(),
        .inputs = {CIFilterInput::image(), transformInput(scale04)},
        .build = buildAffineTile,
    });
    // The default rectangle starts at the origin and is 640 wide and 80 high.
    registry.add({
        .name = QStringLiteral("CIClamp"),
        .displayName = QStringLiteral("Clamp"),
        .categories = tileCategories(),
        .inputs = {CIFilterInput::image(),
                   CIFilterInput::vector(QStringLiteral("inputExtent"), QStringLiteral("Extent"),
                                         kCIAttributeTypeRectangle, CIVector{0, 0, 640, 80})},
        .build = buildClamp,
    });
}

} // namespace imaging
