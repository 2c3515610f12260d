// Picture files and data of every kind the program reads (PNG, JPEG, TIFF, GIF, PDF, SVG,
// ...), with the size limits applied before decoding.
#include "FuzzSupport.h"

#include "graphics/Picture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::ensureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString error;
    if (const PicturePtr picture = Picture::fromData(FuzzSupport::bytesOf(data, size), &error)) {
        // What the program does next with every picture it opens: draw it into a bitmap.
        const QSizeF points = picture->size();
        if (points.width() * points.height() <= 4096.0 * 4096.0)
            (void)picture->renderedImage(QSize(64, 64));
    }
    return 0;
}
