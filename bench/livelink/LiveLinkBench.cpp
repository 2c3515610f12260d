// A 4000 x 3000 picture's round trip over the live link (the peer sends it, the program opens
// it as a linked document, Save sends the edited picture back) against writing the same
// picture as a TIFF file and reading it back into a document. Run both in one run and compare.
#include "CEDocument.h"
#include "CEDocumentController.h"
#include "FakeWindowController.h"
#include "documents/ApplicationInfo.h"
#include "foundation/Preferences.h"
#include "graphics/ImageEncoding.h"
#include "services/LiveLinkClient.h"
#include "services/Updater.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>

namespace {

constexpr int waitLimitMs = 60000;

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

// Runs the event loop (as the program does, without pauses) until `signal` has brought `done`.
template <typename Sender, typename Signal>
bool runUntil(const std::function<bool()>& done, Sender* sender, Signal signal)
{
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (done())
            loop.quit();
    }, Qt::QueuedConnection);
    QTimer::singleShot(waitLimitMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The baseline: the picture written as a TIFF file, then read into a document as Open does.
void TiffFile(benchmark::State& state, TiffCompression compression)
{
    Preferences preferences(folder().filePath(QStringLiteral("bench.ini")));
    const QString path = folder().filePath(QStringLiteral("picture.tiff"));
    for (auto _ : state) {
        QSaveFile file(path);
        const QByteArray data = encodeTIFF(photo(), compression);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
            state.SkipWithError("the file could not be written");
            break;
        }
        CEDocument document(preferences);
        QString error;
        if (!document.readFromURL(path, QStringLiteral("public.tiff"), &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(document.image().get());
    }
}

// Send, open, Save, reply: from the peer's first byte to the edited picture in its hands.
void LiveLinkRoundTrip(benchmark::State& state)
{
    Preferences preferences(folder().filePath(QStringLiteral("bench.ini")));
    Updater updater(preferences);
    std::vector<std::unique_ptr<QWidget>> windows;
    CEDocument::setWindowControllerFactory([&windows](CEDocument&) {
        auto controller = std::make_unique<FakeWindowController>();
        windows.push_back(std::make_unique<QWidget>());
        controller->windowValue = windows.back().get();
        return controller;
    });
    CEDocumentController controller(preferences, updater, ApplicationInfo::shared());
    controller.applicationDidFinishLaunching();
    if (!controller.liveLinkServer()) {
        state.SkipWithError("no live link");
        return;
    }
    // What a peer holds: the picture's file.
    const QByteArray sent = encodeTIFF(photo(), TiffCompression::None);
    qint64 replyBytes = 0;
    for (auto _ : state) {
        LiveLinkClient client;
        QByteArray reply;
        QObject::connect(&client, &LiveLinkClient::replyReceived, [&reply](const QByteArray& tiff, const QString&) { reply = tiff; });
        if (!client.connectToServer(QStringLiteral("Lumitrope")) || !client.sendEdit(sent, QStringLiteral("photo.tiff"), QStringLiteral("bench"))) {
            state.SkipWithError("the picture could not be sent");
            break;
        }
        if (!runUntil([&] { return !controller.documents().isEmpty(); }, &controller, &DocumentController::documentAdded)) {
            state.SkipWithError("no document opened");
            break;
        }
        Document* document = controller.documents().front();
        document->saveDocument();
        if (!runUntil([&] { return !reply.isEmpty(); }, &client, &LiveLinkClient::replyReceived)) {
            state.SkipWithError("no reply");
            break;
        }
        replyBytes = reply.size();
        state.PauseTiming();
        document->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows.clear();
        state.ResumeTiming();
    }
    state.counters["replyBytes"] = double(replyBytes);
    CEDocument::setWindowControllerFactory(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of the run's own for the live link.
    if (!folder().isValid())
        return 1;
    chmod(QFile::encodeName(folder().path()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder().path()));
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("TiffFile/None", TiffFile, TiffCompression::None)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TiffFile/LZW", TiffFile, TiffCompression::LZW)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LiveLinkRoundTrip", LiveLinkRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
