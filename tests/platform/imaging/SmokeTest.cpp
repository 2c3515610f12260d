/*
 * Looks up a compositing filter by name, gives it two constant colours and checks one pixel of the
 * render, so a single short test passes through the filter lookup, the image graph and the
 * renderer.
 */
#include "ImagingTestSupport.h"

#include "imaging/CIFilter.h"

#include <gtest/gtest.h>

using namespace imagingtest;

TEST(ImagingSmoke, SourceOverOfTwoConstantColours)
{
    auto f = CIFilter::filterWithName(QStringLiteral("CISourceOverCompositing"));
    ASSERT_TRUE(f);
    f->setValue(QStringLiteral("inputImage"), QVariant::fromValue(CIImage::imageWithColor(CIColor(1, 0, 0, 0.5))));
    f->setValue(QStringLiteral("inputBackgroundImage"), QVariant::fromValue(CIImage::imageWithColor(CIColor(0, 0, 1, 0.6))));
    const CIImagePtr out = f->outputImage();
    ASSERT_TRUE(out);
    const FloatRender r = renderRaw(out, QRect(0, 0, 2, 2));
    const CIPixel p = r.at(1, 1);
    // Premultiplied source-over: red 1 * 0.5 = 0.5, blue 0.6 * (1 - 0.5) = 0.3, alpha 0.5 + 0.3 =
    // 0.8.
    EXPECT_FLOAT_EQ(p.r, 0.5f);
    EXPECT_FLOAT_EQ(p.g, 0.0f);
    EXPECT_NEAR(p.b, 0.3f, 1e-6);
    EXPECT_NEAR(p.a, 0.8f, 1e-6);
}
