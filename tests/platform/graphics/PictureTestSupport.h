#pragma once

// Small fixtures the graphics tests draw themselves.

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

// A picture whose top half is red and bottom half blue (rows stored top first), with a
// half-transparent green pixel at (1, 1) so that premultiplication shows.
inline QImage twoColourImage(int width = 8, int height = 6)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, y < height / 2 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    image.setPixelColor(1, 1, QColor(0, 200, 0, 100));
    return image;
}

// A one-page PDF of `points` whose upper-left quarter is red.
inline QByteArray pdfWithRedCorner(const QSizeF& points)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, points.width() / 2, points.height() / 2), Qt::red);
    painter.end();
    return bytes;
}

inline bool isReddish(const QColor& c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60 && c.alpha() > 200;
}
