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
        EXPECT_EQ(tiffCompressionOf(data), static_cast<int>(compression));
        EXPECT_EQ(resolutionOf(data), QSizeF(144, 144));
        const QImage back = QImage::fromData(data, "tiff").convertToFormat(canvasFormat);
        EXPECT_EQ(back, image) << static_cast<int>(compression);
    }
    EXPECT_LT(encodeTIFF(image, TiffCompression::LZW).size(), encodeTIFF(image).size());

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
    EXPECT_EQ(resolutionOf(data), QSizeF(144, 144));
    EXPECT_EQ(QImage::fromData(data, "png").convertToFormat(canvasFormat), image);
}

TEST(ImageEncoding, PictureDataCarriesTheDpiFactor)
{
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
    EXPECT_TRUE(resolutionOf(png.left(20)).isEmpty());
    QByteArray brokenTiff = encodeTIFF(image);
    brokenTiff.truncate(16);
    EXPECT_TRUE(resolutionOf(brokenTiff).isEmpty());
}

} // namespace
