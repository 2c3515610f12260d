/*
 * Builds a live document window for benchmarks to drive, and runs them under a configured Qt
 * application. A benchmark makes a synthetic picture, may build an engine limited to a short
 * effect list, and hands both to BenchWindow, which wires preferences, document and window
 * controller together and shows the window. The application object must exist before a BenchWindow
 * is made, so benchmarks build theirs inside their own bodies, which run from runBenchmarks.
 */
#include "BenchWindow.h"

#include "CIFMain.h"
#include "CatalogKeys.h"
#include "GLIFGeneratorFactory.h"
#include "GeneratorCatalog.h"

#include "foundation/ResourceLocator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>

namespace benchwindow {

PicturePtr makePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y) {
        uchar* p = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Each channel wraps at 256, so neighbouring pixels differ. At x = 100, y = 50: red is
            // 850 & 255 = 82, green is 100 ^ 50 = 86, blue is 5000 / 97 = 51. With alpha at 255
            // the premultiplied values equal the plain ones.
            p[4 * x + 0] = uchar((x * 7 + y * 3) & 255);
            p[4 * x + 1] = uchar((x ^ y) & 255);
            p[4 * x + 2] = uchar((x * y / 97) & 255);
            p[4 * x + 3] = 255;
        }
    }
    return Picture::fromImage(image);
}

QVariantList twentyFiltersCatalogue()
{
    static const char* const filters[] = {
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
    QVariantList entries;
    for (const char* name : filters)
        entries << QVariantMap { { CIFKey::filterIdentifier, QString::fromLatin1(name) },
            { CIFKey::filterName, QString::fromLatin1(name) }, { CIFKey::filterStyle, 0 } };
    return { QVariantMap { { CIFKey::categoryName, QStringLiteral("Crop") },
                 { CIFKey::filterList,
                     QVariantList { QVariantMap { { CIFKey::filterIdentifier, QStringLiteral("Crop") },
                         { CIFKey::filterName, QStringLiteral("Crop") }, { CIFKey::filterStyle, 255 } } } } },
        QVariantMap {
            { CIFKey::categoryName, QStringLiteral("Filters") }, { CIFKey::filterList, entries } } };
}

std::unique_ptr<CIFMain> engineWithFilters(const QVariantList& filters)
{
    return std::make_unique<CIFMain>(filters, GeneratorCatalog::initGLIFList(&CIFMain::classLocalizedString),
        std::make_unique<GLIFGeneratorFactory>());
}

// The members initialise in the order the struct declares them: the folder must exist before the
// preferences file is placed in it, and the preferences before the objects built on them.
// Destruction runs in reverse, so the document goes before its preferences.
BenchWindow::BenchWindow(
    const PicturePtr& picture, std::unique_ptr<CIFMain> engine, const std::function<void(Preferences&)>& prepare)
    : preferences(folder.filePath(QStringLiteral("bench.ini")))
    , updater(preferences)
    , preferencesController(preferences, updater)
    , document(preferences)
{
    if (prepare)
        prepare(preferences);
    document.setImage(picture);
    document.setReserveImage(picture);
    auto owned = std::make_unique<CEWindowController>(
        engine ? std::move(engine) : std::make_unique<CIFMain>(), &preferences, &preferencesController);
    // Taken before the move, which leaves `owned` null. The document receives the ownership; this
    // pointer only observes.
    controller = owned.get();
    document.addWindowController(std::move(owned));
    controller->mainWindow()->resize(1180, 760);
    controller->mainWindow()->show();
    // Handles the pending show and resize events here, so they do not fall into a benchmark's
    // first timed pass.
    QApplication::processEvents();
}

int runBenchmarks(int argc, char** argv)
{
    // Qt picks its platform while QApplication is constructed, so the variable has to be set
    // before that. An unset DISPLAY counts as empty too.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setOrganizationName(QStringLiteral("Orravane Software"));
    QApplication::setApplicationName(QStringLiteral("LumitropeBench"));
    QApplication app(argc, argv);
    // applicationDirPath needs the application object, so this cannot move above it.
    ResourceLocator::setResourcesPath(QCoreApplication::applicationDirPath() + QStringLiteral("/resources"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchwindow
