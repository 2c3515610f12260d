// The picture's size: resizing it (stretched, or fitted on white) or the generator canvas
// through the size dialog, and the information panel.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "BitmapDrawing.h"
#include "CCImageInfoController.h"
#include "CEDocument.h"
#include "CIFMain.h"
#include "IImageEditorView.h"

#include "HelpLinks.h"

#include "documents/ApplicationInfo.h"
#include "foundation/Preferences.h"
#include "foundation/UndoManager.h"
#include "graphics/PictureFocus.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QtDebug>

#include <cmath>

namespace {

// Resizes the window's picture or replaces the generator canvas, and also shows the picture's
// details and opens the photo library or the product page. sizeButton chooses the path by the
// selected tab. Both paths ask the shared size dialog, build a new picture and pass it to
// replacePicture, which changes view, document and window as one undo step. Only after that is the
// effect applied again and the frame centred, so both work from the new picture.
const QString constrainKey = QStringLiteral("LMXConstrainImageProportions");
const QString generatorWidthKey = QStringLiteral("LMXWidthGeneratorImage");
const QString generatorHeightKey = QStringLiteral("LMXHeightGeneratorImage");

// `picture` drawn into a new canvas of `size`: stretched over it, or, as a thumbnail, fitted
// centred on white.
PicturePtr resizedPicture(const PicturePtr& picture, const QSizeF& size, bool thumbnail)
{
    const PicturePtr canvas = getImageWithSize(size);
    PictureFocus focus(canvas);
    // Without a painter on the canvas the result is null, and changeImageSize then leaves the
    // document as it was.
    if (!focus)
        return nullptr;
    QPainter& painter = *focus.painter();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF target(QPointF(0, 0), size);
    if (thumbnail) {
        painter.fillRect(target, Qt::white);
        // The wider shape is limited by the canvas width, the other by its height. A 400x200
        // picture on a 300x300 canvas has rate 2 against 1, so it becomes 300x150 at (0, 75); a
        // 200x400 picture becomes 150x300 at (75, 0). The rest stays white.
        const double canvasRate = size.width() / size.height();
        const double pictureRate = picture->size().width() / picture->size().height();
        const QSizeF fitted = pictureRate > canvasRate ? QSizeF(size.width(), size.width() / pictureRate)
                                                       : QSizeF(pictureRate * size.height(), size.height());
        target = QRectF(QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
    }
    picture->drawInRect(painter, target, QRectF(), QPainter::CompositionMode_Source, 1.0);
    focus.unlock();
    return canvas;
}

} // namespace

// Callers must have checked document_, which is used here without a test. The picture may come
// without an undo manager; it is then replaced with no undo step.
void CEWindowController::replacePicture(const PicturePtr& picture)
{
    UndoManager* undo = document_->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    // The follow-up is registered here and again after the change. Undo runs a group backwards and
    // redo turns it round again, so in either direction one of the two runs after the old or new
    // picture is in place.
    registerPictureFollowUp(true);
    // The 2-D view keeps no undo of its own for a new picture: the old one is put back here.
    if (!bIsOpenGL_ && undo)
        registerPictureSwap(document_->image(), picture);
    if (pictureView_)
        pictureView_->setPicture(picture, true);
    // This has to come after the swap is registered, because the swap takes the old picture from
    // document_->image().
    document_->setImage(picture);
    setImage(picture);
    if (pictureView_) {
        pictureView_->adobtPositionToCenter();
        pictureView_->setTouched(false);
    }
    // The remembered crop was measured on the picture just replaced, so it is dropped.
    globaLastEditedFilterParams_.remove(QStringLiteral("Crop"));
    registerPictureFollowUp(true);
    if (undo) {
        undo->setActionName(tr("Change Image Size"));
        undo->endUndoGrouping();
    }
}

void CEWindowController::registerPictureSwap(const PicturePtr& old, const PicturePtr& next)
{
    UndoManager* undo = document_ ? document_->undoManager() : nullptr;
    if (!undo)
        return;
    // Each replay first registers its own opposite. After A was replaced by B, undo registers the
    // pair (B, A) and puts A back; redo then registers (A, B) and puts B back. The filter image is
    // cleared because it was made from the picture being taken away.
    undo->registerUndo(this, [this, old, next] {
        registerPictureSwap(next, old);
        document_->setImage(old);
        document_->setFilterImage(nullptr);
    });
}

void CEWindowController::changeImageSize()
{
    if (!document_ || !document_->srcImage())
        return;
    // A setting that was never stored counts as on.
    const bool constrain = preferences_.contains(constrainKey) ? preferences_.boolForKey(constrainKey) : true;
    CCImageInfoController& dialog = CCImageInfoController::sharedImageInfoTool();
    if (!dialog.changeSize(document_->srcImage()->size(), constrain, false, false, this))
        return;
    const QSizeF size = dialog.imageSize();
    const bool thumbnail = dialog.isMakeThumbnail();
    // The dialog starts from the source picture's size, but the comparison and the resizing use
    // the document's current picture. If the sizes match, the method ends here and the proportions
    // setting is not stored either.
    const PicturePtr picture = document_->image();
    if (!picture || size == picture->size())
        return;
    const PicturePtr resized = resizedPicture(picture, size, thumbnail);
    if (!resized)
        return;
    // A thumbnail made while bFilter() is false also sets the stored generator size. Fractions are
    // cut off, so 640.7 is stored as 640.
    if (thumbnail && !document_->bFilter()) {
        preferences_.setInteger(static_cast<qint64>(std::trunc(size.width())), generatorWidthKey);
        preferences_.setInteger(static_cast<qint64>(std::trunc(size.height())), generatorHeightKey);
    }
    replacePicture(resized);
    clearFilterAttributeChanges();
    // The controls are rebuilt before the effect is applied below. If the engine has no answer for
    // the effect's keys or attributes, empty ones are used.
    if (selectedIdentifier(filtersTabView()) == QLatin1String("filters")) {
        setHideFilterEffect(false);
        if (editMode_ != 0)
            updateFilterControls(CIFFilterName_,
                CIFPlugInInstance_->CIFQueryInputKeysForFilter(CIFFilterName_).value_or(QStringList()),
                CIFPlugInInstance_->CIFQueryAttributesForFilter(CIFFilterName_).value_or(QVariantMap()));
    }
    applyCurrentFilter();
    centerBorderOrigin();
    if (bFitPage_)
        adobtZoomToFit();
    preferences_.setBool(dialog.isConstrainProportions(), constrainKey);
}

// With any other tab selected the button does nothing.
void CEWindowController::sizeButton()
{
    const QString side = selectedIdentifier(filtersTabView());
    if (side == QLatin1String("filters"))
        changeImageSize();
    else if (side == QLatin1String("generators"))
        changeGeneratorImageSize();
}

void CEWindowController::changeGeneratorImageSize()
{
    if (!document_ || !document_->srcImage())
        return;
    CCImageInfoController& dialog = CCImageInfoController::sharedImageInfoTool();
    if (!dialog.changeSize(document_->srcImage()->size(), false, false, true, this))
        return;
    // Every accepted size replaces the canvas, the same size included: the generator draws
    // on it afresh.
    const QSizeF size = dialog.imageSize();
    // The canvas is made before anything is stored, so a failure leaves both the preferences and
    // the picture unchanged.
    const PicturePtr canvas = getImageWithSize(size);
    if (!canvas)
        return;
    preferences_.setInteger(static_cast<qint64>(std::trunc(size.width())), generatorWidthKey);
    preferences_.setInteger(static_cast<qint64>(std::trunc(size.height())), generatorHeightKey);
    replacePicture(canvas);
    applyCurrentFilter();
    centerBorderOrigin();
    if (bFitPage_)
        adobtZoomToFit();
    // These generators lay their pattern out from the canvas they find: a second run sees
    // the new size.
    if (CIFFilterName_ == QLatin1String("GLIF_Plasma") || CIFFilterName_ == QLatin1String("GLIF_Spiral")
        || CIFFilterName_ == QLatin1String("GLIF_RadialPlasma"))
        applyCurrentFilter();
}

void CEWindowController::iPhoto()
{
    // The photo application chosen for the window, when its desktop entry is installed, is
    // started through the desktop's own launcher; otherwise the user's picture folder, the
    // photo library of this platform, opens in the desktop's application for it.
    const QString identifier = photoApplicationName_ == QLatin1String("Photos") ? QStringLiteral("com.apple.Photos")
                                                                                : QStringLiteral("com.apple.iPhoto");
    if (isAppInstalled(identifier)) {
        const QString entry = QStandardPaths::locate(
            QStandardPaths::ApplicationsLocation, identifier + QStringLiteral(".desktop"));
        const QString launcher = QStandardPaths::findExecutable(QStringLiteral("gio"));
        // Only a launcher that really started ends the method. A missing entry, a missing gio or a
        // failed start falls through to the picture folder.
        if (!entry.isEmpty() && !launcher.isEmpty()
            && QProcess::startDetached(launcher, { QStringLiteral("launch"), entry }))
            return;
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(pictures)))
        qWarning("The photo library could not be opened");
}

void CEWindowController::goToProductPage()
{
    const QString address = ApplicationInfo::shared().string(QStringLiteral("KQProductPageURL"));
    // An empty or unusable address gives a URL without a scheme, which fails both comparisons
    // below and is not opened.
    const QUrl url = HelpLinks::openableAddress(address);
    // Only a web page is opened, whatever the information file holds; no address, nothing.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        if (!address.isEmpty())
            qWarning() << "not a product page to open:" << address;
        return;
    }
    QDesktopServices::openUrl(url);
}

void CEWindowController::getInfo()
{
    if (!document_ || !document_->srcImage())
        return;
    const QString path = document_->fileName();
    QString type;
    // -1 marks a size that could not be read, either because the document has no file or because
    // the file did not open; it is shown as n/a. An empty file is different and shows 0 KBytes.
    qint64 bytes = -1;
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.size();
        type = localizedFormatDescriptorFor(QFileInfo(path).suffix());
    }
    const QSizeF pixels = document_->srcImage()->pixelSize();
    // Converting an infinite or NaN value to an integer is undefined in C++, so such a value
    // becomes 0. Other values lose their fraction.
    const auto whole = [](double value) { return std::isfinite(value) ? static_cast<qint64>(value) : 0; };
    // The order must match the names and titles below, since row number alone ties a value to its
    // label. The KBytes are rounded down: 2047 bytes show as 1.
    const QStringList values { path.isEmpty() ? document_->displayName() : QFileInfo(path).fileName(),
        type.isEmpty() ? tr("unknown") : type, QString::number(whole(pixels.width())),
        QString::number(whole(pixels.height())),
        bytes < 0 ? tr("n/a") : tr("%1 KBytes").arg(bytes / 1024) };

    // The panel is built on the first call and kept as a child of the window; later calls only
    // fill in new values.
    if (!imageInfoPanel_) {
        imageInfoPanel_ = new QDialog(window_.get());
        imageInfoPanel_->setObjectName(QStringLiteral("imageInfoPanel"));
        imageInfoPanel_->setWindowTitle(tr("Info"));
        auto* form = new QFormLayout(imageInfoPanel_);
        const char* names[] = { "fileNameTextField", "documentTypeTextField", "widthTextField",
            "heightTextField", "fileSizeTextField" };
        const QString titles[] = { tr("Name:"), tr("Kind:"), tr("Width:"), tr("Height:"), tr("Size:") };
        for (int row = 0; row < 5; ++row) {
            auto* field = new QLabel(imageInfoPanel_);
            field->setObjectName(QLatin1String(names[row]));
            field->setTextInteractionFlags(Qt::TextSelectableByMouse);
            form->addRow(titles[row], field);
        }
    }
    // These names must stay the same as the object names given when the panel was built, because
    // findChild returns null for an unknown name and its result is used directly.
    const char* names[] = { "fileNameTextField", "documentTypeTextField", "widthTextField", "heightTextField",
        "fileSizeTextField" };
    for (int row = 0; row < 5; ++row)
        imageInfoPanel_->findChild<QLabel*>(QLatin1String(names[row]))->setText(values[row]);
    imageInfoPanel_->show();
    // The panel may already be open behind another window, where show() alone would not bring it
    // forward.
    imageInfoPanel_->raise();
    imageInfoPanel_->activateWindow();
}
