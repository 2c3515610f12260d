// The program filters that the shipped compositions use by name.
#include "OwnFilters.h"

#include "imaging/CIContext.h"
#include "imaging/CIFilter.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The default 48 x 24 holds whole cells of 12 pixels, 4 across and 2 down, which the ink count
// below depends on.
CIImagePtr plain(const QColor& colour, int width = 48, int height = 24)
{
    QImage picture(width, height, QImage::Format_RGBA8888);
    picture.fill(colour);
    return CIImage::imageWithQImage(picture);
}

// Renders the picture through the filter at cell size 12. The filters must be registered before
// the lookup by name, and doing so on each call means registration has to bear repetition.
// Defaults are set first so that they don't overwrite the values given here.
QImage asciiArt(const CIImagePtr& picture, double colored)
{
    OwnFilters::registerCompositionFilters();
    auto filter = CIFilter::filterWithName(QStringLiteral("CIFAsciiArt"));
    EXPECT_TRUE(filter);
    filter->setDefaults();
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(picture));
    filter->setValue(QStringLiteral("inputCellSize"), 12.0);
    filter->setValue(QStringLiteral("inputColored"), colored);
    const CIImagePtr out = filter->outputImage();
    EXPECT_TRUE(out);
    EXPECT_EQ(out->extent(), picture->extent());
    return CIContext().render(out, picture->extent()).convertToFormat(QImage::Format_RGBA8888);
}

// Pixels with ink (any channel lit), and whether every pixel is opaque.
int inked(const QImage& image, bool* opaque)
{
    // The flag is reset on each call, so one variable can serve several images.
    int count = 0;
    *opaque = true;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison is made on the sum of the channels, so a lit pixel adds one whatever
            // its brightness.
            count += c.red() + c.green() + c.blue() > 0;
            *opaque = *opaque && c.alpha() == 255;
        }
    return count;
}

} // namespace

TEST(AsciiArtFilter, MoreLightMeansMoreInkInEveryCell)
{
    bool opaque = false;
    EXPECT_EQ(inked(asciiArt(plain(Qt::black), 0), &opaque), 0) << "black is drawn in blanks";
    EXPECT_TRUE(opaque);
    const int grey = inked(asciiArt(plain(QColor(128, 128, 128)), 0), &opaque);
    const int white = inked(asciiArt(plain(Qt::white), 0), &opaque);
    EXPECT_GT(grey, 0);
    EXPECT_GT(white, grey);
    // Every cell of a plain picture shows the same character: 4 x 2 cells of 12 pixels.
    EXPECT_EQ(white % 8, 0);
    // The limit works out as 1152 * 35 / 48 = 840 of the 1152 pixels.
    EXPECT_LT(white, 48 * 24 * 35 / 48) << "letters leave gaps between them";
}

TEST(AsciiArtFilter, ColouredInkTakesTheCellsColour)
{
    const QImage out = asciiArt(plain(QColor(255, 200, 0)), 1);
    bool opaque = false;
    // Without this check a blank picture would pass, as the loop below tests only pixels with red
    // in them.
    ASSERT_GT(inked(out, &opaque), 0);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QColor c = out.pixelColor(x, y);
            if (c.red() > 0) {
                EXPECT_NEAR(c.green(), 200, 2);
                EXPECT_EQ(c.blue(), 0);
            }
        }
}

TEST(SelectImageFilter, AnswersThePictureOfTheIndexClampedToTheChoices)
{
    OwnFilters::registerCompositionFilters();
    auto filter = CIFilter::filterWithName(QStringLiteral("CIFSelectImage"));
    ASSERT_TRUE(filter);
    const CIImagePtr pictures[] = {plain(Qt::red), plain(Qt::green), plain(Qt::blue), plain(Qt::white)};
    for (int i = 0; i < 4; ++i)
        filter->setValue(QStringLiteral("inputImage%1").arg(i), QVariant::fromValue(pictures[i]));
    // Indexes are rounded and then held within 0 to 3: 2.6 picks picture 3, 9 falls back to 3 and
    // -4 rises to 0.
    for (const auto& [index, expected] : {std::pair{0.0, 0}, {2.0, 2}, {2.6, 3}, {9.0, 3}, {-4.0, 0}}) {
        filter->setValue(QStringLiteral("inputIndex"), index);
        EXPECT_EQ(filter->outputImage(), pictures[expected]) << index;
    }
    // An invalid QVariant empties the slot. The filter must then give nothing instead of moving to
    // a neighbouring picture.
    filter->setValue(QStringLiteral("inputImage1"), QVariant());
    filter->setValue(QStringLiteral("inputIndex"), 1.0);
    EXPECT_FALSE(filter->outputImage()) << "an unset choice gives no picture";
}
