// Frames and masks: the frame geometry the views and the document ask for, choosing a
// category and a picture in the frames panel, laying a mask or frame on the document, and
// turning and mirroring it.
#include "CEWindowController.h"

#include "CEFiltersTableView.h"
#include "CEPictCatalog.h"
#include "CWizardTypeTableView.h"
#include "ui_Document.h"

#include "BitmapDrawing.h"
#include "CEDocument.h"
#include "CEImageEditorGLView.h"
#include "CEImageEditorView.h"
#include "CIFContentLibrary.h"
#include "EditorNotifications.h"
#include "FrameCompositing.h"
#include "IImageEditorView.h"

#include "foundation/NotificationCenter.h"
#include "foundation/Preferences.h"
#include "foundation/ResourceLocator.h"
#include "foundation/UndoManager.h"
#include "widgets/ColorWell.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVariantAnimation>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

// The prefix that ends up on a picture's name also decides its kind: maskImageWithImageNamed
// treats a full name that starts with "BORDER" as a frame and one with this shorter prefix as a
// mask.
const QString fullSizePrefix = QStringLiteral("FULLSIZE_");
const QString borderFullSizePrefix = QStringLiteral("BORDER_FULLSIZE_");
// A category's own name sits in Qt::UserRole, where addItem puts its user data, so the tag takes
// the next role.
constexpr int tagRole = Qt::UserRole + 1;
// The magnification and inset sliders hold hundredths.
constexpr double sliderScale = 100.0;

// Used ahead of divisions by width or height. A NaN, an infinite, a zero or a negative side counts
// as no area.
bool hasArea(const QSizeF& size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0
        && size.height() > 0;
}

QString resourceFolder(const QString& relative)
{
    return QDir(ResourceLocator::resourcesPath()).filePath(relative);
}

// The picture file `name` below `folder`; null for a name that would leave the folder.
PicturePtr pictureBelow(const QString& folder, const QString& name)
{
    if (!CIFContentLibrary::isSafeRelativePath(name))
        return nullptr;
    const QString path = QDir(folder).filePath(name);
    // A missing file gives null without a load being tried, so a caller can go on to the next
    // folder.
    return QFileInfo(path).isFile() ? Picture::fromFile(path) : nullptr;
}

void setSliderValue(QSlider* slider, double value)
{
    if (!slider)
        return;
    // The signals stay blocked so that showing a value does not count as the user changing it. A
    // value of 1.5 becomes position 150, and the slider itself clamps what lies outside its range.
    const QSignalBlocker blocker(slider);
    slider->setValue(int(std::lround(value * sliderScale)));
}

} // namespace

// --- Geometry

QPointF CEWindowController::borderOrigin() const
{
    // Generator mode and filter mode each keep their own origin and magnification, so changing
    // mode does not disturb the frame position set in the other.
    return isGeneratorMode() ? generatorBorderOrigin_ : filterBorderOrigin_;
}

void CEWindowController::setBorderOrigin(const QPointF& origin)
{
    (isGeneratorMode() ? generatorBorderOrigin_ : filterBorderOrigin_) = origin;
}

double CEWindowController::borderMagnifyFactor() const
{
    return isGeneratorMode() ? dGeneratorBorderMagnifyFactor_ : dFilterBorderMagnifyFactor_;
}

// The factors go into the cached margin list as its stretch, so the list has to be computed again.
void CEWindowController::setVectorFrameBorderFactorX(double x, double y)
{
    vectorFrameXFactor_ = x;
    vectorFrameYFactor_ = y;
    borderMarginListValid_ = false;
}

// Margins of the current mask, scaled by `factor`. The list is cached under the mask's name alone;
// code that puts another picture under the same name must clear borderMarginListValid_, or the old
// picture's margins are returned.
BorderMargins CEWindowController::borderMargins(double factor)
{
    if (!document_)
        return {};
    const QString name = document_->maskName();
    if (!borderMarginListValid_ || name != borderName_) {
        borderName_ = name;
        borderMarginListValid_ = true;
        const PicturePtr mask = document_->maskImage();
        const QSizeF size = mask ? mask->size() : QSizeF();
        // The stretch factors count for vector borders alone; other masks and frames are measured
        // at 1 by 1.
        const QSizeF stretch = document_->frameIsBorder() && document_->frameIsVector()
            ? QSizeF(vectorFrameXFactor_, vectorFrameYFactor_)
            : QSizeF(1, 1);
        const bool hasMargins
            = getBorderDesc(name).value_or(QVariantMap()).contains(QStringLiteral("margins"));
        const std::array<double, 4> edges = { getBorderEdge(0, name), getBorderEdge(1, name),
            getBorderEdge(2, name), getBorderEdge(3, name) };
        borderMarginList_
            = BorderGeometry::marginList(size, borderMarginKinds_.left, hasMargins, edges, stretch);
    }
    // The cache holds the list before it is reordered for the turned or mirrored state and before
    // scaling, so one list serves each fit size and each set of margin kinds.
    return BorderGeometry::permutedMargins(borderMarginList_, borderMarginKinds_, factor);
}

// Fits the frame into the picture and takes the scaled margins from that fit. Without a mask the
// picture's own size stands in for the frame; without a picture the result is an empty rectangle.
QRectF CEWindowController::borderLimitRect()
{
    const PicturePtr picture = document_ ? document_->srcImage() : nullptr;
    if (!picture)
        return QRectF();
    const PicturePtr mask = document_->maskImage();
    const QSizeF frameSize = mask ? mask->size() : picture->size();
    const QRectF fit = getFitRect(frameSize, picture->size());
    // An empty fit makes the whole picture the limit, and leaves before the division by the
    // frame's width below.
    if (fit.isEmpty())
        return QRectF(QPointF(0, 0), picture->size());
    // Margins are in the mask's units and shrink or grow with it: a mask 1000 wide that fits at
    // 500 gives a factor of 0.5.
    const BorderMargins margins = borderMargins(fit.width() / frameSize.width());
    const double zoom = pictureView_ ? pictureView_->getScaleFactor() : 1.0;
    // The size of one screen pixel in picture units: at a zoom of 0.5 it is 2.0. A zero, negative
    // or non-finite zoom counts as 1.
    const double pixel = zoom > 0 && std::isfinite(zoom) ? 1.0 / zoom : 1.0;
    return BorderGeometry::limitRect(fit, margins, pixel);
}

// Derives the factor from the picture size, the limit rectangle and the current mode's raw factor,
// so its result changes whenever one of these does. Without a picture the raw factor is returned
// as it is.
double CEWindowController::normalBorderMagnifyFactor()
{
    const PicturePtr picture = document_ ? document_->srcImage() : nullptr;
    if (!picture)
        return borderMagnifyFactor();
    return BorderGeometry::normalMagnifyFactor(picture->size(), borderLimitRect(), borderMagnifyFactor());
}

// Computes the nearest allowed origin but does not store it; the callers pass the result to
// setBorderOrigin. It reads the document's current mask, so a new mask must be in the document
// before this is called.
QPointF CEWindowController::limitedBorderOrigin(const QPointF& wanted)
{
    const PicturePtr picture = document_ ? document_->srcImage() : nullptr;
    const PicturePtr mask = document_ ? document_->maskImage() : nullptr;
    // Without a frame there is no opening to cover: the origin stays as wanted.
    if (!picture || !mask || !hasArea(mask->size()))
        return wanted;
    const QRectF fit = getFitRect(mask->size(), picture->size());
    if (fit.isEmpty())
        return wanted;
    const BorderMargins margins = borderMargins(fit.width() / mask->size().width());
    return BorderGeometry::limitedOrigin(
        wanted, picture->size(), fit, margins, borderLimitRect(), normalBorderMagnifyFactor());
}

void CEWindowController::centerBorderOrigin()
{
    const PicturePtr picture = document_ ? document_->srcImage() : nullptr;
    if (picture)
        setBorderOrigin(
            BorderGeometry::centredOrigin(picture->size(), borderLimitRect(), normalBorderMagnifyFactor()));
    // The delta is zero because the origin is already set: a handler that adds the delta, as
    // frameOriginDidChange does, must not move the frame a second time. It is posted even without
    // a picture.
    NotificationCenter::defaultCenter().postNotificationName(EditorNotifications::originDidChange,
        pictureView_ ? pictureView_->widget() : nullptr,
        { { EditorNotifications::deltaOriginKey, QPointF(0, 0) } });
}

// Sets the current mode's factor, shows it on the three sliders and shifts the origin to suit. A
// non-finite factor is ignored before anything has changed.
void CEWindowController::setBorderMagnifyFactor(double factor)
{
    if (!std::isfinite(factor))
        return;
    for (QSlider* slider :
        { ui_->borderMagnifySlider1, ui_->borderMagnifySlider2, ui_->borderMagnifySlider4 })
        setSliderValue(slider, factor);
    // The old normal factor must be read before the new one is stored, since magnifiedOrigin works
    // from the pair of them.
    const double before = normalBorderMagnifyFactor();
    (isGeneratorMode() ? dGeneratorBorderMagnifyFactor_ : dFilterBorderMagnifyFactor_) = factor;
    const double after = normalBorderMagnifyFactor();
    if (const PicturePtr picture = document_ ? document_->srcImage() : nullptr)
        setBorderOrigin(BorderGeometry::magnifiedOrigin(borderOrigin(), picture->size(), before, after));
    // This comes before the notification because frameOriginDidChange limits the origin only while
    // the pointing mode is pointingBorder.
    setBordersFocus(true);
    NotificationCenter::defaultCenter().postNotificationName(EditorNotifications::originDidChange,
        pictureView_ ? pictureView_->widget() : nullptr,
        { { EditorNotifications::deltaOriginKey, QPointF(0, 0) } });
}

void CEWindowController::frameOriginDidChange(const QVariantMap& userInfo, QObject* sender)
{
    // The origin moves only for a sender that is one of this window's two editor views. With
    // another sender, or none, the filter is still applied and the picture refreshed below.
    const bool ownView
        = sender && ((editorView_ && sender == editorView_) || (editorGLView_ && sender == editorGLView_));
    if (ownView && pointingMode_ == pointingBorder) {
        const QPointF delta = userInfo.value(EditorNotifications::deltaOriginKey).toPointF();
        // The delta is added to the stored origin first and the sum is limited afterwards, so a
        // drag past the edge stops at the limit.
        setBorderOrigin(limitedBorderOrigin(borderOrigin() + delta));
    }
    applyCurrentFilter();
    refreshMainPicture();
}

// --- The frame panel's controls

void CEWindowController::borderMagnifySlider(double value)
{
    setBorderMagnifyFactor(value);
}

void CEWindowController::borderShadowButton(bool on)
{
    // The choice is stored even without a document; prepareFramesPanel reads it back when it sets
    // up the panel.
    preferences_.setBool(on, CEDocument::borderShadowKey);
    if (document_)
        document_->setBorderDropShadow(on);
    setBordersFocus(true);
    refreshMainPicture();
}

void CEWindowController::borderInsetSlider(double value)
{
    if (document_)
        document_->setBorderInset(value);
    setBordersFocus(true);
    refreshMainPicture();
}

void CEWindowController::changeBorderTintColor(const QColor& color)
{
    ColorWell* wells[] = { ui_->borderColorWell, ui_->borderColorWell4 };
    // A colour change is taken up only while one of the two frame wells is the active one and a
    // frame lies on the document. This keeps changes made in other wells from tinting the frame.
    const ColorWell* active = ColorWell::activeWell();
    if (!document_ || !document_->maskIsFrame() || !document_->maskImage() || !active
        || std::find(std::begin(wells), std::end(wells), active) == std::end(wells))
        return;
    // The document redraws the frame in the new tint; both wells show it.
    document_->updateWithMaskImage(document_->maskImage(), color);
    for (ColorWell* well : wells)
        well->setColor(color);
    refreshMainPicture();
}

CEPictCatalog* CEWindowController::maskCatalogMatrix() const
{
    return ui_->maskCatalogMatrix;
}

// Gives each category a tag that selectBorderCategory later turns into a folder: 0 for an entry
// below Borders/Images, 101 for mask frames and 100 for masks.
void CEWindowController::fillBorderPopUpButton()
{
    QComboBox* popUp = ui_->borderPopUpButton;
    const QSignalBlocker blocker(popUp);
    popUp->clear();
    QStringList categories = QDir(resourceFolder(QStringLiteral("Borders/Images")))
                                 .entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    std::sort(categories.begin(), categories.end(), CIFContentLibrary::naturalLessThan);
    for (const QString& category : categories) {
        if (category.startsWith(QLatin1Char('.')))
            continue;
        // The label is translated but the data keeps the raw name, so the folder lookup and the
        // stored preference do not depend on the interface language.
        popUp->addItem(tr(qPrintable(category)), category);
        popUp->setItemData(popUp->count() - 1, 0, tagRole);
    }
    popUp->addItem(tr("Border Masks"), QStringLiteral("Border Masks"));
    popUp->setItemData(popUp->count() - 1, 101, tagRole);
    // The separator takes an index of its own, so each tag is set at count() - 1 right after its
    // item is added. With five folders, "Border Masks" is item 5, the separator 6 and "Masks" 7.
    popUp->insertSeparator(popUp->count());
    popUp->addItem(tr("Masks"), QStringLiteral("Masks"));
    popUp->setItemData(popUp->count() - 1, 100, tagRole);
}

QString CEWindowController::selectedBorderCategory() const
{
    const QComboBox* popUp = ui_->borderPopUpButton;
    const QString represented = popUp->currentData().toString();
    // An item without data falls back to its visible text.
    return represented.isEmpty() ? popUp->currentText() : represented;
}

// Fills the catalog from the category's folder, brings the pop-up and the controls in line, tells
// the document which kind of frame to expect and stores the choice. It lays no picture on;
// borderPopUpButton does that afterwards.
void CEWindowController::selectBorderCategory(const QString& category, int tag)
{
    QString folder = resourceFolder(QStringLiteral("Borders/Images/") + category);
    if (tag == 101)
        folder = resourceFolder(QStringLiteral("MaskFrames/Images"));
    else if (tag == 100)
        folder = resourceFolder(QStringLiteral("Masks/Images"));
    ui_->maskCatalogMatrix->setup(folder, tag, getBordersArray(category));

    QComboBox* popUp = ui_->borderPopUpButton;
    // The search is by translated label, as fillBorderPopUpButton wrote it. A category that is not
    // in the list leaves the pop-up's selection as it was.
    const int index = popUp->findText(tr(qPrintable(category)));
    if (index >= 0) {
        const QSignalBlocker blocker(popUp);
        popUp->setCurrentIndex(index);
    }
    validateBorderControlsWithWithBorderCategory(category, tag);
    if (document_) {
        if (tag == 100 || tag == 101 || category.compare(QLatin1String("Frames"), Qt::CaseInsensitive) == 0) {
            // The vector flag is left alone here: borderMargins looks at it only together with
            // frameIsBorder, so an older value has no effect on the margins.
            document_->setFrameIsBorder(false);
        } else {
            document_->setFrameIsBorder(true);
            document_->setFrameIsVector(
                category.compare(QLatin1String("Paintable Frames"), Qt::CaseInsensitive) == 0);
        }
    }
    // The stored pair is more than a setting for the next start: maskImageMatrixAction and
    // maskImageButton read it back to choose the control strip.
    preferences_.setString(category, borderCategoryKey);
    preferences_.setInteger(tag, borderCategoryTagKey);
}

// Shows the strip of controls that suits the category and enables the controls if a mask is on the
// document. It has to run again after a mask is laid on or taken off, since it looks at the
// document just once per call.
void CEWindowController::validateBorderControlsWithWithBorderCategory(const QString& category, int tag)
{
    if (!ui_->maskContentView->parentWidget())
        return;
    QString strip = QStringLiteral("borders");
    // The tag is tested before the name, so 100 and 101 give the mask strip whatever the category
    // is called.
    if (tag == 100 || tag == 101)
        strip = QStringLiteral("masks");
    else if (category.compare(QLatin1String("Frames"), Qt::CaseInsensitive) == 0)
        strip = QStringLiteral("frames");
    else if (category.compare(QLatin1String("Paintable Frames"), Qt::CaseInsensitive) == 0)
        strip = QStringLiteral("vectorFrames");
    selectTabWithIdentifier(ui_->bordersTabView, strip);

    const bool enabled = document_ && document_->maskImage();
    const QList<QWidget*> controls = { ui_->borderInsetSlider, ui_->borderMagnifySlider1,
        ui_->borderMagnifySlider2, ui_->borderMagnifySlider4, ui_->borderShadowButton1,
        ui_->borderShadowButton2, ui_->borderShadowButton4, ui_->borderColorWell, ui_->borderColorWell4,
        ui_->borderTransformRotateLeftButton, ui_->borderTransformRotateRightButton,
        ui_->borderTransformFlipHorizButton, ui_->borderTransformFlipVertButton,
        ui_->borderTransformRotateLeftButton2, ui_->borderTransformRotateRightButton2,
        ui_->borderTransformFlipHorizButton2, ui_->borderTransformFlipVertButton2,
        ui_->borderTransformRotateLeftButton3, ui_->borderTransformRotateRightButton3,
        ui_->borderTransformFlipHorizButton3, ui_->borderTransformFlipVertButton3,
        ui_->borderTransformRotateLeftButton4, ui_->borderTransformRotateRightButton4,
        ui_->borderTransformFlipHorizButton4, ui_->borderTransformFlipVertButton4 };
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

void CEWindowController::borderPopUpButton(QObject*)
{
    // The old category's picture comes off before the new category is shown. An empty name means
    // "take the mask off".
    if (document_ && document_->maskImage()) {
        document_->setMaskIsFrame(false);
        maskImageWithImageNamed(QString());
    }
    const QString category = selectedBorderCategory();
    selectBorderCategory(category, ui_->borderPopUpButton->currentData(tagRole).toInt());
    // The cell chosen last in the category, kept as its position in reading order, so that
    // it is found again whatever the column count is now.
    CEPictCatalog* catalog = ui_->maskCatalogMatrix;
    const int index = std::max(0, selectedBorderPositionDesc_.value(category, 0).toInt());
    // Both lower bounds matter: a negative position would give a negative cell, and zero columns
    // would divide by zero. Position 7 with 3 columns is row 2, column 1.
    const int columns = std::max(1, catalog->numberOfColumns());
    catalog->selectCell(index / columns, index % columns);
    catalog->scrollCellToVisible(index / columns, index % columns);
    // Taking the old mask off above does not touch the button in maskImageWithImage, so its state
    // still tells whether the user wants a mask, and the new category's cell is then laid on.
    if (ui_->maskImageButton->isChecked())
        maskImageMatrixAction(catalog);
    refreshMainPicture();
}

// --- Laying a picture on

void CEWindowController::maskImageMatrixAction(CEPictCatalog* catalog)
{
    if (!catalog)
        return;
    const QString name = catalog->selectedImageName();
    if (name.isEmpty())
        return;
    setBordersFocus(true);
    // Descriptions are looked up by file name without the last extension: "a.b.png" is found as
    // "a.b".
    const QVariantMap entry = getBorderDesc(QFileInfo(name).completeBaseName()).value_or(QVariantMap());
    bool ok = false;
    double inset = entry.value(QStringLiteral("inset")).toDouble(&ok);
    // A missing or unreadable inset counts as 0, so the inset of the picture before it does not
    // carry over.
    if (!ok || !std::isfinite(inset))
        inset = 0;
    if (document_)
        document_->setBorderInset(inset);
    setSliderValue(ui_->borderInsetSlider, inset);
    setBorderMarginKindsDefault();
    maskImageWithImageNamed(name);
    // The reverse of the split in borderPopUpButton: row 2, column 1 of 3 columns is stored as 7.
    selectedBorderPositionDesc_.insert(selectedBorderCategory(),
        catalog->selectedRow() * catalog->numberOfColumns() + catalog->selectedColumn());
    validateBorderControlsWithWithBorderCategory(
        preferences_.stringForKey(borderCategoryKey), int(preferences_.integerForKey(borderCategoryTagKey)));
    // A picture that was laid on has already checked the button in maskImageWithImage, so choosing
    // a cell also switches the mask on. After a failed load the button keeps the state it had.
    maskImageButton(ui_->maskImageButton->isChecked());
}

// Switches the catalog's selected picture on or off. When off, `name` stays empty, which makes
// maskImageWithImageNamed take the mask off.
void CEWindowController::maskImageButton(bool on)
{
    {
        const QSignalBlocker blocker(ui_->maskImageButton);
        ui_->maskImageButton->setChecked(on);
    }
    QString name;
    if (on)
        name = ui_->maskCatalogMatrix->selectedImageName();
    else if (document_)
        document_->setMaskIsFrame(false);
    maskImageWithImageNamed(name);
    setBordersFocus(on);
    // Must follow the change of mask, because the controls are enabled by whether the document has
    // one now.
    validateBorderControlsWithWithBorderCategory(
        preferences_.stringForKey(borderCategoryKey), int(preferences_.integerForKey(borderCategoryTagKey)));
    refreshMainPicture();
}

// Looks for the picture first among the named images under either prefix, then as a file in the
// mask, mask frame and border folders, in that order. The first hit wins, so a mask hides a border
// file of the same name.
void CEWindowController::maskImageWithImageNamed(const QString& name)
{
    if (!document_)
        return;
    if (name.isEmpty()) {
        maskImageWithImage(nullptr, document_->maskIsFrame(), QString());
    } else {
        QString fullName = fullSizePrefix + name;
        PicturePtr picture = Picture::imageNamed(fullName);
        if (!picture) {
            fullName = borderFullSizePrefix + name;
            picture = Picture::imageNamed(fullName);
        }
        if (!picture) {
            // The prefix is put on for files too, although their path does not contain it, because
            // the test for a frame below reads `fullName`.
            fullName = fullSizePrefix + name;
            picture
                = pictureBelow(QDir(CEPictCatalog::maskFolder()).filePath(QStringLiteral("Images")), name);
            if (!picture)
                picture = pictureBelow(
                    QDir(CEPictCatalog::maskFramesFolder()).filePath(QStringLiteral("Images")), name);
        }
        if (!picture) {
            fullName = borderFullSizePrefix + name;
            picture
                = pictureBelow(QDir(CEPictCatalog::bordersFolder()).filePath(QStringLiteral("Images")), name);
        }
        if (!picture) {
            qWarning("Can't load mask/border image '%s'", qPrintable(name));
        } else {
            // A catalog picture comes on unturned: its margins are those of the description.
            setBorderMarginKindsDefault();
            // "Oak.png" found in the border folder has the full name "BORDER_FULLSIZE_Oak.png": it
            // is a frame, and its mask name is "BORDER_FULLSIZE_Oak".
            const bool isFrame = fullName.startsWith(QLatin1String("BORDER"));
            maskImageWithImage(picture, isFrame, QFileInfo(fullName).completeBaseName());
            // The catalog's own name, without a prefix, is kept so that rotating and flipping can
            // load the untouched picture again.
            document_->setMaskFullName(name);
        }
    }
    if (bFitPage_)
        adobtZoomToFit();
    document_->updateChangeCount(Document::Change::Done);
}

// Takes the mask off for a null picture, otherwise lays it on as a frame, which can be dragged, or
// as a mask, which may be turned to suit the picture. `maskTransformState` is used for frames.
void CEWindowController::maskImageWithImage(
    const PicturePtr& mask, bool isFrame, const QString& maskName, int maskTransformState)
{
    if (!document_)
        return;
    if (!mask) {
        // The source picture is fetched before the mask is cleared, then set again so that the
        // filter runs on it without the mask.
        const PicturePtr current = document_->srcImage();
        document_->setMaskImage(nullptr, QString());
        setImage(current, false);
        applyCurrentFilter();
        return;
    }
    if (isFrame) {
        document_->setMaskIsFrame(true);
        setPointingMode(pointingBorder);
        if (pictureView_)
            pictureView_->setTouched(false);
        // A picture laid on afresh is measured afresh, even under the same name.
        borderMarginListValid_ = false;
        // The new mask must be in the document before the origin is limited, since the fit and the
        // margins are taken from it.
        document_->setMaskImage(mask, maskName, maskTransformState);
        setBorderOrigin(limitedBorderOrigin(borderOrigin()));
        if (CIFFilterName_ != QLatin1String("Crop"))
            applyCurrentFilter();
        refreshMainPicture();
    } else {
        document_->setMaskIsFrame(false);
        setPointingMode(pointingSelection);
        // convertMaskImage2 works on the variable it is given, so it gets a local copy of the
        // pointer and the caller's is left alone.
        PicturePtr picture = mask;
        convertMaskImage2(picture);
        // A mask much wider or narrower than the picture is turned to match it, unless its
        // description forbids it.
        const QSizeF pixels = picture->pixelSize();
        const PicturePtr image = document_->image();
        if (image && hasArea(pixels) && hasArea(image->size())) {
            const double difference
                = std::abs(pixels.width() / pixels.height() - image->size().width() / image->size().height());
            // Descriptions are stored without the prefix, so it is cut off before the lookup.
            const QString entryName
                = maskName.startsWith(fullSizePrefix) ? maskName.mid(fullSizePrefix.size()) : maskName;
            const QVariant autoRotate
                = getBorderDesc(entryName).value_or(QVariantMap()).value(QStringLiteral("autoRotate"));
            // A description that says nothing about turning allows it.
            const bool mayTurn = !autoRotate.isValid() || autoRotate.toBool();
            // The difference is between the two width to height ratios. A 1200 by 800 mask on an
            // 800 by 1200 picture gives 1.5 - 0.67 = 0.83 and is turned; a square mask on a 3 to 2
            // picture gives 0.5 and stays. If turning yields no picture, the unturned one is used.
            if (difference > 0.501 && mayTurn) {
                if (const PicturePtr turned = rotateImage(picture, 0))
                    picture = turned;
            }
        }
        document_->setMaskImage(picture, maskName);
        applyCurrentFilter();
    }
    const QSignalBlocker blocker(ui_->maskImageButton);
    ui_->maskImageButton->setChecked(true);
    if (pictureView_)
        pictureView_->widget()->update();
}

// --- Turning and mirroring

void CEWindowController::rotateMaskImageClockwise(bool clockwise)
{
    if (!document_)
        return;
    const PicturePtr turned = rotateImage(document_->maskImage(), clockwise ? 1 : 0);
    if (turned) {
        const int state = BorderGeometry::rotatedMaskState(document_->maskTransformState(), clockwise);
        // With the margin kinds back at normal, the picture is loaded again by its full name
        // instead of keeping the turned copy. Otherwise the turned picture goes in under its old
        // name with the new state.
        if (isBorderMarginKindNormal())
            maskImageWithImageNamed(document_->maskFullName());
        else
            document_->setMaskImage(turned, document_->maskName(), state);
        applyCurrentFilter();
        setSliderValue(ui_->borderMagnifySlider1, 1.0);
        setSliderValue(ui_->borderMagnifySlider2, 1.0);
        // The factor is reset before centring, because the centred origin is computed from it; the
        // shift that the change of factor itself makes is then overwritten.
        borderMagnifySlider(1.0);
        centerBorderOrigin();
        const QSignalBlocker blocker(ui_->maskImageButton);
        ui_->maskImageButton->setChecked(true);
        if (UndoManager* undo = document_->undoManager()) {
            const bool frame = document_->maskIsFrame();
            undo->setActionName(clockwise ? (frame ? tr("Rotate Border Right") : tr("Rotate Mask Right"))
                                          : (frame ? tr("Rotate Border Left") : tr("Rotate Mask Left")));
        }
    }
    // Running the catalog action again also puts the inset back to the value in the picture's
    // description.
    if (isBorderMarginKindNormal())
        maskImageMatrixAction(ui_->maskCatalogMatrix);
}

void CEWindowController::flipMaskImageHorizontally(bool horizontally)
{
    if (!document_ || !document_->maskImage())
        return;
    const PicturePtr mask = document_->maskImage();
    const QSizeF size = mask->size();
    const PicturePtr image = document_->image();
    const QRectF fit = image ? getFitRect(size, image->size()) : QRectF();
    // The mirrored picture is made at the fitted size if that is larger in either direction, else
    // at the mask's own. For a 400 by 300 mask, a fit of 1600 by 1200 gives 1600 by 1200, while a
    // fit of 200 by 150 keeps 400 by 300. Without an image the fit is empty and the mask's size is
    // kept.
    const QSizeF target = fit.width() > size.width() || fit.height() > size.height() ? fit.size() : size;
    const PicturePtr flipped = flipImage(mask, horizontally ? 1 : 0, target);
    if (!flipped)
        return;
    const int state = BorderGeometry::flippedMaskState(document_->maskTransformState(), horizontally);
    // The same choice as when rotating: normal margin kinds bring back the catalog's picture,
    // others keep the mirrored one and its state.
    if (isBorderMarginKindNormal())
        maskImageWithImageNamed(document_->maskFullName());
    else
        document_->setMaskImage(flipped, document_->maskName(), state);
    setSliderValue(ui_->borderMagnifySlider1, 1.0);
    setSliderValue(ui_->borderMagnifySlider2, 1.0);
    // As in rotating, the factor has to be 1 before the origin is centred.
    borderMagnifySlider(1.0);
    centerBorderOrigin();
    applyCurrentFilter();
    {
        const QSignalBlocker blocker(ui_->maskImageButton);
        ui_->maskImageButton->setChecked(true);
    }
    if (UndoManager* undo = document_->undoManager()) {
        const bool frame = document_->maskIsFrame();
        undo->setActionName(horizontally
                ? (frame ? tr("Flip Border Horizontally") : tr("Flip Mask Horizontally"))
                : (frame ? tr("Flip Border Vertically") : tr("Flip Mask Vertically")));
    }
}

// --- Focus and the panel

void CEWindowController::setBordersFocus(bool focus, bool)
{
    ui_->tableView->setFocused(!focus);
    ui_->GLIFTableView->setFocused(!focus);
    ui_->maskCatalogMatrix->setFocused(focus);
    if (focus) {
        setPointingMode(pointingBorder);
        ui_->maskCatalogMatrix->setFocus();
    } else {
        ui_->tableView->setFocus();
    }
}

// Toggles the panel and stores the new state. In a visible window it slides and the call returns
// when the slide is over; otherwise the panel just appears or disappears.
void CEWindowController::showMasksDrawer()
{
    bHideMasks_ = !bHideMasks_;
    QWidget* panel = ui_->maskContainerView;
    // The interface file gives the panel's width; the window's layout gives the picture area
    // the room the panel leaves.
    const int width = panel->maximumWidth() < QWIDGETSIZE_MAX ? panel->maximumWidth() : panel->width();
    if (window_ && window_->isVisible()) {
        // The panel slides in a quarter of a second; the user's input waits until it is done.
        panel->setVisible(true);
        QVariantAnimation slide;
        slide.setDuration(250);
        slide.setStartValue(bHideMasks_ ? width : 0);
        slide.setEndValue(bHideMasks_ ? 0 : width);
        connect(&slide, &QVariantAnimation::valueChanged, panel,
            [panel](const QVariant& value) { panel->setFixedWidth(value.toInt()); });
        // The nested loop keeps this call, and with it the animation on its stack, alive until the
        // slide has finished.
        QEventLoop loop;
        connect(&slide, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
        slide.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // A closing slide ends with a fixed width of 0. Unless the full width is restored, the
        // next call would read 0 as the panel's maximum width and open it to nothing.
        panel->setFixedWidth(width);
    }
    // Hiding waits until after the slide, or there would be nothing to see moving.
    panel->setVisible(!bHideMasks_);
    preferences_.setBool(bHideMasks_, hideMasksKey);
}

// Connects the panel's controls, then fills the category list and restores the stored category. It
// makes new connections on each call, so a second call would make the controls act twice.
void CEWindowController::prepareFramesPanel()
{
    // The tint wells draw their own swatch; they start at the light grey a frame is tinted with.
    for (ColorWell* well : { ui_->borderColorWell, ui_->borderColorWell4 }) {
        well->setStyleSheet(QString());
        well->setColor(QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1.0f));
    }
    connect(ui_->borderPopUpButton, &QComboBox::activated, this, [this] { borderPopUpButton(nullptr); });
    connect(ui_->maskCatalogMatrix, &CEPictCatalog::cellClicked, this,
        [this](CEPictCatalog* catalog) { maskImageMatrixAction(catalog); });
    connect(ui_->maskImageButton, &QToolButton::clicked, this, [this](bool on) { maskImageButton(on); });
    for (QSlider* slider :
        { ui_->borderMagnifySlider1, ui_->borderMagnifySlider2, ui_->borderMagnifySlider4 }) {
        const QSignalBlocker blocker(slider);
        // Positions 50 to 400 stand for factors 0.5 to 4.0, and 100 for the natural size.
        slider->setRange(50, 400);
        slider->setValue(100);
        // These two signals come from the user's handling and not from setValue, so
        // setBorderMagnifyFactor can update the sliders without being called back.
        connect(slider, &QSlider::sliderMoved, this,
            [this](int position) { borderMagnifySlider(position / sliderScale); });
        // Qt emits actionTriggered when the slider position is already new but the value is still
        // old, so the position is what has to be read.
        connect(slider, &QSlider::actionTriggered, this,
            [this, slider](int) { borderMagnifySlider(slider->sliderPosition() / sliderScale); });
    }
    connect(ui_->borderInsetSlider, &QSlider::sliderMoved, this,
        [this](int position) { borderInsetSlider(position / sliderScale); });
    connect(ui_->borderInsetSlider, &QSlider::actionTriggered, this,
        [this](int) { borderInsetSlider(ui_->borderInsetSlider->sliderPosition() / sliderScale); });
    ui_->borderShadowButton4->setChecked(preferences_.boolForKey(CEDocument::borderShadowKey));
    for (QCheckBox* button : { ui_->borderShadowButton1, ui_->borderShadowButton2, ui_->borderShadowButton4 })
        connect(button, &QCheckBox::clicked, this, [this](bool on) { borderShadowButton(on); });
    // The four strips each have their own set of buttons. The number picks the action: 0 rotates
    // left, 1 rotates right, 2 flips horizontally and 3 flips vertically.
    const std::pair<QToolButton*, int> turns[]
        = { { ui_->borderTransformRotateLeftButton, 0 }, { ui_->borderTransformRotateRightButton, 1 },
              { ui_->borderTransformFlipHorizButton, 2 }, { ui_->borderTransformFlipVertButton, 3 },
              { ui_->borderTransformRotateLeftButton2, 0 }, { ui_->borderTransformRotateRightButton2, 1 },
              { ui_->borderTransformFlipHorizButton2, 2 }, { ui_->borderTransformFlipVertButton2, 3 },
              { ui_->borderTransformRotateLeftButton3, 0 }, { ui_->borderTransformRotateRightButton3, 1 },
              { ui_->borderTransformFlipHorizButton3, 2 }, { ui_->borderTransformFlipVertButton3, 3 },
              { ui_->borderTransformRotateLeftButton4, 0 }, { ui_->borderTransformRotateRightButton4, 1 },
              { ui_->borderTransformFlipHorizButton4, 2 }, { ui_->borderTransformFlipVertButton4, 3 } };
    for (const auto& [button, command] : turns) {
        // The button and the command are copied into the lambda, since the loop's bindings are
        // gone by the time of a click. The tag is read at the click, so a later change of the
        // property counts.
        connect(button, &QToolButton::clicked, this, [this, button = button, command = command] {
            const int tag = button->property("tag").toInt();
            switch (command) {
            case 0:
                rotateLeft(tag);
                break;
            case 1:
                rotateRight(tag);
                break;
            case 2:
                flipHorizontally(tag);
                break;
            default:
                flipVertically(tag);
                break;
            }
            refreshMainPicture();
        });
    }

    // The list must be filled first, because selectBorderCategory looks for the category among its
    // items.
    fillBorderPopUpButton();
    const QString category = preferences_.contains(borderCategoryKey)
        ? preferences_.stringForKey(borderCategoryKey)
        : QStringLiteral("Borders");
    selectBorderCategory(category, int(preferences_.integerForKey(borderCategoryTagKey)));
}
