// The live preview's cost per slider step: one filter run through the effects engine on a
// 2000 x 1500 picture, with the kept filter instance, answering a picture (rendered into
// the previous preview's picture, or into a new one each time) or an engine image for the
// OpenGL view (no render).
#include "CIFMain.h"

#include "graphics/Picture.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

namespace {

constexpr int kWidth = 2000, kHeight = 1500;

PicturePtr makePicture()
{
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
    return Picture::fromImage(img);
}

struct Preview {
    CIFMain engine;
    PicturePtr picture = makePicture();
    CIImagePtr pictureCI = CIImage::imageWithQImage(picture->firstBitmapRepresentation()->image());
    PicturePtr destination;
    double saturation = 1.0;

    CIFApplyResult step(bool pictureResult)
    {
        saturation = saturation > 1.5 ? 0.5 : saturation + 0.01; // a slider moving
        const CIFAttributes attributes{{QStringLiteral("inputSaturation"), saturation}};
        return engine.CIFApplyFilter(QStringLiteral("CIColorControls"), attributes, picture, pictureCI, destination,
                                     pictureResult);
    }
};

void BM_PreviewIntoPreviousPicture(benchmark::State& state)
{
    Preview preview;
    preview.destination = std::get<PicturePtr>(preview.step(true));
    for (auto _ : state)
        benchmark::DoNotOptimize(preview.step(true));
}
BENCHMARK(BM_PreviewIntoPreviousPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreviewIntoNewPicture(benchmark::State& state)
{
    Preview preview;
    for (auto _ : state)
        benchmark::DoNotOptimize(preview.step(true));
}
BENCHMARK(BM_PreviewIntoNewPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreviewAsEngineImage(benchmark::State& state)
{
    Preview preview;
    for (auto _ : state)
        benchmark::DoNotOptimize(preview.step(false));
}
BENCHMARK(BM_PreviewAsEngineImage)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
