// oneTBB before Qt: its headers use identifiers that Qt defines as macros (emit).
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include "imaging/CIContext.h"

#include "imaging/CIRenderContext.h"
#include "imaging/ColorSpace.h"
#include "imaging/ImageNodes.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>

using imaging::PixelRect;

namespace {

// Picks the tile side so that the memory for all threads stays bounded. With 16-byte pixels, a
// buffer depth of 18 and 32 threads, 256 MiB is shared by 20 × 32 buffers, which gives a side of
// 161. Small graphs reach the upper limit of 256; the lower limit of 16 holds even where it
// exceeds the budget.
int tileSide(const CIContext::Options& options, const CIImage& root)
{
    if (options.tileSize > 0)
        return std::clamp(options.tileSize, 1, CIContext::kMaxRenderSide);
    // Keep every thread's live buffers within about 256 MiB in all.
    const double threads = options.multithreaded ? tbb::this_task_arena::max_concurrency() : 1;
    const double buffers = root.bufferDepth() + 2;
    const double side = std::sqrt(256.0 * 1024 * 1024 / (sizeof(CIPixel) * buffers * threads));
    return std::clamp(int(side), 16, 256);
}

void forEachTile(const PixelRect& r, int side, bool parallel, const std::function<void(const PixelRect&)>& f)
{
    // Rounds up so that a partial tile at the end counts: a width of 600 with a side of 256 gives
    // 3 columns, of 256, 256 and 88 pixels.
    const int nx = (r.width() + side - 1) / side;
    const int ny = (r.height() + side - 1) / side;
    const std::int64_t count = std::int64_t(nx) * ny;
    auto tile = [&](std::int64_t i) {
        const int tx = int(i % nx), ty = int(i / nx);
        const PixelRect t{r.x0 + tx * side, r.y0 + ty * side, std::min(r.x1, r.x0 + (tx + 1) * side),
                          std::min(r.y1, r.y0 + (ty + 1) * side)};
        f(t);
    };
    if (!parallel || count == 1) {
        for (std::int64_t i = 0; i < count; ++i)
            tile(i);
        return;
    }
    // Tiles never overlap and together cover r, so f may write its own tile's pixels without a
    // lock. It must not touch other shared state unguarded, as it runs on several threads at once.
    // The call returns when every tile is done.
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, count, 1), [&](const tbb::blocked_range<std::int64_t>& range) {
        for (std::int64_t i = range.begin(); i != range.end(); ++i)
            tile(i);
    });
}

// Renders node over r into rows of the caller (row for y at rowOf(y)), tile by tile.
void renderInto(CIRenderContext& ctx, const CIImage& node, const PixelRect& r, int side, bool parallel,
                const std::function<void(const PixelRect&, const CIPixel*)>& consume)
{
    // Each tile gets its own buffer with rows packed at the tile's width. The pixels are gone once
    // consume returns, so consume has to copy or encode them at once, possibly while other tiles
    // do the same.
    forEachTile(r, side, parallel, [&](const PixelRect& t) {
        imaging::ScratchBuffer buffer(std::size_t(t.area()));
        ctx.render(node, t, buffer.data(), t.width());
        consume(t, buffer.data());
    });
}

// Plans a render: finds the region of every node that the render reads and renders once,
// into buffers, the inputs that some node reads all over.
void plan(CIRenderContext& ctx, const CIImage& root, const PixelRect& r, const CIContext::Options& options)
{
    std::vector<const CIImage*> order; // inputs before the nodes that read them
    std::unordered_set<const CIImage*> seen;
    std::function<void(const CIImage&)> visit = [&](const CIImage& node) {
        // A node reached by several paths is listed once, and its inputs are not walked again.
        if (!seen.insert(&node).second)
            return;
        for (const CIImagePtr& in : node.inputs())
            visit(*in);
        order.push_back(&node);
    };
    visit(root);

    std::unordered_map<const CIImage*, PixelRect> wanted;
    std::unordered_set<const CIImage*> whole;
    wanted[&root] = r.intersected(root.pixelExtent());
    // Going backwards, every reader of a node comes before the node itself, so its wanted region
    // is complete when its turn comes. Forwards, regions would be passed down before all readers
    // had added to them.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const CIImage& node = **it;
        const PixelRect want = wanted[&node];
        if (want.isEmpty())
            continue;
        for (std::size_t i = 0; i < node.inputs().size(); ++i) {
            const CIImage& in = *node.inputs()[i];
            const PixelRect region = node.regionOfInterest(i, want).intersected(in.pixelExtent());
            // The union is a single rectangle: readers wanting columns 0 to 10 and 90 to 100 make
            // the input cover 0 to 100.
            wanted[&in] = wanted[&in].united(region);
            if (node.readsWholeInput(i))
                whole.insert(&in);
        }
    }
    if (whole.empty())
        return;
    // Inputs come first here, so a buffered input is already in ctx when a later node that reads
    // it is rendered into its own buffer.
    for (const CIImage* node : order) {
        if (!whole.count(node) || dynamic_cast<const imaging::ColorNode*>(node)
            || dynamic_cast<const imaging::EmptyNode*>(node))
            continue;
        const PixelRect region = wanted[node];
        // A region above the limit just gets no buffer, as does one whose allocation fails below;
        // neither stops the plan.
        if (region.isEmpty() || region.area() > options.cacheLimitPixels)
            continue;
        CIRenderContext::Cached cached;
        cached.rect = region;
        cached.pixels.reset(new (std::nothrow) CIPixel[std::size_t(region.area())]);
        if (!cached.pixels)
            continue;
        CIPixel* base = cached.pixels.get();
        renderInto(ctx, *node, region, tileSide(options, *node), options.multithreaded,
                   [&](const PixelRect& t, const CIPixel* px) {
                       // Moves each tile row to its place in the region's buffer. For a region 100
                       // wide starting at (10, 5), the pixel (42, 7) goes to index 2 × 100 + 32 =
                       // 232.
                       for (int y = t.y0; y < t.y1; ++y)
                           std::memcpy(base + std::ptrdiff_t(y - region.y0) * region.width() + (t.x0 - region.x0),
                                       px + std::ptrdiff_t(y - t.y0) * t.width(), sizeof(CIPixel) * std::size_t(t.width()));
                   });
        // Added only after all tiles are finished, so ctx does not gain entries while worker
        // threads are rendering with it.
        ctx.addCached(node, std::move(cached));
    }
}

// The pixel rectangle of a render request, or an empty one (with a log line) when refused.
bool acceptRect(const CIImagePtr& image, const QRectF& rect, PixelRect& out)
{
    // A null image and an empty rectangle are turned down without a log line. When the result is
    // false, out may still have been written and must not be used.
    if (!image)
        return false;
    if (!CIRectIsFinite(rect) || CIRectIsInfinite(rect)) {
        qWarning("CIContext: refusing to render a rectangle that is not finite");
        return false;
    }
    const QRectF r = rect.normalized();
    // The limits are tested on the doubles, before the conversion to whole pixels, so that huge
    // values never reach it. The area is tested separately because two permitted sides can still
    // multiply to too many pixels.
    if (!(r.width() <= CIContext::kMaxRenderSide && r.height() <= CIContext::kMaxRenderSide)
        || std::fabs(r.x()) > imaging::kMaxPixelCoordinate / 2 || std::fabs(r.y()) > imaging::kMaxPixelCoordinate / 2) {
        qWarning("CIContext: refusing to render a rectangle of %g x %g at (%g, %g)", r.width(), r.height(), r.x(), r.y());
        return false;
    }
    out = imaging::pixelRectCovering(r);
    if (out.area() > CIContext::kMaxRenderPixels) {
        qWarning("CIContext: refusing to render %lld pixels", static_cast<long long>(out.area()));
        return false;
    }
    return !out.isEmpty();
}

// Copies an 8-bit bitmap source straight to the picture: decoding and encoding again is
// lossless, so a render of a bitmap itself is a copy.
void copyBitmap(const imaging::BitmapNode& node, const PixelRect& r, QImage& out, bool parallel)
{
    const QImage& src = node.bitmap();
    const PixelRect inside = r.intersected(node.pixelExtent());
    auto row = [&](int y) {
        uchar* line = out.scanLine(r.y1 - 1 - y);
        // The whole line is cleared first, so pixels of r outside the bitmap end up transparent.
        std::memset(line, 0, std::size_t(r.width()) * 4);
        if (y >= inside.y0 && y < inside.y1 && !inside.isEmpty())
            std::memcpy(line + 4 * std::ptrdiff_t(inside.x0 - r.x0),
                        src.constScanLine(src.height() - 1 - y) + 4 * std::ptrdiff_t(inside.x0),
                        std::size_t(inside.width()) * 4);
    };
    if (!parallel) {
        for (int y = r.y0; y < r.y1; ++y)
            row(y);
        return;
    }
    tbb::parallel_for(tbb::blocked_range<int>(r.y0, r.y1, 16), [&](const tbb::blocked_range<int>& rows) {
        for (int y = rows.begin(); y != rows.end(); ++y)
            row(y);
    });
}

// A picture for the pixels of r, or a null one (logged) when memory runs out.
QImage newPicture(const PixelRect& r, QImage::Format format)
{
    // QImage leaves new pixels uninitialised, so a render has to write every pixel of r. The tiles
    // and the row copy both do.
    QImage out(r.width(), r.height(), format);
    if (out.isNull())
        qWarning("CIContext: no memory for a %d x %d picture", r.width(), r.height());
    return out;
}

// Plans and renders image over r; store(y, x0, pixels, count) takes each rendered row.
void renderRows(const CIImage& image, const PixelRect& r, const CIContext::Options& options,
                const std::function<void(int, int, const CIPixel*, int)>& store)
{
    // The context, with the buffers plan puts into it, lives for this one render, and planning has
    // to come before the tiles that use those buffers. A picture row reaches store in pieces, one
    // per tile column, in no fixed order and perhaps from several threads.
    CIRenderContext ctx(options.colorManaged);
    plan(ctx, image, r, options);
    renderInto(ctx, image, r, tileSide(options, image), options.multithreaded, [&](const PixelRect& t, const CIPixel* px) {
        for (int y = t.y0; y < t.y1; ++y)
            store(y, t.x0, px + std::ptrdiff_t(y - t.y0) * t.width(), t.width());
    });
}

} // namespace

QImage CIContext::render(const CIImagePtr& image, const QRectF& rect) const
{
    PixelRect r;
    if (!acceptRect(image, rect, r))
        return QImage();
    QImage out = newPicture(r, QImage::Format_RGBA8888_Premultiplied);
    // The overload checks the rectangle again and gets the same r, so the size and format made
    // here match what it demands.
    if (out.isNull() || !render(image, rect, out))
        return QImage();
    return out;
}

bool CIContext::render(const CIImagePtr& image, const QRectF& rect, QImage& destination) const
{
    PixelRect r;
    if (!acceptRect(image, rect, r))
        return false;
    // The destination has to fit the whole-pixel rectangle exactly; it is never resized or
    // converted, and a refusal leaves it untouched.
    if (destination.size() != QSize(r.width(), r.height())
        || destination.format() != QImage::Format_RGBA8888_Premultiplied) {
        qWarning("CIContext: the destination picture does not match the rectangle");
        return false;
    }
    // This shortcut serves only an image that is itself an 8-bit bitmap, with no node above it. It
    // needs no plan or tiles, and the colour management option plays no part in it.
    if (const auto* bitmap = dynamic_cast<const imaging::BitmapNode*>(image.get()); bitmap && !bitmap->isFloat()) {
        copyBitmap(*bitmap, r, destination, m_options.multithreaded);
        return true;
    }
    const bool managed = m_options.colorManaged;
    renderRows(*image, r, m_options, [&](int y, int x0, const CIPixel* px, int count) {
        // The offset is in bytes, four per pixel, so each tile column lands beside its neighbours
        // in the same scan line.
        imaging::encodeRow8(px, count, destination.scanLine(r.y1 - 1 - y) + 4 * std::ptrdiff_t(x0 - r.x0), managed);
    });
    return true;
}

QImage CIContext::renderFloat(const CIImagePtr& image, const QRectF& rect) const
{
    PixelRect r;
    if (!acceptRect(image, rect, r))
        return QImage();
    QImage out = newPicture(r, QImage::Format_RGBA32FPx4_Premultiplied);
    if (out.isNull())
        return QImage();
    const bool managed = m_options.colorManaged;
    renderRows(*image, r, m_options, [&](int y, int x0, const CIPixel* px, int count) {
        // After the cast the offset counts whole CIPixels rather than bytes, so it has no factor
        // for the pixel size. There is no bitmap shortcut here: 8-bit sources are rendered like
        // any other node.
        imaging::encodeRowFloat(px, count, reinterpret_cast<CIPixel*>(out.scanLine(r.y1 - 1 - y)) + (x0 - r.x0), managed);
    });
    return out;
}
