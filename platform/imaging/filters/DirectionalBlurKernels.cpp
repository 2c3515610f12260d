// The directional blurs: motion (a Gaussian along a line, in stages) and zoom (streaks
// along the rays to a centre, in two passes).
#include "imaging/filters/BlurKernels.h"

#include "imaging/CIKernel.h"
#include "imaging/filters/BlurStylizeSupport.h"

#include <vector>

namespace imaging::blurs {

using namespace blurstylize;

// ---------------------------------------------------------------- motion

namespace {

constexpr int kMaxMotionHalf = 32; // taps -32 ... 32
constexpr int kCachedMotionMargin = 48; // stages reaching further read their input whole
// Taps reach 3 deviations each way (99.7 % of the weight; the rest is normalised away).
constexpr double kMotionReach = 3.0;

// out[x] = sum over taps t of weights[t] * rows[t][x], four pixels at a time sharing each
// tap's pointer and weight, every sum taken in tap order.
[[gnu::always_inline]] inline void sumTapsInRegisters(
    const CIPixel* const* rows, const Lanes* weights, std::size_t n, int w, CIPixel* out)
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

// The sums of tiles that lie wholly inside the input. Built twice: for processors with fused
// multiply-add (chosen when the program loads) and for every other x86-64 processor.
__attribute__((target_clones("fma", "default")))
void sumTaps(const CIPixel* const* rows, const Lanes* weights, std::size_t n, int w, CIPixel* out)
{
    sumTapsInRegisters(rows, weights, n, w, out);
}

// The same sums for the inner part of a tile at the input's edge, with the arithmetic of
// the tap-by-tap sums beside it (no fused multiply-add), so that a pixel's value does not
// depend on which way it was summed.
void sumTapsAtEdge(const CIPixel* const* rows, const Lanes* weights, std::size_t n, int w, CIPixel* out)
{
    sumTapsInRegisters(rows, weights, n, w, out);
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
        // At the input's edge: the columns whose every tap lies inside are summed in
        // registers; the others tap by tap, skipping the taps that fall outside.
        const std::size_t n = m_taps.size();
        Scratch<const CIPixel*> rows{n};
        Scratch<Lanes> weights{n};
        int inner0 = rect.x0, inner1 = rect.x1;
        for (std::size_t t = 0; t < n; ++t) {
            const float k = m_taps[t].weight;
            weights.data()[t] = Lanes{k, k, k, k};
            inner0 = std::max(inner0, src.x0 - m_taps[t].dx);
            inner1 = std::min(inner1, src.x1 - m_taps[t].dx);
        }
        Scratch<Lanes> sums{std::size_t(w)};
        Lanes* sum = sums.data();
        for (int y = rect.y0; y < rect.y1; ++y) {
            CIPixel* out = dst + std::ptrdiff_t(y - rect.y0) * stride;
            bool rowsInside = view.view.data != nullptr && inner0 < inner1;
            for (std::size_t t = 0; t < n && rowsInside; ++t) {
                const int sy = y + m_taps[t].dy;
                rowsInside = sy >= src.y0 && sy < src.y1;
            }
            // The columns [a, b) are summed in registers; the rest tap by tap.
            const int a = rowsInside ? inner0 : rect.x1, b = rowsInside ? inner1 : rect.x1;
            if (rowsInside) {
                for (std::size_t t = 0; t < n; ++t)
                    rows.data()[t] = view.view.row(y + m_taps[t].dy) + (a + m_taps[t].dx - view.view.rect.x0);
                sumTapsAtEdge(rows.data(), weights.data(), n, b - a, out + (a - rect.x0));
            }
            const auto sumTapByTap = [&](int c0, int c1) {
                if (c0 >= c1)
                    return;
                std::fill_n(sum + (c0 - rect.x0), c1 - c0, Lanes{0, 0, 0, 0});
                for (const Tap& tap : m_taps) {
                    const int sy = y + tap.dy;
                    if (!view.view.data || sy < src.y0 || sy >= src.y1)
                        continue;
                    // The columns whose source pixel x + dx lies inside the input.
                    const int x0 = std::max(c0, src.x0 - tap.dx), x1 = std::min(c1, src.x1 - tap.dx);
                    if (x0 >= x1)
                        continue;
                    const CIPixel* in = view.view.row(sy) + (x0 + tap.dx - view.view.rect.x0);
                    Lanes* acc = sum + (x0 - rect.x0);
                    for (int i = 0; i < x1 - x0; ++i)
                        acc[i] += load(in[i]) * tap.weight;
                }
                for (int x = c0; x < c1; ++x)
                    out[x - rect.x0] = store(sum[x - rect.x0]);
            };
            sumTapByTap(rect.x0, a);
            sumTapByTap(b, rect.x1);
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
[[gnu::always_inline]] inline Lanes streak(const CISamplerView& s, double px, double py, double dx, double dy, int n)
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
            const float fx = u - float(iu), fy = w - float(iw);
            const Lanes a = load(r0[0]), b = load(r0[1]), c = load(r1[0]), d = load(r1[1]);
            const Lanes top = a + (b - a) * fx;
            sum += top + (c + (d - c) * fx - top) * fy;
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
