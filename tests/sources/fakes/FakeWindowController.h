/*
 * Lets code that drives an editor window run in a test without one. Plain queries are inline
 * getters over public fields, while the commands are defined out of line, where they record
 * arguments and log their names. Several commands change a field that a getter reads, so state set
 * by one request is visible to later queries; others are merely logged, and a test that needs
 * their effect sets the fields itself. Nothing here renders or shows anything.
 */
#pragma once

#include "IWindowController.h"

#include <QStringList>

// A window controller for tests: it answers from its public fields, keeps what it is
// given, and logs the name of every operation that does something (in `calls`), so a
// test can check what the code under test asked of its window.
class FakeWindowController : public IWindowController {
public:
    // --- Answers and kept values ---
    int pointingModeValue = pointingSelection;
    int editModeValue = 0;
    // Written by includeFilters, includeGenerators and editButton; both photoEffectType and
    // isGeneratorMode read it, so the two answers can't disagree.
    int photoEffectTypeValue = photoEffectFilters;
    bool isMultiPointsValue = false;
    // Handed out by multiPoints when isMultiPointsValue is true. Filling the map alone has no
    // effect on that answer.
    QVariantMap multiPointsValue;
    QString draggedPointKey;
    QPointF centerPoint;
    QSizeF multiPointsSize;
    QString controlsIdentifier;
    // Starts at -1, which lets a test tell that no tag has been selected from a selection of tag
    // 0.
    int controlsTag = -1;
    QColor chosenColor;
    // Reading the first three through their getters isn't logged; a request for the default
    // picture is.
    PicturePtr textureImageValue, brushImageValue, shadedMaterialImageValue, defaultImageValue;

    // This pointer and the ones below are borrowed: the class has no destructor that deletes them.
    // They start null, and whatever a test assigns must stay alive while the code under test uses
    // it.
    QWidget* windowValue = nullptr;
    ICoreImageFilter* engine = nullptr;
    CEDocument* document = nullptr;
    QMenu* sharingMenuValue = nullptr;
    IImageEditorView* pictureViewValue = nullptr;
    bool isOpenGLValue = false;
    QString maskFolderValue, bordersFolderValue, maskFramesFolderValue;
    QString selectedIdentifier, selectedGroupIdentifier;

    QString appliedIdentifier;
    CIFAttributesPtr appliedAttributes;
    PicturePtr undoOldImage, undoNewImage;
    // Changed by selectFilterWithIdentifier and deselectControls, but not by applyFilter, which
    // keeps its identifier in appliedIdentifier.
    QString filterNameValue;
    bool hideFilterEffect = false;
    quint64 randomSeed = 0;

    QPointF borderOriginValue;
    BorderMargins borderMarginsValue; // before the factor
    double vectorFrameFactorX = 1, vectorFrameFactorY = 1;
    // No method here changes this value, so borderMarginKindLeft returns what the test put in.
    int borderMarginKindLeftValue = 0;
    QRectF borderLimitRectValue;
    // Separate from borderMagnifyFactorValue: setBorderMagnifyFactor changes that one and leaves
    // this one alone.
    double normalBorderMagnifyFactorValue = 1;
    double borderMagnifyFactorValue = 1;
    // The four mask fields are written together by maskImageWithImage. A test that sets them
    // directly has to keep them consistent itself.
    PicturePtr maskImage;
    bool maskIsFrame = false;
    QString maskName;
    int maskTransformState = 0;

    double zoomSteps = 0; // the sum of every zoom step
    QSizeF zoomedToSize;
    // zoom and scrollWheelDidChange turn this off and no method turns it on, adobtZoomToFit
    // included. A test that wants to see it cleared must first set it to true.
    bool fitToPage = false;
    // Written by setImage, which skips an unchanged picture, and by applyButtonWithUndoOldImage,
    // which doesn't.
    PicturePtr image;
    // Shared by scrollWheelDidChange and selectionDidChange, so it names the view that reported
    // last; calls tells which kind of report it was.
    IImageEditorView* lastReportingView = nullptr;

    // Entries are in call order and accumulate over the object's life. A test interested in one
    // step can clear the list just before it.
    QStringList calls;
    // Messages the window was asked to show: message, then detail.
    QStringList errors;
    QTabWidget* filtersTabViewValue = nullptr;
    QAbstractItemView* tableViewValue = nullptr;

    // --- IFilterControls ---
    int pointingMode() const override { return pointingModeValue; }
    void setPointingMode(int mode) override;
    int editMode() const override { return editModeValue; }
    int photoEffectType() const override { return photoEffectTypeValue; }
    bool isMultiPoints() const override { return isMultiPointsValue; }
    std::optional<QVariantMap> multiPoints() const override;
    void setDraggedPointKey(const QString& key) override;
    void setCenterPoint(const QPointF& point) override;
    void resetMultiPointsForSize(const QSizeF& size) override;
    void updateFilterControls(const QString& identifier, const QStringList& inputKeys,
        const QVariantMap& attributeDescriptions) override;
    void selectFilterControlsWithTag(int tag) override;
    void updateControls() override;
    void clearFilterAttributeChanges() override;
    void changeColor(const QColor& color) override;
    PicturePtr textureImage() override { return textureImageValue; }
    PicturePtr brushImage() override { return brushImageValue; }
    PicturePtr shadedMaterialImage() override { return shadedMaterialImageValue; }
    PicturePtr ourDefaultImageKeyName(const QString& key, const QVariantMap& defaultParameters) override;

    // --- IWindowController ---
    QWidget* window() const override { return windowValue; }
    ICoreImageFilter* plugInInstance() const override { return engine; }
    void setDocument(CEDocument* newDocument) override;
    QMenu* sharingMenu() const override { return sharingMenuValue; }
    IImageEditorView* pictureView() const override { return pictureViewValue; }
    bool isOpenGL() const override { return isOpenGLValue; }
    // Derived from the effect type rather than stored, so setting photoEffectTypeValue in a test
    // is enough to switch the mode.
    bool isGeneratorMode() const override { return photoEffectTypeValue == photoEffectGenerators; }
    QString maskFolder() const override { return maskFolderValue; }
    QString bordersFolder() const override { return bordersFolderValue; }
    QString maskFramesFolder() const override { return maskFramesFolderValue; }
    void includeFilters() override;
    void includeGenerators() override;
    void selectFilterWithIdentifier(const QString& identifier, const QString& groupIdentifier) override;
    void editButton() override;
    void updateView() override;
    void documentDidRevert() override;

    void applyCurrentFilter() override;
    void applyFilter(const QString& identifier, const CIFAttributesPtr& attributes) override;
    void applyButton() override;
    void applyButtonWithUndoOldImage(const PicturePtr& oldImage, const PicturePtr& newImage) override;
    PicturePtr renderImage(
        const PicturePtr& picture, const QString& identifier, const CIFAttributesPtr& attributes) override;
    QString filterName() const override { return filterNameValue; }
    void setHideFilterEffect(bool hide) override;
    bool isHideFilterEffect() const override { return hideFilterEffect; }
    void initRandomSeedWithValue(quint64 seed) override;
    void generateButton() override;
    void deselectControls() override;

    QPointF borderOrigin() const override { return borderOriginValue; }
    // Computed from borderMarginsValue at each call, so a change to that field shows in the next
    // answer.
    BorderMargins borderMargins(double factor) override;
    void setVectorFrameBorderFactorX(double x, double y) override;
    int borderMarginKindLeft() const override { return borderMarginKindLeftValue; }
    QRectF borderLimitRect() override { return borderLimitRectValue; }
    double normalBorderMagnifyFactor() override { return normalBorderMagnifyFactorValue; }
    double borderMagnifyFactor() const override { return borderMagnifyFactorValue; }
    void setBorderMagnifyFactor(double factor) override;
    void maskImageWithImage(
        const PicturePtr& mask, bool isFrame, const QString& name, int transformState) override;

    // Fixed, unlike the neighbouring answers: a test can't vary the limit through a field.
    double zoomSliderMax() const override { return 300.0; }
    void zoom(double step) override;
    void scrollWheelDidChange(IImageEditorView* view) override;
    void adobtZoomToViewSize() override;
    void adobtZoomToSize(const QSizeF& size) override;
    void adobtZoomToFit() override;
    bool isFitToPage() const override { return fitToPage; }
    // resetView is accepted but has no influence here. Default arguments follow the static type of
    // the call, so a call through the interface takes the interface's default and not this one.
    void setImage(const PicturePtr& newImage, bool resetView = true) override;
    void refreshMainPicture() override;
    void updateUndoRedoButtons() override;
    // The tag changes the name that is logged: 1 gives rotateFrameLeft, the default 0 gives
    // rotateLeft.
    void rotateLeft(int senderTag = 0) override;
    void rotateRight(int senderTag = 0) override;
    void flipHorizontally(int senderTag = 0) override;
    void flipVertically(int senderTag = 0) override;

    void selectionDidChange(IImageEditorView* view) override;
    QCursor cursorFromType(int type) override;

    void borderPopUpButton(QObject* sender) override;
    QTabWidget* filtersTabView() const override { return filtersTabViewValue; }
    QAbstractItemView* tableView() const override { return tableViewValue; }
    void reportError(const QString& message, const QString& detail) override;
};
