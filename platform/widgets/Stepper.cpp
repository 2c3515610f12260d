/*
 * A press on either half makes one step at once and starts a timer that repeats it until the
 * release. Mouse and timer both go through the same step method, which applies the increment,
 * keeps the range and sends `edited`; the plain setters only store.
 */
#include "Stepper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

Stepper::Stepper(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A click leaves the keyboard focus where it was, for example in a text field beside the
    // arrows.
    setFocusPolicy(Qt::NoFocus);
    connect(&repeat_, &QTimer::timeout, this, [this] {
        // The first timeout comes after the longer delay set at the press; from then on the steps
        // follow every 60 ms.
        repeat_.setInterval(60);
        step(pressed_);
    });
}

void Stepper::setMinValue(double value)
{
    if (std::isfinite(value))
        min_ = value;
}

void Stepper::setMaxValue(double value)
{
    if (std::isfinite(value))
        max_ = value;
}

void Stepper::setIncrement(double value)
{
    if (std::isfinite(value))
        increment_ = value;
}

void Stepper::setDoubleValue(double value)
{
    if (std::isfinite(value))
        value_ = value;
}

void Stepper::step(int direction)
{
    if (!isEnabled() || direction == 0)
        return;
    const double next = value_ + (direction > 0 ? increment_ : -increment_);
    // std::clamp needs an ordered range, so a reversed one leaves the value free. In the range 0
    // to 59, a step down from 100 gives 59, and a step up from 59 stays there but still sends
    // `edited`.
    value_ = max_ >= min_ ? std::clamp(next, min_, max_) : next;
    emit edited();
}

void Stepper::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    pressed_ = event->position().y() < height() / 2.0 ? 1 : -1;
    update();
    step(pressed_);
    // The interval is given anew because an earlier hold has left it at 60.
    repeat_.start(400);
}

void Stepper::mouseReleaseEvent(QMouseEvent*)
{
    pressed_ = 0;
    repeat_.stop();
    update();
}

void Stepper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the thin outline on pixel centres, so it stays sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPalette& colors = palette();
    painter.setPen(colors.color(QPalette::Mid));
    painter.setBrush(colors.color(QPalette::Button));
    painter.drawRoundedRect(box, 3, 3);
    const double middle = box.center().y();
    painter.drawLine(QPointF(box.left() + 2, middle), QPointF(box.right() - 2, middle));
    for (int direction : { 1, -1 }) {
        const QRectF half = direction > 0 ? QRectF(box.left(), box.top(), box.width(), middle - box.top())
                                          : QRectF(box.left(), middle, box.width(), box.bottom() - middle);
        if (pressed_ == direction)
            painter.fillRect(half.adjusted(1, 1, -1, -1), colors.color(QPalette::Midlight));
        const QPointF c = half.center();
        // The height carries the sign of the direction: the up arrow has its tip 1.25 above the
        // centre and its base 1.25 below, and the down arrow is the same shape flipped.
        const double w = 3, h = 2.5 * direction;
        QPainterPath arrow;
        arrow.moveTo(c.x() - w, c.y() + h / 2);
        arrow.lineTo(c.x() + w, c.y() + h / 2);
        arrow.lineTo(c.x(), c.y() - h / 2);
        arrow.closeSubpath();
        painter.fillPath(
            arrow, colors.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    }
}
