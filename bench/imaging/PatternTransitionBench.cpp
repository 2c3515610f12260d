// Every generator, gradient and transition at 2000 x 1500 with its default values (a
// transition's extent set to the picture's, as the program sets it), rendered
// colour-managed into the program's 8-bit picture, beside the pass-through colour kernel
// of the colour filters' benchmark (decoding into the working space and encoding again).
// Each iteration renders the pass-through kernel and then the filter, so the counter
// "ratio" (filter time / pass-through time) compares them under the same machine load; the
// reported time is the filter's alone. Transitions run once more halfway through (time
// 0.5), where they do their real work.
// Run with --benchmark_repetitions=N --benchmark_report_aggregates_only=true for medians.
#include "FilterBenchSupport.h"
#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"
#include "imaging/CIKernel.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <chrono>

namespace {

constexpr int kWidth = 2000, kHeight = 1500;

struct Inputs {
    CIImagePtr picture, target, shading;
};

const Inputs& inputs()
{
    static const Inputs in = [] {
        QImage ramp(256, 16, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 256; ++x)
                ramp.setPixelColor(x, y, QColor(x, x, x));
        return Inputs{CIImage::imageWithQImage(filterbench::makePicture(kWidth, kHeight, 0)),
                      CIImage::imageWithQImage(filterbench::makePicture(kWidth, kHeight, 101)), CIImage::imageWithQImage(ramp)};
    }();
    return in;
}

void render(benchmark::State& state, const CIImagePtr& image)
{
    const CIContext context;
    QImage out(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
    for (auto _ : state) {
        context.render(image, QRectF(0, 0, kWidth, kHeight), out);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// The filter's render timed by hand after a render of the pass-through kernel.
void renderBesidePassThrough(benchmark::State& state, const CIImagePtr& image)
{
    using Clock = std::chrono::steady_clock;
    const CIContext context;
    const CIImagePtr picture = inputs().picture;
    const CIImagePtr passThrough = filterbench::passThroughKernel().apply(picture->extent(), {picture});
    QImage out(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
    double filterSeconds = 0.0, passSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        context.render(passThrough, QRectF(0, 0, kWidth, kHeight), out);
        const auto t1 = Clock::now();
        context.render(image, QRectF(0, 0, kWidth, kHeight), out);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(out.constBits());
        const double f = std::chrono::duration<double>(t2 - t1).count();
        passSeconds += std::chrono::duration<double>(t1 - t0).count();
        filterSeconds += f;
        state.SetIterationTime(f);
    }
    state.counters["ratio"] = passSeconds > 0.0 ? filterSeconds / passSeconds : 0.0;
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void passThroughRender(benchmark::State& state)
{
    const CIImagePtr picture = inputs().picture;
    render(state, filterbench::passThroughKernel().apply(picture->extent(), {picture}));
}

void filterRender(benchmark::State& state, const QString& name, double time)
{
    auto f = CIFilter::filterWithName(name);
    f->setDefaults();
    const Inputs& in = inputs();
    const QStringList keys = f->inputKeys();
    auto set = [&](const char* key, const QVariant& value) {
        if (keys.contains(QLatin1String(key)))
            f->setValue(QLatin1String(key), value);
    };
    set("inputImage", QVariant::fromValue(in.picture));
    set("inputTargetImage", QVariant::fromValue(in.target));
    set("inputBacksideImage", QVariant::fromValue(in.target));
    set("inputMaskImage", QVariant::fromValue(in.target));
    set("inputShadingImage", QVariant::fromValue(in.shading));
    set("inputExtent", QVariant::fromValue(CIVector{0, 0, kWidth, kHeight}));
    if (time >= 0.0)
        set("inputTime", time);
    const CIImagePtr out = f->outputImage();
    if (!out) {
        state.SkipWithError("no output");
        return;
    }
    renderBesidePassThrough(state, out);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("PassThroughKernel", passThroughRender)->Unit(benchmark::kMillisecond)->UseRealTime();
    QStringList names = CIFilter::filterNamesInCategory(QStringLiteral("CICategoryGenerator"));
    names << CIFilter::filterNamesInCategory(QStringLiteral("CICategoryGradient"));
    const QStringList transitions = CIFilter::filterNamesInCategory(QStringLiteral("CICategoryTransition"));
    names << transitions;
    for (const QString& name : names)
        benchmark::RegisterBenchmark(name.toStdString().c_str(),
                                     [name](benchmark::State& s) { filterRender(s, name, -1.0); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    for (const QString& name : transitions)
        benchmark::RegisterBenchmark((name + "/time:0.5").toStdString().c_str(),
                                     [name](benchmark::State& s) { filterRender(s, name, 0.5); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    return true;
}();

} // namespace

BENCHMARK_MAIN();
