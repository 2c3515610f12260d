/*
 * Keeps the pictures of the document's two modes, the shared export format position and the header
 * that brings filters mode's file name, type and title back. Construction runs init, which takes
 * its start values from the preferences and draws the generator canvas. bFilter_ decides which
 * pictures setFilterImage writes and srcImage answers, whereas setFileName asks the first window
 * controller for its mode. Windows come from a registered factory, or a plain window stands in
 * when there is none.
 */
#include "CEDocument.h"

#include "BitmapDrawing.h"
#include "ImageExtensions.h"
#include "PlainDocumentWindow.h"
#include "foundation/Preferences.h"

#include <QtDebug>

#include <algorithm>

const QString CEDocument::generatorWidthKey = QStringLiteral("LMXWidthGeneratorImage");
const QString CEDocument::generatorHeightKey = QStringLiteral("LMXHeightGeneratorImage");
const QString CEDocument::borderShadowKey = QStringLiteral("RecentBorderShadow");
const QString CEDocument::recentExportFormatKey = QStringLiteral("LMXRecentExportFormat");

namespace {

// The static is built on the first call, so a library may register its factory during its own
// static initialisation, whatever order the files are initialised in.
CEDocument::WindowControllerFactory& windowControllerFactory()
{
    static CEDocument::WindowControllerFactory factory;
    return factory;
}

// The save panel's format pop-up holds five formats.
constexpr int exportFormatCount = 5;
int gRecentExportIndex = 0;

// Generator canvases are pictures like any other: at least one pixel, at most 16000 a side.
constexpr qint64 largestGeneratorSide = 16000;

} // namespace

void CEDocument::setWindowControllerFactory(WindowControllerFactory factory)
{
    windowControllerFactory() = std::move(factory);
}

CEDocument::CEDocument(QObject* parent)
    : CEDocument(Preferences::standardUserDefaults(), parent)
{
}

CEDocument::CEDocument(Preferences& preferences, QObject* parent)
    : Document(parent)
    , preferences_(preferences)
{
    init();
}

CEDocument::~CEDocument()
{
    // The window controllers go first: they may still reach the document while they do.
    windowControllers_.clear();
}

void CEDocument::init()
{
    bFilter_ = false;
    maskTransformState_ = 0;
    createGeneratorImage();
    // A missing key leaves the position as an earlier document set it. A stored value is clamped
    // to the five formats: 9 becomes 4 and -3 becomes 0.
    if (preferences_.contains(recentExportFormatKey))
        gRecentExportIndex = static_cast<int>(
            std::clamp<qint64>(preferences_.integerForKey(recentExportFormatKey), 0, exportFormatCount - 1));
    editorSaved_ = false;
    borderDropShadow_ = preferences_.boolForKey(borderShadowKey);
    sourceDPI_ = QSizeF(1, 1);
    exportSize_ = QSizeF(0, 0);
    exportShadowSize_ = QSizeF(0, 0);
    saveAsExport_ = false;
    filtersHeader_.clear();
}

// --- windows

void CEDocument::makeWindowControllers()
{
    if (!windowControllerFactory()) {
        addWindow(new PlainDocumentWindow(*this));
        filtersHeader_.title = windowTitle();
        return;
    }
    std::unique_ptr<IWindowController> controller = windowControllerFactory()(*this);
    if (!controller)
        return;
    // The move on the next line empties `controller`, so the plain pointer is taken first, for the
    // sharing menu.
    IWindowController* made = controller.get();
    addWindowController(std::move(controller));
    createSharingContentForMenu(made->sharingMenu());
    filtersHeader_.title = windowTitle();
}

void CEDocument::addWindowController(std::unique_ptr<IWindowController> controller)
{
    if (!controller)
        return;
    controller->setDocument(this);
    if (QWidget* window = controller->window())
        addWindow(window, WindowOwner::Caller);
    // Order matters: the controller added first is the one windowController answers, and so the
    // one setFileName asks for the mode.
    windowControllers_.push_back(std::move(controller));
}

IWindowController* CEDocument::windowController() const
{
    return windowControllers_.empty() ? nullptr : windowControllers_.front().get();
}

// The pointers are borrowed; the document keeps ownership and destroys the controllers in its
// destructor.
std::vector<IWindowController*> CEDocument::windowControllers() const
{
    std::vector<IWindowController*> all;
    for (const auto& controller : windowControllers_)
        all.push_back(controller.get());
    return all;
}

QString CEDocument::windowTitle() const
{
    return window() ? windowTitleOf(window()) : QString();
}

void CEDocument::setWindowTitle(const QString& title)
{
    setWindowTitleOf(window(), title);
}

// --- pictures

void CEDocument::setImage(const PicturePtr& picture)
{
    // Setting the same picture object again does nothing, so imageCI_ is not rebuilt for a picture
    // that was changed in place.
    if (picture == image_)
        return;
    image_ = picture;
    imageCI_ = picture ? lumitrope::coreImage(picture) : nullptr;
}

// In filters mode any picture is taken, null included, after which srcImage falls back to image_.
// In generator mode the size is compared with the preferences as they are now: with 600 x 600
// stored, a 600 x 400 picture is ignored.
void CEDocument::setFilterImage(const PicturePtr& picture)
{
    if (bFilter_) {
        filterImage_ = picture;
        return;
    }
    // Generator mode takes only a picture of exactly the generator size.
    if (!picture || picture == generatorImage_ || picture->size() != generatorSize())
        return;
    if (generatorImage_)
        maskedGeneratorImage_ = picture;
    else
        createGeneratorImage();
}

PicturePtr CEDocument::srcImage() const
{
    if (bFilter_)
        return filterImage_ ? filterImage_ : image_;
    return maskedGeneratorImage_ ? maskedGeneratorImage_ : generatorImage_;
}

void CEDocument::setGeneratorImage(const PicturePtr& picture)
{
    generatorImage_ = picture;
    maskedGeneratorImage_.reset();
}

QSizeF CEDocument::generatorSize() const
{
    return QSizeF(static_cast<double>(preferences_.integerForKey(generatorWidthKey)),
                  static_cast<double>(preferences_.integerForKey(generatorHeightKey)));
}

PicturePtr CEDocument::createGeneratorImage()
{
    // Writing the default back matters: generatorSize reads the same keys and would answer 0 for a
    // missing one, so setFilterImage would refuse a result of the canvas's size.
    auto side = [this](const QString& key) -> qint64 {
        if (!preferences_.contains(key)) {
            preferences_.setInteger(defaultGeneratorSide, key);
            return defaultGeneratorSide;
        }
        return preferences_.integerForKey(key);
    };
    const qint64 width = side(generatorWidthKey);
    const qint64 height = side(generatorHeightKey);
    if (width < 1 || height < 1 || width > largestGeneratorSide || height > largestGeneratorSide) {
        qWarning("the generator size %lld x %lld is not a picture size", static_cast<long long>(width),
                 static_cast<long long>(height));
        // This also drops the previous canvas and generator result, so srcImage answers null in
        // generator mode.
        setGeneratorImage(nullptr);
        return nullptr;
    }
    PicturePtr canvas = getImageWithSize(QSizeF(static_cast<double>(width), static_cast<double>(height)));
    setGeneratorImage(canvas);
    return canvas;
}

void CEDocument::setGeneratorToEditImage(const PicturePtr& picture)
{
    generatorToEditImage_ = picture ? picture->copy() : nullptr;
}

// --- mode and file identity

void CEDocument::pushFiltersHeader()
{
    filtersHeader_.type = fileType();
    filtersHeader_.path = fileName();
    filtersHeader_.title = windowTitle();
}

void CEDocument::popFiltersHeader()
{
    setFileType(filtersHeader_.type);
    setFileName(filtersHeader_.path);
    // The header as it stands now: setFileName has mirrored the name into it.
    setWindowTitle(filtersHeader_.title);
}

// With `save`, the header is stored before the name and type are cleared. The window's controller
// must already report generator mode, or setFileName mirrors the empty name over the stored
// header.
void CEDocument::activateGeneratorHeader_save(bool save)
{
    if (save)
        pushFiltersHeader();
    setFileType(QString());
    setFileName(QString());
    setWindowTitle(tr("Generated Image"));
}

void CEDocument::activateFiltersHeader()
{
    popFiltersHeader();
}

void CEDocument::setFileName(const QString& path)
{
    if (saveAsExport_)
        return; // an Export never renames the document
    Document::setFileName(path);
    IWindowController* controller = windowController();
    if (!controller || !controller->isGeneratorMode()) {
        pushFiltersHeader();
        // This has to follow pushFiltersHeader, which has just put fileType() there; the header
        // keeps the last file type instead.
        filtersHeader_.type = lastFileType_;
    }
}

// --- saving (the writing itself is in CEDocumentSaving.cpp)

int CEDocument::recentExportIndex()
{
    return gRecentExportIndex;
}

// The clamped position is what gets stored, so 7 is saved as 4.
void CEDocument::setRecentExportIndex(int index, Preferences& preferences)
{
    gRecentExportIndex = std::clamp(index, 0, exportFormatCount - 1);
    preferences.setInteger(gRecentExportIndex, recentExportFormatKey);
}
