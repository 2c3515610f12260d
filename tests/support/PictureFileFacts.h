#pragma once

// What tests read back from picture file data: the TIFF compression tag, the JPEG quantisation
// table (which tells the quality it was written with), the first PDF page, a file's bytes.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QSizeF>
#include <QTemporaryFile>

#include <tiffio.h>

#include <algorithm>

namespace PictureFileFacts {

inline QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The compression tag of TIFF data, -1 when libtiff cannot read it.
inline int tiffCompressionOf(const QByteArray& data)
{
    QTemporaryFile file;
    if (!file.open())
        return -1;
    file.write(data);
    file.flush();
    TIFF* tiff = TIFFOpen(file.fileName().toLocal8Bit().constData(), "r");
    if (!tiff)
        return -1;
    uint16_t compression = 0;
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFClose(tiff);
    return compression;
}

// The sum of a JPEG file's first quantisation table (the order of its entries does not matter
// for a sum), and the sum JPEG encoders give the standard luminance table for `quality` (1 to 100).
inline int jpegTableSum(const QByteArray& jpeg)
{
    const int dqt = jpeg.indexOf("\xFF\xDB");
    if (dqt < 0 || dqt + 5 + 64 > jpeg.size())
        return -1;
    int sum = 0;
    for (int i = 0; i < 64; ++i)
        sum += quint8(jpeg[dqt + 5 + i]);
    return sum;
}

inline int expectedJpegTableSum(int quality)
{
    static const int luminance[64] = { 16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16,
        24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104,
        113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99 };
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    int sum = 0;
    for (int value : luminance)
        sum += std::clamp((value * scale + 50) / 100, 1, 255);
    return sum;
}

// A PDF read back: its page count, its first page's size in points and that page drawn.
struct PdfPage {
    int pages = 0;
    QSizeF points;
    QImage pixels;
};

inline PdfPage pdfPage(const QByteArray& data, QSize renderSize = QSize())
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    PdfPage page;
    if (document.status() != QPdfDocument::Status::Ready)
        return page;
    page.pages = document.pageCount();
    page.points = document.pagePointSize(0);
    if (!renderSize.isEmpty())
        page.pixels = document.render(0, renderSize).convertToFormat(QImage::Format_ARGB32);
    return page;
}

} // namespace PictureFileFacts
