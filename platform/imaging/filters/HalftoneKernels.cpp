#include "imaging/filters/HalftoneKernels.h"

#include "imaging/CIKernel.h"
#include "imaging/filters/BlurStylizeSupport.h"

#include <numbers>

namespace imaging::halftone {

using namespace blurstylize;
using pixelmath::clamp01;

namespace {

// A screen in the form its kernels use: positions relative to the centre, rotated into
// the screen's frame and measured in periods.
struct Frame {
    double cx, cy, c, s, inv; // inv = 1 / width
    float edge;               // width of the soft edge, in periods
};

Frame frameOf(const Screen& sc, double extraAngle = 0.0)
{
    const double w = std::clamp(sc.width, 1.0, 1e6);
    const double a = std::clamp(sc.angle, -1e6, 1e6) + extraAngle;
    const double sharp = std::clamp(sc.sharpness, 0.0, 1.0);
    return {std::clamp(sc.cx, -1e12, 1e12), std::clamp(sc.cy, -1e12, 1e12), std::cos(a), std::sin(a), 1.0 / w,
            float((1.0 - sharp) * 0.5 + 0.5 / w)};
}

// Screen coordinates (in periods) of the pixel centre (x, y).
[[gnu::always_inline]] inline void toScreen(const Frame& f, double x, double y, double& u, double& v)
{
    const double dx = x - f.cx, dy = y - f.cy;
    u = (dx * f.c + dy * f.s) * f.inv;
    v = (-dx * f.s + dy * f.c) * f.inv;
}

// Screen coordinates along one output row: those of its first pixel, reduced to one
// period, and the step per pixel. Walking a row by steps keeps every value small, so
// the fast fraction below applies.
struct RowCoords {
    float u0, v0, du, dv;
    float u(int i) const { return u0 + float(i) * du; }
    float v(int i) const { return v0 + float(i) * dv; }
};

RowCoords rowOf(const Frame& f, int x0, int y)
{
    double u, v;
    toScreen(f, x0 + 0.5, y + 0.5, u, v);
    return {float(u - std::floor(u)), float(v - std::floor(v)), float(f.c * f.inv), float(-f.s * f.inv)};
}

// The fraction of x for |x| < 2^31 without a library call.
inline float fractSmall(float x)
{
    const float t = float(int(x));
    return x - (t > x ? t - 1.0f : t);
}

inline float fract(double v)
{
    return float(v - std::floor(v));
}

// The share of a box of width e centred on x that lies in [-a, a].
inline float overlap(float x, float a, float e)
{
    return std::max(0.0f, std::min(x + 0.5f * e, a) - std::max(x - 0.5f * e, -a)) / e;
}

// A line of darkness d in each period: ink over |f - 0.5| < d / 2, box-filtered over the
// soft edge (the neighbouring periods' lines included), so the ink's mean is d exactly and
// d = 0 or 1 gives paper or ink throughout.
inline float lineInk(float f, float darkness, float edge)
{
    const float a = 0.5f * clamp01(darkness), x = f - 0.5f;
    return std::min(1.0f, overlap(x, a, edge) + overlap(x - 1.0f, a, edge) + overlap(x + 1.0f, a, edge));
}

// A disc of radius rho at squared distance r2, soft over `edge`; a disc smaller than its
// edge fades with its size, so that no dot is left where there is no ink. Only positions
// on the soft edge need the distance itself.
[[gnu::always_inline]] inline float discCover(float r2, float rho, float edge)
{
    const float size = clamp01(2.0f * rho / edge);
    const float outer = rho + 0.5f * edge, inner = rho - 0.5f * edge;
    if (r2 >= outer * outer)
        return 0.0f;
    if (inner > 0.0f && r2 <= inner * inner)
        return size;
    return clamp01((rho - std::sqrt(r2)) / edge + 0.5f) * size;
}

// A round dot of darkness d in a cell (f, g in -0.5 ... 0.5): black dots whose area is d
// up to the point where dots touch, then white dots at the cell corners of area 1 - d.
[[gnu::always_inline]] inline float dotInk(float f, float g, float darkness, float edge)
{
    constexpr float pi = std::numbers::pi_v<float>;
    const float d = clamp01(darkness);
    if (d <= pi / 4.0f)
        return discCover(f * f + g * g, std::sqrt(d / pi), edge);
    const float cf = 0.5f - std::fabs(f), cg = 0.5f - std::fabs(g);
    return 1.0f - discCover(cf * cf + cg * cg, std::sqrt((1.0f - d) / pi), edge);
}

[[gnu::always_inline]] inline float dotAt(const RowCoords& r, int i, float darkness, float edge)
{
    return dotInk(fractSmall(r.u(i) + 0.5f) - 0.5f, fractSmall(r.v(i) + 0.5f) - 0.5f, darkness, edge);
}

// Grey output of a paper value v (1 white) for the pixel c.
inline CIPixel grey(float paper, const CIPixel& c)
{
    const float v = paper * c.a;
    return CIPixel{v, v, v, c.a};
}

// paperOf(i, luma) for each pixel of the span.
template <class PaperOf>
void screenSpan(const CIColorSpan& s, PaperOf&& paperOf)
{
    for (int i = 0; i < s.count; ++i) {
        const CIPixel c = s.in[0][i];
        s.out[i] = grey(paperOf(i, clamp01(straightLuma(c))), c);
    }
}

struct Frames {
    Frame a, b;
};

const CIColorKernel<Frames> kDot("dotScreen", [](const CIColorSpan& s, const Frames& f) {
    const RowCoords r = rowOf(f.a, s.x, s.y);
    screenSpan(s, [&](int i, float l) { return 1.0f - dotAt(r, i, 1.0f - l, f.a.edge); });
});

const CIColorKernel<Frames> kLine("lineScreen", [](const CIColorSpan& s, const Frames& f) {
    const RowCoords r = rowOf(f.a, s.x, s.y);
    screenSpan(s, [&](int i, float l) { return 1.0f - lineInk(fractSmall(r.v(i)), 1.0f - l, f.a.edge); });
});

// Two line screens at right angles, each for the darkness 1 - sqrt(L), so the paper left
// is L as with the other screens.
const CIColorKernel<Frames> kHatched("hatchedScreen", [](const CIColorSpan& s, const Frames& f) {
    const RowCoords ra = rowOf(f.a, s.x, s.y), rb = rowOf(f.b, s.x, s.y);
    screenSpan(s, [&](int i, float l) {
        const float t = 1.0f - std::sqrt(l);
        return (1.0f - lineInk(fractSmall(ra.v(i)), t, f.a.edge)) * (1.0f - lineInk(fractSmall(rb.v(i)), t, f.b.edge));
    });
});

const CIColorKernel<Frames> kCircular("circularScreen", [](const CIColorSpan& s, const Frames& f) {
    const double y = s.y + 0.5;
    screenSpan(s, [&](int i, float l) {
        const double dx = s.x + i + 0.5 - f.a.cx, dy = y - f.a.cy;
        return 1.0f - lineInk(fract(std::sqrt(dx * dx + dy * dy) * f.a.inv), 1.0f - l, f.a.edge);
    });
});

struct CmykParams {
    Frame c, m, y, k;
    float gcr, ucr;
};

// ---- four pixels at a time: the same dot ink with one value per lane

using V = imaging::Lanes;
using VMask = int __attribute__((vector_size(16)));

[[gnu::always_inline]] inline V splat(float v)
{
    return V{v, v, v, v};
}
[[gnu::always_inline]] inline V select(VMask m, V a, V b) // m ? a : b
{
    return m ? a : b;
}
[[gnu::always_inline]] inline V clampV(V x)
{
    return select(x > 0.0f, select(x < 1.0f, x, splat(1.0f)), splat(0.0f)); // NaN gives 0
}
[[gnu::always_inline]] inline V sqrtV(V x)
{
#if defined(__SSE__)
    return __builtin_ia32_sqrtps(x);
#else
    return V{std::sqrt(x[0]), std::sqrt(x[1]), std::sqrt(x[2]), std::sqrt(x[3])};
#endif
}
// The fraction of x for |x| < 2^31, as fractSmall.
[[gnu::always_inline]] inline V fractV(V x)
{
    const V t = __builtin_convertvector(__builtin_convertvector(x, VMask), V);
    return x - select(t > x, t - 1.0f, t);
}
[[gnu::always_inline]] inline V discCoverV(V r2, V rho, float edge)
{
    const V size = clampV(rho * (2.0f / edge));
    return clampV((rho - sqrtV(r2)) / edge + 0.5f) * size;
}
[[gnu::always_inline]] inline V dotInkV(V f, V g, V darkness, float edge)
{
    constexpr float pi = std::numbers::pi_v<float>;
    const V d = clampV(darkness);
    const V dots = discCoverV(f * f + g * g, sqrtV(d * (1.0f / pi)), edge);
    const V cf = 0.5f - select(f < 0.0f, -f, f), cg = 0.5f - select(g < 0.0f, -g, g);
    const V holes = 1.0f - discCoverV(cf * cf + cg * cg, sqrtV((1.0f - d) * (1.0f / pi)), edge);
    return select(d <= pi / 4.0f, dots, holes);
}
[[gnu::always_inline]] inline V dotAtV(const RowCoords& r, V i, V darkness, float edge)
{
    return dotInkV(fractV(r.u0 + i * r.du + 0.5f) - 0.5f, fractV(r.v0 + i * r.dv + 0.5f) - 0.5f, darkness, edge);
}

// Separation from the straight colour: k = gcr * min(c, m, y), ink minus ucr * k; each ink
// is a dot screen at its own angle, combined subtractively over white paper. Four pixels
// are worked at once, one per lane.
const CIColorKernel<CmykParams> kCmyk("cmykHalftone", [](const CIColorSpan& s, const CmykParams& p) {
    const RowCoords rc = rowOf(p.c, s.x, s.y), rm = rowOf(p.m, s.x, s.y), ry = rowOf(p.y, s.x, s.y),
                    rk = rowOf(p.k, s.x, s.y);
    int i = 0;
    for (; i + 4 <= s.count; i += 4) {
        const CIPixel* q = s.in[0] + i;
        const V a{q[0].a, q[1].a, q[2].a, q[3].a};
        const V inv = select(a > 0.0f, 1.0f / select(a > 0.0f, a, splat(1.0f)), splat(0.0f));
        const V c = clampV(1.0f - V{q[0].r, q[1].r, q[2].r, q[3].r} * inv);
        const V m = clampV(1.0f - V{q[0].g, q[1].g, q[2].g, q[3].g} * inv);
        const V ye = clampV(1.0f - V{q[0].b, q[1].b, q[2].b, q[3].b} * inv);
        const V lowest = select(c < m, c, m);
        const V k = clampV(p.gcr * select(lowest < ye, lowest, ye));
        const V index{float(i), float(i + 1), float(i + 2), float(i + 3)};
        const V ic = dotAtV(rc, index, clampV(c - p.ucr * k), p.c.edge);
        const V im = dotAtV(rm, index, clampV(m - p.ucr * k), p.m.edge);
        const V iy = dotAtV(ry, index, clampV(ye - p.ucr * k), p.y.edge);
        const V white = (1.0f - dotAtV(rk, index, k, p.k.edge)) * a;
        const V r = (1.0f - ic) * white, g = (1.0f - im) * white, b = (1.0f - iy) * white;
        for (int j = 0; j < 4; ++j)
            s.out[i + j] = CIPixel{r[j], g[j], b[j], a[j]};
    }
    for (; i < s.count; ++i) {
        const CIPixel u = unpremultiplied(s.in[0][i]);
        const float c = clamp01(1.0f - u.r), m = clamp01(1.0f - u.g), ye = clamp01(1.0f - u.b);
        const float k = clamp01(p.gcr * std::min(c, std::min(m, ye)));
        const float ic = dotAt(rc, i, clamp01(c - p.ucr * k), p.c.edge);
        const float im = dotAt(rm, i, clamp01(m - p.ucr * k), p.m.edge);
        const float iy = dotAt(ry, i, clamp01(ye - p.ucr * k), p.y.edge);
        const float ik = dotAt(rk, i, k, p.k.edge);
        const float white = 1.0f - ik;
        s.out[i] = CIPixel{(1.0f - ic) * white * u.a, (1.0f - im) * white * u.a, (1.0f - iy) * white * u.a, u.a};
    }
});

} // namespace

CIImagePtr dotScreen(const CIImagePtr& image, const Screen& sc)
{
    return kDot.apply(image->extent(), {image}, Frames{frameOf(sc), frameOf(sc)});
}

CIImagePtr lineScreen(const CIImagePtr& image, const Screen& sc)
{
    return kLine.apply(image->extent(), {image}, Frames{frameOf(sc), frameOf(sc)});
}

CIImagePtr hatchedScreen(const CIImagePtr& image, const Screen& sc)
{
    return kHatched.apply(image->extent(), {image}, Frames{frameOf(sc), frameOf(sc, std::numbers::pi / 2)});
}

CIImagePtr circularScreen(const CIImagePtr& image, const Screen& sc)
{
    return kCircular.apply(image->extent(), {image}, Frames{frameOf(sc), frameOf(sc)});
}

CIImagePtr cmykHalftone(const CIImagePtr& image, const Screen& sc, double gcr, double ucr)
{
    constexpr double degree = std::numbers::pi / 180.0;
    const CmykParams p{frameOf(sc, 15 * degree), frameOf(sc, 75 * degree), frameOf(sc, 0), frameOf(sc, 45 * degree),
                       toFloat(gcr), toFloat(ucr)};
    return kCmyk.apply(image->extent(), {image}, p);
}

} // namespace imaging::halftone
