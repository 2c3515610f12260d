// A slider drag on the parameter panel over a 2000 x 1500 picture: 100 value changes
// delivered as a drag delivers them (the handle moved while held), each timed from the change
// to the preview drawn in the picture view. Reported: the median and the worst change, the
// engine's own render of the same filter with the same values measured in the same run, and
// their ratio. With bursts of several changes before the event loop runs, a newer value
// replaces the pending one: fewer previews than changes, and no change waits for an older one.
// On Qt's offscreen platform the window uses its 2-D view; under a display with OpenGL
// (xvfb-run) the OpenGL view.
#include "BenchWindow.h"
#include "CEImageEditorGLView.h"
#include "CWizardTypeTableView.h"
#include "CatalogKeys.h"
#include "EffectOutlineModel.h"
#include "IImageEditorView.h"
#include "ui_Document.h"

#include "imaging/CIFilterRegistry.h"
#include "widgets/DoubleSlider.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <vector>

namespace {

constexpr int kWidth = 2000, kHeight = 1500, kChanges = 100;

// A per-pixel filter with a numeric slider: the blur's radius when the engine has the blur,
// else the exposure (a per-pixel colour adjustment).
QString filterName()
{
    return imaging::FilterRegistry::shared().contains(QStringLiteral("CIGaussianBlur"))
        ? QStringLiteral("CIGaussianBlur")
        : QStringLiteral("CIExposureAdjust");
}

QVariantList catalogue()
{
    const QVariantMap entry { { CIFKey::filterIdentifier, filterName() },
        { CIFKey::filterName, filterName() }, { CIFKey::filterStyle, 0 }, { CIFKey::tag, 0 } };
    return { QVariantMap { { CIFKey::categoryName, QStringLiteral("Filters") },
        { CIFKey::filterList, QVariantList { entry } } } };
}

// Counts the paint events of the picture view: a preview is on screen once one has run.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_SliderDrag(benchmark::State& state)
{
    const int burst = static_cast<int>(state.range(0));
    auto engine = benchwindow::engineWithFilters(catalogue());
    CIFMain* engineRef = engine.get();
    benchwindow::BenchWindow window(benchwindow::makePicture(kWidth, kHeight), std::move(engine));
    CEWindowController& controller = *window.controller;
    CEDocument& document = window.document;
    controller.tableView()->selectIndex(controller.outlineModel().indexOfItem(filterName()));
    QApplication::processEvents();

    DoubleSlider* slider = controller.ui().slider1;
    const QString key = slider->property("representedObject").toString();
    PaintCounter counter;
    QWidget* view = controller.pictureView()->widget();
    view->installEventFilter(&counter);
    const bool openGL = controller.pictureView() == controller.editorGLView();

    // The engine alone, with the values the drag will set, as the view in use asks for them
    // (a picture for the 2-D view, the engine image drawn by the view for OpenGL).
    std::vector<double> engineTimes;
    CIFAttributes parameters = *controller.attributes();
    for (int i = 0; i < 20; ++i) {
        parameters.insert(
            key, slider->minValue() + (slider->maxValue() - slider->minValue()) * (i % 10) / 10.0);
        QElapsedTimer timer;
        timer.start();
        const CIFApplyResult result = engineRef->CIFApplyFilter(
            filterName(), parameters, document.image(), document.imageCI(), nullptr, true);
        benchmark::DoNotOptimize(result);
        engineTimes.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double engineMedian = median(engineTimes);

    std::vector<double> changeTimes;
    int previews = 0;
    for (auto _ : state) {
        changeTimes.clear();
        previews = 0;
        slider->setSliderDown(true);
        for (int change = 0; change < kChanges; change += burst) {
            QElapsedTimer timer;
            timer.start();
            const int paintsBefore = counter.paints;
            // A drag step: the held handle moves to a new position.
            for (int b = 0; b < burst && change + b < kChanges; ++b)
                slider->setSliderPosition(slider->minimum()
                    + (slider->maximum() - slider->minimum()) * ((change + b) % 50 + 1) / 51);
            while (counter.paints == paintsBefore)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            ++previews;
            // Every change of the burst waited this long at most.
            const double elapsed = timer.nsecsElapsed() / 1e6;
            for (int b = 0; b < burst && change + b < kChanges; ++b)
                changeTimes.push_back(elapsed);
        }
        slider->setSliderDown(false);
    }
    const double worst = changeTimes.empty() ? 0 : *std::max_element(changeTimes.begin(), changeTimes.end());
    state.counters["change_median_ms"] = median(changeTimes);
    state.counters["change_worst_ms"] = worst;
    state.counters["engine_render_ms"] = engineMedian;
    state.counters["median_over_engine"] = engineMedian > 0 ? median(changeTimes) / engineMedian : 0;
    state.counters["previews"] = previews;
    state.SetLabel((openGL ? "OpenGL view, " : "2-D view, ") + filterName().toStdString());
}
BENCHMARK(BM_SliderDrag)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return benchwindow::runBenchmarks(argc, argv);
}
