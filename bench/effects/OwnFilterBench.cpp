// The program's own filters (the catalogue's, and the ASCII art the compositions use) at
// 2000 x 1500 with their default values, rendered colour-managed into the program's 8-bit
// picture, beside a colour kernel that passes its pixels through (the cost every filter
// pays to decode into the working space and encode again). Filters whose platform filters
// the engine lacks are reported as skipped. Run with
// --benchmark_repetitions=N --benchmark_report_aggregates_only=true for medians.
#include "../imaging/FilterBenchSupport.h"
#include "OwnFilters.h"

#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"
#include "imaging/CIKernel.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace {

constexpr int kWidth = 2000, kHeight = 1500;

// A photo-like opaque picture: smooth gradients with fine detail.
CIImagePtr picture()
{
    static const CIImagePtr image = [] {
        QImage img(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < kHeight; ++y) {
            uchar* p = img.scanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                p[4 * x + 0] = uchar((x * 7 + y * 3) & 255);
                p[4 * x + 1] = uchar((x ^ y) & 255);
                p[4 * x + 2] = uchar((x * y / 97) & 255);
                p[4 * x + 3] = 255;
            }
        }
        return CIImage::imageWithQImage(img);
    }();
    return image;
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

void passThroughRender(benchmark::State& state)
{
    render(state, filterbench::passThroughKernel().apply(picture()->extent(), {picture()}));
}

void filterRender(benchmark::State& state, const QString& name)
{
    auto f = CIFilter::filterWithName(name);
    if (!f) {
        state.SkipWithError("not registered");
        return;
    }
    f->setDefaults();
    f->setValue(kCIInputImageKey, QVariant::fromValue(picture()));
    if (f->inputKeys().contains(QStringLiteral("inputShadingImage")))
        f->setValue(QStringLiteral("inputShadingImage"), QVariant::fromValue(picture()));
    const CIImagePtr out = f->outputImage();
    if (!out) {
        state.SkipWithError("no output (a platform filter it chains is missing)");
        return;
    }
    render(state, out);
}

const bool registered = [] {
    for (auto registerOwn : {&OwnFilters::registerBlackWhite, &OwnFilters::registerNetDistortion,
                             &OwnFilters::registerSobel, &OwnFilters::registerTransparentColor,
                             &OwnFilters::registerAffineTransform1, &OwnFilters::registerOffset,
                             &OwnFilters::registerShading, &OwnFilters::registerTransparentFilter,
                             &OwnFilters::registerAsciiArt})
        registerOwn();
    benchmark::RegisterBenchmark("PassThroughKernel", passThroughRender)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const char* name : {"CIFBlackWhiteFilter", "CIFNetDistortion", "CIFSobel", "CIFTransparentColorFilter",
                             "CIFAffineTransform2Filter", "CIFOffset", "CIFShadingFilter", "CIFTransparentFilter",
                             "CIFAsciiArt"}) {
        const QString filter = QString::fromLatin1(name);
        benchmark::RegisterBenchmark(name, [filter](benchmark::State& s) { filterRender(s, filter); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace

BENCHMARK_MAIN();
