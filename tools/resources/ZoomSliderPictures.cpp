/*
 * Paints the parts of a slider: two rounded track ends, a one pixel wide middle piece and a round
 * knob. The track parts take their height and shading from the same constant and gradient, so
 * their rows match where they meet.
 */
#include "ZoomSliderPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr int trackHeight = 6;
constexpr int endWidth = 5;

QLinearGradient grooveGradient()
{
    // Runs only downwards, so the middle piece can be stretched sideways without changing its
    // shading.
    QLinearGradient groove(0, 0, 0, trackHeight);
    groove.setColorAt(0.0, QColor(88, 88, 88));
    groove.setColorAt(1.0, QColor(150, 150, 150));
    return groove;
}

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// One rounded end of the groove; `leftEnd` rounds the left side, else the right.
QImage drawEnd(bool leftEnd)
{
    QImage image = blank(endWidth, trackHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the height, 3, makes the end a full half circle. As endWidth is 5, the inner 2 columns
    // keep the full height and join the middle piece flush.
    const double r = trackHeight / 2.0;
    QPainterPath path;
    // A capsule twice as wide as the end, cut by the picture's edge.
    path.addRoundedRect(QRectF(leftEnd ? 0.0 : endWidth - 2.0 * endWidth, 0, 2.0 * endWidth, trackHeight), r, r);
    p.fillPath(path, grooveGradient());
    return image;
}

} // namespace

QImage drawZoomSliderLeft()
{
    return drawEnd(true);
}

QImage drawZoomSliderRight()
{
    return drawEnd(false);
}

QImage drawZoomSliderFill()
{
    QImage image = blank(1, trackHeight);
    QPainter p(&image);
    p.fillRect(image.rect(), grooveGradient());
    return image;
}

QImage drawZoomSliderKnob()
{
    const int side = 15;
    QImage image = blank(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient face(QPointF(side * 0.4, side * 0.35), side * 0.7);
    face.setColorAt(0.0, QColor(255, 255, 255));
    face.setColorAt(1.0, QColor(190, 190, 195));
    p.setBrush(face);
    p.setPen(QPen(QColor(105, 105, 110), 1));
    // Inset by half the pen width, so the outline stays inside the 15 pixels.
    p.drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
    return image;
}
