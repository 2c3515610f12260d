// Resizing a 4000 x 3000 picture through the size dialog as the user does: the Size button,
// the new size typed into the dialog, OK, and the window brought in line (new picture with
// its undo step, preview, frame centre, fit). Reported with the time of one plain render of the
// same picture (the document drawing it at its pixel size) measured in the same run, and the
// ratio of the two.
#include "BenchWindow.h"
#include "CCImageInfoController.h"
#include "ui_ImageInfoTool.h"

#include "foundation/UndoManager.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kNewWidth = 3000, kNewHeight = 2250;

struct ResizeWindow : benchwindow::BenchWindow {
    PicturePtr picture;

    explicit ResizeWindow(const PicturePtr& original)
        : BenchWindow(original)
        , picture(original)
    {
        controller->setImage(picture);
    }

    // The 4000 x 3000 picture back, untimed between two resizes.
    void restore()
    {
        document.undoManager()->removeAllActions();
        document.setImage(picture);
        controller->setImage(picture);
    }
};

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ResizeThroughTheSizeDialog(benchmark::State& state)
{
    ResizeWindow window(benchwindow::makePicture(kWidth, kHeight));
    CEWindowController& controller = *window.controller;

    std::vector<double> plain;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(window.document.renderImage(window.picture, false));
        plain.push_back(clock.nsecsElapsed() / 1e6);
    }

    std::vector<double> resizes;
    for (auto _ : state) {
        state.PauseTiming();
        window.restore();
        CCImageInfoController& dialog = CCImageInfoController::sharedImageInfoTool();
        // The user's part: the new width (the height follows) and OK.
        QTimer::singleShot(0, [&dialog] {
            Ui::ImageInfoTool& ui = *dialog.ui();
            ui.widthTextField->setText(QString::number(kNewWidth));
            ui.heightTextField->setText(QString::number(kNewHeight));
            ui.okButton->click();
        });
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        controller.changeImageSize();
        resizes.push_back(clock.nsecsElapsed() / 1e6);
        if (window.document.image()->size() != QSizeF(kNewWidth, kNewHeight)) {
            state.SkipWithError("the picture was not resized");
            return;
        }
    }
    const double plainMs = medianOf(plain);
    const double resizeMs = medianOf(resizes);
    state.counters["plain_render_ms"] = plainMs;
    state.counters["resize_ms"] = resizeMs;
    state.counters["ratio_to_plain_render"] = plainMs > 0 ? resizeMs / plainMs : 0;
}
BENCHMARK(BM_ResizeThroughTheSizeDialog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    return benchwindow::runBenchmarks(argc, argv);
}
