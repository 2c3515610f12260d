// The document's mask or frame: its prepared forms and the picture rendered with it for
// saving, exporting and copying.
#include "AppFixture.h"

#include "FrameCompositing.h"
#include "foundation/PropertyList.h"
#include "foundation/ResourceLocator.h"
#include "imaging/CIContext.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

using DocumentMaskTest = AppFixture;

PicturePtr filled(int width, int height, QColor color)
{
    QImage bitmap(width, height, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(color);
    return Picture::fromImage(bitmap);
}

// An opaque band of `band` pixels round a transparent opening.
PicturePtr bandFrame(int width, int height, int band, QColor color)
{
    QImage bitmap(width, height, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(color);
    QPainter painter(&bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(band, band, width - 2 * band, height - 2 * band, Qt::transparent);
    painter.end();
    return Picture::fromImage(bitmap);
}

QImage pixelsOf(const PicturePtr& picture)
{
    return picture->renderedImage().convertToFormat(QImage::Format_ARGB32);
}

class FramedDocument : public DocumentMaskTest {
protected:
    void SetUp() override
    {
        DocumentMaskTest::SetUp();
        document = newDocument();
        ASSERT_NE(document, nullptr);
        document->setBFilter(true);
        fake = fakeOf(document);
    }

    // A frame or mask laid on the way the window lays it: flags first, then the picture.
    void layOn(const PicturePtr& picture, bool isFrame, bool isBorder, bool isVector, bool shadow)
    {
        document->setMaskIsFrame(isFrame);
        document->setFrameIsBorder(isBorder);
        document->setFrameIsVector(isVector);
        document->setBorderDropShadow(shadow);
        document->setMaskImage(picture, QStringLiteral("frame"));
    }

    PicturePtr exported(QSizeF size)
    {
        document->setExportSize(size);
        PicturePtr rendered = document->renderImage(document->srcImage(), true);
        document->setExportSize(QSizeF(0, 0));
        return rendered;
    }

    CEDocument* document = nullptr;
    FakeWindowController* fake = nullptr;
};

TEST_F(FramedDocument, ExportSizesOfMasksAndFrames)
{
    // A plain mask fills the export size exactly, whatever the picture's aspect ratio.
    document->setImage(filled(500, 500, Qt::green));
    layOn(filled(100, 100, Qt::black), false, false, false, true);
    PicturePtr rendered = exported(QSizeF(400, 300));
    ASSERT_NE(rendered, nullptr);
    EXPECT_EQ(rendered->size(), QSizeF(400, 300));
    EXPECT_EQ(rendered->pixelSize(), QSizeF(400, 300));

    // Frames of the picture's own aspect ratio (980 : 460). A mask frame and a vector border
    // cast a shadow: the frame is composed at 980 × 460 inside margins of (10, 20), the
    // horizontal one from the height. A bitmap border never does, so it spans the whole width.
    struct Case {
        bool border, vector;
        QSizeF size;
    };
    const Case cases[] = {
        { false, false, QSizeF(1000, 500) },
        { true, false, QSizeF(1000, std::round(1000 * 46.0 / 98.0)) },
        { true, true, QSizeF(1000, 500) },
    };
    // The vector border's description gives its designed size, from which the window learns
    // its stretch.
    QTemporaryDir resources;
    const QVariantMap margins { { "left", 4.0 }, { "right", 94.0 }, { "top", 4.0 }, { "bottom", 42.0 },
        { "width", 98.0 }, { "height", 46.0 } };
    ASSERT_TRUE(PropertyList::writeFile(
        QVariantMap {
            { "Description", QVariantMap { { "frame", QVariantMap { { "margins", margins } } } } } },
        QDir(resources.path()).filePath("Borders.plist")));
    ResourceLocator::setResourcesPath(resources.path());
    forgetBordersDescriptionForTesting();
    document->setImage(filled(490, 230, Qt::green));
    for (const Case& c : cases) {
        layOn(bandFrame(98, 46, 4, Qt::black), true, c.border, c.vector, true);
        document->setExportShadowSize(QSizeF());
        rendered = exported(QSizeF(1000, 500));
        ASSERT_NE(rendered, nullptr);
        EXPECT_EQ(rendered->size(), c.size) << c.border;
        EXPECT_EQ(document->exportShadowSize(), QSizeF(10, 20));
    }
    // The paintable frame was drawn anew at its fitted size, five times its designed one.
    EXPECT_EQ(document->maskImage()->size(), QSizeF(490, 230));
    EXPECT_DOUBLE_EQ(fake->vectorFrameFactorX, 5.0);
    EXPECT_DOUBLE_EQ(fake->vectorFrameFactorY, 5.0);
    ResourceLocator::setResourcesPath(QString());
    forgetBordersDescriptionForTesting();
}

TEST_F(FramedDocument, TheFramedPictureShowsOnlyThroughTheOpening)
{
    document->setImage(filled(400, 300, Qt::green));
    fake->borderMarginsValue = { 10, 10, 10, 10 }; // in the frame picture's points
    layOn(bandFrame(80, 60, 10, Qt::red), true, false, false, false);
    const PicturePtr rendered = exported(QSizeF(800, 600));
    ASSERT_NE(rendered, nullptr);
    const QImage pixels = pixelsOf(rendered);
    ASSERT_EQ(pixels.size(), QSize(800, 600));
    EXPECT_EQ(pixels.pixel(400, 300), qRgb(0, 255, 0)); // the opening
    EXPECT_EQ(pixels.pixel(40, 300), qRgb(255, 0, 0)); // the band
    EXPECT_EQ(pixels.pixel(400, 580), qRgb(255, 0, 0));

    // Without the frame flag the same render is plain.
    const PicturePtr plain = document->renderImage(document->srcImage(), false);
    EXPECT_EQ(pixelsOf(plain).pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_EQ(plain->size(), plain->pixelSize());
}

TEST_F(FramedDocument, FramesThatCannotBeDrawnLeaveThePictureUnframed)
{
    document->setImage(filled(400, 300, Qt::green));
    // A vector border whose description gives no designed size: its stretch is unknown.
    QTemporaryDir resources;
    ResourceLocator::setResourcesPath(resources.path());
    forgetBordersDescriptionForTesting();
    layOn(bandFrame(80, 60, 10, Qt::black), true, true, true, true);
    PicturePtr rendered = exported(QSizeF(400, 300));
    ASSERT_NE(rendered, nullptr);
    EXPECT_EQ(rendered->size(), QSizeF(400, 300));
    EXPECT_EQ(pixelsOf(rendered).pixel(2, 2), qRgb(0, 255, 0));
    ResourceLocator::setResourcesPath(QString());
    forgetBordersDescriptionForTesting();

    // A frame whose opening has no area.
    fake->borderMarginsValue = { 50, 50, 40, 40 };
    layOn(bandFrame(80, 60, 10, Qt::black), true, false, false, false);
    document->setExportSize(QSizeF(0, 0));
    rendered = document->renderImage(document->srcImage(), true);
    ASSERT_NE(rendered, nullptr);
    EXPECT_EQ(rendered->size(), QSizeF(400, 300));
    EXPECT_EQ(pixelsOf(rendered).pixel(2, 2), qRgb(0, 255, 0));
}

TEST_F(FramedDocument, BordersAreTintedAndFramesCastASmallShadow)
{
    document->setImage(filled(400, 300, Qt::green));
    // A border without a chosen colour takes light grey: black art becomes grey 0.9.
    layOn(filled(40, 30, Qt::black), true, true, false, false);
    EXPECT_EQ(document->tintColor(), QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1.0f));
    ASSERT_NE(document->maskFilterImage(), nullptr);
    EXPECT_EQ(document->maskFilterImage()->size(), QSizeF(400, 300)); // redrawn at its fitted size
    const QRgb grey = pixelsOf(document->maskFilterImage()).pixel(200, 150);
    EXPECT_NEAR(qRed(grey), 230, 2);
    EXPECT_NEAR(qBlue(grey), 230, 2);

    // A mask frame is not tinted.
    layOn(filled(40, 30, Qt::black), true, false, false, true);
    EXPECT_EQ(pixelsOf(document->maskFilterImage()).pixel(20, 15), qRgb(0, 0, 0));

    // The shadow picture: at most 512 points on its first tested side, plus 8 on each side.
    EXPECT_DOUBLE_EQ(CEDocument::dropShadowScale(QSizeF(600, 2000)), 512.0 / 600);
    EXPECT_DOUBLE_EQ(CEDocument::dropShadowScale(QSizeF(300, 1024)), 0.5);
    EXPECT_DOUBLE_EQ(CEDocument::dropShadowScale(QSizeF(300, 400)), 1.0);
    layOn(filled(600, 2000, Qt::black), true, false, false, true);
    ASSERT_NE(document->maskDropShadowCIImage(), nullptr);
    const QRectF extent = document->maskDropShadowCIImage()->extent();
    EXPECT_NEAR(extent.width(), 512 + 16, 1);
    EXPECT_NEAR(extent.height(), 2000 * 512.0 / 600 + 16, 1);
    // It holds the shadow alone: grey in the middle, clear at the edge.
    const QImage shadow = CIContext().render(document->maskDropShadowCIImage(), extent);
    EXPECT_GT(qAlpha(shadow.pixel(shadow.width() / 2, shadow.height() / 2)), 100);
    EXPECT_EQ(qAlpha(shadow.pixel(0, 0)), 0);

    // Taking the mask off keeps the prepared forms but answers no mask.
    document->setMaskImage(nullptr, QString());
    EXPECT_EQ(document->maskImage(), nullptr);
    EXPECT_NE(document->maskFilterImage(), nullptr);
}

} // namespace
