/*
 * Two marker positions, kept in points along the gradient, are moved by the mouse and by program
 * writes, and read back as an ordered pair of fractions. The cell holds the positions and the drag
 * state, while the widget turns Qt events into cell calls, repaints and sends `edited`. A press
 * either grabs a marker, so that later moves drag it until the release, or makes the nearer marker
 * jump. Setting the frame puts the markers back at both ends, so a range that is to survive it has
 * to be read first and written again afterwards.
 */
#include "widgets/HueRangeSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMarkerWidth = 10;
// Half the marker width, so the bases just fit the control: at width 210 the gradient is 200 long,
// and a marker at 200 has its base from 200 to 210.
constexpr double kInset = 5;

} // namespace

void CCColorSliderCell::setInitialFrame(const QRectF& frame)
{
    // The frame has to be wider than 10 points, because the range getters divide by this width.
    gradientWidth_ = frame.width() - 2 * kInset;
    mark1Pos_ = 0;
    mark2Pos_ = gradientWidth_;
    positionDelta_ = gradientWidth_;
}

double CCColorSliderCell::getRangeMinValue() const
{
    // The markers may cross while dragged. With markers 1 and 2 at 150 and 50 on a width of 200,
    // the range still reads 0.25 to 0.75.
    return std::min(mark1Pos_, mark2Pos_) / gradientWidth_;
}

double CCColorSliderCell::getRangeMaxValue() const
{
    return std::max(mark1Pos_, mark2Pos_) / gradientWidth_;
}

void CCColorSliderCell::validateValues()
{
    // Tying comes before clamping, so one pass leaves both markers equal and in bounds.
    if (keyColorSelectionMode_)
        mark2Pos_ = mark1Pos_;
    for (double* mark : { &mark1Pos_, &mark2Pos_ }) {
        // NaN fails both comparisons, so it is tested by itself and goes to the right end.
        if (*mark > gradientWidth_ || std::isnan(*mark))
            *mark = gradientWidth_;
        if (*mark < 0)
            *mark = 0;
    }
}

void CCColorSliderCell::setKeyColorSelectionMode(bool on)
{
    keyColorSelectionMode_ = on;
    validateValues();
}

bool CCColorSliderCell::startTrackingAt(double x)
{
    // The distance is signed and taken before a jump or clamp changes the positions; a joint drag
    // relies on it.
    positionDelta_ = mark2Pos_ - mark1Pos_;
    // Marker 1 is tried first and wins where the two overlap. Key-colour mode needs this, since
    // validation copies marker 1 over marker 2 and would undo a drag of marker 2 alone.
    if (mark1Pos_ < x && x < mark1Pos_ + kMarkerWidth) {
        trackingMarkNumber_ = 1;
        validateValues();
        return true;
    }
    if (mark2Pos_ < x && x < mark2Pos_ + kMarkerWidth) {
        trackingMarkNumber_ = 2;
        validateValues();
        return true;
    }
    // Distances run to the left corner of the base. With markers at 40 and 100, a press at 80
    // gives 40 and 20, so marker 2 goes to 75 and its tip lies under the press. On a tie marker 1
    // moves, which lets the jump work while both markers coincide.
    const double d1 = std::abs(x - mark1Pos_);
    const double d2 = std::abs(x - mark2Pos_);
    if (d1 < d2)
        mark1Pos_ = x;
    else if (d2 < d1)
        mark2Pos_ = x - kInset;
    else
        mark1Pos_ = x - kInset;
    validateValues();
    return false;
}

void CCColorSliderCell::continueTracking(double x, bool together)
{
    if (trackingMarkNumber_ == 2) {
        mark2Pos_ = x;
        // Clamping changes the positions but not the stored distance. With markers at 40 and 100,
        // dragging marker 1 to 170 stops marker 2 at 200, and dragging back to 70 puts it at 130,
        // again 60 away.
        if (together)
            mark1Pos_ = x - positionDelta_;
    } else if (trackingMarkNumber_ == 1) {
        mark1Pos_ = x;
        if (together)
            mark2Pos_ = x + positionDelta_;
    }
    validateValues();
}

void CCColorSliderCell::stopTracking()
{
    trackingMarkNumber_ = -1;
    validateValues();
}

CCColorSlider::CCColorSlider(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    // A provisional scale of 200 points, so that fractions written before the first resize have a
    // width to be multiplied by.
    cell_.setInitialFrame(QRectF(QPointF(), QSizeF(sizeHint())));
}

void CCColorSlider::resizeEvent(QResizeEvent* event)
{
    // The scale of the positions is taken from the first real size the control gets, as the
    // gradient width is fixed once the control exists; later sizes only move the drawing.
    if (!sized_ && width() > 2 * kInset) {
        // Fractions carry the range over to the new scale: 0.25 is 50 points on a width of 200 and
        // becomes 100 on a width of 400.
        const double min = cell_.getRangeMinValue();
        const double max = cell_.getRangeMaxValue();
        cell_.setInitialFrame(QRectF(rect()));
        cell_.setRangeMinValue(min);
        cell_.setRangeMaxValue(max);
        sized_ = true;
    }
    QWidget::resizeEvent(event);
}

void CCColorSlider::setInitialFrame(const QRectF& frame)
{
    cell_.setInitialFrame(frame);
    // The new frame has spread the markers to both ends; applying the mode again brings them
    // together at 0 in key-colour mode.
    cell_.setKeyColorSelectionMode(keyColorSelectionMode_);
    sized_ = true;
    update();
}

void CCColorSlider::setRangeMinValue(double value)
{
    cell_.setRangeMinValue(value);
    update();
}

void CCColorSlider::setRangeMaxValue(double value)
{
    cell_.setRangeMaxValue(value);
    update();
}

void CCColorSlider::setKeyColorSelectionMode(bool on)
{
    keyColorSelectionMode_ = on;
    cell_.setKeyColorSelectionMode(on);
    update();
}

void CCColorSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return QWidget::mousePressEvent(event);
    // Shift is read at the press only, so pressing or releasing it during the drag changes
    // nothing.
    together_ = event->modifiers() & Qt::ShiftModifier;
    dragging_ = cell_.startTrackingAt(event->position().x());
    update();
    emit edited();
}

void CCColorSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return QWidget::mouseMoveEvent(event);
    cell_.continueTracking(event->position().x(), together_);
    update();
    emit edited();
}

void CCColorSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (dragging_)
        cell_.stopTracking();
    dragging_ = false;
    update();
}

void CCColorSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient sits above the markers' strip: 5 points in from both sides, 10 above the
    // bottom (Qt's y runs downwards, so the markers' base lies on the bottom edge).
    const QRectF gradient(kInset, 0, width() - 2 * kInset, height() - kMarkerWidth);
    QLinearGradient hues(gradient.topLeft(), gradient.topRight());
    // Thirteen stops lie 30 degrees of hue apart, as the gradient blends colours and not hues
    // between them. The last one wraps from 1 to 0, so both ends are red.
    for (int step = 0; step <= 12; ++step)
        hues.setColorAt(step / 12.0, QColor::fromHsvF(std::fmod(step / 12.0, 1.0), 1, 1));
    painter.fillRect(gradient, hues);

    const double gw = cell_.gradientWidth();
    const auto drawMarker = [&](double position) {
        const double bottom = height();
        QPainterPath triangle;
        triangle.moveTo(position + kInset, bottom - kMarkerWidth);
        triangle.lineTo(position, bottom);
        triangle.lineTo(position + kMarkerWidth, bottom);
        triangle.closeSubpath();
        if (isEnabled()) {
            // The setters may leave a position outside the gradient until the next validation, so
            // the hue is clamped for drawing.
            const double hue = gw > 0 ? std::clamp(position / gw, 0.0, 1.0) : 0.0;
            painter.fillPath(triangle, QColor::fromHsvF(std::fmod(hue, 1.0), 1, 1));
            painter.strokePath(triangle, QPen(Qt::black, 1));
        } else {
            const QColor disabled = palette().color(QPalette::Disabled, QPalette::WindowText);
            painter.fillPath(triangle, disabled);
            painter.strokePath(triangle, QPen(disabled, 1));
        }
    };
    drawMarker(cell_.mark1Pos());
    if (!keyColorSelectionMode_)
        drawMarker(cell_.mark2Pos());

    QColor frame = QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.8f);
    painter.setPen(QPen(frame, 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on the outline; moving the top and bottom in by 1 keeps those
    // strokes within the gradient.
    painter.drawRect(gradient.adjusted(0, 1, 0, -1));
}
