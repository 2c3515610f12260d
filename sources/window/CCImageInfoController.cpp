/*
 * Runs the modal dialog that asks for a new picture size and keeps its answers once the dialog is
 * gone. changeSize() builds the controls, connects them to the handlers and blocks in exec().
 * Meanwhile typing and unit changes pass through the handlers, which keep the two fields and the
 * remembered percentages in step. OK ends the run only when the size passes the check. Percentages
 * refer to the size handed in at the start of the run, so repeated edits do not add up.
 */
#include "CCImageInfoController.h"

#include "ui_ImageInfoTool.h"

#include "CEWindowController.h"
#include "SizeLimitAlert.h"

#include <QApplication>
#include <QDialog>
#include <QIntValidator>

#include <cmath>

namespace {

constexpr int pixelsItem = 0;
constexpr int percentItem = 1;

// A whole number for a field; what is not finite shows as 0.
QString wholeNumber(double value)
{
    // Fractions are cut, so 166.9 shows as 166. The finite test comes first because converting NaN
    // or infinity to an integer is undefined.
    return std::isfinite(value) ? QString::number(static_cast<qint64>(std::trunc(value))) : QStringLiteral("0");
}

// The dialog's window closing ends the run as Cancel does.
class ImageInfoDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        done(0);
        QDialog::closeEvent(event);
    }
};

} // namespace

CCImageInfoController& CCImageInfoController::sharedImageInfoTool()
{
    static CCImageInfoController* shared = new CCImageInfoController;
    return *shared;
}

// Defined here, where Ui::ImageInfoTool is a complete type, because the unique_ptr member cannot
// delete a type that is only declared.
CCImageInfoController::CCImageInfoController() = default;
CCImageInfoController::~CCImageInfoController() = default;

bool CCImageInfoController::changeSize(const QSizeF& size, bool constrainProportions, bool makeThumbnail,
    bool disableFitToSize, CEWindowController* mainWindowController)
{
    // The negated comparison refuses NaN as well. A refusal leaves the answers of the previous run
    // as they were.
    if (!(size.width() > 0) || !(size.height() > 0) || !std::isfinite(size.width())
        || !std::isfinite(size.height()))
        return false;
    QWidget* parent = mainWindowController ? mainWindowController->window() : nullptr;
    dialog_ = std::make_unique<ImageInfoDialog>(parent);
    ui_ = std::make_unique<Ui::ImageInfoTool>();
    ui_->setupUi(dialog_.get());
    ui_->percentPopUpButton->setCurrentIndex(currUnitsPopUpIndex_);
    ui_->percentPopUpButton2->setCurrentIndex(currUnitsPopUpIndex_);
    // The field range is wider than the picture limit, so an oversized number can be typed and is
    // answered by the alert on OK.
    ui_->widthTextField->setValidator(new QIntValidator(0, 1000000, ui_->widthTextField));
    ui_->heightTextField->setValidator(new QIntValidator(0, 1000000, ui_->heightTextField));

    mainWindowController_ = mainWindowController;
    dImageSizeRate_ = size.width() / size.height();
    ui_->widthTextField->setText(wholeNumber(size.width()));
    ui_->heightTextField->setText(wholeNumber(size.height()));
    realSizePixel_ = size;
    tempSizePercent_ = QSizeF(100, 100);
    ui_->constrainProportionsButton->setEnabled(!makeThumbnail);
    ui_->constrainProportionsButton->setChecked(constrainProportions);
    ui_->makeThumbnailButton->setChecked(makeThumbnail);
    ui_->makeThumbnailButton->setEnabled(!disableFitToSize);

    // textEdited reports typing only, so setText() in the handlers does not call them again. With
    // the dialog as context, the connections end with it.
    connect(ui_->widthTextField, &QLineEdit::textEdited, dialog_.get(), [this] { controlTextDidChange(1); });
    connect(ui_->heightTextField, &QLineEdit::textEdited, dialog_.get(), [this] { controlTextDidChange(2); });
    connect(ui_->makeThumbnailButton, &QCheckBox::clicked, dialog_.get(), [this] { makeThumbnailButton(); });
    connect(ui_->percentPopUpButton, &QComboBox::activated, dialog_.get(),
        [this](int index) { selectPercentPopUpButton(index); });
    connect(ui_->percentPopUpButton2, &QComboBox::activated, dialog_.get(),
        [this](int index) { selectPercentPopUpButton(index); });
    connect(ui_->okButton, &QPushButton::clicked, dialog_.get(), [this] { close(1); });
    connect(ui_->cancelButton, &QPushButton::clicked, dialog_.get(), [this] { close(0); });

    const int result = dialog_->exec();
    // The fields must be read before the controls are destroyed. Afterwards the getters answer
    // from the stored values: the check boxes are kept even from a cancelled run, the size only
    // from an accepted one.
    const QSizeF accepted = sizeFromFields();
    const bool thumbnail = isMakeThumbnail();
    const bool constrain = isConstrainProportions();
    ui_.reset();
    dialog_.reset();
    lastThumbnail_ = thumbnail;
    lastConstrain_ = constrain;
    if (result == 0)
        return false;
    imageSize_ = accepted;
    return true;
}

bool CCImageInfoController::isMakeThumbnail() const
{
    return ui_ ? ui_->makeThumbnailButton->isChecked() : lastThumbnail_;
}

bool CCImageInfoController::isConstrainProportions() const
{
    return ui_ ? ui_->constrainProportionsButton->isChecked() : lastConstrain_;
}

int CCImageInfoController::pictureSizeLimit() const
{
    return mainWindowController_ && mainWindowController_->isGeneratorMode() ? 3000 : 16000;
}

// Percentages are taken of the original size and not rounded: 33 percent of 1000 x 505 gives 330 x
// 166.65. An empty field reads as 0, which isNewSizeValid() then refuses.
QSizeF CCImageInfoController::sizeFromFields() const
{
    if (!ui_)
        return imageSize_;
    const double width = ui_->widthTextField->text().toDouble();
    const double height = ui_->heightTextField->text().toDouble();
    if (ui_->percentPopUpButton->currentIndex() == percentItem)
        return QSizeF(width * realSizePixel_.width() / 100, height * realSizePixel_.height() / 100);
    return QSizeF(width, height);
}

bool CCImageInfoController::isNewSizeValid() const
{
    const QSizeF size = sizeFromFields();
    const double limit = pictureSizeLimit();
    // A side must give at least one whole pixel.
    return size.width() >= 1 && size.height() >= 1 && size.width() <= limit && size.height() <= limit;
}

void CCImageInfoController::close(int buttonTag)
{
    if (!dialog_)
        return;
    // Cancel skips the check, so a bad number in a field cannot keep the dialog open.
    if (buttonTag == 1 && !isNewSizeValid()) {
        pictureSetSizeOverflowAlertSheet(dialog_.get(), pictureSizeLimit());
        return;
    }
    dialog_->done(buttonTag == 0 ? 0 : 1);
}

void CCImageInfoController::makeThumbnailButton()
{
    if (ui_)
        ui_->constrainProportionsButton->setEnabled(!ui_->makeThumbnailButton->isChecked());
}

void CCImageInfoController::controlTextDidChange(int tag)
{
    if (!ui_ || (tag != 1 && tag != 2) || isMakeThumbnail())
        return;
    QLineEdit* edited = tag == 1 ? ui_->widthTextField : ui_->heightTextField;
    QLineEdit* other = tag == 1 ? ui_->heightTextField : ui_->widthTextField;
    const double value = edited->text().toLongLong();
    const bool percent = ui_->percentPopUpButton->currentIndex() == percentItem;
    const double real = tag == 1 ? realSizePixel_.width() : realSizePixel_.height();
    // The unrounded share is remembered for later unit changes. With 1000 x 500 and proportions
    // kept, a width of 333 pixels sets the height to ceil(166.5) = 167 and both shares to about
    // 33.3.
    const double share = percent ? value : value / real * 100;
    if (isConstrainProportions()) {
        if (percent)
            other->setText(wholeNumber(value));
        else
            other->setText(wholeNumber(tag == 1 ? std::ceil(value / dImageSizeRate_) : std::ceil(value * dImageSizeRate_)));
        tempSizePercent_ = QSizeF(share, share);
    } else if (tag == 1) {
        tempSizePercent_.setWidth(share);
    } else {
        tempSizePercent_.setHeight(share);
    }
}

void CCImageInfoController::selectPercentPopUpButton(int index)
{
    if (!ui_)
        return;
    // Setting the index from code does not emit activated, so the two pop-ups can follow each
    // other without a loop. The fields are then rewritten from the shares: a width of 250 out of
    // 1000 becomes 25, and 250 again on the way back.
    ui_->percentPopUpButton->setCurrentIndex(index);
    ui_->percentPopUpButton2->setCurrentIndex(index);
    if (index == percentItem) {
        ui_->widthTextField->setText(wholeNumber(tempSizePercent_.width()));
        ui_->heightTextField->setText(wholeNumber(tempSizePercent_.height()));
    } else if (index == pixelsItem) {
        ui_->widthTextField->setText(wholeNumber(realSizePixel_.width() * tempSizePercent_.width() / 100));
        ui_->heightTextField->setText(wholeNumber(realSizePixel_.height() * tempSizePercent_.height() / 100));
    }
}
