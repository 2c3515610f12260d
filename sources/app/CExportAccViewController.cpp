/*
 * Fills, lays out and reads back the controls of the export accessory. loadView comes first, since
 * without a live view the other steps do nothing or report success; prepare then starts a new
 * panel. A format choice runs savePopUp, which hands the type to the document and calls
 * saveOptions for the layout, which ends in reset for the values. Size edits are compared with
 * customSize_, the last size taken over, and scaled by pictureSize_, the size of the rendered
 * picture. On confirmation exportOK settles pending edits, then passes the size to the document
 * and the options to the preferences.
 */
#include "CExportAccViewController.h"

#include "CEDocument.h"
#include "ExportOptions.h"
#include "NumberField.h"
#include "SizeLimitAlert.h"
#include "foundation/Preferences.h"
#include "ui_ExportAccessoryView.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Compared with the pop-up item's data, not its visible text; it decides which of the two stored
// option sets is read and written.
const QString jpegImageName = QStringLiteral("JPEG Image");

// Heights taken from the first view laid out, shared by every panel of the process.
float gFullHeight = 0;
// Set together with gFullHeight, whose value 0 means that none of the three has been measured yet.
int gFullTabViewHeight = 0;
int gPictureSizeViewHeight = 0;

// A number the user typed, as a whole number; anything not finite counts as 0.
double wholeNumber(double value)
{
    // Halves go away from zero, so 151.5 becomes 152. Infinity and NaN become 0, which an export
    // then refuses as a size.
    return std::isfinite(value) ? std::round(value) : 0.0;
}

// A missing key gives an invalid variant, whose conversion fails, so absent, unreadable and
// non-finite values all end in the fallback.
double optionDouble(const QVariantMap& options, const QString& key, double fallback)
{
    bool ok = false;
    const double value = options.value(key).toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

bool optionSwitch(const QVariantMap& options, const QString& key)
{
    return Preferences::boolFromVariant(options.value(key));
}

} // namespace

// Both references are kept for the controller's lifetime, so the document and the preferences must
// outlive it.
CExportAccViewController::CExportAccViewController(CEDocument& document, Preferences& preferences, QObject* parent)
    : QObject(parent)
    , document_(document)
    , preferences_(preferences)
{
}

// Defined here rather than in the header because unique_ptr needs the complete
// Ui::ExportAccessoryView type to delete it.
CExportAccViewController::~CExportAccViewController()
{
    // The view belongs to its panel; a view still without one goes with its controller.
    if (saveView_ && !saveView_->parent())
        delete saveView_.data();
}

float CExportAccViewController::optionsViewOriginalHeight()
{
    return gFullHeight;
}

QWidget* CExportAccViewController::loadView()
{
    auto ui = std::make_unique<Ui::ExportAccessoryView>();
    auto* view = new QWidget;
    ui->setupUi(view);
    // The members are assigned only after this check, so a failed load leaves the controller as it
    // was.
    if (!ui->savePopup || !ui->tabView || !ui->pictureSizeView) {
        delete view;
        return nullptr;
    }
    // Replacing ui_ frees only the old struct of pointers; the widgets it pointed to belong to
    // their own view.
    ui_ = std::move(ui);
    saveView_ = view;
    currentResolutionField_ = nullptr;
    currentCompressionSlider_ = nullptr;
    currentFileSizeField_ = nullptr;

    // The TIFF compression items carry the compression numbers the interface file lists.
    const QStringList tags = ui_->tiffCompression->property("itemTags").toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Items and tags are paired by position up to the shorter list. An item left without a tag has
    // no data and is read as 0 in exportOK.
    for (int i = 0; i < ui_->tiffCompression->count() && i < tags.size(); ++i)
        ui_->tiffCompression->setItemData(i, tags[i].toInt());

    // The bleed controls live in a small window of their own, opened by the options button.
    auto* window = new QDialog(view);
    window->setWindowTitle(tr("Bleeds"));
    auto* windowLayout = new QVBoxLayout(window);
    windowLayout->addWidget(ui_->optionsPanel);
    ui_->optionsPanel->show();
    optionsWindow_ = window;

    // Only the user's own actions reach the handlers: the program's writes block signals.
    connect(ui_->savePopup, &QComboBox::activated, this, &CExportAccViewController::savePopUp);
    connect(ui_->saveOptions, &QPushButton::clicked, this, &CExportAccViewController::showOptionsWindow);
    connect(ui_->bleedsSwitch, &QCheckBox::clicked, this, &CExportAccViewController::exportBleeds);
    connect(ui_->bleedStepper, &QDoubleSpinBox::valueChanged, this, &CExportAccViewController::exportSizeStepper);
    connect(ui_->optionsButtons, &QDialogButtonBox::rejected, this, &CExportAccViewController::exportCancel);
    // Moving the slider stores the quality at once, without waiting for the panel to be confirmed.
    connect(ui_->jpegSlider, &QSlider::valueChanged, this, &CExportAccViewController::compressionFactorChanged);
    connect(ui_->widthField, &QLineEdit::editingFinished, this, &CExportAccViewController::exportSizeWidthChanged);
    connect(ui_->heightField, &QLineEdit::editingFinished, this, &CExportAccViewController::exportSizeHeightChanged);
    // textEdited is emitted for the user's typing but not for setText, so the rewrite in
    // keepFieldInteger cannot call itself again.
    connect(ui_->widthField, &QLineEdit::textEdited, this, [this] { keepFieldInteger(ui_->widthField); });
    connect(ui_->heightField, &QLineEdit::textEdited, this, [this] { keepFieldInteger(ui_->heightField); });
    return view;
}

// saveView_ is tested rather than ui_: when the panel deletes the view, saveView_ turns null while
// ui_ still holds pointers to the deleted widgets. The accessors below rely on the same test.
QComboBox* CExportAccViewController::savePopup() const
{
    return saveView_ ? ui_->savePopup : nullptr;
}

QWidget* CExportAccViewController::saveOptionsButton() const
{
    return saveView_ ? ui_->saveOptions : nullptr;
}

QStackedWidget* CExportAccViewController::tabView() const
{
    return saveView_ ? ui_->tabView : nullptr;
}

QWidget* CExportAccViewController::pictureSizeView() const
{
    return saveView_ ? ui_->pictureSizeView : nullptr;
}

NumberField* CExportAccViewController::widthField() const
{
    return saveView_ ? ui_->widthField : nullptr;
}

NumberField* CExportAccViewController::heightField() const
{
    return saveView_ ? ui_->heightField : nullptr;
}

// --- the selected format

QString CExportAccViewController::selectedType() const
{
    return saveView_ ? ui_->savePopup->currentData().toString() : QString();
}

// True for the older name alone; an item with the type public.jpeg would get the JPEG page but the
// general option set.
bool CExportAccViewController::isJPEGSelected() const
{
    return selectedType() == jpegImageName;
}

// PDF is also the answer for an empty or unknown type, so the layout has a valid case even when
// the pop-up has no current item.
CExportAccViewController::Format CExportAccViewController::selectedFormat() const
{
    const QString type = selectedType();
    if (type == QLatin1String("public.tiff"))
        return Format::TIFF;
    if (type == QLatin1String("com.compuserve.gif"))
        return Format::GIF;
    if (type == jpegImageName || type == QLatin1String("public.jpeg"))
        return Format::JPEG;
    if (type == QLatin1String("public.png"))
        return Format::PNG;
    return Format::PDF;
}

void CExportAccViewController::selectPage(const QString& identifier)
{
    QStackedWidget* pages = ui_->tabView;
    // Pages are found by their "identifier" property, so their order in the interface file does
    // not matter. If no page carries the identifier, the current page stays.
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->property("identifier").toString() == identifier)
            pages->setCurrentIndex(i);
    // The file-size field of the page shown (never filled: the size is not estimated).
    currentFileSizeField_ = identifier == QLatin1String("JPG") ? ui_->jpegFileSize
                          : identifier == QLatin1String("GIF") ? ui_->gifFileSize
                                                               : nullptr;
}

// --- preparing and laying out

void CExportAccViewController::prepare()
{
    // A zero size makes reset take the rendered picture's size. Later format changes do not pass
    // here, so a size the user has entered survives them.
    customSize_ = QSizeF(0, 0);
    saveOptions();
    savePopUp();
    exportOptionsButtonValidate();
}

void CExportAccViewController::saveOptions()
{
    if (!saveView_)
        return;
    // Measured once per process. A hidden widget adds nothing to its layout's size hint, so both
    // parts must be visible before the heights are read.
    if (gFullHeight == 0) {
        // Taken with every part shown, the JPEG page (the tallest) among them.
        ui_->tabView->show();
        ui_->pictureSizeView->show();
        gFullHeight = static_cast<float>(saveView_->sizeHint().height());
        gFullTabViewHeight = ui_->tabView->sizeHint().height();
        gPictureSizeViewHeight = ui_->pictureSizeView->sizeHint().height();
    }
    int height = static_cast<int>(gFullHeight);
    int tabHeight = gFullTabViewHeight;
    // Undoes the hiding done by an earlier PDF choice; without it the next format's page would
    // stay invisible.
    ui_->tabView->show();
    switch (selectedFormat()) {
    case Format::PDF:
        selectPage(QStringLiteral("PDF"));
        ui_->tabView->hide();
        // With a full height of 300, a tab view of 120 and a size part of 60, PDF gives 180 when
        // exporting and 120 otherwise; TIFF gives 280 and 220.
        height -= gFullTabViewHeight;
        break;
    case Format::TIFF:
        selectPage(QStringLiteral("TIFF"));
        height -= shorterPageReduction;
        tabHeight -= shorterPageReduction;
        break;
    case Format::JPEG:
        selectPage(QStringLiteral("JPG"));
        break;
    case Format::GIF:
        selectPage(QStringLiteral("GIF"));
        height -= shorterPageReduction;
        tabHeight -= shorterPageReduction;
        break;
    case Format::PNG:
        // The page holds the interlace switch, one row like GIF's.
        selectPage(QStringLiteral("PNG"));
        height -= shorterPageReduction;
        tabHeight -= shorterPageReduction;
        break;
    }
    ui_->tabView->setFixedHeight(tabHeight);
    const bool exporting = document_.isSaveAsExport();
    if (!exporting)
        height -= gPictureSizeViewHeight;
    ui_->pictureSizeView->setVisible(exporting);
    saveView_->setFixedHeight(height);
    reset();
}

void CExportAccViewController::reset()
{
    if (!saveView_)
        return;
    // With a validator, QLineEdit holds back editingFinished for text it does not accept, and the
    // proportional update would not run. The range is checked in exportSizeIsValid instead.
    ui_->widthField->setValidator(nullptr);
    ui_->heightField->setValidator(nullptr);

    const Format format = selectedFormat();
    const QVariantMap options
        = preferences_.dictionaryForKey(isJPEGSelected() ? ExportOptions::jpegOptionsKey : ExportOptions::optionsKey);
    // The JPEG quality is the JPEG options' own, whatever format is chosen: a size edit
    // stores the slider, and must never carry another format's value into them.
    const QVariantMap jpegOptions = preferences_.dictionaryForKey(ExportOptions::jpegOptionsKey);

    const QSignalBlocker blockCompression(ui_->tiffCompression);
    const int tagged = options.contains(ExportOptions::tiffCompressionKey)
                         ? ui_->tiffCompression->findData(options.value(ExportOptions::tiffCompressionKey).toInt())
                         : -1;
    // An absent or unmatched compression number selects the first item.
    ui_->tiffCompression->setCurrentIndex(tagged >= 0 ? tagged : 0);

    {
        const QSignalBlocker blockBleeds(ui_->bleedsSwitch);
        const QSignalBlocker blockCutMarks(ui_->cutMarksSwitch);
        const QSignalBlocker blockStepper(ui_->bleedStepper);
        ui_->bleedsSwitch->setChecked(optionSwitch(options, ExportOptions::useBleedsKey));
        ui_->cutMarksSwitch->setChecked(optionSwitch(options, ExportOptions::printCutMarksKey));
        // The stored size is 72 times the stepper's value: the fallback 9 shows as 0.125, and
        // exportOK multiplies by 72 again.
        ui_->bleedStepper->setValue(optionDouble(options, ExportOptions::bleedsSizeKey, 9.0) / 72);
    }

    // Cleared first so that a format without these controls leaves them null; exportOK then stores
    // 0 for the missing value.
    currentResolutionField_ = nullptr;
    currentCompressionSlider_ = nullptr;
    switch (format) {
    case Format::PDF:
        currentResolutionField_ = ui_->pdfResolution;
        break;
    case Format::TIFF:
        currentResolutionField_ = ui_->tiffResolution;
        break;
    case Format::JPEG:
        currentResolutionField_ = ui_->jpegResolution;
        currentCompressionSlider_ = ui_->jpegSlider;
        currentFileSizeField_ = ui_->jpegFileSize;
        break;
    case Format::GIF:
        currentFileSizeField_ = ui_->gifFileSize;
        break;
    case Format::PNG:
        break;
    }
    if (currentResolutionField_) {
        const double resolution = optionDouble(options, ExportOptions::resolutionKey, 0);
        // A stored 0, as written by formats without a resolution field, shows as 600. The clamp
        // comes before the cast because converting a double outside the range of qint64 is
        // undefined.
        currentResolutionField_->setIntegerValue(resolution != 0 ? static_cast<qint64>(std::clamp(resolution, -1e9, 1e9)) : 600);
    }
    setJpegSliderValue(optionDouble(jpegOptions, ExportOptions::compressionFactorKey, 7.0));
    {
        const QSignalBlocker blockDither(ui_->ditherSwitch);
        const QSignalBlocker blockInterlace(ui_->interlaceSwitch);
        ui_->ditherSwitch->setChecked(optionSwitch(options, ExportOptions::ditherTransparencyKey));
        ui_->interlaceSwitch->setChecked(optionSwitch(options, ExportOptions::imageInterlacedKey));
    }

    exportSizeStepper();
    // The switch was set with its signals blocked, so the enabled state of the dependent controls
    // has to be brought in line by this call.
    exportBleeds();
    ui_->backgroundSwitch->setChecked(optionSwitch(options, ExportOptions::useBackgroundColorKey));

    if (document_.isSaveAsExport()) {
        const PicturePtr rendered = document_.renderImage(document_.image(), true);
        // If nothing could be rendered the size is 0 by 0: the fields show 0, and the size
        // handlers have no proportion to apply.
        pictureSize_ = rendered ? QSizeF(std::round(rendered->size().width()), std::round(rendered->size().height()))
                                : QSizeF(0, 0);
        if (customSize_.width() != 0 && customSize_.height() != 0) {
            setFieldInteger(ui_->widthField, customSize_.width());
            setFieldInteger(ui_->heightField, customSize_.height());
        } else {
            setFieldInteger(ui_->widthField, pictureSize_.width());
            setFieldInteger(ui_->heightField, pictureSize_.height());
            // Makes the shown size the accepted one, so leaving a field without editing it counts
            // as no change.
            customSize_ = pictureSize_;
        }
    }
}

void CExportAccViewController::savePopUp()
{
    if (!saveView_)
        return;
    exportOptionsButtonValidate();
    // The panel writes the format's own type; the pop-up's JPEG item names it by its older
    // name, which only chooses the JPEG options.
    const int index = ui_->savePopup->currentIndex();
    // The pop-up index is used directly as an index into this list, so the items must stand in the
    // same order as the writable types.
    const QStringList types = CEDocument::writableTypes();
    if (index >= 0 && index < types.size())
        document_.setSaveType(types[index]);
    CEDocument::setRecentExportIndex(index, preferences_);
    // Comes last because the new format needs its own page, height and stored values.
    saveOptions();
}

// --- confirming

bool CExportAccViewController::exportSizeIsValid()
{
    if (!saveView_)
        return true;
    // Picks up typing whose editingFinished has not arrived yet. Height is tested first: if both
    // fields differ from customSize_, the height is taken and the width is recomputed from it,
    // provided the picture has a height.
    if (wholeNumber(ui_->heightField->doubleValue()) != customSize_.height())
        exportSizeHeightChanged();
    else if (wholeNumber(ui_->widthField->doubleValue()) != customSize_.width())
        exportSizeWidthChanged();
    const double width = wholeNumber(ui_->widthField->doubleValue());
    const double height = wholeNumber(ui_->heightField->doubleValue());
    // Both limits apply to each side: 1 and 16000 pass, 0 and 16001 are refused. Outside an Export
    // the size is not checked.
    if (document_.isSaveAsExport() && !(width > 0 && width <= sizeLimit && height > 0 && height <= sizeLimit)) {
        newSizeNotValid();
        return false;
    }
    return true;
}

bool CExportAccViewController::exportOK()
{
    // Without a panel on screen there is nothing to confirm: the stored options stand.
    if (!saveView_)
        return true;
    if (!exportSizeIsValid())
        return false;
    // Read only after the check, which may have rewritten one field to keep the proportion.
    const double width = wholeNumber(ui_->widthField->doubleValue());
    const double height = wholeNumber(ui_->heightField->doubleValue());

    const bool cutMarks = ui_->cutMarksSwitch->isChecked();
    const bool bleeds = ui_->bleedsSwitch->isChecked();
    const bool background = ui_->backgroundSwitch->isChecked();
    const double bleedSize = ui_->bleedStepper->value();
    const qint64 resolution = currentResolutionField_ ? currentResolutionField_->localeIntegerValue() : 0;
    const bool dither = ui_->ditherSwitch->isChecked();
    const double compression = currentCompressionSlider_ ? jpegSliderValue() : 0.0;
    const int tiffTag = ui_->tiffCompression->currentData().toInt();

    document_.setExportSize(QSizeF(width, height));
    const QVariantMap options{
        {ExportOptions::bleedsSizeKey, bleedSize * 72},
        {ExportOptions::printCutMarksKey, cutMarks},
        {ExportOptions::useBleedsKey, bleeds},
        {ExportOptions::resolutionKey, resolution},
        {ExportOptions::compressionFactorKey, compression},
        {ExportOptions::ditherTransparencyKey, dither},
        {ExportOptions::imageInterlacedKey, ui_->interlaceSwitch->isChecked()},
        {ExportOptions::tiffCompressionKey, tiffTag},
        {ExportOptions::useBackgroundColorKey, background},
    };
    // Replaces the whole stored set, so a key absent from the map above would be lost. The choice
    // of key must match the one in reset, or the values would not come back.
    preferences_.setObject(options, isJPEGSelected() ? ExportOptions::jpegOptionsKey : ExportOptions::optionsKey);
    preferences_.synchronize();
    return true;
}

void CExportAccViewController::newSizeNotValid()
{
    // Over the panel while it is on screen, else over the document's window.
    QWidget* panel = saveView_ ? saveView_->window() : nullptr;
    QWidget* window = panel && panel->isVisible() ? panel
                    : document_.window()          ? document_.window()
                                                  : QApplication::activeWindow();
    sizeAlert_ = pictureSetSizeOverflowAlertSheet(window, sizeLimit);
}

// --- the size fields

void CExportAccViewController::setFieldInteger(NumberField* field, double value)
{
    // Keeps a programmatic write from being taken for an edit.
    const QSignalBlocker block(field);
    field->setDoubleValue(wholeNumber(value));
}

void CExportAccViewController::keepFieldInteger(NumberField* field)
{
    // An empty field is left alone so that the user can clear it and type a new number.
    if (field->text().isEmpty())
        return;
    NumberField shown;
    shown.setDoubleValue(wholeNumber(field->doubleValue()));
    // Rewriting moves the cursor to the end, so it happens only when the text differs from its
    // whole-number form.
    if (shown.text() != field->text())
        setFieldInteger(field, field->doubleValue());
}

void CExportAccViewController::exportSizeHeightChanged()
{
    if (!saveView_)
        return;
    const double height = wholeNumber(ui_->heightField->doubleValue());
    setFieldInteger(ui_->heightField, height);
    // editingFinished also arrives when focus leaves an unedited field. For a 300 by 200 picture,
    // a typed width of 100 gives height 67; recomputing from 67 would turn the width into 101.
    if (height == customSize_.height())
        return;
    if (pictureSize_.height() > 0)
        setFieldInteger(ui_->widthField, height * pictureSize_.width() / pictureSize_.height());
    // The width is read back from the field so that customSize_ holds the rounded number shown,
    // not the exact quotient.
    customSize_ = QSizeF(wholeNumber(ui_->widthField->doubleValue()), height);
    compressionFactorChanged();
}

void CExportAccViewController::exportSizeWidthChanged()
{
    if (!saveView_)
        return;
    const double width = wholeNumber(ui_->widthField->doubleValue());
    setFieldInteger(ui_->widthField, width);
    if (width == customSize_.width())
        return;
    // Mirrors the height handler: for a 300 by 200 picture, width 150 gives height 100. A picture
    // without width leaves the height as typed.
    if (pictureSize_.width() > 0)
        setFieldInteger(ui_->heightField, width * pictureSize_.height() / pictureSize_.width());
    customSize_ = QSizeF(width, wholeNumber(ui_->heightField->doubleValue()));
    compressionFactorChanged();
}

// --- JPEG quality

double CExportAccViewController::jpegSliderValue() const
{
    return ui_->jpegSlider->value() / 10.0;
}

void CExportAccViewController::setJpegSliderValue(double factor)
{
    const QSignalBlocker block(ui_->jpegSlider);
    // The slider works in tenths: 7.0 is position 70, 6.25 goes to 63 and reads back as 6.3, and
    // 12 is held at 100. The blocked signal keeps this from being stored as a user's change.
    ui_->jpegSlider->setValue(static_cast<int>(std::lround(std::clamp(factor, 0.0, 10.0) * 10)));
}

void CExportAccViewController::compressionFactorChanged()
{
    if (!saveView_)
        return;
    // The stored set is read, changed in one key and written back, so the other JPEG options keep
    // their values.
    QVariantMap jpegOptions = preferences_.dictionaryForKey(ExportOptions::jpegOptionsKey);
    jpegOptions.insert(ExportOptions::compressionFactorKey, jpegSliderValue());
    preferences_.setObject(jpegOptions, ExportOptions::jpegOptionsKey);
}

// --- bleeds

void CExportAccViewController::exportBleeds()
{
    if (!saveView_)
        return;
    const bool on = ui_->bleedsSwitch->isChecked();
    // Disabled controls keep their values, and exportOK stores these even while bleeds are off.
    ui_->cutMarksSwitch->setEnabled(on);
    ui_->bleedStepper->setEnabled(on);
    ui_->bleedSizeLabel->setEnabled(on);
}

void CExportAccViewController::exportSizeStepper()
{
    // The stepper and its field are one control: the field shows the stepper's value.
    if (saveView_ && optionsWindow_ && optionsWindow_->isVisible())
        ui_->bleedStepper->setFocus();
}

void CExportAccViewController::exportOptionsButtonValidate()
{
    if (saveView_)
        ui_->saveOptions->setEnabled(true);
}

void CExportAccViewController::showOptionsWindow()
{
    if (optionsWindow_)
        optionsWindow_->exec();
}

void CExportAccViewController::exportCancel()
{
    // Closes the window without restoring anything: the bleed values stay in the controls and are
    // stored when the panel is confirmed.
    if (optionsWindow_)
        optionsWindow_->reject();
}
