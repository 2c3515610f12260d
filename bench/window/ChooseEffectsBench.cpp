// Choosing effects one after another in the window's effect outline on a 2000 x 1500
// picture: each choice runs the preview and draws it in the picture view. Reported per
// choice. On Qt's offscreen platform the window uses its 2-D view (the preview as a
// picture); under a display with OpenGL (xvfb-run) the OpenGL view (the preview as an
// engine image, drawn as textures).
#include "BenchWindow.h"
#include "CEImageEditorGLView.h"
#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "IImageEditorView.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 2000, kHeight = 1500;

void BM_ChooseTwentyEffects(benchmark::State& state)
{
    benchwindow::BenchWindow window(benchwindow::makePicture(kWidth, kHeight),
        benchwindow::engineWithFilters(benchwindow::twentyFiltersCatalogue()));
    CEWindowController& controller = *window.controller;

    CWizardTypeTableView* outline = controller.tableView();
    const QModelIndex category = controller.outlineModel().indexOfItem(QStringLiteral("Filters"));
    const int entries = controller.outlineModel().rowCount(category);
    for (auto _ : state) {
        for (int row = 0; row < entries; ++row) {
            // The user's choice, then the preview drawn on screen.
            outline->selectIndex(controller.outlineModel().index(row, 0, category));
            if (controller.editorGLView() && controller.pictureView() == controller.editorGLView())
                benchmark::DoNotOptimize(controller.editorGLView()->grabFramebuffer());
            else
                controller.pictureView()->widget()->repaint();
        }
    }
    state.counters["choices"] = entries;
    // Seconds per choice.
    state.counters["per_choice"] = benchmark::Counter(static_cast<double>(state.iterations() * entries),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(controller.isOpenGL() ? "OpenGL view" : "2-D view");
}
BENCHMARK(BM_ChooseTwentyEffects)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchwindow::runBenchmarks(argc, argv);
}
