// Exporting a 4000 x 3000 picture as PNG with a frame laid on it, against the same export
// without one, measured in the same run (counters "unframed_ms", "framed_ms" and "ratio");
// and choosing a frame in the frames panel on a 2000 x 1500 picture, as a click in the
// catalog does it (load, tint, shadow, preview and redraw). The framed file holds more
// pixels than the plain one ("pixels_ratio"): the frame is scaled so that its opening holds
// the picture, and a shadow adds its margins.
#include "BenchWindow.h"
#include "IImageEditorView.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>

namespace {

// A document with its window on preferences of its own, showing `picture`.
struct Window : benchwindow::BenchWindow {
    explicit Window(const PicturePtr& picture)
        : BenchWindow(picture)
    {
    }
    QByteArray exportPNG()
    {
        QString error;
        return document.dataRepresentationOfType(QStringLiteral("public.png"), {}, &error);
    }
};

// `frame` is a catalog name; `shadow` turns the frame's drop shadow on.
void FramedVsUnframedExport(
    benchmark::State& state, const QString& category, const QString& frame, bool shadow)
{
    Window window(benchwindow::makePicture(4000, 3000));
    window.controller->selectBorderCategory(category, 0);
    window.document.setBorderDropShadow(shadow);
    double unframedSeconds = 0, framedSeconds = 0;
    qint64 unframedPixels = 0, framedPixels = 0;
    for (auto _ : state) {
        window.controller->maskImageWithImageNamed(QString());
        QElapsedTimer timer;
        timer.start();
        const QByteArray unframed = window.exportPNG();
        unframedSeconds += timer.nsecsElapsed() * 1e-9;
        const QImage plain = QImage::fromData(unframed);
        unframedPixels = qint64(plain.width()) * plain.height();

        window.controller->maskImageWithImageNamed(frame);
        timer.restart();
        const QByteArray framed = window.exportPNG();
        const double seconds = timer.nsecsElapsed() * 1e-9;
        framedSeconds += seconds;
        state.SetIterationTime(seconds);
        if (framed.isEmpty() || !window.document.maskIsFrame())
            state.SkipWithError("the framed picture was not written");
        const QImage written = QImage::fromData(framed);
        framedPixels = qint64(written.width()) * written.height();
    }
    const double n = double(state.iterations());
    state.counters["unframed_ms"] = unframedSeconds / n * 1e3;
    state.counters["framed_ms"] = framedSeconds / n * 1e3;
    state.counters["ratio"] = unframedSeconds > 0 ? framedSeconds / unframedSeconds : 0;
    // The framed file is larger: the frame is scaled so that its opening holds the picture.
    state.counters["pixels_ratio"] = unframedPixels > 0 ? double(framedPixels) / double(unframedPixels) : 0;
}
BENCHMARK_CAPTURE(FramedVsUnframedExport, border, QStringLiteral("Borders"),
    QStringLiteral("Borders/Classic Mat.png"), false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(FramedVsUnframedExport, frame_with_shadow, QStringLiteral("Frames"),
    QStringLiteral("Frames/Walnut.png"), true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void ChooseFrame(benchmark::State& state, const QString& category, const QString& frame)
{
    Window window(benchwindow::makePicture(2000, 1500));
    window.controller->selectBorderCategory(category, 0);
    for (auto _ : state) {
        window.controller->maskImageWithImageNamed(frame);
        window.controller->pictureView()->widget()->repaint();
    }
}
BENCHMARK_CAPTURE(ChooseFrame, border, QStringLiteral("Borders"), QStringLiteral("Borders/Greek Key.png"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ChooseFrame, paintable_frame, QStringLiteral("Paintable Frames"),
    QStringLiteral("Paintable Frames/Stars.pdf"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchwindow::runBenchmarks(argc, argv);
}
