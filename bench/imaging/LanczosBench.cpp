// CILanczosScaleTransform to half size at 4000 x 3000 (and 2000 x 1500), rendered from the
// program's 8-bit picture into an 8-bit picture: colour-managed as the program renders, and
// without colour matching (8-bit values resampled as they are, as the peers below do).
//
// Built with LUMITROPE_WITH_VIPS and/or LUMITROPE_WITH_OPENCV, the same run times libvips
// resize (lanczos3) and OpenCV resize (INTER_LANCZOS4) on the same bytes and ends with a
// table of our time over the faster peer's.
// libvips (GLib) before Qt: GLib's headers use names that Qt defines as macros (signals).
#ifdef LUMITROPE_WITH_VIPS
#include <vips/vips.h>
#endif
#ifdef LUMITROPE_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"

#include "FilterBenchSupport.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdio>
#include <map>
#include <string>

namespace {

// A photo-like opaque picture: smooth gradients with fine detail.
const QImage& picture(int w, int h)
{
    static std::map<std::pair<int, int>, QImage> cache;
    QImage& img = cache[{w, h}];
    if (img.isNull()) {
        img = QImage(w, h, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < h; ++y) {
            uchar* p = img.scanLine(y);
            for (int x = 0; x < w; ++x) {
                p[4 * x + 0] = uchar((x * 7 + y * 3) & 255);
                p[4 * x + 1] = uchar((x ^ y) & 255);
                p[4 * x + 2] = uchar((x * y / 97) & 255);
                p[4 * x + 3] = 255;
            }
        }
    }
    return img;
}

void ourLanczos(benchmark::State& state, bool colorManaged)
{
    const QImage& img = picture(int(state.range(0)), int(state.range(1)));
    CIContext::Options options;
    options.colorManaged = colorManaged;
    const CIContext context(options);
    auto f = CIFilter::filterWithName(QStringLiteral("CILanczosScaleTransform"));
    f->setValue(QStringLiteral("inputScale"), 0.5);
    QImage out(img.width() / 2, img.height() / 2, QImage::Format_RGBA8888_Premultiplied);
    for (auto _ : state) {
        // A new engine image each time, as every preview step makes one.
        f->setValue(kCIInputImageKey, QVariant::fromValue(CIImage::imageWithQImage(img)));
        context.render(f->outputImage(), QRectF(0, 0, out.width(), out.height()), out);
        benchmark::DoNotOptimize(out.constBits());
    }
}

void ourLanczosManaged(benchmark::State& state)
{
    ourLanczos(state, true);
}

void ourLanczos8Bit(benchmark::State& state)
{
    ourLanczos(state, false);
}

#ifdef LUMITROPE_WITH_VIPS
void vipsLanczos3(benchmark::State& state)
{
    const QImage& img = picture(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        VipsImage* in = vips_image_new_from_memory(img.constBits(), size_t(img.sizeInBytes()), img.width(),
                                                   img.height(), 4, VIPS_FORMAT_UCHAR);
        VipsImage* out = nullptr;
        if (vips_resize(in, &out, 0.5, "kernel", VIPS_KERNEL_LANCZOS3, nullptr)) {
            state.SkipWithError(vips_error_buffer());
            g_object_unref(in);
            break;
        }
        size_t size = 0;
        void* memory = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(memory);
        g_free(memory);
        g_object_unref(out);
        g_object_unref(in);
    }
}
#endif

#ifdef LUMITROPE_WITH_OPENCV
void opencvLanczos4(benchmark::State& state)
{
    const QImage& img = picture(int(state.range(0)), int(state.range(1)));
    const cv::Mat in(img.height(), img.width(), CV_8UC4, const_cast<uchar*>(img.constBits()),
                     size_t(img.bytesPerLine()));
    cv::Mat out;
    for (auto _ : state) {
        cv::resize(in, out, cv::Size(img.width() / 2, img.height() / 2), 0, 0, cv::INTER_LANCZOS4);
        benchmark::DoNotOptimize(out.data);
    }
}
#endif

void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({2000, 1500})->Args({4000, 3000})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(ourLanczosManaged)->Apply(sizes);
BENCHMARK(ourLanczos8Bit)->Apply(sizes);
#ifdef LUMITROPE_WITH_VIPS
BENCHMARK(vipsLanczos3)->Apply(sizes);
#endif
#ifdef LUMITROPE_WITH_OPENCV
BENCHMARK(opencvLanczos4)->Apply(sizes);
#endif

using filterbench::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
#ifdef LUMITROPE_WITH_VIPS
    if (VIPS_INIT(argv[0]))
        return 1;
    vips_cache_set_max(0); // every iteration computes; nothing is served from a cache
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-34s %9s %9s %9s %7s\n", "ours / faster peer", "ours ms", "vips ms", "opencv ms", "ratio");
    for (const char* ours : {"ourLanczosManaged", "ourLanczos8Bit"})
        for (const char* size : {"/2000/1500/real_time", "/4000/3000/real_time"}) {
            auto time = [&](const char* name) {
                const auto it = reporter.times.find(std::string(name) + size);
                return it == reporter.times.end() ? 0.0 : it->second;
            };
            const double a = time(ours), v = time("vipsLanczos3"), o = time("opencvLanczos4");
            const double peer = v > 0 && o > 0 ? std::min(v, o) : std::max(v, o);
            std::printf("%-34s %9.2f %9.2f %9.2f %7.2f\n", (std::string(ours) + size).c_str(), a, v, o,
                        peer > 0 ? a / peer : 0.0);
        }
#ifdef LUMITROPE_WITH_VIPS
    vips_shutdown();
#endif
    benchmark::Shutdown();
    return 0;
}
