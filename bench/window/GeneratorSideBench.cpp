// The generators side of the window on a 2000 x 1500 picture: a round trip from the filters to
// the generators and back, and a generator run again after a change of its hue range (which
// only recolours) against one after a change of a size input (which computes anew).
#include "BenchWindow.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 2000, kHeight = 1500;

// The window on the twenty filters, its generators drawing at the picture's size.
struct GeneratorWindow : benchwindow::BenchWindow {
    GeneratorWindow()
        : BenchWindow(benchwindow::makePicture(kWidth, kHeight),
            benchwindow::engineWithFilters(benchwindow::twentyFiltersCatalogue()), [](Preferences& preferences) {
                preferences.setInteger(kWidth, CEDocument::generatorWidthKey);
                preferences.setInteger(kHeight, CEDocument::generatorHeightKey);
            })
    {
    }
};

void BM_SwitchToGeneratorsAndBack(benchmark::State& state)
{
    GeneratorWindow window;
    CEWindowController& controller = *window.controller;
    for (auto _ : state) {
        controller.includeGenerators();
        controller.includeFilters();
    }
}
BENCHMARK(BM_SwitchToGeneratorsAndBack)->Unit(benchmark::kMillisecond)->UseRealTime();

// Plasma after each change: the hue range (recolouring) or its resolution (computing anew).
void regenerate(benchmark::State& state, bool sizeChange)
{
    GeneratorWindow window;
    CEWindowController& controller = *window.controller;
    controller.includeGenerators();
    controller.selectFilterWithIdentifier(QStringLiteral("GLIF_Plasma"));
    int turn = 0;
    for (auto _ : state) {
        ++turn;
        if (sizeChange)
            controller.attributes()->insert(QStringLiteral("GLIFResolution"), 2 + (turn & 1));
        else
            controller.attributes()->insert(QStringLiteral("GLIFColorRangeMin"), (turn & 1) ? 0.2 : 0.4);
        controller.applyCurrentFilter();
        benchmark::DoNotOptimize(window.document.generatorImage());
    }
}

void BM_RegenerateAfterHueChange(benchmark::State& state) { regenerate(state, false); }
void BM_RegenerateAfterSizeChange(benchmark::State& state) { regenerate(state, true); }
BENCHMARK(BM_RegenerateAfterHueChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RegenerateAfterSizeChange)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchwindow::runBenchmarks(argc, argv);
}
