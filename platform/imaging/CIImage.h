// CIImage: an immutable node of the engine's lazy image graph, held by CIImagePtr.
//
// An image is a recipe, not pixels: a source (a bitmap, a constant colour) or an operation
// on other images (a kernel, a transform, a crop, a clamp). Nothing is computed until a
// CIContext renders a rectangle of it. Identity is the pointer: two images are the same
// image only when they are the same object.
//
// extent() is finite, empty or infinite (see CIGeometry.h). Outside its extent an image
// is transparent.
#pragma once

#include "imaging/CIColor.h"
#include "imaging/CIGeometry.h"
#include "imaging/CIPixel.h"

#include <QImage>
#include <QMetaType>
#include <QRectF>
#include <QTransform>

#include <cstddef>
#include <memory>
#include <vector>

class CIImage;
class CIRenderContext;
using CIImagePtr = std::shared_ptr<const CIImage>;

class CIImage : public std::enable_shared_from_this<CIImage> {
public:
    virtual ~CIImage();
    CIImage(const CIImage&) = delete;
    CIImage& operator=(const CIImage&) = delete;

    // A bitmap source. QImage::Format_RGBA32FPx4_Premultiplied pictures are taken as float
    // (see ColorSpace.h); every other format is converted to the program's 8-bit
    // premultiplied RGBA. The extent is (0, 0, width, height); the picture's top row is the
    // highest row of the extent (y upwards). A null picture gives the empty image.
    static CIImagePtr imageWithQImage(const QImage& bitmap);
    // An infinite image of one colour (matched into the working space when rendered).
    static CIImagePtr imageWithColor(const CIColor& color);
    static CIImagePtr emptyImage();

    QRectF extent() const { return m_extent; }

    // Operations; each answers a new image (or this one when it changes nothing).
    // Transforms compose: a transform of a transformed image resamples its source once.
    // A singular or non-finite transform gives the empty image.
    CIImagePtr imageByApplyingTransform(const QTransform& transform) const;
    // The part of the image inside rect (fractional edges weighted by their coverage).
    CIImagePtr imageByCroppingToRect(const QRectF& rect) const;
    // Infinite images that repeat the edge pixels of the extent, or of rect, outwards.
    CIImagePtr imageByClampingToExtent() const;
    CIImagePtr imageByClampingToRect(const QRectF& rect) const;
    // This image laid over background (source-over), extent the union of both.
    CIImagePtr imageByCompositingOverImage(const CIImagePtr& background) const;

    // ---- The engine's side; filter code does not call these. ----

    // Renders the pixels of rect, which lies inside pixelExtent(), into dst (row 0 is the
    // bottom row rect.y0, stride in pixels). Called through CIRenderContext::render, which
    // clears the parts of a request outside the extent.
    virtual void render(CIRenderContext& ctx, const imaging::PixelRect& rect, CIPixel* dst,
                        std::ptrdiff_t stride) const = 0;
    // The region of input `index` that rendering rect reads (used to plan a render).
    virtual imaging::PixelRect regionOfInterest(std::size_t index, const imaging::PixelRect& rect) const;
    // True when this node reads input `index` all over (tiles, free warps, large blurs):
    // the renderer then renders that input once per render into a buffer.
    virtual bool readsWholeInput(std::size_t index) const;

    const std::vector<CIImagePtr>& inputs() const { return m_inputs; }
    const imaging::PixelRect& pixelExtent() const { return m_pixelExtent; }
    // Length of the longest chain of nodes below this one, this one included.
    int depth() const { return m_depth; }
    // Tile buffers a render of this node keeps alive at once besides its destination.
    int bufferDepth() const { return m_bufferDepth; }

    // The deepest graph the engine builds; an operation that would go deeper answers the
    // empty image (and logs it), so that no render can exhaust the stack.
    static constexpr int kMaxDepth = 512;

protected:
    // extraBuffers: the buffers this node itself holds while rendering its inputs.
    CIImage(const QRectF& extent, std::vector<CIImagePtr> inputs, int extraBuffers = 0);

    CIImagePtr self() const { return shared_from_this(); }

private:
    QRectF m_extent;
    imaging::PixelRect m_pixelExtent;
    std::vector<CIImagePtr> m_inputs;
    int m_depth = 1;
    int m_bufferDepth = 0;
};

Q_DECLARE_METATYPE(CIImagePtr)

// Makes a node, or the empty image when the graph would grow deeper than CIImage::kMaxDepth.
template <class Node, class... Args>
CIImagePtr makeImageNode(Args&&... args);

namespace imaging {
void reportTooDeep();
}

template <class Node, class... Args>
CIImagePtr makeImageNode(Args&&... args)
{
    auto node = std::make_shared<const Node>(std::forward<Args>(args)...);
    if (node->depth() > CIImage::kMaxDepth) {
        imaging::reportTooDeep();
        return CIImage::emptyImage();
    }
    return node;
}
