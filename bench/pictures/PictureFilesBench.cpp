// Writes a 4000 x 3000 picture in each export format (with the options a user meets) and
// reads it back. Each write benchmark reports the file size as the counter "bytes".
#include "CEDocument.h"
#include "CERenderingView.h"
#include "foundation/Preferences.h"
#include "graphics/ImageEncoding.h"
#include "graphics/Picture.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <map>

namespace {

// A photograph-like picture: smooth colour fields, an edge and a little grain.
const QImage& photo()
{
    static const QImage image = [] {
        QImage image(4000, 3000, QImage::Format_RGBX8888);
        quint32 seed = 1;
        for (int y = 0; y < image.height(); ++y) {
            uchar* p = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x, p += 4) {
                seed = seed * 1664525u + 1013904223u;
                const int grain = int(seed >> 29) - 4;
                const double v = 0.5 + 0.5 * std::sin(x * 0.002) * std::cos(y * 0.003);
                const bool sky = y < 1200 + int(200 * std::sin(x * 0.004));
                p[0] = uchar(std::clamp(int(sky ? 90 + 60 * v : 140 * v + 60) + grain, 0, 255));
                p[1] = uchar(std::clamp(int(sky ? 150 + 50 * v : 110 + 80 * v) + grain, 0, 255));
                p[2] = uchar(std::clamp(int(sky ? 230 - 20 * v : 40 + 30 * v) + grain, 0, 255));
                p[3] = 255;
            }
        }
        return image;
    }();
    return image;
}

using Encoder = std::function<QByteArray(const QImage&)>;

const std::map<std::string, Encoder>& encoders()
{
    static const std::map<std::string, Encoder> all {
        { "TIFF_None", [](const QImage& i) { return encodeTIFF(i, TiffCompression::None); } },
        { "TIFF_LZW", [](const QImage& i) { return encodeTIFF(i, TiffCompression::LZW); } },
        { "TIFF_PackBits", [](const QImage& i) { return encodeTIFF(i, TiffCompression::PackBits); } },
        { "PNG", [](const QImage& i) { return encodePNG(i); } },
        { "JPEG_q70", [](const QImage& i) { return encodeJPEG(i, 0.7); } },
        { "GIF", [](const QImage& i) { return encodeGIF(i, false); } },
        { "GIF_dithered", [](const QImage& i) { return encodeGIF(i, true); } },
        { "PDF",
            [](const QImage& i) {
                // 4000 x 3000 pixels on a page of 1000 x 750 points, which reads back at four
                // times its size: at 4000 x 3000 again.
                const PicturePtr picture = Picture::fromImage(i, QSizeF(i.width() / 4.0, i.height() / 4.0));
                return CERenderingView(QRectF(QPointF(0, 0), picture->size()), picture)
                    .dataWithPDFInsideRect(QRectF(QPointF(0, 0), picture->size()));
            } },
    };
    return all;
}

void Write(benchmark::State& state, const std::string& format)
{
    const QImage& image = photo();
    const Encoder& encode = encoders().at(format);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray data = encode(image);
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["bytes"] = double(bytes);
    if (bytes == 0)
        state.SkipWithError("nothing was written");
}

// Reading as the picture document does: decoded, then redrawn into a fresh bitmap at its pixel
// size (a PDF page at four times its size in points).
void Read(benchmark::State& state, const std::string& format)
{
    const QByteArray data = encoders().at(format)(photo());
    QTemporaryDir folder;
    Preferences preferences(folder.filePath(QStringLiteral("bench.ini")));
    for (auto _ : state) {
        CEDocument document(preferences);
        QString error;
        if (!document.readFromData(data, QString(), &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(document.image().get());
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const auto& [format, encoder] : encoders()) {
        benchmark::RegisterBenchmark(("Write/" + format).c_str(), Write, format)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Read/" + format).c_str(), Read, format)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
