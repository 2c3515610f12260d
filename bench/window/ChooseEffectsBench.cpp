// Choosing effects one after another in the window's effect outline on a 2000 x 1500
// picture: each choice runs the preview and draws it in the picture view. Reported per
// choice. On Qt's offscreen platform the window uses its 2-D view (the preview as a
// picture); under a display with OpenGL (xvfb-run) the OpenGL view (the preview as an
// engine image, drawn as textures).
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

void BM_ChooseTwentyEffects(benchmark::State& state)
{
    QTemporaryDir folder;
    Preferences preferences(folder.filePath(QStringLiteral("bench.ini")));
    Updater updater(preferences);
    CEPreferencesController preferencesController(preferences, updater);
    CEDocument document(preferences);
    const PicturePtr picture = makePicture();
    document.setImage(picture);
    document.setReserveImage(picture);
    auto engine = std::make_unique<CIFMain>(catalogue(),
        GeneratorCatalog::initGLIFList(&CIFMain::classLocalizedString),
        std::make_unique<GLIFGeneratorFactory>());
    auto owned
        = std::make_unique<CEWindowController>(std::move(engine), &preferences, &preferencesController);
    CEWindowController& controller = *owned;
    document.addWindowController(std::move(owned));
    controller.mainWindow()->resize(1180, 760);
    controller.mainWindow()->show();
    QApplication::processEvents();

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
