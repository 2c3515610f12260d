// The blurs over neighbourhoods: disc, 3 x 3 median, masked variable blur and noise
// reduction (the box and Gaussian blurs are the engine's, in Convolution.cpp).
#include "imaging/filters/BlurKernels.h"

#include "imaging/CIKernel.h"
#include "imaging/Convolution.h"
#include "imaging/filters/BlurStylizeSupport.h"
#include "imaging/filters/NeighbourhoodKernel.h"

#include <array>
#include <cstring>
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

// One output row of a disc: out[x] = norm * (the runs' sums hi[x] - lo[x] plus the partial
// taps' weighted pixels), four pixels at a time with their sums in registers. Built twice:
// for processors with fused multiply-add (chosen when the program loads) and for others.
__attribute__((target_clones("fma", "default")))
void discRow(const Lanes* const* his, const Lanes* const* los, std::size_t runs, const CIPixel* const* taps,
             const float* weights, std::size_t tapCount, int w, float norm, CIPixel* out)
{
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        Lanes s0{0, 0, 0, 0}, s1 = s0, s2 = s0, s3 = s0;
        for (std::size_t r = 0; r < runs; ++r) {
            const Lanes* hi = his[r] + x;
            const Lanes* lo = los[r] + x;
            s0 += hi[0] - lo[0];
            s1 += hi[1] - lo[1];
            s2 += hi[2] - lo[2];
            s3 += hi[3] - lo[3];
        }
        for (std::size_t k = 0; k < tapCount; ++k) {
            const CIPixel* p = taps[k] + x;
            const float weight = weights[k];
            s0 += load(p[0]) * weight;
            s1 += load(p[1]) * weight;
            s2 += load(p[2]) * weight;
            s3 += load(p[3]) * weight;
        }
        out[x] = store(s0 * norm);
        out[x + 1] = store(s1 * norm);
        out[x + 2] = store(s2 * norm);
        out[x + 3] = store(s3 * norm);
    }
    for (; x < w; ++x) {
        Lanes sum{0, 0, 0, 0};
        for (std::size_t r = 0; r < runs; ++r)
            sum += his[r][x] - los[r][x];
        for (std::size_t k = 0; k < tapCount; ++k)
            sum += load(taps[k][x]) * weights[k];
        out[x] = store(sum * norm);
    }
}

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
    // Per output row: the prefix rows of every run and the pixels of every partial tap.
    std::size_t runs = 0, taps = 0;
    for (const DiscTable::Row& row : d.rows) {
        runs += row.half >= 0;
        taps += row.partial.size();
    }
    Scratch<const Lanes*> his{runs}, los{runs};
    Scratch<const CIPixel*> tapRows{taps};
    Scratch<float> tapWeights{taps};
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        std::size_t run = 0, tap = 0;
        for (const DiscTable::Row& row : d.rows) {
            const Lanes* pr = prefix.data() + std::ptrdiff_t(y - t.rect.y0 + m + row.dy) * (cols + 1) + m;
            if (row.half >= 0) {
                his.data()[run] = pr + row.half + 1;
                los.data()[run++] = pr - row.half;
            }
            const CIPixel* in = t.inputRow(0, y + row.dy) + m;
            for (const auto& [dx, weight] : row.partial) {
                tapRows.data()[tap] = in + dx;
                tapWeights.data()[tap++] = weight;
            }
        }
        discRow(his.data(), los.data(), runs, tapRows.data(), tapWeights.data(), taps, w, d.norm, t.row(y));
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

// Blurs up to this deviation are made per tile, a few rows at a time, and only the levels
// those rows' mask values fall between: a smooth mask needs one or two of them each time.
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

    // Strips of a few rows each make only the levels their own mask values need.
    void render(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const override
    {
        constexpr int kStrip = 32;
        for (int y = rect.y0; y < rect.y1; y += kStrip) {
            const PixelRect strip{rect.x0, y, rect.x1, std::min(rect.y1, y + kStrip)};
            renderStrip(ctx, strip, dst + std::ptrdiff_t(y - rect.y0) * stride, stride);
        }
    }

private:
    void renderStrip(CIRenderContext& ctx, const PixelRect& rect, CIPixel* dst, std::ptrdiff_t stride) const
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
        if (!(p.level > 0.0f)) {
            std::copy_n(rows[1] + 1, w, out);
            continue;
        }
        int x = 0;
        // Four pixels at a time: the weights of their nine neighbours as vectors, one pixel
        // per lane.
        for (; x + 4 <= w; x += 4) {
            Lanes centreLuma;
            std::memcpy(&centreLuma, l + cols + x + 1, sizeof centreLuma);
            Lanes sums[4] = {}, totals{0, 0, 0, 0};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    Lanes lj;
                    std::memcpy(&lj, l + j * cols + x + i, sizeof lj);
                    const Lanes d = lj - centreLuma;
                    const Lanes a = 1.0f - (d < 0.0f ? -d : d) * inv;
                    const Lanes wgt = a > 0.0f ? a : Lanes{0, 0, 0, 0}; // at most 1 already
                    totals += wgt;
                    const CIPixel* q = rows[j] + x + i;
                    for (int k = 0; k < 4; ++k)
                        sums[k] += load(q[k]) * wgt[k];
                }
            for (int k = 0; k < 4; ++k)
                out[x + k] = store(sums[k] * (1.0f / totals[k])); // totals >= 1: the centre counts fully
        }
        for (; x < w; ++x) {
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
    // Per row, each column's three values first: the luma range and the box of a pixel are
    // then those of three columns.
    Scratch<float> columnLow{std::size_t(cols)}, columnHigh{std::size_t(cols)};
    Scratch<Lanes> columnSum{std::size_t(cols)};
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        const CIPixel* s[3] = {t.inputRow(0, y - 1), t.inputRow(0, y), t.inputRow(0, y + 1)};
        const float* l = lumas.data() + std::ptrdiff_t(y - t.rect.y0) * cols;
        float* lo = columnLow.data();
        float* hi = columnHigh.data();
        Lanes* sum = columnSum.data();
        for (int c = 0; c < cols; ++c) {
            const float a = l[c], b = l[cols + c], d = l[2 * cols + c];
            lo[c] = std::min(a, std::min(b, d));
            hi[c] = std::max(a, std::max(b, d));
            sum[c] = load(s[0][c]) + load(s[1][c]) + load(s[2][c]);
        }
        CIPixel* out = t.row(y);
        for (int x = 0; x < w; ++x) {
            const float low = std::min(lo[x], std::min(lo[x + 1], lo[x + 2]));
            const float high = std::max(hi[x], std::max(hi[x + 1], hi[x + 2]));
            const CIPixel c = s[1][x + 1];
            if (!(high - low > p.level)) {
                out[x] = c;
                continue;
            }
            const Lanes box = sum[x] + sum[x + 1] + sum[x + 2];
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

} // namespace imaging::blurs
