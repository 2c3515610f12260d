/*
 * Draws a horizontal slider from four named pictures and reports user moves through one signal.
 * Both constructors run setUp(), which loads the pictures and wires the signals. Painting takes
 * its geometry from trackRect() and knobRectFlipped(), and falls back to the plain QSlider look
 * when a picture is missing.
 */
#include "VRSlider.h"

#include "graphics/Picture.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace {

QImage interfacePicture(const char* name)
{
    const PicturePtr picture = Picture::imageNamed(QString::fromLatin1(name));
    return picture ? picture->renderedImage() : QImage();
}

} // namespace

VRSlider::VRSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setUp();
}

VRSlider::VRSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
    setUp();
}

// actionTriggered arrives when sliderPosition() is already adjusted but value() is not, so the
// first handler reads the position. A setValue() from code triggers no action and is therefore not
// reported.
void VRSlider::setUp()
{
    left_ = interfacePicture("zoomSliderLeft");
    fill_ = interfacePicture("zoomSliderFill");
    right_ = interfacePicture("zoomSliderRight");
    knob_ = interfacePicture("zoomSliderKnob");
    // Every user action reports the position it leads to; the release reports the final one.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int) { emit zoomSliderAction(sliderPosition()); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { emit zoomSliderAction(value()); });
}

QRect VRSlider::styleHandleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

QRect VRSlider::knobRectFlipped() const
{
    const QRect handle = styleHandleRect();
    if (knob_.isNull())
        return handle;
    QRect knob(QPoint(0, 0), knob_.size() / knob_.devicePixelRatio());
    knob.moveCenter(handle.center());
    return knob;
}

QRect VRSlider::trackRect() const
{
    // The picture's pixel height becomes a widget height: 20 pixels at ratio 2 give 10. Without a
    // picture the track is 4 high.
    const int h = fill_.isNull() ? 4 : int(fill_.height() / fill_.devicePixelRatio());
    if (orientation() == Qt::Horizontal)
        return QRect(0, (height() - h) / 2, width(), h);
    return QRect((width() - h) / 2, 0, h, height());
}

void VRSlider::paintEvent(QPaintEvent* event)
{
    if (left_.isNull() || fill_.isNull() || right_.isNull() || knob_.isNull() || orientation() != Qt::Horizontal) {
        QSlider::paintEvent(event); // without its pictures the slider looks like any other
        return;
    }
    QPainter painter(this);
    drawBarInside(painter, trackRect());
    drawKnob(painter, knobRectFlipped());
}

void VRSlider::drawBarInside(QPainter& painter, const QRect& track) const
{
    const int leftWidth = left_.width(), rightWidth = right_.width();
    painter.drawImage(QPoint(track.x(), track.y()), left_);
    painter.drawImage(QRect(track.x() + leftWidth, track.y(), track.width() - leftWidth - rightWidth, track.height()),
                      fill_);
    // QRect::right() is the last column inside, hence the + 1: a track 200 wide from 0 with a
    // 10-wide end puts it at 190, covering 190 to 199.
    painter.drawImage(QPoint(track.right() + 1 - rightWidth, track.y()), right_);
}

void VRSlider::drawKnob(QPainter& painter, const QRect& knob) const
{
    painter.drawImage(knob, knob_);
}
