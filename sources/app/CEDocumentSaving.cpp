// Saving and exporting the picture document, and encoding its picture in the five formats.
#include "CEDocument.h"

#include "BitmapDrawing.h"
#include "CEPreferencesController.h"
#include "CERenderingView.h"
#include "CExportAccViewController.h"
#include "ExportOptions.h"
#include "documents/SavePanel.h"
#include "foundation/Preferences.h"
#include "graphics/ImageEncoding.h"
#include "graphics/PictureFocus.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTimer>
#include <QtDebug>

#include <cmath>

namespace {

const QString pdfType = QStringLiteral("com.adobe.pdf");
const QString tiffType = QStringLiteral("public.tiff");
const QString gifType = QStringLiteral("com.compuserve.gif");
const QString jpegType = QStringLiteral("public.jpeg");
const QString pngType = QStringLiteral("public.png");
const QString jpegImageName = QStringLiteral("JPEG Image");

enum class Encoding { None, PDF, TIFF, GIF, JPEG, PNG };

// The encoder of a type name, with the older names of the same formats.
Encoding encodingOf(const QString& type)
{
    if (type == QLatin1String("NSTIFFPboardType") || type == tiffType)
        return Encoding::TIFF;
    if (type == QLatin1String("Portable Network Graphics Image") || type == pngType)
        return Encoding::PNG;
    if (type == QLatin1String("Graphics Interchange Format Image") || type == gifType)
        return Encoding::GIF;
    if (type == jpegImageName || type == jpegType)
        return Encoding::JPEG;
    if (type == QLatin1String("NSPDFPboardType") || type == pdfType)
        return Encoding::PDF;
    return Encoding::None;
}

// The TIFF compressions the writer offers: none, LZW and PackBits; any other number is LZW.
TiffCompression tiffCompressionOf(const QVariant& tag)
{
    bool ok = false;
    const qint64 number = tag.toLongLong(&ok);
    if (ok && number == qint64(TiffCompression::None))
        return TiffCompression::None;
    if (ok && number == qint64(TiffCompression::PackBits))
        return TiffCompression::PackBits;
    return TiffCompression::LZW;
}

bool optionSwitch(const QVariantMap& options, const QString& key)
{
    return Preferences::boolFromVariant(options.value(key));
}

// JPEG quality from 0 to 1: ten times it is stored, 7 when nothing is.
double jpegQualityOf(const QVariantMap& options)
{
    bool ok = false;
    const double factor = options.value(ExportOptions::compressionFactorKey).toDouble(&ok);
    return ok && std::isfinite(factor) ? std::clamp(factor / 10, 0.0, 1.0) : 0.7;
}

bool isPictureSide(double side)
{
    return std::isfinite(side) && side >= 1 && side <= maximumPixelSide;
}

QString unusableSaveSize(const QSizeF& size)
{
    return CEDocument::tr("A picture of %1 × %2 pixels cannot be saved; each side must lie between 1 and %3 "
                          "pixels.")
        .arg(size.width(), 0, 'f', 0)
        .arg(size.height(), 0, 'f', 0)
        .arg(maximumPixelSide);
}

// A copy of `picture` drawn into a new canvas of `size` points (one pixel per point).
PicturePtr redrawn(const PicturePtr& picture, const QSizeF& size, const QColor& background = QColor())
{
    const PicturePtr canvas = getImageWithSize(size);
    PictureFocus focus(canvas);
    if (!focus)
        return nullptr;
    const QRectF whole(QPointF(0, 0), size);
    if (background.isValid())
        focus.painter()->fillRect(whole, background);
    focus.painter()->setRenderHint(QPainter::SmoothPixmapTransform);
    picture->drawInRect(*focus.painter(), whole);
    return canvas;
}

} // namespace

QStringList CEDocument::writableTypes()
{
    return { pdfType, tiffType, gifType, jpegType, pngType };
}

// --- the commands

bool CEDocument::saveDocument()
{
    saveAsExport_ = false;
    // A linked picture goes back to the program that sent it, never into a file.
    if (isLiveLink())
        return sendLiveLinkEdit();
    // The type of a JPEG file opened by the program carries the format's older name.
    const QString type = fileType() == jpegImageName ? jpegType : fileType();
    const bool mustAsk = preferences_.boolForKey(CEPreferencesController::requestSaveAsKey) && !editorSaved_;
    if (!mustAsk && writableTypes().contains(type) && !fileName().isEmpty())
        return Document::saveDocument();
    return Document::saveDocumentAs();
}

bool CEDocument::saveDocumentAs()
{
    saveAsExport_ = false;
    return Document::saveDocumentAs();
}

bool CEDocument::exportDocument()
{
    saveAsExport_ = true;
    exportSize_ = QSizeF(0, 0);
    const bool written = Document::exportDocument();
    // The export is over: later renames, copies and saves are the document's own again, at
    // its natural size.
    saveAsExport_ = false;
    exportSize_ = QSizeF(0, 0);
    return written;
}

bool CEDocument::prepareSavePanel(SavePanel& panel, SaveOperation)
{
    ExportOptions::writeDefaults(preferences_);
    if (!exportAccView_)
        exportAccView_ = new CExportAccViewController(*this, preferences_, this);
    QWidget* accessory = exportAccView_->loadView();
    if (!accessory) {
        qWarning("Failed to load ExportAccessoryView.nib");
        QApplication::beep();
        return false;
    }
    // The formats in the order of the writable types; the JPEG item names its type by the
    // older name, which selects the JPEG options.
    QComboBox* formats = exportAccView_->savePopup();
    formats->clear();
    const QStringList types = writableTypes();
    const QStringList titles{QStringLiteral("PDF"), QStringLiteral("TIFF"), QStringLiteral("GIF"),
                             QStringLiteral("JPEG"), QStringLiteral("PNG")};
    for (int i = 0; i < types.size(); ++i)
        formats->addItem(titles[i], types[i] == jpegType ? jpegImageName : types[i]);
    // The format chosen last, which also fixes the one extension the panel accepts.
    const int index = std::clamp(recentExportIndex(), 0, int(types.size()) - 1);
    formats->setCurrentIndex(index);
    panel.setAccessoryView(accessory);
    // An export size beyond the limit keeps the panel open for a correction.
    QPointer<CExportAccViewController> accessoryController(exportAccView_);
    panel.setAcceptCheck([accessoryController] { return !accessoryController || accessoryController->exportSizeIsValid(); });
    setSaveType(types.value(index));
    exportAccView_->prepare();
    exportAccView_->exportOptionsButtonValidate();
    return true;
}

bool CEDocument::writeToURL(const QString& path, const QString& type, SaveOperation operation, QString* error)
{
    // The accessory checks its size and stores its options; a refusal has told the user why.
    if (exportAccView_ && !exportAccView_->exportOK()) {
        if (error)
            error->clear();
        return false;
    }
    const bool written = Document::writeToURL(path, type, operation, error);
    if (written) {
        editorSaved_ = true;
        lastFileType_ = type;
    }
    // A generated picture is saved as a copy: the window goes on generating, untitled.
    const IWindowController* controller = windowController();
    if (controller && controller->photoEffectType() == photoEffectGenerators)
        QTimer::singleShot(10, this, &CEDocument::scheduleEvent);
    return written;
}

void CEDocument::scheduleEvent()
{
    activateGeneratorHeader_save(false);
}

// --- encoding

QByteArray CEDocument::dataRepresentationOfType(const QString& type, QString* error)
{
    const Encoding encoding = encodingOf(type);
    if (encoding == Encoding::None) {
        if (error)
            *error = tr("Pictures cannot be written as “%1”.").arg(type);
        return QByteArray();
    }
    const QString key = encoding == Encoding::JPEG ? ExportOptions::jpegOptionsKey : ExportOptions::optionsKey;
    return dataRepresentationOfType(type, preferences_.dictionaryForKey(key), error);
}

PicturePtr CEDocument::renderImage(const PicturePtr& picture, bool withFrame)
{
    if (!windowController())
        return nullptr;
    const PicturePtr source = bFilter_ ? picture : generatorImage_;
    if (!source)
        return nullptr;
    const QSizeF pixels = source->pixelSize();
    if (!isPictureSide(pixels.width()) || !isPictureSide(pixels.height()))
        return nullptr;
    // A copy at the pixel size; a vector picture stays one, its drawing kept at its size in points.
    const auto copyOfSource = [&]() -> PicturePtr {
        if (!source->isVector())
            return redrawn(source, pixels);
        PicturePtr copy = source->copy();
        copy->setSize(pixels);
        return copy;
    };
    if (!withFrame)
        return copyOfSource();
    if (exportSize_.width() != 0
        && (!isPictureSide(exportSize_.width()) || !isPictureSide(exportSize_.height())))
        return nullptr;

    if (maskIsFrame_ && maskImage_) {
        // The frame is composed on a canvas of its own, so a bitmap picture of one pixel per
        // point is only read: it needs no copy first. A frame that cannot be drawn (no
        // prepared picture, no opening) leaves the picture unframed rather than failing the save.
        const bool readAsItIs = !source->isVector() && source->size() == pixels;
        if (PicturePtr framed = renderFramed(readAsItIs ? source : copyOfSource())) {
            framed->setSize(framed->pixelSize());
            return framed;
        }
    }
    PicturePtr result = copyOfSource();
    if (result && maskImage_ && !maskIsFrame_) {
        if (PicturePtr masked = applyMaskImage(result, maskImage_))
            result = masked;
    }
    if (result && exportSize_.width() != 0)
        result = redrawn(result, exportSize_);
    if (result)
        result->setSize(result->pixelSize());
    return result;
}

QByteArray CEDocument::dataRepresentationOfType(const QString& type, const QVariantMap& options, QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return QByteArray();
    };
    const Encoding encoding = encodingOf(type);
    if (encoding == Encoding::None)
        return fail(tr("Pictures cannot be written as “%1”.").arg(type));

    // An export size in the options stands for this encoding only.
    const QSizeF rememberedExportSize = exportSize_;
    const double optionWidth = options.value(ExportOptions::imageSizeWidthKey).toDouble();
    const double optionHeight = options.value(ExportOptions::imageSizeHeightKey).toDouble();
    const QSizeF asked = optionWidth != 0 && optionHeight != 0 ? QSizeF(optionWidth, optionHeight) : exportSize_;
    if (asked.width() != 0 && (!isPictureSide(asked.width()) || !isPictureSide(asked.height())))
        return fail(unusableSaveSize(asked));
    exportSize_ = asked;

    // The picture to render: what the OpenGL view shows, drawn at the source picture's size,
    // or the current picture.
    PicturePtr picture = srcImage();
    IWindowController* controller = windowController();
    if (controller && controller->isOpenGL() && image_) {
        const PicturePtr drawn = getImageWithSize(image_->size());
        picture = rasterizeCIImage(outputCIImage_, drawn) ? drawn : nullptr;
    }
    PicturePtr rendered = picture ? renderImage(picture, true) : nullptr;
    exportSize_ = rememberedExportSize;

    if (rendered && optionSwitch(options, ExportOptions::useBackgroundColorKey)) {
        QColor background = preferences_.colorForKey(CEPreferencesController::backgroundColorKey);
        if (!background.isValid())
            background = CEPreferencesController::defaultBackgroundColor();
        rendered = redrawn(rendered, rendered->size(), background);
    }
    if (!rendered) {
        qWarning("error rendering image");
        return fail(tr("The picture could not be rendered."));
    }
    // The file carries the resolution of the picture that was read: its pixels stay, its size
    // in points shrinks by the DPI factor.
    const QSizeF factor(sourceDPI_.width() > 0 ? sourceDPI_.width() : 1, sourceDPI_.height() > 0 ? sourceDPI_.height() : 1);
    rendered->setSize(QSizeF(rendered->size().width() / factor.width(), rendered->size().height() / factor.height()));

    if (encoding == Encoding::PDF) {
        const CERenderingView view(QRectF(QPointF(0, 0), rendered->size()), rendered);
        QString pdfError;
        const QByteArray pdf = view.dataWithPDFInsideRect(view.bounds(), &pdfError);
        if (pdf.isEmpty()) {
            qWarning("PDF export error");
            return fail(pdfError);
        }
        return pdf;
    }

    // The bitmap formats encode the rendered picture's bitmap (a vector picture drawn first).
    const std::shared_ptr<BitmapImageRep> bitmap = getBitmapImageRep(rendered);
    const QImage pixels = bitmap ? bitmap->image() : rendered->renderedImage();
    if (pixels.isNull())
        return fail(tr("The picture could not be rendered."));
    const QSizeF dpi(72 * pixels.width() / rendered->size().width(), 72 * pixels.height() / rendered->size().height());
    QString encodeError;
    QByteArray data;
    switch (encoding) {
    case Encoding::TIFF:
        data = encodeTIFF(pixels, tiffCompressionOf(options.value(ExportOptions::tiffCompressionKey, 5)), dpi,
                          &encodeError);
        break;
    case Encoding::PNG:
        data = encodePNG(pixels, dpi, optionSwitch(options, ExportOptions::imageInterlacedKey));
        break;
    case Encoding::GIF:
        data = encodeGIF(pixels, optionSwitch(options, ExportOptions::ditherTransparencyKey), &encodeError);
        break;
    case Encoding::JPEG:
        data = encodeJPEG(pixels, jpegQualityOf(options), dpi, &encodeError);
        break;
    case Encoding::PDF:
    case Encoding::None:
        break;
    }
    if (data.isEmpty())
        return fail(encodeError.isEmpty() ? tr("The picture could not be encoded.") : encodeError);
    return data;
}
