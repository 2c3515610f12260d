/*
 * Records what code under test asks of its window instead of carrying it out. A typical command
 * stores its arguments in public fields and appends one name to calls, so the list shows both
 * which requests came and in what order. Some commands also move the state that the getters answer
 * from, such as the photo effect type, the pointing mode or the filter name. They write those
 * fields directly rather than through the sibling setters, so one request adds one entry.
 * multiPoints, borderMargins and cursorFromType are queries and leave no entry.
 */
#include "FakeWindowController.h"

void FakeWindowController::setPointingMode(int mode)
{
    pointingModeValue = mode;
    calls << QStringLiteral("setPointingMode");
}

std::optional<QVariantMap> FakeWindowController::multiPoints() const
{
    // The flag decides, not the map: with the flag off, points left in multiPointsValue are
    // withheld, and with it on an empty map still comes back as a value.
    if (!isMultiPointsValue)
        return std::nullopt;
    return multiPointsValue;
}

void FakeWindowController::setDraggedPointKey(const QString& key)
{
    draggedPointKey = key;
    calls << QStringLiteral("setDraggedPointKey");
}

void FakeWindowController::setCenterPoint(const QPointF& point)
{
    centerPoint = point;
    calls << QStringLiteral("setCenterPoint");
}

void FakeWindowController::resetMultiPointsForSize(const QSizeF& size)
{
    multiPointsSize = size;
    calls << QStringLiteral("resetMultiPointsForSize");
}

void FakeWindowController::updateFilterControls(
    const QString& identifier, const QStringList&, const QVariantMap&)
{
    controlsIdentifier = identifier;
    calls << QStringLiteral("updateFilterControls");
}

void FakeWindowController::selectFilterControlsWithTag(int tag)
{
    controlsTag = tag;
    calls << QStringLiteral("selectFilterControlsWithTag");
}

void FakeWindowController::updateControls()
{
    calls << QStringLiteral("updateControls");
}

void FakeWindowController::clearFilterAttributeChanges()
{
    calls << QStringLiteral("clearFilterAttributeChanges");
}

void FakeWindowController::changeColor(const QColor& color)
{
    chosenColor = color;
    calls << QStringLiteral("changeColor");
}

// The key and parameters are ignored, so one prepared picture answers for all keys. Unlike the
// plain texture and brush getters, this request is logged.
PicturePtr FakeWindowController::ourDefaultImageKeyName(const QString&, const QVariantMap&)
{
    calls << QStringLiteral("ourDefaultImageKeyName");
    return defaultImageValue;
}

void FakeWindowController::setDocument(CEDocument* newDocument)
{
    document = newDocument;
    calls << QStringLiteral("setDocument");
}

void FakeWindowController::includeFilters()
{
    // isGeneratorMode compares this field, so it answers false from here on.
    photoEffectTypeValue = photoEffectFilters;
    calls << QStringLiteral("includeFilters");
}

void FakeWindowController::includeGenerators()
{
    photoEffectTypeValue = photoEffectGenerators;
    calls << QStringLiteral("includeGenerators");
}

void FakeWindowController::selectFilterWithIdentifier(
    const QString& identifier, const QString& groupIdentifier)
{
    selectedIdentifier = identifier;
    selectedGroupIdentifier = groupIdentifier;
    // filterName answers from this field, so the selection shows up there at once, without
    // applyFilter having to run.
    filterNameValue = identifier;
    calls << QStringLiteral("selectFilterWithIdentifier");
}

void FakeWindowController::editButton()
{
    // Has the same effect on the mode as includeFilters but logs its own name, which lets a test
    // tell the two requests apart.
    photoEffectTypeValue = photoEffectFilters;
    calls << QStringLiteral("editButton");
}

void FakeWindowController::updateView()
{
    calls << QStringLiteral("updateView");
}

void FakeWindowController::documentDidRevert()
{
    calls << QStringLiteral("documentDidRevert");
}

void FakeWindowController::applyCurrentFilter()
{
    calls << QStringLiteral("applyCurrentFilter");
}

void FakeWindowController::applyFilter(const QString& identifier, const CIFAttributesPtr& attributes)
{
    // A later call overwrites both fields, so they describe the latest request; the number of
    // requests can be counted in calls.
    appliedIdentifier = identifier;
    appliedAttributes = attributes;
    calls << QStringLiteral("applyFilter");
}

void FakeWindowController::applyButton()
{
    calls << QStringLiteral("applyButton");
}

void FakeWindowController::applyButtonWithUndoOldImage(const PicturePtr& oldImage, const PicturePtr& newImage)
{
    undoOldImage = oldImage;
    undoNewImage = newImage;
    // Assigned directly instead of through setImage, so no extra setImage entry appears and the
    // assignment happens even when the picture is the same.
    image = newImage;
    calls << QStringLiteral("applyButtonWithUndoOldImage");
}

// Hands the input picture straight back, so a caller receives the same pointer it passed in and a
// null picture stays null.
PicturePtr FakeWindowController::renderImage(
    const PicturePtr& picture, const QString&, const CIFAttributesPtr&)
{
    calls << QStringLiteral("renderImage");
    return picture;
}

void FakeWindowController::setHideFilterEffect(bool hide)
{
    hideFilterEffect = hide;
    calls << QStringLiteral("setHideFilterEffect");
}

void FakeWindowController::initRandomSeedWithValue(quint64 seed)
{
    randomSeed = seed;
    calls << QStringLiteral("initRandomSeedWithValue");
}

void FakeWindowController::generateButton()
{
    calls << QStringLiteral("generateButton");
}

// Moves three answers together: the filter name becomes Crop, the edit mode 0 and the pointing
// mode pointingNone. The identifiers kept by selectFilterWithIdentifier stay untouched.
void FakeWindowController::deselectControls()
{
    filterNameValue = QStringLiteral("Crop");
    editModeValue = 0;
    pointingModeValue = pointingNone;
    calls << QStringLiteral("deselectControls");
}

BorderMargins FakeWindowController::borderMargins(double factor)
{
    // The stored margins are read and not scaled in place, so repeated calls don't accumulate: a
    // left margin of 3 gives 6 for factor 2, and 6 again on the next such call.
    const BorderMargins& m = borderMarginsValue;
    return { m.left * factor, m.right * factor, m.top * factor, m.bottom * factor };
}

void FakeWindowController::setVectorFrameBorderFactorX(double x, double y)
{
    vectorFrameFactorX = x;
    vectorFrameFactorY = y;
    calls << QStringLiteral("setVectorFrameBorderFactorX");
}

void FakeWindowController::setBorderMagnifyFactor(double factor)
{
    borderMagnifyFactorValue = factor;
    calls << QStringLiteral("setBorderMagnifyFactor");
}

void FakeWindowController::maskImageWithImage(
    const PicturePtr& mask, bool isFrame, const QString& name, int transformState)
{
    maskImage = mask;
    // A null mask clears the other three values whatever was passed with it: the frame flag turns
    // false, the name empty and the transform state 0.
    maskIsFrame = mask && isFrame;
    maskName = mask ? name : QString();
    maskTransformState = mask ? transformState : 0;
    // Clearing the mask leaves the pointing mode as it was. With a mask, a frame selects
    // pointingBorder and anything else pointingSelection.
    if (mask)
        pointingModeValue = isFrame ? pointingBorder : pointingSelection;
    calls << QStringLiteral("maskImageWithImage");
}

void FakeWindowController::zoom(double step)
{
    // Steps add up with their signs, so a step of 1 followed by -1 leaves the sum at 0 although
    // calls holds two entries.
    zoomSteps += step;
    fitToPage = false;
    calls << QStringLiteral("zoom");
}

void FakeWindowController::scrollWheelDidChange(IImageEditorView* view)
{
    lastReportingView = view;
    // A wheel change ends fitting to the page just as zoom does, but zoomSteps isn't changed.
    fitToPage = false;
    calls << QStringLiteral("scrollWheelDidChange");
}

void FakeWindowController::adobtZoomToViewSize()
{
    calls << QStringLiteral("adobtZoomToViewSize");
}

void FakeWindowController::adobtZoomToSize(const QSizeF& size)
{
    zoomedToSize = size;
    calls << QStringLiteral("adobtZoomToSize");
}

void FakeWindowController::adobtZoomToFit()
{
    calls << QStringLiteral("adobtZoomToFit");
}

void FakeWindowController::setImage(const PicturePtr& newImage, bool)
{
    // Returning before the log line means that setting the current picture again leaves no trace;
    // a test counting setImage entries counts real changes. The test is on the pointer type's
    // equality.
    if (newImage == image)
        return;
    image = newImage;
    calls << QStringLiteral("setImage");
}

void FakeWindowController::refreshMainPicture()
{
    calls << QStringLiteral("refreshMainPicture");
}

void FakeWindowController::updateUndoRedoButtons()
{
    calls << QStringLiteral("updateUndoRedoButtons");
}

void FakeWindowController::rotateLeft(int senderTag)
{
    // Tag 1 means the frame and every other tag the picture, and the logged name carries that
    // choice. The other rotate and flip methods follow the same rule.
    calls << (senderTag == 1 ? QStringLiteral("rotateFrameLeft") : QStringLiteral("rotateLeft"));
}

void FakeWindowController::rotateRight(int senderTag)
{
    calls << (senderTag == 1 ? QStringLiteral("rotateFrameRight") : QStringLiteral("rotateRight"));
}

void FakeWindowController::flipHorizontally(int senderTag)
{
    calls << (senderTag == 1 ? QStringLiteral("flipFrameHorizontally") : QStringLiteral("flipHorizontally"));
}

void FakeWindowController::flipVertically(int senderTag)
{
    calls << (senderTag == 1 ? QStringLiteral("flipFrameVertically") : QStringLiteral("flipVertically"));
}

void FakeWindowController::selectionDidChange(IImageEditorView* view)
{
    lastReportingView = view;
    calls << QStringLiteral("selectionDidChange");
}

QCursor FakeWindowController::cursorFromType(int type)
{
    switch (type) {
    case 0:
        return QCursor(Qt::SizeHorCursor);
    case 1:
        return QCursor(Qt::SizeVerCursor);
    case 2:
        return QCursor(Qt::SizeFDiagCursor);
    case 3:
        return QCursor(Qt::SizeBDiagCursor);
    // Types 4 and 267 share the cross cursor. Numbers without a case, for instance 5 or 7, end at
    // the arrow.
    case 4:
    case 267:
        return QCursor(Qt::CrossCursor);
    case 6:
        return QCursor(Qt::IBeamCursor);
    case 8:
        return QCursor(Qt::OpenHandCursor);
    case 9:
        return QCursor(Qt::ClosedHandCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

void FakeWindowController::borderPopUpButton(QObject*)
{
    calls << QStringLiteral("borderPopUpButton");
}

void FakeWindowController::reportError(const QString& message, const QString& detail)
{
    calls << QStringLiteral("reportError");
    // Each report adds two entries, even when the detail is empty, so the message of report n,
    // counted from 0, is at 2n and its detail at 2n + 1.
    errors << message << detail;
}
