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

// Separation from the straight colour: k = gcr * min(c, m, y), ink minus ucr * k; each ink
// is a dot screen at its own angle, combined subtractively over white paper.
const CIColorKernel<CmykParams> kCmyk("cmykHalftone", [](const CIColorSpan& s, const CmykParams& p) {
    const RowCoords rc = rowOf(p.c, s.x, s.y), rm = rowOf(p.m, s.x, s.y), ry = rowOf(p.y, s.x, s.y),
                    rk = rowOf(p.k, s.x, s.y);
    for (int i = 0; i < s.count; ++i) {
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
