// The three kernel kinds and the sampler, on small pictures with numbers worked by hand.
#include "ImagingTestSupport.h"

#include "imaging/CIKernel.h"
#include "imaging/Convolution.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace imagingtest;

namespace {

// A 4 x 2 picture of plain values: red is x + 1, green is y + 1, opaque.
CIImagePtr ramp()
{
    // Red encodes the column and green the row, so pixel (3, 1) holds {4, 2, 0, 1} and a misplaced
    // read shows where it came from. Values above 1 are fine because the picture is float and the
    // tests below render it without colour matching.
    return floatImage(4, 2, [](int x, int y) { return CIPixel{float(x + 1), float(y + 1), 0, 1}; });
}

// Renders a single pixel whose kernel ignores its own position and samples at (x, y), so the value
// at (0, 0) is the sampler's answer there, after a full trip through the context.
CIPixel sampleAt(const CISampler& sampler, double x, double y)
{
    // A general kernel that reads the sampler at one fixed position for every pixel.
    struct At { double x, y; };
    // Built on the first call and shared by later ones. The position therefore travels in the At
    // argument and not in a lambda capture, which would freeze the first call's numbers. The
    // region callback returns a rectangle of no size at the point, so it adds no margin for the
    // neighbours that a linear read blends.
    static const CIKernel<At> kAt(
        "at",
        [](const CIKernelTile& t, const At& p) {
            for (int y = t.rect.y0; y < t.rect.y1; ++y)
                for (int x = t.rect.x0; x < t.rect.x1; ++x)
                    t.row(y)[x - t.rect.x0] = t.sampler(0).sample(p.x, p.y);
        },
        [](int, const QRectF&, const At& p) { return QRectF(p.x, p.y, 0, 0); });
    return renderRaw(kAt.apply(QRectF(0, 0, 1, 1), {sampler}, At{x, y}), QRect(0, 0, 1, 1)).at(0, 0);
}

} // namespace

TEST(Sampler, LinearReadsPixelCentresAndBlendsBetweenThem)
{
    const CISampler s(ramp());
    struct Case { double x, y; CIPixel expected; };
    // A linear read weighs pixels by distance from their centres, which lie at half positions. At
    // (1.25, 1.0) that is 0.75 of the way from pixel 0 to pixel 1 and halfway between the rows:
    // red is 0.25 * 1 + 0.75 * 2 = 1.75, green is (1 + 2) / 2 = 1.5.
    const Case cases[] = {
        {0.5, 0.5, {1, 1, 0, 1}},       // a pixel centre reads that pixel exactly
        {3.5, 1.5, {4, 2, 0, 1}},
        {1.0, 0.5, {1.5, 1, 0, 1}},     // halfway between the centres of pixels 0 and 1
        {1.25, 1.0, {1.75, 1.5, 0, 1}}, // a quarter of the way across, between the rows
        {0.0, 0.5, {0.5, 0.5, 0, 0.5}}, // the left edge: half of pixel 0, half transparent
        {-0.5, 0.5, {}},                // a whole pixel outside reads transparent
        {4.0, 2.0, {1, 0.5, 0, 0.25}},  // the top right corner: a quarter of pixel (3, 1)
    };
    for (const Case& c : cases) {
        // Names the position in a failure message, as the line reported inside expectPixel is the
        // same for each case.
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        expectPixel(sampleAt(s, c.x, c.y), c.expected);
    }
}

TEST(Sampler, NearestAndClampModes)
{
    const CISampler nearest(ramp(), CISampler::Filter::Nearest);
    // 1.9 lies inside pixel 1, so its red of 2 comes back unblended. 4.1 is past the right edge at
    // 4 and gives nothing, where a linear read would still return four tenths of pixel 3.
    expectPixel(sampleAt(nearest, 1.9, 0.2), {2, 1, 0, 1});
    expectPixel(sampleAt(nearest, 4.1, 0.2), {});
    const CISampler clamped(ramp(), CISampler::Filter::Linear, CISampler::Wrap::Clamp);
    // A clamped sampler has a value at any position, hence the infinite extent; code that sizes an
    // output from it must supply its own rectangle.
    EXPECT_TRUE(CIRectIsInfinite(clamped.extent()));
    expectPixel(sampleAt(clamped, -10, -10), {1, 1, 0, 1});
    // x = 100 is held at the last column (red 4), while y = 1.0 still blends the two rows: (1 + 2)
    // / 2 = 1.5.
    expectPixel(sampleAt(clamped, 100, 1.0), {4, 1.5, 0, 1});
    expectPixel(sampleAt(clamped, 0.0, 0.5), {1, 1, 0, 1}); // no transparency blends in
}

namespace {
// k scales red and green only, and of the tint only red is added; blue and alpha pass through.
struct Gain {
    float k;
    CIColor tint;
};
void gainSpan(const CIColorSpan& s, const Gain& p)
{
    // The tint is converted once per span, outside the pixel loop. In a render without colour
    // matching it arrives unchanged, which is why the first checks below add exactly 0.5.
    const CIPixel tint = s.match(p.tint);
    forEachPixel(s, [&](CIPixel c) { return CIPixel{c.r * p.k + tint.r, c.g * p.k, c.b, c.a}; });
}
const CIColorKernel<Gain> kGain("gain", gainSpan);

void positionSpan(const CIColorSpan& s, const CINoParams&)
{
    // The positions handed in are pixel centres, so pixel (1, 1) yields 1.5 in both channels.
    forEachPosition(s, [](float x, float y) { return CIPixel{x, y, 0, 1}; });
}
const CIColorKernel<> kPosition("position", positionSpan);
} // namespace

TEST(ColorKernel, MapsEachPixelWithItsArguments)
{
    // At (0, 0) red is 1 * 2 + 0.5 = 2.5 and green 1 * 2 = 2; at (3, 1) they are 4 * 2 + 0.5 = 8.5
    // and 2 * 2 = 4. Nothing is clamped to 1.
    const CIImagePtr out = kGain.apply(QRectF(0, 0, 4, 2), {ramp()}, Gain{2.0f, CIColor(0.5, 0, 0, 1)});
    const FloatRender r = renderRaw(out, QRect(0, 0, 4, 2));
    expectPixel(r.at(0, 0), {2.5f, 2, 0, 1});
    expectPixel(r.at(3, 1), {8.5f, 4, 0, 1});
    // With colour matching the tint reaches the kernel in linear light (sRGB 0.5 is
    // 0.2140): adding it twice gives linear 0.4281, which encodes as sRGB 0.6858.
    const CIImagePtr black = floatImage(1, 1, [](int, int) { return CIPixel{0, 0, 0, 1}; });
    const Gain addTint{1.0f, CIColor(0.5, 0, 0, 1)};
    const CIImagePtr twice = kGain.apply(QRectF(0, 0, 1, 1), {kGain.apply(QRectF(0, 0, 1, 1), {black}, addTint)}, addTint);
    const QImage f = CIContext().renderFloat(twice, QRectF(0, 0, 1, 1));
    EXPECT_NEAR(reinterpret_cast<const CIPixel*>(f.constScanLine(0))->r, 0.6858f, 1e-4);
    // The same graph without colour matching adds the raw tint twice: 0.5 + 0.5 = 1.
    EXPECT_NEAR(renderRaw(twice, QRect(0, 0, 1, 1)).at(0, 0).r, 1.0f, 1e-6);
}

TEST(ColorKernel, IsTransparentOutsideItsDomainOfDefinition)
{
    const CIImagePtr everywhere = kPosition.apply(CIRectInfinite(), {});
    EXPECT_TRUE(CIRectIsInfinite(everywhere->extent()));
    // The rectangle starts at a negative x, so this also checks that positions are not counted
    // from the render's own origin.
    const FloatRender r = renderRaw(everywhere, QRect(-100, 50, 200, 3));
    expectPixel(r.at(-100, 50), {-99.5f, 50.5f, 0, 1});
    expectPixel(r.at(99, 52), {99.5f, 52.5f, 0, 1});
    const CIImagePtr bounded = kPosition.apply(QRectF(0, 0, 2, 2), {});
    // Renders one pixel more than the domain on the left and below and more on the other sides:
    // column 2 is the first outside it, column -1 the last before it.
    const FloatRender b = renderRaw(bounded, QRect(-1, -1, 4, 4));
    expectPixel(b.at(1, 1), {1.5f, 1.5f, 0, 1});
    expectPixel(b.at(2, 1), {});
    expectPixel(b.at(-1, 0), {});
}

namespace {
struct Mirror { double width; };
// Writes one source position per output pixel. Mirroring the centre keeps it a centre: with width
// 4, pixel 0 at 0.5 maps to 3.5, the centre of pixel 3, so a linear read returns that pixel
// unblended.
void mirrorSpan(const CIWarpSpan& s, const Mirror& p)
{
    for (int i = 0; i < s.count; ++i)
        s.source[i] = {p.width - (s.x + i + 0.5), s.y + 0.5};
}
// The input rectangle needed for output rectangle r: the span from x to x + w mirrors to width - x
// - w up to width - x, so the right edge becomes the new left. It has to agree with mirrorSpan;
// for width 4, column 1 needs column 2.
QRectF mirrorRegion(const QRectF& r, const Mirror& p)
{
    return QRectF(p.width - r.x() - r.width(), r.y(), r.width(), r.height());
}
const CIWarpKernel<Mirror> kMirror("mirror", mirrorSpan, mirrorRegion);
// The same warp with no region callback; the test expects the same pixels from it as from kMirror.
const CIWarpKernel<Mirror> kMirrorAnywhere("mirrorAnywhere", mirrorSpan);
} // namespace

TEST(WarpKernel, SamplesTheInputWhereThePositionsPoint)
{
    for (const CIWarpKernel<Mirror>* kernel : {&kMirror, &kMirrorAnywhere}) {
        SCOPED_TRACE(kernel->name());
        const CIImagePtr out = kernel->apply(QRectF(0, 0, 4, 2), CISampler(ramp()), Mirror{4});
        // With one-pixel tiles, the tile for column 0 needs input from column 3 alone, so a wrong
        // region shows up as a wrong pixel and not just as extra work.
        const FloatRender r = renderRaw(out, QRect(0, 0, 4, 2), {.tileSize = 1});
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                expectPixel(r.at(x, y), {float(4 - x), float(y + 1), 0, 1});
    }
}

namespace {
// Sum of the pixel and its left and right neighbours (a 3-tap box without the division).
void box3(const CIKernelTile& t, const CINoParams&)
{
    // pixel() takes whole pixel coordinates and not positions. Reads beyond the picture add
    // nothing, so at (0, 0) the sum is 0 + 1 + 2 = 3 in red, with an alpha of 2.
    const CISamplerView& in = t.sampler(0);
    for (int y = t.rect.y0; y < t.rect.y1; ++y)
        for (int x = t.rect.x0; x < t.rect.x1; ++x)
            t.row(y)[x - t.rect.x0] = in.pixel(x - 1, y) + in.pixel(x, y) + in.pixel(x + 1, y);
}
// One more column on each side and no more rows, matching the x - 1 and x + 1 reads in box3. Widen
// it whenever the kernel reaches further.
QRectF box3Region(int, const QRectF& r, const CINoParams&)
{
    return r.adjusted(-1, 0, 1, 0);
}
const CIKernel<> kBox3("box3", box3, box3Region);
} // namespace

TEST(GeneralKernel, ReadsTheRegionItsCallbackAsksFor)
{
    const CIImagePtr in = ramp();
    // The domain grows like the region does, because columns -1 and 4 each still receive one edge
    // pixel.
    const CIImagePtr out = kBox3.apply(in->extent().adjusted(-1, 0, 1, 0), {CISampler(in)});
    // One-pixel tiles: every read of a neighbour crosses a tile boundary.
    for (int tile : {1, 0}) {
        // Away from the edges three pixels add up: at (1, 1) red is 1 + 2 + 3 = 6, green 3 * 2 = 6
        // and alpha 3. At (3, 1) the right neighbour is missing, leaving 3 + 4 = 7.
        const FloatRender r = renderRaw(out, QRect(-1, 0, 6, 2), {.tileSize = tile});
        expectPixel(r.at(-1, 0), {1, 1, 0, 1});
        expectPixel(r.at(0, 0), {3, 2, 0, 2});
        expectPixel(r.at(1, 1), {6, 6, 0, 3});
        expectPixel(r.at(3, 1), {7, 4, 0, 2});
        expectPixel(r.at(4, 1), {4, 2, 0, 1});
    }
}

TEST(Kernels, TooManyInputsOrAnEmptyDomainGiveTheEmptyImage)
{
    const CIImagePtr in = ramp();
    // Each refusal is an image with an empty extent and not a null pointer, so the result can be
    // dereferenced without a check.
    EXPECT_TRUE(CIRectIsEmpty(kPosition.apply(QRectF(), {})->extent()));
    EXPECT_TRUE(CIRectIsEmpty(kGain.apply(QRectF(0, 0, 1, 1), {in, in, in, in, in, in, in, in, in})->extent()));
    EXPECT_TRUE(CIRectIsEmpty(kMirror.apply(QRectF(0, 0, 0, 5), CISampler(in), Mirror{1})->extent()));
}

TEST(Kernels, GraphsDeeperThanTheLimitAreEmpty)
{
    CIImagePtr image = ramp();
    // The ramp itself counts as depth 1, so kMaxDepth - 1 wraps end exactly on the limit. A gain
    // of 1 with a black tint changes nothing, so pixel (3, 1) must come out of the whole chain as
    // {4, 2, 0, 1}.
    for (int i = 0; i < CIImage::kMaxDepth - 1; ++i)
        image = kGain.apply(image->extent(), {image}, Gain{1.0f, CIColor(0, 0, 0, 1)});
    EXPECT_EQ(image->depth(), CIImage::kMaxDepth);
    expectPixel(renderRaw(image, QRect(0, 0, 4, 2)).at(3, 1), {4, 2, 0, 1});
    const CIImagePtr deeper = kGain.apply(image->extent(), {image}, Gain{1.0f, CIColor(0, 0, 0, 1)});
    EXPECT_TRUE(CIRectIsEmpty(deeper->extent()));
}

TEST(Convolution, SeparablePassesGrowTheExtentAndFadeAtTheEdges)
{
    // One opaque white pixel at (1, 1) of a 3 x 3 picture, through a [1 2 1] x [1 1 1] kernel.
    const CIImagePtr dot = floatImage(3, 3, [](int x, int y) { return x == 1 && y == 1 ? CIPixel{1, 1, 1, 1} : CIPixel{}; });
    // The first list runs along x and the second along y, and neither is normalised. The centre
    // gets 2 * 1 = 2, a diagonal neighbour 1 * 1 = 1, and two columns away nothing. Three taps
    // reach one pixel to each side, so the 3 x 3 extent becomes 5 x 5.
    const CIImagePtr out = imaging::convolveSeparable(dot, {1, 2, 1}, {1, 1, 1});
    EXPECT_EQ(out->extent(), QRectF(-1, -1, 5, 5));
    for (int tile : {2, 0}) {
        const FloatRender r = renderRaw(out, QRect(-1, -1, 5, 5), {.tileSize = tile});
        EXPECT_FLOAT_EQ(r.at(1, 1).a, 2.0f);
        EXPECT_FLOAT_EQ(r.at(0, 2).a, 1.0f);
        EXPECT_FLOAT_EQ(r.at(2, 0).r, 1.0f);
        EXPECT_FLOAT_EQ(r.at(3, 1).a, 0.0f);
        EXPECT_FLOAT_EQ(r.at(1, 3).a, 0.0f);
    }
    const std::vector<float> g = imaging::gaussianWeights(2.0);
    // 13 weights are the centre and six to each side, which is three deviations of 2.
    EXPECT_EQ(g.size(), 13u);
    EXPECT_NEAR(std::accumulate(g.begin(), g.end(), 0.0), 1.0, 1e-6);
    // An even number of weights has no centre tap, and a weight that is not a number is refused
    // too; both give the empty image.
    EXPECT_TRUE(CIRectIsEmpty(imaging::convolveSeparable(dot, {1, 1}, {1})->extent()));
    EXPECT_TRUE(CIRectIsEmpty(imaging::convolveSeparable(dot, {NAN}, {1})->extent()));
}

TEST(Convolution, WideKernelsRenderTheirInputOnceAndStillMatchPerTile)
{
    const CIImagePtr pic = floatImage(30, 20, indexed);
    const CIImagePtr blurred = imaging::convolveSeparable(pic, imaging::gaussianWeights(12), imaging::gaussianWeights(11));
    const QRect rect(-40, -35, 110, 90);
    // A tile of 1000 covers the 110 x 90 rectangle in one piece on one thread, giving the
    // reference. The comparison below is exact, with no tolerance, so the tiled path has to
    // produce identical floats.
    const FloatRender reference = renderRaw(blurred, rect, {.multithreaded = false, .tileSize = 1000});
    const FloatRender tiled = renderRaw(blurred, rect, {.tileSize = 16});
    EXPECT_EQ(reference.image, tiled.image);
}
