/*
 * Reads pictures from encoded bytes, files and names, and checks the sizes, representations and
 * refusals that result. Size is in points and pixelSize in pixels, and dpiFactor is the ratio
 * between them, which comes from the resolution stored in the file. A picture holds a list of
 * representations and picks the best of them for rendering. Most inputs are built in memory by
 * encodeWith, so format and resolution can be varied freely. Pictures are shared pointers, so
 * comparing two of them asks whether they are the same object.
 */
#include "PictureTestSupport.h"

#include "graphics/Picture.h"

#include <QBuffer>
#include <QImageWriter>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

QByteArray encodeWith(const char* format, const QImage& image, double dpi)
{
    // QImage shares pixels until written to, so setting the resolution on the copy leaves the
    // caller's image as it was.
    QImage copy = image;
    // QImage takes dots per metre and an inch is 0.0254 m: 72 dpi becomes 2835 and 144 dpi becomes
    // 5669.
    copy.setDotsPerMeterX(qRound(dpi / 0.0254));
    copy.setDotsPerMeterY(qRound(dpi / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(copy);
    return bytes;
}

TEST(Picture, PointAndPixelSizesFollowTheFilesResolution)
{
    const QImage image = twoColourImage(600, 300);
    struct Case {
        const char* format;
        double dpi;
        QSizeF points;
    } const cases[] = {
        {"png", 72, {600, 300}},  {"png", 144, {300, 150}},  {"jpg", 72, {600, 300}},
        {"jpg", 144, {300, 150}}, {"bmp", 144, {600, 300}}, // BMP: no resolution read, one pixel per point
    };
    for (const Case& c : cases) {
        QString error;
        const PicturePtr picture = Picture::fromData(encodeWith(c.format, image, c.dpi), &error);
        ASSERT_TRUE(picture) << c.format << " " << error.toStdString();
        // Points are pixels * 72 / dpi, so 600 pixels at 144 dpi are 300 points, and the factor
        // checked below is 600 / 300 = 2.
        EXPECT_EQ(picture->size(), c.points) << c.format << " " << c.dpi;
        EXPECT_EQ(picture->pixelSize(), QSizeF(600, 300));
        EXPECT_EQ(picture->dpiFactor(), QSizeF(600 / c.points.width(), 300 / c.points.height()));
        EXPECT_FALSE(picture->isVector());
    }
    // A TIFF carries its resolution in tags.
    const PicturePtr tiff = Picture::fromData(encodeTIFF(image, TiffCompression::LZW, QSizeF(144, 144)));
    ASSERT_TRUE(tiff);
    EXPECT_EQ(tiff->size(), QSizeF(300, 150));
    EXPECT_EQ(tiff->dpiFactor(), QSizeF(2, 2));
}

TEST(Picture, PdfIsAVectorPictureOfItsPageSize)
{
    const PicturePtr picture = Picture::fromData(pdfWithRedCorner(QSizeF(200, 100)));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->isVector());
    EXPECT_EQ(picture->size(), QSizeF(200, 100));
    EXPECT_EQ(picture->pixelSize(), QSizeF(200, 100)); // a vector representation has no pixels
    EXPECT_EQ(picture->dpiFactor(), QSizeF(1, 1));
    EXPECT_EQ(picture->bestRepresentation()->bitsPerSample(), 0);

    const QImage drawn = picture->renderedImage(QSize(800, 400)); // four times the point size
    ASSERT_EQ(drawn.size(), QSize(800, 400));
    // At four pixels per point, (10, 10) is 2.5 points in from the top left, inside the red
    // corner, while (790, 390) is as far from the opposite one.
    EXPECT_TRUE(isReddish(drawn.pixelColor(10, 10)));
    EXPECT_FALSE(isReddish(drawn.pixelColor(790, 390)));
}

TEST(Picture, HostileOrDamagedDataIsRefusedWithAMessage)
{
    // A BMP header announcing 20000 × 20000 pixels: refused before anything is decoded.
    QByteArray bmp = encodeWith("bmp", twoColourImage(4, 4), 72);
    const qint32 huge = 20000;
    // A BMP has a 14-byte file header, then a 4-byte header size, which puts the width at offset
    // 18 and the height at 22. Only these fields change, so the file is far too short for the
    // pixels it announces.
    bmp.replace(18, 4, reinterpret_cast<const char*>(&huge), 4);
    bmp.replace(22, 4, reinterpret_cast<const char*>(&huge), 4);

    const QByteArray png = encodeWith("png", twoColourImage(), 72);
    const QByteArray cases[] = {
        QByteArray(),
        "certainly not a picture",
        bmp,
        png.left(30),
        pdfWithRedCorner(QSizeF(5000, 300)), // 20000 pixels wide at four times its size
        pdfWithRedCorner(QSizeF(100, 100)).left(200),
    };
    for (const QByteArray& data : cases) {
        QString error;
        // A refusal has two parts: a null picture and a message for the user, and each case must
        // give both.
        EXPECT_FALSE(Picture::fromData(data, &error)) << data.left(20).toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // A picture whose first bytes mention "%PDF-" is still read as a picture.
    QImage mentions = twoColourImage();
    mentions.setText("Comment", "%PDF-1.4 is not what this is");
    EXPECT_TRUE(Picture::fromData(encodeWith("png", mentions, 72)));

    QString error;
    EXPECT_FALSE(Picture::fromFile("/nonexistent/picture.png", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Picture, BestRepresentationAndCopies)
{
    const PicturePtr picture = Picture::withSize(QSizeF(32, 32));
    EXPECT_FALSE(picture->bestRepresentation());
    // With no representation to ask, the pixel size falls back to the size in points.
    EXPECT_EQ(picture->pixelSize(), QSizeF(32, 32));
    // A width of 0 must not be divided by; the factor is 1 on both axes instead.
    EXPECT_EQ(Picture::withSize(QSizeF(0, 10))->dpiFactor(), QSizeF(1, 1));

    const auto small = std::make_shared<BitmapImageRep>(twoColourImage(32, 32));
    // 64 pixels over 32 points: the same size in points as the small one, with twice the detail.
    const auto large = std::make_shared<BitmapImageRep>(twoColourImage(64, 64), QSizeF(32, 32));
    picture->addRepresentation(VectorImageRep::fromPDF(pdfWithRedCorner(QSizeF(32, 32))));
    picture->addRepresentation(small);
    picture->addRepresentation(large);
    // The bitmap with the most pixels wins over the vector and the smaller bitmap, although it was
    // added last.
    EXPECT_EQ(picture->bestRepresentation(), large);
    // This one goes by the order of adding and skips the vector in front.
    EXPECT_EQ(picture->firstBitmapRepresentation(), small);
    EXPECT_EQ(picture->dpiFactor(), QSizeF(2, 2));

    const PicturePtr copy = picture->copy();
    ASSERT_EQ(copy->representations().size(), 3u);
    // Blackens the copy's large bitmap. If the copy shared its representations with the original,
    // the red corner checked next would be gone.
    std::static_pointer_cast<BitmapImageRep>(copy->bestRepresentation())->image().fill(Qt::black);
    EXPECT_EQ(large->image().pixelColor(0, 0), QColor(255, 0, 0)); // the original keeps its pixels

    // Pictures travel through QVariant by identity.
    const QVariant value = QVariant::fromValue(picture);
    EXPECT_EQ(value.value<PicturePtr>(), picture);
}

TEST(Picture, BitmapsKeepRgbByteOrder)
{
    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(77);
    const BitmapImageRep greyRep(grey);
    EXPECT_EQ(greyRep.samplesPerPixel(), 1);
    EXPECT_FALSE(greyRep.hasAlpha());

    QImage opaque(3, 2, QImage::Format_RGB32);
    opaque.fill(QColor(10, 20, 30));
    const BitmapImageRep opaqueRep(opaque);
    EXPECT_EQ(opaqueRep.samplesPerPixel(), 3);
    // Format_RGB32 keeps blue first in memory on little-endian machines, so the constructor has to
    // convert instead of keeping the image as given.
    EXPECT_EQ(opaqueRep.image().constBits()[0], 10); // red first

    const BitmapImageRep alphaRep(twoColourImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(alphaRep.image().format(), canvasFormat);
    EXPECT_EQ(alphaRep.bitsPerPixel(), 32);
}

TEST(Picture, NamedPicturesAndTheResourcesFolder)
{
    const PicturePtr fish = Picture::imageNamed("fish");
    ASSERT_TRUE(fish);
    EXPECT_EQ(fish->size(), QSizeF(800, 600));
    // The second lookup must return the object already registered, not read the file again into a
    // new one.
    EXPECT_EQ(Picture::imageNamed("fish"), fish); // one object
    EXPECT_EQ(fish->name(), "fish");
    // A name is not a path: parts that climb up or go into a subfolder are refused.
    for (const char* bad : {"../resources/fish", "Masks/fish", "", "..", "no such picture"})
        EXPECT_FALSE(Picture::imageNamed(bad)) << bad;

    const PicturePtr badge = Picture::fromImage(twoColourImage());
    EXPECT_TRUE(badge->setName("lmtest_registered"));
    EXPECT_EQ(Picture::imageNamed("lmtest_registered"), badge);
    EXPECT_FALSE(Picture::fromImage(twoColourImage())->setName("lmtest_registered")); // taken
    // Clearing the name releases it, which also keeps the registry, shared by all tests in the
    // process, free of this entry.
    EXPECT_TRUE(badge->setName(QString()));
    EXPECT_FALSE(Picture::imageNamed("lmtest_registered"));

    Picture onStack;
    EXPECT_FALSE(onStack.setName("loose")); // only shared pictures can be registered
}

TEST(Picture, AnimatedPicturesCountTheirFrames)
{
    // A 1 × 1 GIF with three frames.
    QByteArray gif = QByteArray::fromHex("47494638396101000100800000000000ffffff");
    for (int frame = 0; frame < 3; ++frame)
        gif += QByteArray::fromHex("21f904000a0000002c0000000001000100000202440100");
    // The byte that ends a GIF, after the last frame.
    gif += ';';
    const PicturePtr picture = Picture::fromData(gif);
    ASSERT_TRUE(picture);
    // The cast is unchecked and holds because a GIF is read into a bitmap.
    EXPECT_EQ(std::static_pointer_cast<BitmapImageRep>(picture->bestRepresentation())->frameCount(), 3);
    EXPECT_EQ(picture->size(), QSizeF(1, 1));
}

TEST(Picture, FilesAreReadLikeData)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("scan.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encodeWith("png", twoColourImage(40, 20), 144));
    // Closing flushes what QFile still buffers; without it the reader could find an incomplete
    // file.
    file.close();
    const PicturePtr picture = Picture::fromFile(path);
    ASSERT_TRUE(picture);
    // 40 × 20 pixels at 144 dpi, so a file's resolution counts just as it does for data in memory.
    EXPECT_EQ(picture->size(), QSizeF(20, 10));
}

} // namespace
