/*
 * Checks the geometry that picture views, scrollers and frames rely on, as pure functions of
 * sizes, zoom and offsets. Picture and view coordinates have y upwards, widget coordinates have it
 * downwards, and the mapping converts between the three. The scrolling tests cover the content
 * area, frame and bounds, centring and panning, where a part from 0 to 1 says how far the picture
 * is scrolled. The frame tests cover the inset and the drop shadow.
 */
#include "FrameGeometry.h"
#include "ScrollGeometry.h"
#include "ViewCoordinates.h"

#include <gtest/gtest.h>

namespace {

using namespace ScrollGeometry;

TEST(PictureViewMapping, PictureCornersLandOnTheWidgetsFlippedCorners)
{
    // A 40 × 30 picture at zoom 2 with its origin 10 points right and 5 up, in a 100-high view.
    const PictureViewMapping m(2, QPointF(10, 5), 100);
    // The widget y is the view height minus the view y: 100 − (5 + 2 · 0) = 95 here, and 100 − (5
    // + 2 · 30) = 35 for the upper corner.
    EXPECT_EQ(m.toWidget(QPointF(0, 0)), QPointF(10, 95)); // lower-left: near the bottom
    EXPECT_EQ(m.toWidget(QPointF(40, 30)), QPointF(90, 35)); // upper-right: higher up
    EXPECT_EQ(m.toWidget(QRectF(0, 0, 40, 30)), QRectF(10, 35, 80, 60));
    // View points are scaled and shifted but not flipped: 5 + 2 · 30 = 65.
    EXPECT_EQ(m.toView(QPointF(40, 30)), QPointF(90, 65));
    // The last point lies outside the picture, so this also shows that the mapping does not clamp.
    for (const QPointF p : { QPointF(0, 0), QPointF(3.25, 7.5), QPointF(-4, 61) }) {
        EXPECT_EQ(m.toPicture(m.toWidget(p)), p);
        EXPECT_EQ(m.viewToPicture(m.toView(p)), p);
    }
    // A painter under the transform draws where toWidget says.
    EXPECT_EQ(m.transform().map(QPointF(3, 4)), m.toWidget(QPointF(3, 4)));
    EXPECT_EQ(m.toPicture(QRectF(10, 35, 80, 60)), QRectF(0, 0, 40, 30));
}

TEST(PictureViewMapping, FlipsRectanglesWithinAContainer)
{
    // The flipped y is that of the opposite edge: 100 − (2 + 20) = 78. Flipping twice gives the
    // rectangle back.
    EXPECT_EQ(flippedRect(QRectF(1, 2, 10, 20), 100), QRectF(1, 78, 10, 20));
    EXPECT_EQ(flippedRect(flippedRect(QRectF(1, 2, 10, 20), 100), 100), QRectF(1, 2, 10, 20));
    EXPECT_EQ(flippedPoint(QPointF(3, 10), 50), QPointF(3, 40));
    EXPECT_EQ(PictureViewMapping(0, QPointF(), 10).scale(), 1.0); // no division by a zero zoom
}

TEST(ScrollGeometry, ContentAreaLosesScrollersAndBorder)
{
    // The border counts on both sides: 500 − 15 − 2 · 1 = 483. The first flag costs height and the
    // second width, as the next case shows. Results below zero become 0.
    EXPECT_EQ(contentSizeForFrameSize(QSizeF(500, 400), true, true, 1, 15), QSizeF(483, 383));
    EXPECT_EQ(contentSizeForFrameSize(QSizeF(500, 400), false, true, 1, 15), QSizeF(483, 398));
    EXPECT_EQ(contentSizeForFrameSize(QSizeF(500, 400), false, false, 0, 15), QSizeF(500, 400));
    EXPECT_EQ(contentSizeForFrameSize(QSizeF(10, 10), true, true, 1, 15), QSizeF(0, 0));
}

TEST(ScrollGeometry, TwoDFrameIsTheZoomedPictureButAtLeastTheContent)
{
    const FrameAndBounds small = frameAndBounds(QSizeF(100, 50), 2, QSizeF(300, 80));
    // The larger length is taken for each axis: 200 against 300 gives 300, 100 against 80 gives
    // 100. Bounds are the frame divided by the zoom, 300 / 2 = 150.
    EXPECT_EQ(small.frame, QSizeF(300, 100));
    EXPECT_EQ(small.bounds, QSizeF(150, 50)); // bounds stay picture units
    const FrameAndBounds large = frameAndBounds(QSizeF(100, 50), 4, QSizeF(300, 80));
    EXPECT_EQ(large.frame, QSizeF(400, 200));
    EXPECT_EQ(large.bounds, QSizeF(100, 50));
}

TEST(ScrollGeometry, CentringDependsOnlyOnSizes)
{
    // Half the room left over on each axis, in zoomed points: (300 − 2 · 100) / 2 = 50 and (100 −
    // 2 · 50) / 2 = 0.
    EXPECT_EQ(centringOffset(QSizeF(300, 100), QSizeF(100, 50), 2), QPointF(50, 0));
    EXPECT_EQ(centringOffset(QSizeF(400, 200), QSizeF(100, 50), 4), QPointF(0, 0));
    EXPECT_EQ(centringOffset(QSizeF(300, 300), QSizeF(100, 50), 1), QPointF(100, 125));
}

TEST(ScrollGeometry, PanOriginFollowsTheParts)
{
    const QSizeF view(200, 100), picture(100, 100);
    // The origin is (view − zoomed picture) · part, so a larger picture gets a negative one: (200
    // − 400) · 1 = −200 in the last case.
    EXPECT_EQ(panOrigin(view, picture, 1, QPointF(0.5, 0.5)), QPointF(50, 0));
    EXPECT_EQ(panOrigin(view, picture, 2, QPointF(0, 0)), QPointF(0, 0)); // left and bottom edges
    EXPECT_EQ(panOrigin(view, picture, 2, QPointF(1, 1)), QPointF(0, -100)); // top edge at the top
    EXPECT_EQ(panOrigin(view, picture, 4, QPointF(1, 0)), QPointF(-200, 0)); // right edges meet
}

TEST(ScrollGeometry, CentringSetsHalfOnlyWhereThePictureIsSmaller)
{
    const QSizeF view(200, 100), picture(100, 100);
    // The picture is 100 high in a view 100 high; equal is not smaller, so the vertical part 0.2
    // stays.
    EXPECT_EQ(centredParts(view, picture, 1, QPointF(0.1, 0.2)), QPointF(0.5, 0.2));
    EXPECT_EQ(centredParts(view, picture, 0.5, QPointF(0.1, 0.2)), QPointF(0.5, 0.5));
    EXPECT_EQ(centredParts(view, picture, 3, QPointF(0.1, 0.2)), QPointF(0.1, 0.2));
}

TEST(ScrollGeometry, ScrollersAreUsableOnlyForLargerPictures)
{
    // The last value is the visible share, 200 / 400 = 0.5. A picture that just fits needs no
    // scroller.
    EXPECT_EQ(scrollerState(400, 0.3, 200), (ScrollerState { true, 0.3, 0.5 }));
    EXPECT_FALSE(scrollerState(200, 0.3, 200).enabled);
    EXPECT_FALSE(scrollerState(0, 0.3, 0).enabled);
}

TEST(ScrollGeometry, ScrollerPartsStepAndClamp)
{
    // A page moves the part by 0.1 and a line by 0.03; a hit on the knob leaves it alone.
    EXPECT_DOUBLE_EQ(partAfterHit(0.5, ScrollerPart::incrementPage), 0.6);
    EXPECT_DOUBLE_EQ(partAfterHit(0.5, ScrollerPart::decrementPage), 0.4);
    EXPECT_DOUBLE_EQ(partAfterHit(0.5, ScrollerPart::incrementLine), 0.53);
    EXPECT_DOUBLE_EQ(partAfterHit(0.5, ScrollerPart::decrementLine), 0.47);
    EXPECT_DOUBLE_EQ(partAfterHit(0.5, ScrollerPart::knob), 0.5);
    EXPECT_EQ(clampPart(1.2), 1.0);
    EXPECT_EQ(clampPart(-0.1), 0.0);
}

// The shadow rectangle grows by d on each side and is then shifted: x = 10 − 1.5 + 1 = 9.5, y = 20
// − 1.25 · 1.5 = 18.125, and the size gains 2 · 1.5 = 3.
TEST(FrameGeometry, InsetShadowAndOffset)
{
    // A quarter of each length times the inset goes from each side: 0.25 · 100 · 0.2 = 5 and 0.25
    // · 50 · 0.2 = 2.5.
    EXPECT_EQ(FrameGeometry::insetFrameRect(QRectF(0, 0, 100, 50), 0.2), QRectF(5, 2.5, 90, 45));
    EXPECT_EQ(FrameGeometry::insetFrameRect(QRectF(), 0.2), QRectF());
    // d = (100 + 50) · 0.5 · 0.02 = 1.5
    EXPECT_EQ(FrameGeometry::dropShadowRect(QRectF(10, 20, 100, 50), 1), QRectF(9.5, 18.125, 103, 53));
    EXPECT_DOUBLE_EQ(FrameGeometry::shadowSidewaysOffset(QSizeF(960, 680)), 1.0);
    EXPECT_DOUBLE_EQ(FrameGeometry::shadowSidewaysOffset(QSizeF(1920, 1360)), 2.0);
    EXPECT_DOUBLE_EQ(FrameGeometry::shadowSidewaysOffset(QSizeF(1920, 680)), 1.0); // the smaller ratio
    // The last two flags must both be true. The second matters when the first is true, and must
    // then be true as well.
    EXPECT_TRUE(FrameGeometry::castsDropShadow(false, false, true, true));
    EXPECT_TRUE(FrameGeometry::castsDropShadow(true, true, true, true));
    EXPECT_FALSE(FrameGeometry::castsDropShadow(true, false, true, true)); // a bitmap border
    EXPECT_FALSE(FrameGeometry::castsDropShadow(false, false, false, true));
    EXPECT_FALSE(FrameGeometry::castsDropShadow(false, false, true, false));
}

} // namespace
