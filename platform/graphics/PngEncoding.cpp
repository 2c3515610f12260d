// Interlaced (Adam7) PNG files, written through libpng: Qt's own PNG writer cannot interlace.
#include "graphics/ImageEncoding.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <vector>

namespace {

struct PngSink {
    QByteArray* bytes;
};

void appendToSink(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->bytes->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void flushNothing(png_structp) {}

// libpng reports its errors by long jump; the message is kept for the caller.
void failWithMessage(png_structp png, png_const_charp message)
{
    if (auto* error = static_cast<QString*>(png_get_error_ptr(png)))
        *error = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Rows handed to libpng outlive the long jump: they are prepared before it is armed.
struct PreparedRows {
    QImage image;
    std::vector<png_bytep> rows;
};

} // namespace

QByteArray encodeInterlacedPNG(const QImage& source, const QSizeF& dotsPerInch, QString* error)
{
    if (source.isNull())
        return QByteArray();
    PreparedRows prepared;
    const bool alpha = source.hasAlphaChannel();
    const bool grey = source.format() == QImage::Format_Grayscale8;
    prepared.image = grey    ? source
                     : alpha ? source.convertToFormat(QImage::Format_RGBA8888) // straight alpha, as PNG keeps it
                             : source.convertToFormat(QImage::Format_RGB888);
    if (prepared.image.isNull())
        return QByteArray();
    prepared.rows.resize(static_cast<size_t>(prepared.image.height()));
    for (int y = 0; y < prepared.image.height(); ++y)
        prepared.rows[static_cast<size_t>(y)] = prepared.image.scanLine(y);

    QString message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, failWithMessage, ignoreWarning);
    if (!png)
        return QByteArray();
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return QByteArray();
    }
    QByteArray bytes;
    PngSink sink{&bytes};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error)
            *error = QStringLiteral("The PNG data could not be made: %1").arg(message);
        return QByteArray();
    }
    png_set_write_fn(png, &sink, appendToSink, flushNothing);
    // zlib's level 3, as for the progressive files.
    png_set_compression_level(png, 3);
    const int colourType = grey ? PNG_COLOR_TYPE_GRAY : alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(prepared.image.width()),
                 static_cast<png_uint_32>(prepared.image.height()), 8, colourType, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const QSizeF dpi = dotsPerInch.isEmpty() ? QSizeF(72, 72) : dotsPerInch;
    png_set_pHYs(png, info, static_cast<png_uint_32>(std::lround(dpi.width() / 0.0254)),
                 static_cast<png_uint_32>(std::lround(dpi.height() / 0.0254)), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // png_write_image makes every Adam7 pass from the whole picture.
    png_write_image(png, prepared.rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
