// The zoom commands, the zoom slider and the picture views' own zooming. Any manual zoom
// turns fit-to-window off.
#include "CEWindowController.h"

#include "CEDocument.h"
#include "IImageEditorView.h"
#include "ZoomStep.h"

#include "foundation/Preferences.h"

#include <QSignalBlocker>
#include <QSlider>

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
