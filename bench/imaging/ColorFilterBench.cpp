// Every colour, look and compositing filter at 2000 x 1500 with its default values,
// rendered colour-managed into the program's 8-bit picture, beside two baselines: the
// identity render of the same picture, and a colour kernel that passes its pixels through
// (the cost of decoding into the working space and encoding again, which every colour
// filter pays). Run with --benchmark_repetitions=N --benchmark_report_aggregates_only=true
// for medians.
#include "FilterBenchSupport.h"
#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"
#include "imaging/CIKernel.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace {

constexpr int kWidth = 2000, kHeight = 1500;

// The two photo-like pictures differ only in their seed, so a compositing filter blends unlike
// pixels; the gradient is a one-row strip.
struct Inputs {
    CIImagePtr picture, background, gradient;
};

const Inputs& inputs()
{
    // Built once, on first use, and shared by every benchmark; callers fetch it before their
    // timing loop, so building the pictures is not timed.
    static const Inputs in = [] {
        QImage ramp(256, 1, QImage::Format_RGBA8888_Premultiplied);
        // The hue runs from 0 at x = 0 through 150 at x = 128 to 300 at x = 255. It stops short of
        // 360, where the colours would return to the starting red.
        for (int x = 0; x < 256; ++x)
            ramp.setPixelColor(x, 0, QColor::fromHsv(x * 300 / 255, 200, 255));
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
        // The rectangle is fixed, so a filter whose extent is larger than the picture is still
        // timed over the same 2000 x 1500 pixels.
        context.render(image, QRectF(0, 0, kWidth, kHeight), out);
        benchmark::DoNotOptimize(out.constBits());
    }
    // Items are pixels, 3,000,000 for each iteration, so the reported rate is pixels per second.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void identityRender(benchmark::State& state)
{
    render(state, inputs().picture);
}

void passThroughRender(benchmark::State& state)
{
    const CIImagePtr picture = inputs().picture;
    render(state, filterbench::passThroughKernel().apply(picture->extent(), {picture}));
}

void filterRender(benchmark::State& state, const QString& name)
{
    auto f = CIFilter::filterWithName(name);
    // Defaults go in first, so the images set below are the last values given.
    f->setDefaults();
    const Inputs& in = inputs();
    f->setValue(kCIInputImageKey, QVariant::fromValue(in.picture));
    if (f->inputKeys().contains(kCIInputBackgroundImageKey))
        f->setValue(kCIInputBackgroundImageKey, QVariant::fromValue(in.background));
    if (f->inputKeys().contains(QStringLiteral("inputGradientImage")))
        f->setValue(QStringLiteral("inputGradientImage"), QVariant::fromValue(in.gradient));
    const CIImagePtr out = f->outputImage();
    // Only this benchmark is skipped; the rest of the run goes on.
    if (!out) {
        state.SkipWithError("no output");
        return;
    }
    render(state, out);
}

// The lambda runs during static initialisation, so the benchmarks are registered before main
// starts; the bool exists only to trigger it.
const bool registered = [] {
    benchmark::RegisterBenchmark("Identity", identityRender)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("PassThroughKernel", passThroughRender)->Unit(benchmark::kMillisecond)->UseRealTime();
    QStringList names = CIFilter::filterNamesInCategory(QStringLiteral("CICategoryColorAdjustment"));
    names << CIFilter::filterNamesInCategory(QStringLiteral("CICategoryColorEffect"))
          << CIFilter::filterNamesInCategory(QStringLiteral("CICategoryCompositeOperation"));
    // The name is captured by value because the benchmark runs long after this loop has ended.
    for (const QString& name : names)
        benchmark::RegisterBenchmark(name.toStdString().c_str(),
                                     [name](benchmark::State& s) { filterRender(s, name); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace

BENCHMARK_MAIN();
