// Every distortion, geometry-adjustment and tile filter at 2000 x 1500 with its default
// values, rendered colour-managed into the program's 8-bit picture over the input's
// rectangle, beside the pass-through baseline (a colour kernel that passes its pixels
// through: the decoding into the working space and encoding back that every filter pays).
// The run ends with a table of each filter's time over the pass-through's. Run with
// --benchmark_repetitions=N --benchmark_report_aggregates_only=true for medians.
#include "FilterBenchSupport.h"
#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"
#include "imaging/CIKernel.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kWidth = 2000, kHeight = 1500;

// A smooth bumpy texture for the glass and a displacement map, both 256 x 256.
QImage makeMap()
{
    QImage img(256, 256, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int v = int(127.5 + 127.5 * std::sin(x * 0.07) * std::cos(y * 0.05));
            img.setPixelColor(x, y, QColor(v, 255 - v, v, 255));
        }
    return img;
}

struct Inputs {
    CIImagePtr picture, map;
};

const Inputs& inputs()
{
    static const Inputs in{CIImage::imageWithQImage(filterbench::makePicture(kWidth, kHeight, 0)),
                           CIImage::imageWithQImage(makeMap())};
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

void passThroughRender(benchmark::State& state)
{
    const CIImagePtr picture = inputs().picture;
    render(state, filterbench::passThroughKernel().apply(picture->extent(), {picture}));
}

void filterRender(benchmark::State& state, const QString& name)
{
    auto f = CIFilter::filterWithName(name);
    f->setDefaults();
    const Inputs& in = inputs();
    f->setValue(kCIInputImageKey, QVariant::fromValue(in.picture));
    for (const char* key : {"inputDisplacementImage", "inputTexture"})
        if (f->inputKeys().contains(QLatin1String(key)))
            f->setValue(QLatin1String(key), QVariant::fromValue(in.map));
    const CIImagePtr out = f->outputImage();
    if (!out) {
        state.SkipWithError("no output");
        return;
    }
    render(state, out);
}

QStringList filterNames()
{
    QStringList names = CIFilter::filterNamesInCategory(QStringLiteral("CICategoryDistortionEffect"));
    names << CIFilter::filterNamesInCategory(QStringLiteral("CICategoryGeometryAdjustment"))
          << CIFilter::filterNamesInCategory(QStringLiteral("CICategoryTileEffect"));
    names.removeDuplicates();
    return names;
}

using filterbench::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("PassThroughKernel", passThroughRender)->Unit(benchmark::kMillisecond)->UseRealTime();
    const QStringList names = filterNames();
    for (const QString& name : names)
        benchmark::RegisterBenchmark(name.toStdString().c_str(), [name](benchmark::State& s) { filterRender(s, name); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto base = reporter.times.find("PassThroughKernel/real_time");
    if (base != reporter.times.end()) {
        std::printf("\n%-36s %10s %8s\n", "filter / pass-through", "ms", "ratio");
        std::printf("%-36s %10.2f %8.2f\n", "PassThroughKernel", base->second, 1.0);
        for (const QString& name : names) {
            const auto t = reporter.times.find(name.toStdString() + "/real_time");
            if (t != reporter.times.end())
                std::printf("%-36s %10.2f %8.2f\n", name.toStdString().c_str(), t->second, t->second / base->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
