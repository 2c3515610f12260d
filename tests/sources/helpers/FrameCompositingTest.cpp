// Frame descriptions read from the "Borders" list, and a picture composed inside a frame.
#include "FrameCompositing.h"

#include "foundation/PropertyList.h"
#include "foundation/ResourceLocator.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

PicturePtr filled(int width, int height, QColor color)
{
    QImage bitmap(width, height, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(color);
    return Picture::fromImage(bitmap);
}

QImage pixelsOf(const PicturePtr& picture)
{
    return picture->renderedImage().convertToFormat(QImage::Format_ARGB32);
}

class BordersList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ResourceLocator::setResourcesPath(folder.path());
        forgetBordersDescriptionForTesting();
    }
    void TearDown() override
    {
        ResourceLocator::setResourcesPath(QString());
        forgetBordersDescriptionForTesting();
    }
    void writeList()
    {
        const QVariantMap margins { { "left", 100.0 }, { "right", 900.0 }, { "top", 50.0 },
            { "bottom", 700.0 }, { "width", 1000.0 }, { "height", 800.0 } };
        const QVariantMap list { { "EntryList",
                                     QVariantMap { { "Wood", QVariantList { "oak.png", "ash.png" } } } },
            { "Description",
                QVariantMap { { "oak", QVariantMap { { "margins", margins }, { "title", "Oak" } } } } } };
        ASSERT_TRUE(PropertyList::writeFile(list, QDir(folder.path()).filePath("Borders.plist")));
    }
    QTemporaryDir folder;
};

TEST_F(BordersList, ReadersAnswerTheEntriesAndNothingForWhatIsMissing)
{
    // Without the list every reader answers nothing; it is looked for again later.
    EXPECT_FALSE(getBordersDesc());
    EXPECT_FALSE(getBordersArray("Wood"));
    EXPECT_EQ(getBorderEdge(0, "oak"), 0.0);
    writeList();

    ASSERT_TRUE(getBordersDesc());
    EXPECT_EQ(getBordersArray("Wood"), (QStringList { "oak.png", "ash.png" }));
    EXPECT_FALSE(getBordersArray(QString()));
    EXPECT_FALSE(getBordersArray("Stone"));
    EXPECT_EQ(getBorderDesc("oak")->value("title").toString(), "Oak");
    EXPECT_FALSE(getBorderDesc("ash"));
    const std::pair<int, double> edges[]
        = { { 0, 100 }, { 1, 900 }, { 2, 50 }, { 3, 700 }, { 4, 0 }, { -1, 0 } };
    for (const auto& [kind, value] : edges)
        EXPECT_EQ(getBorderEdge(kind, "oak"), value) << kind;
    EXPECT_EQ(getBorderEdge(2, "ash"), 0.0);
}

// A 960 × 680 green picture under a frame of the same aspect ratio.
BorderComposition plainComposition(QColor frame)
{
    BorderComposition c;
    c.picture = filled(960, 680, Qt::green);
    c.frame = filled(96, 68, frame);
    c.opening = QRectF(0, 0, 960, 680);
    return c;
}

TEST(FrameCompositing, ThePictureShowsThroughTheOpeningUnderTheFrame)
{
    // No shadow, F = M = 1: the canvas is the picture's size, the picture drawn at (1, 0).
    BorderComposition c = plainComposition(Qt::transparent);
    PicturePtr framed = applyBorderImage(c);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->size(), QSizeF(960, 680));
    QImage pixels = pixelsOf(framed);
    EXPECT_EQ(qAlpha(pixels.pixel(0, 340)), 0);
    EXPECT_EQ(pixels.pixel(1, 340), qRgb(0, 255, 0));
    EXPECT_EQ(pixels.pixel(959, 0), qRgb(0, 255, 0));

    // Only the opening shows the picture.
    c.opening = QRectF(100, 100, 200, 100);
    pixels = pixelsOf(applyBorderImage(c));
    EXPECT_EQ(pixels.pixel(150, 680 - 150), qRgb(0, 255, 0));
    EXPECT_EQ(qAlpha(pixels.pixel(50, 680 - 150)), 0);

    // A shadow margin of (10, 10) widens the canvas by 20 each way; the frame lies at
    // (10, 12), its top edge 8 rows below the canvas's.
    c = plainComposition(Qt::red);
    c.shadow = CIImage::imageWithQImage(QImage(QSize(4, 4), QImage::Format_RGBA8888_Premultiplied));
    c.shadowMargin = QSizeF(10, 10);
    framed = applyBorderImage(c);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->size(), QSizeF(980, 700));
    pixels = pixelsOf(framed);
    EXPECT_EQ(pixels.pixel(10, 8), qRgb(255, 0, 0));
    EXPECT_EQ(pixels.pixel(969, 687), qRgb(255, 0, 0));
    EXPECT_NE(pixels.pixel(9, 8), qRgb(255, 0, 0));
    EXPECT_NE(pixels.pixel(10, 7), qRgb(255, 0, 0));
    EXPECT_NE(pixels.pixel(10, 688), qRgb(255, 0, 0));

    // An inset of 0.4 on a 1000-unit frame moves each side in by 100 (and 50 on 500).
    c = BorderComposition();
    c.picture = filled(1000, 500, Qt::green);
    c.frame = filled(100, 50, Qt::red);
    c.inset = 0.4;
    pixels = pixelsOf(applyBorderImage(c));
    EXPECT_EQ(qAlpha(pixels.pixel(99, 250)), 0);
    EXPECT_EQ(pixels.pixel(100, 250), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(pixels.pixel(500, 49)), 0);
    EXPECT_EQ(pixels.pixel(500, 50), qRgb(255, 0, 0));
    EXPECT_EQ(pixels.pixel(899, 449), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(pixels.pixel(900, 450)), 0);
}

TEST(FrameCompositing, PicturesOrFramesWithoutAreaGiveNothing)
{
    BorderComposition c = plainComposition(Qt::red);
    c.frame = Picture::withSize(QSizeF(0, 68));
    EXPECT_EQ(applyBorderImage(c), nullptr);
    c = plainComposition(Qt::red);
    c.magnification = std::nan("");
    EXPECT_EQ(applyBorderImage(c), nullptr);
    c = plainComposition(Qt::red);
    c.picture = nullptr;
    EXPECT_EQ(applyBorderImage(c), nullptr);
}

} // namespace
