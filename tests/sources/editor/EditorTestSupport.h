#pragma once

// Small fixtures the picture-view tests make themselves.

#include "graphics/Picture.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <string>

// A picture whose quarters are red (top left), green (top right), blue (bottom left) and
// yellow (bottom right), rows stored top first.
inline QImage quadrantImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool top = y < height / 2, left = x < width / 2;
            image.setPixelColor(x, y,
                                top ? (left ? QColor(255, 0, 0) : QColor(0, 255, 0))
                                    : (left ? QColor(0, 0, 255) : QColor(255, 255, 0)));
        }
    return image;
}

inline QImage solidImage(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    image.fill(colour);
    return image;
}

// A transparent picture with an opaque ring `thickness` pixels wide along its edges.
inline QImage ringImage(int width, int height, int thickness, const QColor& colour)
{
    QImage image = solidImage(width, height, Qt::transparent);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < thickness || y < thickness || x >= width - thickness || y >= height - thickness)
                image.setPixelColor(x, y, colour);
    return image;
}

inline PicturePtr pictureOf(const QImage& image)
{
    return Picture::fromImage(image);
}

// What the widget paints, over a sentinel colour that shows every pixel it leaves alone.
inline QImage paintedPixels(QWidget& widget, const QColor& sentinel = QColor(255, 0, 255))
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(sentinel);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline bool closeTo(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

inline std::string describe(const QColor& c)
{
    // Built with QString: GCC 12 at -O3 warns falsely (-Wrestrict) inside libstdc++ on a chain
    // of std::string additions that starts with a literal.
    return QStringLiteral("(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()).toStdString();
}

#define EXPECT_PIXEL(image, x, y, colour)                                                                       \
    EXPECT_TRUE(closeTo((image).pixelColor((x), (y)), (colour)))                                                 \
        << "pixel (" << (x) << ", " << (y) << ") is " << describe((image).pixelColor((x), (y))) << ", not "   \
        << describe(colour)
