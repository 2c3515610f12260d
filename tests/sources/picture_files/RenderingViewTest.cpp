#include "CERenderingView.h"
#include "PictureFileFacts.h"
#include "graphics/PictureFocus.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

namespace {

using PictureFileFacts::pdfPage;
using PictureFileFacts::PdfPage;

// 100 × 80 pixels on 50 × 40 points (144 dpi): red at the top left quarter, blue elsewhere.
PicturePtr bitmapPicture()
{
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            image.setPixelColor(x, y, QColor(255, 0, 0));
    return Picture::fromImage(image, QSizeF(50, 40));
}

TEST(RenderingView, EmptyViewGivesOneEmptyPageOfItsSize)
{
    const CERenderingView view(QRectF(0, 0, 123, 45));
    EXPECT_FALSE(view.contentImage());
    const PdfPage page = pdfPage(view.dataWithPDFInsideRect(view.bounds()), QSize(123, 45));
    EXPECT_EQ(page.pages, 1);
    EXPECT_NEAR(page.points.width(), 123, 0.01);
    EXPECT_NEAR(page.points.height(), 45, 0.01);
    EXPECT_EQ(page.pixels.pixelColor(60, 20).alpha(), 0); // nothing drawn
}

TEST(RenderingView, BitmapFillsTheExactPageLosslessly)
{
    const PicturePtr picture = bitmapPicture();
    const CERenderingView view(QRectF(QPointF(0, 0), picture->size()), picture);
    const QByteArray pdf = view.dataWithPDFInsideRect(view.bounds());
    EXPECT_EQ(pdf.indexOf("/DCTDecode"), -1); // no JPEG compression of the bitmap
    EXPECT_NE(pdf.indexOf("/Subtype /Image"), -1);
    const PdfPage page = pdfPage(pdf, QSize(100, 80));
    EXPECT_EQ(page.pages, 1);
    EXPECT_NEAR(page.points.width(), 50, 0.01);
    EXPECT_NEAR(page.points.height(), 40, 0.01);
    // Upright: red at the top left, blue at the bottom right, at the bitmap's full resolution.
    EXPECT_EQ(page.pixels.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(page.pixels.pixelColor(48, 38), QColor(255, 0, 0));
    EXPECT_EQ(page.pixels.pixelColor(52, 42), QColor(0, 0, 255));
    EXPECT_EQ(page.pixels.pixelColor(90, 70), QColor(0, 0, 255));
}

TEST(RenderingView, VectorPictureStaysVector)
{
    VectorRecorder recorder(QSizeF(200, 100));
    recorder.painter()->fillRect(QRectF(0, 50, 100, 50), Qt::red); // y-up: the top left quarter
    const PicturePtr drawing = recorder.finish();
    const CERenderingView view(QRectF(0, 0, 200, 100), drawing);
    const QByteArray pdf = view.dataWithPDFInsideRect(view.bounds());
    EXPECT_EQ(pdf.indexOf("/Subtype /Image"), -1);
    const PdfPage page = pdfPage(pdf, QSize(200, 100));
    EXPECT_EQ(page.pixels.pixelColor(20, 20), QColor(255, 0, 0));
    EXPECT_EQ(page.pixels.pixelColor(150, 80).alpha(), 0);
}

TEST(RenderingView, SmallerRectangleSqueezesTheWholePicture)
{
    const CERenderingView view(QRectF(0, 0, 50, 40), bitmapPicture());
    QImage canvas(50, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.translate(0, 40); // y-up, as the view's coordinates are
        painter.scale(1, -1);
        view.drawRect(painter, QRectF(0, 0, 25, 20));
    }
    // The whole picture lands in the lower left quarter, its red quarter at that quarter's top left.
    EXPECT_EQ(canvas.pixelColor(5, 25).red(), 255);
    EXPECT_EQ(canvas.pixelColor(20, 35).blue(), 255);
    EXPECT_EQ(canvas.pixelColor(40, 10).alpha(), 0); // nothing drawn outside the rectangle
    EXPECT_EQ(canvas.pixelColor(40, 35).alpha(), 0);
    QString error;
    EXPECT_TRUE(view.dataWithPDFInsideRect(QRectF(0, 0, 0, 10), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
