// The program's own filters run through the engine the way the window runs them: the panel's
// defaults from the default-parameter list, prepared and applied to a picture.
#include "CIFMain.h"

#include "graphics/Picture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Columns left of width / 2 are light grey and the rest dark: at width 40, x 0 to 19 hold 230 and
// x 20 to 39 hold 20. Every pixel is opaque, so the premultiplied format leaves these values
// unchanged.
PicturePtr halves(QSize size)
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, x < size.width() / 2 ? QColor(230, 230, 230) : QColor(20, 20, 20));
    return Picture::fromImage(image);
}

// A result that holds another alternative, a null picture or no bitmap becomes a null QImage. Its
// size is 0 × 0, so the callers' size assertion stops the test before a pixel is read.
QImage bitmapOf(const CIFApplyResult& result)
{
    const PicturePtr* picture = std::get_if<PicturePtr>(&result);
    const auto bitmap = picture && *picture ? (*picture)->firstBitmapRepresentation() : nullptr;
    return bitmap ? bitmap->image().convertToFormat(QImage::Format_RGBA8888) : QImage();
}

TEST(OwnFilterRunTest, BiColorWithTheListsColoursThroughTheEngine)
{
    CIFMain engine;
    const PicturePtr picture = halves(QSize(40, 30));
    std::optional<QVariantMap> attributes = engine.CIFDefaultParametersForFilterName("CIFBlackWhiteFilter", picture->size());
    ASSERT_TRUE(attributes);
    // insert replaces whatever is under this key and leaves the list's other entries as they were.
    attributes->insert("inputColor0", QColor(Qt::red)); // the bright side
    const QImage out = bitmapOf(engine.CIFApplyFilter("CIFBlackWhiteFilter", *attributes, picture, nullptr, nullptr, true));
    ASSERT_EQ(out.size(), QSize(40, 30));
    EXPECT_EQ(out.pixelColor(5, 15), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(35, 15), QColor(Qt::black)); // inputColor1 from the list
}

TEST(OwnFilterRunTest, TransparentColorKeysOutTheListsWhite)
{
    CIFMain engine;
    QImage image(20, 10, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            image.setPixelColor(x, y, QColor(0, 0, 128));
    const PicturePtr picture = Picture::fromImage(image);
    const std::optional<QVariantMap> attributes
        = engine.CIFDefaultParametersForFilterName("CIFTransparentColorFilter", picture->size());
    ASSERT_TRUE(attributes);
    const QImage out = bitmapOf(engine.CIFApplyFilter("CIFTransparentColorFilter", *attributes, picture, nullptr, nullptr, true));
    ASSERT_EQ(out.size(), QSize(20, 10));
    // (3, 3) lies in the white columns 0 to 9 and (15, 3) in the blue columns 10 to 19. Comparing
    // alpha alone leaves open which colour a keyed-out pixel keeps.
    EXPECT_EQ(out.pixelColor(3, 3).alpha(), 0);
    EXPECT_EQ(out.pixelColor(15, 3), QColor(0, 0, 128));
}

} // namespace
