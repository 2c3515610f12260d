// The window's frame geometry: margins by side as the frame is turned and mirrored, the
// opening, the picture's scale and place inside it, and the mask transform state.
#include "BorderGeometry.h"

#include "BitmapDrawing.h"

#include <gtest/gtest.h>

using namespace BorderGeometry;

namespace {

// A 1000 × 800 frame whose opening runs from 100 to 900 across and from 50 to 700 down.
const std::array<double, 4> edges = { 100, 900, 50, 700 };

void expectMargins(const BorderMargins& actual, const BorderMargins& expected)
{
    EXPECT_DOUBLE_EQ(actual.left, expected.left);
    EXPECT_DOUBLE_EQ(actual.right, expected.right);
    EXPECT_DOUBLE_EQ(actual.top, expected.top);
    EXPECT_DOUBLE_EQ(actual.bottom, expected.bottom);
}

TEST(FrameGeometry, MarginsFollowTheFrameThroughTurnsAndMirrors)
{
    MarginKinds kinds;
    const std::array<double, 4> list = marginList(QSizeF(1000, 800), kinds.left, true, edges);
    expectMargins(permutedMargins(list, kinds, 1.0), { 100, 100, 50, 100 });
    expectMargins(permutedMargins(list, kinds, 1.125), { 112.5, 112.5, 56.25, 112.5 });
    kinds.rotateRight();
    expectMargins(permutedMargins(list, kinds, 1.0), { 100, 50, 100, 100 });
    // A quarter-turned picture (800 × 1000) is measured with its sides swapped back.
    EXPECT_EQ(marginList(QSizeF(800, 1000), kinds.left, true, edges), list);

    // A mirrored or half-turned picture keeps its width where it was.
    MarginKinds mirrored;
    mirrored.flipHorizontal();
    EXPECT_EQ(mirrored.left, 1);
    EXPECT_EQ(marginList(QSizeF(1000, 800), mirrored.left, true, edges), list);
    expectMargins(permutedMargins(list, mirrored, 1.0), { 100, 100, 50, 100 });

    // A paintable frame stretches its horizontal and vertical values; without a margins
    // entry only the widths on the left and top count.
    EXPECT_EQ(marginList(QSizeF(2000, 1600), 0, true, edges, QSizeF(2, 2)),
        (std::array<double, 4> { 200, 200, 100, 200 }));
    EXPECT_EQ(
        marginList(QSizeF(1000, 800), 0, false, { 0, 0, 0, 0 }), (std::array<double, 4> { 0, 0, 0, 0 }));
}

TEST(FrameGeometry, TurnsAndMirrorsOfTheKindsFormAGroup)
{
    MarginKinds kinds;
    for (int turn = 1; turn <= 4; ++turn) {
        kinds.rotateRight();
        EXPECT_EQ(kinds.isNormal(), turn == 4) << turn;
    }
    for (int turn = 1; turn <= 4; ++turn)
        kinds.rotateLeft();
    EXPECT_EQ(kinds, MarginKinds());
    kinds.flipHorizontal();
    kinds.flipVertical();
    EXPECT_FALSE(kinds.isNormal());
    kinds.flipVertical();
    kinds.flipHorizontal();
    EXPECT_TRUE(kinds.isNormal());
}

TEST(FrameGeometry, OpeningScaleAndPlaceOfThePicture)
{
    // A 1200 × 900 picture under the 1000 × 800 frame.
    const QSizeF picture(1200, 900);
    const QRectF fit = getFitRect(QSizeF(1000, 800), picture);
    EXPECT_EQ(fit, QRectF(37.5, 0, 1125, 900));
    const BorderMargins margins = permutedMargins(marginList(QSizeF(1000, 800), 0, true, edges), {}, 1.125);
    const QRectF limit = limitRect(fit, margins, 1.0);
    EXPECT_EQ(limit, QRectF(149, 111, 902, 734));
    const double n = normalMagnifyFactor(picture, limit, 1.0);
    EXPECT_NEAR(n, 0.81555, 1e-9);
    // At zoom 2 a screen pixel is half a point.
    const QRectF zoomed = limitRect(fit, margins, 0.5);
    EXPECT_EQ(zoomed, QRectF(149.5, 111.5, 901, 733));
    EXPECT_NEAR(normalMagnifyFactor(picture, zoomed, 1.0), 0.8144, 1e-9);
    // The user's magnification adds on; a picture that fits at 1.0 keeps it exactly.
    EXPECT_NEAR(normalMagnifyFactor(picture, limit, 1.5), 1.31555, 1e-9);
    EXPECT_EQ(normalMagnifyFactor(QSizeF(800, 600), limit, 1.25), 1.25);
    EXPECT_EQ(normalMagnifyFactor(picture, QRectF(0, 0, 1, 1), 1.25), 1.25);

    const QPointF centred = centredOrigin(picture, limit, n);
    EXPECT_NEAR(centred.x(), 110.67, 1e-6);
    EXPECT_NEAR(centred.y(), 111.0025, 1e-6);
    const std::pair<QPointF, QPointF> clamps[] = {
        { QPointF(0, 0), QPointF(71.34, 109.755) },
        { QPointF(200, 50), QPointF(149, 109.755) },
        { QPointF(500, 500), QPointF(149, 111) },
    };
    for (const auto& [wanted, clamped] : clamps) {
        const QPointF origin = limitedOrigin(wanted, picture, fit, margins, limit, n);
        EXPECT_NEAR(origin.x(), clamped.x(), 1e-6) << wanted.x();
        EXPECT_NEAR(origin.y(), clamped.y(), 1e-6) << wanted.x();
    }

    // Magnifying scales the origin about the picture's centre; the same factor keeps it.
    EXPECT_EQ(magnifiedOrigin(QPointF(110, 100), picture, n, n), QPointF(110, 100));
    const QPointF doubled = magnifiedOrigin(QPointF(100, 50), picture, 1.0, 2.0);
    EXPECT_EQ(doubled, QPointF(100 - 500, 50 - 400));
}

TEST(FrameGeometry, MaskTransformState)
{
    const struct {
        int state;
        bool clockwise;
        int turned;
    } turns[] = { { 0, true, 4 }, { 12, true, 0 }, { 0, false, 12 }, { 5, true, 9 }, { 7, false, 3 } };
    for (const auto& t : turns)
        EXPECT_EQ(rotatedMaskState(t.state, t.clockwise), t.turned) << t.state;
    EXPECT_EQ(flippedMaskState(0, true), 1);
    EXPECT_EQ(flippedMaskState(1, true), 0);
    EXPECT_EQ(flippedMaskState(4, false), 6);
    EXPECT_EQ(flippedMaskState(6, false), 4);
}

} // namespace
