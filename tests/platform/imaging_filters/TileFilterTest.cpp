// The tile filters: each fold's symmetries (a point and its mirrored, turned or shifted
// partner fold to the same source point), where chosen pixels read, the kaleidoscopes'
// turns and fading, the perspective tile's periods, and finite against infinite extents.
#include "WarpTestSupport.h"

#include "imaging/filters/TileMath.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <random>

namespace {

using namespace imaging::tiles;
using filtertest::filter;
using filtertest::image;
using warptest::readsAt;
using warptest::sourceAt;
using warptest::vec;

constexpr double kPi = std::numbers::pi;

// Turns v counter-clockwise about the origin, with y pointing up: turn({1, 0}, 90) gives {0, 1} up
// to rounding.
Vec turn(Vec v, double degrees)
{
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The mirror image of v in the line through the origin at the given angle.
Vec mirrored(Vec v, double degrees)
{
    const double a = degrees * kPi / 180;
    // The angle is that of the mirror line, not of a turn: at 0 degrees y changes sign, and at 45
    // degrees x and y swap. The line goes to mirror() as the cosine and sine of its direction.
    return mirror(v, std::cos(a), std::sin(a));
}

Vec shifted(Vec v, Vec by)
{
    return {v.x + by.x, v.y + by.y};
}

// A map that takes a point to a partner the fold may not tell apart from it. The text serves only
// the failure message.
struct Symmetry {
    const char* what;
    std::function<Vec(Vec)> apply;
};

// A fold under test with the symmetries it must absorb: for each of them, fold(apply(q)) has to
// equal fold(q).
struct FoldCase {
    const char* name;
    std::function<Vec(Vec)> fold;
    std::vector<Symmetry> symmetries;
    // Switches the check that folding twice gives the same as folding once, which holds only when
    // the fold's results lie in the cell it leaves unmoved.
    bool intoItsOwnCell = true; // false where the cell is sheared into the lattice's cells
};

// Checks the folds as plain functions, without filters or pictures, in units of the cell. It says
// which points share a source point but not which point that is; HexagonalFoldsReadTheirTriangle
// and ChosenPixelsReadTheirCell pin that for chosen points.
TEST(TileFolds, APointAndItsPartnersFoldToTheSameSourcePoint)
{
    const double a = 1.1; // an acute angle that is not a right angle
    // The lattice has edges of length 1, e1 along x and e2 at the angle a. The fold and e1 and e2
    // must be built from the same angle, or the periods below would not be those of the fold.
    const SkewFold skew{{std::cos(a), 1.0 / std::sin(a)}, std::sin(a)};
    const Vec e1{1, 0}, e2{std::cos(a), std::sin(a)};
    auto skewMirror = [&](Vec q, bool acrossU) {
        double u, v;
        // Flips one of the two lattice coordinates and joins them again, so the mirror is
        // expressed in the fold's own skewed coordinates. mirrored() would not do here, since it
        // works at right angles to its line.
        skew.skew.split(q, u, v);
        return acrossU ? skew.skew.join(-u, v, skew.sinA) : skew.skew.join(u, -v, skew.sinA);
    };
    // Two periods of a hexagonal lattice, both of length sqrt(3) (1.5^2 + 0.75 = 3) and 60 degrees
    // apart, at 30 and 90 degrees.
    const Vec hexA{1.5, kSqrt3 / 2}, hexB{0, kSqrt3};
    // Reflecting folds have a period of 2 because one step lands in a mirrored neighbour and only
    // the second in an equal cell. The glide entry covers its period along x too: applied twice,
    // (x + 1, -y) becomes (x + 2, y). Many lambdas hold references to the locals above, so those
    // must outlive this table.
    const FoldCase cases[] = {
        {"eightfold", eightfoldFold,
         {{"90 degrees", [](Vec q) { return turn(q, 90); }},
          {"mirror at 0", [](Vec q) { return mirrored(q, 0); }},
          {"mirror at 45", [](Vec q) { return mirrored(q, 45); }},
          {"period 2 along x", [](Vec q) { return shifted(q, {2, 0}); }},
          {"period 2 along y", [](Vec q) { return shifted(q, {0, 2}); }}}},
        {"fourfold reflected", [&](Vec q) { return fourfoldReflectedFold(skew, q); },
         {{"mirror across u", [&](Vec q) { return skewMirror(q, true); }},
          {"mirror across v", [&](Vec q) { return skewMirror(q, false); }},
          {"period 2 e1", [&](Vec q) { return shifted(q, {2 * e1.x, 2 * e1.y}); }},
          {"period 2 e2", [&](Vec q) { return shifted(q, {2 * e2.x, 2 * e2.y}); }}}},
        {"fourfold translated", [&](Vec q) { return fourfoldTranslatedFold(skew, q); },
         {{"period e1", [&](Vec q) { return shifted(q, e1); }}, {"period e2", [&](Vec q) { return shifted(q, e2); }}}},
        {"parallelogram", [&](Vec q) { return parallelogramFold(skew, q); },
         {{"mirror across u", [&](Vec q) { return skewMirror(q, true); }},
          {"period 2 e2", [&](Vec q) { return shifted(q, {2 * e2.x, 2 * e2.y}); }}},
         false},
        {"fourfold rotated", fourfoldRotatedFold,
         {{"90 degrees", [](Vec q) { return turn(q, 90); }},
          {"period 2", [](Vec q) { return shifted(q, {2, 0}); }}}},
        {"glide", glideFold,
         {{"glide", [](Vec q) { return Vec{q.x + 1, -q.y}; }},
          {"period 1 across", [](Vec q) { return shifted(q, {0, 1}); }}}},
        {"triangle", triangleTileFold,
         {{"half turn about (1/2, 0)", [](Vec q) { return Vec{1 - q.x, -q.y}; }},
          {"period e1", [](Vec q) { return shifted(q, {1, 0}); }},
          {"period at 60", [](Vec q) { return shifted(q, {0.5, kSqrt3 / 2}); }}}},
        {"sixfold reflected", sixfoldReflectedFold,
         {{"120 degrees", [](Vec q) { return turn(q, 120); }},
          {"mirror at 0", [](Vec q) { return mirrored(q, 0); }},
          {"mirror at 60", [](Vec q) { return mirrored(q, 60); }},
          {"hex period", [&](Vec q) { return shifted(q, hexA); }},
          {"hex period 2", [&](Vec q) { return shifted(q, hexB); }}}},
        {"sixfold rotated", sixfoldRotatedFold,
         {{"60 degrees", [](Vec q) { return turn(q, 60); }},
          {"hex period", [&](Vec q) { return shifted(q, hexA); }}}},
        {"twelvefold", twelvefoldFold,
         {{"60 degrees", [](Vec q) { return turn(q, 60); }},
          {"mirror at 0", [](Vec q) { return mirrored(q, 0); }},
          {"mirror at 30", [](Vec q) { return mirrored(q, 30); }},
          {"hex period", [&](Vec q) { return shifted(q, hexB); }}}},
    };
    // The fixed seed repeats the same points on every run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(7);
    // The range spans several cells on both sides of the origin, so negative coordinates, where
    // rounding down and truncating differ, are folded as well.
    std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 400; ++i) {
            const Vec q{coordinate(random), coordinate(random)};
            const Vec f = c.fold(q);
            // A point already folded must stay where it is. This catches a fold that respects its
            // symmetries but returns points outside its base cell.
            if (c.intoItsOwnCell) {
                EXPECT_LT(std::hypot(c.fold(f).x - f.x, c.fold(f).y - f.y), 1e-9) << "the cell folds onto itself";
            }
            for (const Symmetry& s : c.symmetries) {
                // The partner's coordinates carry rounding of their own, hence the looser bound.
                // Folds that only shift jump at their cell borders, so a point within rounding of
                // a border could fold to opposite sides.
                const Vec g = c.fold(s.apply(q));
                EXPECT_LT(std::hypot(g.x - f.x, g.y - f.y), 1e-7) << s.what << " at (" << q.x << ", " << q.y << ")";
            }
        }
    }
}

// Pins the representative each fold picks. The radius 0.5 is below sqrt(3) / 2, the distance from
// the centre to the side of the hexagonal cell, so no lattice shift takes part and only the angle
// changes.
TEST(TileFolds, HexagonalFoldsReadTheirTriangle)
{
    // Half a width from the centre at 80 and 100 degrees.
    auto at = [](double degrees) { return turn({0.5, 0}, degrees); };
    auto expectNear = [](Vec got, Vec want) {
        EXPECT_NEAR(got.x, want.x, 1e-9);
        EXPECT_NEAR(got.y, want.y, 1e-9);
    };
    // The mirror at 60 degrees takes an angle t to 120 - t: 80 becomes 40 and 100 becomes 20, both
    // within 0 to 60 degrees.
    expectNear(sixfoldReflectedFold(at(80)), at(40));
    expectNear(sixfoldReflectedFold(at(100)), at(20));
    // Without mirrors, only a turn by 60 degrees is left: 80 becomes 20 and 100 becomes 40, the
    // reverse of the reflected fold.
    expectNear(sixfoldRotatedFold(at(80)), at(20));
    expectNear(sixfoldRotatedFold(at(100)), at(40));
    // Here the base wedge is only 0 to 30 degrees. 80 turns to 20, while 100 turns to 40 and is
    // then mirrored at 30 degrees to 20, so both points read the same place.
    expectNear(twelvefoldFold(at(80)), at(20));
    expectNear(twelvefoldFold(at(100)), at(20));
}

TEST(TileFolds, TheKaleidoscopesTurnTableAgreesWithItsAngles)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-300.0, 300.0);
    // Includes a count that is not whole, where the wedges do not close evenly around the circle;
    // both paths must still agree there.
    for (double count : {1.0, 3.0, 6.0, 6.5, 64.0}) {
        SCOPED_TRACE(count);
        const KaleidoscopeParams table(10, 20, 0.7, count);
        KaleidoscopeParams angles = table;
        angles.sectors = 0; // the path that counts beyond the table take
        // Without a filled table both calls would take the path by angles, and the comparison
        // would pass without testing anything.
        ASSERT_GT(table.sectors, 0);
        for (int i = 0; i < 500; ++i) {
            const double x = coordinate(random), y = coordinate(random);
            const CIWarpPosition a = kaleidoscopeSource(table, x, y), b = kaleidoscopeSource(angles, x, y);
            EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 1e-6) << "(" << x << ", " << y << ")";
        }
    }
}

// x and y are the output pixel's indices; sx and sy are the position it must read in the picture.
// Positions count pixel centres at one half, so pixel 169 lies at 169.5.
struct PixelCase {
    const char* filter;
    QVariantMap inputs;
    int x, y;
    double sx, sy;
};

TEST(TileFilters, ChosenPixelsReadTheirCell)
{
    const CIImagePtr picture = warptest::positionPicture(400, 400);
    // Cases without inputs rest on the filters' default centre, width and angle, so changing a
    // default changes these numbers. With the centre at (150, 150), eightfold pixel (169, 189) has
    // the offset (19.5, 39.5), which the diagonal mirror swaps to give (189.5, 169.5). In the op
    // tile, x = 200.5 lies 14.5 left of the cell centre at 150 + 65, and that offset is scaled by
    // 2.8.
    const PixelCase cases[] = {
        {"CIEightfoldReflectedTile", {}, 169, 189, 189.5, 169.5},
        {"CIEightfoldReflectedTile", {}, 200, 170, 200.5, 170.5}, // inside the cell
        {"CIFourfoldReflectedTile", {}, 259, 150, 240.5, 150.5},
        {"CIFourfoldReflectedTile", {}, 180, 220, 180.5, 220.5},
        {"CIFourfoldRotatedTile", {}, 100, 170, 170.5, 199.5},
        {"CIFourfoldTranslatedTile", {}, 275, 175, 175.5, 175.5},
        {"CIGlideReflectedTile", {}, 270, 180, 170.5, 219.5},
        {"CIOpTile", {}, 170, 150, 150 + 20.5 * 2.8, 150 + 0.5 * 2.8},
        {"CIOpTile", {}, 200, 150, 150 + 65 - 14.5 * 2.8, 150 + 0.5 * 2.8},
        {"CIParallelogramTile", {{"inputAcuteAngle", kPi / 3}}, 224, 192, 199.96261, 199.07477},
        {"CITriangleTile", {}, 229, 199, 220.5, 187.10254},
        {"CISixfoldReflectedTile", {}, 170, 160, 170.5, 160.5}, // inside the cell
        {"CITwelvefoldReflectedTile", {}, 170, 152, 170.5, 152.5},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.filter << " at (" << c.x << ", " << c.y << ")");
        QVariantMap inputs = c.inputs;
        inputs.insert(kCIInputImageKey, image(picture));
        const CIImagePtr out = filter(c.filter, inputs)->outputImage();
        EXPECT_TRUE(readsAt(sourceAt(out, c.x, c.y), c.sx, c.sy, 1e-3));
    }
}

TEST(TileFilters, PixelsAndTheirPartnersAreEqual)
{
    // The centre on a pixel centre, so that quarter turns and mirrors about it and shifts
    // by the period map pixels onto pixels.
    const CIImagePtr picture = warptest::positionPicture(400, 400);
    // Pixel 200 has its centre at 200.5, so the partners below can work on whole indices about
    // 200. The width 40 sets the shifts: 40 for the folds that repeat each cell, 80 for those that
    // reflect it.
    const QVariantMap at{{"inputCenter", vec(200.5, 200.5)}, {"inputWidth", 40.0}};
    struct Partner {
        const char* filter;
        std::function<QPoint(QPoint)> partner;
    };
    // The quarter turn written on indices: (210, 203) becomes (197, 210).
    auto quarterTurn = [](QPoint p) { return QPoint(200 - (p.y() - 200), 200 + (p.x() - 200)); };
    // The indices of mirrored pixels add up to 400: 230 and 170 have their centres 30 to either
    // side of 200.5.
    auto mirrorX = [](QPoint p) { return QPoint(400 - p.x(), p.y()); };
    // Swapping x and y is a mirror about the centre only because both centre coordinates are
    // equal.
    auto mirrorDiagonal = [](QPoint p) { return QPoint(p.y(), p.x()); };
    const Partner partners[] = {
        {"CIEightfoldReflectedTile", quarterTurn},
        {"CIEightfoldReflectedTile", mirrorDiagonal},
        {"CIEightfoldReflectedTile", [](QPoint p) { return p + QPoint(80, -160); }},
        {"CIFourfoldReflectedTile", mirrorX},
        {"CIFourfoldReflectedTile", [](QPoint p) { return p + QPoint(0, 80); }},
        {"CIFourfoldRotatedTile", quarterTurn},
        {"CIFourfoldTranslatedTile", [](QPoint p) { return p + QPoint(40, -120); }},
        {"CIGlideReflectedTile", [](QPoint p) { return QPoint(p.x() + 40, 400 - p.y()); }},
        {"CIParallelogramTile", mirrorX},
        {"CIKaleidoscope", mirrorX},
    };
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(120, 280);
    for (const Partner& c : partners) {
        SCOPED_TRACE(c.filter);
        QVariantMap inputs = at;
        inputs.insert(kCIInputImageKey, image(picture));
        if (QLatin1String(c.filter) == "CIKaleidoscope")
            inputs.insert("inputCount", 4.0);
        const CIImagePtr out = filter(c.filter, inputs)->outputImage();
        for (int i = 0; i < 40; ++i) {
            const QPoint p(coordinate(random), coordinate(random)), q = c.partner(p);
            // The remainder of a negative multiple is 0 too, so 160 is skipped as well as 240. A
            // seam pixel's centre lies exactly on a cell border, where rounding decides the side.
            if ((p.x() - 200) % 40 == 0 || (p.y() - 200) % 40 == 0)
                continue; // on a seam, where either side's value is right
            // The two pixels are compared with each other, not with a known position;
            // ChosenPixelsReadTheirCell checks the positions.
            const warptest::Sample a = sourceAt(out, p.x(), p.y()), b = sourceAt(out, q.x(), q.y());
            EXPECT_TRUE(readsAt(b, a.x, a.y, 1e-3)) << "(" << p.x() << ", " << p.y() << ") and (" << q.x() << ", "
                                                    << q.y() << ")";
        }
    }
}

TEST(TileFilters, TheKaleidoscopeTurnsItsWedgeAndEndsWhereTheWedgeDoes)
{
    const CIImagePtr picture = warptest::positionPicture(400, 400);
    const CIImagePtr out =
        filter("CIKaleidoscope", {{kCIInputImageKey, image(picture)}, {"inputCenter", vec(200.5, 200.5)}})
            ->outputImage();
    // Six turns of the wedge from 0 to 30 degrees: 45 degrees reads 15 degrees.
    const double r = 30 * std::sqrt(2.0);
    // Pixel (230, 230) lies 30 right and 30 up from the centre, at radius 42.43 and 45 degrees.
    // The mirror at 30 degrees takes that to 15 degrees at the same radius, so it reads about
    // (241.48, 211.48).
    EXPECT_TRUE(readsAt(sourceAt(out, 230, 230), 200.5 + r * std::cos(kPi / 12), 200.5 + r * std::sin(kPi / 12), 1e-3));
    EXPECT_TRUE(readsAt(sourceAt(out, 200, 200), 200.5, 200.5, 1e-4)) << "the centre is fixed";
    // The wedge meets the right edge (one pixel out for the bilinear fringe) at 200.5 and,
    // along 30 degrees, at 200.5 / cos 30: turned and mirrored, that bounds the output.
    const QRectF e = out->extent();
    // About 231.5, the length of the wedge along its 30-degree border. A copy of that border
    // points straight up and another straight down, so the output reaches beyond the picture
    // vertically, from about -31 to 432.
    const double far = 200.5 / std::cos(kPi / 6);
    EXPECT_NEAR(e.left(), 0.0, 1e-4);
    EXPECT_NEAR(e.right(), 401.0, 1e-4);
    EXPECT_NEAR(e.top(), 200.5 - far, 1e-4);
    EXPECT_NEAR(e.bottom(), 200.5 + far, 1e-4);
    // Pixel 429 lies 229 above the centre and reads along the 30-degree border at x = 200.5 + 229
    // * cos 30, about 398.8: still inside the picture and clear of the fringe at its edge.
    EXPECT_GT(sourceAt(out, 200, 200 + int(far) - 2).alpha, 0.999) << "the output reaches the extent";
}

TEST(TileFilters, TheTriangleKaleidoscopeMirrorsInTheEdgesAndFades)
{
    const CIImagePtr picture = warptest::positionPicture(400, 400);
    // Apex up, the bottom edge on the line y = 100.
    const double side = 120, inradius = side / (2 * kSqrt3);
    // inputPoint is the triangle's centre, one inradius (about 34.64) above the bottom edge.
    const QVariantMap inputs{{kCIInputImageKey, image(picture)}, {"inputPoint", vec(200.5, 100 + inradius)},
                             {"inputSize", side}, {"inputRotation", 0.0}};
    const CIImagePtr out = filter("CITriangleKaleidoscope", inputs)->outputImage();
    EXPECT_TRUE(CIRectIsInfinite(out->extent()));
    EXPECT_TRUE(readsAt(sourceAt(out, 200, 110), 200.5, 110.5, 1e-4)) << "inside the triangle";
    // The pixel's centre at y = 95.5 is 4.5 below the edge and mirrors to 104.5. Its alpha is the
    // default decay applied once.
    const warptest::Sample below = sourceAt(out, 200, 95);
    EXPECT_NEAR(below.alpha, 0.85, 1e-5) << "one edge crossed";
    EXPECT_NEAR(below.x, 200.5, 1e-3);
    EXPECT_NEAR(below.y, 104.5, 1e-3);
    QVariantMap clear = inputs;
    // A decay of 1 removes the fading, so the reflected position can be checked at full alpha.
    clear.insert("inputDecay", 1.0);
    const CIImagePtr plain = filter("CITriangleKaleidoscope", clear)->outputImage();
    EXPECT_TRUE(readsAt(sourceAt(plain, 200, 95), 200.5, 104.5, 1e-3));
    // Far away the fade has taken everything.
    EXPECT_EQ(sourceAt(out, 200, 100000).alpha, 0.0);
}

TEST(TileFilters, ThePerspectiveTileRepeatsThePictureThroughTheCorners)
{
    const CIImagePtr picture = warptest::positionPicture(100, 80);
    // With the quad equal to the picture's own rectangle the perspective drops out, leaving plain
    // repeats of 100 by 80 without mirroring: 250.5 - 200 = 50.5, and -349.5 + 400 = 50.5 with
    // -129.5 + 160 = 30.5.
    const QVariantMap square{{kCIInputImageKey, image(picture)}, {"inputBottomLeft", vec(0, 0)},
                             {"inputBottomRight", vec(100, 0)}, {"inputTopRight", vec(100, 80)},
                             {"inputTopLeft", vec(0, 80)}};
    const CIImagePtr out = filter("CIPerspectiveTile", square)->outputImage();
    EXPECT_TRUE(CIRectIsInfinite(out->extent()));
    EXPECT_TRUE(readsAt(sourceAt(out, 250, 30), 50.5, 30.5, 1e-4));
    EXPECT_TRUE(readsAt(sourceAt(out, -350, -130), 50.5, 30.5, 1e-4));
    // With the default corners the picture's centre lands where the quad's diagonals meet.
    const CIImagePtr large = warptest::positionPicture(300, 300);
    const CIImagePtr seen = filter("CIPerspectiveTile", {{kCIInputImageKey, image(large)}})->outputImage();
    // A perspective map keeps lines straight, so the picture's diagonals land on the quad's and
    // their crossings coincide. The crossing need not fall on a pixel centre, hence the wide
    // tolerance.
    EXPECT_TRUE(readsAt(sourceAt(seen, 353, 295), 150, 150, 1.5));
}

TEST(TileFilters, TilesAreInfiniteAndNarrowCellsShowNothing)
{
    const CIImagePtr picture = warptest::positionPicture(50, 50);
    // The tiles that take inputWidth. The kaleidoscopes and the perspective tile have their
    // extents checked in their own tests.
    for (const char* name : {"CIEightfoldReflectedTile", "CIFourfoldReflectedTile", "CIFourfoldRotatedTile",
                             "CIFourfoldTranslatedTile", "CIGlideReflectedTile", "CIOpTile", "CIParallelogramTile",
                             "CISixfoldReflectedTile", "CISixfoldRotatedTile", "CITriangleTile",
                             "CITwelvefoldReflectedTile"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(CIRectIsInfinite(filter(name, {{kCIInputImageKey, image(picture)}})->outputImage()->extent()));
        // A cell of width 0 has no pattern to repeat, so the filter must still return an image,
        // but one with an empty extent.
        const CIImagePtr narrow = filter(name, {{kCIInputImageKey, image(picture)}, {"inputWidth", 0.0}})->outputImage();
        EXPECT_TRUE(CIRectIsEmpty(narrow->extent()));
    }
}

} // namespace
