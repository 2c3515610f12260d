// Benchmarks of the image-filter engine at three picture sizes: an identity render, the
// colour-matched conversion into the working space and back, a 30-degree bilinear
// rotation and source-over compositing.
//
// Built with LUMITROPE_WITH_VIPS, the same run also times the equivalent libvips
// pipelines on the same pictures and ends with a table of our time / libvips time; with
// LUMITROPE_WITH_OPENCV as well, OpenCV's 8-bit Gaussian and median join the table.
// The Gaussian blur (radius 10 and 50) and the 3 x 3 median run at 4000 x 3000 only.
// libvips (GLib) before Qt: GLib's headers use names that Qt defines as macros (signals).
#ifdef LUMITROPE_WITH_VIPS
#include <vips/vips.h>
#endif

#ifdef LUMITROPE_WITH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"
#include "imaging/CIKernel.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QTransform>

#include <cmath>

#include <cstdio>
#include <map>
#include <string>

namespace {

// A photo-like opaque picture (smooth gradients with fine detail) and a foreground with
// an alpha ramp, both 8-bit premultiplied RGBA.
QImage makePicture(int w, int h, bool translucent)
{
    // The bytes lie in the order R, G, B, A on any machine, which lets the loop write them by
    // index and lets libvips and OpenCV read the same memory as four 8-bit channels.
    QImage img(w, h, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h; ++y) {
        uchar* p = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // At w = 1000 the alpha is 0 at x = 0, 127 at x = 500 and 254 at x = 999; the ramp
            // never quite reaches 255.
            const int a = translucent ? (x * 255 / w) : 255;
            const int r = (x * 7 + y * 3) & 255, g = (x ^ y) & 255, b = (x * y / 97) & 255;
            // Scaling by a / 255 keeps each colour at or below its alpha, as premultiplied pixels
            // require: r = 200 with a = 127 is stored as 99. For the opaque picture a is 255 and
            // the value is unchanged.
            p[4 * x + 0] = uchar(r * a / 255);
            p[4 * x + 1] = uchar(g * a / 255);
            p[4 * x + 2] = uchar(b * a / 255);
            p[4 * x + 3] = uchar(a);
        }
    }
    return img;
}

struct Pictures {
    QImage background, foreground;
};

// Makes both pictures of a size on the first request and returns the same ones afterwards. The
// benchmarks call it before their timing loop, so the making is not timed, and our engine and its
// peers work on identical bytes.
const Pictures& pictures(int w, int h)
{
    // Map nodes do not move when other sizes are added, so returned references stay valid. The
    // pictures live until the program exits, which the libvips and OpenCV wrappers rely on because
    // they borrow the pixels. There is no lock: calls must come from one thread at a time.
    static std::map<std::pair<int, int>, Pictures> cache;
    auto it = cache.find({w, h});
    if (it == cache.end())
        it = cache.emplace(std::make_pair(w, h), Pictures{makePicture(w, h, false), makePicture(w, h, true)}).first;
    return it->second;
}

// Returns each pixel as it came, so rendering it costs little beyond the colour conversions on
// either side.
void passThrough(const CIColorSpan& s, const CINoParams&)
{
    forEachPixel(s, [](CIPixel p) { return p; });
}
const CIColorKernel<> kPassThrough("passThrough", passThrough);

QTransform rotationAboutCentre(int w, int h)
{
    QTransform t;
    // Qt applies the last call first: a point is moved so that the centre becomes the origin,
    // turned, then moved back. The centre therefore maps to itself; at 1000 x 750 that is (500,
    // 375).
    t.translate(w / 2.0, h / 2.0).rotate(30).translate(-w / 2.0, -h / 2.0);
    return t;
}

// ---- ours ----

void ourIdentity(benchmark::State& state)
{
    const Pictures& p = pictures(int(state.range(0)), int(state.range(1)));
    CIContext ctx;
    for (auto _ : state) {
        // The engine image is made anew inside the loop, so no iteration starts from one that an
        // earlier iteration has already rendered.
        const CIImagePtr image = CIImage::imageWithQImage(p.background);
        benchmark::DoNotOptimize(ctx.render(image, image->extent()));
    }
}

// The difference from ourIdentity is the kernel between source and result. The counterpart is
// vipsColorConversion, which goes to linear light and back explicitly.
void ourColorConversion(benchmark::State& state)
{
    const Pictures& p = pictures(int(state.range(0)), int(state.range(1)));
    CIContext ctx;
    for (auto _ : state) {
        const CIImagePtr image = CIImage::imageWithQImage(p.background);
        benchmark::DoNotOptimize(ctx.render(kPassThrough.apply(image->extent(), {image}), image->extent()));
    }
}

void ourRotate(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const Pictures& p = pictures(w, h);
    CIContext ctx;
    for (auto _ : state) {
        const CIImagePtr image = CIImage::imageWithQImage(p.background);
        // The result is cut to the unrotated rectangle, so the turned corners that fall outside
        // cost nothing. The libvips rotation limits its output area in the same way, which keeps
        // the pixel counts equal.
        benchmark::DoNotOptimize(ctx.render(image->imageByApplyingTransform(rotationAboutCentre(w, h)), image->extent()));
    }
}

void ourSourceOver(benchmark::State& state)
{
    const Pictures& p = pictures(int(state.range(0)), int(state.range(1)));
    CIContext ctx;
    // The filter is created once and only its inputs change, so looking it up by name is not part
    // of the time.
    auto filter = CIFilter::filterWithName(QStringLiteral("CISourceOverCompositing"));
    for (auto _ : state) {
        filter->setValue(kCIInputImageKey, QVariant::fromValue(CIImage::imageWithQImage(p.foreground)));
        filter->setValue(kCIInputBackgroundImageKey, QVariant::fromValue(CIImage::imageWithQImage(p.background)));
        const CIImagePtr out = filter->outputImage();
        benchmark::DoNotOptimize(ctx.render(out, out->extent()));
    }
}

// The blur and the median over the picture's own rectangle (a blur's extent is larger).
void ourFilter(benchmark::State& state, const char* name, double radius)
{
    const Pictures& p = pictures(int(state.range(0)), int(state.range(1)));
    CIContext ctx;
    auto filter = CIFilter::filterWithName(QLatin1String(name));
    QImage out(p.background.size(), QImage::Format_RGBA8888_Premultiplied);
    for (auto _ : state) {
        const CIImagePtr image = CIImage::imageWithQImage(p.background);
        filter->setValue(kCIInputImageKey, QVariant::fromValue(image));
        // A radius of 0 means that the filter is given none; the median passes 0 and the key is
        // left untouched.
        if (radius > 0)
            filter->setValue(QStringLiteral("inputRadius"), radius);
        // Rendering over the input's extent rather than the filter's own keeps the output at w x
        // h, the size of `out` and of the pictures the peers produce.
        ctx.render(filter->outputImage(), image->extent(), out);
        benchmark::DoNotOptimize(out.constBits());
    }
}

void ourGaussian10(benchmark::State& state)
{
    ourFilter(state, "CIGaussianBlur", 10);
}

void ourGaussian50(benchmark::State& state)
{
    ourFilter(state, "CIGaussianBlur", 50);
}

void ourMedian(benchmark::State& state)
{
    ourFilter(state, "CIMedianFilter", 0);
}

#ifdef LUMITROPE_WITH_OPENCV

// ---- OpenCV on the 8-bit values (its fastest path, no colour handling) ----

void cvGaussian(benchmark::State& state, double sigma)
{
    const Pictures& p = pictures(int(state.range(0)), int(state.range(1)));
    // The matrix is only a header over the picture's bytes, with the row stride passed along. The
    // const_cast is there because the constructor takes a mutable pointer; the matrix is used
    // solely as a source.
    const cv::Mat in(p.background.height(), p.background.width(), CV_8UC4, const_cast<uchar*>(p.background.constBits()),
                     std::size_t(p.background.bytesPerLine()));
    cv::Mat out;
    for (auto _ : state) {
        // The empty size makes OpenCV derive the kernel size from sigma. `out` is allocated by the
        // first call and reused by the later ones, because its size and type stay the same.
        cv::GaussianBlur(in, out, cv::Size(0, 0), sigma);
        benchmark::DoNotOptimize(out.data);
    }
}

void cvGaussian10(benchmark::State& state)
{
    cvGaussian(state, 10);
}

void cvGaussian50(benchmark::State& state)
{
    cvGaussian(state, 50);
}

void cvMedian(benchmark::State& state)
{
    const Pictures& p = pictures(int(state.range(0)), int(state.range(1)));
    const cv::Mat in(p.background.height(), p.background.width(), CV_8UC4, const_cast<uchar*>(p.background.constBits()),
                     std::size_t(p.background.bytesPerLine()));
    cv::Mat out;
    for (auto _ : state) {
        // The 3 is the side of the window in pixels, not a radius, matching the 3 x 3 median of
        // the other two engines.
        cv::medianBlur(in, out, 3);
        benchmark::DoNotOptimize(out.data);
    }
}

#endif

#ifdef LUMITROPE_WITH_VIPS

// ---- libvips, the same pictures and equivalent work ----

// The picture's bytes as an sRGB image with alpha (no copy).
VipsImage* wrap(const QImage& img)
{
    // libvips neither copies nor owns this memory, so the picture must outlive every image derived
    // from it. It also expects rows without gaps, which holds here because four bytes per pixel
    // always fill Qt's 32-bit row alignment.
    VipsImage* raw = vips_image_new_from_memory(img.constBits(), size_t(img.sizeInBytes()), img.width(), img.height(),
                                                4, VIPS_FORMAT_UCHAR);
    VipsImage* srgb = nullptr;
    // The copy duplicates the image header, not the pixels, and labels the values as sRGB so that
    // later conversions start from a stated colour space.
    vips_copy(raw, &srgb, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
    // The copy holds its own reference to its source, so dropping ours leaves it valid. The caller
    // owns the returned image and must unref it.
    g_object_unref(raw);
    return srgb;
}

void render(VipsImage* image)
{
    size_t size = 0;
    // libvips operations are mostly lazy: building a pipeline computes few or no pixels, and
    // asking for the whole result in memory is what runs it. Without this call the benchmarks
    // would time little more than the setup. The buffer belongs to the caller and is freed with
    // g_free; the image's reference stays with the caller.
    void* memory = vips_image_write_to_memory(image, &size);
    benchmark::DoNotOptimize(memory);
    g_free(memory);
}

// Into linear light and back, as the engine's working space does.
VipsImage* toLinear(VipsImage* in)
{
    VipsImage* out = nullptr;
    vips_colourspace(in, &out, VIPS_INTERPRETATION_scRGB, nullptr);
    return out;
}

// Besides encoding, this brings the float values of scRGB back to 8 bits, so the memory written at
// the end has the same format as our engine's output.
VipsImage* toSrgb(VipsImage* in)
{
    VipsImage* out = nullptr;
    vips_colourspace(in, &out, VIPS_INTERPRETATION_sRGB, nullptr);
    return out;
}

void vipsIdentity(benchmark::State& state)
{
    const Pictures& p = pictures(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        VipsImage* in = wrap(p.background);
        render(in);
        g_object_unref(in);
    }
}

void vipsColorConversion(benchmark::State& state)
{
    const Pictures& p = pictures(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        VipsImage* in = wrap(p.background);
        VipsImage* linear = toLinear(in);
        VipsImage* back = toSrgb(linear);
        render(back);
        // Each step returned a reference owned here, so all three are released in every iteration;
        // otherwise the images would pile up over the run.
        g_object_unref(back);
        g_object_unref(linear);
        g_object_unref(in);
    }
}

// Turns by 30 degrees (pi / 6) about the centre, with the same matrix as rotationAboutCentre: x' =
// 0.866x - 0.5y and y' = 0.5x + 0.866y, measured from the centre.
VipsImage* rotate(VipsImage* in, int w, int h)
{
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    // Without an output area libvips would produce the whole bounding box of the turned picture,
    // about 1241 x 1150 for 1000 x 750, and would compute more pixels than our engine does.
    VipsArrayInt* area = vips_array_int_newv(4, 0, 0, w, h);
    VipsImage* out = nullptr;
    // The input offsets move the centre to the origin before the matrix is applied and the output
    // offsets move it back. The interpolator is a shared static object, so it is not released,
    // whereas the area array is ours and is.
    vips_affine(in, &out, c, -s, s, c, "interpolate", vips_interpolate_bilinear_static(), "oarea", area, "idx",
                -w / 2.0, "idy", -h / 2.0, "odx", w / 2.0, "ody", h / 2.0, nullptr);
    vips_area_unref(VIPS_AREA(area));
    return out;
}

// Rotation in linear light, premultiplied, back to 8-bit sRGB: the engine's work.
void vipsRotateLinear(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const Pictures& p = pictures(w, h);
    for (auto _ : state) {
        VipsImage* in = wrap(p.background);
        VipsImage* linear = toLinear(in);
        VipsImage* pre = nullptr;
        // Interpolation mixes neighbouring pixels, so colours must be weighted by alpha first;
        // otherwise the colour of transparent pixels would bleed into the turned edges.
        vips_premultiply(linear, &pre, nullptr);
        VipsImage* turned = rotate(pre, w, h);
        VipsImage* un = nullptr;
        // Alpha has to be divided out before the sRGB encoding, because that curve is not linear.
        // A linear 0.5 at half alpha is held as 0.25, which encodes to about 0.54, while half of
        // the encoded 0.5 is about 0.37.
        vips_unpremultiply(turned, &un, nullptr);
        VipsImage* back = toSrgb(un);
        render(back);
        // The loop releases every intermediate of the pipeline; a step added above needs its image
        // added to this list.
        for (VipsImage* i : {back, un, turned, pre, linear, in})
            g_object_unref(i);
    }
}

// Rotation of the 8-bit values directly (no colour handling): libvips's fastest path.
void vipsRotate8(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const Pictures& p = pictures(w, h);
    for (auto _ : state) {
        VipsImage* in = wrap(p.background);
        VipsImage* turned = rotate(in, w, h);
        render(turned);
        g_object_unref(turned);
        g_object_unref(in);
    }
}

void vipsSourceOver(benchmark::State& state)
{
    const Pictures& p = pictures(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        VipsImage* bg = wrap(p.background);
        VipsImage* fg = wrap(p.foreground);
        VipsImage* out = nullptr;
        // The background comes first as the base and the foreground is laid over it. Blending
        // takes place in linear scRGB, and the premultiplied flag tells libvips that the colours
        // already carry their alpha, so it does not multiply them again.
        if (vips_composite2(bg, fg, &out, VIPS_BLEND_MODE_OVER, "compositing_space", VIPS_INTERPRETATION_scRGB,
                            "premultiplied", TRUE, nullptr)) {
            // A non-zero return means failure. The benchmark is marked as skipped with libvips's
            // own message, and the loop must be left because there is no result to render.
            state.SkipWithError(vips_error_buffer());
            break;
        }
        VipsImage* back = toSrgb(out);
        render(back);
        for (VipsImage* i : {back, out, fg, bg})
            g_object_unref(i);
    }
}

// Gaussian blur in float linear light, premultiplied, as the engine blurs.
void vipsGaussian(benchmark::State& state, double sigma)
{
    const Pictures& p = pictures(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        VipsImage* in = wrap(p.background);
        VipsImage* linear = toLinear(in);
        VipsImage* pre = nullptr;
        vips_premultiply(linear, &pre, nullptr);
        VipsImage* blurred = nullptr;
        // Float precision is requested because the default is an integer kernel approximation. The
        // values 10 and 50 go in as sigma here, just as they go into our filter as its radius.
        vips_gaussblur(pre, &blurred, sigma, "precision", VIPS_PRECISION_FLOAT, nullptr);
        VipsImage* un = nullptr;
        vips_unpremultiply(blurred, &un, nullptr);
        VipsImage* back = toSrgb(un);
        render(back);
        for (VipsImage* i : {back, un, blurred, pre, linear, in})
            g_object_unref(i);
    }
}

void vipsGaussian10(benchmark::State& state)
{
    vipsGaussian(state, 10);
}

void vipsGaussian50(benchmark::State& state)
{
    vipsGaussian(state, 50);
}

// The 3 x 3 median of the 8-bit values.
void vipsMedian(benchmark::State& state)
{
    const Pictures& p = pictures(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        VipsImage* in = wrap(p.background);
        VipsImage* out = nullptr;
        vips_median(in, &out, 3, nullptr);
        render(out);
        g_object_unref(out);
        g_object_unref(in);
    }
}

#endif

// The sizes are 0.75, 3 and 12 megapixels, each four times the one before, so a time that grows
// faster than fourfold shows a cost beyond the pixel count. The two arguments and UseRealTime
// become part of the run's name, as in "/1000/750/real_time", and the table in main looks up
// exactly these suffixes: change both together.
void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({1000, 750})->Args({2000, 1500})->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(ourIdentity)->Apply(sizes);
BENCHMARK(ourColorConversion)->Apply(sizes);
BENCHMARK(ourRotate)->Apply(sizes);
BENCHMARK(ourSourceOver)->Apply(sizes);
// For the costly neighbourhood filters. They have no runs at the two smaller sizes, so the table
// simply has no rows for those.
void largest(benchmark::internal::Benchmark* b)
{
    b->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(ourGaussian10)->Apply(largest);
BENCHMARK(ourGaussian50)->Apply(largest);
BENCHMARK(ourMedian)->Apply(largest);
#ifdef LUMITROPE_WITH_OPENCV
BENCHMARK(cvGaussian10)->Apply(largest);
BENCHMARK(cvGaussian50)->Apply(largest);
BENCHMARK(cvMedian)->Apply(largest);
#endif
#ifdef LUMITROPE_WITH_VIPS
BENCHMARK(vipsIdentity)->Apply(sizes);
BENCHMARK(vipsColorConversion)->Apply(sizes);
BENCHMARK(vipsRotateLinear)->Apply(sizes);
BENCHMARK(vipsRotate8)->Apply(sizes);
BENCHMARK(vipsSourceOver)->Apply(sizes);
BENCHMARK(vipsGaussian10)->Apply(largest);
BENCHMARK(vipsGaussian50)->Apply(largest);
BENCHMARK(vipsMedian)->Apply(largest);

// Keeps the real time per iteration of every run, for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // One run's time, or the median of repetitions when they are asked for.
        for (const Run& run : runs) {
            // With repetitions the first run's time is kept, since emplace does not replace an
            // entry, until the median arrives and is assigned over it. Mean, standard deviation
            // and other aggregates are ignored.
            if (run.run_type == Run::RT_Iteration)
                times.emplace(run.run_name.str(), run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        // The base class still prints the usual console lines; without this call the run would
        // show only the ratio table.
        ConsoleReporter::ReportRuns(runs);
    }
    // Keyed by the full run name, such as "ourRotate/1000/750/real_time". Values are in the
    // benchmark's own unit, milliseconds for every benchmark here, which the headings of the table
    // depend on.
    std::map<std::string, double> times;
};
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef LUMITROPE_WITH_VIPS
    // libvips must be started before any of its operations; a non-zero result means that it could
    // not start.
    if (VIPS_INIT(argv[0]))
        return 1;
    vips_cache_set_max(0); // every iteration computes; nothing is served from a cache
#endif
    // Initialize removes the flags it knows from argv, so whatever is left over is an unknown
    // argument and ends the program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
#ifdef LUMITROPE_WITH_VIPS
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Names must match the registered function names. ourRotate is listed twice, against libvips
    // doing the same linear-light work and against its quicker 8-bit path. The OpenCV pairs stay
    // in the list even when OpenCV is not built in, since their names are then just not found.
    const std::pair<const char*, const char*> pairs[] = {{"ourIdentity", "vipsIdentity"},
                                                         {"ourColorConversion", "vipsColorConversion"},
                                                         {"ourRotate", "vipsRotateLinear"},
                                                         {"ourRotate", "vipsRotate8"},
                                                         {"ourSourceOver", "vipsSourceOver"},
                                                         {"ourGaussian10", "vipsGaussian10"},
                                                         {"ourGaussian50", "vipsGaussian50"},
                                                         {"ourMedian", "vipsMedian"},
                                                         {"ourGaussian10", "cvGaussian10"},
                                                         {"ourGaussian50", "cvGaussian50"},
                                                         {"ourMedian", "cvMedian"}};
    std::printf("\n%-44s %10s %10s %7s\n", "our time / their time", "ours ms", "theirs ms", "ratio");
    for (const auto& [ours, theirs] : pairs)
        for (const char* size : {"/1000/750/real_time", "/2000/1500/real_time", "/4000/3000/real_time"}) {
            const auto a = reporter.times.find(std::string(ours) + size);
            const auto b = reporter.times.find(std::string(theirs) + size);
            // A pair is left out when either side has no time, be it deselected by a filter flag,
            // not built, or not run at this size.
            if (a == reporter.times.end() || b == reporter.times.end())
                continue;
            // Rows carry the peer's name, because one of ours can face several peers. A ratio
            // below 1 means that ours is faster: 12 ms against 16 ms prints 0.75.
            std::printf("%-44s %10.2f %10.2f %7.2f\n", (std::string(theirs) + size).c_str(), a->second, b->second,
                        a->second / b->second);
        }
    vips_shutdown();
#else
    benchmark::RunSpecifiedBenchmarks();
#endif
    benchmark::Shutdown();
    return 0;
}
