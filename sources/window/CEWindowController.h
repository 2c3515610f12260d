#pragma once

#include "BorderGeometry.h"
#include "CEFiltersPadView.h"
#include "CWizardTypeTableView.h"
#include "EffectListDelegates.h"
#include "IWindowController.h"
#include "QuartzCompositionList.h"

#include "compositions/QCRenderer.h"

#include "graphics/Picture.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class CEDocument;
class CEImageEditorGLView;
class CEImageEditorView;
class CEPictCatalog;
class CEPreferencesController;
class CIFMain;
class CIFPopUpImageView;
struct GeneratedControl;
class ColorWell;
class DocumentTypes;
class DoubleSlider;
class UndoManager;
class FormattedNumberField;
class IdentifiedStack;
class QComboBox;
class Stepper;
class EditorDocumentBridge;
class EditorPreferencesBridge;
class EffectOutlineModel;
class GeneratorListModel;
class Preferences;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QTabWidget;
class QAction;
class QMenuBar;
class QDialog;
class QSlider;
class QTimer;
class QToolBar;

namespace Ui {
class Document;
}

// The controller of one document window. The document makes exactly one for itself; it owns
// the window (built from the interface file "Document"), the window's own effects engine,
// the current effect with its parameters and the parameters remembered per effect, and it is
// the data source and delegate of the window's two effect lists.
//
// Its work is split by concern over several files:
//   CEWindowController.cpp          set-up, life cycle, notifications, the side switch
//   CEWindowControllerPipeline.cpp  the preview pipeline and the working picture
//   CEWindowControllerLists.cpp     the effect lists: choosing, toggling, saved states
//   CEWindowControllerPanel.cpp     the parameter panel: layouts and seeding
//   CEWindowControllerRefresh.cpp   the panel and the window's buttons brought into line
//   CEWindowControllerHandlers.cpp  the user's edits of the panel's controls
//   CEWindowControllerApply.cpp     Apply, Render and crop mode
//   CEWindowControllerPending.cpp   picture commands and zoom (minimal for now)
//   CEWindowControllerFrames.cpp    frame geometry, masks and frames, the frames panel
//   CEWindowControllerToolbar.cpp   the toolbar, button titles, resource pop-ups, split limits
//   CEWindowControllerMenus.cpp     the window's menus and the effect-menu actions
//   CEWindowControllerValidation.cpp  which menu items are enabled, checked and titled how
//   CEWindowControllerCursors.cpp   the picture views' cursors and document kind names
//   CEWindowControllerGenerated.cpp the panel built from an effect's inputs (page "50")
//   CEWindowControllerGeneratorPages.cpp  the generators' pages: rows, pop-ups, hue controls
//   CEWindowControllerDocumentEvents.cpp  Edit, undo and redo, window resizes, preferences
//   CEWindowControllerKindPad.cpp   the kind pad and the switch between the two sides
//   CEWindowControllerCompositions.cpp    compositions: their list, their side, their renders
//   CEWindowControllerPoints.cpp    the effect's points on the picture and picks that move them
//   CEWindowControllerPictureInputs.cpp  second pictures: textures, materials, brushes, wells
//   CEWindowControllerUndoButtons.cpp    the generators' Undo and Redo buttons
class CEWindowController : public QObject,
                           public IWindowController,
                           public CEFiltersPadViewDelegate,
                           public IOutlineViewDelegate,
                           public ITableViewDelegate {
    Q_OBJECT
public:
    // Keys of the preferences and saved states the window reads and writes.
    static const QString filterStateName; // "LMOutlineViewFilterState"
    static const QString quartzStateName; // "LMOutlineViewQuartzState"
    static const QString frameAutosaveName; // "DocumentWindow"
    static const QString hideMasksKey; // "RecentHideMasksPanel"
    static const QString showMasksDrawerKey; // "LMXShowMasksDrawer"
    static const QString borderCategoryKey; // "RecentBorderCategory"
    static const QString borderCategoryTagKey; // "RecentBorderCategoryTag"
    static const QString workspaceCustomizedKey; // "LMXWorkspaceCustomized"
    static const QString recentWindowTabKey; // "LMXRecentWindowTabIndex"
    static const QString groupFilterNameKey; // "CIFGroupFilterName"
    static const QString compositeFiltersGroup; // "CompositeFilters"

    // `engine` is the window's own effects engine (the program's catalogues when null).
    // `preferences` defaults to the standard user defaults, `preferencesController` to the
    // program's shared one.
    CEWindowController();
    explicit CEWindowController(std::unique_ptr<CIFMain> engine, Preferences* preferences = nullptr,
        CEPreferencesController* preferencesController = nullptr);
    ~CEWindowController() override;
    CEWindowController(const CEWindowController&) = delete;
    CEWindowController& operator=(const CEWindowController&) = delete;

    // Makes every new picture document open its window through this class.
    static void registerAsDocumentWindow();
    // The process-wide engine the picture catalogues ask for their folders.
    static CIFMain& sharedCIFPlugInInstance();
    // Whether an application with that desktop identifier is installed.
    static bool isAppInstalled(const QString& identifier);

    // --- The window and its parts
    QWidget* window() const override;
    QMainWindow* mainWindow() const { return window_.get(); }
    Ui::Document& ui() const { return *ui_; }
    CEDocument* document() const { return document_; }
    ICoreImageFilter* plugInInstance() const override;
    CIFMain& engine() const { return *CIFPlugInInstance_; }
    void setDocument(CEDocument* document) override;
    QMenu* sharingMenu() const override { return sharingMenu_; }
    IImageEditorView* pictureView() const override { return pictureView_; }
    CEImageEditorView* editorView() const { return editorView_; }
    CEImageEditorGLView* editorGLView() const { return editorGLView_; }
    bool isOpenGL() const override { return bIsOpenGL_; }
    bool isGeneratorMode() const override { return photoEffectType_ == photoEffectGenerators; }
    QString maskFolder() const override;
    QString bordersFolder() const override;
    QString maskFramesFolder() const override;
    QTabWidget* filtersTabView() const override;
    // The identifier of a tab view's current page (empty for none).
    static QString selectedIdentifier(const QTabWidget* tabView);
    // Shows the page of that identifier; false when the tab view has none.
    static bool selectTabWithIdentifier(QTabWidget* tabView, const QString& identifier);
    static QString selectedIdentifier(const IdentifiedStack* stack);
    static bool selectTabWithIdentifier(IdentifiedStack* stack, const QString& identifier);
    // Builds the 2-D and the OpenGL picture view into their containers.
    void plugInPictureView();
    void plugInPictureGLView();
    // The engine answers from the effects set of the side shown.
    void validateFiltersEffectSet();
    // The window became the active window.
    void windowDidBecomeKey();

    // --- The two sides of the window
    void includeFilters() override;
    void includeGenerators() override;
    // The picture tab shows the OpenGL view (when there is one) or the 2-D view.
    void selectPictureTab(bool openGL);

    // --- The kind pad (CEWindowControllerKindPad.cpp)
    CEFiltersPadView* padView() const { return padView_; }
    void filtersPadViewWillSelectItem(CEFiltersPadView* pad) override;
    void filtersPadViewDidSelectItem(CEFiltersPadView* pad) override;
    void showFilters();
    void showQuartzCompositions();
    void showGenerators();
    // The frame sliders show the frame's magnification.
    void magnifyFactorSliderActualize();

    // --- Effect lists (CEWindowControllerLists.cpp)
    CWizardTypeTableView* tableView() const override;
    CEFiltersTableView* GLIFTableView() const;
    EffectOutlineModel& outlineModel() const { return *outlineModel_; }
    GeneratorListModel& generatorModel() const { return *generatorModel_; }
    bool outlineViewShouldSelectItem(CWizardTypeTableView* outline, const QString& item) override;
    void outlineViewSelectionDidChange(CWizardTypeTableView* outline) override;
    void outlineViewItemDidExpand(CWizardTypeTableView* outline, const QString& item) override;
    void outlineViewItemDidCollapse(CWizardTypeTableView* outline, const QString& item) override;
    void setSelectByMouse(bool byMouse) override { selectByMouse_ = byMouse; }
    bool selectByMouse() const { return selectByMouse_; }
    bool tableViewShouldSelectRow(CEFiltersTableView* table, int row) override;
    void tableViewSelectionDidChange(CEFiltersTableView* table) override;
    void selectFilterWithIdentifier(const QString& identifier)
    {
        selectFilterWithIdentifier(identifier, QString());
    }
    void selectFilterWithIdentifier(const QString& identifier, const QString& groupIdentifier) override;
    // Makes a composition current; false for none.
    bool selectQuartzComposition(const QuartzCompositionRecord* record);
    // The outline's saved state for the kind shown (filters or compositions).
    void saveOutlineState();
    // Reloads the outline for the kind shown and restores its saved state, without telling
    // the list's delegate; with no state stored, opens every category and selects `fallbackRow`.
    void reloadOutline(int fallbackRow);

    // --- Compositions (CEWindowControllerCompositions.cpp)
    const QuartzCompositionList& quartzCompositions() const { return compositions_; }
    // The pad's compositions item: the outline lists the compositions.
    void includeQuartzCompositions();
    // The preview of the document's composition on `image`, made the working picture; the
    // composition only names the entry its parameters are remembered under.
    void applyCroppingQuartzComposition(
        const QCCompositionPtr& composition, const CIFAttributesPtr& attributes, const CIImagePtr& image);
    // The document's composition rendered on the whole picture (null when it cannot be).
    PicturePtr applyQuartzComposition(
        const QCCompositionPtr& composition, const CIFAttributesPtr& attributes, const PicturePtr& image);
    // A composition's index pop-up: the chosen item's tag under its input key.
    void changeQuartzPopUpControl(QComboBox* sender);
    // The renderer kept after a failed full-size render (null otherwise) and its size.
    const QCRenderer* qcRenderer() const { return qcRenderer_.get(); }
    QSizeF qzRendererOffScreenSize() const { return qzRendererOffScreenSize_; }

    // --- The effect pipeline (CEWindowControllerPipeline.cpp)
    void applyCurrentFilter() override;
    void applyFilter(const QString& identifier, const CIFAttributesPtr& attributes) override;
    void applyCurrentQuartzComposition();
    void setImage(const PicturePtr& image, bool resetView = true) override;
    void setSrcImage(const PicturePtr& image) { srcImage_ = image; }
    PicturePtr srcImage() const { return srcImage_; }
    QString filterName() const override { return CIFFilterName_; }
    QString groupName() const { return CIFGroupName_; }
    void setHideFilterEffect(bool hide) override { bHideFilterEffect_ = hide; }
    bool isHideFilterEffect() const override { return bHideFilterEffect_; }
    CIFAttributesPtr attributes() const { return CIFAttributes_; }
    // What is remembered for an effect, a group or "Crop" (invalid for nothing).
    QVariant rememberedParameters(const QString& key) const
    {
        return globaLastEditedFilterParams_.value(key);
    }
    // The effect's remembered parameter dictionary (the same object the effect last ran with).
    CIFAttributesPtr rememberedAttributes(const QString& identifier) const;
    void rememberParameters(const QString& key, const QVariant& value)
    {
        globaLastEditedFilterParams_.insert(key, value);
    }
    void forgetParameters(const QString& key) { globaLastEditedFilterParams_.remove(key); }
    quint64 randomSeed() const { return randomSeed_; }
    void initRandomSeedWithValue(quint64 seed) override;

    // --- The parameter panel: layouts and seeding (CEWindowControllerPanel.cpp), refresh
    // (CEWindowControllerRefresh.cpp), change handlers (CEWindowControllerHandlers.cpp)
    void hideFilterControls();
    void correctToolTips();
    // Fills a group pop-up with one item per member (title its name, data its identifier).
    static void filtersMenuWithGroupDesc(QComboBox* popUp, const QVariantList& members);
    // The user's edits of the panel's controls; `sender` is the control edited.
    void changeFilterDecimalControl(QObject* sender);
    void changeFilterVectorControl(QObject* sender);
    void changeFilterTransformControl(QObject* sender);
    void changeFilterOffsetControl(QObject* sender);
    void changeFilterPopUpControl(QComboBox* sender);
    void changeFilterFromPopUpControl(QComboBox* sender);
    void changeFilterColorSchemeControl(QComboBox* sender);
    void useBackColorButton(QCheckBox* sender);
    // A slider drag is handled once per turn of the event loop with the slider's newest
    // value: a change that arrives while one is pending replaces it.
    void scheduleDecimalChange(QObject* sender);
    QVariantMap colorsRepObjects() const { return colorsRepObjects_; }
    // The suffix of the rows made current ("" for layout "0").
    QString currentRows() const { return currentRows_; }
    int pointingMode() const override { return pointingMode_; }
    void setPointingMode(int mode) override { pointingMode_ = mode; }
    int editMode() const override { return editMode_; }
    int photoEffectType() const override { return photoEffectType_; }
    // On-picture points (CEWindowControllerPoints.cpp)
    bool isMultiPoints() const override;
    std::optional<QVariantMap> multiPoints() const override;
    void setDraggedPointKey(const QString& key) override;
    QString draggedPointKey() const { return draggedPointKey_; }
    void setCenterPoint(const QPointF& point) override;
    void resetMultiPointsForSize(const QSizeF& size) override;
    void updateFilterControls(const QString& identifier, const QStringList& inputKeys,
        const QVariantMap& attributeDescriptions) override;
    void updateGLIFControls(
        const QString& identifier, const QStringList& inputKeys, const QVariantMap& attributeDescriptions);

    // --- The generators' pages (CEWindowControllerGeneratorPages.cpp)
    // A generator's row controls by position (StarField's pop-up stands third in all three).
    struct GeneratorRows {
        QList<QWidget*> sliders, fields, steppers;
        QComboBox* popUp = nullptr;
    };
    GeneratorRows generatorRows(const QString& identifier) const;
    // The keys a generator's rows are bound to by position.
    static QStringList generatorRowKeys(const QString& identifier, const QStringList& inputKeys);
    // Binds controls to keys by position and gives them the description's ranges and defaults.
    void updateControls(const QList<QWidget*>& controls, const QStringList& keys, const QVariantMap& attrs);
    // Control i shows values[key i] (0 without one) and is enabled.
    void updateControlsWithValuesForKeys(
        const QList<QWidget*>& controls, const QStringList& keys, const CIFAttributes& values);
    // Per key the remembered value, else the description's default, into the attributes.
    void setFilterDefaultsAttr(const QString& identifier, const QStringList& keys, const QVariantMap& attrs);
    void changeColorRangeControl();
    void changeSchemeKeyColorControl();
    void selectFilterControlsWithTag(int tag) override;
    void updateControls() override;
    void clearFilterAttributeChanges() override;
    void changeColor(const QColor& color) override;
    PicturePtr textureImage() override;
    PicturePtr brushImage() override;
    PicturePtr shadedMaterialImage() override;
    PicturePtr ourDefaultImageKeyName(const QString& key, const QVariantMap& defaultParameters) override;
    // The picture in the well of layout "70" (null when it is empty), and the well once the
    // first effect of that layout has replaced the interface file's picture view by it.
    PicturePtr backgroundWellImage() const { return filtersImageView70Image_; }
    CIFPopUpImageView* backgroundImageWell() const { return backgroundImageWell_; }
    void setBackgroundWellImage(const PicturePtr& picture);

    // --- Second pictures of effects (CEWindowControllerPictureInputs.cpp). The senders are the
    // pop-ups of the fixed layouts, the image wells and image views of the panel and the Open
    // buttons; each names its input in its "representedObject".
    void texturePopUpButton(QObject* sender);
    void shadedMaterialsPopUpButton(QObject* sender);
    void maskPopUpButton(QObject* sender);
    void gradientPopUpButton(QObject* sender);
    void backgroundPopUpButton(QObject* sender);
    void additionalImageButton(QObject* sender);
    void brushPopup(QComboBox* sender);
    // The open panels' completions: return code 1 for a chosen file, 0 for cancel.
    void openTextureImagePanelDidEnd(int returnCode, const QString& path);
    void openBrushImagePanelDidEnd(int returnCode, const QString& path);
    void openAdditionalImagePanelDidEnd(int returnCode, const QString& path, QObject* button);
    PicturePtr customTextureImage() const { return customTextureImage_; }
    PicturePtr customBrushImage() const { return customBrushImage_; }

    // --- Picture commands, zoom, frames and commits (CEWindowControllerPending.cpp)
    // Edit: the generated picture becomes the filters side's picture (...DocumentEvents.cpp).
    void editButton() override;
    void editButton2();
    // No effect is current: the list deselected, Apply disabled, the empty panel shown.
    void setFilterEmpty();
    void updateView() override;
    void documentDidRevert() override;
    // The window changed size: fitted again, or the zoom kept and the picture re-centred.
    void windowDidResize();
    // The frames panel finished sliding.
    void animationDidEnd();
    // After an undo or redo by `undoManager`: only the main window brings itself in line.
    void undoDidChange(QObject* undoManager);
    // Opens the update page of this version.
    void onlineUpdate();
    void applyButton() override;
    void applyButtonWithUndoOldImage(const PicturePtr& oldImage, const PicturePtr& newImage) override;
    PicturePtr renderImage(
        const PicturePtr& image, const QString& identifier, const CIFAttributesPtr& attributes) override;
    void generateButton() override;
    void deselectControls() override;
    double zoomSliderMax() const override { return 300.0; }
    // The zoom slider's range as the window set it up (1000 once its interface is loaded).
    double zoomSliderRange() const { return zoomSliderRange_; }
    void zoom(double step) override;
    void scrollWheelDidChange(IImageEditorView* view) override;
    void adobtZoomToViewSize() override;
    void adobtZoomToSize(const QSizeF& size) override;
    void adobtZoomToFit() override;
    // Turns fit-to-window on (fitting at once) or off.
    void fitPage();
    bool isFitToPage() const override { return bFitPage_; }
    void refreshMainPicture() override;
    void updateUndoRedoButtons() override;
    // The generators' Undo and Redo buttons (CEWindowControllerUndoButtons.cpp): a step back or
    // forward in the picture view's history.
    void undoButton();
    void redoButton();
    void rotateLeft(int senderTag = 0) override;
    void rotateRight(int senderTag = 0) override;
    void flipHorizontally(int senderTag = 0) override;
    void flipVertically(int senderTag = 0) override;
    void selectionDidChange(IImageEditorView* view) override;
    QCursor cursorFromType(int type) override;

    // --- Clipboard, zoom commands and picture information (CEWindowControllerClipboard.cpp,
    // CEWindowControllerZoom.cpp, CEWindowControllerPictureCommands.cpp)
    void copy();
    void paste();
    // Replaces the picture with the clipboard's; false when it holds no usable picture.
    bool paste2();
    void zoomIn();
    void zoomOut();
    void zoomToActualSize();
    void onScaleSlider(int position);
    QSlider* scaleSlider() const { return scaleSlider_; }
    void getInfo();
    // The crop panel's edit of a field or of the proportion pop-up (`sender`).
    void changeCropControl(QObject* sender);
    // Resizes the picture through the size dialog (the Size button on the filters side).
    void changeImageSize();
    // Resizes the generator canvas through the size dialog (the Size button on the generators side).
    void changeGeneratorImageSize();
    void sizeButton();
    // A quarter turn in the direction chosen in the preferences.
    void rotate(int senderTag = 0);
    void rotateLeftTP() override;
    void rotateRightTP() override;
    // Opens the photo-library application, and the product page.
    void iPhoto();
    void goToProductPage();

    // --- Frame geometry, masks and frames, the frames panel (CEWindowControllerFrames.cpp)
    QPointF borderOrigin() const override;
    void setBorderOrigin(const QPointF& origin);
    BorderMargins borderMargins(double factor) override;
    void setVectorFrameBorderFactorX(double x, double y) override;
    void setBorderMarginKindsDefault() { borderMarginKinds_ = {}; }
    bool isBorderMarginKindNormal() const { return borderMarginKinds_.isNormal(); }
    int borderMarginKindLeft() const override { return borderMarginKinds_.left; }
    BorderGeometry::MarginKinds borderMarginKinds() const { return borderMarginKinds_; }
    void rotateBorderMarginKindsLeft() { borderMarginKinds_.rotateLeft(); }
    void rotateBorderMarginKindsRight() { borderMarginKinds_.rotateRight(); }
    void flipBorderMarginKindsHorizontal() { borderMarginKinds_.flipHorizontal(); }
    void flipBorderMarginKindsVertical() { borderMarginKinds_.flipVertical(); }
    QRectF borderLimitRect() override;
    double normalBorderMagnifyFactor() override;
    double borderMagnifyFactor() const override;
    void setBorderMagnifyFactor(double factor) override;
    QPointF limitedBorderOrigin(const QPointF& wanted);
    void centerBorderOrigin();
    void borderMagnifySlider(double value);
    void borderShadowButton(bool on);
    void borderInsetSlider(double value);
    // A colour picked while a frame tint well is active tints the laid-on frame.
    void changeBorderTintColor(const QColor& color);
    void fillBorderPopUpButton();
    void borderPopUpButton(QObject* sender) override;
    void selectBorderCategory(const QString& category, int tag);
    void validateBorderControlsWithWithBorderCategory(const QString& category, int tag);
    void maskImageMatrixAction(CEPictCatalog* catalog);
    void maskImageButton(bool on);
    void maskImageWithImageNamed(const QString& name);
    void maskImageWithImage(const PicturePtr& mask, bool isFrame, const QString& maskName)
    {
        maskImageWithImage(mask, isFrame, maskName, 0);
    }
    void maskImageWithImage(
        const PicturePtr& mask, bool isFrame, const QString& maskName, int maskTransformState) override;
    void rotateMaskImageClockwise(bool clockwise);
    void flipMaskImageHorizontally(bool horizontally);
    void setBordersFocus(bool focus, bool safeResignFirstResponder = false);
    void showMasksDrawer();
    CEPictCatalog* maskCatalogMatrix() const;

    // --- Toolbar, titles and resource menus (CEWindowControllerToolbar.cpp)
    static const QString filtersGeneratorsItemID; // "filtersGeneratorsButtonsID"
    static const QString sizeItemID; // "sizeButtonID"
    static const QString rotateItemID; // "rotateButtonID"
    static const QString photoApplicationItemID; // "iPhotoBuutonID"
    static const QString showMaskItemID; // "showMaskButtonID"
    static const QString spaceItemID, separatorItemID, showColorsItemID, flexibleSpaceItemID;
    static QStringList toolbarDefaultItemIdentifiers();
    static QStringList toolbarAllowedItemIdentifiers() { return toolbarDefaultItemIdentifiers(); }
    // A new toolbar item for `identifier`, owned by `parent`; unknown identifiers get a plain item.
    QAction* toolbarItemForItemIdentifier(const QString& identifier, QObject* parent);
    QToolBar* toolbar() const { return toolbar_; }
    // "Photos" or the older photo application's name, decided once per window.
    QString photoApplicationName() const { return photoApplicationName_; }
    // Fills `popUp` from `menu` when the pop-up has at most one item; false when it kept its own.
    static bool buildResourcePopUp(QComboBox* popUp, QMenu* menu, const QStringList& names,
        const std::function<QString(const QString&)>& title, bool representName, bool tagByIndex, bool other);

    // --- The window's menus and validation (CEWindowControllerMenus.cpp, ...Validation.cpp)
    // The menu bar of the window: the program's menus and the window's own.
    QMenuBar* menuBar() const;
    // The window's menu item of that action name (and tag), or null.
    QAction* menuItem(const QString& action, int tag = 0) const;
    QMenu* filtersEffectMenu() const { return filtersMenu_; }
    QMenu* generatorsEffectMenu() const { return generatorsMenu_; }
    // The effect menus list the catalogue as the lists do; rebuilt each time they open.
    void rebuildEffectMenus();
    void filtersMenu(QAction* item);
    void generatorsMenu(QAction* item);
    // Whether the item can act now; also sets its check mark or its title where it has one.
    bool validateMenuItem(QAction* item);
    void validateMenu(QMenu* menu);
    // Whether the "CIFBits" of the current effect has bit 0 set.
    bool currentEffectHasBit0() const;
    // The localised name of the document kind declaring `extension` (exact case); null for none.
    // `types` defaults to the program's own table.
    static QString localizedFormatDescriptorFor(const QString& extension, const DocumentTypes* types = nullptr);

    // --- Set-up state others read
    bool hidesMasks() const { return bHideMasks_; }
    QPointF point1() const { return point1_; }
    // The fixed rows of each parameter layout, by layout suffix ("", "10", "20", "30", "31").
    QList<DoubleSlider*> controlsDecimalSlider(const QString& layout) const
    {
        return controlsDecimalSlider_.value(layout);
    }
    QList<FormattedNumberField*> controlsDecimalTextField(const QString& layout) const
    {
        return controlsDecimalTextField_.value(layout);
    }
    QList<Stepper*> controlsDecimalStepper(const QString& layout) const
    {
        return controlsDecimalStepper_.value(layout);
    }
    QList<QLabel*> controlsLabelTextField(const QString& layout) const
    {
        return controlsLabelTextField_.value(layout);
    }
    QList<ColorWell*> controlsColorWell() const { return controlsColorWell_; }
    QMenu* glassTextureMenu() const { return glassTextureMenu_; }
    QMenu* shadedMaterialsMenu() const { return shadedMaterialsMenu_; }
    QMenu* brushesMenu() const { return brushesMenu_; }

private:
    // --- Set-up steps (CEWindowController.cpp)
    void awakeFromNib();
    void windowDidLoad();
    void buildControlArrays();
    void buildResourceMenus();
    void buildQuartzCompositionList();
    // The renderer for the document's composition at `size`: the kept one when it fits.
    QCRenderer* rendererForSize(const QSizeF& size);
    // Gives the renderer the picture and the parameters and renders the frame.
    bool renderQuartzComposition(const CIImagePtr& image, const CIFAttributesPtr& attributes);
    void setTitlesAndTooltips();
    void connectUserActions();
    void observeNotifications();
    void connectPanelActions();
    void seedFixedRows(const QStringList& inputKeys, const QVariantMap& attributeDescriptions,
        const QVariantMap& remembered, const QVariantMap& documentDefaults, const QVariantMap& descriptor);
    void fillGroupPopUp(QComboBox* popUp);
    void updateCropControls();
    void updateGeneratorButtons(const QVariantMap& descriptor);
    void updateFixedRows();
    void buildGeneratorPages();
    void updateGeneratorControls();
    void updateGeneratedControls();
    // CEWindowControllerGenerated.cpp: the panel built from the effect's inputs.
    void installGeneratedControls(const QVariantMap& remembered, const QVariantMap& documentDefaults);
    void connectGeneratedControl(QWidget* control);
    void seedPictureWell(CIFPopUpImageView* well, const QVariantMap& documentDefaults);
    // Runs the picture action named by a built well (the builder's "action" property).
    void pictureAction(const QString& action, QObject* sender);
    PicturePtr firstPictureForInput(const QString& key);
    void restoreGeneratedControl(QWidget* control, const std::vector<GeneratedControl>& built,
        const QVariantMap& remembered, const QVariantMap& documentDefaults, const QVariantMap& descriptions);
    void deselectEffectList();
    // The filters/generators switch of the picture document and the window.
    void switchToGenerators();
    void switchToFilters();
    void scaleFactorDidChange();
    void originDidChange(const QVariantMap& userInfo, QObject* sender);
    // The window's own resize events.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void installKindPad();
    // Shows the side of that identifier, telling the side switch before and after when it changes.
    void showSide(const QString& identifier);
    void sideWillChange(const QString& identifier);
    void sideDidChange(const QString& identifier);
    // The toolbar buttons and the zoom slider of the picture commands.
    void connectPictureCommands();
    // The generators' Undo and Redo buttons wired and brought into line.
    void connectUndoButtons();
    // The undo manager of the picture view in use; null without a view or a document.
    UndoManager* pictureUndoManager() const;
    // Brings the window in line with a turned, mirrored or replaced picture; registered on
    // both sides of the view's own undo call so that undo and redo end with it too.
    // `turned`: a quarter turn, which also re-centres the frame and re-fits the zoom.
    void followPictureChange(bool turned);
    void registerPictureFollowUp(bool turned);
    void editWholePicture(const QString& name, bool turned, const std::function<void()>& edit);
    void turnFitOff();
    void connectCropControls();
    // A new picture for the document as one undo step (resize).
    void replacePicture(const PicturePtr& picture);
    // Undo of a new picture in the 2-D view, which keeps none of its own: puts `old` back.
    void registerPictureSwap(const PicturePtr& old, const PicturePtr& next);
    // The zoom slider shows the view's factor, without acting on it.
    void syncScaleSlider();

    // Second pictures: wiring, the open panel, and what the senders hold.
    void connectPictureInputs();
    bool isGeneratedPanelShown() const;
    void runPictureOpenPanel(std::function<void(int, const QString&)> completion);
    PicturePtr openedPicture(const QString& path);
    // The picture under `key` in the effect's parameters and, with `keep`, in the storage.
    void storePicture(const QString& key, const PicturePtr& picture, bool keep);
    void takePictureOf(QObject* sender, const QString& key, bool keep);
    bool isImageView(const QObject* object) const;
    bool isPictureWell(const QObject* object) const;
    PicturePtr pictureOfImageView(const QObject* view) const;
    void showPictureInImageView(QWidget* view, const PicturePtr& picture);
    // The picture input of layout "70" (the interface file's view, then the well).
    QWidget* backgroundWell() const;
    // Puts an image well in place of that view, once per window, and gives it its picture.
    void installBackgroundWell(const QVariantMap& documentDefaults);
    // Owned by the page of layout "70", which lives as long as the window.
    CIFPopUpImageView* backgroundImageWell_ = nullptr;

    // The frames panel's actions, its category pop-up and the remembered category.
    void prepareFramesPanel();
    void frameOriginDidChange(const QVariantMap& userInfo, QObject* sender);
    // The category the pop-up shows: its represented object, else its title, and its tag.
    QString selectedBorderCategory() const;

    // The window's engine goes last: everything else may still refer to it while it goes.
    std::unique_ptr<CIFMain> CIFPlugInInstance_;
    Preferences& preferences_;
    CEPreferencesController* preferencesController_;
    std::unique_ptr<Ui::Document> ui_;
    std::unique_ptr<QMainWindow> window_;
    CEDocument* document_ = nullptr;
    std::unique_ptr<EditorDocumentBridge> documentBridge_;
    std::unique_ptr<EditorPreferencesBridge> preferencesBridge_;
    bool loaded_ = false;

    CEImageEditorView* editorView_ = nullptr;
    CEImageEditorGLView* editorGLView_ = nullptr;
    IImageEditorView* pictureView_ = nullptr;
    QMenu* sharingMenu_ = nullptr;
    QMenu* glassTextureMenu_ = nullptr;
    QMenu* shadedMaterialsMenu_ = nullptr;
    QMenu* brushesMenu_ = nullptr;
    EffectOutlineModel* outlineModel_ = nullptr;
    GeneratorListModel* generatorModel_ = nullptr;

    bool bIsOpenGL_ = false;
    bool bFitPage_ = false;
    // Per effect identifier its CIFAttributesPtr; per group {"CIFGroupFilterName": member};
    // per composition a copy of its parameters; under "Crop" the crop rectangle.
    QHash<QString, QVariant> globaLastEditedFilterParams_;
    CIFAttributesPtr CIFAttributes_;
    CIFAttributesPtr CIFOldAttributes_;
    QString CIFFilterName_;
    QString CIFOldFilterName_;
    QString CIFGroupName_;
    QuartzCompositionList compositions_;
    // Exists only around a render (kept after a failed full-size render).
    std::unique_ptr<QCRenderer> qcRenderer_;
    QSizeF qzRendererOffScreenSize_;
    QVariantMap selectedBorderPositionDesc_;
    QHash<QString, QList<DoubleSlider*>> controlsDecimalSlider_;
    QHash<QString, QList<FormattedNumberField*>> controlsDecimalTextField_;
    QHash<QString, QList<Stepper*>> controlsDecimalStepper_;
    QHash<QString, QList<QLabel*>> controlsLabelTextField_;
    QList<ColorWell*> controlsColorWell_;
    QHash<QString, GeneratorRows> generatorRows_;
    QString currentRows_;
    QPointer<QObject> pendingDecimalSender_;
    QTimer* pendingDecimalChange_ = nullptr;
    QVariantMap colorsRepObjects_;
    QCheckBox* useBackColorButton_ = nullptr;
    ColorWell* backColorWell_ = nullptr;
    int photoEffectType_ = photoEffectFilters;
    int editMode_ = 0;
    int pointingMode_ = pointingSelection;
    QPointF point1_, point2_;
    bool isMultiPoints_ = false;
    bool bHideFilterEffect_ = false;
    bool selectByMouse_ = false;
    bool isChangedFilterImage_ = false;
    QString draggedPointKey_;
    quint64 randomSeed_ = 0;
    PicturePtr srcImage_;
    PicturePtr textureImage_, customTextureImage_, customBrushImage_, shadedMaterialImage_;
    PicturePtr filtersImageView70Image_;
    QString borderName_;
    // The margins of the frame picture's own sides, for borderName_ (valid when set).
    std::array<double, 4> borderMarginList_ {};
    bool borderMarginListValid_ = false;
    BorderGeometry::MarginKinds borderMarginKinds_;
    double vectorFrameXFactor_ = 1.0;
    double vectorFrameYFactor_ = 1.0;
    bool bHideMasks_ = false;
    double dFilterBorderMagnifyFactor_ = 1.0;
    double dGeneratorBorderMagnifyFactor_ = 1.0;
    QPointF filterBorderOrigin_, generatorBorderOrigin_;
    double zoomSliderRange_ = 640;
    QSlider* scaleSlider_ = nullptr;
    QDialog* imageInfoPanel_ = nullptr;
    CEFiltersPadView* padView_ = nullptr;

    // The toolbar and the window's menus.
    void buildToolbar();
    void setButtonTitles();
    void buildWindowMenus();
    void setSplitViewLimits();
    // Runs `command` through the item's validation: a disabled item does nothing.
    void connectMenuItem(QAction* item, std::function<void(QAction*)> command);
    QToolBar* toolbar_ = nullptr;
    QString photoApplicationName_;
    QList<QAction*> windowMenuItems_;
    QMenu* filtersMenu_ = nullptr;
    QMenu* generatorsMenu_ = nullptr;
};
