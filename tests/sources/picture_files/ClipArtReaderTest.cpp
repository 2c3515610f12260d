/*
 * Writes small clip-art files into a temporary folder, reads them back and checks size, pixels and
 * errors. The first tests call the file reader directly with whole, mismatched and damaged files,
 * most of them made from one good file by changing a header word or cutting the end. The later
 * tests go through the lookup by name, for which a second fixture points the clip-art folders at
 * the temporary folder before each test and clears them afterwards. That folder setting is shared
 * state outside the fixture, so the clearing keeps it from reaching other tests.
 */
#include "ClipArtFixture.h"
#include "ClipArtReader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace {

// The file with header word `index` replaced.
QByteArray withWord(QByteArray file, int index, quint32 value)
{
    // Header words are little-endian and four bytes each, so word 3, the picture offset, starts at
    // byte 12. Words 4, 5 and 6 are the picture size, the mask offset and the mask size. The
    // replacement is as long as what it replaces, so the blocks behind the header do not move.
    const quint32 little = qToLittleEndian(value);
    file.replace(4 * index, 4, reinterpret_cast<const char*>(&little), 4);
    return file;
}

// GoogleTest makes a new fixture for each test, so each one starts with an empty folder of its
// own, which is removed with the fixture.
class ClipArtReader : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // An ASSERT would not compile here, since it returns without a value. The file is closed
        // when the function ends, so the bytes are on disk before the caller opens the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(ClipArtReader, MaskBecomesTheAlphaOfThePicture)
{
    const QImage mask = maskImage();
    const PicturePtr picture = loadHemeraImage2(write("a.hpi", clipArtFile(pictureBlock(), encoded(mask, "png"))));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSizeF(200, 100));
    const QImage pixels = picture->renderedImage();
    ASSERT_EQ(pixels.size(), QSize(200, 100));
    // PNG is lossless, so alpha must equal the mask exactly. Column 60, for example, holds 60 ·
    // 255 / 199 = 76 in whole numbers.
    for (int x : { 0, 1, 60, 120, 199 })
        EXPECT_EQ(pixels.pixelColor(x, 50).alpha(), mask.pixelColor(x, 50).red()) << "column " << x;
    // The colour under the mask is the picture's.
    const QColor orange = pixels.pixelColor(190, 50).toRgb();
    // The picture block is JPEG and therefore lossy, which the tolerance of 8 allows for. Column
    // 190 lies well to the right of the blue quarter, and its alpha of 243 leaves the colour
    // nearly undiluted.
    EXPECT_NEAR(orange.red(), 240, 8);
    EXPECT_NEAR(orange.green(), 140, 8);
    EXPECT_NEAR(orange.blue(), 20, 8);
}

TEST_F(ClipArtReader, PictureIsStretchedToTheMask)
{
    const PicturePtr picture
        = loadHemeraImage2(write("b.hpi", clipArtFile(pictureBlock(), encoded(maskImage(100, 50), "png"))));
    // The mask decides the size: 100 by 50, although the picture block has 200 by 100 pixels.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSizeF(100, 50));
    const QImage pixels = picture->renderedImage();
    ASSERT_EQ(pixels.size(), QSize(100, 50));
    // The blue quarter of the picture is now 25 pixels wide.
    EXPECT_GT(pixels.pixelColor(10, 25).blue(), pixels.pixelColor(10, 25).red());
    // Column 40 tells stretching from cropping: in an uncropped scale the blue part is still 50
    // pixels wide and would cover it.
    EXPECT_GT(pixels.pixelColor(40, 25).red(), pixels.pixelColor(40, 25).blue());
}

TEST_F(ClipArtReader, UndecodableMaskGivesThePlainPicture)
{
    const PicturePtr picture
        = loadHemeraImage2(write("c.hpi", clipArtFile(pictureBlock(), QByteArray("not a picture at all"))));
    // The block lies properly inside the file and only its content is unreadable, so the picture
    // is kept and fully opaque. A mask block that reaches past the end is refused in the next
    // test.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSizeF(200, 100));
    const QImage pixels = picture->renderedImage();
    EXPECT_EQ(pixels.pixelColor(0, 0).alpha(), 255);
    EXPECT_EQ(pixels.pixelColor(199, 99).alpha(), 255);
}

TEST_F(ClipArtReader, DamagedFilesAreRefused)
{
    const QByteArray picture = pictureBlock();
    const QByteArray mask = encoded(maskImage(), "png");
    const QByteArray good = clipArtFile(picture, mask);
    const quint32 end = quint32(good.size());
    // A picture that claims more than 16000 pixels a side.
    QImage wide(16001, 1, QImage::Format_Grayscale8);
    // A new QImage holds uninitialised memory. One row is enough, because the width alone exceeds
    // the limit.
    wide.fill(0);
    const QByteArray huge = encoded(wide, "png");

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The header cases start from the good file and change as little as possible, so that one
    // check at a time is met. A mask offset of end - 4, for instance, lies inside the file, but
    // the block is longer than 4 bytes and runs out of it.
    const Case cases[] = {
        { "empty file", QByteArray() },
        { "shorter than the header", good.left(27) },
        { "header only", good.left(28) },
        { "truncated in the mask block", good.left(good.size() - 10) },
        { "wrong first signature word", withWord(good, 0, 0x49504888) },
        { "wrong second signature word", withWord(good, 1, 0x0A1A0A0E) },
        { "picture block past the end", withWord(good, 4, end) },
        { "mask block past the end", withWord(good, 5, end - 4) },
        { "picture offset past the end", withWord(good, 3, end + 1) },
        { "oversized picture block", withWord(good, 4, 0xFFFFFFFF) },
        { "oversized mask block", withWord(good, 6, 0xFFFFFFFF) },
        // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, which would lie inside the file.
        { "block bounds that wrap in 32 bits", withWord(withWord(good, 3, 0xFFFFFFF0), 4, 0x20) },
        { "empty picture block", withWord(good, 4, 0) },
        { "picture block that is no picture", clipArtFile(QByteArray(600, 'x'), mask) },
        { "picture above the size limit", clipArtFile(huge, mask) },
    };
    for (const Case& c : cases) {
        QString error;
        // Each round overwrites the same file. A refusal must give both a null picture and a
        // message.
        EXPECT_FALSE(loadHemeraImage2(write("bad.hpi", c.bytes), &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    EXPECT_FALSE(loadHemeraImage2(dir.filePath("missing.hpi")));
    EXPECT_FALSE(loadHemeraImage2(dir.path())); // a folder
}

class FullSizedImage : public ClipArtReader {
protected:
    // Runs after the base fixture has made its folder, so the path exists by then.
    void SetUp() override { ClipArt::setFoldersForTesting({ dir.path() }); }
    void TearDown() override { ClipArt::setFoldersForTesting({}); }
};

TEST_F(FullSizedImage, ClipArtFileIsReadOnceAndRegistered)
{
    const QString path = write("Apple.hpi", clipArtFile(pictureBlock(), encoded(maskImage(), "png")));
    const PicturePtr first = loadFullSizedImage("Apple.hpi");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), QSizeF(200, 100));
    EXPECT_LT(first->renderedImage().pixelColor(0, 0).alpha(), 255); // read as clip art, mask included
    EXPECT_EQ(first->name(), "FULLSIZE_Apple.hpi");

    // With the file gone, the next two calls can succeed only through the picture registered by
    // the first one. Comparing the pointers shows it is the same object, with or without the
    // prefix.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(loadFullSizedImage("Apple.hpi"), first);
    EXPECT_EQ(loadFullSizedImage("FULLSIZE_Apple.hpi"), first);
}

TEST_F(FullSizedImage, NamesAreLookedUpWithAndWithoutThePrefix)
{
    // No file of this name exists, so it can be found only by its registered name.
    const PicturePtr registered = Picture::fromImage(QImage(4, 4, QImage::Format_RGB32));
    ASSERT_TRUE(registered->setName("FULLSIZE_Pear"));
    EXPECT_EQ(loadFullSizedImage("Pear"), registered);
    EXPECT_EQ(loadFullSizedImage("FULLSIZE_Pear"), registered);

    // Other formats in the clip-art folder go through the plain image reader.
    write("Plum.png", encoded(maskImage(30, 20), "png"));
    const PicturePtr plum = loadFullSizedImage("Plum.png");
    ASSERT_TRUE(plum);
    EXPECT_EQ(plum->pixelSize(), QSizeF(30, 20));
}

TEST_F(FullSizedImage, OnlyBareNamesInsideTheFolderAreRead)
{
    // The folder must exist before the file is written, since QFile does not create folders.
    QDir(dir.path()).mkdir("inner");
    write("inner/Secret.png", encoded(maskImage(8, 8), "png"));
    write("Outside.png", encoded(maskImage(8, 8), "png"));
    // From here on only the inner folder is searched. Outside.png really exists one level up, so a
    // name simply joined to the folder path would find it.
    ClipArt::setFoldersForTesting({ dir.filePath("inner") });
    for (const char* name : { "", "../Outside.png", "..", "inner/Secret.png", "/etc/passwd", "..\\Outside.png" })
        EXPECT_FALSE(loadFullSizedImage(name)) << name;
    // The bare name works, so the refusals above come from the form of the names and not from an
    // unreadable folder.
    EXPECT_TRUE(loadFullSizedImage("Secret.png"));
    EXPECT_FALSE(loadFullSizedImage("Missing.png"));
}

} // namespace
