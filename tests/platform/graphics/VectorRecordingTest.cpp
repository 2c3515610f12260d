/*
 * Records a picture through a painter and checks that replaying it in bands, through a PDF page
 * and onto a low-resolution bitmap gives the expected pixels. recordedPicture() makes the
 * recording and vectorOf() takes the vector representation out of it, so that a test can draw it
 * straight into a painter of its own.
 */
#include "PictureTestSupport.h"

#include "graphics/ImageRep.h"
#include "graphics/PictureFocus.h"

#include <QPainterPath>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A recording of many antialiased figures: a red lower half and circles across all of it.
PicturePtr recordedPicture(const QSizeF& size)
{
    VectorRecorder recorder(size);
    QPainter& painter = *recorder.painter();
    painter.fillRect(QRectF(0, 0, size.width(), size.height() / 2), Qt::red);
    for (int i = 0; i < 60; ++i) {
        QPainterPath circle;
        // The fractional centres put the edges between pixels, so a band that shifted the drawing
        // slightly would change the antialiased bytes.
        circle.addEllipse(QPointF(i * 13.7, i * 17.3), 9.5 + i % 7, 6.25);
        painter.fillPath(circle, QColor::fromHsvF((i % 12) / 12.0, 1, 1, 0.6f));
    }
    return recorder.finish();
}

// Needs a picture with at least one representation; the result is null when the first is not a
// vector.
std::shared_ptr<VectorImageRep> vectorOf(const PicturePtr& picture)
{
    return std::dynamic_pointer_cast<VectorImageRep>(picture->representations().front());
}

TEST(VectorRecording, RendersInBandsExactlyAsInOnePass)
{
    const QSizeF size(301, 1003);
    const PicturePtr picture = recordedPicture(size);
    QImage onePass(size.toSize(), canvasFormat);
    onePass.fill(Qt::transparent);
    {
        QPainter painter(&onePass);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The recording has y upwards and QImage has rows downwards, so y = 0 must land on the
        // bottom edge and y = 1003 on the top one.
        painter.translate(0, size.height());
        painter.scale(1, -1);
        vectorOf(picture)->draw(painter, QRectF(QPointF(0, 0), size));
    }
    EXPECT_EQ(picture->renderedImage(), onePass);
}

TEST(VectorRecording, DrawsOneUnitPerPointOnDevicesOfAnyResolution)
{
    const PicturePtr picture = recordedPicture(QSizeF(300, 200));
    // The PDF page and a bitmap of 72 dots per inch show the red half at its full width.
    const auto pdf = VectorImageRep::fromPDF(vectorOf(picture)->PDFRepresentation());
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->size(), QSizeF(300, 200));
    const QImage page = pdf->render(QSize(300, 200));
    // This pixel lies 10 from the right edge and about 10 above the bottom, clear of the circles;
    // red drawn too narrow would miss it.
    EXPECT_EQ(page.pixelColor(290, 190), QColor(Qt::red));
    QImage low(300, 200, canvasFormat);
    low.fill(Qt::transparent);
    // 2835 dots per metre times 0.0254 is 72.01 dots per inch.
    low.setDotsPerMeterX(2835);
    low.setDotsPerMeterY(2835);
    {
        QPainter painter(&low);
        painter.translate(0, 200);
        painter.scale(1, -1);
        vectorOf(picture)->draw(painter, QRectF(0, 0, 300, 200));
    }
    EXPECT_EQ(low.pixelColor(290, 190), QColor(Qt::red));
}

} // namespace
