#pragma once

#include <QImage>
#include <QPainter>
#include <QSlider>

// The window's zoom slider: a slider drawn from the interface pictures "zoomSliderLeft",
// "zoomSliderFill" and "zoomSliderRight" (the track, one height) and "zoomSliderKnob". Its
// whole-number position is mapped to a zoom by the picture views. It reports every move
// the user makes (`zoomSliderAction`), and once more with the final position when the
// mouse button is released.
class VRSlider : public QSlider {
    Q_OBJECT
public:
    explicit VRSlider(QWidget* parent = nullptr);
    explicit VRSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The knob's rectangle: the style's handle rectangle, keeping its centre, in the knob
    // picture's size.
    QRect knobRectFlipped() const;
    // The rectangle the track pictures fill.
    QRect trackRect() const;

signals:
    void zoomSliderAction(int position);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setUp();
    // The track: the left and right end pictures with the fill stretched between them.
    void drawBarInside(QPainter& painter, const QRect& track) const;
    void drawKnob(QPainter& painter, const QRect& knob) const;
    QRect styleHandleRect() const;

    QImage left_, fill_, right_, knob_;
};
