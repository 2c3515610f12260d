// The picture's size: resizing it (stretched, or fitted on white) or the generator canvas
// through the size dialog, and the information panel.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "BitmapDrawing.h"
#include "CCImageInfoController.h"
#include "CEDocument.h"
#include "CIFMain.h"
#include "IImageEditorView.h"

#include "foundation/Preferences.h"
#include "foundation/UndoManager.h"
#include "graphics/PictureFocus.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMainWindow>

#include <cmath>

namespace {

const QString constrainKey = QStringLiteral("LMXConstrainImageProportions");
const QString generatorWidthKey = QStringLiteral("LMXWidthGeneratorImage");
const QString generatorHeightKey = QStringLiteral("LMXHeightGeneratorImage");

// `picture` drawn into a new canvas of `size`: stretched over it, or, as a thumbnail, fitted
// centred on white.
PicturePtr resizedPicture(const PicturePtr& picture, const QSizeF& size, bool thumbnail)
{
    const PicturePtr canvas = getImageWithSize(size);
    PictureFocus focus(canvas);
    if (!focus)
        return nullptr;
    QPainter& painter = *focus.painter();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF target(QPointF(0, 0), size);
    if (thumbnail) {
        painter.fillRect(target, Qt::white);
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

void CEWindowController::replacePicture(const PicturePtr& picture)
{
    UndoManager* undo = document_->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    registerPictureFollowUp(true);
    // The 2-D view keeps no undo of its own for a new picture: the old one is put back here.
    if (!bIsOpenGL_ && undo)
        registerPictureSwap(document_->image(), picture);
    if (pictureView_)
        pictureView_->setPicture(picture, true);
    document_->setImage(picture);
    setImage(picture);
    if (pictureView_) {
        pictureView_->adobtPositionToCenter();
        pictureView_->setTouched(false);
    }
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
    const bool constrain = preferences_.contains(constrainKey) ? preferences_.boolForKey(constrainKey) : true;
    CCImageInfoController& dialog = CCImageInfoController::sharedImageInfoTool();
    if (!dialog.changeSize(document_->srcImage()->size(), constrain, false, false, this))
        return;
    const QSizeF size = dialog.imageSize();
    const bool thumbnail = dialog.isMakeThumbnail();
    const PicturePtr picture = document_->image();
    if (!picture || size == picture->size())
        return;
    const PicturePtr resized = resizedPicture(picture, size, thumbnail);
    if (!resized)
        return;
    if (thumbnail && !document_->bFilter()) {
        preferences_.setInteger(static_cast<qint64>(std::trunc(size.width())), generatorWidthKey);
        preferences_.setInteger(static_cast<qint64>(std::trunc(size.height())), generatorHeightKey);
    }
    replacePicture(resized);
    clearFilterAttributeChanges();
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

void CEWindowController::getInfo()
{
    if (!document_ || !document_->srcImage())
        return;
    const QString path = document_->fileName();
    QString type;
    qint64 bytes = -1;
    if (!path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.size();
        type = localizedFormatDescriptorFor(QFileInfo(path).suffix());
    }
    const QSizeF pixels = document_->srcImage()->pixelSize();
    const auto whole = [](double value) { return std::isfinite(value) ? static_cast<qint64>(value) : 0; };
    const QStringList values { path.isEmpty() ? document_->displayName() : QFileInfo(path).fileName(),
        type.isEmpty() ? tr("unknown") : type, QString::number(whole(pixels.width())),
        QString::number(whole(pixels.height())),
        bytes < 0 ? tr("n/a") : tr("%1 KBytes").arg(bytes / 1024) };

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
    const char* names[] = { "fileNameTextField", "documentTypeTextField", "widthTextField", "heightTextField",
        "fileSizeTextField" };
    for (int row = 0; row < 5; ++row)
        imageInfoPanel_->findChild<QLabel*>(QLatin1String(names[row]))->setText(values[row]);
    imageInfoPanel_->show();
    imageInfoPanel_->raise();
    imageInfoPanel_->activateWindow();
}
