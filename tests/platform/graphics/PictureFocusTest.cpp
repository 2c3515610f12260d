/*
 * Draws into pictures through PictureFocus and VectorRecorder and then checks single pixels. Both
 * install a painter that currentPainter returns, and focuses nest: ending one makes the painter
 * below it current again. Drawing is in points with y pointing up, whereas QImage rows count from
 * the top, so most expectations here turn on that flip. The tests put a focus in its own scope
 * where they read the pixels afterwards, so that drawing has ended by then.
 */
#include "PictureTestSupport.h"

#include "graphics/PictureFocus.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureFocus, PicturesWithoutRepresentationsGainACanvasBitmap)
{
    const PicturePtr picture = Picture::withSize(QSizeF(3.7, 2.2));
    {
        // Focusing is what adds the bitmap, since the picture has no representation to draw into
        // yet.
        PictureFocus focus(picture);
        ASSERT_TRUE(focus);
        EXPECT_EQ(currentPainter(), focus.painter());
    }
    EXPECT_EQ(currentPainter(), nullptr);
    const auto bitmap = picture->firstBitmapRepresentation();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->image().size(), QSize(3, 2)); // point size truncated
    EXPECT_EQ(bitmap->image().format(), canvasFormat);
    // The new bitmap starts out transparent.
    EXPECT_EQ(bitmap->image().pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(picture->size(), QSizeF(3.7, 2.2));
}

TEST(PictureFocus, PicturesThatCannotBeFocused)
{
    // No area, an infinite width and a width that is too large. A refused focus must leave no
    // trace: no current painter and no representation added.
    for (const QSizeF& size : {QSizeF(0, 10), QSizeF(10, 0), QSizeF(qInf(), 5), QSizeF(20000, 5)}) {
        const PicturePtr picture = Picture::withSize(size);
        PictureFocus focus(picture);
        EXPECT_FALSE(focus);
        EXPECT_EQ(currentPainter(), nullptr);
        EXPECT_TRUE(picture->representations().empty());
    }
    PictureFocus none(nullptr);
    EXPECT_FALSE(none);
}

TEST(PictureFocus, DrawsInPointsWithYUp)
{
    // A 144-dpi bitmap: 8 × 6 pixels, 4 × 3 points.
    const PicturePtr picture = Picture::fromImage(QImage(8, 6, QImage::Format_RGBA8888_Premultiplied), QSizeF(4, 3));
    // QImage leaves new pixels uninitialised, and the alpha checks below need a known background.
    std::static_pointer_cast<BitmapImageRep>(picture->bestRepresentation())->image().fill(Qt::transparent);
    {
        PictureFocus focus(picture);
        ASSERT_TRUE(focus);
        focus.painter()->fillRect(QRectF(0, 0, 1, 1), Qt::red); // the lower-left point
    }
    const QImage& image = picture->firstBitmapRepresentation()->image();
    // At two pixels per point the square covers columns 0 and 1 and, counted from the bottom, rows
    // 5 and 4. The neighbours at column 2 and row 3 must stay clear.
    EXPECT_EQ(image.pixelColor(0, 5), QColor(Qt::red)); // bottom row, stored last
    EXPECT_EQ(image.pixelColor(1, 4), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(2, 4).alpha(), 0);
    EXPECT_EQ(image.pixelColor(0, 3).alpha(), 0);
}

TEST(PictureFocus, NestedFocusSharesThePainterAndRestoresItsState)
{
    const PicturePtr a = Picture::withSize(QSizeF(10, 10));
    const PicturePtr b = Picture::withSize(QSizeF(10, 10));
    PictureFocus outer(a);
    ASSERT_TRUE(outer);
    // Taken before the inner focus moves the shared painter, to compare with once that focus has
    // ended.
    const QTransform transform = outer.painter()->transform();
    {
        PictureFocus inner(a);
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner.painter(), outer.painter());
        // Both focuses on the same picture use one painter, so this also shifts the outer one
        // until the inner focus restores the state.
        inner.painter()->translate(3, 3);
        {
            // Another picture needs a painter of its own, which becomes current for this scope
            // only.
            PictureFocus other(b);
            EXPECT_EQ(currentPainter(), other.painter());
            EXPECT_NE(other.painter(), outer.painter());
        }
        EXPECT_EQ(currentPainter(), inner.painter());
    }
    EXPECT_EQ(outer.painter()->transform(), transform);
    EXPECT_EQ(currentPainter(), outer.painter());
    // Ends the focus ahead of its destructor; with no focus below it, no painter is current any
    // more.
    outer.unlock();
    EXPECT_EQ(currentPainter(), nullptr);
    EXPECT_FALSE(outer);
}

TEST(PictureFocus, DrawnPicturesComeOutUpright)
{
    const PicturePtr source = Picture::fromImage(twoColourImage(8, 6));
    const PicturePtr target = Picture::withSize(QSizeF(8, 6));
    {
        PictureFocus focus(target);
        // The empty source rectangle stands for the whole picture.
        source->drawInRect(*focus.painter(), QRectF(0, 0, 8, 6), QRectF(), QPainter::CompositionMode_Source);
    }
    const QImage& whole = target->firstBitmapRepresentation()->image();
    EXPECT_EQ(whole.pixelColor(4, 0), QColor(255, 0, 0)); // red stays on top
    EXPECT_EQ(whole.pixelColor(4, 5), QColor(0, 0, 255));

    // Only the lower half of the source (y-up), stretched over the whole target.
    const PicturePtr part = Picture::withSize(QSizeF(8, 6));
    {
        PictureFocus focus(part);
        // With y up, a rectangle from 0 to 3 is the blue half. Its three rows are stretched over
        // six, so the top row turns blue as well; read with y down it would have been red.
        source->drawInRect(*focus.painter(), QRectF(0, 0, 8, 6), QRectF(0, 0, 8, 3));
    }
    const QImage& lower = part->firstBitmapRepresentation()->image();
    EXPECT_EQ(lower.pixelColor(4, 0), QColor(0, 0, 255));
    EXPECT_EQ(lower.pixelColor(4, 5), QColor(0, 0, 255));

    // Opacity fraction.
    const PicturePtr faded = Picture::withSize(QSizeF(8, 6));
    {
        PictureFocus focus(faded);
        source->drawInRect(*focus.painter(), QRectF(0, 0, 8, 6), QRectF(), QPainter::CompositionMode_SourceOver, 0.5);
    }
    // Half of 255 is 127.5, so the tolerance admits rounding either way.
    EXPECT_NEAR(faded->firstBitmapRepresentation()->image().pixelColor(4, 5).alpha(), 128, 1);
}

TEST(PictureFocus, VectorPicturesGainABitmapWhenFocused)
{
    const PicturePtr picture = Picture::withSize(QSizeF(20, 10));
    // The picture has only a vector representation at this point, which cannot take the drawing;
    // the bitmap is added behind it, at index 1.
    picture->addRepresentation(VectorImageRep::fromPDF(pdfWithRedCorner(QSizeF(20, 10))));
    {
        PictureFocus focus(picture);
        ASSERT_TRUE(focus);
        focus.painter()->fillRect(QRectF(0, 0, 20, 10), Qt::blue);
    }
    ASSERT_EQ(picture->representations().size(), 2u);
    EXPECT_TRUE(picture->representations()[0]->isVector());
    EXPECT_EQ(picture->bestRepresentation(), picture->representations()[1]);
    // The PDF is red in this corner, so blue shows that the bitmap is the one being rendered.
    EXPECT_EQ(picture->renderedImage().pixelColor(0, 0), QColor(Qt::blue));
}

TEST(VectorRecorder, RecordsUprightAndWritesAnExactPdfPage)
{
    VectorRecorder recorder(QSizeF(20, 10));
    ASSERT_TRUE(recorder.painter());
    EXPECT_EQ(currentPainter(), recorder.painter());
    recorder.painter()->fillRect(QRectF(0, 5, 10, 5), Qt::red); // the upper-left quarter, y up
    // Finishing also removes the recorder's painter from being current, so drawing has to be done
    // before this.
    const PicturePtr picture = recorder.finish();
    EXPECT_EQ(currentPainter(), nullptr);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->isVector());
    EXPECT_EQ(picture->size(), QSizeF(20, 10));

    // Four pixels per point: the red quarter covers columns 0 to 39 and rows 0 to 19, so (5, 5)
    // lies inside and (70, 35) outside.
    const QImage image = picture->renderedImage(QSize(80, 40));
    EXPECT_TRUE(isReddish(image.pixelColor(5, 5)));
    EXPECT_EQ(image.pixelColor(70, 35).alpha(), 0);

    // Drawn into a canvas like any picture.
    const PicturePtr canvas = Picture::withSize(QSizeF(20, 10));
    {
        PictureFocus focus(canvas);
        picture->drawInRect(*focus.painter(), QRectF(0, 0, 20, 10));
    }
    // At one pixel per point the red quarter is columns 0 to 9 and rows 0 to 4.
    EXPECT_TRUE(isReddish(canvas->renderedImage().pixelColor(2, 2)));
    EXPECT_EQ(canvas->renderedImage().pixelColor(18, 8).alpha(), 0);

    // Its PDF form is one page of the exact size, still vector.
    const auto rep = std::static_pointer_cast<VectorImageRep>(picture->bestRepresentation());
    const PicturePtr reread = Picture::fromData(rep->PDFRepresentation());
    ASSERT_TRUE(reread);
    EXPECT_TRUE(reread->isVector());
    EXPECT_EQ(reread->size(), QSizeF(20, 10));
    EXPECT_TRUE(isReddish(reread->renderedImage(QSize(80, 40)).pixelColor(5, 5)));

    // A page without area gets no painter, so callers have to test for null before drawing.
    EXPECT_FALSE(VectorRecorder(QSizeF(0, 5)).painter());
}

} // namespace
