#include "imaging/filters/BlurKernels.h"

#include "imaging/CIKernel.h"
#include "imaging/Convolution.h"
#include "imaging/filters/BlurStylizeSupport.h"
#include "imaging/filters/NeighbourhoodKernel.h"

#include <array>
#include <memory>
#include <vector>

namespace imaging::blurs {

using namespace blurstylize;

int boxWidth(double radius)
{
    if (!(radius >= 1.0))
        return 1;
    const double r = std::min(radius, double(kMaxBoxWidth));
    return 2 * int(std::floor((r - 1.0) / 2.0)) + 1;
}

// ---------------------------------------------------------------- disc

namespace {

// The weights of a disc over the pixel grid: each pixel's share of its square inside the
// circle, per row a run of whole pixels (summed from prefix sums) and the partial pixels
// at its ends.
struct DiscTable {
    struct Row {
        int dy = 0;
        int half = -1; // pixels |dx| <= half have weight 1; -1 when none
        std::vector<std::pair<int, float>> partial;
    };
    int margin = 0;
    float norm = 1.0f;
    std::vector<Row> rows;
};

float squareCoverage(double cx, double cy, double r)
{
    constexpr int n = 16;
    int inside = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = cx - 0.5 + (i + 0.5) / n, y = cy - 0.5 + (j + 0.5) / n;
            inside += x * x + y * y <= r * r;
        }
    return float(inside) / float(n * n);
}

std::shared_ptr<const DiscTable> discTable(double r)
{
    auto t = std::make_shared<DiscTable>();
    t->margin = int(std::ceil(r + 0.71));
    double total = 0.0;
    for (int dy = -t->margin; dy <= t->margin; ++dy) {
        DiscTable::Row row;
        row.dy = dy;
        for (int dx = 0; dx <= t->margin; ++dx) {
            const double nearX = std::max(0.0, dx - 0.5), nearY = std::max(0.0, std::abs(dy) - 0.5);
            const double farX = dx + 0.5, farY = std::abs(dy) + 0.5;
            if (farX * farX + farY * farY <= r * r) {
                row.half = dx;
                continue;
            }
            if (nearX * nearX + nearY * nearY >= r * r)
                break;
            const float w = squareCoverage(dx, dy, r);
            if (w <= 0.0f)
                continue;
            row.partial.push_back({dx, w});
            if (dx > 0)
                row.partial.push_back({-dx, w});
        }
        double sum = row.half >= 0 ? 2 * row.half + 1 : 0;
        for (const auto& p : row.partial)
            sum += p.second;
        if (sum > 0.0) {
            total += sum;
            t->rows.push_back(std::move(row));
        }
    }
    t->norm = total > 0.0 ? float(1.0 / total) : 0.0f;
    return t;
}

struct DiscParams {
    std::shared_ptr<const DiscTable> table;
};

void discTile(const NeighbourhoodTile& t, const DiscParams& p)
{
    const DiscTable& d = *p.table;
    const int m = t.margin, w = t.rect.width(), rows = t.rect.height() + 2 * m, cols = w + 2 * m;
    // Prefix sums of every input row: prefix[c] is the sum of the first c pixels.
    Scratch<Lanes> prefix(std::size_t(rows) * std::size_t(cols + 1));
    for (int r = 0; r < rows; ++r) {
        const CIPixel* in = t.inputRow(0, t.rect.y0 - m + r);
        Lanes* pr = prefix.data() + std::ptrdiff_t(r) * (cols + 1);
        Lanes acc{0, 0, 0, 0};
        pr[0] = acc;
        for (int c = 0; c < cols; ++c) {
            acc += load(in[c]);
            pr[c + 1] = acc;
        }
    }
    // Each output row sums, kernel row by kernel row, a whole run of every pixel at once.
    Scratch<Lanes> sums{std::size_t(w)};
    Lanes* sum = sums.data();
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        std::fill_n(sum, w, Lanes{0, 0, 0, 0});
        for (const DiscTable::Row& row : d.rows) {
            const int r = y - t.rect.y0 + m + row.dy;
            if (row.half >= 0) {
                const Lanes* hi = prefix.data() + std::ptrdiff_t(r) * (cols + 1) + m + row.half + 1;
                const Lanes* lo = prefix.data() + std::ptrdiff_t(r) * (cols + 1) + m - row.half;
                for (int x = 0; x < w; ++x)
                    sum[x] += hi[x] - lo[x];
            }
            const CIPixel* in = t.inputRow(0, y + row.dy) + m;
            for (const auto& [dx, weight] : row.partial) {
                const CIPixel* p = in + dx;
                for (int x = 0; x < w; ++x)
                    sum[x] += load(p[x]) * weight;
            }
        }
        CIPixel* out = t.row(y);
        for (int x = 0; x < w; ++x)
            out[x] = store(sum[x] * d.norm);
    }
}

// Discs wider than this are blurred at a reduced size.
constexpr double kExactDiscRadius = 32.0;

} // namespace

CIImagePtr discBlur(const CIImagePtr& image, double radius)
{
    if (!(radius > 0.0))
        return image;
    radius = std::min(radius, 16384.0);
    const QRectF platformExtent = [&] {
        const QRectF e = image->extent();
        const double g = std::ceil(radius) + 2.0;
        return CIRectIsInfinite(e) ? e : e.adjusted(-g, -g, g, g);
    }();
    int k = 1;
    while (radius / k > kExactDiscRadius)
        k *= 2;
    const CIImagePtr source = reduceByBoxes(image, k);
    const double r = radius / k;
    auto table = discTable(r);
    const int m = table->margin;
    const QRectF e = source->extent();
    const CIImagePtr disc =
        applyNeighbourhood<DiscParams>(discTile, CIRectIsInfinite(e) ? e : e.adjusted(-m, -m, m, m), m, {source}, {table});
    return withExtent(enlargeLinearly(disc, k), platformExtent);
}

// ---------------------------------------------------------------- motion

namespace {

constexpr int kMaxMotionHalf = 32; // taps -32 ... 32
constexpr int kMaxMotionTaps = 2 * kMaxMotionHalf + 1;
constexpr int kCachedMotionMargin = 48; // stages reaching further read their input whole
// Taps reach 3 deviations each way (99.7 % of the weight; the rest is normalised away).
constexpr double kMotionReach = 3.0;

// out[x] = sum over taps t of weights[t] * rows[t][x], four pixels at a time sharing each
// tap's pointer and weight. Built twice: for processors with fused multiply-add (chosen
// when the program loads) and for every other x86-64 processor.
__attribute__((target_clones("fma", "default")))
void sumTaps(const CIPixel* const* rows, const Lanes* weights, std::size_t n, int w, CIPixel* out)
{
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        Lanes s0{0, 0, 0, 0}, s1 = s0, s2 = s0, s3 = s0;
        for (std::size_t t = 0; t < n; ++t) {
            const CIPixel* r = rows[t] + x;
            const Lanes k = weights[t];
            s0 += load(r[0]) * k;
            s1 += load(r[1]) * k;
            s2 += load(r[2]) * k;
            s3 += load(r[3]) * k;
        }
        out[x] = store(s0);
        out[x + 1] = store(s1);
        out[x + 2] = store(s2);
        out[x + 3] = store(s3);
    }
    for (; x < w; ++x) {
        Lanes sum{0, 0, 0, 0};
        for (std::size_t t = 0; t < n; ++t)
            sum += load(rows[t][x]) * weights[t];
        out[x] = store(sum);
    }
}

// One stage of a motion blur: taps along the line, each read with bilinear weights. The
// weights depend only on the tap's offset, never on the pixel, so the stage is a sparse
// convolution with whole-pixel offsets, summed row by row over every pixel at once. Only
// the part of the region inside the input is read: a long stage over a small picture
// reads the picture, not the margins.
class MotionStageNode final : public CIImage {
public:
    struct Tap {
        int dx, dy;
        float weight;
    };

    MotionStageNode(CIImagePtr input, std::vector<Tap> taps, int mx, int my)
        : CIImage(grown(input->extent(), mx, my), {input}, 2), m_taps(std::move(taps)), m_mx(mx), m_my(my)
    {
    }

    PixelRect regionOfInterest(std::size_t, const PixelRect& rect) const override
    {
        return rect.adjusted(-m_mx, -m_my, m_mx, m_my);
    }
    bool readsWholeInput(std::size_t) const override { return std::max(m_mx, m_my) > kCachedMotionMargin; }

    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        const CIImage& input = *inputs().front();
        const int w = rect.width();
        const PixelRect src = regionOfInterest(0, rect).intersected(input.pixelExtent());
        const OwnedView view = src.isEmpty() ? OwnedView{} : ctx.view(input, src);
        if (view.view.data && src == regionOfInterest(0, rect)) {
            // Every tap of every pixel lies inside the input: sum each pixel's taps in a
            // register, one pointer per tap.
            const std::size_t n = m_taps.size();
            Scratch<const CIPixel*> rows{n};
            Scratch<Lanes> weights{n};
            for (std::size_t t = 0; t < n; ++t) {
                const float k = m_taps[t].weight;
                weights.data()[t] = Lanes{k, k, k, k};
            }
            for (int y = rect.y0; y < rect.y1; ++y) {
                for (std::size_t t = 0; t < n; ++t)
                    rows.data()[t] = view.view.row(y + m_taps[t].dy) + (rect.x0 + m_taps[t].dx - view.view.rect.x0);
                sumTaps(rows.data(), weights.data(), n, w, dst + std::ptrdiff_t(y - rect.y0) * stride);
            }
            return;
        }
        Scratch<Lanes> sums{std::size_t(w)};
        Lanes* sum = sums.data();
        for (int y = rect.y0; y < rect.y1; ++y) {
            std::fill_n(sum, w, Lanes{0, 0, 0, 0});
            for (const Tap& tap : m_taps) {
                const int sy = y + tap.dy;
                if (!view.view.data || sy < src.y0 || sy >= src.y1)
                    continue;
                // The columns whose source pixel x + dx lies inside the input.
                const int x0 = std::max(rect.x0, src.x0 - tap.dx), x1 = std::min(rect.x1, src.x1 - tap.dx);
                if (x0 >= x1)
                    continue;
                const CIPixel* in = view.view.row(sy) + (x0 + tap.dx - view.view.rect.x0);
                Lanes* acc = sum + (x0 - rect.x0);
                for (int i = 0; i < x1 - x0; ++i)
                    acc[i] += load(in[i]) * tap.weight;
            }
            CIPixel* out = dst + std::ptrdiff_t(y - rect.y0) * stride;
            for (int x = 0; x < w; ++x)
                out[x] = store(sum[x]);
        }
    }

private:
    static QRectF grown(const QRectF& e, int mx, int my)
    {
        return CIRectIsInfinite(e) || CIRectIsEmpty(e) ? e : e.adjusted(-mx, -my, mx, my);
    }
    std::vector<Tap> m_taps;
    int m_mx, m_my;
};

// A Gaussian of deviation sigma along (c, s), taps `step` apart.
CIImagePtr motionStage(const CIImagePtr& image, double sigma, double step, double c, double s)
{
    const int half = std::min(kMaxMotionHalf, int(std::ceil(kMotionReach * sigma / step - 1e-9)));
    std::vector<double> weights;
    double total = 0.0;
    for (int i = -half; i <= half; ++i) {
        const double t = i * step;
        weights.push_back(std::exp(-t * t / (2 * sigma * sigma)));
        total += weights.back();
    }
    // Merge the bilinear corners of every tap into one weight per whole-pixel offset.
    std::vector<MotionStageNode::Tap> taps;
    auto add = [&](int dx, int dy, double wgt) {
        if (wgt < 1e-9)
            return;
        for (MotionStageNode::Tap& t : taps)
            if (t.dx == dx && t.dy == dy) {
                t.weight += float(wgt);
                return;
            }
        taps.push_back({dx, dy, float(wgt)});
    };
    int mx = 0, my = 0;
    for (int i = -half; i <= half; ++i) {
        const double ox = i * step * c, oy = i * step * s;
        const double fx0 = std::floor(ox), fy0 = std::floor(oy);
        const double fx = ox - fx0, fy = oy - fy0;
        const int ix = int(fx0), iy = int(fy0);
        const double wgt = weights[std::size_t(i + half)] / total;
        add(ix, iy, wgt * (1 - fx) * (1 - fy));
        add(ix + 1, iy, wgt * fx * (1 - fy));
        add(ix, iy + 1, wgt * (1 - fx) * fy);
        add(ix + 1, iy + 1, wgt * fx * fy);
        mx = std::max({mx, std::abs(ix), std::abs(ix + 1)});
        my = std::max({my, std::abs(iy), std::abs(iy + 1)});
    }
    return makeImageNode<MotionStageNode>(image, std::move(taps), mx, my);
}

} // namespace

QRectF motionExtent(const QRectF& e, double sigma, double angle)
{
    if (CIRectIsInfinite(e) || CIRectIsEmpty(e) || !(sigma > 0.0))
        return e;
    const double gx = 8.0 * std::round(6.0 * sigma * std::abs(std::cos(angle)) / 8.0);
    const double gy = 8.0 * std::round(6.0 * sigma * std::abs(std::sin(angle)) / 8.0);
    return e.adjusted(-gx, -gy, gx, gy);
}

CIImagePtr motionBlur(const CIImagePtr& image, double sigma, double angle)
{
    if (!(sigma > 0.0))
        return image;
    sigma = std::min(sigma, 16384.0);
    const double c = std::cos(angle), s = std::sin(angle);
    // The first stage taps every pixel; each later one samples what is already smooth along
    // the line at 3/4 of the deviation reached, where a Gaussian leaves aliasing of 1e-4.
    // Stages before the last keep within kCachedMotionMargin so that only the last one's
    // input is rendered whole (one picture-sized buffer up to a radius of about 100).
    constexpr double kFirst = 4.0;
    double reached = std::min(sigma, kFirst);
    CIImagePtr out = motionStage(image, reached, 1.0, c, s);
    while (reached < sigma * (1 - 1e-9)) {
        const double step = reached * 0.75;
        const double remaining = std::sqrt(std::max(0.0, sigma * sigma - reached * reached));
        int half = int(std::ceil(kMotionReach * remaining / step));
        if (half > kMaxMotionHalf) { // not the last stage
            const int uncached = int((kCachedMotionMargin - 1) / step); // a bilinear tap reaches one more
            half = uncached >= 4 ? std::min(uncached, kMaxMotionHalf) : kMaxMotionHalf;
        }
        const double stageSigma = std::min(remaining, half * step / kMotionReach);
        out = motionStage(out, stageSigma, step, c, s);
        reached = std::sqrt(reached * reached + stageSigma * stageSigma);
    }
    return withExtent(out, motionExtent(image->extent(), sigma, angle));
}

// ---------------------------------------------------------------- median

namespace {

[[gnu::always_inline]] inline void sort2(Lanes& a, Lanes& b)
{
    const Lanes lo = vmin(a, b);
    b = vmax(a, b);
    a = lo;
}

[[gnu::always_inline]] inline Lanes median3(Lanes a, Lanes b, Lanes c)
{
    return vmax(vmin(a, b), vmin(vmax(a, b), c));
}

// The median of nine values is the median of the largest of the column minimums, the
// median of the column medians and the smallest of the column maximums; each column is
// sorted once and serves three windows.
void medianTile(const NeighbourhoodTile& t, const CINoParams&)
{
    const int w = t.rect.width(), cols = w + 2;
    Scratch<Lanes> sorted(3 * std::size_t(cols));
    Lanes* lo = sorted.data();
    Lanes* mid = lo + cols;
    Lanes* hi = mid + cols;
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        const CIPixel* a = t.inputRow(0, y - 1);
        const CIPixel* b = t.inputRow(0, y);
        const CIPixel* c = t.inputRow(0, y + 1);
        for (int i = 0; i < cols; ++i) {
            Lanes p = load(a[i]), q = load(b[i]), r = load(c[i]);
            sort2(p, q);
            sort2(q, r);
            sort2(p, q);
            lo[i] = p;
            mid[i] = q;
            hi[i] = r;
        }
        CIPixel* out = t.row(y);
        for (int x = 0; x < w; ++x) {
            const Lanes maxLo = vmax(vmax(lo[x], lo[x + 1]), lo[x + 2]);
            const Lanes minHi = vmin(vmin(hi[x], hi[x + 1]), hi[x + 2]);
            out[x] = store(median3(maxLo, median3(mid[x], mid[x + 1], mid[x + 2]), minHi));
        }
    }
}

} // namespace

CIImagePtr medianOf3x3(const CIImagePtr& image)
{
    return applyNeighbourhood<CINoParams>(medianTile, image->extent(), 1, {image}, {});
}

// ---------------------------------------------------------------- masked variable

namespace {

constexpr int kBlurLevels = 6; // besides the picture itself

// Blurs up to this deviation are made per tile, and only the levels the tile's mask
// values fall between: a smooth mask needs one or two of them per tile.
constexpr double kTileLevelSigma = 12.0;

class MaskedBlurNode final : public CIImage {
public:
    MaskedBlurNode(CIImagePtr image, CIImagePtr mask, double radius, const QRectF& extent)
        : CIImage(extent, {image, mask}, 4)
    {
        for (int k = 1; k <= kBlurLevels; ++k)
            m_weights[std::size_t(k)] = gaussianWeights(radius * k / kBlurLevels);
        m_margin = int(m_weights[kBlurLevels].size() / 2);
    }

    PixelRect regionOfInterest(std::size_t index, const PixelRect& rect) const override
    {
        return index == 0 ? rect.adjusted(-m_margin, -m_margin, m_margin, m_margin) : rect;
    }

    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        const int w = rect.width();
        const std::size_t area = std::size_t(rect.area());
        // Where each pixel lies between the levels: t in 0 ... kBlurLevels.
        Scratch<float> levelOf{area};
        float lo = INFINITY, hi = -INFINITY;
        {
            const OwnedView mask = ctx.view(*inputs()[1], rect);
            for (int y = rect.y0; y < rect.y1; ++y) {
                const CIPixel* m = mask.view.data ? mask.view.row(y) + (rect.x0 - mask.view.rect.x0) : nullptr;
                float* t = levelOf.data() + std::ptrdiff_t(y - rect.y0) * w;
                for (int x = 0; x < w; ++x) {
                    t[x] = m ? pixelmath::clamp01(luma(m[x])) * float(kBlurLevels) : 0.0f;
                    lo = std::min(lo, t[x]);
                    hi = std::max(hi, t[x]);
                }
            }
        }
        const int first = std::clamp(int(lo), 0, kBlurLevels), last = std::clamp(int(hi) + 1, 0, kBlurLevels);
        const int margin = last > 0 ? int(m_weights[std::size_t(last)].size() / 2) : 0;
        const OwnedView picture = ctx.view(*inputs()[0], rect.adjusted(-margin, -margin, margin, margin));
        Scratch<Lanes> sum{area};
        std::fill_n(sum.data(), area, Lanes{0, 0, 0, 0});
        ScratchBuffer level{area};
        for (int k = first; k <= last; ++k) {
            if (k == 0) {
                for (int y = rect.y0; y < rect.y1; ++y)
                    std::copy_n(picture.view.row(y) + (rect.x0 - picture.view.rect.x0), w,
                                level.data() + std::ptrdiff_t(y - rect.y0) * w);
            } else {
                const std::vector<float>& g = m_weights[std::size_t(k)];
                convolveSeparableInto(picture.view, rect, g, g, level.data(), w);
            }
            const float* t = levelOf.data();
            const CIPixel* l = level.data();
            Lanes* s = sum.data();
            for (std::size_t i = 0; i < area; ++i) {
                const float weight = std::max(0.0f, 1.0f - std::fabs(t[i] - float(k)));
                s[i] += load(l[i]) * weight;
            }
        }
        for (int y = rect.y0; y < rect.y1; ++y) {
            const Lanes* s = sum.data() + std::ptrdiff_t(y - rect.y0) * w;
            CIPixel* out = dst + std::ptrdiff_t(y - rect.y0) * stride;
            for (int x = 0; x < w; ++x)
                out[x] = store(s[x]);
        }
    }

private:
    std::array<std::vector<float>, kBlurLevels + 1> m_weights;
    int m_margin = 0;
};

// Wider blurs: every level is a blur of its own (each costs the same whatever its
// deviation), mixed per pixel.
void maskedSpan(const CIColorSpan& s, const CINoParams&)
{
    const CIPixel* mask = s.in[0];
    for (int i = 0; i < s.count; ++i) {
        const float t = pixelmath::clamp01(luma(mask[i])) * float(kBlurLevels);
        const int level = std::min(int(t), kBlurLevels - 1);
        const float f = t - float(level);
        s.out[i] = store(load(s.in[1 + level][i]) * (1.0f - f) + load(s.in[2 + level][i]) * f);
    }
}

const CIColorKernel<> kMasked("maskedVariableBlur", maskedSpan);

} // namespace

CIImagePtr maskedVariableBlur(const CIImagePtr& image, const CIImagePtr& mask, double radius)
{
    if (!(radius > 0.0))
        return image;
    radius = std::min(radius, kMaxGaussianSigma);
    const QRectF extent = gaussianExtent(image->extent(), radius);
    if (CIRectIsEmpty(extent) || CIRectIsEmpty(image->extent()))
        return CIImage::emptyImage();
    if (radius <= kTileLevelSigma)
        return makeImageNode<MaskedBlurNode>(image, mask, radius, extent);
    std::array<CIImagePtr, kBlurLevels + 1> levels;
    levels[0] = image;
    for (int k = 1; k <= kBlurLevels; ++k)
        levels[std::size_t(k)] = gaussianBlur(image, radius * k / kBlurLevels);
    return kMasked.apply(extent, {mask, levels[0], levels[1], levels[2], levels[3], levels[4], levels[5], levels[6]});
}

// ---------------------------------------------------------------- noise reduction

namespace {

struct NoiseParams {
    float level = 0.02f;
    float sharpness = 0.4f;
};

// Each neighbour counts by how far its luma is from the centre's, in units of the noise level.
void smoothTile(const NeighbourhoodTile& t, const NoiseParams& p)
{
    const int w = t.rect.width(), cols = w + 2;
    Scratch<float> lumas{std::size_t(cols) * std::size_t(t.rect.height() + 2)};
    fillStraightLumas(t, 0, lumas.data());
    const float inv = p.level > 0.0f ? 1.0f / p.level : 0.0f;
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        const CIPixel* rows[3] = {t.inputRow(0, y - 1), t.inputRow(0, y), t.inputRow(0, y + 1)};
        const float* l = lumas.data() + std::ptrdiff_t(y - t.rect.y0) * cols;
        CIPixel* out = t.row(y);
        for (int x = 0; x < w; ++x) {
            const CIPixel centre = rows[1][x + 1];
            if (!(p.level > 0.0f)) {
                out[x] = centre;
                continue;
            }
            const float y0 = l[cols + x + 1];
            Lanes sum{0, 0, 0, 0};
            float total = 0.0f;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const float wgt = pixelmath::clamp01(1.0f - std::fabs(l[j * cols + x + i] - y0) * inv);
                    sum += load(rows[j][x + i]) * wgt;
                    total += wgt;
                }
            out[x] = store(sum * (1.0f / total)); // total >= 1: the centre counts fully
        }
    }
}

// Sharpens the smoothed picture where the original's 3 x 3 luma range says there is an edge.
void sharpenEdgesTile(const NeighbourhoodTile& t, const NoiseParams& p)
{
    const int w = t.rect.width(), cols = w + 2;
    Scratch<float> lumas{std::size_t(cols) * std::size_t(t.rect.height() + 2)};
    fillStraightLumas(t, 1, lumas.data());
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        const CIPixel* s[3] = {t.inputRow(0, y - 1), t.inputRow(0, y), t.inputRow(0, y + 1)};
        const float* l = lumas.data() + std::ptrdiff_t(y - t.rect.y0) * cols;
        CIPixel* out = t.row(y);
        for (int x = 0; x < w; ++x) {
            float lo = l[x], hi = l[x];
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    lo = std::min(lo, l[j * cols + x + i]);
                    hi = std::max(hi, l[j * cols + x + i]);
                }
            const CIPixel c = s[1][x + 1];
            if (!(hi - lo > p.level)) {
                out[x] = c;
                continue;
            }
            Lanes box{0, 0, 0, 0};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    box += load(s[j][x + i]);
            const Lanes centre = load(c);
            out[x] = store(centre + (centre - box * (1.0f / 9.0f)) * p.sharpness);
            out[x].a = c.a;
        }
    }
}

} // namespace

CIImagePtr noiseReduction(const CIImagePtr& image, double noiseLevel, double sharpness)
{
    const NoiseParams p{toFloat(noiseLevel), toFloat(sharpness)};
    const CIImagePtr clamped = image->imageByClampingToExtent();
    const CIImagePtr smooth = applyNeighbourhood<NoiseParams>(smoothTile, image->extent(), 1, {clamped}, p);
    if (p.sharpness == 0.0f)
        return smooth;
    const CIImagePtr smoothClamped = smooth->imageByClampingToExtent();
    return applyNeighbourhood<NoiseParams>(sharpenEdgesTile, image->extent(), 1, {smoothClamped, clamped}, p);
}

// ---------------------------------------------------------------- zoom

namespace {

constexpr double kMaxZoomAmount = 1024.0;

// A zoom streak is the mean of n = runs * runLength samples `step` apart along the ray to
// the centre. Every point of a ray shares its direction, so the streak is computed in two
// passes: the mean of runLength samples, then the mean of `runs` of those, runLength
// samples apart; about 2 sqrt(n) reads per pixel instead of n. Pixels nearer the centre
// than the streak's length shorten it to their distance and read the picture directly.
struct ZoomParams {
    double cx = 150, cy = 150;
    double length = 20; // the streak's length
    double sign = 1;    // -1 streaks away from the centre
    int runLength = 1, runs = 1;
    double step = 1;
};

// The unit direction of the streak at (px, py) and the distance to the centre.
[[gnu::always_inline]] inline double streakDirection(const ZoomParams& p, double px, double py, double& ux, double& uy)
{
    const double vx = p.cx - px, vy = p.cy - py;
    const double dist = std::sqrt(vx * vx + vy * vy);
    if (dist > 0.0) {
        ux = p.sign * vx / dist;
        uy = p.sign * vy / dist;
    } else {
        ux = uy = 0.0;
    }
    return dist;
}

template <class Each>
void forEachZoomPixel(const CIKernelTile& t, const ZoomParams& p, Each&& each)
{
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        CIPixel* out = t.row(y);
        const double py = y + 0.5;
        for (int x = t.rect.x0; x < t.rect.x1; ++x) {
            const double px = x + 0.5;
            double ux, uy;
            const double dist = streakDirection(p, px, py, ux, uy);
            out[x - t.rect.x0] = each(px, py, ux, uy, dist);
        }
    }
}

// The mean of n bilinear samples from (px, py) in steps of (dx, dy). Streaks that stay
// inside the rendered pixels read them directly, in coordinates relative to the view.
Lanes streak(const CISamplerView& s, double px, double py, double dx, double dy, int n)
{
    const PixelView& v = s.pixels();
    const double u0 = px - 0.5 - v.rect.x0, w0 = py - 0.5 - v.rect.y0;
    const double u1 = u0 + (n - 1) * dx, w1 = w0 + (n - 1) * dy;
    Lanes sum{0, 0, 0, 0};
    if (v.data && std::min(u0, u1) >= 0.0 && std::max(u0, u1) < v.rect.width() - 1.0 && std::min(w0, w1) >= 0.0
        && std::max(w0, w1) < v.rect.height() - 1.0) {
        const float fu = float(u0), fw = float(w0), fdx = float(dx), fdy = float(dy);
        for (int i = 0; i < n; ++i) {
            const float u = fu + float(i) * fdx, w = fw + float(i) * fdy;
            const int iu = int(u), iw = int(w);
            const CIPixel* r0 = v.data + std::ptrdiff_t(iw) * v.stride + iu;
            const CIPixel* r1 = r0 + v.stride;
            sum += load(lerp4(r0[0], r0[1], r1[0], r1[1], u - float(iu), w - float(iw)));
        }
    } else {
        for (int i = 0; i < n; ++i)
            sum += load(s.sample(px + i * dx, py + i * dy));
    }
    return sum * (1.0f / float(n));
}

void zoomRunTile(const CIKernelTile& t, const ZoomParams& p)
{
    const CISamplerView& s = t.sampler(0);
    forEachZoomPixel(t, p, [&](double px, double py, double ux, double uy, double) {
        return store(streak(s, px, py, ux * p.step, uy * p.step, p.runLength));
    });
}

void zoomCombineTile(const CIKernelTile& t, const ZoomParams& p)
{
    const CISamplerView& runs = t.sampler(0);
    const CISamplerView& picture = t.sampler(1);
    const double jump = p.step * p.runLength;
    forEachZoomPixel(t, p, [&](double px, double py, double ux, double uy, double dist) {
        if (p.sign < 0 || dist >= p.length)
            return store(streak(runs, px, py, ux * jump, uy * jump, p.runs));
        if (!(dist > 0.0))
            return picture.sample(px, py);
        const int n = int(std::ceil(dist)) + 1;
        const double step = dist / (n - 1);
        return store(streak(picture, px, py, ux * step, uy * step, n));
    });
}

// Streaks run towards the centre (away from it for negative amounts), and a point moving
// towards the centre never passes it on either axis: each side of the rectangle grows only
// in the streaks' direction, by at most their length.
QRectF zoomRegion(int index, const QRectF& r, const ZoomParams& p)
{
    const double g = p.length + 1;
    if (index == 1) { // the picture itself, read only near the centre
        const double nx = std::clamp(p.cx, r.left(), r.right()), ny = std::clamp(p.cy, r.top(), r.bottom());
        if (std::hypot(nx - p.cx, ny - p.cy) > g || p.sign < 0)
            return QRectF(r.x(), r.y(), 0, 0);
    }
    auto span = [&](double lo, double hi, double c) {
        if (p.sign > 0)
            return std::pair{c < lo ? std::max(lo - g, c - 1) : lo, c > hi ? std::min(hi + g, c + 1) : hi};
        return std::pair{c >= lo ? lo - g : lo, c <= hi ? hi + g : hi};
    };
    const auto [x0, x1] = span(r.left() - 1, r.right() + 1, p.cx);
    const auto [y0, y1] = span(r.top() - 1, r.bottom() + 1, p.cy);
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

// Both passes read by region: a render of a small part of a long zoom reads only the
// streaks towards the centre that it needs.
const CIKernel<ZoomParams> kZoomRun("zoomBlurRuns", zoomRunTile, zoomRegion);
const CIKernel<ZoomParams> kZoomCombine("zoomBlur", zoomCombineTile, zoomRegion);

} // namespace

CIImagePtr zoomBlur(const CIImagePtr& image, double cx, double cy, double amount)
{
    ZoomParams p;
    p.cx = std::clamp(cx, -1e9, 1e9);
    p.cy = std::clamp(cy, -1e9, 1e9);
    const double a = std::clamp(amount, -kMaxZoomAmount, kMaxZoomAmount);
    if (!(std::abs(a) > 0.0))
        return image;
    p.length = std::abs(a);
    p.sign = a < 0 ? -1.0 : 1.0;
    const int n = int(std::ceil(p.length)) + 1;
    p.runLength = int(std::ceil(std::sqrt(double(n))));
    p.runs = (n + p.runLength - 1) / p.runLength;
    p.step = p.length / (p.runLength * p.runs - 1);
    const QRectF e = image->extent();
    const QRectF extent = CIRectIsInfinite(e) ? e : e.adjusted(-p.length, -p.length, p.length, p.length);
    const CIImagePtr runs = kZoomRun.apply(extent, {CISampler(image)}, p);
    return kZoomCombine.apply(extent, {CISampler(runs), CISampler(image)}, p);
}

} // namespace imaging::blurs
