// Set-up and life cycle of the document window, its notifications and the switch between
// the filters and the generators side.
#include "CEWindowController.h"

#include "CECategoryCell.h"
#include "CEFiltersTableView.h"
#include "CWizardTypeTableView.h"
#include "EditorBridges.h"
#include "EffectOutlineModel.h"
#include "GeneratorListModel.h"
#include "ui_Document.h"

#include "CEDocument.h"
#include "CEImageEditorGLView.h"
#include "CEImageEditorView.h"
#include "CEPreferencesController.h"
#include "CIFMain.h"
#include "EditorNotifications.h"
#include "IEditorDocument.h"
#include "IEditorPreferences.h"
#include "ImageExtensions.h"
#include "OutlineAdditions.h"

#include "foundation/NotificationCenter.h"
#include "foundation/Preferences.h"
#include "foundation/Random.h"
#include "foundation/ResourceLocator.h"
#include "foundation/UndoManager.h"
#include "services/GLProbe.h"

#include "widgets/ColorWell.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/Stepper.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QStandardPaths>
#include <QStyle>
#include <QtDebug>

// Builds a document window in two stages. The constructor makes the engine, the widgets and the
// list models, and the first setDocument() with a document runs awakeFromNib() and then
// windowDidLoad(), guarded by loaded_. After that, focus changes and posted notifications drive
// the window, while switchToGenerators() and switchToFilters() swap the document's picture, the
// picture view and the button page. The picture views hold raw pointers to the controller and its
// bridges, so the window has to be destroyed before those bridges. List delegates are detached
// around programmatic selection, so that a prepared selection is not taken for a user's choice.
const QString CEWindowController::filterStateName = QStringLiteral("LMOutlineViewFilterState");
const QString CEWindowController::quartzStateName = QStringLiteral("LMOutlineViewQuartzState");
const QString CEWindowController::frameAutosaveName = QStringLiteral("DocumentWindow");
const QString CEWindowController::hideMasksKey = QStringLiteral("RecentHideMasksPanel");
const QString CEWindowController::showMasksDrawerKey = QStringLiteral("LMXShowMasksDrawer");
const QString CEWindowController::borderCategoryKey = QStringLiteral("RecentBorderCategory");
const QString CEWindowController::borderCategoryTagKey = QStringLiteral("RecentBorderCategoryTag");
const QString CEWindowController::workspaceCustomizedKey = QStringLiteral("LMXWorkspaceCustomized");
const QString CEWindowController::recentWindowTabKey = QStringLiteral("LMXRecentWindowTabIndex");
const QString CEWindowController::groupFilterNameKey = QStringLiteral("CIFGroupFilterName");
const QString CEWindowController::compositeFiltersGroup = QStringLiteral("CompositeFilters");

namespace {

// The masks drawer's open flag, shared by every window.
bool gShowMasksDrawer = true;

// The frame wells start in an opaque grey of 0.9.
void showWellColor(QPushButton* well, const QColor& color)
{
    // A missing well is skipped, so callers need not check.
    if (!well)
        return;
    // The colour is kept as a property as well as in the style sheet, so it can be read back
    // without parsing text. QColor::name() gives #rrggbb without alpha: the grey of 0.9 becomes
    // #e6e6e6.
    well->setProperty("color", color);
    well->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;").arg(color.name()));
}

} // namespace

// --- Making and releasing

CEWindowController::CEWindowController()
    : CEWindowController(nullptr)
{
}

// Members are initialised in the order the header declares them. preferencesController_ must
// therefore stay declared before preferencesBridge_, which dereferences it. A null argument
// selects the default; a given engine is owned from here on, while the preferences and their
// controller are only referred to and must outlive the window.
CEWindowController::CEWindowController(
    std::unique_ptr<CIFMain> engine, Preferences* preferences, CEPreferencesController* preferencesController)
    : CIFPlugInInstance_(engine ? std::move(engine) : std::make_unique<CIFMain>())
    , preferences_(preferences ? *preferences : Preferences::standardUserDefaults())
    , preferencesController_(preferencesController ? preferencesController
                                                   : &CEPreferencesController::sharedPreferencesController())
    , ui_(std::make_unique<Ui::Document>())
    , window_(std::make_unique<QMainWindow>())
    , preferencesBridge_(std::make_unique<EditorPreferencesBridge>(*preferencesController_))
{
    bFitPage_ = true;
    // Set 0 belongs to the filters side and 1 to the generators side, as
    // validateFiltersEffectSet() chooses them.
    CIFPlugInInstance_->CIFSetEffectsSet(0);
    bIsOpenGL_ = preferencesController_->isUseOpenGL();
    // A provisional range; awakeFromNib() replaces it with 1000 as its last step.
    zoomSliderRange_ = 640;

    // Creates the widgets behind the ui_ pointers. Nothing may go through those pointers before
    // this call.
    ui_->setupUi(window_.get());
    sharingMenu_ = new QMenu(window_.get());
    ui_->saveButton->setMenu(sharingMenu_);
    // Both models keep the controller as their QObject parent, which deletes them; the views they
    // are set on do not take ownership.
    outlineModel_ = new EffectOutlineModel(*CIFPlugInInstance_, compositions_, this);
    generatorModel_ = new GeneratorListModel(*CIFPlugInInstance_, compositions_, this);
    ui_->tableView->setPreferences(&preferences_);
    ui_->tableView->setModel(outlineModel_);
    ui_->GLIFTableView->setModel(generatorModel_);
    const QByteArray geometry = preferences_.dataForKey(frameAutosaveName);
    // A first run has no stored geometry, and restoreGeometry() answers false for data it cannot
    // use; both cases end in the default size.
    if (geometry.isEmpty() || !window_->restoreGeometry(geometry))
        window_->resize(1180, 760);
}

// The order matters: the engine loses its document, then callbacks into the controller are cut,
// then the geometry is read while the window still exists, and the window goes last.
CEWindowController::~CEWindowController()
{
    CIFPlugInInstance_->setDocument(nullptr);
    // The registered handlers capture this, so they must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (ui_->tableView)
        ui_->tableView->setDelegate(nullptr);
    if (ui_->GLIFTableView)
        ui_->GLIFTableView->setDelegate(nullptr);
    // A controller that never received a document was never set up, and must not overwrite the
    // geometry stored by a real window.
    if (loaded_)
        preferences_.setObject(window_->saveGeometry(), frameAutosaveName);
    // The views refer to the controller: they go with the window, before anything else.
    pictureView_ = nullptr;
    editorView_ = nullptr;
    editorGLView_ = nullptr;
    // Done by hand instead of leaving it to member destruction. The bridges are declared after
    // window_ and would be destroyed before it, leaving the views with dangling pointers while
    // they are torn down.
    window_.reset();
}

void CEWindowController::registerAsDocumentWindow()
{
    // The document passed to the factory is not used: a new controller starts without one and is
    // prepared when setDocument() is called.
    CEDocument::setWindowControllerFactory([](CEDocument&) -> std::unique_ptr<IWindowController> {
        return std::make_unique<CEWindowController>();
    });
}

// Built on the first call and separate from the engine each window owns. It is never deleted, so
// no destructor runs for it at exit.
CIFMain& CEWindowController::sharedCIFPlugInInstance()
{
    // Kept until the process ends.
    static CIFMain* shared = new CIFMain();
    return *shared;
}

// Looks for the application's desktop entry: "org.example.viewer" is found when
// "org.example.viewer.desktop" lies directly in one of the applications folders. A slash is
// refused, as it would turn the identifier into a path.
bool CEWindowController::isAppInstalled(const QString& identifier)
{
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/')))
        return false;
    const QString file = identifier + QStringLiteral(".desktop");
    return !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, file).isEmpty();
}

QWidget* CEWindowController::window() const
{
    return window_.get();
}

ICoreImageFilter* CEWindowController::plugInInstance() const
{
    return CIFPlugInInstance_.get();
}

// The path is put together on each call and not checked for existence, so callers must cope with a
// missing folder.
QString CEWindowController::maskFolder() const
{
    return QDir(ResourceLocator::resourcesPath()).filePath(QStringLiteral("Masks"));
}

QString CEWindowController::bordersFolder() const
{
    return QDir(ResourceLocator::resourcesPath()).filePath(QStringLiteral("Borders"));
}

QString CEWindowController::maskFramesFolder() const
{
    return QDir(ResourceLocator::resourcesPath()).filePath(QStringLiteral("MaskFrames"));
}

// Replaces the document at any time, but sets the window up just once. On the first call there are
// no views yet; plugInPictureView() hands them the new bridge. Null detaches the views and the
// engine and leaves loaded_ set, so a later document does not repeat the set-up.
void CEWindowController::setDocument(CEDocument* document)
{
    document_ = document;
    // The assignment destroys the former bridge, to which existing views still point. They have to
    // get the new pointer right after it, before anything can make them use the old one.
    documentBridge_ = document ? std::make_unique<EditorDocumentBridge>(*document) : nullptr;
    if (editorView_)
        editorView_->setDocument(documentBridge_.get());
    if (editorGLView_)
        editorGLView_->setDocument(documentBridge_.get());
    if (document && !loaded_) {
        // The window's interface is in place; now it is prepared for its document.
        loaded_ = true;
        // awakeFromNib() must come first: it creates the views and fills the controls that
        // windowDidLoad() then gives the document's picture.
        awakeFromNib();
        windowDidLoad();
    }
    CIFPlugInInstance_->setDocument(document);
}

// --- Tab views

QTabWidget* CEWindowController::filtersTabView() const
{
    return ui_->filtersTabView;
}

// Pages are recognised by their dynamic "identifier" property, not by index or title. No tab view,
// no current page and a page without that property all give an empty string.
QString CEWindowController::selectedIdentifier(const QTabWidget* tabView)
{
    const QWidget* page = tabView ? tabView->currentWidget() : nullptr;
    return page ? page->property("identifier").toString() : QString();
}

// The first page with a matching identifier wins, and true is returned even if it was already
// current. Without a match the current page stays.
bool CEWindowController::selectTabWithIdentifier(QTabWidget* tabView, const QString& identifier)
{
    if (!tabView)
        return false;
    for (int index = 0; index < tabView->count(); ++index) {
        if (tabView->widget(index)->property("identifier").toString() == identifier) {
            // Keeps currentChanged from being emitted, so code that reacts to a page change does
            // not run for a switch made here; callers do the follow-up work themselves.
            const QSignalBlocker blocker(tabView);
            tabView->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

// Anything but the "generators" page, even an empty identifier, selects set 0.
void CEWindowController::validateFiltersEffectSet()
{
    CIFPlugInInstance_->CIFSetEffectsSet(
        selectedIdentifier(ui_->filtersTabView) == QLatin1String("generators") ? 1 : 0);
}

// Chooses the effects set before refreshing, so that whatever the refresh asks of the engine is
// answered for the side shown. It is called for focus moves inside the active window too, so it
// must bear repetition.
void CEWindowController::windowDidBecomeKey()
{
    validateFiltersEffectSet();
    updateControls();
}

// --- The picture views

void CEWindowController::plugInPictureView()
{
    QScrollArea* scrollView = ui_->scrollView;
    // The view starts slightly smaller than its scroll area: 800 × 600 gives 760 × 570.
    const QSize size = scrollView ? scrollView->size() * 0.95 : QSize();
    auto* view = new CEImageEditorView;
    view->resize(size);
    view->setDocument(documentBridge_.get());
    view->setEditorController(this);
    view->setPreferences(preferencesBridge_.get());
    if (scrollView)
        scrollView->setWidget(view); // deletes an earlier view
    // pictureView_ is not touched here. After plugging in a view, selectPictureTab() must run, or
    // pictureView_ keeps pointing to the earlier view, which setWidget() has deleted.
    editorView_ = view;
}

void CEWindowController::plugInPictureGLView()
{
    CECustomScrollerView* scroller = ui_->openGLScrollerView;
    // Without a container editorGLView_ stays null, and selectPictureTab() then falls back to the
    // 2-D view.
    if (!scroller)
        return;
    auto* view = new CEImageEditorGLView;
    view->resize(1, 1);
    view->setDocument(documentBridge_.get());
    view->setEditorController(this);
    view->setPreferences(preferencesBridge_.get());
    scroller->setDocumentView(view); // deletes an earlier view
    editorGLView_ = view;
}

void CEWindowController::selectPictureTab(bool openGL)
{
    // Asking for OpenGL is not enough: without a built OpenGL view, both the page and pictureView_
    // use the 2-D one, so the two cannot disagree.
    const bool useOpenGL = openGL && editorGLView_;
    pictureView_ = useOpenGL ? static_cast<IImageEditorView*>(editorGLView_) : editorView_;
    const QSignalBlocker blocker(ui_->pictureTabView);
    ui_->pictureTabView->setCurrentIndex(useOpenGL ? 1 : 0);
    if (pictureView_) {
        pictureView_->adobtPositionToCenter();
        adobtZoomToViewSize();
    }
}

// --- Loading the interface

void CEWindowController::awakeFromNib()
{
    if (!editorView_)
        plugInPictureView();
    if (bIsOpenGL_) {
        // The preference alone does not decide. When the probe fails, bIsOpenGL_ is cleared as
        // well, so that later returns to the filters side also pick the 2-D view.
        if (GLProbe::canUseOpenGL()) {
            plugInPictureGLView();
        } else {
            qWarning("OpenGL Hardware Acceleration Not Supported");
            bIsOpenGL_ = false;
        }
    }
    // The tab views are chosen by the program, never through tabs.
    for (QTabWidget* tabView : { ui_->pictureTabView, ui_->filtersTabView, ui_->buttonsTabView,
             ui_->GLIFControlsTabView, ui_->GLIFColorControlsTabView })
        tabView->tabBar()->hide();
    // Needs the views built above; from here on pictureView_ is set.
    selectPictureTab(bIsOpenGL_);

    bHideMasks_ = preferences_.boolForKey(hideMasksKey);
    ui_->maskContainerView->setVisible(!bHideMasks_);

    dFilterBorderMagnifyFactor_ = dGeneratorBorderMagnifyFactor_ = 1.0;
    filterBorderOrigin_ = generatorBorderOrigin_ = QPointF(0, 0);
    // Two check boxes show the one stored shadow setting, so both are set together.
    const bool shadow = preferences_.boolForKey(CEDocument::borderShadowKey);
    ui_->borderShadowButton1->setChecked(shadow);
    ui_->borderShadowButton2->setChecked(shadow);
    updateView();

    buildControlArrays();
    buildGeneratorPages();
    const QColor frameGrey = QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1.0f);
    showWellColor(ui_->borderColorWell, frameGrey);
    showWellColor(ui_->borderColorWell4, frameGrey);
    colorsRepObjects_.clear();
    // The button's "representedObject" names the effect input that a picture opened through it is
    // meant for.
    ui_->filtersOpenButton70->setProperty("representedObject", QStringLiteral("inputBackgroundImage"));

    buildResourceMenus();
    buildQuartzCompositionList();

    // No identifier and no keys: both panels start out as they look when no effect is current.
    updateFilterControls(QString(), {}, {});
    updateGLIFControls(QString(), {}, {});

    for (QAbstractItemView* list : { static_cast<QAbstractItemView*>(ui_->tableView),
             static_cast<QAbstractItemView*>(ui_->GLIFTableView) }) {
        // A view does not own its item delegates; passing the list as parent ties their lifetime
        // to it.
        list->setItemDelegateForColumn(0, new CECategoryCell(list));
        list->setItemDelegateForColumn(1, new CEImageCategoryCell(list));
    }
    selectFilterControlsWithTag(0);

    // The buttons pane under the lists keeps its height.
    ui_->filtersSplitView->setStretchFactor(0, 1);
    // With stretch 1 and 0, a window grown by 100 points gives all 100 to the lists and none to
    // the buttons pane.
    ui_->filtersSplitView->setStretchFactor(1, 0);
    ui_->filtersSplitView->setSizes({ 600, 70 });

    // Without a stored value the shared flag keeps what it has: true at first, or what an earlier
    // window left in it. The drawer starts hidden either way.
    if (preferences_.contains(showMasksDrawerKey))
        gShowMasksDrawer = preferences_.boolForKey(showMasksDrawerKey);
    ui_->masksDrawer->hide();

    selectTabWithIdentifier(ui_->filtersTabView, QStringLiteral("filters"));
    {
        // Checking the buttons here only shows the starting side; the blockers keep it from acting
        // like a click. The braces end the blocking at once.
        const QSignalBlocker filtersBlocker(ui_->padFiltersButton);
        ui_->padFiltersButton->setChecked(true);
        const QSignalBlocker segmentBlocker(ui_->windowTabFiltersSegment);
        ui_->windowTabFiltersSegment->setChecked(true);
    }
    if (document_)
        document_->setBFilter(true);
    ui_->tableView->deselectAll();
    selectTabWithIdentifier(ui_->GLIFColorControlsTabView, QStringLiteral("color scheme"));
    useBackColorButton_ = ui_->useBackColorButton1;
    backColorWell_ = ui_->backColorWell1;

    setTitlesAndTooltips();
    setButtonTitles();
    buildToolbar();
    setSplitViewLimits();
    buildWindowMenus();

    ui_->tableView->setIndentation(4);
    ui_->tableView->setDelegate(nullptr);
    // Set after deselectAll() above, so clearing the selection during set-up is not reported to
    // the controller.
    ui_->tableView->setDelegate(this);
    ui_->GLIFTableView->setDelegate(this);
    installKindPad();

    // The wiring comes after the controls have their starting values, so that setting those does
    // not run the handlers connected here.
    connectUserActions();
    observeNotifications();
    prepareFramesPanel();
    zoomSliderRange_ = 1000;
}

// Collects the fixed rows by object name, so the interface file must keep to the pattern: row 3 of
// the plain layout is "slider3", row 2 of layout "20" is "slider2in20", and likewise for the
// fields, steppers and labels.
void CEWindowController::buildControlArrays()
{
    // Each layout's fixed rows in row order: layout "0" has four, "10" one, "20" two, "30"
    // three and "31" two.
    const std::pair<QString, int> layouts[] = { { QString(), 4 }, { QStringLiteral("10"), 1 },
        { QStringLiteral("20"), 2 }, { QStringLiteral("30"), 3 }, { QStringLiteral("31"), 2 } };
    for (const auto& [layout, rows] : layouts) {
        // A layout already collected is left alone, so a second call changes none of the row
        // lists.
        if (controlsDecimalSlider_.contains(layout))
            continue;
        const QString suffix = layout.isEmpty() ? QString() : QStringLiteral("in") + layout;
        QList<DoubleSlider*> sliders;
        QList<FormattedNumberField*> fields;
        QList<Stepper*> steppers;
        QList<QLabel*> labels;
        for (int row = 1; row <= rows; ++row) {
            const QString n = QString::number(row) + suffix;
            // findChild() answers null for a missing widget, and that null is stored too.
            // Positions thus stay equal to row numbers minus one across the four lists, but users
            // of the lists must expect null entries.
            sliders << window_->findChild<DoubleSlider*>(QStringLiteral("slider") + n);
            fields << window_->findChild<FormattedNumberField*>(QStringLiteral("textField") + n);
            steppers << window_->findChild<Stepper*>(QStringLiteral("stepper") + n);
            labels << window_->findChild<QLabel*>(QStringLiteral("labelTextField") + n);
        }
        controlsDecimalSlider_.insert(layout, sliders);
        controlsDecimalTextField_.insert(layout, fields);
        controlsDecimalStepper_.insert(layout, steppers);
        controlsLabelTextField_.insert(layout, labels);
    }
    controlsColorWell_ = { ui_->colorWell1, ui_->colorWell2 };
}

void CEWindowController::setTitlesAndTooltips()
{
    QStyle* style = window_->style();
    const std::pair<QToolButton*, QStyle::StandardPixmap> icons[] = {
        { ui_->openButton, QStyle::SP_DialogOpenButton },
        { ui_->pasteButton, QStyle::SP_FileDialogContentsView },
        { ui_->iPhotoButton, QStyle::SP_DirHomeIcon },
        { ui_->copyButton, QStyle::SP_FileDialogDetailedView },
        { ui_->saveButton, QStyle::SP_DialogSaveButton },
        { ui_->rotateLeftButton, QStyle::SP_ArrowBack },
        { ui_->sizeButton, QStyle::SP_TitleBarMaxButton },
        { ui_->editButton, QStyle::SP_FileDialogNewFolder },
        { ui_->maskToggleButton, QStyle::SP_TitleBarShadeButton },
    };
    for (const auto& [button, icon] : icons)
        button->setIcon(style->standardIcon(icon));
    // The side switch lives in the pad under the toolbar, its buttons side by side.
    ui_->windowTabSegmentButton->hide();
    for (QToolButton* button :
        { ui_->padFiltersButton, ui_->padCompositionsButton, ui_->padGeneratorsButton })
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The frame categories are chosen from the frames panel's own category menu.
    ui_->bordersTabView->tabBar()->hide();
    ui_->editButton->setVisible(false);
    // One rotate button turns the picture the way the preferences say; the Image menu has
    // both directions.
    ui_->rotateLeftButton->setVisible(false);
}

void CEWindowController::connectUserActions()
{
    connect(ui_->windowTabFiltersSegment, &QToolButton::clicked, this, [this] { includeFilters(); });
    connect(ui_->windowTabGeneratorsSegment, &QToolButton::clicked, this, [this] { includeGenerators(); });
    connectPanelActions();
    connectPictureInputs();
    connectPictureCommands();
    connectUndoButtons();
    // The panel's slide ends before showMasksDrawer returns; the picture area has its new size.
    connect(ui_->maskToggleButton, &QToolButton::clicked, this, [this] {
        showMasksDrawer();
        animationDidEnd();
    });
    // The signal is application-wide and reaches the controller of every open window, hence the
    // test that the newly focused widget lies in this one. `now` is null when the focus leaves the
    // application.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == window_.get() && window_->isActiveWindow())
            windowDidBecomeKey();
    });
}

// Each handler is registered under this, which is the key the destructor uses to remove them all
// in one call. A handler added here needs no clean-up of its own as long as it keeps that key.
void CEWindowController::observeNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, EditorNotifications::scaleFactorDidChange, nullptr,
        [this](const Notification&) { scaleFactorDidChange(); });
    center.addObserver(this, EditorNotifications::originDidChange, nullptr,
        [this](const Notification& note) { originDidChange(note.userInfo, note.sender); });
    center.addObserver(this, QStringLiteral("NSPreferredScrollerStyleDidChangeNotification"), nullptr,
        [](const Notification&) {});
    // The sender is passed on because each document has its own undo history, and undoDidChange()
    // must tell whose step it was.
    center.addObserver(this, UndoManager::didUndoNotification, nullptr,
        [this](const Notification& note) { undoDidChange(note.sender); });
    center.addObserver(this, UndoManager::didRedoNotification, nullptr,
        [this](const Notification& note) { undoDidChange(note.sender); });
    window_->installEventFilter(this);
}

void CEWindowController::windowDidLoad()
{
    preferences_.synchronize();

    CWizardTypeTableView* outline = ui_->tableView;
    // Detached while the outline is opened up and its saved state restored, so that these steps
    // are not reported as the user's. It is attached again before row 0 is selected, so that this
    // selection does reach the controller.
    outline->setDelegate(nullptr);
    outline->expandAll();
    outline->restoreStateWithName(filterStateName);
    outline->deselectAll();
    outline->setDelegate(this);
    outline->selectIndex(outline->indexOfRow(0));
    outline->scrollTo(outline->selectedIndex());

    if (pictureView_)
        pictureView_->setDocument(documentBridge_.get());
    // A document that already has a picture: the view shows the source picture, and the current
    // one becomes the source for effects.
    if (document_ && document_->srcImage()) {
        if (pictureView_) {
            pictureView_->setOutputImage(document_->srcImage());
            pictureView_->updateSize();
            pictureView_->setTouched(false);
        }
        setSrcImage(document_->image());
        // The effect point starts in the middle of the picture: 800 × 600 gives (400, 300).
        if (const PicturePtr image = document_->image())
            point1_ = QPointF(image->size().width() / 2, image->size().height() / 2);
        adobtZoomToViewSize();
    }
    // A document without a reserve picture gets the sample picture, unless it is a link-back
    // document. It is stored as the reserve too, since switchToFilters() takes the filters picture
    // from there. If the sample cannot be loaded, the document stays empty.
    if (document_ && !document_->reserveImage() && !document_->isLinkBack()) {
        if (const PicturePtr fish = Picture::imageNamed(QStringLiteral("fish"))) {
            document_->setImage(fish);
            document_->setReserveImage(fish);
            setImage(fish);
            if (pictureView_)
                pictureView_->setOutputImage(fish);
            fish->setName(QString());
        }
    }
    // Asked again after both branches, because the sample picture may only just have been set.
    if (document_ && document_->image())
        adobtZoomToSize(document_->image()->size());
    outline->saveStateWithName(filterStateName);
}

// --- Notifications

void CEWindowController::scaleFactorDidChange() { }

void CEWindowController::originDidChange(const QVariantMap& userInfo, QObject* sender)
{
    frameOriginDidChange(userInfo, sender);
}

// --- The two sides

void CEWindowController::switchToGenerators()
{
    // Both side switches use document_ without a check, so they may run only while a document is
    // attached.
    document_->setBFilter(false);
    // Must come before the next line, which replaces the document's picture; switchToFilters()
    // restores the filters picture from this reserve.
    document_->setReserveImage(document_->image());
    document_->setImage(document_->generatorImage());
    selectTabWithIdentifier(ui_->buttonsTabView, QStringLiteral("1"));
    // Read before the drawer is hidden. An open drawer sets the shared flag, while a closed one
    // leaves it as it was, so the flag never turns false here.
    gShowMasksDrawer = ui_->masksDrawer->isVisible() || gShowMasksDrawer;
    ui_->masksDrawer->hide();
    editMode_ = 1;
    CEFiltersTableView* list = ui_->GLIFTableView;
    // Covers no selection as well as row 0. The delegate is detached because the effect is applied
    // further down, and a reported selection would apply it too early.
    if (list->selectedRow() <= 0) {
        list->setDelegate(nullptr);
        list->selectRow(0);
        list->setDelegate(this);
    }
    // The generators side uses the 2-D view whatever bIsOpenGL_ says.
    selectPictureTab(false);
    // Reseeding right before the effect runs makes its random numbers repeat, so the same seed
    // starts the same sequence on either side. The cast keeps the low 32 bits: 4294967297 becomes
    // 1.
    Random::srand(static_cast<unsigned int>(randomSeed_));
    applyCurrentFilter();
    preferences_.setInteger(0, recentWindowTabKey);
    adobtZoomToViewSize();
    if (document_->image())
        adobtZoomToSize(document_->image()->size());
    if (pictureView_)
        pictureView_->adobtPositionToCenter();
}

void CEWindowController::switchToFilters()
{
    selectTabWithIdentifier(ui_->buttonsTabView, QStringLiteral("0"));
    // Brings back the picture that switchToGenerators() put in reserve. It precedes the setImage()
    // call below, which reads it from the document.
    document_->setImage(document_->reserveImage());
    editMode_ = 1;
    document_->setBFilter(true);
    selectPictureTab(bIsOpenGL_);
    // The document's changed state follows the filters picture alone: work done on the generators
    // side neither marks it changed nor hides an earlier filter change.
    document_->updateChangeCount(isChangedFilterImage_ ? Document::Change::Done : Document::Change::Cleared);
    setImage(document_->image());
    Random::srand(static_cast<unsigned int>(randomSeed_));
    applyCurrentFilter();
    preferences_.setInteger(0, recentWindowTabKey);
    adobtZoomToViewSize();
    if (document_->image())
        adobtZoomToSize(document_->image()->size());
    if (pictureView_)
        pictureView_->adobtPositionToCenter();
}
