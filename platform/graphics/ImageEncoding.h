#pragma once

// Picture file data from bitmaps: TIFF (through libtiff, uncompressed, LZW or PackBits), PNG and
// JPEG, each carrying its resolution in dots per inch, and GIF (a palette of at most 256 colours
// made by libimagequant, written by giflib). Alpha is written premultiplied into TIFF
// (associated alpha) and straight into PNG, as each format expects; JPEG holds no alpha, so
// transparent parts are laid on white; GIF has one fully transparent palette entry, which takes
// every pixel less than half opaque.

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

// The numbers are the TIFF compression tag's.
enum class TiffCompression { None = 1, LZW = 5, PackBits = 32773 };

QByteArray encodeTIFF(const QImage& image, TiffCompression compression = TiffCompression::None,
                      const QSizeF& dotsPerInch = QSizeF(72, 72), QString* error = nullptr);
// An `interlaced` file (Adam7) is written through libpng, which Qt's writer cannot do.
QByteArray encodePNG(const QImage& image, const QSizeF& dotsPerInch = QSizeF(72, 72), bool interlaced = false);
QByteArray encodeInterlacedPNG(const QImage& image, const QSizeF& dotsPerInch, QString* error = nullptr);
// `quality` from 0 (smallest file) to 1 (best picture).
QByteArray encodeJPEG(const QImage& image, double quality, const QSizeF& dotsPerInch = QSizeF(72, 72),
                      QString* error = nullptr);
// With `dither`, colours between palette entries are dithered (error diffusion); without, each
// pixel takes its nearest palette colour. GIF files carry no resolution.
QByteArray encodeGIF(const QImage& image, bool dither, QString* error = nullptr);

// The resolution a picture file's header states (PNG pHYs, JPEG JFIF, TIFF tags), in dots per
// inch; an empty size when it states none. Reads from the start of `device` and puts the
// position back.
class QIODevice;
QSizeF resolutionOfImageFile(QIODevice& device);
