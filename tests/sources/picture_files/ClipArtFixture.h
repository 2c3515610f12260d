#pragma once

// Clip-art files made by the tests: a JPEG picture block and a grey PNG mask block behind the
// 28-byte header.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

namespace {

// Picture file bytes at 72 dpi, so that points and pixels agree.
inline QByteArray encoded(QImage image, const char* format)
{
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// An orange picture with a blue left quarter, as JPEG.
inline QByteArray pictureBlock(int width = 200, int height = 100)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(240, 140, 20));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 4; ++x)
            image.setPixelColor(x, y, QColor(20, 40, 230));
    return encoded(image, "jpeg");
}

// A grey mask whose value rises from 0 at the left to 255 at the right, as PNG.
inline QImage maskImage(int width = 200, int height = 100)
{
    QImage mask(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask.scanLine(y)[x] = uchar(x * 255 / (width - 1));
    return mask;
}

// The seven header words, then the picture block, then the mask block.
inline QByteArray clipArtFile(const QByteArray& picture, const QByteArray& mask)
{
    const quint32 words[7] = { 0x49504889, 0x0A1A0A0D, 0, 28, quint32(picture.size()),
        quint32(28 + picture.size()), quint32(mask.size()) };
    QByteArray bytes;
    for (quint32 word : words) {
        const quint32 little = qToLittleEndian(word);
        bytes.append(reinterpret_cast<const char*>(&little), 4);
    }
    return bytes + picture + mask;
}

} // namespace
