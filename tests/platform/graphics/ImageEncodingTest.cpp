/*
 * Encodes small images as TIFF and PNG, decodes them again with Qt and compares pixels, resolution
 * and the compression or interlace setting found in the bytes. Qt's readers may return another
 * pixel format than was written, so images are converted to a common format before they are
 * compared. Resolution is read from the headers alone through resolutionOf, where an empty size
 * means that none was found.
 */
#include "PictureFileFacts.h"
#include "PictureTestSupport.h"

#include "graphics/Picture.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

using PictureFileFacts::tiffCompressionOf;

QSizeF resolutionOf(const QByteArray& data)
{
    QBuffer buffer;
    // The data has to be set before opening, because QBuffer ignores setData while it is open.
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return resolutionOfImageFile(buffer);
}

TEST(ImageEncoding, TiffReadsBackEqualInEveryCompression)
{
    const QImage image = twoColourImage(40, 30);
    for (TiffCompression compression : {TiffCompression::None, TiffCompression::LZW, TiffCompression::PackBits}) {
        QString error;
        const QByteArray data = encodeTIFF(image, compression, QSizeF(144, 144), &error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        // The enumerators' numeric values must equal the numbers tiffCompressionOf reads from the
        // file, so renumbering the enum breaks this.
        EXPECT_EQ(tiffCompressionOf(data), static_cast<int>(compression));
        EXPECT_EQ(resolutionOf(data), QSizeF(144, 144));
        const QImage back = QImage::fromData(data, "tiff").convertToFormat(canvasFormat);
        EXPECT_EQ(back, image) << static_cast<int>(compression);
    }
    EXPECT_LT(encodeTIFF(image, TiffCompression::LZW).size(), encodeTIFF(image).size());

    // Five one-byte pixels do not fill QImage's four-byte row alignment, so each row has 3 bytes
    // of padding that must not reach the file as pixels. The values run from 0 to 4 * 50 + 3 = 203
    // and are all different, so a shifted pixel shows.
    QImage grey(5, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            grey.scanLine(y)[x] = static_cast<uchar>(x * 50 + y);
    const QImage greyBack = QImage::fromData(encodeTIFF(grey, TiffCompression::LZW), "tiff");
    EXPECT_TRUE(greyBack.isGrayscale());
    EXPECT_EQ(greyBack.convertToFormat(QImage::Format_Grayscale8), grey);
}

TEST(ImageEncoding, PngReadsBackEqual)
{
    const QImage image = twoColourImage(40, 30);
    const QByteArray data = encodePNG(image, QSizeF(144, 144));
    // PNG stores whole dots per metre: 144 dpi becomes 5669, which is 143.99 dpi, so the reader
    // has to round to get 144 back.
    EXPECT_EQ(resolutionOf(data), QSizeF(144, 144));
    EXPECT_EQ(QImage::fromData(data, "png").convertToFormat(canvasFormat), image);
}

// The interlace flag is byte 12 of the IHDR chunk's data (file offset 28).
bool isInterlacedPng(const QByteArray& data)
{
    // The signature takes 8 bytes, the chunk's length 4 and its type 4, so the type is at 12 and
    // the data starts at 16. The size test comes first and keeps at(28) within the array.
    return data.size() > 28 && data.mid(12, 4) == "IHDR" && data.at(28) == 1;
}

TEST(ImageEncoding, InterlacedPngReadsBackEqual)
{
    QImage translucent = twoColourImage(37, 23); // odd sizes leave Adam7 passes partly empty
    translucent.setPixelColor(3, 4, QColor(10, 200, 30, 128));
    QImage grey(9, 7, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = static_cast<uchar>(x * 20 + y * 3);
    // The 1 × 1 image puts its only pixel in the first Adam7 pass and leaves the other six empty;
    // the grey one takes the path without colour.
    for (const QImage& image : {translucent, twoColourImage(1, 1), grey}) {
        const QByteArray interlaced = encodePNG(image, QSizeF(144, 96), true);
        ASSERT_FALSE(interlaced.isEmpty());
        EXPECT_TRUE(isInterlacedPng(interlaced));
        EXPECT_FALSE(isInterlacedPng(encodePNG(image, QSizeF(144, 96))));
        // Different values per axis would reveal swapped horizontal and vertical resolutions.
        EXPECT_EQ(resolutionOf(interlaced), QSizeF(144, 96));
        const QImage back = QImage::fromData(interlaced, "png");
        EXPECT_EQ(back.convertToFormat(image.format()), image);
        EXPECT_EQ(back.convertToFormat(image.format()), QImage::fromData(encodePNG(image), "png").convertToFormat(image.format()));
    }
}

TEST(ImageEncoding, PictureDataCarriesTheDpiFactor)
{
    // 40 pixels over 20 points are two per point, or 144 dpi at 72 points to the inch; the size
    // survives only if that resolution is written and read back.
    const PicturePtr picture = Picture::fromImage(twoColourImage(40, 30), QSizeF(20, 15));
    for (const QByteArray& data : {picture->TIFFRepresentation(TiffCompression::LZW), picture->PNGRepresentation()}) {
        const PicturePtr back = Picture::fromData(data);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->size(), QSizeF(20, 15));
        EXPECT_EQ(back->renderedImage(), picture->renderedImage());
    }
    // A vector picture is written at its pixel size, one pixel per point.
    const PicturePtr pdf = Picture::fromData(pdfWithRedCorner(QSizeF(30, 20)));
    const QImage rasterised = QImage::fromData(pdf->TIFFRepresentation(), "tiff");
    EXPECT_EQ(rasterised.size(), QSize(30, 20));
    EXPECT_TRUE(isReddish(rasterised.pixelColor(2, 2)));

    // Without a representation there are no pixels to encode, and the result is empty data.
    EXPECT_TRUE(Picture::withSize(QSizeF(5, 5))->TIFFRepresentation().isEmpty());
}

TEST(ImageEncoding, ResolutionsInHeaders)
{
    const QImage image = twoColourImage(4, 4);
    const QByteArray png = encodePNG(image, QSizeF(72, 72));
    EXPECT_EQ(resolutionOf(png), QSizeF(72, 72)); // 2835 dots per metre reads as 72
    EXPECT_EQ(resolutionOf(encodePNG(image, QSizeF(300, 150))), QSizeF(300, 150));
    EXPECT_EQ(resolutionOf(encodeTIFF(image, TiffCompression::None, QSizeF(96, 96))), QSizeF(96, 96));
    EXPECT_TRUE(resolutionOf("GIF89a........").isEmpty());
    // 20 bytes end inside the IHDR chunk, before any resolution could follow.
    EXPECT_TRUE(resolutionOf(png.left(20)).isEmpty());
    QByteArray brokenTiff = encodeTIFF(image);
    // What is left is the 8-byte TIFF header and 8 more bytes, too few for a single 12-byte
    // directory entry.
    brokenTiff.truncate(16);
    EXPECT_TRUE(resolutionOf(brokenTiff).isEmpty());
}

} // namespace
