// The transitions at time 0 (the source), time 1 (the target) and between, on small
// pictures whose values are known, and their extents.
#include "FilterTestSupport.h"
#include "PixelTestSupport.h"

#include <gtest/gtest.h>

namespace {

using filtertest::filter;
using filtertest::image;
using filtertest::renderRaw;
using pixeltest::near;

const CIPixel kSource{0.8f, 0.4f, 0.2f, 1.0f};
const CIPixel kTarget{0.1f, 0.2f, 0.3f, 0.5f};

CIImagePtr filled(int w, int h, const CIPixel& p)
{
    return filtertest::picture(w, h, std::vector<CIPixel>(std::size_t(w) * std::size_t(h), p));
}

TEST(Transition, DissolveMixesInLinearLightOverBothExtents)
{
    const CIImagePtr source = filled(4, 4, kSource);
    const CIImagePtr target = filled(6, 2, kTarget);
    for (double t : {0.0, 0.25, 1.0, -3.0, 7.0}) {
        SCOPED_TRACE(t);
        const CIImagePtr out =
            filter("CIDissolveTransition", {{"inputImage", image(source)}, {"inputTargetImage", image(target)}, {"inputTime", t}})
                ->outputImage();
        ASSERT_TRUE(out);
        EXPECT_EQ(out->extent(), QRectF(0, 0, 6, 4));
        const float k = float(std::clamp(t, 0.0, 1.0));
        const auto r = renderRaw(out, QRect(0, 0, 6, 4));
        EXPECT_TRUE(near(r.at(1, 1), kSource * (1 - k) + kTarget * k, 1e-6f));
        // Where only one picture lies, the other counts as clear.
        EXPECT_TRUE(near(r.at(5, 1), kTarget * k, 1e-6f));
        EXPECT_TRUE(near(r.at(1, 3), kSource * (1 - k), 1e-6f));
    }
}

} // namespace
