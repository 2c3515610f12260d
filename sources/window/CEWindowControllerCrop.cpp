// The crop panel's fields and proportion pop-up: they set the picture view's selection.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "CEDocument.h"
#include "IImageEditorView.h"
#include "widgets/FormattedNumberField.h"

#include <QComboBox>

#include <algorithm>

namespace {

// Height = width x numerator / denominator for each proportion tag; tags past the table are 1:1.
struct Ratio {
    double numerator, denominator;
};

Ratio ratioForTag(int tag)
{
    // Tags count from 1, so tag 4 picks 9/16: a width of 320 gives a height of 180.
    static constexpr Ratio ratios[] = { { 1, 1 }, { 1, 2 }, { 3, 4 }, { 9, 16 }, { 10, 16 } };
    return tag >= 1 && tag <= 5 ? ratios[tag - 1] : Ratio { 1, 1 };
}

// A field that holds no number counts as 0.
double valueOf(const FormattedNumberField* field) { return field->number().value_or(0); }

} // namespace

// Each control passes itself as the sender, which is how changeCropControl knows which value to
// adjust.
void CEWindowController::connectCropControls()
{
    for (FormattedNumberField* field :
        { ui_->textFieldCropX, ui_->textFieldCropY, ui_->textFieldCropW, ui_->textFieldCropH })
        connect(field, &FormattedNumberField::edited, this, [this, field] { changeCropControl(field); });
    connect(ui_->cropPopUpButton, &QComboBox::activated, this, [this] { changeCropControl(ui_->cropPopUpButton); });
}

// All four fields are read on every change, but only the sender's axis is limited to the picture.
void CEWindowController::changeCropControl(QObject* sender)
{
    if (!document_ || !document_->image() || !pictureView_)
        return;
    const QSizeF size = document_->image()->size();
    const double W = size.width(), H = size.height();
    double x = valueOf(ui_->textFieldCropX), w = valueOf(ui_->textFieldCropW);
    double y = valueOf(ui_->textFieldCropY), h = valueOf(ui_->textFieldCropH);
    if (sender == ui_->textFieldCropX) {
        // A start outside the picture goes back to 0, not to the nearest edge. The size then gives
        // way: with W 800, x 700 and w 300, w becomes 100.
        x = x >= 0 && x < W ? x : 0;
        if (x + w > W)
            w = W - x;
    } else if (sender == ui_->textFieldCropY) {
        y = y >= 0 && y < H ? y : 0;
        if (y + h > H)
            h = H - y;
    } else if (sender == ui_->textFieldCropW) {
        if (x + w > W)
            w = W - x;
    } else if (sender == ui_->textFieldCropH) {
        if (y + h > H)
            h = H - y;
    }
    if (sender == ui_->cropPopUpButton) {
        const int tag = ui_->cropPopUpButton->currentData().toInt();
        // An entry without a positive tag leaves the rectangle as the fields give it.
        if (tag > 0) {
            const Ratio ratio = ratioForTag(tag);
            const double newHeight = w * ratio.numerator / ratio.denominator;
            x = std::max(x, 0.0);
            // The vertical centre stays where it was.
            y = std::max(y + h / 2 - newHeight / 2, 0.0);
            // Replaced only now, because the centre above is worked out from the old height.
            h = newHeight;
            const PicturePtr source = document_->srcImage();
            const QSizeF limit = source ? source->size() : size;
            if ((w > limit.width() || h > limit.height()) && w > 0 && h > 0) {
                // The smaller factor serves both sides, so the proportion survives: 400 x 400
                // within 400 x 300 gives 0.75, hence 300 x 300.
                const double scale = std::min(limit.width() / w, limit.height() / h);
                w *= scale;
                h *= scale;
            }
        }
    }
    pictureView_->setSelection(QRectF(x, y, w, h));
    refreshMainPicture();
}
