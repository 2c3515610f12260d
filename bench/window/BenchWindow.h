// What the window benchmarks share: the test picture, the twenty-filter catalogue, a
// document with its window on preferences of its own, and the benchmarks' main.
#pragma once

#include "CEDocument.h"
#include "CEPreferencesController.h"
#include "CEWindowController.h"
#include "CIFMain.h"

#include "foundation/Preferences.h"
#include "services/Updater.h"

#include <QTemporaryDir>
#include <QVariantList>

#include <functional>
#include <memory>

namespace benchwindow {

// An opaque picture of `width` x `height` pixels with detail in every channel.
PicturePtr makePicture(int width, int height);

// A catalogue of a "Crop" entry and twenty of the engine's per-pixel filters in one category,
// "Filters".
QVariantList twentyFiltersCatalogue();

// An engine on `filters` and the program's generators.
std::unique_ptr<CIFMain> engineWithFilters(const QVariantList& filters);

// A document with its window (1180 x 760, shown) on preferences of its own, showing
// `picture`; `prepare` writes preferences before the picture and the window are set up. The
// window's engine is the program's own unless one is given.
struct BenchWindow {
    explicit BenchWindow(const PicturePtr& picture, std::unique_ptr<CIFMain> engine = nullptr,
        const std::function<void(Preferences&)>& prepare = {});
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    QTemporaryDir folder;
    Preferences preferences;
    Updater updater;
    CEPreferencesController preferencesController;
    CEDocument document;
    CEWindowController* controller = nullptr;
};

// The benchmarks' main: the offscreen platform without a display, the program's names and
// the build's resources folder.
int runBenchmarks(int argc, char** argv);

} // namespace benchwindow
