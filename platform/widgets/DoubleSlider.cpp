/*
 * Maps a double onto an integer slider of kSteps positions. value_ is the true value; the handle
 * is a rounded picture of it.
 */
#include "DoubleSlider.h"

#include <algorithm>
#include <cmath>

DoubleSlider::DoubleSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    writing_ = true;
    setRange(0, kSteps);
    setSingleStep(kSteps / 100);
    setPageStep(kSteps / 10);
    writing_ = false;
    connect(this, &QSlider::valueChanged, this, &DoubleSlider::positionChanged);
}

void DoubleSlider::setMinValue(double value)
{
    if (!std::isfinite(value))
        return;
    min_ = value;
    // A minimum above the maximum pulls it along: 5 on the range 0 to 1 gives 5 to 5.
    max_ = std::max(max_, min_);
    setDoubleValue(value_);
}

void DoubleSlider::setMaxValue(double value)
{
    if (!std::isfinite(value))
        return;
    max_ = value;
    min_ = std::min(min_, max_);
    setDoubleValue(value_);
}

void DoubleSlider::setDoubleValue(double value)
{
    if (std::isnan(value))
        return;
    value_ = std::clamp(value, min_, max_);
    placeHandle();
}

void DoubleSlider::placeHandle()
{
    const double span = max_ - min_;
    // On 0 to 2, 0.5 gives position 2500. An empty range would divide by zero, so it uses 0.
    const int position = span > 0 ? static_cast<int>(std::lround((value_ - min_) / span * kSteps)) : 0;
    writing_ = true;
    setValue(position);
    writing_ = false;
}

void DoubleSlider::positionChanged(int position)
{
    // Otherwise placing the handle for 1/3 would overwrite it with 0.3333.
    if (writing_)
        return;
    value_ = min_ + (max_ - min_) * position / kSteps;
    emit edited();
}
