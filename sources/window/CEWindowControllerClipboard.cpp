// Copy of the picture as shown and Paste of a picture from the clipboard.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "BitmapDrawing.h"
#include "CEDocument.h"
#include "CIFMain.h"
#include "ClipArtReader.h"
#include "IImageEditorView.h"
#include "LiveLinkPasteboard.h"
#include "PasteboardPictures.h"

#include "documents/ApplicationInfo.h"
#include "foundation/UndoManager.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

#include <cmath>
#include <memory>

namespace {

const QString pdfType = QStringLiteral("application/pdf");
const QString tiffType = QStringLiteral("image/tiff");
const QString pngType = QStringLiteral("image/png");

// A picture from a named file: regular files only, and none above the size read whole.
PicturePtr pictureFromFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > PasteboardPictures::maximumFileBytes)
        return nullptr;
    if (PicturePtr picture = Picture::fromFile(path))
        return picture;
    return loadHemeraImage2(path);
}

// The clipboard's picture data: PDF before TIFF, then the first other picture type offered.
PicturePtr pictureFromData(const QMimeData& data)
{
    QStringList types;
    const QStringList offered = PasteboardPictures::pictureTypes(data);
    if (offered.contains(pdfType))
        types << pdfType;
    if (offered.contains(tiffType))
        types << tiffType;
    if (!offered.isEmpty() && !types.contains(offered.first()))
        types << offered.first();
    if (types.isEmpty() && data.hasImage())
        types << QString(); // a picture held only inside this program
    for (const QString& type : types) {
        const QByteArray bytes = PasteboardPictures::pictureData(data, type);
        if (bytes.isEmpty() || bytes.size() > PasteboardPictures::maximumFileBytes)
            continue;
        if (PicturePtr picture = Picture::fromData(bytes))
            return picture;
    }
    return nullptr;
}

} // namespace

void CEWindowController::copy()
{
    if (!document_)
        return;
    PicturePtr shown;
    if (bIsOpenGL_ && document_->image()) {
        shown = getImageWithSize(document_->image()->size());
        if (!rasterizeCIImage(document_->outputCIImage(), shown))
            shown = document_->srcImage();
    } else {
        shown = document_->srcImage();
    }
    if (!shown)
        return;
    const PicturePtr rendered = document_->renderImage(shown, true);
    if (!rendered)
        return;
    // The rendering has one pixel per point; the clipboard carries the document's resolution.
    const QSizeF dpi = document_->dpiFactor();
    if (!rendered->isVector() && dpi.width() > 0 && dpi.height() > 0 && std::isfinite(dpi.width())
        && std::isfinite(dpi.height()))
        rendered->setSize(QSizeF(rendered->pixelSize().width() / dpi.width(), rendered->pixelSize().height() / dpi.height()));
    auto data = std::make_unique<QMimeData>();
    // A picture that gives no data leaves the clipboard as it was.
    if (!LiveLinkPasteboard::writePicture(*data, rendered, ApplicationInfo::shared())) {
        QApplication::beep();
        return;
    }
    // PNG beside it, the picture type every Linux program pastes.
    const QByteArray png = rendered->PNGRepresentation();
    if (!png.isEmpty())
        data->setData(pngType, png);
    QGuiApplication::clipboard()->setMimeData(data.release());
}

bool CEWindowController::paste2()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !document_)
        return false;
    PicturePtr picture;
    const QString fileName = PasteboardPictures::firstFileName(*data);
    if (data->hasUrls()) {
        // A named file decides: its picture or nothing, the data beside it is not tried.
        if (fileName.isEmpty())
            return false;
        picture = pictureFromFile(fileName);
    } else {
        picture = pictureFromData(*data);
    }
    if (!picture)
        return false;
    // Read before the bitmap form, which sets the point size of a bitmap to its pixel size.
    const QSizeF resolution = picture->dpiFactor();
    const PicturePtr bitmap = rasterizeImage(picture);
    if (!bitmap)
        return false;

    if (photoEffectType_ == photoEffectGenerators)
        includeFilters();
    UndoManager* undo = document_->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    registerPictureFollowUp(false);
    document_->setDPIFactor(resolution);
    resetMultiPointsForSize(bitmap->size());
    // The 2-D view keeps no undo of its own for a new picture: the old one is put back here.
    if (!bIsOpenGL_ && undo)
        registerPictureSwap(document_->image(), bitmap);
    if (pictureView_)
        pictureView_->setPicture(bitmap, true);
    document_->setImage(bitmap);
    setImage(bitmap);
    if (document_->maskImage()) {
        borderPopUpButton(this);
        maskImageWithImage(document_->maskImage(), document_->maskIsFrame(), document_->maskName(),
            document_->maskTransformState());
    }
    QSizeF fitted = bitmap->size();
    if (document_->maskImage())
        fitted = getFitRect(document_->maskImage()->size(), bitmap->size()).size();
    adobtZoomToSize(fitted);
    registerPictureFollowUp(false);
    if (undo) {
        undo->setActionName(tr("Change Image"));
        undo->endUndoGrouping();
    }
    return true;
}

void CEWindowController::paste()
{
    if (photoEffectType_ == photoEffectGenerators)
        includeFilters();
    paste2();
    setBorderMarginKindsDefault();
    clearFilterAttributeChanges();
    if (selectedIdentifier(filtersTabView()) == QLatin1String("filters")) {
        setHideFilterEffect(false);
        if (editMode_ != 0) {
            updateFilterControls(CIFFilterName_,
                CIFPlugInInstance_->CIFQueryInputKeysForFilter(CIFFilterName_).value_or(QStringList()),
                CIFPlugInInstance_->CIFQueryAttributesForFilter(CIFFilterName_).value_or(QVariantMap()));
        }
        applyCurrentFilter();
    }
    refreshMainPicture();
}
