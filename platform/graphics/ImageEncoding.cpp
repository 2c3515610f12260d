/*
 * Turns bitmaps into TIFF, PNG or JPEG bytes held in memory, and reads the resolution a picture
 * file states without decoding its pixels. The encoders first bring the picture to a pixel layout
 * the format can hold; TIFF then goes row by row through libtiff, whose callbacks read and write a
 * growing byte array, while JPEG and plain PNG share one path through Qt's writer. The reading
 * side picks a parser by the file's first bytes, and the parsers pass what they find through one
 * common range check. Failure is signalled by an empty byte array or an empty size, with a message
 * where the caller gave a place for one.
 */
#include "graphics/ImageEncoding.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageWriter>
#include <QPainter>

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// --- TIFF into memory through libtiff's client I/O --------------------------------------------

struct MemoryFile {
    // Lives on encodeTIFF's stack and is handed to the callbacks as their handle, so it must
    // outlive the TIFF object.
    QByteArray data;
    qint64 position = 0;
};

tmsize_t memoryRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    // A position beyond the end counts as nothing available, so the read returns 0 instead of a
    // negative count.
    const qint64 available = std::max<qint64>(0, file->data.size() - file->position);
    const qint64 count = std::min<qint64>(available, size);
    std::memcpy(buffer, file->data.constData() + file->position, static_cast<size_t>(count));
    file->position += count;
    return static_cast<tmsize_t>(count);
}

// Overwrites in place and grows the array only when the write passes its end. libtiff seeks back
// to fill in offsets after later data is written, so a plain append would corrupt the file.
tmsize_t memoryWrite(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const qint64 end = file->position + size;
    if (end > file->data.size())
        file->data.resize(end);
    std::memcpy(file->data.data() + file->position, buffer, static_cast<size_t>(size));
    file->position = end;
    return size;
}

toff_t memorySeek(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = file->data.size();
    // The offset type is unsigned; the cast turns a wrapped negative offset back into a step
    // backwards. The position may land past the end, and the next write then enlarges the array.
    file->position = base + static_cast<qint64>(offset);
    return static_cast<toff_t>(file->position);
}

// Nothing to release: the bytes belong to encodeTIFF, which still reads them after TIFFClose.
int memoryClose(thandle_t)
{
    return 0;
}

toff_t memorySize(thandle_t handle)
{
    return static_cast<toff_t>(static_cast<MemoryFile*>(handle)->data.size());
}

// Answering 0 says that mapping is not available, which makes libtiff use the read callback.
int noMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void noUnmap(thandle_t, void*, toff_t) {}

// Keeps the text, cut to 511 characters, in the QString given as user data; a later error replaces
// an earlier one. The non-zero result tells libtiff the error is dealt with, so its global handler
// does not run as well.
int reportTiffError(TIFF*, void* user, const char*, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    if (auto* message = static_cast<QString*>(user))
        *message = QString::fromLocal8Bit(text);
    return 1;
}

// --- resolution in headers ---------------------------------------------------------------------

// Resolutions stored per metre or centimetre cannot hold 72 or 144 dpi exactly (72 dpi is 2835
// dots per metre, 72.009 dpi); a value that close to a whole number is that number.
double snapped(double dpi)
{
    const double whole = std::round(dpi);
    // Rounding to whole dots per metre is off by at most half a dot, 0.0127 dpi, just inside this
    // tolerance. So 5669 per metre, 143.993 dpi, becomes 144, while 72.5 stays as it is.
    return std::abs(dpi - whole) < 0.013 ? whole : dpi;
}

// Gives a resolution only when both directions are finite and from 1 to 100000 dpi; one bad
// direction rejects the pair. NaN and infinity pass through the snapping unchanged and are caught
// here.
std::optional<QSizeF> sane(double x, double y)
{
    x = snapped(x);
    y = snapped(y);
    if (std::isfinite(x) && std::isfinite(y) && x >= 1 && y >= 1 && x <= 100000 && y <= 100000)
        return QSizeF(x, y);
    return std::nullopt;
}

quint32 be32(const uchar* p)
{
    // Each byte is widened before its shift, since a first byte of 128 or more would overflow a
    // signed int.
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

std::optional<QSizeF> pngResolution(QIODevice& device)
{
    // Chunks follow the 8-byte signature; pHYs must come before the image data.
    qint64 offset = 8;
    // The cap bounds the work on a file made of many small chunks.
    for (int chunk = 0; chunk < 64; ++chunk) {
        if (!device.seek(offset))
            return std::nullopt;
        const QByteArray head = device.read(8);
        if (head.size() < 8)
            return std::nullopt;
        const auto* h = reinterpret_cast<const uchar*>(head.constData());
        const quint32 length = be32(h);
        const QByteArray type = head.mid(4, 4);
        if (type == "IDAT" || type == "IEND")
            return std::nullopt;
        if (type == "pHYs" && length == 9) {
            const QByteArray body = device.read(9);
            if (body.size() < 9)
                return std::nullopt;
            const auto* b = reinterpret_cast<const uchar*>(body.constData());
            if (b[8] != 1) // unit unknown: an aspect ratio only
                return std::nullopt;
            // The unit is dots per metre, and an inch is 0.0254 m: 11811 gives 299.9994, which
            // snaps to 300.
            return sane(be32(b) * 0.0254, be32(b + 4) * 0.0254);
        }
        // Skips length, type and checksum, 4 bytes each, plus the body: the 13-byte IHDR at 8
        // leads to 33. The sum is 64-bit, so a huge length cannot wrap round to an earlier offset.
        offset += 12 + qint64(length);
    }
    return std::nullopt;
}

std::optional<QSizeF> jpegResolution(QIODevice& device)
{
    // The JFIF segment comes first after the start-of-image marker.
    if (!device.seek(2))
        return std::nullopt;
    // Offsets below count from the segment's marker: name at 4, unit at 11, the two densities at
    // 12 and 14. The last one ends at byte 16, hence the smaller minimum.
    const QByteArray segment = device.read(18);
    if (segment.size() < 16 || quint8(segment[0]) != 0xFF || quint8(segment[1]) != 0xE0
        || segment.mid(4, 5) != QByteArray("JFIF\0", 5))
        return std::nullopt;
    const auto* s = reinterpret_cast<const uchar*>(segment.constData());
    const int units = s[11];
    // Densities are big-endian: bytes 1 and 44 make 300.
    const double x = (s[12] << 8) | s[13];
    const double y = (s[14] << 8) | s[15];
    if (units == 1)
        return sane(x, y);
    if (units == 2)
        return sane(x * 2.54, y * 2.54);
    return std::nullopt;
}

// Looks at the first directory only. Its entries are read whole before any value is followed, so
// the seeks for the fractions do not disturb the walk through them.
std::optional<QSizeF> tiffResolution(QIODevice& device)
{
    if (!device.seek(0))
        return std::nullopt;
    const QByteArray header = device.read(8);
    if (header.size() < 8)
        return std::nullopt;
    const bool little = header.startsWith("II");
    // Every number in the file follows the byte order named in its first two bytes; anything but
    // "II" is read as big-endian.
    const auto u16 = [little](const uchar* p) { return little ? quint16(p[0] | (p[1] << 8)) : quint16((p[0] << 8) | p[1]); };
    const auto u32 = [little](const uchar* p) {
        return little ? quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24) : be32(p);
    };
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    if (u16(h + 2) != 42)
        return std::nullopt;
    const qint64 ifd = u32(h + 4);
    if (!device.seek(ifd))
        return std::nullopt;
    const QByteArray countBytes = device.read(2);
    if (countBytes.size() < 2)
        return std::nullopt;
    const int count = u16(reinterpret_cast<const uchar*>(countBytes.constData()));
    const QByteArray entries = device.read(qint64(count) * 12);
    if (entries.size() < qint64(count) * 12)
        return std::nullopt;

    // A fraction takes 8 bytes, too many for an entry's 4-byte value field, so the field holds its
    // offset. A zero denominator counts as no value.
    const auto rational = [&](quint32 offset) -> std::optional<double> {
        if (!device.seek(offset))
            return std::nullopt;
        const QByteArray value = device.read(8);
        if (value.size() < 8)
            return std::nullopt;
        const auto* v = reinterpret_cast<const uchar*>(value.constData());
        const quint32 denominator = u32(v + 4);
        if (denominator == 0)
            return std::nullopt;
        return double(u32(v)) / denominator;
    };
    std::optional<double> x, y;
    int unit = 2; // inches unless the file says otherwise
    for (int i = 0; i < count; ++i) {
        const auto* e = reinterpret_cast<const uchar*>(entries.constData()) + i * 12;
        const quint16 tag = u16(e);
        const quint16 type = u16(e + 2);
        if ((tag == 282 || tag == 283) && type == 5) {
            (tag == 282 ? x : y) = rational(u32(e + 8));
        } else if (tag == 296 && type == 3) {
            // A short sits at the start of the value field in either byte order, so two bytes are
            // read, not four.
            unit = u16(e + 8);
        }
    }
    // Conversion waits until all entries are seen, because the unit's tag follows those of the two
    // resolutions. Unit 1 means no absolute unit, and 3 means centimetres.
    if (!x || !y || unit == 1)
        return std::nullopt;
    return unit == 3 ? sane(*x * 2.54, *y * 2.54) : sane(*x, *y);
}

} // namespace

QByteArray encodeTIFF(const QImage& source, TiffCompression compression, const QSizeF& dotsPerInch, QString* error)
{
    if (source.isNull()) {
        if (error)
            *error = QStringLiteral("There is no picture to write.");
        return QByteArray();
    }
    // Grey stays grey; colour is written as RGB, or RGBA with associated (premultiplied) alpha.
    QImage image;
    int samples = 0;
    if (source.format() == QImage::Format_Grayscale8) {
        image = source;
        samples = 1;
    } else if (!source.hasAlphaChannel()) {
        image = source.convertToFormat(QImage::Format_RGB888);
        samples = 3;
    } else {
        image = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        samples = 4;
    }

    MemoryFile file;
    QString message;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    // The handler writes into `message`, which therefore has to stay alive until TIFFClose.
    TIFFOpenOptionsSetErrorHandlerExtR(options, reportTiffError, &message);
    TIFF* tiff = TIFFClientOpenExt("memory", "w", &file, memoryRead, memoryWrite, memorySeek, memoryClose,
                                   memorySize, noMap, noUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!tiff) {
        if (error)
            *error = QStringLiteral("The TIFF data could not be made: %1").arg(message);
        return QByteArray();
    }
    const uint32_t width = static_cast<uint32_t>(image.width());
    const uint32_t height = static_cast<uint32_t>(image.height());
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    if (samples == 4) {
        const uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
        // Declares the fourth sample as premultiplied alpha, matching the format the picture was
        // converted to.
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, static_cast<uint16_t>(compression));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    const QSizeF dpi = dotsPerInch.isEmpty() ? QSizeF(72, 72) : dotsPerInch;
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(dpi.width()));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(dpi.height()));
    // The default strip size is worked out from width, depth and samples, so those fields must be
    // set first.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));

    bool ok = true;
    // constScanLine avoids a deep copy of a grey picture, which still shares its pixels with
    // `source`; the cast is there because libtiff takes a non-const pointer.
    for (uint32_t row = 0; row < height && ok; ++row)
        ok = TIFFWriteScanline(tiff, const_cast<uchar*>(image.constScanLine(static_cast<int>(row))), row, 0) >= 0;
    // Closing flushes the last strip and writes the directory, so it must come before `file.data`
    // is used; it also frees the handle after a failed row.
    TIFFClose(tiff);
    if (!ok) {
        if (error)
            *error = QStringLiteral("The TIFF data could not be written: %1").arg(message);
        return QByteArray();
    }
    return file.data;
}

namespace {

// File data through Qt's writer for `format`, the resolution stored in the picture's header;
// `quality` as QImageWriter takes it (-1 for the writer's default).
QByteArray writeWithQt(QImage image, const char* format, const QSizeF& dotsPerInch, int quality, QString* error)
{
    const QSizeF dpi = dotsPerInch.isEmpty() ? QSizeF(72, 72) : dotsPerInch;
    // Qt stores whole dots per metre: 72 dpi becomes 2835. `image` was passed by value, so the
    // caller's picture keeps its own resolution.
    image.setDotsPerMeterX(qRound(dpi.width() / 0.0254));
    image.setDotsPerMeterY(qRound(dpi.height() / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        if (error)
            *error = QStringLiteral("The %1 data could not be made: %2")
                         .arg(QString::fromLatin1(format).toUpper(), writer.errorString());
        return QByteArray();
    }
    return bytes;
}

} // namespace

// Takes no error pointer, so a null picture and a failed write both show only as an empty result.
QByteArray encodePNG(const QImage& source, const QSizeF& dotsPerInch, bool interlaced)
{
    if (source.isNull())
        return QByteArray();
    if (interlaced)
        return encodeInterlacedPNG(source, dotsPerInch);
    // Quality 60 is zlib's level 3: for a photograph a third of the default level's time, for a
    // file a few per cent larger.
    return writeWithQt(source, "png", dotsPerInch, 60, nullptr);
}

QByteArray encodeJPEG(const QImage& source, double quality, const QSizeF& dotsPerInch, QString* error)
{
    if (source.isNull()) {
        if (error)
            *error = QStringLiteral("There is no picture to write.");
        return QByteArray();
    }
    QImage image;
    if (source.format() == QImage::Format_Grayscale8) {
        image = source;
    } else if (!source.hasAlphaChannel()) {
        image = source.convertToFormat(QImage::Format_RGB888);
    } else {
        image = QImage(source.size(), QImage::Format_RGB888);
        image.fill(Qt::white);
        // The painter ends with this block, so the drawing is complete before the picture is
        // encoded.
        QPainter painter(&image);
        painter.drawImage(0, 0, source);
    }
    // A quality that is not finite becomes 0.7, because clamp would let NaN through. Otherwise
    // 0.85 gives 85 and 1.7 gives 100.
    const int percent = qRound(std::clamp(std::isfinite(quality) ? quality : 0.7, 0.0, 1.0) * 100);
    return writeWithQt(image, "jpeg", dotsPerInch, percent, error);
}

// Needs an open device that can seek; a closed or sequential one gives an empty size and is not
// touched.
QSizeF resolutionOfImageFile(QIODevice& device)
{
    if (!device.isOpen() || device.isSequential())
        return QSizeF();
    const qint64 position = device.pos();
    std::optional<QSizeF> dpi;
    if (device.seek(0)) {
        // TIFF signatures contain a zero byte, so they are compared with an explicit length of 4;
        // a plain literal would end before it.
        const QByteArray magic = device.peek(8);
        if (magic.startsWith("\x89PNG\r\n\x1a\n"))
            dpi = pngResolution(device);
        else if (magic.startsWith("\xff\xd8"))
            dpi = jpegResolution(device);
        else if (magic.startsWith(QByteArray("II*\0", 4)) || magic.startsWith(QByteArray("MM\0*", 4)))
            dpi = tiffResolution(device);
    }
    device.seek(position);
    return dpi.value_or(QSizeF());
}
