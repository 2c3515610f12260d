/*
 * Builds the catalogues, engine and windows that the window tests run on. filterSet and
 * generatorSet assemble nested variant maps, and CountingEngine hands both to CIFMain, then counts
 * each overridden call before passing it on. TestWindow puts such an engine into a window
 * controller and that controller into a document, keeping plain pointers to both for the test. The
 * preferences stay with the WindowEnvironment, so it has to outlive the windows opened on it.
 */
#include "WindowTestSupport.h"

#include "CatalogKeys.h"
#include "GLIFGeneratorFactory.h"

#include "imaging/CIFilterConstants.h"
#include "imaging/CIFilterRegistry.h"

namespace windowtest {

namespace {

// The smallest catalogue entry, with tag 0 and style 0 unless told otherwise. Callers adjust it
// with insert, which replaces a value already stored under the key.
QVariantMap entry(const QString& identifier, const QString& name, int style = 0)
{
    return { { CIFKey::filterIdentifier, identifier }, { CIFKey::filterName, name },
        { CIFKey::filterStyle, style }, { CIFKey::tag, 0 } };
}

QVariantMap category(const QString& name, const QVariantList& entries)
{
    return { { CIFKey::categoryName, name }, { CIFKey::filterList, entries } };
}

// Hands the input image back unchanged, so the texture and the point of the test filters have no
// effect on the rendered result.
CIImagePtr passThrough(const CIFilterValues& in)
{
    return in.image(kCIInputImageKey);
}

// The registry is shared by the whole process while filterSet runs for every engine built, so each
// filter is added only if its name is not there yet.
void registerTestFilters()
{
    imaging::FilterRegistry& registry = imaging::FilterRegistry::shared();
    const QStringList categories { kCICategoryStillImage };
    if (!registry.contains(QStringLiteral("LMTestWindowTexture")))
        registry.add({ .name = QStringLiteral("LMTestWindowTexture"),
            .categories = categories,
            .inputs = { CIFilterInput::image(), CIFilterInput::image(QStringLiteral("inputTexture")) },
            .build = passThrough });
    if (!registry.contains(QStringLiteral("LMTestWindowPoints")))
        registry.add({ .name = QStringLiteral("LMTestWindowPoints"),
            .categories = categories,
            .inputs = { CIFilterInput::image(),
                CIFilterInput::vector(QStringLiteral("inputPoint0"), QStringLiteral("Point"),
                    kCIAttributeTypePosition, CIVector { 10, 20 }) },
            .build = passThrough });
}

} // namespace

bool hasGaussianBlur()
{
    return imaging::FilterRegistry::shared().contains(QStringLiteral("CIGaussianBlur"));
}

QVariantList filterSet()
{
    // Comes first so that the registry knows both LMTest filters before a catalogue naming them is
    // handed out.
    registerTestFilters();
    QVariantMap group = entry(QStringLiteral("Tones"), QStringLiteral("Tones"));
    group.insert(CIFKey::groupTag, 1);
    // A group is an ordinary entry that carries its members as a nested list.
    group.insert(CIFKey::descList,
        QVariantList { entry(QStringLiteral("CISepiaTone"), QStringLiteral("Sepia Tone")),
            entry(QStringLiteral("CIColorMonochrome"), QStringLiteral("Monochrome")) });
    QVariantMap points = entry(QStringLiteral("LMTestWindowPoints"), QStringLiteral("Points"));
    points.insert(CIFKey::multiPoints, QStringLiteral("YES"));
    QVariantMap adjust = entry(QStringLiteral("Adjust"), QStringLiteral("Adjust"));
    adjust.insert(CIFKey::tag, 33);
    adjust.insert(CIFKey::groupTag, 2);
    QVariantMap posterize = entry(QStringLiteral("CIColorPosterize"), QStringLiteral("Posterize"));
    posterize.insert(CIFKey::tag, 33);
    QVariantMap exposure = entry(QStringLiteral("CIExposureAdjust"), QStringLiteral("Exposure"));
    exposure.insert(CIFKey::tag, 33);
    // Lists hold copies of the maps, so both members need their tag set before they are put in
    // here.
    adjust.insert(CIFKey::descList, QVariantList { posterize, exposure });
    QVariantMap vignetteEffect
        = entry(QStringLiteral("CIVignetteEffect"), QStringLiteral("Vignette Effect"), 1);
    vignetteEffect.insert(CIFKey::tag, 50);
    QVariantList stylize { entry(QStringLiteral("CIThermal"), QStringLiteral("Thermal")),
        entry(QStringLiteral("CIXRay"), QStringLiteral("X-Ray")), adjust, vignetteEffect };
    // Appended last, so the rows before it keep their positions whether or not the engine has the
    // blur.
    if (hasGaussianBlur())
        stylize << entry(QStringLiteral("CIGaussianBlur"), QStringLiteral("Gaussian Blur"));
    QVariantMap crop = entry(QStringLiteral("Crop"), QStringLiteral("Crop"), 255);
    crop.insert(CIFKey::tag, 1);
    return { category(QStringLiteral("Crop"), { crop }),
        category(QStringLiteral("Color"),
            { entry(QStringLiteral("CIColorInvert"), QStringLiteral("Color Invert")), group,
                entry(QStringLiteral("CIVignette"), QStringLiteral("Vignette"), 1), points,
                entry(QStringLiteral("LMTestWindowTexture"), QStringLiteral("Textured")) }),
        category(QStringLiteral("Stylize"), stylize) };
}

QVariantList generatorSet()
{
    QVariantMap radial = entry(QStringLiteral("GLIF_RadialPlasma"), QStringLiteral("Radial Distortion"));
    radial.insert(CIFKey::tag, 1);
    radial.insert(CIFKey::bits, 5);
    QVariantMap nowhere = entry(QStringLiteral("GLIF_Nowhere"), QStringLiteral("Nowhere"));
    nowhere.insert(CIFKey::bits, 1);
    return { category(QStringLiteral("Science"),
                 { entry(QStringLiteral("GLIF_Plasma"), QStringLiteral("Plasma")) }),
        category(QStringLiteral("Gradient"), { radial, nowhere }) };
}

// The arguments are evaluated before the base is constructed, so the test filters are registered
// by the time CIFMain starts.
CountingEngine::CountingEngine()
    : CIFMain(filterSet(), generatorSet(), std::make_unique<GLIFGeneratorFactory>())
{
}

CIFApplyResult CountingEngine::CIFApplyFilter(const QString& name, const CIFAttributes& attributes,
    const PicturePtr& image, const CIImagePtr& imageCI, const PicturePtr& destination, bool pictureResult)
{
    // Counted ahead of the failure switch, so a run made to fail still counts.
    ++filterRuns;
    // Only runs asked for a picture fail; with the switch on, the others still reach the real
    // engine.
    if (failPictureRuns && pictureResult)
        return {};
    return CIFMain::CIFApplyFilter(name, attributes, image, imageCI, destination, pictureResult);
}

PicturePtr CountingEngine::CIFGenerateLayer(const QString& name, const CIFAttributes& attributes, QSizeF size)
{
    ++generatorRuns;
    return CIFMain::CIFGenerateLayer(name, attributes, size);
}

// The preferences come first because the updater and the controller are built on them. The folder,
// a member declared before them, already exists here and is removed after all three are gone.
WindowEnvironment::WindowEnvironment()
{
    preferences = std::make_unique<Preferences>(preferencesPath());
    updater = std::make_unique<Updater>(*preferences);
    preferencesController = std::make_unique<CEPreferencesController>(*preferences, *updater);
}

QString WindowEnvironment::preferencesPath() const
{
    return folder.filePath(QStringLiteral("Lumitrope.ini"));
}

TestWindow::TestWindow(WindowEnvironment& environment)
    : document(std::make_unique<CEDocument>(*environment.preferences))
{
    auto counting = std::make_unique<CountingEngine>();
    // Both plain pointers are taken before their owner is moved on: the engine goes into the
    // controller, the controller into the document. They are valid only as long as those owners
    // keep them.
    engine = counting.get();
    auto window = std::make_unique<CEWindowController>(
        std::move(counting), environment.preferences.get(), environment.preferencesController.get());
    controller = window.get();
    document->addWindowController(std::move(window));
}

TestWindow::~TestWindow() = default;

PicturePtr filledPicture(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return Picture::fromImage(image);
}

// A null picture gives a null image. Using one pixel format throughout lets two bitmaps be
// compared directly.
QImage bitmapOf(const PicturePtr& picture)
{
    return picture ? picture->renderedImage().convertToFormat(QImage::Format_RGBA8888) : QImage();
}

} // namespace windowtest
