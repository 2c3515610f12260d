// Shipped compositions of up to eight nodes at 2000 x 1500, rendered whole (one engine
// graph, one render) beside each of their nodes rendered alone over the same picture
// (its picture inputs given the source picture, its other inputs as in the composition).
// The run ends with a table of each composition's time over the sum of its nodes' times;
// the composition layer promises at most 1.2. Run with --benchmark_repetitions=N
// --benchmark_report_aggregates_only=true for medians.
#include "../imaging/FilterBenchSupport.h"

#include "OwnFilters.h"
#include "compositions/QCComposition.h"
#include "compositions/QCCompositionConstants.h"
#include "compositions/QCRenderer.h"
#include "foundation/ResourceLocator.h"
#include "imaging/CIContext.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 2000, kHeight = 1500;

// Every shipped composition of two to eight nodes, by file name, but those that choose one of
// their branches by a menu (Flip-Flop, Mirror), whose unchosen branches are never rendered.
const char* const kCompositions[] = {"blue-print", "city-lights", "color-pencil", "comic-book", "compound-eye",
                                     "concert", "film-stock", "fish-eye", "line-overlay", "neon", "pop-art",
                                     "thermal-camera", "x-ray"};

struct Case {
    std::string name;
    QCCompositionPtr whole;
    std::vector<std::pair<std::string, QCCompositionPtr>> nodes; // each node alone
};

const CIImagePtr& picture()
{
    static const CIImagePtr image = CIImage::imageWithQImage(filterbench::makePicture(kWidth, kHeight, 0));
    return image;
}

// The node's settings with every reference to another node replaced by the source picture.
QJsonObject standingAlone(QJsonObject node)
{
    QJsonObject set = node.value(QStringLiteral("set")).toObject();
    for (auto it = set.begin(); it != set.end(); ++it)
        if (it.value().isString() && it.value().toString().startsWith(QLatin1Char('#')))
            it.value() = QStringLiteral("$") + QCCompositionInputImageKey;
    node.insert(QStringLiteral("set"), set);
    return node;
}

Case load(const char* fileName)
{
    Case c;
    c.name = fileName;
    const QString path = QDir(ResourceLocator::resourcesPath())
                             .filePath(QStringLiteral("Compositions/%1.lmcomp.json").arg(QLatin1String(fileName)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return c;
    const QByteArray json = file.readAll();
    QString error;
    c.whole = QCComposition::compositionWithData(json, path, &error);
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    for (const QJsonValue& node : root.value(QStringLiteral("nodes")).toArray()) {
        QJsonObject single = root;
        const QJsonObject alone = standingAlone(node.toObject());
        single.insert(QStringLiteral("nodes"), QJsonArray{alone});
        single.insert(QStringLiteral("output"), alone.value(QStringLiteral("id")));
        const std::string nodeName = alone.value(QStringLiteral("id")).toString().toStdString() + ":"
            + alone.value(QStringLiteral("filter")).toString().toStdString();
        c.nodes.emplace_back(nodeName, QCComposition::compositionWithData(QJsonDocument(single).toJson(), path));
    }
    return c;
}

// A render as the window's preview makes it: a renderer over the picture at time 10, then
// the snapshot drawn into the program's 8-bit picture.
void renderComposition(benchmark::State& state, const QCCompositionPtr& composition)
{
    if (!composition) {
        state.SkipWithError("composition not loaded");
        return;
    }
    const CIContext context;
    QImage out(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
    for (auto _ : state) {
        const auto renderer = QCRenderer::initOffScreenWithSize(QSizeF(kWidth, kHeight), composition);
        renderer->setValue(QVariant::fromValue(picture()), QCCompositionInputImageKey);
        if (!renderer->renderAtTime(10.0)) {
            state.SkipWithError("no frame");
            return;
        }
        context.render(renderer->snapshotImage(), QRectF(0, 0, kWidth, kHeight), out);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

using filterbench::RatioReporter;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the resources folder lies beside the executable
    OwnFilters::registerCompositionFilters();
    std::vector<Case> cases;
    for (const char* name : kCompositions)
        cases.push_back(load(name));
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark(("Composition/" + c.name).c_str(),
                                     [whole = c.whole](benchmark::State& s) { renderComposition(s, whole); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (const auto& [nodeName, alone] : c.nodes)
            benchmark::RegisterBenchmark(("Node/" + c.name + "/" + nodeName).c_str(),
                                         [alone = alone](benchmark::State& s) { renderComposition(s, alone); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-16s %6s %12s %14s %8s\n", "composition", "nodes", "whole ms", "sum of nodes", "ratio");
    for (const Case& c : cases) {
        const auto whole = reporter.times.find("Composition/" + c.name + "/real_time");
        double sum = 0;
        bool complete = whole != reporter.times.end();
        for (const auto& [nodeName, alone] : c.nodes) {
            const auto t = reporter.times.find("Node/" + c.name + "/" + nodeName + "/real_time");
            complete = complete && t != reporter.times.end();
            if (t != reporter.times.end())
                sum += t->second;
        }
        if (complete)
            std::printf("%-16s %6zu %12.2f %14.2f %8.2f\n", c.name.c_str(), c.nodes.size(), whole->second, sum,
                        whole->second / sum);
    }
    benchmark::Shutdown();
    return 0;
}
