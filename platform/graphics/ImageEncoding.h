#pragma once

// Picture file data from bitmaps: TIFF (through libtiff, uncompressed, LZW or PackBits) and PNG,
// each carrying its resolution in dots per inch. Alpha is written premultiplied into TIFF
// (associated alpha) and straight into PNG, as each format expects.

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

// The numbers are the TIFF compression tag's.
enum class TiffCompression { None = 1, LZW = 5, PackBits = 32773 };

QByteArray encodeTIFF(const QImage& image, TiffCompression compression = TiffCompression::None,
                      const QSizeF& dotsPerInch = QSizeF(72, 72), QString* error = nullptr);
QByteArray encodePNG(const QImage& image, const QSizeF& dotsPerInch = QSizeF(72, 72));

// The resolution a picture file's header states (PNG pHYs, JPEG JFIF, TIFF tags), in dots per
// inch; an empty size when it states none. Reads from the start of `device` and puts the
// position back.
class QIODevice;
QSizeF resolutionOfImageFile(QIODevice& device);
