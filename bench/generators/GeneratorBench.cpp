// The generators at 1000 × 1000 and 3000 × 3000 pixels with their default values: a run
// that computes (a new seed each time) and a run that only recolours a cached raster
// generator's values (the hue range, or the key hue, changes, nothing else). A vector
// generator's run records its drawing and rasterises the recording, as showing the picture
// does.

#include "GLIFAttributes.h"
#include "GLIFGeneratorClasses.h"

#include "foundation/Random.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Variant {
    QString generator;
    QString label;
    QVariantMap overrides;
};

// A brush for the brush generator: a soft disc of 128 × 128, about the size of the brushes
// that ship.
PicturePtr benchBrush()
{
    QImage brush(128, 128, QImage::Format_RGBA8888_Premultiplied);
    brush.fill(Qt::transparent);
    QPainter painter(&brush);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient fade(64, 64, 64);
    fade.setColorAt(0, Qt::white);
    fade.setColorAt(1, Qt::transparent);
    painter.fillRect(brush.rect(), fade);
    painter.end();
    return Picture::fromImage(brush);
}

QVariantMap attributesFor(const GLIFCoreObject& generator, const QVariantMap& overrides)
{
    QVariantMap attributes = GLIFAttributes::defaults(generator.GLIFQueryAttributes());
    if (generator.className() == QLatin1String("GLIF_Dabs"))
        attributes.insert(QStringLiteral("GLIFBrush"), QVariant::fromValue(benchBrush()));
    for (auto i = overrides.cbegin(); i != overrides.cend(); ++i)
        attributes.insert(i.key(), i.value());
    return attributes;
}

void computing(benchmark::State& state, const Variant& variant)
{
    auto generator = GLIFGeneratorClasses::make(variant.generator);
    QVariantMap attributes = attributesFor(*generator, variant.overrides);
    const std::int64_t side = state.range(0);
    unsigned seed = 1;
    for (auto _ : state) {
        attributes.insert(QStringLiteral("GLIFRandomSeed"), ++seed);
        Random::srand(seed);
        const PicturePtr picture = generator->GLIFOutputImage(nullptr, side, side, attributes);
        if (picture && picture->isVector())
            benchmark::DoNotOptimize(picture->renderedImage());
        benchmark::DoNotOptimize(picture);
    }
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(side * side) * state.iterations() / 1e6,
                                                    benchmark::Counter::kIsRate);
}

void recolouring(benchmark::State& state, const Variant& variant)
{
    auto generator = GLIFGeneratorClasses::make(variant.generator);
    QVariantMap attributes = attributesFor(*generator, variant.overrides);
    attributes.insert(QStringLiteral("GLIFRandomSeed"), 7);
    const std::int64_t side = state.range(0);
    Random::srand(7);
    generator->GLIFOutputImage(nullptr, side, side, attributes);
    // A change of the hue range recolours; Star Dust has none and recolours on its key hue.
    const QString colourKey = generator->GLIFQueryInputKeys().contains(QStringLiteral("GLIFColorRangeMax"))
        ? QStringLiteral("GLIFColorRangeMax")
        : QStringLiteral("GLIFSchemeKeyColor");
    const double ends[] = {0.6, 0.9};
    int turn = 0;
    for (auto _ : state) {
        attributes.insert(colourKey, ends[turn++ & 1]);
        Random::srand(7);
        benchmark::DoNotOptimize(generator->GLIFOutputImage(nullptr, side, side, attributes));
    }
    if (generator->needsUpdateCashe())
        state.SkipWithError("the run computed instead of recolouring");
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(side * side) * state.iterations() / 1e6,
                                                    benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    static std::vector<Variant> variants;
    for (const QString& name : GLIFGeneratorClasses::names())
        variants.push_back({name, name, {}});
    // The plasma's default is the midpoint plasma; its sine form is another algorithm.
    variants.push_back({QStringLiteral("GLIF_Plasma"), QStringLiteral("GLIF_Plasma/sine"),
                        {{QStringLiteral("GLIFShapesType"), 2}}});
    for (const Variant& variant : variants) {
        const bool cached = GLIFGeneratorClasses::make(variant.generator)->cachesValues();
        benchmark::RegisterBenchmark(qPrintable(variant.label + QStringLiteral("/compute")), computing, variant)
            ->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();
        if (cached)
            benchmark::RegisterBenchmark(qPrintable(variant.label + QStringLiteral("/recolour")), recolouring, variant)
                ->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
