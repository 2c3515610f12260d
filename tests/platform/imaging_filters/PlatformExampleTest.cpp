// The platform's own renders of compositing cases against the engine's.
#include "FilterTestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// True for the pixels within one pixel of a change of alpha in the picture.
std::vector<bool> alphaEdges(const QImage& picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGBA8888);
    const int w = img.width(), h = img.height();
    auto alpha = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? -1 : int(img.constScanLine(y)[4 * x + 3]);
    };
    std::vector<bool> edges(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = alpha(x, y);
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    const int b = alpha(x + dx, y + dy);
                    edge = b >= 0 && b != a;
                }
            edges[std::size_t(y) * std::size_t(w) + std::size_t(x)] = edge;
        }
    return edges;
}

class PlatformExample : public ::testing::TestWithParam<const char*> {};

// Each case folder holds the two inputs and the platform's output, all sRGB PNGs of the
// same size. The comparison is over premultiplied 8-bit values (so clear pixels agree
// whatever colour the file stores in them) and leaves out a one-pixel band around every
// alpha edge of either input: the harness that rendered the platform's pictures shows a
// sub-pixel offset there.
TEST_P(PlatformExample, MatchesWithinOneLevelOnAverage)
{
    const QString filterName = QLatin1String(GetParam());
    const QDir dir(QStringLiteral(LUMITROPE_REFERENCE_DIR "/platform-examples/") + filterName + "-1");
    if (!dir.exists("outputImage.png"))
        GTEST_SKIP() << "no platform example at " << dir.path().toStdString();
    const QImage input(dir.filePath("inputImage.png"));
    const QImage background(dir.filePath("inputBackgroundImage.png"));
    const QImage expected =
        QImage(dir.filePath("outputImage.png")).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    ASSERT_FALSE(input.isNull() || background.isNull() || expected.isNull());

    auto f = filtertest::filter(filterName, {{kCIInputImageKey, filtertest::image(CIImage::imageWithQImage(input))},
                                             {kCIInputBackgroundImageKey,
                                              filtertest::image(CIImage::imageWithQImage(background))}});
    const CIImagePtr out = f->outputImage();
    ASSERT_TRUE(out);
    const QRectF whole(0, 0, expected.width(), expected.height());
    const QImage ours = CIContext().render(out, whole).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    ASSERT_EQ(ours.size(), expected.size());

    const std::vector<bool> a = alphaEdges(input), b = alphaEdges(background);
    double sum[4] = {};
    std::size_t compared = 0;
    for (int y = 0; y < expected.height(); ++y) {
        const uchar* e = expected.constScanLine(y);
        const uchar* o = ours.constScanLine(y);
        for (int x = 0; x < expected.width(); ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(expected.width()) + std::size_t(x);
            if (a[i] || b[i])
                continue;
            for (int c = 0; c < 4; ++c)
                sum[c] += std::abs(int(e[4 * x + c]) - int(o[4 * x + c]));
            ++compared;
        }
    }
    ASSERT_GT(compared, std::size_t(expected.width()) * std::size_t(expected.height()) / 2);
    for (int c = 0; c < 4; ++c)
        EXPECT_LE(sum[c] / double(compared), 1.0) << "channel " << c;
}

INSTANTIATE_TEST_SUITE_P(Compositing, PlatformExample,
                         ::testing::Values("CISourceInCompositing", "CISourceOverCompositing"));

} // namespace
