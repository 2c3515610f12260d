#include "imaging/filters/LanczosScale.h"

#include "imaging/CIKernel.h"

#include <cmath>
#include <numbers>

namespace imaging {

double lanczos3(double x)
{
    x = std::fabs(x);
    if (x < 1e-9)
        return 1.0;
    if (!(x < 3.0))
        return 0.0;
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

namespace {

struct LanczosParams {
    double sx = 1, sy = 1;
};

// The taps of one axis for a run of output pixels: for output pixel i, count[i] weights
// starting at weights[start[i]], applied to source pixels first[i], first[i] + 1, ...
struct AxisTaps {
    Scratch<int> first, count, start;
    Scratch<float> weights;
};

// Above this many taps the sum of the weights is the integral of the window instead of
// the sum itself (they agree to rounding for such fine steps).
constexpr double kMaxSummedTaps = 8192;

double windowIntegral()
{
    static const double integral = [] {
        double sum = 0;
        const int n = 60000;
        for (int i = 0; i < n; ++i)
            sum += lanczos3(-3.0 + 6.0 * (i + 0.5) / n);
        return sum * 6.0 / n;
    }();
    return integral;
}

// The taps for output pixels [o0, o1) at scale s, reading source pixels [lo, hi).
AxisTaps axisTaps(int o0, int o1, double s, int lo, int hi)
{
    const double k = std::min(s, 1.0), support = 3.0 / k;
    const int n = o1 - o0;
    AxisTaps t{Scratch<int>(std::size_t(n)), Scratch<int>(std::size_t(n)), Scratch<int>(std::size_t(n)), {}};
    // Weights kept per pixel: at most the taps inside [lo, hi).
    const double perPixel = std::min(2.0 * support + 2.0, double(std::max(hi - lo, 0)));
    t.weights = Scratch<float>(std::size_t(std::max(1.0, perPixel * n)));
    // The normalised weights of a whole window depend only on where its first tap lies
    // relative to the sample (at common scales such as 1/2 that is the same for every
    // pixel), so the last window is kept and reused while that offset repeats exactly.
    const std::size_t windowTaps = std::size_t(std::min(2.0 * support + 2.0, kMaxSummedTaps + 1.0));
    Scratch<double> window(windowTaps);
    double windowPhase = NAN;
    double windowCount = 0;
    std::size_t used = 0;
    for (int i = 0; i < n; ++i) {
        const double u = (o0 + i + 0.5) / s;
        const double firstAll = std::floor(u - 0.5 - support) + 1.0, lastAll = std::ceil(u - 0.5 + support) - 1.0;
        const double countAll = lastAll - firstAll + 1.0;
        const double first = std::max(firstAll, double(lo)), last = std::min(lastAll, double(hi - 1));
        t.first.data()[i] = int(std::clamp(first, double(lo), double(hi)));
        t.start.data()[i] = int(used);
        t.count.data()[i] = 0;
        if (!(last >= first))
            continue;
        const double phase = firstAll + 0.5 - u; // the first tap's offset from the sample
        if (countAll <= kMaxSummedTaps) {
            if (!(phase == windowPhase && countAll == windowCount)) {
                double sum = 0.0;
                for (std::size_t j = 0; j < std::size_t(countAll); ++j)
                    sum += window.data()[j] = lanczos3((phase + double(j)) * k);
                for (std::size_t j = 0; j < std::size_t(countAll); ++j)
                    window.data()[j] = sum != 0.0 ? window.data()[j] / sum : 0.0;
                windowPhase = phase;
                windowCount = countAll;
            }
            const double* w = window.data() + std::size_t(first - firstAll);
            for (double j = first; j <= last; j += 1.0)
                t.weights.data()[used++] = float(*w++);
        } else {
            const double sum = windowIntegral() / k;
            for (double j = first; j <= last; j += 1.0)
                t.weights.data()[used++] = float(lanczos3((j + 0.5 - u) * k) / sum);
        }
        t.count.data()[i] = int(last - first + 1.0);
    }
    return t;
}

using Lanes = float __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Lanes load(const CIPixel& p)
{
    Lanes v;
    __builtin_memcpy(&v, &p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store(CIPixel& p, Lanes v)
{
    __builtin_memcpy(static_cast<void*>(&p), &v, sizeof v);
}

void lanczosTile(const CIKernelTile& t, const LanczosParams& p)
{
    const PixelView& v = t.sampler(0).pixels();
    const int w = t.rect.width();
    auto clear = [&] {
        for (int y = t.rect.y0; y < t.rect.y1; ++y)
            std::fill_n(t.row(y), w, CIPixel{});
    };
    if (v.rect.isEmpty() || !v.data) {
        clear();
        return;
    }
    const AxisTaps cols = axisTaps(t.rect.x0, t.rect.x1, p.sx, v.rect.x0, v.rect.x1);
    const AxisTaps rows = axisTaps(t.rect.y0, t.rect.y1, p.sy, v.rect.y0, v.rect.y1);
    // The source rows the vertical pass reads.
    int rowLo = v.rect.y1, rowHi = v.rect.y0;
    for (int i = 0; i < t.rect.height(); ++i)
        if (rows.count.data()[i] > 0) {
            rowLo = std::min(rowLo, rows.first.data()[i]);
            rowHi = std::max(rowHi, rows.first.data()[i] + rows.count.data()[i]);
        }
    if (rowHi <= rowLo) {
        clear();
        return;
    }
    // Horizontal pass: each source row read, at the tile's output columns.
    Scratch<CIPixel> across(std::size_t(rowHi - rowLo) * std::size_t(w));
    for (int r = rowLo; r < rowHi; ++r) {
        const CIPixel* src = v.row(r);
        CIPixel* dst = across.data() + std::ptrdiff_t(r - rowLo) * w;
        for (int i = 0; i < w; ++i) {
            const CIPixel* s = src + (cols.first.data()[i] - v.rect.x0);
            const float* wt = cols.weights.data() + cols.start.data()[i];
            const int n = cols.count.data()[i];
            // Four sums, so that each add need not wait for the one before.
            Lanes a0{0, 0, 0, 0}, a1 = a0, a2 = a0, a3 = a0;
            int k = 0;
            for (; k + 4 <= n; k += 4) {
                a0 += wt[k] * load(s[k]);
                a1 += wt[k + 1] * load(s[k + 1]);
                a2 += wt[k + 2] * load(s[k + 2]);
                a3 += wt[k + 3] * load(s[k + 3]);
            }
            for (; k < n; ++k)
                a0 += wt[k] * load(s[k]);
            store(dst[i], (a0 + a1) + (a2 + a3));
        }
    }
    // Vertical pass, a whole output row at a time.
    for (int y = t.rect.y0; y < t.rect.y1; ++y) {
        const int i = y - t.rect.y0;
        CIPixel* out = t.row(y);
        std::fill_n(out, w, CIPixel{});
        const int n = rows.count.data()[i];
        const float* wt = rows.weights.data() + rows.start.data()[i];
        auto rowOf = [&](int k) { return across.data() + std::ptrdiff_t(rows.first.data()[i] + k - rowLo) * w; };
        int k = 0;
        for (; k + 4 <= n; k += 4) { // four source rows at a time into the output row
            const CIPixel *r0 = rowOf(k), *r1 = rowOf(k + 1), *r2 = rowOf(k + 2), *r3 = rowOf(k + 3);
            const float w0 = wt[k], w1 = wt[k + 1], w2 = wt[k + 2], w3 = wt[k + 3];
            for (int x = 0; x < w; ++x)
                store(out[x], load(out[x]) + ((w0 * load(r0[x]) + w1 * load(r1[x])) + (w2 * load(r2[x]) + w3 * load(r3[x]))));
        }
        for (; k < n; ++k) {
            const CIPixel* r0 = rowOf(k);
            const float w0 = wt[k];
            for (int x = 0; x < w; ++x)
                store(out[x], load(out[x]) + w0 * load(r0[x]));
        }
    }
}

QRectF lanczosRegion(int, const QRectF& d, const LanczosParams& p)
{
    const double rx = 3.0 / std::min(p.sx, 1.0), ry = 3.0 / std::min(p.sy, 1.0);
    return QRectF(d.x() / p.sx - rx, d.y() / p.sy - ry, d.width() / p.sx + 2 * rx, d.height() / p.sy + 2 * ry);
}

const CIKernel<LanczosParams> kLanczos("lanczosScale", lanczosTile, lanczosRegion);

} // namespace

CIImagePtr lanczosScale(const CIImagePtr& input, double sx, double sy)
{
    if (!(sx > 0.0) || !(sy > 0.0) || !std::isfinite(sx) || !std::isfinite(sy))
        return CIImage::emptyImage();
    if (sx == 1.0 && sy == 1.0)
        return input; // every weight but the centre tap's is 0
    const QRectF e = input->extent();
    if (CIRectIsEmpty(e))
        return CIImage::emptyImage();
    QRectF extent = CIRectInfinite();
    if (!CIRectIsInfinite(e)) {
        const double x0 = std::floor(e.x() * sx), y0 = std::floor(e.y() * sy);
        const double x1 = std::ceil((e.x() + e.width()) * sx), y1 = std::ceil((e.y() + e.height()) * sy);
        extent = QRectF(x0, y0, x1 - x0, y1 - y0);
        if (!CIRectIsFinite(extent))
            return CIImage::emptyImage();
    }
    return kLanczos.apply(extent, {CISampler(input)}, LanczosParams{sx, sy});
}

} // namespace imaging
