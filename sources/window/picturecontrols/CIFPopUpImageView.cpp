// The image well: its picture, drawing, the pictures users give it and its picture list.
#include "CIFPopUpImageView.h"

#include "CIFPopUpImageController.h"
#include "PictureDrawing.h"

#include "CIFContentLibrary.h"
#include "ImageExtensions.h"
#include "PasteboardPictures.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <memory>

// notify() tries this form last and ignores its answer, so false here changes nothing for the
// well.
bool CIFPopUpImageViewDelegate::imageViewWithImagePicker(CIFPopUpImageView*, const PicturePtr&)
{
    return false;
}

// The false matters here: it is what makes notify() go on to the picture form.
bool CIFPopUpImageViewDelegate::imageViewWithImagePicker(CIFPopUpImageView*, const QByteArray&)
{
    return false;
}

bool CIFPopUpImageViewDelegate::deleteInImageViewWithImagePicker(CIFPopUpImageView*)
{
    return false;
}

namespace {

const QString tiffType = QStringLiteral("image/tiff");
const QString pdfType = QStringLiteral("application/pdf");
const QString pngType = QStringLiteral("image/png");
// Background behind the strip of a "Gradient" well and the sphere of a "Shading" well; it is what
// shows there while the well has no picture.
const QColor wellGrey = QColor::fromRgbF(0.953f, 0.953f, 0.953f);

// Lets the helpers below, which are not members, look up their texts in the same translation
// context as the class.
QString tr(const char* text)
{
    return QCoreApplication::translate("CIFPopUpImageView", text);
}

// One runner shared by every well, made on first use. While it is empty, showImagePicker() falls
// back to runFileDialog().
CIFPopUpImageView::OpenPanelRunner& openPanelRunner()
{
    static CIFPopUpImageView::OpenPanelRunner runner;
    return runner;
}

// Returns as soon as the dialog is open; `done` runs later, once, when the dialog finishes.
void runFileDialog(QWidget* parent, std::function<void(const QString&)> done)
{
    QStringList patterns;
    for (const QString& type : CIFContentLibrary::imageFileTypes())
        patterns << QStringLiteral("*.") + type;
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, tr("Select Image"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(tr("Pictures (%1)").arg(patterns.join(QLatin1Char(' '))));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The path and the end of the dialog arrive by separate signals, so both handlers share this
    // string. A cancel never fills it, and `done` then gets the empty path that openPanelDidEnd()
    // takes as a cancel.
    auto chosen = std::make_shared<QString>();
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen](const QString& path) { *chosen = path; });
    QObject::connect(dialog, &QFileDialog::finished, dialog, [chosen, done](int) { done(*chosen); });
    dialog->open();
}

// Whether the bytes are a picture format the program knows, so that a failure to read them is
// worth a message rather than a beep.
bool isPictureFormat(const QByteArray& bytes)
{
    // PDF is told by its signature; the other formats are left to Qt's image readers, which look
    // at the content since there is no file name to go by.
    if (bytes.startsWith("%PDF-"))
        return true;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return !QImageReader::imageFormat(&buffer).isEmpty();
}

// The bytes of a regular file, at most PasteboardPictures::maximumFileBytes of them; `error`
// says why there are none.
QByteArray readPictureFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = tr("“%1” is not a picture file.").arg(info.fileName());
        return QByteArray();
    }
    // Checked before reading, so an oversized file is never loaded into memory. A file of exactly
    // the maximum passes.
    if (info.size() > PasteboardPictures::maximumFileBytes) {
        *error = tr("The file “%1” is too large: picture files of at most 256 MB can be used.").arg(info.fileName());
        return QByteArray();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("The file “%1” cannot be opened.").arg(info.fileName());
        return QByteArray();
    }
    // Callers tell failure by the empty result alone, so an empty file needs a message of its own
    // too.
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        *error = tr("The file “%1” is empty.").arg(info.fileName());
    return bytes;
}

} // namespace

CIFPopUpImageView::CIFPopUpImageView(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAcceptDrops(true);
    // Takes the focus by click as well as by Tab; without it keyPressEvent() would get no copy,
    // cut or paste keys.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

CIFPopUpImageView::~CIFPopUpImageView() = default;

void CIFPopUpImageView::setImage(const PicturePtr& image)
{
    image_ = image;
    update();
}

QString CIFPopUpImageView::title() const
{
    return title_.isEmpty() ? QStringLiteral("Title") : title_;
}

void CIFPopUpImageView::setType(const QString& type)
{
    type_ = type;
    update();
}

void CIFPopUpImageView::setWellEnabled(bool enabled)
{
    if (enabled == wellEnabled_)
        return;
    // Only the thumbnails depend on the flag, through the opacity of "Gradient" strips, so
    // fullImages_ stays. smallImages() hands out a reference to the list cleared here, so a caller
    // still holding one sees it empty until the next build.
    wellEnabled_ = enabled;
    smallImagesBuilt_ = false;
    smallImages_.clear();
}

// --- The picture list ---

int CIFPopUpImageView::imagesCount() const
{
    // Counts names, including those that fullImages() leaves out for want of a picture, so this
    // can be larger than the size of that list and the indexes need not match.
    return dataSource_.names ? int(dataSource_.names().size()) : 0;
}

const QList<PicturePtr>& CIFPopUpImageView::fullImages()
{
    if (!fullImagesBuilt_) {
        // Set before the work, so an empty result is kept as well: a data source set after the
        // first call is not asked.
        fullImagesBuilt_ = true;
        if (dataSource_.names && dataSource_.imageForName)
            for (const QString& name : dataSource_.names())
                if (PicturePtr picture = dataSource_.imageForName(name))
                    fullImages_ << picture;
    }
    return fullImages_;
}

const QList<PicturePtr>& CIFPopUpImageView::smallImages()
{
    // The list reflects type_ and wellEnabled_ as they were when it was built.
    if (smallImagesBuilt_)
        return smallImages_;
    smallImagesBuilt_ = true;
    const QSizeF side(thumbnailSide, thumbnailSide);
    for (const PicturePtr& picture : fullImages()) {
        PicturePtr small;
        if (type_ == gradientType) {
            const qreal opacity = wellEnabled_ ? 1.0 : 0.6;
            // The strip fills the full width of a 30 × 30 tile and is 14 high starting at 8, which
            // leaves 8 free above and below.
            small = PictureDrawing::paintedPicture(side, [&](QPainter& painter) {
                PictureDrawing::drawInWidgetRect(
                    painter, picture, QRectF(0, 8, thumbnailSide, 14), QPainter::CompositionMode_SourceOver, opacity);
            });
        } else if (picture->size().width() <= thumbnailSide && picture->size().height() <= thumbnailSide) {
            // Already small enough: the list shares the picture itself instead of a copy, so
            // changing a thumbnail would change the listed picture too.
            small = picture;
        } else {
            // Scaling makes a new picture, so the listed one stays as it was.
            small = LMAdditional::imageByScalingToSize(picture, side);
        }
        if (small)
            smallImages_ << small;
    }
    return smallImages_;
}

// --- Pictures the user gives ---

bool CIFPopUpImageView::isOverSize(const PicturePtr& picture) const
{
    // Uses the same rule as PictureDrawing::sizeWithin(): a limit of 0 is ignored, and a picture
    // exactly at the limit is not over it.
    const QSizeF size = picture->size();
    return (maxSize_.width() > 0 && size.width() > maxSize_.width())
        || (maxSize_.height() > 0 && size.height() > maxSize_.height());
}

// Drops, pastes and open-panel choices all end here. The order counts: the well holds the new
// picture before the delegate hears of it, and edited() comes last, so its receivers find both up
// to date.
void CIFPopUpImageView::takePicture(PicturePtr picture, QByteArray data)
{
    if (picture && isOverSize(picture)) {
        // Keeps the proportions: with a limit of 256 × 256, a 1024 × 512 picture has factors 0.25
        // and 0.5, the smaller one wins, and it becomes 256 × 128.
        const QSizeF target = PictureDrawing::sizeWithin(picture->size(), maxSize_);
        if (PicturePtr scaled = LMAdditional::imageByScalingToSize(picture, target, 1.0, false, false, false)) {
            picture = scaled;
            // The bytes given still encode the unscaled picture, so they are replaced together
            // with it; the delegate must get data that matches the picture.
            data = picture->PNGRepresentation();
        }
    }
    setImage(picture);
    notify(picture, data);
    emit edited();
}

void CIFPopUpImageView::notify(const PicturePtr& picture, const QByteArray& data)
{
    if (!delegate_)
        return;
    // At most one form takes effect. A well that is its own delegate does not override the data
    // form, so it ends in the picture form, which sets the same picture again.
    if (!delegate_->imageViewWithImagePicker(this, data))
        delegate_->imageViewWithImagePicker(this, picture);
}

void CIFPopUpImageView::refuse(const QString& message)
{
    // The signal goes out first; the box is then opened without waiting for an answer and deletes
    // itself when closed.
    emit pictureRefused(message);
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Picture Not Used"), message, QMessageBox::Ok, window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

// Returns true only when the well has taken a picture. A file name wins over picture data: if that
// file fails, the drop is refused and the data beside it is not tried.
bool CIFPopUpImageView::concludeDragOperation(const QMimeData& data)
{
    QString error;
    const QString fileName = PasteboardPictures::firstFileName(data);
    if (!fileName.isEmpty()) {
        const QByteArray bytes = readPictureFile(fileName, &error);
        // `error` is filled by whichever step failed, reading or decoding, and ends up in the one
        // message below.
        PicturePtr picture = bytes.isEmpty() ? nullptr : Picture::fromData(bytes, &error);
        if (!picture) {
            refuse(tr("The file “%1” cannot be used as a picture. %2").arg(QFileInfo(fileName).fileName(), error).trimmed());
            return false;
        }
        // The file's own bytes go with a picture that needs no scaling.
        takePicture(picture, bytes);
        return true;
    }
    QStringList types = PasteboardPictures::pictureTypes(data);
    if (types.isEmpty() && data.hasImage())
        types << QString(); // a picture held only inside this program
    if (types.isEmpty())
        return false;
    // Only the first type is tried here, whereas paste() goes on until one yields data.
    const QByteArray bytes = PasteboardPictures::pictureData(data, types.first());
    if (bytes.size() > PasteboardPictures::maximumFileBytes) {
        refuse(tr("Pictures of more than 256 MB cannot be used."));
        return false;
    }
    PicturePtr picture = Picture::fromData(bytes, &error);
    if (!picture) {
        refuse(tr("The dropped picture cannot be used. %1").arg(error).trimmed());
        return false;
    }
    // Unlike a dropped file, which passes its own bytes on, picture data is handed to the delegate
    // encoded as PNG, whatever type it came in.
    takePicture(picture, picture->PNGRepresentation());
    return true;
}

void CIFPopUpImageView::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) {
        QApplication::beep();
        return;
    }
    // TIFF, then PDF, then whatever other picture type is offered.
    QStringList types;
    const QStringList offered = PasteboardPictures::pictureTypes(*data);
    // If PNG and PDF are offered in that order, the list becomes PDF, PNG. The second loop skips
    // types already taken, so none is tried twice.
    for (const QString& type : { tiffType, pdfType })
        if (offered.contains(type))
            types << type;
    for (const QString& type : offered)
        if (!types.contains(type))
            types << type;
    if (types.isEmpty() && data->hasImage())
        types << QString();
    QByteArray bytes;
    // The first type that yields bytes decides. If those bytes then cannot be decoded, the
    // remaining types are not tried.
    for (const QString& type : types) {
        bytes = PasteboardPictures::pictureData(*data, type);
        if (!bytes.isEmpty())
            break;
    }
    if (bytes.isEmpty()) {
        QApplication::beep();
        return;
    }
    if (bytes.size() > PasteboardPictures::maximumFileBytes) {
        refuse(tr("Pictures of more than 256 MB cannot be pasted."));
        return;
    }
    QString error;
    PicturePtr picture = Picture::fromData(bytes, &error);
    if (!picture) {
        // Bytes in a known format earn a message saying why they failed; anything else is treated
        // like a clipboard without a picture and only beeps.
        if (isPictureFormat(bytes))
            refuse(tr("The pasted picture cannot be used. %1").arg(error).trimmed());
        else
            QApplication::beep();
        return;
    }
    takePicture(picture, bytes);
}

void CIFPopUpImageView::copy()
{
    if (!image_)
        return;
    // TIFF is required and PNG is extra: without TIFF data the clipboard keeps what it had.
    const QByteArray tiff = image_->TIFFRepresentation();
    if (tiff.isEmpty())
        return;
    auto data = std::make_unique<QMimeData>();
    data->setData(tiffType, tiff);
    // PNG beside it, the picture type every Linux program pastes.
    const QByteArray png = image_->PNGRepresentation();
    if (!png.isEmpty())
        data->setData(pngType, png);
    // The clipboard takes ownership of the data, hence the release().
    QGuiApplication::clipboard()->setMimeData(data.release());
}

void CIFPopUpImageView::cut()
{
    // The well's own picture is left in place here; what becomes of it is up to the delegate.
    copy();
    if (delegate_)
        delegate_->deleteInImageViewWithImagePicker(this);
}

void CIFPopUpImageView::showImagePicker()
{
    // The panel can outlive the well, because the file dialog returns before the user has chosen.
    // The guarded pointer turns null when the well is deleted, and the choice is then dropped.
    QPointer<CIFPopUpImageView> well(this);
    auto done = [well](const QString& path) {
        if (well)
            well->openPanelDidEnd(path);
    };
    if (openPanelRunner())
        openPanelRunner()(this, done);
    else
        runFileDialog(this, done);
}

void CIFPopUpImageView::openPanelDidEnd(const QString& path)
{
    if (path.isEmpty())
        return;
    QString error;
    const QByteArray bytes = readPictureFile(path, &error);
    PicturePtr picture = bytes.isEmpty() ? nullptr : Picture::fromData(bytes, &error);
    if (!picture) {
        // The well keeps its picture: a bad file never costs the user the one chosen before.
        refuse(tr("The file “%1” cannot be used as a picture. %2").arg(QFileInfo(path).fileName(), error).trimmed());
        return;
    }
    takePicture(picture, bytes);
}

void CIFPopUpImageView::setOpenPanelRunner(OpenPanelRunner runner)
{
    // Applies to every well from the next showImagePicker() on; a panel already open is not
    // affected.
    openPanelRunner() = std::move(runner);
}

bool CIFPopUpImageView::imageViewWithImagePicker(CIFPopUpImageView* well, const PicturePtr& image)
{
    // Goes through setImage(), which sends no action, so a well acting as its own delegate does
    // not set off another round of notify().
    if (well)
        well->setImage(image);
    return true;
}

CIFPopUpImageController* CIFPopUpImageView::showPopUp()
{
    // The anchor is the well's lower right corner in global coordinates, where the pop-up's top
    // right corner goes.
    CIFPopUpImageController* controller
        = CIFPopUpImageController::showWindowFromPoint(mapToGlobal(QPoint(width(), height())), this);
    // Without the flag the pop-up would ignore picks. Turning it on the first time also drops any
    // thumbnails made while it was off; later calls change nothing.
    setWellEnabled(true);
    return controller;
}

// --- Events ---

void CIFPopUpImageView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    const QRectF inset = bounds.adjusted(8, 8, -8, -8);
    if (type_ == gradientType) {
        painter.fillRect(inset, wellGrey);
        // A strip 12 high across the middle: in a 100 × 40 well it starts at 6, 14 and is 88 wide.
        // A null picture draws nothing.
        PictureDrawing::drawInWidgetRect(painter, image_, QRectF(6, bounds.height() / 2 - 6, bounds.width() - 12, 12));
    } else if (type_ == shadingType) {
        // A well of 16 or less in either direction leaves no room inside the margins of 8, so
        // there is nothing to paint.
        if (!inset.isEmpty()) {
            const PicturePtr sphere = PictureDrawing::paintedPicture(inset.size(), [&](QPainter& p) {
                const QRectF full(QPointF(0, 0), inset.size());
                p.fillRect(full, wellGrey);
                p.setRenderHint(QPainter::Antialiasing);
                QPainterPath oval;
                oval.addEllipse(full.adjusted(1, 1, -1, -1));
                // The grey is filled before the clip is set, so it covers the corners too, while
                // the picture shows only inside the oval.
                p.setClipPath(oval);
                PictureDrawing::drawInWidgetRect(p, image_, full);
            });
            PictureDrawing::drawInWidgetRect(painter, sphere, inset);
        }
    } else if (image_) {
        // Scaled down only, to fit inside the bezel, centred.
        const QRectF room = QRectF(contentsRect()).adjusted(2, 2, -2, -2);
        const QSizeF shown = PictureDrawing::sizeWithin(image_->size(), room.size());
        const QRectF place(room.center().x() - shown.width() / 2, room.center().y() - shown.height() / 2,
            shown.width(), shown.height());
        PictureDrawing::drawInWidgetRect(painter, image_, place);
    }
    const double w = bounds.width();
    const double h = bounds.height();
    QPainterPath triangle;
    // In a 60 × 60 well the corners are 47, 51 and 55, 51 with the tip at 51, 55: pointing down, 5
    // from the right and bottom edges.
    triangle.moveTo(w - 13, h - 9);
    triangle.lineTo(w - 5, h - 9);
    triangle.lineTo(w - 9, h - 5);
    triangle.closeSubpath();
    painter.fillPath(triangle, hovered_ ? QColor(Qt::gray) : QColor(Qt::black));
    if (hasFocus()) {
        QPen ring(palette().color(QPalette::Highlight), 2);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on the line, so moving the rectangle in by 1 keeps the
        // whole ring inside the well.
        painter.drawRect(bounds.adjusted(1, 1, -1, -1));
    }
}

void CIFPopUpImageView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Any mouse button opens the pop-up, and on the press, not the release.
    showPopUp();
}

void CIFPopUpImageView::mouseMoveEvent(QMouseEvent* event)
{
    // The well never starts a drag of its own.
    event->accept();
}

void CIFPopUpImageView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    // Qt reports the keypad's decimal key as a period with the keypad modifier, so it is told from
    // the ordinary period by that.
    const bool keypadDecimal = event->key() == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier);
    if (event->key() == Qt::Key_Delete || keypadDecimal) {
        // Swallowed without effect; passed on, the key would travel to the parent widgets, which
        // might delete something of their own.
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool CIFPopUpImageView::event(QEvent* event)
{
    // The well's edit keys win over the window's shortcuts while it has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste)) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which then
            // reaches keyPressEvent().
            event->accept();
            return true;
        }
    }
    return QFrame::event(event);
}

void CIFPopUpImageView::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    // Repaints for the triangle, which paintEvent() draws grey under the pointer and black
    // otherwise.
    update();
    QFrame::enterEvent(event);
}

void CIFPopUpImageView::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QFrame::leaveEvent(event);
}

void CIFPopUpImageView::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    // Looks for the same three sources as concludeDragOperation(), but only at what is offered;
    // whether the picture can be used shows at the drop.
    if (data && (data->hasImage() || !PasteboardPictures::pictureTypes(*data).isEmpty()
                    || !PasteboardPictures::firstFileName(*data).isEmpty()))
        event->acceptProposedAction();
}

void CIFPopUpImageView::dragMoveEvent(QDragMoveEvent* event)
{
    // Needs no second look at the data, since Qt sends moves only after the enter event was
    // accepted.
    event->acceptProposedAction();
}

void CIFPopUpImageView::dropEvent(QDropEvent* event)
{
    // The proposed action is accepted only once the picture has really been taken, not after a
    // refusal.
    if (event->mimeData() && concludeDragOperation(*event->mimeData()))
        event->acceptProposedAction();
}

void CIFPopUpImageView::focusInEvent(QFocusEvent* event)
{
    // Repaints because paintEvent() draws the ring only while the well has the focus.
    update();
    QFrame::focusInEvent(event);
}

void CIFPopUpImageView::focusOutEvent(QFocusEvent* event)
{
    update();
    QFrame::focusOutEvent(event);
}
