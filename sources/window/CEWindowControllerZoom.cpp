// The zoom commands, the zoom slider and the picture views' own zooming. Any manual zoom
// turns fit-to-window off.
#include "CEWindowController.h"

#include "BitmapDrawing.h"
#include "CEDocument.h"
#include "IImageEditorView.h"
#include "ZoomStep.h"
#include "ui_Document.h"

#include "foundation/Preferences.h"

#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A slider position from a double, towards zero and within the int range.
int positionOf(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, -limit, limit)));
}

// A fitted picture fills this share of its view's container on the tighter axis.
constexpr double fitMargin = 0.97;
// The view-size zoom fills this share of the scroll view's content area.
constexpr double viewSizeMargin = 0.8;

// The room a scroll view of `scrollView`'s size gives its content with both scroll bars shown
// and a line border, whatever it shows now.
QSizeF contentSizeWithScrollers(const QScrollArea* scrollView)
{
    const int bar = scrollView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollView);
    const int border = 2 * std::max(1, scrollView->frameWidth());
    return QSizeF(
        std::max(0, scrollView->width() - bar - border), std::max(0, scrollView->height() - bar - border));
}

} // namespace

void CEWindowController::turnFitOff()
{
    bFitPage_ = false;
    preferences_.setBool(false, QStringLiteral("LMXFitPage"));
}

void CEWindowController::syncScaleSlider()
{
    if (!scaleSlider_ || !pictureView_)
        return;
    const QSignalBlocker quiet(scaleSlider_);
    scaleSlider_->setValue(positionOf(static_cast<double>(pictureView_->sliderValueForScale())));
}

void CEWindowController::onScaleSlider(int position)
{
    turnFitOff();
    if (pictureView_)
        pictureView_->setScaleFromSlider(position);
    setBorderOrigin(limitedBorderOrigin(borderOrigin()));
}

void CEWindowController::zoom(double step)
{
    if (!scaleSlider_)
        return;
    turnFitOff();
    const int position = positionOf(scaleSlider_->value() + step);
    {
        const QSignalBlocker quiet(scaleSlider_);
        scaleSlider_->setValue(position);
    }
    onScaleSlider(scaleSlider_->value());
    // A pinch may go past the slider's ends: the view follows the position itself.
    if (pictureView_)
        pictureView_->setScaleFromSlider(position);
    setBorderOrigin(limitedBorderOrigin(borderOrigin()));
}

static void moveSlider(QSlider* slider, int position)
{
    const QSignalBlocker quiet(slider);
    slider->setValue(position);
}

void CEWindowController::zoomIn()
{
    if (!scaleSlider_)
        return;
    const double step = srcImage_ ? zoomInStep(srcImage_->size(), false) : 0;
    turnFitOff();
    moveSlider(scaleSlider_, positionOf(scaleSlider_->value() + step));
    onScaleSlider(scaleSlider_->value());
}

void CEWindowController::zoomOut()
{
    if (!scaleSlider_)
        return;
    const double step = srcImage_ ? zoomInStep(srcImage_->size(), false) : 0;
    turnFitOff();
    moveSlider(scaleSlider_, positionOf(scaleSlider_->value() - step));
    onScaleSlider(scaleSlider_->value());
}

void CEWindowController::zoomToActualSize()
{
    if (!scaleSlider_)
        return;
    turnFitOff();
    moveSlider(scaleSlider_, 0);
    onScaleSlider(0);
}

void CEWindowController::scrollWheelDidChange(IImageEditorView*)
{
    syncScaleSlider();
    turnFitOff();
    if (pictureView_)
        pictureView_->resetTrackingRect();
}

// --- Fitting

void CEWindowController::fitPage()
{
    bFitPage_ = !bFitPage_;
    preferences_.setBool(bFitPage_, QStringLiteral("LMXFitPage"));
    if (bFitPage_)
        adobtZoomToFit();
    setBorderOrigin(limitedBorderOrigin(borderOrigin()));
}

void CEWindowController::adobtZoomToViewSize()
{
    if (bIsOpenGL_ || !pictureView_ || !srcImage_ || !ui_->scrollView)
        return;
    const QSizeF room = contentSizeWithScrollers(ui_->scrollView);
    const QSizeF picture = srcImage_->size();
    if (room.isEmpty() || picture.isEmpty())
        return;
    const double scale
        = viewSizeMargin * std::min(room.width() / picture.width(), room.height() / picture.height());
    if (std::isfinite(scale) && scale > 0)
        pictureView_->setScaleFactor(scale);
    syncScaleSlider();
}

void CEWindowController::adobtZoomToFit()
{
    if (!document_ || !document_->image())
        return;
    QSizeF size = document_->image()->size();
    // With a frame laid, the frame's own proportions inside the picture are what is fitted.
    if (document_->maskImage() && document_->maskIsFrame())
        size = getFitRect(document_->maskImage()->size(), size).size();
    adobtZoomToSize(size);
    if (pictureView_)
        pictureView_->adobtPositionToCenter();
}

void CEWindowController::adobtZoomToSize(const QSizeF& size)
{
    if (!pictureView_)
        return;
    const QWidget* container = pictureView_->widget()->parentWidget();
    const QSizeF area = container ? QSizeF(container->size()) : QSizeF(0, 0);
    // A zero side makes its axis's ratio infinite, so that the other axis decides.
    const auto ratio = [](double room, double side) {
        return side > 0 ? room / side : std::numeric_limits<double>::infinity();
    };
    const double scale
        = fitMargin * std::min(ratio(area.width(), size.width()), ratio(area.height(), size.height()));
    // Nothing to fit (both sides zero) or nowhere to fit it: the zoom stays.
    if (!std::isfinite(scale) || scale <= 0)
        return;
    pictureView_->setScaleFactor(scale);
    if (document_ && document_->maskIsFrame())
        setBorderOrigin(limitedBorderOrigin(borderOrigin()));
    syncScaleSlider();
}
