// What the window tests share: a small catalogue of real engine filters, an engine that
// counts its runs, and a picture document with its window on preferences of its own.
#pragma once

#include "CEDocument.h"
#include "CEPreferencesController.h"
#include "CEWindowController.h"
#include "CIFMain.h"

#include "foundation/Preferences.h"
#include "services/Updater.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace windowtest {

// The filter catalogue of the tests (effects set 0):
//   "Crop"    the crop tool (one entry "Crop", style 255)
//   "Color"   "Color Invert" (CIColorInvert), the group "Tones" (identifier "Tones") of
//             "Sepia Tone" (CISepiaTone) and "Monochrome" (CIColorMonochrome), "Vignette"
//             (CIVignette, style 1), "Points" (LMTestWindowPoints, several points) and
//             "Textured" (LMTestWindowTexture, which takes a glass texture)
//   "Stylize" "Thermal" (CIThermal), "X-Ray" (CIXRay), the group "Adjust" (tag 33, layout
//             "30") of "Posterize" (CIColorPosterize) and "Exposure" (CIExposureAdjust),
//             "Vignette Effect" (CIVignetteEffect, tag 50, the generated layout), and
//             "Gaussian Blur" (CIGaussianBlur) when the engine has that filter
// and its generator catalogue (set 1): "Science" with "Plasma" (GLIF_Plasma) and
// "Gradient" with "Radial Distortion" (GLIF_RadialPlasma, tag 1, bits 5) and "Nowhere"
// (GLIF_Nowhere, no generator page, "CIFBits" 1: it is never rendered with a new seed).
QVariantList filterSet();
QVariantList generatorSet();
bool hasGaussianBlur();

// An engine over the test catalogues with the program's generators, counting filter and
// generator runs.
class CountingEngine : public CIFMain {
public:
    CountingEngine();
    int filterRuns = 0;
    int generatorRuns = 0;
    // While set, every filter run that is asked for a picture gives none (a failed render).
    bool failPictureRuns = false;
    CIFApplyResult CIFApplyFilter(const QString& name, const CIFAttributes& attributes,
        const PicturePtr& image, const CIImagePtr& imageCI, const PicturePtr& destination,
        bool pictureResult) override;
    PicturePtr CIFGenerateLayer(const QString& name, const CIFAttributes& attributes, QSizeF size) override;
    using CIFMain::CIFGenerateLayer;
};

// Preferences in a folder of their own, kept across the windows a test opens (so that a
// second window sees what the first saved), with the preferences controller on them.
struct WindowEnvironment {
    WindowEnvironment();
    QString preferencesPath() const;
    QTemporaryDir folder;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<Updater> updater;
    std::unique_ptr<CEPreferencesController> preferencesController;
};

// A new untitled picture document and its window on the environment's preferences.
struct TestWindow {
    explicit TestWindow(WindowEnvironment& environment);
    ~TestWindow();
    std::unique_ptr<CEDocument> document;
    CEWindowController* controller = nullptr;
    CountingEngine* engine = nullptr;
};

// A picture of one opaque colour.
PicturePtr filledPicture(QSize size, QColor color);
QImage bitmapOf(const PicturePtr& picture);

} // namespace windowtest
