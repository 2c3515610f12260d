/*
 * Wraps a single QColorDialog, created when first needed, as the colour panel of the process.
 * Changes in the dialog go out as colorChanged unless writing_ marks them as the program's own.
 */
#include "ColorPanel.h"

#include <QColorDialog>

ColorPanel& ColorPanel::sharedColorPanel()
{
    // Never deleted, so references stay valid and no destructor runs after the application object
    // has gone.
    static ColorPanel* shared = new ColorPanel();
    return *shared;
}

ColorPanel::ColorPanel() = default;

QColorDialog* ColorPanel::dialog()
{
    if (!dialog_) {
        dialog_ = new QColorDialog();
        dialog_->setWindowTitle(tr("Colors"));
        dialog_->setOption(QColorDialog::NoButtons, true);
        // Applies a setShowsAlpha() made before the dialog existed.
        dialog_->setOption(QColorDialog::ShowAlphaChannel, showsAlpha_);
        dialog_->setModal(false);
        connect(dialog_, &QColorDialog::currentColorChanged, this, [this](const QColor& color) {
            if (!writing_)
                emit colorChanged(color);
        });
        connect(dialog_, &QColorDialog::finished, this, [this] { emit closed(); });
    }
    return dialog_;
}

bool ColorPanel::isVisible() const
{
    return dialog_ && dialog_->isVisible();
}

void ColorPanel::show()
{
    dialog()->show();
    dialog_->raise();
}

void ColorPanel::close()
{
    if (dialog_ && dialog_->isVisible()) {
        dialog_->hide();
        // hide() does not make QDialog send finished(), so closed is sent here; a panel already
        // hidden sends nothing.
        emit closed();
    }
}

void ColorPanel::setShowsAlpha(bool shows)
{
    showsAlpha_ = shows;
    if (dialog_)
        dialog_->setOption(QColorDialog::ShowAlphaChannel, shows);
}

bool ColorPanel::showsAlpha() const
{
    return showsAlpha_;
}

void ColorPanel::setColor(const QColor& color)
{
    // currentColorChanged arrives during setCurrentColor(), so the flag need only cover this call.
    writing_ = true;
    dialog()->setCurrentColor(color);
    writing_ = false;
}

QColor ColorPanel::color() const
{
    return dialog_ ? dialog_->currentColor() : QColor();
}

void ColorPanel::pickColor(const QColor& color)
{
    dialog()->setCurrentColor(color);
}
