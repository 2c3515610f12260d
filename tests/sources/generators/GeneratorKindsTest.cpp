/*
 * Checks that the vector and the plain raster generator base classes hand their drawing code the
 * same painter: y pointing up, a fresh default pen and antialiasing. Both probes share one drawing
 * routine, which notes the pen it finds, fills a quarter of the picture and leaves a changed pen
 * behind. Each test runs its generator twice, so a pen surviving from the first run would show in
 * the second.
 */
#include "GLIFGeneratorKinds.h"
#include "GeneratorTestSupport.h"

#include <QColor>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// What a drawing found when it began, and what it left behind.
struct Seen {
    // The starting values are the opposite of what expectDefaultPen wants, so a drawing that was
    // never called fails the check too.
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    qreal width = -1;
    bool antialiased = false;
};

void lowerLeftQuarter(QPainter& painter, Seen& seen, std::int64_t width, std::int64_t height)
{
    // The pen must be noted before the setPen below changes it. The values are listed in the order
    // of the fields of Seen.
    seen = {painter.pen().capStyle(), painter.pen().joinStyle(), painter.pen().widthF(),
            painter.testRenderHint(QPainter::Antialiasing)};
    painter.fillRect(QRectF(0, 0, width / 2.0, height / 2.0), QColor(255, 0, 0));
    // Leave a changed pen behind: the next run must not see it.
    painter.setPen(QPen(Qt::blue, 7, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
}

class VectorProbe : public GLIFVectorGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_VectorProbe"); }
    Seen seen;
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        // This has to come first, or the background would cover the red quarter.
        GLIFCoreObject::drawRect(painter, rect); // the background
        lowerLeftQuarter(painter, seen, static_cast<std::int64_t>(rect.width()), static_cast<std::int64_t>(rect.height()));
    }
};

class RasterProbe : public GLIFPlainRasterGenerator {
public:
    QString className() const override { return QStringLiteral("GLIF_RasterProbe"); }
    Seen seen;
    bool draws = true;

protected:
    bool drawCanvas(QPainter& painter, std::int64_t width, std::int64_t height) override
    {
        // Returning false reports that there is no drawing, and GLIFOutputImage then gives a null
        // picture.
        if (draws)
            lowerLeftQuarter(painter, seen, width, height);
        return draws;
    }
};

void expectLowerLeftQuarter(const QImage& picture)
{
    // A failed ASSERT leaves this helper only, not the test that called it. In a 40 × 20 picture
    // the fill covers x 0 to 20 and y 0 to 10 from the bottom, which are image rows 10 to 19: row
    // 15 is red and row 5 stays clear.
    ASSERT_EQ(picture.size(), QSize(40, 20));
    EXPECT_EQ(picture.pixelColor(5, 15), QColor(255, 0, 0)) << "y counts upwards from the lower left";
    EXPECT_EQ(picture.pixelColor(5, 5).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(30, 15).alpha(), 0);
}

void expectDefaultPen(const Seen& seen)
{
    EXPECT_EQ(seen.cap, Qt::FlatCap);
    EXPECT_EQ(seen.join, Qt::MiterJoin);
    EXPECT_EQ(seen.width, 1.0);
    EXPECT_TRUE(seen.antialiased);
}

TEST(GeneratorKindsTest, VectorGeneratorsRecordTheirDrawing)
{
    VectorProbe generator;
    for (int run = 0; run < 2; ++run) {
        const PicturePtr picture = generator.GLIFOutputImage(nullptr, 40, 20, {});
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->isVector());
        EXPECT_EQ(picture->size(), QSizeF(40, 20));
        expectLowerLeftQuarter(picture->renderedImage());
        expectDefaultPen(generator.seen);
    }
    const QVariantMap background{{QStringLiteral("GLIFUseBackgroundColor"), true},
                                 {QStringLiteral("GLIFBackgroundColor"), QColor(0, 0, 255)}};
    // The point (30, 5) lies outside the red quarter and shows the background, while (5, 15) shows
    // that the drawing lies over it.
    const QImage filled = generator.GLIFOutputImage(nullptr, 40, 20, background)->renderedImage();
    EXPECT_EQ(filled.pixelColor(30, 5), QColor(0, 0, 255));
    EXPECT_EQ(filled.pixelColor(5, 15), QColor(255, 0, 0));
}

TEST(GeneratorKindsTest, PlainRasterGeneratorsDrawAnewOnACanvas)
{
    RasterProbe generator;
    for (int run = 0; run < 2; ++run) {
        const PicturePtr picture = generator.GLIFOutputImage(nullptr, 40, 20, {});
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->isVector());
        expectLowerLeftQuarter(bitmapOf(picture));
        expectDefaultPen(generator.seen);
    }
    EXPECT_FALSE(generator.cachesValues());
    EXPECT_TRUE(generator.GLIFPrefetchBuffer().empty());
    generator.draws = false;
    EXPECT_EQ(generator.GLIFOutputImage(nullptr, 40, 20, {}), nullptr);
}

} // namespace
