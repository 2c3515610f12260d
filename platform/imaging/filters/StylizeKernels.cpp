/*
 * Builds stylize effects as new images: mask blends, glow, shaded relief, edges and lines, tone
 * and colour changes, a spot light and depth of field. The public functions prepare parameters and
 * any blurred or clamped inputs, then hand a span or tile routine to a kernel whose apply returns
 * the result. Span routines combine the inputs at one pixel, while tile routines also read
 * neighbours and so depend on a declared margin or region. Colours are combined as stored,
 * premultiplied by alpha, except where a routine explicitly works on straight colour. Depth of
 * field ends in a node of its own, because it decides for each tile which of its inputs to render.
 */
#include "imaging/filters/StylizeKernels.h"

#include "imaging/CIKernel.h"
#include "imaging/Convolution.h"
#include "imaging/filters/BlurKernels.h"
#include "imaging/filters/BlurStylizeSupport.h"
#include "imaging/filters/NeighbourhoodKernel.h"
#include "imaging/filters/SharpenKernels.h"

namespace imaging::stylize {

using namespace blurstylize;
using pixelmath::clamp01;
using pixelmath::smoothstep;

// ---------------------------------------------------------------- mask blends

namespace {

template <MaskChannel channel>
void maskBlendSpan(const CIColorSpan& s, const CINoParams&)
{
    for (int i = 0; i < s.count; ++i) {
        // The channel is a template argument, so the choice costs nothing per pixel. A mask value
        // of 0.25 gives a quarter of the image and three quarters of the background, alpha
        // included.
        const float m = channel == MaskChannel::Alpha ? s.in[2][i].a : s.in[2][i].g;
        s.out[i] = store(load(s.in[0][i]) * m + load(s.in[1][i]) * (1.0f - m));
    }
}
const CIColorKernel<> kAlphaMaskBlend("blendWithAlphaMask", maskBlendSpan<MaskChannel::Alpha>);
const CIColorKernel<> kGreenMaskBlend("blendWithMask", maskBlendSpan<MaskChannel::Green>);

} // namespace

CIImagePtr blendWithMask(const CIImagePtr& image, const CIImagePtr& background, const CIImagePtr& mask,
                         MaskChannel channel)
{
    // The image can add area to the background only where the mask covers it too. With widths of
    // 100 for the background, 200 for the image and 150 for the mask, all from the same corner,
    // the result is 150 wide.
    const QRectF extent = CIRectUnion(background->extent(), CIRectIntersection(image->extent(), mask->extent()));
    return (channel == MaskChannel::Alpha ? kAlphaMaskBlend : kGreenMaskBlend)
        .apply(extent, {image, background, mask});
}

// ---------------------------------------------------------------- bloom, gloom

namespace {

template <Glow kind>
void glowSpan(const CIColorSpan& s, const float& intensity)
{
    for (int i = 0; i < s.count; ++i) {
        const Lanes a = load(s.in[0][i]), b = load(s.in[1][i]);
        // Screen for bloom, multiply for gloom, on all four lanes. With a and b both 0.5 these
        // give 0.75 and 0.25, and an intensity of 0.5 goes half way, to 0.625 and 0.375. Where
        // both alphas are 1, either formula leaves alpha at 1.
        const Lanes blended = kind == Glow::Bloom ? a + b - a * b : a * b;
        s.out[i] = store(a + (blended - a) * intensity);
    }
}
const CIColorKernel<float> kBloom("bloom", glowSpan<Glow::Bloom>);
const CIColorKernel<float> kGloom("gloom", glowSpan<Glow::Gloom>);

} // namespace

CIImagePtr glow(const CIImagePtr& image, double radius, double intensity, Glow kind)
{
    // At zero intensity the blend reduces to the input, so the blur is not built at all.
    if (intensity == 0.0)
        return image;
    const CIImagePtr blurred = clampedBlur(image, radius);
    return (kind == Glow::Bloom ? kBloom : kGloom).apply(image->extent(), {image, blurred}, toFloat(intensity));
}

// ---------------------------------------------------------------- height field

namespace {

const CIColorKernel<> kMaskValue("maskValue", [](const CIColorSpan& s, const CINoParams&) {
    forEachPixel(s, [](CIPixel p) {
        const float m = clamp01(luma(p));
        return CIPixel{m, m, m, 1.0f};
    });
});

// in[0] the mask values, in[1] their blur. The height rises with the blurred mask past 0.3,
// shaped to the platform's loft (steep at the edge, higher at junctions than in strokes).
const CIColorKernel<> kHeight("heightFieldFromMask", [](const CIColorSpan& s, const CINoParams&) {
    for (int i = 0; i < s.count; ++i) {
        const float m = s.in[0][i].r;
        // The blur spreads past the mask's edge, so the test on m keeps the height at 0 outside.
        // The clamp keeps a negative base away from pow, which would return NaN. A blurred value
        // of 0.5 gives 0.24 before the power and about 0.19 after it; a fully covered 1.0 reaches
        // about 0.82.
        const float h = m > 0.0f ? std::pow(clamp01(1.2f * (s.in[1][i].r - 0.3f)), 1.15f) * m : 0.0f;
        // The alpha of 1 matters later: shadedTile multiplies the shaded colour by the alpha of
        // the heights.
        s.out[i] = CIPixel{h, h, h, 1.0f};
    }
});

} // namespace

CIImagePtr heightFieldFromMask(const CIImagePtr& mask, double radius)
{
    const CIImagePtr values = kMaskValue.apply(mask->extent(), {mask});
    // The radius is capped before it is scaled, so the blur never gets more than 0.68 of the
    // limit. A radius of 10 gives 6.8.
    const CIImagePtr blurred = gaussianBlur(values, 0.68 * std::min(radius, kMaxGaussianSigma));
    return kHeight.apply(mask->extent(), {values, blurred});
}

// ---------------------------------------------------------------- shaded material

namespace {

struct ShadingParams {
    float scale = 10;
    double cx = 0, cy = 0, half = 0; // the sphere's centre and radius in the shading picture
    QRectF shadingExtent;
};

// Turns the slope of the heights into a surface normal and uses its x and y parts to look up a
// colour on the sphere. Flat ground reads the sphere's centre. With a scale of 10 and a slope dx
// of 0.1, nx is -1, len is about 1.41, and the lookup falls 0.71 of the radius to the left of the
// centre.
void shadedTile(const CIKernelTile& t, const ShadingParams& p)
{
    const CISamplerView& heights = t.sampler(0);
    const CISamplerView& shading = t.sampler(1);
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        CIPixel* out = t.row(y);
        for (int x = t.rect.x0; x < t.rect.x1; ++x) {
            const float dx = (luma(heights.pixel(x + 1, y)) - luma(heights.pixel(x - 1, y))) * 0.5f;
            const float dy = (luma(heights.pixel(x, y + 1)) - luma(heights.pixel(x, y - 1))) * 0.5f;
            const float nx = -p.scale * dx, ny = -p.scale * dy;
            const float len = std::sqrt(nx * nx + ny * ny + 1.0f);
            // A very steep slope can overflow when squared, which makes len infinite. Such a pixel
            // reads the centre of the sphere instead of passing NaN on as a coordinate.
            const float ux = std::isfinite(len) ? nx / len : 0.0f, uy = std::isfinite(len) ? ny / len : 0.0f;
            const CIPixel c = shading.sample(p.cx + ux * p.half, p.cy + uy * p.half);
            out[x - t.rect.x0] = c * heights.pixel(x, y).a;
        }
    }
}

// Must cover what shadedTile reads: one pixel around the tile for the central differences, and the
// whole shading picture, since a normal can point to any part of the sphere.
QRectF shadedRegion(int index, const QRectF& r, const ShadingParams& p)
{
    return index == 0 ? r.adjusted(-1, -1, 1, 1) : p.shadingExtent;
}

// The shading picture is read anywhere from every tile: it is rendered once per render,
// unless one of the inputs is infinite and cannot be.
const CIKernel<ShadingParams> kShaded("shadedMaterial", shadedTile, shadedRegion,
                                      CIKernel<ShadingParams>::Reads::WholeInputs);
const CIKernel<ShadingParams> kShadedByRegion("shadedMaterialByRegion", shadedTile, shadedRegion);

} // namespace

CIImagePtr shadedMaterial(const CIImagePtr& heights, const CIImagePtr& shading, double scale)
{
    ShadingParams p;
    p.scale = toFloat(scale);
    const QRectF e = shading->extent();
    if (CIRectIsInfinite(e) || CIRectIsEmpty(e)) {
        // The centre and radius stay 0 here, so every lookup reads the point (0, 0), and the
        // region asked for stays finite even when the shading extent is not.
        p.shadingExtent = QRectF(0, 0, 1, 1); // a constant colour reads the same everywhere
    } else {
        p.shadingExtent = e;
        p.cx = e.center().x();
        p.cy = e.center().y();
        // The shorter side sets the radius, so the sphere fits inside the picture. A 200 by 100
        // picture at the origin has its centre at (100, 50) and a radius of 50.
        p.half = std::min(e.width(), e.height()) / 2.0;
    }
    const bool whole = !CIRectIsInfinite(heights->extent()) && !CIRectIsInfinite(shading->extent());
    return (whole ? kShaded : kShadedByRegion)
        .apply(heights->extent(),
                         {CISampler(heights, CISampler::Filter::Nearest, CISampler::Wrap::Clamp),
                          CISampler(shading, CISampler::Filter::Linear, CISampler::Wrap::Clamp)},
                         p);
}

// ---------------------------------------------------------------- edges

namespace {

// The Sobel gradient of one 3 x 3 neighbourhood, divided by 8 so a unit step gives 0.5.
template <class Value>
[[gnu::always_inline]] inline void sobel(const Value (&v)[3][3], Value& gx, Value& gy)
{
    gx = ((v[0][2] - v[0][0]) + (v[1][2] - v[1][0]) * 2.0f + (v[2][2] - v[2][0])) * 0.125f;
    gy = ((v[2][0] - v[0][0]) + (v[2][1] - v[0][1]) * 2.0f + (v[2][2] - v[0][2])) * 0.125f;
}

// The row pointers start one pixel left of the tile, so index x + 1 is the pixel being written and
// x and x + 2 are its neighbours. The margin of 1 given to applyNeighbourhood has to match this.
void edgesTile(const NeighbourhoodTile& t, const float& intensity)
{
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        const CIPixel* rows[3] = {t.inputRow(0, y - 1), t.inputRow(0, y), t.inputRow(0, y + 1)};
        CIPixel* out = t.row(y);
        for (int x = 0; x < t.rect.width(); ++x) {
            Lanes v[3][3];
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    v[j][i] = load(rows[j][x + i]);
            Lanes gx, gy;
            sobel(v, gx, gy);
            // The strength is worked out per channel, so an edge present only in red comes out
            // red. The alpha is set to 1 whatever the input's alpha was.
            const Lanes m = gx * gx + gy * gy;
            out[x] = CIPixel{intensity * std::sqrt(m[0]), intensity * std::sqrt(m[1]), intensity * std::sqrt(m[2]), 1.0f};
        }
    }
}

} // namespace

CIImagePtr edges(const CIImagePtr& image, double intensity)
{
    // Clamping repeats the border pixels into the margin. Without it the outermost row and column
    // would be compared with what lies outside the picture and could show a false frame.
    return applyNeighbourhood<float>(edgesTile, image->extent(), 1, {image->imageByClampingToExtent()},
                                     toFloat(intensity));
}

namespace {

// in 0: the blurred luma (clamped), in 1: the picture, for its alpha.
void edgeWorkTile(const NeighbourhoodTile& t, const float& radius)
{
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        const CIPixel* below = t.inputRow(0, y - 1);
        const CIPixel* here = t.inputRow(0, y);
        const CIPixel* above = t.inputRow(0, y + 1);
        const CIPixel* picture = t.inputRow(1, y);
        CIPixel* out = t.row(y);
        for (int x = 0; x < t.rect.width(); ++x) {
            const float gx = (here[x + 2].r - here[x].r) * 0.5f, gy = (above[x + 1].r - below[x + 1].r) * 0.5f;
            // A wider blur flattens slopes, and multiplying by the radius makes up for that, so
            // the two limits serve small and large radii alike. A slope of 0.004 at radius 10
            // gives 0.04, the middle of the range, so s is 0.5.
            const float s = smoothstep(0.02f, 0.06f, std::sqrt(gx * gx + gy * gy) * radius);
            const float a = picture[x + 1].a;
            // White paper with black lines, premultiplied by the picture's own alpha so that its
            // shape is kept.
            const float v = (1.0f - s) * a;
            out[x] = CIPixel{v, v, v, a};
        }
    }
}

} // namespace

CIImagePtr edgeWork(const CIImagePtr& image, double radius)
{
    const double r = std::min(radius, 4096.0);
    // The blur takes half the radius but never less than 0.5, so small radii still get some
    // smoothing. A radius of 20 blurs by 10. The tile routine gets the full capped radius, not the
    // halved one.
    const CIImagePtr blurred = clampedBlur(lumaImage(image), std::max(r / 2.0, 0.5));
    return applyNeighbourhood<float>(edgeWorkTile, image->extent(), 1, {blurred->imageByClampingToExtent(), image},
                                     float(r));
}

namespace {

struct LineParams {
    float intensity, threshold, contrast;
};

void lineTile(const NeighbourhoodTile& t, const LineParams& p)
{
    const int w = t.rect.width(), cols = w + 2;
    // Holds the lumas of the tile and a border of one pixel on every side, row by row, so each is
    // computed once though up to nine output pixels use it. Row 0 is the row y0 - 1.
    Scratch<float> lumas{std::size_t(cols) * std::size_t(t.rect.height() + 2)};
    fillStraightLumas(t, 0, lumas.data());
    // The Sobel kernels split: per column the vertical [1 2 1] smoothing and [-1 0 1]
    // difference, then across three columns the other halves.
    Scratch<float> smooth{std::size_t(cols)}, rise{std::size_t(cols)};
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        // Points at the row y - 1, which puts row y at l[cols + c] and row y + 1 at l[2 * cols +
        // c].
        const float* l = lumas.data() + std::ptrdiff_t(y - t.rect.y0) * cols;
        float* v = smooth.data();
        float* d = rise.data();
        for (int c = 0; c < cols; ++c) {
            v[c] = l[c] + 2.0f * l[cols + c] + l[2 * cols + c];
            d[c] = l[2 * cols + c] - l[c];
        }
        CIPixel* out = t.row(y);
        for (int x = 0; x < w; ++x) {
            const float gx = (v[x + 2] - v[x]) * 0.125f, gy = (d[x] + 2.0f * d[x + 1] + d[x + 2]) * 0.125f;
            const float g = p.intensity * std::sqrt(gx * gx + gy * gy);
            // Black colour, with the line carried by alpha alone. At the default intensity 1,
            // threshold 0.1 and contrast 50, a gradient of 0.1 or less is clear, 0.11 is half
            // opaque and 0.12 or more is solid.
            out[x] = CIPixel{0, 0, 0, clamp01((g - p.threshold) * p.contrast)};
        }
    }
}

} // namespace

CIImagePtr lineOverlay(const CIImagePtr& image, const LineOverlayValues& v)
{
    // Noise is reduced before the gradient is taken, because the steep contrast ramp would
    // otherwise turn small grain into lines.
    const CIImagePtr smooth = blurs::noiseReduction(image, v.noiseLevel, v.sharpness);
    const LineParams p{toFloat(v.edgeIntensity), toFloat(v.threshold), toFloat(v.contrast)};
    return applyNeighbourhood<LineParams>(lineTile, image->extent(), 1, {smooth->imageByClampingToExtent()}, p);
}

// ---------------------------------------------------------------- tones and light

namespace {

struct ToneParams {
    float shadow, highlight;
};

// in[0] the picture, in[1] its blurred luma (or none: the pixel's own luma).
void highlightShadowSpan(const CIColorSpan& s, const ToneParams& p)
{
    for (int i = 0; i < s.count; ++i) {
        const CIPixel c = s.in[0][i];
        // The floor keeps the division by y below finite for black pixels.
        const float y = std::max(straightLuma(c), 1e-6f);
        const float yb = s.inputCount > 1 ? s.in[1][i].r : y;
        const float lift = 1.0f - yb;
        const float y1 = y * (1.0f + p.shadow * lift * lift);
        const float y2 = y1 * (1.0f - (1.0f - p.highlight) * yb * yb);
        // Both steps multiply y, so it cancels: the gain depends on the surrounding luma yb alone,
        // up to rounding. With yb 0.25, shadow 1 and highlight 1, lift is 0.75 and k is 1.5625.
        // With yb 0.8, shadow 0 and highlight 0.5, k is 0.68. One gain for all three channels
        // keeps their proportions and suits premultiplied colour.
        const float k = y2 / y;
        s.out[i] = CIPixel{c.r * k, c.g * k, c.b * k, c.a};
    }
}
const CIColorKernel<ToneParams> kHighlightShadow("highlightShadowAdjust", highlightShadowSpan);

} // namespace

CIImagePtr highlightShadowAdjust(const CIImagePtr& image, double radius, double shadow, double highlight)
{
    // With these values both factors are 1 for every pixel, so the input is returned as it is.
    if (shadow == 0.0 && highlight == 1.0)
        return image;
    const ToneParams p{toFloat(shadow), toFloat(highlight)};
    // Written so that NaN also takes this path. With a single input the span routine uses each
    // pixel's own luma in place of the blurred one.
    if (!(radius > 0.0))
        return kHighlightShadow.apply(image->extent(), {image}, p);
    return kHighlightShadow.apply(image->extent(), {image, clampedBlur(lumaImage(image), radius)}, p);
}

namespace {

struct SpotColorParams {
    std::array<SpotColorRange, 3> ranges;
};

void spotColorSpan(const CIColorSpan& s, const SpotColorParams& p)
{
    pixelmath::RGB centre[3], replacement[3];
    float closeness[3], softness[3];
    for (int k = 0; k < 3; ++k) {
        const SpotColorRange& r = p.ranges[std::size_t(k)];
        // The colours are matched once per span, outside the pixel loop, with alpha set to 1: the
        // alpha given in a range has no effect.
        const CIPixel c = s.match(CIColor(r.center.red(), r.center.green(), r.center.blue(), 1.0));
        const CIPixel q = s.match(CIColor(r.replacement.red(), r.replacement.green(), r.replacement.blue(), 1.0));
        centre[k] = {c.r, c.g, c.b};
        replacement[k] = {q.r, q.g, q.b};
        closeness[k] = toFloat(r.closeness);
        // The width of the ramp inside the closeness radius; the small term avoids a division by
        // zero when contrast is 1 or closeness is 0. With closeness 0.4 and contrast 0.75 the ramp
        // is 0.1 wide: full replacement up to a distance of 0.3, half at 0.35, none from 0.4.
        softness[k] = toFloat(r.closeness * (1.0 - r.contrast)) + 1e-6f;
    }
    for (int i = 0; i < s.count; ++i) {
        // Distances are taken on straight colour, so a half transparent pixel matches the same
        // range as an opaque one.
        const CIPixel u = unpremultiplied(s.in[0][i]);
        pixelmath::RGB c{u.r, u.g, u.b};
        // Every range is tested against the untouched colour, so one replacement cannot trigger
        // the next. The mixes do build on each other, so where ranges overlap the later one has
        // the last word.
        const pixelmath::RGB original = c;
        for (int k = 0; k < 3; ++k) {
            const float dr = original.r - centre[k].r, dg = original.g - centre[k].g, db = original.b - centre[k].b;
            const float w = clamp01((closeness[k] - std::sqrt(dr * dr + dg * dg + db * db)) / softness[k]);
            c = {pixelmath::mix(c.r, replacement[k].r, w), pixelmath::mix(c.g, replacement[k].g, w),
                 pixelmath::mix(c.b, replacement[k].b, w)};
        }
        s.out[i] = premultiplied(CIPixel{c.r, c.g, c.b, u.a});
    }
}
const CIColorKernel<SpotColorParams> kSpotColor("spotColor", spotColorSpan);

} // namespace

CIImagePtr spotColor(const CIImagePtr& image, const std::array<SpotColorRange, 3>& ranges)
{
    return kSpotColor.apply(image->extent(), {image}, SpotColorParams{ranges});
}

namespace {

struct SpotLightParams {
    double lx, ly, lz;    // light position
    double sx, sy, sz;    // unit beam direction
    float exponent, brightness;
    CIColor color;
};

void spotLightSpan(const CIColorSpan& s, const SpotLightParams& p)
{
    const CIPixel light = s.match(CIColor(p.color.red(), p.color.green(), p.color.blue(), 1.0));
    const double py = s.y + 0.5;
    for (int i = 0; i < s.count; ++i) {
        const double px = s.x + i + 0.5;
        // The vector from the pixel's centre to the light, with the picture lying in the plane z =
        // 0.
        double lx = p.lx - px, ly = p.ly - py, lz = p.lz;
        const double len = std::sqrt(lx * lx + ly * ly + lz * lz);
        float gain = 0.0f;
        if (len > 0.0 && std::isfinite(len)) {
            lx /= len;
            ly /= len;
            lz /= len;
            // The vector points to the light and the beam away from it, hence the minus sign: cone
            // is the cosine of the angle off the beam's axis, and 0 behind the light.
            const double cone = std::max(0.0, -(lx * p.sx + ly * p.sy + lz * p.sz));
            // The normalised lz is the cosine against the picture's normal, so a light in or below
            // the plane gives nothing. Distance itself does not dim the light. At exponent 10, a
            // pixel 30 degrees off the axis gets 0.866 to the power 10, about 0.24, before the
            // other factors.
            gain = float(std::pow(cone, double(p.exponent)) * std::max(0.0, lz)) * p.brightness;
        }
        const CIPixel c = s.in[0][i];
        s.out[i] = CIPixel{c.r * light.r * gain, c.g * light.g * gain, c.b * light.b * gain, c.a};
    }
}
const CIColorKernel<SpotLightParams> kSpotLight("spotLight", spotLightSpan);

} // namespace

CIImagePtr spotLight(const CIImagePtr& image, const SpotLightValues& v)
{
    SpotLightParams p;
    // The limit keeps the squared lengths finite, here and in spotLightSpan.
    auto bounded = [](double x) { return std::clamp(x, -1e12, 1e12); };
    p.lx = bounded(v.position[0]);
    p.ly = bounded(v.position[1]);
    p.lz = bounded(v.position[2]);
    // The beam runs from the position to the target. The defaults give (-200, -400, -150), a
    // length of about 472, which is then scaled to 1 because the cosine in spotLightSpan needs a
    // unit vector.
    double sx = bounded(v.pointsAt[0]) - p.lx, sy = bounded(v.pointsAt[1]) - p.ly, sz = bounded(v.pointsAt[2]) - p.lz;
    const double len = std::sqrt(sx * sx + sy * sy + sz * sz);
    if (len > 0.0) {
        sx /= len;
        sy /= len;
        sz /= len;
    } else {
        sx = sy = 0.0;
        sz = -1.0; // pointing at itself: straight down
    }
    p.sx = sx;
    p.sy = sy;
    p.sz = sz;
    // A higher concentration means a lower exponent and a wider pool of light: 0.1 gives 10. The
    // floor caps the exponent at 1000 and covers zero and negative values.
    p.exponent = toFloat(1.0 / std::max(v.concentration, 1e-3));
    p.brightness = toFloat(v.brightness);
    p.color = v.color;
    return kSpotLight.apply(image->extent(), {image}, p);
}

// ---------------------------------------------------------------- depth of field

namespace {

struct FocusParams {
    double x0, y0, x1, y1, width;
};

// The blur amount: 0 on the focus line, rising smoothly to 1 at half the line's length.
void focusSpan(const CIColorSpan& s, const FocusParams& p)
{
    const double dx = p.x1 - p.x0, dy = p.y1 - p.y0;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double py = s.y + 0.5;
    const float inverseWidth = p.width > 0.0 ? float(1.0 / p.width) : 0.0f;
    auto amount = [&](double d) {
        if (!(inverseWidth > 0.0f)) // no band: everything off the line is blurred
            return d > 0.0 ? 1.0f : 0.0f;
        // The distance is limited before the cast so that it stays finite as a float. Half way
        // across the band t is 0.5 and the result 0.5; at a quarter it is about 0.16.
        const float t = pixelmath::clamp01(float(std::min(d, 1e30)) * inverseWidth);
        return t * t * (3.0f - 2.0f * t);
    };
    // The distance is measured at right angles to the endless line through both points, so the
    // sharp band runs on past them. For the default line at y = 300 the step is 0 and every pixel
    // in a row has the same amount.
    if (len > 0.0) {
        // The signed distance to the line changes by a constant step along the row.
        const double d0 = ((s.x + 0.5 - p.x0) * dy - (py - p.y0) * dx) / len, step = dy / len;
        for (int i = 0; i < s.count; ++i) {
            const float m = amount(std::abs(d0 + i * step));
            s.out[i] = CIPixel{m, m, m, 1.0f};
        }
        return;
    }
    // Both ends coincide, so the distance is taken to that point instead of to a line.
    for (int i = 0; i < s.count; ++i) {
        const double px = s.x + i + 0.5;
        const float m = amount(std::sqrt((px - p.x0) * (px - p.x0) + (py - p.y0) * (py - p.y0)));
        s.out[i] = CIPixel{m, m, m, 1.0f};
    }
}
const CIColorKernel<FocusParams> kFocus("focusMask", focusSpan);

// The blur amount of every pixel of rect, row by row; lo and hi its range.
void focusAmounts(const FocusParams& p, const PixelRect& rect, float* m, float& lo, float& hi)
{
    lo = INFINITY;
    hi = -INFINITY;
    CIPixel row[256];
    for (int y = rect.y0; y < rect.y1; ++y)
        for (int x0 = rect.x0; x0 < rect.x1; x0 += 256) {
            // focusSpan is called directly, in pieces of up to 256 pixels. It reads just count, x,
            // y and out, so no inputs are set; a change that makes it read more must fill that in
            // here too.
            CIColorSpan s;
            s.count = std::min(256, rect.x1 - x0);
            s.x = x0;
            s.y = y;
            s.out = row;
            focusSpan(s, p);
            for (int i = 0; i < s.count; ++i) {
                *m++ = row[i].r;
                lo = std::min(lo, row[i].r);
                hi = std::max(hi, row[i].r);
            }
        }
}

// The sharp picture (input 0) where the focus amount is 0, the blurred one (input 1) where
// it is 1, a mix between. A tile renders only the inputs it shows, so the sharpening runs
// only near the focus line and the blur only away from it.
class FocusMixNode final : public CIImage {
public:
    // The order of the inputs is relied on in render: sharp first, blurred second.
    FocusMixNode(CIImagePtr sharp, CIImagePtr blurred, const FocusParams& focus, const QRectF& extent)
        : CIImage(extent, {sharp, blurred}, 2), m_focus(focus)
    {
    }

    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        const int w = rect.width();
        Scratch<float> amounts{std::size_t(rect.area())};
        float lo, hi;
        focusAmounts(m_focus, rect, amounts.data(), lo, hi);
        // No amount is below 1, so the blurred picture covers the whole tile and goes straight to
        // the destination.
        if (!(lo < 1.0f)) {
            ctx.render(*inputs()[1], rect, dst, stride);
            return;
        }
        // The sharp picture is rendered into the destination first, and serves both as the
        // finished tile when no blur shows and as one side of the mix below.
        ctx.render(*inputs()[0], rect, dst, stride);
        if (!(hi > 0.0f))
            return;
        ScratchBuffer blurred{std::size_t(rect.area())};
        // The scratch buffer is packed, with a stride of w, while dst keeps the caller's stride;
        // the loop below steps through each with its own.
        ctx.render(*inputs()[1], rect, blurred.data(), w);
        for (int y = 0; y < rect.height(); ++y) {
            CIPixel* out = dst + std::ptrdiff_t(y) * stride;
            const CIPixel* b = blurred.data() + std::ptrdiff_t(y) * w;
            const float* m = amounts.data() + std::ptrdiff_t(y) * w;
            for (int x = 0; x < w; ++x)
                out[x] = store(load(out[x]) * (1.0f - m[x]) + load(b[x]) * m[x]);
        }
    }

private:
    FocusParams m_focus;
};

// Moves each channel away from or towards the pixel's luma: 0 gives grey, 1 changes nothing. At
// 1.5 a channel of 0.6 over a luma of 0.4 becomes 0.7. Results are not clamped.
const CIColorKernel<float> kSaturation("saturation", [](const CIColorSpan& s, const float& amount) {
    forEachPixel(s, [&](CIPixel c) {
        const float y = luma(c);
        return CIPixel{y + (c.r - y) * amount, y + (c.g - y) * amount, y + (c.b - y) * amount, c.a};
    });
});

} // namespace

CIImagePtr depthOfField(const CIImagePtr& image, const DepthOfFieldValues& v)
{
    auto bounded = [](double x) { return std::clamp(x, -1e12, 1e12); };
    FocusParams f{bounded(v.x0), bounded(v.y0), bounded(v.x1), bounded(v.y1), 0.0};
    f.width = std::hypot(f.x1 - f.x0, f.y1 - f.y0) / 2.0;
    // The mask and FocusMixNode both use f, so the strength of the blur and the mix follow the
    // same band. Changing one without the other would pull them apart.
    const CIImagePtr mask = kFocus.apply(image->extent(), {}, f);
    CIImagePtr sharp = sharpen::unsharpMask(image, v.unsharpRadius, v.unsharpIntensity);
    if (v.saturation != 1.0)
        sharp = kSaturation.apply(image->extent(), {sharp}, toFloat(v.saturation));
    // The blur starts from the original image, so sharpening and saturation affect the sharp side
    // alone and fade out with it. The crop gives both sides of the mix the same extent.
    const CIImagePtr blurred = blurs::maskedVariableBlur(image, mask, v.radius)->imageByCroppingToRect(image->extent());
    return makeImageNode<FocusMixNode>(sharp, blurred, f, image->extent());
}

} // namespace imaging::stylize
