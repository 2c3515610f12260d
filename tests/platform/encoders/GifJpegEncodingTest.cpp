/*
 * Encodes small pictures drawn in memory as GIF and JPEG and inspects the bytes with separate
 * readers: giflib for the palette and transparent index, Qt for the pixels and PictureFileFacts
 * for the JPEG tables. NearestColour is tested on its own against a brute-force search. Pixel
 * checks are exact where the picture has few colours and use a tolerance where colours are reduced
 * or compressed.
 */
#include "PictureFileFacts.h"
#include "graphics/ImageEncoding.h"
#include "graphics/ImageRep.h"
#include "graphics/PaletteRemap.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <climits>
#include <cstring>
#include <numeric>

namespace {

QSizeF resolutionOf(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return resolutionOfImageFile(buffer);
}

// What giflib reads from GIF data: the global palette's size and the transparent index.
struct GifFacts {
    // These defaults are also what a failed read returns, so the width check in the tests catches
    // data that giflib rejects.
    int width = 0, height = 0;
    int paletteSize = 0;
    int transparentIndex = -1;
};

GifFacts gifFacts(const QByteArray& data)
{
    // The read position travels through giflib's UserData, because the callback is passed as a
    // plain function pointer and so cannot capture anything.
    struct Reader {
        const QByteArray* data;
        int position = 0;
    } reader { &data };
    const auto read = [](GifFileType* gif, GifByteType* buffer, int length) {
        auto* r = static_cast<Reader*>(gif->UserData);
        // The count is limited to the bytes left. At the end of the data it becomes 0, which
        // giflib takes as a failed read instead of running past the array.
        const int count = std::min(length, int(r->data->size()) - r->position);
        std::memcpy(buffer, r->data->constData() + r->position, size_t(count));
        r->position += count;
        return count;
    };
    int code = 0;
    GifFileType* gif = DGifOpen(&reader, read, &code);
    GifFacts facts;
    if (!gif || DGifSlurp(gif) != GIF_OK) {
        if (gif)
            DGifCloseFile(gif, &code);
        return facts;
    }
    facts.width = gif->SWidth;
    facts.height = gif->SHeight;
    // A GIF without a global palette has a null SColorMap. The values are copied out here because
    // DGifCloseFile frees the structure they come from.
    facts.paletteSize = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
    GraphicsControlBlock control;
    // Looks at the first image alone. giflib reports -1 when its control block names no
    // transparent colour, the same value as the default.
    if (gif->ImageCount > 0 && DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK)
        facts.transparentIndex = control.TransparentColor;
    DGifCloseFile(gif, &code);
    return facts;
}

// Four colour fields over a transparent band at the bottom, with one pixel at alpha 200 (kept
// opaque) and one at alpha 100 (made transparent).
QImage fourColourPicture()
{
    QImage image(64, 48, canvasFormat);
    const QColor colours[] = { QColor(200, 30, 30), QColor(30, 200, 30), QColor(30, 30, 200), QColor(250, 250, 20) };
    // The row test comes first and keeps the index within the four colours. Pixel (40, 30) gives 1
    // + 2 * 1 = 3, the yellow field, whereas row 40 would already start at index 4.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixelColor(x, y, y >= 40 ? QColor(0, 0, 0, 0) : colours[(x / 32) + 2 * (y / 20)]);
    image.setPixelColor(5, 5, QColor(200, 30, 30, 200));
    image.setPixelColor(6, 5, QColor(200, 30, 30, 100));
    return image;
}

TEST(GifEncoding, KeepsSizePaletteAndTransparency)
{
    const QImage source = fourColourPicture();
    for (bool dither : { false, true }) {
        QString error;
        const QByteArray data = encodeGIF(source, dither, &error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        ASSERT_TRUE(data.startsWith("GIF89a"));
        const GifFacts facts = gifFacts(data);
        EXPECT_EQ(facts.width, 64);
        EXPECT_EQ(facts.height, 48);
        // Four colours plus one transparent entry make at least 5, and a GIF palette holds at most
        // 256.
        EXPECT_GE(facts.paletteSize, 5);
        EXPECT_LE(facts.paletteSize, 256);
        EXPECT_GE(facts.transparentIndex, 0);

        const QImage back = QImage::fromData(data, "gif").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(back.size(), source.size());
        // Few colours come back exactly, dithered or not.
        for (QPoint p : { QPoint(10, 10), QPoint(40, 10), QPoint(10, 30), QPoint(40, 30), QPoint(5, 5) }) {
            // Pixel (5, 5) has alpha 200 in the source but comes back opaque, so colour is
            // compared without alpha and alpha is checked on its own.
            const QColor expected = source.pixelColor(p).toRgb();
            EXPECT_EQ(back.pixelColor(p).rgb(), QColor(expected.red(), expected.green(), expected.blue()).rgb())
                << p.x() << "," << p.y() << " dither " << dither;
            EXPECT_EQ(back.pixelColor(p).alpha(), 255);
        }
        EXPECT_EQ(back.pixelColor(6, 5).alpha(), 0);
        EXPECT_EQ(back.pixelColor(20, 44).alpha(), 0);
    }
    // A picture without transparency gets no transparent entry.
    QImage opaque = source.copy(0, 0, 64, 40);
    // The copy leaves out the transparent band from row 40 down, but still holds the alpha 100
    // pixel, which must be painted over. The alpha 200 pixel may stay, as it is kept opaque.
    opaque.setPixelColor(6, 5, QColor(200, 30, 30));
    EXPECT_EQ(gifFacts(encodeGIF(opaque, false)).transparentIndex, -1);
}

TEST(GifEncoding, DitheringSpreadsTheErrorOfManyColours)
{
    // A smooth two-way gradient has far more than 256 colours.
    QImage gradient(128, 64, QImage::Format_RGBX8888);
    // Each pixel has its own colour: 128 values of red times 64 of green make 8192. The factors 2
    // and 4 keep the channels within 254 and 252.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            gradient.setPixelColor(x, y, QColor(x * 2, y * 4, 255 - x * 2));
    const QByteArray plain = encodeGIF(gradient, false);
    const QByteArray dithered = encodeGIF(gradient, true);
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_FALSE(dithered.isEmpty());
    EXPECT_LE(gifFacts(plain).paletteSize, 256);
    EXPECT_NE(plain, dithered);
    // Both stay close to the picture on average.
    for (const QByteArray& data : { plain, dithered }) {
        const QImage back = QImage::fromData(data, "gif").convertToFormat(QImage::Format_RGBX8888);
        // Measures red alone, whose true value is x * 2. An average is used because dithering may
        // move single pixels far from their colour while the area stays close.
        double error = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                error += std::abs(back.pixelColor(x, y).red() - x * 2);
        EXPECT_LT(error / (128 * 64), 6.0);
    }
}

TEST(PaletteRemap, FindsTheExactNearestColour)
{
    // A palette of 200 scattered colours against every colour of a coarse grid and a few corners.
    std::vector<NearestColour::Rgb> colours;
    // A fixed seed gives the same palette on each run. The unsigned product wraps by definition,
    // and the result is taken from bits 16 to 23 because the low bits of such a generator repeat
    // quickly.
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) & 255);
    };
    for (int i = 0; i < 200; ++i)
        colours.push_back({ next(), next(), next() });
    const NearestColour palette(colours);
    const auto distance = [&](int index, int r, int g, int b) {
        const auto& p = colours[size_t(index)];
        return (p[0] - r) * (p[0] - r) + (p[1] - g) * (p[1] - g) + (p[2] - b) * (p[2] - b);
    };
    // The steps 15, 17 and 5 all divide 255, so both ends of each channel are included: 18 * 16 *
    // 52 = 14976 colours. Distances are compared instead of indexes, since two entries can be
    // equally near.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 5) {
                int best = INT_MAX;
                for (int i = 0; i < 200; ++i)
                    best = std::min(best, distance(i, r, g, b));
                ASSERT_EQ(distance(palette.nearest(r, g, b), r, g, b), best) << r << " " << g << " " << b;
            }
    // An exact hit has distance 0, so here the index itself can be checked. This relies on no
    // other entry having the same colour as entry 7.
    EXPECT_EQ(palette.nearest(colours[7][0], colours[7][1], colours[7][2]), 7);
}

TEST(JpegEncoding, QualityResolutionAndTransparency)
{
    QImage image(60, 40, canvasFormat);
    image.fill(QColor(10, 120, 240));
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 40; ++y)
            image.setPixelColor(x, y, QColor(0, 0, 0, 0));

    // Quality runs from 0 to 1 and is compared as a percentage, so 0.7 stands for 70. qRound
    // guards against a product that lands just below the whole number.
    for (double quality : { 0.2, 0.7, 1.0 }) {
        const QByteArray data = encodeJPEG(image, quality, QSizeF(144, 144));
        ASSERT_FALSE(data.isEmpty());
        EXPECT_EQ(PictureFileFacts::jpegTableSum(data), PictureFileFacts::expectedJpegTableSum(qRound(quality * 100))) << quality;
        EXPECT_EQ(resolutionOf(data), QSizeF(144, 144));
    }
    const QImage back = QImage::fromData(encodeJPEG(image, 1.0), "jpeg");
    ASSERT_EQ(back.size(), QSize(60, 40));
    // Transparent parts are laid on white; no EXIF block is written.
    const QColor white = back.pixelColor(5, 20);
    // JPEG is lossy, so the limits leave some room. Columns 5 and 50 lie well away from the edge
    // at column 30, where the two halves can bleed into each other.
    EXPECT_GT(white.red(), 245);
    EXPECT_GT(white.blue(), 245);
    EXPECT_NEAR(back.pixelColor(50, 20).blue(), 240, 4);
    EXPECT_EQ(encodeJPEG(image, 0.7).indexOf("Exif"), -1);
    EXPECT_TRUE(encodeJPEG(QImage(), 0.7).isEmpty());
}

} // namespace
