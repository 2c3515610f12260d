// Geometry adjustments beyond crop and affine transform: Lanczos scaling, the three
// perspective filters (homographies in Homography.h) and straightening.
#include "imaging/CIFilterRegistry.h"
#include "imaging/ImageNodes.h"
#include "imaging/filters/FilterFamilies.h"
#include "imaging/filters/Homography.h"
#include "imaging/filters/LanczosScale.h"
#include "imaging/filters/WarpSupport.h"

#include <cmath>

namespace imaging {

namespace {

using namespace warpfilters;

// out(p) = in(H p), transparent where H p lies beyond the line at infinity.
void homographySpan(const CIWarpSpan& s, const Homography& h)
{
    forEachWarpPosition(s, [&](double x, double y) {
        CIWarpPosition out;
        return h.map(x, y, out.x, out.y) ? out : kNoSource;
    });
}

const CIWarpKernel<Homography> kHomography("perspective", homographySpan);

std::array<QPointF, 4> cornersOf(const CIFilterValues& in)
{
    auto at = [&](const char* key) {
        const Point p = point(in, key);
        return QPointF(p.x, p.y);
    };
    return {at("inputBottomLeft"), at("inputBottomRight"), at("inputTopRight"), at("inputTopLeft")};
}

QRectF boundsOf(const std::array<QPointF, 4>& q)
{
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const QPointF& p : q) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

// The image of `from` (a finite rectangle) sent onto the four corners.
CIImagePtr perspective(const CIImagePtr& image, const QRectF& from, const std::array<QPointF, 4>& corners)
{
    if (CIRectIsEmpty(image->extent()))
        return CIImage::emptyImage();
    const auto forward = Homography::rectToQuad(from, corners);
    const auto inverse = forward ? forward->inverted() : std::nullopt;
    if (!inverse)
        return CIImage::emptyImage(); // corners on one line: the picture has no area
    const QRectF extent = boundsOf(corners);
    if (!CIRectIsFinite(extent))
        return CIImage::emptyImage();
    return kHomography.apply(extent, CISampler(image), *inverse);
}

CIImagePtr buildPerspectiveTransform(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const QRectF e = image->extent();
    if (CIRectIsEmpty(e))
        return CIImage::emptyImage();
    if (!isUsableExtent(e))
        return image; // a plane without corners has nothing to move
    return perspective(image, e, cornersOf(in));
}

CIImagePtr buildPerspectiveTransformWithExtent(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const QRectF part = in.vector(QStringLiteral("inputExtent")).CGRectValue().normalized();
    if (!isUsableExtent(part))
        return CIImage::emptyImage();
    return perspective(image->imageByCroppingToRect(part), part, cornersOf(in));
}

CIImagePtr buildPerspectiveCorrection(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    if (CIRectIsEmpty(image->extent()))
        return CIImage::emptyImage();
    const std::array<QPointF, 4> q = cornersOf(in);
    auto length = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
    // The rectangle the corners go to: as wide and as high as the longer of each pair of
    // opposite sides, at the lowest x and y of the corners.
    const QRectF bounds = boundsOf(q);
    const QRectF to(bounds.x(), bounds.y(), std::max(length(q[2], q[3]), length(q[1], q[0])),
                    std::max(length(q[3], q[0]), length(q[2], q[1])));
    const auto toSource = Homography::rectToQuad(to, q);
    if (!toSource || !isUsableExtent(to))
        return CIImage::emptyImage();
    QRectF extent = to;
    const QRectF e = image->extent();
    if (in.number(QStringLiteral("inputCrop")) == 0.0 && isUsableExtent(e)) {
        // Uncropped: the whole picture as corrected, unless part of it lies beyond the
        // line at infinity.
        if (const auto forward = toSource->inverted()) {
            std::array<QPointF, 4> mapped;
            const QPointF corners[] = {e.bottomLeft(), e.bottomRight(), e.topRight(), e.topLeft()};
            bool inFront = true;
            for (std::size_t i = 0; i < 4; ++i) {
                double x = 0, y = 0;
                inFront = inFront && forward->map(corners[i].x(), corners[i].y(), x, y);
                mapped[i] = QPointF(x, y);
            }
            if (inFront) {
                const QRectF all = boundsOf(mapped);
                if (isUsableExtent(all))
                    extent = all;
            }
        }
    }
    return kHomography.apply(extent, CISampler(image), *toSource);
}

CIImagePtr buildStraighten(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const QRectF e = image->extent();
    const double a = std::remainder(number(in, "inputAngle"), 2 * std::numbers::pi);
    if (a == 0.0 || !isUsableExtent(e))
        return image;
    const double c = std::cos(a), s = std::sin(a);
    const double ratio = e.height() / e.width();
    // The least zoom that leaves no empty corner.
    const double zoom = std::max(std::fabs(c) + ratio * std::fabs(s), std::fabs(s) / ratio + std::fabs(c));
    const QPointF m = e.center();
    // p -> m + zoom R(a) (p - m), in QTransform's (m11 m12 m21 m22 dx dy) order.
    const double a11 = zoom * c, a12 = zoom * s, a21 = -zoom * s, a22 = zoom * c;
    const QTransform t(a11, a12, a21, a22, m.x() - (a11 * m.x() + a21 * m.y()), m.y() - (a12 * m.x() + a22 * m.y()));
    return image->imageByApplyingTransform(t)->imageByCroppingToRect(e);
}

CIImagePtr buildLanczos(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const double scale = number(in, "inputScale"), aspect = number(in, "inputAspectRatio");
    return lanczosScale(image, scale * aspect, scale);
}

std::vector<CIFilterInput> cornerInputs()
{
    return {position("inputTopLeft", "Top Left", 118, 484), position("inputTopRight", "Top Right", 646, 507),
            position("inputBottomRight", "Bottom Right", 548, 140),
            position("inputBottomLeft", "Bottom Left", 155, 153)};
}

void add(FilterRegistry& registry, const char* name, const char* displayName, std::vector<CIFilterInput> inputs,
         CIFilterBuild build, QStringList categories = {})
{
    if (categories.isEmpty())
        categories = {kCICategoryGeometryAdjustment, kCICategoryVideo, kCICategoryStillImage, kCICategoryBuiltIn};
    addFilter(registry, categories, name, displayName, std::move(inputs), build);
}

} // namespace

void registerGeometryAdjustmentFilters(FilterRegistry& registry)
{
    add(registry, "CILanczosScaleTransform", "Lanczos Scale Transform",
        {scalar("inputScale", "Scale", 1).min(0).slider(0.05, 1.5).identity(1),
         scalar("inputAspectRatio", "Aspect Ratio", 1).min(0).slider(0.05, 2).identity(1)},
        buildLanczos);
    std::vector<CIFilterInput> correction = cornerInputs();
    // Cropped to the corrected rectangle unless asked otherwise, as the filter always was
    // before it could be asked.
    correction.push_back(boolean("inputCrop", "Crop", true));
    add(registry, "CIPerspectiveCorrection", "Perspective Correction", correction, buildPerspectiveCorrection,
        {kCICategoryGeometryAdjustment, kCICategoryStillImage, kCICategoryVideo, kCICategoryBuiltIn});
    add(registry, "CIPerspectiveTransform", "Perspective Transform", cornerInputs(), buildPerspectiveTransform);
    std::vector<CIFilterInput> withExtent = cornerInputs();
    withExtent.insert(withExtent.begin(),
                      CIFilterInput::vector(QStringLiteral("inputExtent"), QStringLiteral("Extent"),
                                            kCIAttributeTypeRectangle, CIVector{0, 0, 300, 300}));
    add(registry, "CIPerspectiveTransformWithExtent", "Perspective Transform with Extent", withExtent,
        buildPerspectiveTransformWithExtent);
    add(registry, "CIStraightenFilter", "Straighten",
        {angle("inputAngle", "Angle", 0).slider(-std::numbers::pi, std::numbers::pi).identity(0)}, buildStraighten);
}

} // namespace imaging
