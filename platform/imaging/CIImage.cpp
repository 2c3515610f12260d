/*
 * Builds the lazy image graph: sources wrap a bitmap or a colour, and each operation returns this
 * image, the empty image or a new node that points at its inputs. Operations simplify as they go,
 * so repeated transforms or crops fold into one node over the original source instead of
 * lengthening the chain. Nodes are not modified after construction, which lets graphs share them
 * freely.
 */
#include "imaging/CIImage.h"

#include "imaging/ImageNodes.h"
#include "imaging/filters/Compositing.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

using imaging::PixelRect;

// Both depths come from the inputs, so they are fixed here and never need a walk of the graph.
// They take the largest input, not the sum: input depths 3 and 5 give 6, and buffer depths 2 and 4
// with two extra buffers give 6. Null inputs are skipped.
CIImage::CIImage(const QRectF& extent, std::vector<CIImagePtr> inputs, int extraBuffers)
    : m_extent(extent), m_pixelExtent(imaging::pixelRectCovering(extent)), m_inputs(std::move(inputs))
{
    int deepest = 0, buffers = 0;
    for (const CIImagePtr& in : m_inputs) {
        if (!in)
            continue;
        deepest = std::max(deepest, in->depth());
        buffers = std::max(buffers, in->bufferDepth());
    }
    m_depth = deepest + 1;
    m_bufferDepth = buffers + extraBuffers;
}

CIImage::~CIImage() = default;

// By default a node reads its input at exactly the pixels it writes; nodes that read elsewhere
// must override this.
PixelRect CIImage::regionOfInterest(std::size_t, const PixelRect& rect) const
{
    return rect;
}

bool CIImage::readsWholeInput(std::size_t) const
{
    return false;
}

namespace imaging {
void reportTooDeep()
{
    qWarning("CIImage: the image graph is deeper than %d nodes; the result is empty", CIImage::kMaxDepth);
}
} // namespace imaging

CIImagePtr CIImage::imageWithQImage(const QImage& bitmap)
{
    if (bitmap.isNull())
        return emptyImage();
    if (bitmap.format() == QImage::Format_RGBA32FPx4_Premultiplied
        || bitmap.format() == QImage::Format_RGBA8888_Premultiplied)
        return std::make_shared<const imaging::BitmapNode>(bitmap);
    // Float pictures stay float: going through 8 bits would lose precision and values outside 0 to
    // 1.
    if (bitmap.format() == QImage::Format_RGBA32FPx4 || bitmap.format() == QImage::Format_RGBX32FPx4)
        return std::make_shared<const imaging::BitmapNode>(
            bitmap.convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied));
    const QImage converted = bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (converted.isNull())
        return emptyImage(); // out of memory while converting
    return std::make_shared<const imaging::BitmapNode>(converted);
}

CIImagePtr CIImage::imageWithColor(const CIColor& color)
{
    return std::make_shared<const imaging::ColorNode>(color);
}

CIImagePtr CIImage::emptyImage()
{
    // One shared instance, so empty results from here compare equal by pointer.
    static const CIImagePtr empty = std::make_shared<const imaging::EmptyNode>();
    return empty;
}

CIImagePtr CIImage::imageByApplyingTransform(const QTransform& transform) const
{
    // Keeps only the six affine elements, dropping any perspective part before the checks below.
    const QTransform t(transform.m11(), transform.m12(), transform.m21(), transform.m22(), transform.dx(),
                       transform.dy());
    if (!imaging::isUsableTransform(t))
        return emptyImage();
    if (CIRectIsEmpty(extent()))
        return emptyImage();
    // self() uses shared_from_this, so the image must already be owned by a shared_ptr.
    if (t.isIdentity())
        return self();
    if (const auto* affine = dynamic_cast<const imaging::AffineNode*>(this)) {
        // QTransform applies the left operand first: a node that scales by 2, then moved by 10,
        // maps x to 2x + 10, not 2(x + 10).
        const QTransform combined = affine->transform() * t; // this node's transform first
        if (!imaging::isUsableTransform(combined))
            return emptyImage();
        // Scaling by 2 and then by 0.5 hands back the original source object, with no resampling
        // left.
        if (combined.isIdentity())
            return affine->source();
        return makeImageNode<imaging::AffineNode>(affine->source(), combined);
    }
    if (dynamic_cast<const imaging::ColorNode*>(this))
        return self(); // a constant colour is unchanged by any invertible transform
    return makeImageNode<imaging::AffineNode>(self(), t);
}

CIImagePtr CIImage::imageByCroppingToRect(const QRectF& rect) const
{
    // NaN is the one value unequal to itself, so any NaN member ends here.
    if (!(rect.width() == rect.width() && rect.height() == rect.height() && rect.x() == rect.x()
          && rect.y() == rect.y()))
        return emptyImage(); // NaN
    // Turns negative sizes round: x 10 with width -4 becomes x 6 with width 4.
    const QRectF r = rect.normalized();
    const QRectF kept = CIRectIntersection(extent(), r);
    if (CIRectIsEmpty(kept))
        return emptyImage();
    // A crop that removes nothing adds no node.
    if (kept == extent())
        return self();
    // Folds into the existing crop: 0..10 cropped to 5..20 becomes one crop of the source to
    // 5..10.
    if (const auto* crop = dynamic_cast<const imaging::CropNode*>(this))
        return makeImageNode<imaging::CropNode>(crop->source(), CIRectIntersection(crop->cropRect(), r));
    return makeImageNode<imaging::CropNode>(self(), r);
}

CIImagePtr CIImage::imageByClampingToExtent() const
{
    // An image that counts as infinite is returned as it is, with no clamp node added.
    if (CIRectIsInfinite(extent()))
        return self();
    return imageByClampingToRect(extent());
}

CIImagePtr CIImage::imageByClampingToRect(const QRectF& rect) const
{
    // The clamp area is rounded outwards to whole pixels, so the repeated edge is a full pixel row
    // or column.
    const PixelRect area = imaging::pixelRectCovering(rect.normalized());
    if (area.isEmpty() || CIRectIsEmpty(extent()))
        return emptyImage();
    if (const auto* clamp = dynamic_cast<const imaging::ClampNode*>(this); clamp && clamp->area() == area)
        return self();
    return makeImageNode<imaging::ClampNode>(self(), area);
}

CIImagePtr CIImage::imageByCompositingOverImage(const CIImagePtr& background) const
{
    if (!background)
        return self();
    return imaging::sourceOver(self(), background);
}
