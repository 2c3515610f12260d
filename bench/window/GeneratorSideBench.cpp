// The generators side of the window on a 2000 x 1500 picture: a round trip from the filters to
// the generators and back, and a generator run again after a change of its hue range (which
// only recolours) against one after a change of a size input (which computes anew).
#include "CEDocument.h"
#include "CEImageEditorGLView.h"
#include "CEPreferencesController.h"
#include "CEWindowController.h"
#include "CIFMain.h"
#include "CWizardTypeTableView.h"
#include "CatalogKeys.h"
#include "EffectOutlineModel.h"
#include "GLIFGeneratorFactory.h"
#include "GeneratorCatalog.h"

#include "foundation/Preferences.h"
#include "foundation/ResourceLocator.h"
#include "services/Updater.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>

namespace {

constexpr int kWidth = 2000, kHeight = 1500;

// Twenty of the engine's filters, in one category.
const char* const kFilters[] = {
    "CIColorInvert",
    "CISepiaTone",
    "CIColorMonochrome",
    "CIVignette",
    "CIThermal",
    "CIXRay",
    "CIPhotoEffectChrome",
    "CIPhotoEffectFade",
    "CIPhotoEffectInstant",
    "CIPhotoEffectMono",
    "CIPhotoEffectNoir",
    "CIPhotoEffectProcess",
    "CIPhotoEffectTonal",
    "CIPhotoEffectTransfer",
    "CIColorPosterize",
    "CIExposureAdjust",
    "CIGammaAdjust",
    "CIHueAdjust",
    "CIColorControls",
    "CIVibrance",
};

QVariantList catalogue()
{
    QVariantList entries;
    for (const char* name : kFilters)
        entries << QVariantMap { { CIFKey::filterIdentifier, QString::fromLatin1(name) },
            { CIFKey::filterName, QString::fromLatin1(name) }, { CIFKey::filterStyle, 0 } };
    return { QVariantMap { { CIFKey::categoryName, QStringLiteral("Crop") },
                 { CIFKey::filterList,
                     QVariantList { QVariantMap { { CIFKey::filterIdentifier, QStringLiteral("Crop") },
                         { CIFKey::filterName, QStringLiteral("Crop") }, { CIFKey::filterStyle, 255 } } } } },
        QVariantMap {
            { CIFKey::categoryName, QStringLiteral("Filters") }, { CIFKey::filterList, entries } } };
}

PicturePtr makePicture()
{
    QImage image(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < kHeight; ++y) {
        uchar* p = image.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            p[4 * x + 0] = uchar((x * 7 + y * 3) & 255);
            p[4 * x + 1] = uchar((x ^ y) & 255);
            p[4 * x + 2] = uchar((x * y / 97) & 255);
            p[4 * x + 3] = 255;
        }
    }
    return Picture::fromImage(image);
}

struct BenchWindow {
    QTemporaryDir folder;
    Preferences preferences { folder.filePath(QStringLiteral("bench.ini")) };
    Updater updater { preferences };
    CEPreferencesController preferencesController { preferences, updater };
    CEDocument document { preferences };
    CEWindowController* controller = nullptr;

    BenchWindow()
    {
        preferences.setInteger(kWidth, CEDocument::generatorWidthKey);
        preferences.setInteger(kHeight, CEDocument::generatorHeightKey);
        const PicturePtr picture = makePicture();
        document.setImage(picture);
        document.setReserveImage(picture);
        auto engine = std::make_unique<CIFMain>(catalogue(),
            GeneratorCatalog::initGLIFList(&CIFMain::classLocalizedString),
            std::make_unique<GLIFGeneratorFactory>());
        auto owned = std::make_unique<CEWindowController>(std::move(engine), &preferences, &preferencesController);
        controller = owned.get();
        document.addWindowController(std::move(owned));
        controller->mainWindow()->resize(1180, 760);
        controller->mainWindow()->show();
        QApplication::processEvents();
    }
};

void BM_SwitchToGeneratorsAndBack(benchmark::State& state)
{
    BenchWindow window;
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
    BenchWindow window;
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
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setOrganizationName(QStringLiteral("Orravane Software"));
    QApplication::setApplicationName(QStringLiteral("LumitropeBench"));
    QApplication app(argc, argv);
    ResourceLocator::setResourcesPath(QCoreApplication::applicationDirPath() + QStringLiteral("/resources"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
