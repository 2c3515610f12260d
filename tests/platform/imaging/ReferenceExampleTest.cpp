// The platform's own render of a source-over case, against the engine's.
#include "ImagingTestSupport.h"

#include "imaging/CIFilter.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Marks the pixels within one pixel of an edge of the picture's opaque area.
std::vector<bool> edgeBand(const QImage& picture)
{
    // A fixed byte order puts alpha at byte 4 * x + 3, whatever format the file was read in.
    const QImage img = picture.convertToFormat(QImage::Format_RGBA8888);
    const int w = img.width(), h = img.height();
    // Positions outside the picture count as alpha 0, so opaque pixels along its border are marked
    // as edges too.
    auto alpha = [&](int x, int row) { return x < 0 || row < 0 || x >= w || row >= h ? 0 : img.constScanLine(row)[4 * x + 3]; };
    std::vector<bool> band(std::size_t(w) * h);
    // d walks the 3 x 3 neighbourhood, d % 3 - 1 giving the column offset and d / 3 - 1 the row
    // offset: d = 5 is the pixel to the right. The walk stops at the first neighbour whose alpha
    // differs; d = 4 is the pixel itself and cannot.
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            for (int d = 0; d < 9 && !band[std::size_t(row) * w + x]; ++d)
                band[std::size_t(row) * w + x] = alpha(x + d % 3 - 1, row + d / 3 - 1) != alpha(x, row);
    return band;
}

} // namespace

TEST(ReferenceExample, SourceOverMatchesThePlatformsRender)
{
    const QDir dir(QStringLiteral(LUMITROPE_REFERENCE_EXAMPLES_DIR "/CISourceOverCompositing-1"));
    if (!dir.exists("outputImage.png"))
        GTEST_SKIP() << "no reference examples at " << dir.path().toStdString();
    const QImage input(dir.filePath("inputImage.png"));
    const QImage background(dir.filePath("inputBackgroundImage.png"));
    const QImage expected = QImage(dir.filePath("outputImage.png")).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_FALSE(input.isNull());
    ASSERT_FALSE(background.isNull());

    auto f = CIFilter::filterWithName("CISourceOverCompositing");
    f->setValue(kCIInputImageKey, QVariant::fromValue(CIImage::imageWithQImage(input)));
    f->setValue(kCIInputBackgroundImageKey, QVariant::fromValue(CIImage::imageWithQImage(background)));
    const CIImagePtr out = f->outputImage();
    // The loop below walks both pictures by the size of the expected one, so a difference here has
    // to stop the test. The edge bands are indexed with the same width, which relies on both
    // inputs having the output's size.
    ASSERT_EQ(out->extent(), QRectF(0, 0, expected.width(), expected.height()));
    const QImage ours = CIContext().render(out, out->extent()).convertToFormat(QImage::Format_RGBA8888);

    // The harness that rendered the platform's picture shows a sub-pixel offset at the
    // input's edges (a one-pixel fringe); those pixels are left out of the comparison.
    const std::vector<bool> inputEdges = edgeBand(input), backgroundEdges = edgeBand(background);
    double sum[4] = {};
    long count = 0;
    for (int row = 0; row < expected.height(); ++row) {
        const uchar* e = expected.constScanLine(row);
        const uchar* o = ours.constScanLine(row);
        for (int x = 0; x < expected.width(); ++x) {
            const std::size_t i = std::size_t(row) * expected.width() + x;
            if (inputEdges[i] || backgroundEdges[i])
                continue;
            // Absolute differences, summed per channel, so that errors of opposite sign do not
            // cancel out.
            for (int c = 0; c < 4; ++c)
                sum[c] += std::abs(int(e[4 * x + c]) - int(o[4 * x + c]));
            ++count;
        }
    }
    // More than half the pixels must remain after the edges are dropped, or the mean would say
    // little; this also keeps count above zero for the division.
    ASSERT_GT(count, expected.width() * expected.height() / 2);
    // On average a channel may be off by one level of 255.
    for (int c = 0; c < 4; ++c)
        EXPECT_LE(sum[c] / count, 1.0) << "channel " << c << ": mean difference " << sum[c] / count;
}
