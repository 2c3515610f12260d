#include "ListPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

const QColor badgeInk(70, 80, 96);

} // namespace

// Several points on the picture: three dots joined by lines.
QImage drawSmallSquareDot()
{
    QImage image = canvas(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(badgeInk, 1.0));
    p.drawLine(QPointF(3.5, 10.5), QPointF(10.5, 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(badgeInk);
    p.drawRect(QRectF(1.5, 8.5, 4, 4));
    p.drawRect(QRectF(8.5, 1.5, 4, 4));
    return image;
}

// A point placed on the picture: a small target.
QImage drawSmallPricel()
{
    QImage image = canvas(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(badgeInk, 1.2));
    p.drawEllipse(QPointF(7, 7), 4.5, 4.5);
    p.drawLine(QPointF(7, 0.5), QPointF(7, 4));
    p.drawLine(QPointF(7, 10), QPointF(7, 13.5));
    p.drawLine(QPointF(0.5, 7), QPointF(4, 7));
    p.drawLine(QPointF(10, 7), QPointF(13.5, 7));
    return image;
}

// The crop tool: two crossing corner brackets.
QImage drawSmallCrop()
{
    QImage image = canvas(14, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(badgeInk, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    QPainterPath first;
    first.moveTo(3.5, 0.5);
    first.lineTo(3.5, 10.5);
    first.lineTo(13.5, 10.5);
    p.drawPath(first);
    QPainterPath second;
    second.moveTo(0.5, 3.5);
    second.lineTo(10.5, 3.5);
    second.lineTo(10.5, 13.5);
    p.drawPath(second);
    return image;
}

// A soft grey band with a light top edge and a darker bottom line, stretched to each row.
QImage drawSeparatorGradient()
{
    QImage image(8, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient band(0, 0, 0, 20);
    band.setColorAt(0.0, QColor(236, 238, 241));
    band.setColorAt(1.0, QColor(214, 218, 224));
    p.fillRect(image.rect(), band);
    p.fillRect(QRect(0, 0, 8, 1), QColor(248, 249, 250));
    p.fillRect(QRect(0, 19, 8, 1), QColor(190, 195, 203));
    return image;
}

// The pad behind the window's buttons: a light grey shading with a line along its top.
QImage drawBottomGradientPad()
{
    QImage image(8, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient pad(0, 0, 0, 64);
    pad.setColorAt(0.0, QColor(236, 237, 239));
    pad.setColorAt(1.0, QColor(222, 224, 228));
    p.fillRect(image.rect(), pad);
    p.fillRect(QRect(0, 0, 8, 1), QColor(200, 203, 208));
    return image;
}
