// Tile effects (CICategoryTileEffect) beyond the engine's clamp and affine tile: the
// symmetric tiles (folds in TileMath.h), the two kaleidoscopes, the op tile and the
// perspective tile. All are infinite except the kaleidoscope, whose output ends where its
// wedge of the input does.
#include "imaging/CIFilterRegistry.h"
#include "imaging/filters/FilterFamilies.h"
#include "imaging/filters/Homography.h"
#include "imaging/filters/TileMath.h"

#include <cmath>

namespace imaging {

namespace {

using namespace tiles;
using namespace warpfilters;

// Turns filter inputs into infinite or bounded images by mapping output positions back to input
// positions. A build function reads its inputs, returns null when there is no input image, rejects
// degenerate sizes, packs the geometry into a parameter struct and passes it to a file-level
// kernel. The kernel's span function then runs over the output with that struct as its only state,
// so trigonometry that does not change from pixel to pixel belongs in the builder. The triangle
// kaleidoscope chains two kernels, a fold and then a fade. The registration function at the end
// ties each filter name and its inputs to a builder.
struct FoldParams {
    TileFrame frame;
    SkewFold skew;
};

// The fold is a template argument rather than a member of FoldParams, so each kernel gets its own
// loop with a direct call the compiler can inline, instead of an indirect call per pixel.
template <Vec (*Fold)(Vec)>
void foldSpan(const CIWarpSpan& s, const FoldParams& p)
{
    forEachWarpPosition(s, [&](double x, double y) { return p.frame.fromFrame(Fold(p.frame.toFrame(x, y))); });
}

template <Vec (*Fold)(const SkewFold&, Vec)>
void skewFoldSpan(const CIWarpSpan& s, const FoldParams& p)
{
    forEachWarpPosition(s, [&](double x, double y) { return p.frame.fromFrame(Fold(p.skew, p.frame.toFrame(x, y))); });
}

const CIWarpKernel<FoldParams> kEightfold("eightfoldReflectedTile", foldSpan<eightfoldFold>);
const CIWarpKernel<FoldParams> kFourfoldRotated("fourfoldRotatedTile", foldSpan<fourfoldRotatedFold>);
const CIWarpKernel<FoldParams> kGlide("glideReflectedTile", foldSpan<glideFold>);
const CIWarpKernel<FoldParams> kTriangleTile("triangleTile", foldSpan<triangleTileFold>);
const CIWarpKernel<FoldParams> kSixfoldReflected("sixfoldReflectedTile", foldSpan<sixfoldReflectedFold>);
const CIWarpKernel<FoldParams> kSixfoldRotated("sixfoldRotatedTile", foldSpan<sixfoldRotatedFold>);
const CIWarpKernel<FoldParams> kTwelvefold("twelvefoldReflectedTile", foldSpan<twelvefoldFold>);
// The three kernels from here on read p.skew as well as the frame. Their builders must be
// instantiated with Skewed set to true, or the skew keeps its defaults (cosine 0, sine 1) and the
// cells stay square whatever acute angle is given.
const CIWarpKernel<FoldParams> kFourfoldReflected("fourfoldReflectedTile", skewFoldSpan<fourfoldReflectedFold>);
const CIWarpKernel<FoldParams> kFourfoldTranslated("fourfoldTranslatedTile", skewFoldSpan<fourfoldTranslatedFold>);
const CIWarpKernel<FoldParams> kParallelogram("parallelogramTile", skewFoldSpan<parallelogramFold>);

const CIWarpKernel<KaleidoscopeParams> kKaleidoscope("kaleidoscope", [](const CIWarpSpan& s, const KaleidoscopeParams& p) {
    forEachWarpPosition(s, [&](double x, double y) { return kaleidoscopeSource(p, x, y); });
});
const CIWarpKernel<OpTileParams> kOpTile("opTile", [](const CIWarpSpan& s, const OpTileParams& p) {
    forEachWarpPosition(s, [&](double x, double y) { return opTileSource(p, x, y); });
});

// Below this width a cell has no pixels to show.
constexpr double kMinimumWidth = 1e-6;

// The angle is in radians. The inverse width is computed before the width has been checked, so a
// width of 0 gives an infinite inverse here; callers must test the width before they use the
// frame.
TileFrame frameOf(double cx, double cy, double angle, double width)
{
    return {cx, cy, std::cos(angle), std::sin(angle), width, 1.0 / width};
}

TileFrame frameOf(const CIFilterValues& in)
{
    const Point c = point(in, "inputCenter");
    return frameOf(c.x, c.y, number(in, "inputAngle"), number(in, "inputWidth"));
}

CIImagePtr tiled(const CIFilterValues& in, const CIWarpKernel<FoldParams>& kernel, bool skewed)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    FoldParams p{frameOf(in), {}};
    // Written as a negated comparison so that a NaN width is rejected too. It must come before
    // apply, because the frame already holds 1 / width.
    if (!(p.frame.width >= kMinimumWidth) || CIRectIsEmpty(image->extent()))
        return CIImage::emptyImage();
    if (skewed) {
        // Nearly flat cells are kept a hair open so that the lattice stays solvable.
        const double a = std::clamp(number(in, "inputAcuteAngle"), 0.01, std::numbers::pi - 0.01);
        // The sine is stored both inverted, for splitting a point into lattice coordinates, and
        // plain, for joining them again. At pi / 2 the values are about 0, 1 and 1, which is the
        // square lattice.
        p.skew = {{std::cos(a), 1.0 / std::sin(a)}, std::sin(a)};
    }
    // The fold brings any position back into one cell, so the output has no edge even though the
    // input has one.
    return kernel.apply(CIRectInfinite(), CISampler(image), p);
}

// Binds a kernel at compile time, so that each instantiation is a plain function that can be
// registered as a builder without carrying any state.
template <const CIWarpKernel<FoldParams>& Kernel, bool Skewed = false>
CIImagePtr buildTile(const CIFilterValues& in)
{
    return tiled(in, Kernel, Skewed);
}

// ---- kaleidoscope ----

struct Polygon {
    std::vector<QPointF> points;
};

// The part of the polygon on the left of the directed line through o along (dx, dy).
Polygon clipLeft(const Polygon& poly, QPointF o, double dx, double dy)
{
    Polygon out;
    const std::size_t n = poly.points.size();
    // The cross product of the line's direction with the vector from o to p: positive on the left,
    // zero on the line. For o = (0, 0) and direction (1, 0) it is simply p.y, so points with y >=
    // 0 are kept.
    auto side = [&](QPointF p) { return dx * (p.y() - o.y()) - dy * (p.x() - o.x()); };
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo closes the outline by pairing the last point with the first. An empty polygon
        // skips the loop and comes back empty, so clips can be chained without a check between
        // them.
        const QPointF a = poly.points[i], b = poly.points[(i + 1) % n];
        const double sa = side(a), sb = side(b);
        if (sa >= 0)
            out.points.push_back(a);
        // The edge crosses the line, so the crossing point is added by linear interpolation. With
        // sa = 3 and sb = -1 it lies 3/4 of the way from a to b. The divisor cannot be zero,
        // because one value is negative and the other is not.
        if ((sa >= 0) != (sb >= 0))
            out.points.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    return out;
}

// The output's extent: the union of the wedge's part of the input under every turn and
// mirror the fold makes (its corners, turned and mirrored, bound it exactly).
QRectF kaleidoscopeExtent(const QRectF& input, const KaleidoscopeParams& p, double count)
{
    if (CIRectIsEmpty(input))
        return QRectF();
    // An extent without usable bounds cannot be clipped to corners, so the result is declared
    // infinite.
    if (!isUsableExtent(input))
        return CIRectInfinite();
    const QRectF e = input.adjusted(-1, -1, 1, 1); // bilinear reads reach a pixel out
    // The corners are listed in order round the rectangle, since clipLeft treats neighbours in the
    // list as joined by an edge.
    Polygon wedge{{e.topLeft(), e.topRight(), e.bottomRight(), e.bottomLeft()}};
    const QPointF c(p.cx, p.cy);
    // The wedge is what lies left of the ray at theta and right of the ray at theta + half. The
    // second clip gets its right side by reversing the direction. For a count of 6 the wedge is 30
    // degrees wide; for a count of 1 both clips use the same line and leave a half plane.
    wedge = clipLeft(wedge, c, std::cos(p.theta), std::sin(p.theta));
    wedge = clipLeft(wedge, c, -std::cos(p.theta + p.half), -std::sin(p.theta + p.half));
    if (wedge.points.empty())
        return QRectF();
    double radius = 0;
    // The wedge is convex, so its farthest point from the centre is one of its corners.
    for (const QPointF& q : wedge.points)
        radius = std::max(radius, std::hypot(q.x() - c.x(), q.y() - c.y()));
    if (count > 64) // so many turns fill the disc
        return QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // A fractional count is rounded up: 2.5 gives sectors of 144 degrees, and the third starts at
    // 288 and is cut off by the full turn. It is bounded as if whole, so the box may be too large
    // but not too small.
    const int sectors = int(std::ceil(count));
    for (int k = 0; k < sectors; ++k) {
        const double turn = k * p.sector;
        for (const QPointF& q : wedge.points) {
            const double dx = q.x() - c.x(), dy = q.y() - c.y();
            // The angle is measured from theta. A corner 10 degrees into the wedge, with sectors
            // of 60 degrees, appears in sector 1 at 70 and at 110 degrees past theta. The jump in
            // atan2 at 180 degrees does no harm, as the angle only reaches cos and sin.
            const double r = std::hypot(dx, dy), a = std::atan2(dy, dx) - p.theta;
            // Turned into sector k, and mirrored into its second half.
            for (double out : {p.theta + turn + a, p.theta + turn + p.sector - a}) {
                const double x = c.x() + r * std::cos(out), y = c.y() + r * std::sin(out);
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

CIImagePtr buildKaleidoscope(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const Point c = point(in, "inputCenter");
    const double count = number(in, "inputCount");
    // Reduces the angle to within half a turn of zero, which keeps the direction and the precision
    // of later sums: 7 radians becomes about 0.717.
    const KaleidoscopeParams p(c.x, c.y, std::remainder(number(in, "inputAngle"), 2 * std::numbers::pi), count);
    const QRectF extent = kaleidoscopeExtent(image->extent(), p, count);
    return kKaleidoscope.apply(extent, CISampler(image), p);
}

// ---- triangle kaleidoscope ----

// The decay: every pixel dims by decay^n, n the edges crossed from the central triangle.
struct DecayParams {
    TriangleCount count;
    float decay = 1;
    std::array<float, 64> powers{}; // decay^n for the nearer triangles
};

void decaySpan(const CIColorSpan& s, const DecayParams& p)
{
    const double y = s.y + 0.5;
    for (int i = 0; i < s.count; ++i) {
        // Samples at pixel centres. The count is a sum of absolute whole numbers, so it is never
        // negative and can index the table once it is known to be below 64.
        const double n = p.count.at(s.x + i + 0.5, y);
        // Nearby triangles come from the table and only distant ones pay for pow. Past 4096 edges
        // the factor is taken as 0.
        const float k = n < 64.0 ? p.powers[std::size_t(n)] : (n > 4096.0 ? 0.0f : float(std::pow(double(p.decay), n)));
        s.out[i] = s.in[0][i] * k;
    }
}

const CIColorKernel<DecayParams> kDecay("triangleKaleidoscopeDecay", decaySpan);

CIImagePtr buildTriangleKaleidoscope(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const Point centroid = point(in, "inputPoint");
    const double size = number(in, "inputSize");
    const double rotation = std::remainder(number(in, "inputRotation"), 2 * std::numbers::pi);
    // A fade that grows past 1 would brighten without bound.
    const double decay = std::clamp(number(in, "inputDecay"), 0.0, 1.0);
    // Also catches a NaN size. The size is a divisor further down, so this has to precede the fold
    // and the edge count.
    if (!(size >= kMinimumWidth) || CIRectIsEmpty(image->extent()))
        return CIImage::emptyImage();
    // The central triangle's apex is a hexagon centre of the fold; its two edges from
    // there leave at rotation - 120 and rotation - 60 degrees.
    const double toApex = rotation + std::numbers::pi / 2;
    const double circumradius = size / kSqrt3;
    // The apex lies one circumradius from the centroid. For size 700 and rotation 0 that is about
    // 404 along positive y.
    const double ax = centroid.x + circumradius * std::cos(toApex), ay = centroid.y + circumradius * std::sin(toApex);
    // The fold's source triangle spans 0 to 60 degrees from its frame's x axis, so turning the
    // frame by -120 degrees points it from the apex back over the centroid. That makes the source
    // cell and the central triangle the same.
    const FoldParams fold{frameOf(ax, ay, rotation - 2 * std::numbers::pi / 3, size), {}};
    const CIImagePtr folded = kSixfoldReflected.apply(CIRectInfinite(), CISampler(image), fold);
    // With a decay of 1 each factor would be 1, so the second kernel is left out.
    if (decay == 1.0)
        return folded;
    DecayParams p;
    p.count.px = centroid.x;
    p.count.py = centroid.y;
    // The inradius and the inverse height place each edge at 0 and the opposite corner at 1. For
    // size 2 sqrt(3) the inradius is 1 and the height 3: the centroid gives floor(1 / 3) = 0 on
    // all axes, while a point 1.2 towards an edge gives floor(-0.2 / 3) = -1 on that axis and so
    // counts as one crossing.
    p.count.r = size / (2 * kSqrt3);
    p.count.invH = 2.0 / (size * kSqrt3);
    // The normals point at the three corners, 120 degrees apart, starting from the same apex as
    // the fold. They must follow the same rotation, or the fade would not change at the mirrored
    // edges.
    for (int i = 0; i < 3; ++i) {
        const double a = toApex + i * 2 * std::numbers::pi / 3;
        p.count.nx[i] = std::cos(a);
        p.count.ny[i] = std::sin(a);
    }
    p.decay = float(decay);
    // pow(0, 0) is 1, so a decay of 0 still shows the central triangle and blanks the others.
    for (std::size_t n = 0; n < p.powers.size(); ++n)
        p.powers[n] = float(std::pow(decay, double(n)));
    return kDecay.apply(CIRectInfinite(), {folded}, p);
}

// ---- op tile ----

CIImagePtr buildOpTile(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const Point c = point(in, "inputCenter");
    const double a = number(in, "inputAngle");
    // The values are positional and must follow the member order of OpTileParams. With width 65
    // and scale 2.8, a pixel 10 from its cell's centre reads the input 28 from that centre; a
    // scale of 0 fills each cell with the colour at its centre.
    const OpTileParams p{c.x, c.y, std::cos(a), std::sin(a), number(in, "inputWidth"), number(in, "inputScale")};
    // opTileSource divides by the width, so a zero, negative or NaN width must not reach the
    // kernel.
    if (!(p.width >= kMinimumWidth) || CIRectIsEmpty(image->extent()))
        return CIImage::emptyImage();
    return kOpTile.apply(CIRectInfinite(), CISampler(image), p);
}

// ---- perspective tile ----

// The input's pixels repeated with its own size, the tiled plane seen through a
// homography; reads wrap their taps so joins are seamless. Beyond the vanishing line the
// output is transparent.
struct PerspectiveTileParams {
    Homography toSource;       // output position -> tiled-plane position
    PixelRect tile;            // the input's pixels
};

void perspectiveTileKernel(const CIKernelTile& t, const PerspectiveTileParams& p)
{
    const PixelView& v = t.sampler(0).pixels();
    const int w = p.tile.width(), h = p.tile.height();
    // The loop below indexes the buffer without bounds checks, so it needs the whole tile in
    // memory and a period of at least one pixel. Otherwise the output is filled with transparent
    // pixels.
    if (!v.rect.contains(p.tile) || p.tile.isEmpty()) {
        for (int y = t.rect.y0; y < t.rect.y1; ++y)
            std::fill_n(t.row(y), t.rect.width(), CIPixel{});
        return;
    }
    // Tap indices reduced into one period: positions are within 2^30 (inSampleRange), so
    // the integer arithmetic cannot overflow.
    auto wrap = [](int i, int n) {
        // The remainder in C++ takes the sign of the dividend: -1 % 5 is -1, which the next line
        // moves to 4.
        const int m = i % n;
        return m < 0 ? m + n : m;
    };
    // The row pointer starts at the buffer's left edge, which may lie left of the tile, hence the
    // offset. From here on indices count from the tile's own corner.
    const CIPixel* origin = v.row(p.tile.y0) + (p.tile.x0 - v.rect.x0);
    const std::ptrdiff_t stride = v.stride;
    const auto& m = p.toSource.m;
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        CIPixel* out = t.row(y);
        const double yc = y + 0.5;
        // These parts of the homography depend only on y, so they are worked out once per row.
        const double rowX = m[1] * yc + m[2], rowY = m[4] * yc + m[5], rowW = m[7] * yc + m[8];
        for (int x = t.rect.x0; x < t.rect.x1; ++x) {
            const double xc = x + 0.5;
            const double ww = m[6] * xc + rowW;
            if (!(ww > 0.0)) { // beyond the vanishing line
                out[x - t.rect.x0] = {};
                continue;
            }
            const double iw = 1.0 / ww;
            // Taking off the tile's origin and half a pixel makes whole numbers fall on pixel
            // centres. With x0 = 10, position 10.5 gives 0; position 10 gives -0.5, which blends
            // the last column and the first in equal parts and so hides the join.
            const double u = (m[0] * xc + rowX) * iw - p.tile.x0 - 0.5, vv = (m[3] * xc + rowY) * iw - p.tile.y0 - 0.5;
            // This must come before floorToInt: near the vanishing line the quotient can be too
            // large for an int.
            if (!inSampleRange(u) || !inSampleRange(vv)) {
                out[x - t.rect.x0] = {};
                continue;
            }
            const int fu = floorToInt(u), fv = floorToInt(vv);
            const int i0 = wrap(fu, w), j0 = wrap(fv, h);
            // The second tap needs only a comparison, as the first is already within the period.
            // In a tile one pixel wide both taps are the same pixel.
            const int i1 = i0 + 1 == w ? 0 : i0 + 1, j1 = j0 + 1 == h ? 0 : j0 + 1;
            const CIPixel* r0 = origin + j0 * stride;
            const CIPixel* r1 = origin + j1 * stride;
            out[x - t.rect.x0] = lerp4(r0[i0], r0[i1], r1[i0], r1[i1], float(u - fu), float(vv - fv));
        }
    }
}

// A small piece of output can show many repeats, so its reads may fall anywhere in the input. The
// kernel therefore asks for whole inputs, which its containment test depends on.
const CIKernel<PerspectiveTileParams> kPerspectiveTile("perspectiveTile", perspectiveTileKernel, nullptr,
                                                       CIKernel<PerspectiveTileParams>::Reads::WholeInputs);

std::array<QPointF, 4> cornersOf(const CIFilterValues& in)
{
    auto at = [&](const char* key) { return point(in, key); };
    const Point bl = at("inputBottomLeft"), br = at("inputBottomRight"), tr = at("inputTopRight"), tl = at("inputTopLeft");
    // The corners go round the quad from the bottom left, so neighbours in the array share a side.
    return {QPointF(bl.x, bl.y), QPointF(br.x, br.y), QPointF(tr.x, tr.y), QPointF(tl.x, tl.y)};
}

CIImagePtr buildPerspectiveTile(const CIFilterValues& in)
{
    const CIImagePtr image = in.image(kCIInputImageKey);
    if (!image)
        return nullptr;
    const QRectF e = image->extent();
    if (CIRectIsEmpty(e))
        return CIImage::emptyImage();
    if (!isUsableExtent(e))
        return image; // nothing to repeat
    const PixelRect tile = image->pixelExtent();
    // The forward map takes the input's rectangle to the quad, so the quad shows exactly one copy.
    // The kernel walks over output pixels and needs the inverse; either step can fail, and both
    // failures end in the empty image.
    const auto forward = Homography::rectToQuad(tile.toRectF(), cornersOf(in));
    const auto inverse = forward ? forward->inverted() : std::nullopt;
    if (!inverse)
        return CIImage::emptyImage(); // corners on one line: no plane to show
    // The homography and the tile must come from the same pixel rectangle, since the kernel
    // subtracts the tile's origin from the mapped position.
    return kPerspectiveTile.apply(CIRectInfinite(), {CISampler(image)}, {*inverse, tile});
}

// ---- declarations ----

QStringList tileCategories()
{
    return {kCICategoryTileEffect, kCICategoryVideo, kCICategoryStillImage, kCICategoryBuiltIn};
}

CIFilterInput tileAngle()
{
    return angle("inputAngle", "Angle", 0).slider(-std::numbers::pi, std::numbers::pi);
}

CIFilterInput tileWidth(double value = 100)
{
    return distance("inputWidth", "Width", value).min(0).slider(0, 200);
}

CIFilterInput acuteAngle()
{
    // The slider reaches the flat angles 0 and pi; tiled() pulls them in by 0.01 before use.
    return angle("inputAcuteAngle", "Acute Angle", std::numbers::pi / 2).slider(0, std::numbers::pi);
}

void add(FilterRegistry& registry, const char* name, const char* displayName, std::vector<CIFilterInput> inputs,
         CIFilterBuild build)
{
    addFilter(registry, tileCategories(), name, displayName, std::move(inputs), build);
}

} // namespace

void registerTileEffectFilters(FilterRegistry& registry)
{
    // The key strings in these lists must match those the builders read, and each filter with an
    // acute angle needs the true argument on its builder.
    const double pi = std::numbers::pi;
    add(registry, "CIEightfoldReflectedTile", "Eightfold Reflected Tile", {center(), tileAngle(), tileWidth()},
        buildTile<kEightfold>);
    add(registry, "CIFourfoldReflectedTile", "Fourfold Reflected Tile",
        {center(), tileAngle(), acuteAngle(), tileWidth()}, buildTile<kFourfoldReflected, true>);
    add(registry, "CIFourfoldRotatedTile", "Fourfold Rotated Tile", {center(), tileAngle(), tileWidth()},
        buildTile<kFourfoldRotated>);
    add(registry, "CIFourfoldTranslatedTile", "Fourfold Translated Tile",
        {center(), tileAngle(), acuteAngle(), tileWidth()}, buildTile<kFourfoldTranslated, true>);
    add(registry, "CIGlideReflectedTile", "Glide Reflected Tile", {center(), tileAngle(), tileWidth()},
        buildTile<kGlide>);
    // The count divides the full turn, so the minimum of 1 keeps zero away. The slider's top of 64
    // stays within the table of turns in KaleidoscopeParams.
    add(registry, "CIKaleidoscope", "Kaleidoscope",
        {scalar("inputCount", "Count", 6).min(1).slider(1, 64), center(), tileAngle()}, buildKaleidoscope);
    add(registry, "CIOpTile", "Op Tile",
        {center(), scalar("inputScale", "Scale", 2.8).min(0).slider(0, 10), tileAngle(), tileWidth(65)}, buildOpTile);
    add(registry, "CIParallelogramTile", "Parallelogram Tile", {center(), tileAngle(), acuteAngle(), tileWidth()},
        buildTile<kParallelogram, true>);
    add(registry, "CIPerspectiveTile", "Perspective Tile",
        {position("inputTopLeft", "Top Left", 118, 484), position("inputTopRight", "Top Right", 646, 507),
         position("inputBottomRight", "Bottom Right", 548, 140), position("inputBottomLeft", "Bottom Left", 155, 153)},
        buildPerspectiveTile);
    add(registry, "CISixfoldReflectedTile", "Sixfold Reflected Tile", {center(), tileAngle(), tileWidth()},
        buildTile<kSixfoldReflected>);
    add(registry, "CISixfoldRotatedTile", "Sixfold Rotated Tile", {center(), tileAngle(), tileWidth()},
        buildTile<kSixfoldRotated>);
    add(registry, "CITriangleKaleidoscope", "Triangle Kaleidoscope",
        {position("inputPoint", "Point", 150, 150), scalar("inputSize", "Size", 700).slider(0, 1000),
         angle("inputRotation", "Rotation", 5.924285296593801).slider(0, 2 * pi),
         scalar("inputDecay", "Decay", 0.85).slider(0, 1)},
        buildTriangleKaleidoscope);
    add(registry, "CITriangleTile", "Triangle Tile", {center(), tileAngle(), tileWidth()}, buildTile<kTriangleTile>);
    add(registry, "CITwelvefoldReflectedTile", "Twelvefold Reflected Tile", {center(), tileAngle(), tileWidth()},
        buildTile<kTwelvefold>);
}

} // namespace imaging
