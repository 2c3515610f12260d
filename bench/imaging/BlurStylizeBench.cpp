// The blur, sharpen, stylize and halftone filters at 2000 x 1500: each with its defaults,
// and the box, disc, motion and zoom blurs at radius 10, 50 and 100, beside the render of
// a colour kernel that passes its pixels through (decoding into the working space and
// encoding again, which every filter pays). Ends with a table of each median time over
// the pass-through's, measured in the same run. Run with --benchmark_repetitions=N for
// medians.
#include "FilterBenchSupport.h"
#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"
#include "imaging/CIKernel.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Each test picture except the sphere, each output buffer and the pixel count passed to the
// benchmark use this size, so all renders here cover the same 3,000,000 pixels and their times can
// be divided by one another.
constexpr int kWidth = 2000, kHeight = 1500;

const CIImagePtr& picture()
{
    // Built on the first call and kept for the whole run. Callers ask for it before the timed loop
    // starts, so making the pixels is not measured.
    static const CIImagePtr p = CIImage::imageWithQImage(filterbench::makePicture(kWidth, kHeight, 0));
    return p;
}

// The shading picture of the shaded material: a lit sphere of a usual size.
const CIImagePtr& sphere()
{
    static const CIImagePtr p = [] {
        QImage img(256, 256, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // The centre 127.5 lies between the two middle pixels, and z is the square of the
                // sphere's height. At (127, 127) z is about 0.99997 and v is 254; at the corner
                // (0, 0) z is about -0.98, outside the sphere, and the test below gives black
                // instead of taking the root of a negative number.
                const double dx = (x - 127.5) / 128, dy = (y - 127.5) / 128, z = 1 - dx * dx - dy * dy;
                const int v = z > 0 ? int(255 * std::sqrt(z)) : 0;
                img.setPixel(x, y, qRgba(v, v, v, 255));
            }
        return CIImage::imageWithQImage(img);
    }();
    return p;
}

// The variable blur's mask: a smooth ramp from black to white across the picture, as
// masks drawn for it are.
const CIImagePtr& ramp()
{
    static const CIImagePtr p = [] {
        QImage img(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Multiplying first keeps the integer division from giving 0 in all but the last
                // column. Dividing by kWidth - 1 lets the ramp reach full white: x = 1000 gives
                // 127 and x = 1999 gives 255.
                const int v = x * 255 / (kWidth - 1);
                img.setPixel(x, y, qRgba(v, v, v, 255));
            }
        return CIImage::imageWithQImage(img);
    }();
    return p;
}

const CIImagePtr& secondPicture()
{
    static const CIImagePtr p = CIImage::imageWithQImage(filterbench::makePicture(kWidth, kHeight, 101));
    return p;
}

void render(benchmark::State& state, const CIImagePtr& image)
{
    // The context and the output picture are made once, outside the loop, so an iteration times
    // only the render into an already allocated buffer.
    const CIContext context;
    QImage out(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
    for (auto _ : state) {
        context.render(image, QRectF(0, 0, kWidth, kHeight), out);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void passThroughRender(benchmark::State& state)
{
    render(state, filterbench::passThroughKernel().apply(picture()->extent(), {picture()}));
}

// Gives the filter its defaults and then a picture for each image input it declares. An empty key
// means a run with the defaults, and value is then ignored.
void filterRender(benchmark::State& state, const QString& name, const QString& key, double value)
{
    auto f = CIFilter::filterWithName(name);
    // Defaults come first so that they cannot replace the inputs set below.
    f->setDefaults();
    f->setValue(kCIInputImageKey, QVariant::fromValue(picture()));
    if (f->inputKeys().contains(QStringLiteral("inputMask")))
        f->setValue(QStringLiteral("inputMask"), QVariant::fromValue(ramp()));
    for (const char* other : {"inputBackgroundImage", "inputMaskImage"})
        if (f->inputKeys().contains(QLatin1String(other)))
            f->setValue(QLatin1String(other), QVariant::fromValue(secondPicture()));
    if (f->inputKeys().contains(QStringLiteral("inputShadingImage")))
        f->setValue(QStringLiteral("inputShadingImage"), QVariant::fromValue(sphere()));
    if (!key.isEmpty())
        f->setValue(key, value);
    const CIImagePtr out = f->outputImage();
    if (!out) {
        state.SkipWithError("no output");
        return;
    }
    render(state, out);
}

const char* const kFilters[] = {
    "CIBoxBlur", "CIDiscBlur", "CIGaussianBlur", "CIMaskedVariableBlur", "CIMedianFilter", "CIMotionBlur",
    "CINoiseReduction", "CIZoomBlur", "CISharpenLuminance", "CIUnsharpMask", "CIBlendWithAlphaMask",
    "CIBlendWithMask", "CIBloom", "CIComicEffect", "CICrystallize", "CIDepthOfField", "CIEdgeWork", "CIEdges",
    "CIGloom", "CIHeightFieldFromMask", "CIHexagonalPixellate", "CIHighlightShadowAdjust", "CILineOverlay",
    "CIPixellate", "CIPointillize", "CIShadedMaterial", "CISpotColor", "CISpotLight", "CICMYKHalftone",
    "CICircularScreen", "CIDotScreen", "CIHatchedScreen", "CILineScreen"};

// Benchmark names in registration order, which is also the row order of the table in main. They
// lack the "/real_time" suffix, which main adds for its lookup.
std::vector<std::string>& names()
{
    static std::vector<std::string> n;
    return n;
}

// The initializer runs before main, so the benchmarks are registered by the time main runs them;
// the value true only gives the lambda something to return.
const bool registered = [] {
    benchmark::RegisterBenchmark("PassThroughKernel", passThroughRender)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const char* name : kFilters) {
        names().push_back(name);
        benchmark::RegisterBenchmark(name, [name](benchmark::State& s) { filterRender(s, name, {}, 0); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // The zoom blur's strength is set through inputAmount, so each filter is paired with its own
    // key.
    const std::pair<const char*, const char*> radii[] = {
        {"CIBoxBlur", "inputRadius"}, {"CIDiscBlur", "inputRadius"}, {"CIMotionBlur", "inputRadius"},
        {"CIZoomBlur", "inputAmount"}, {"CIGaussianBlur", "inputRadius"}};
    for (const auto& [name, key] : radii)
        for (int r : {10, 50, 100}) {
            const std::string label = std::string(name) + "/" + key + "=" + std::to_string(r);
            names().push_back(label);
            // The lambda runs long after this loop has ended, so it holds copies of the name, key
            // and radius.
            benchmark::RegisterBenchmark(label.c_str(),
                                         [name = name, key = key, r](benchmark::State& s) {
                                             filterRender(s, name, key, r);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    return true;
}();

using filterbench::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // UseRealTime appends "/real_time" to the reported name. If a benchmark filter on the command
    // line leaves the pass-through out, there is no divisor and no table is printed.
    const auto base = reporter.times.find("PassThroughKernel/real_time");
    if (base != reporter.times.end()) {
        std::printf("\n%-40s %10s %8s\n", "filter / pass-through", "ms", "ratio");
        for (const std::string& n : names()) {
            const auto t = reporter.times.find(n + "/real_time");
            // A benchmark without a recorded time gets no row. With a pass-through of 10 ms, a
            // filter at 30 ms shows the ratio 3.00.
            if (t != reporter.times.end())
                std::printf("%-40s %10.2f %8.2f\n", n.c_str(), t->second, t->second / base->second);
        }
        std::printf("%-40s %10.2f\n", "PassThroughKernel", base->second);
    }
    benchmark::Shutdown();
    return 0;
}
