/*
 * Checks the conversion between affine matrices and a record of scale, angle, stretch, skew and
 * offset. The tests clear a record, split known matrices and rebuild them, send records through a
 * matrix and back, and feed in degenerate matrices, wrapped values and dictionaries. Computed
 * fields are mostly compared within 1e-12, because angles such as pi / 2 have no exact
 * floating-point form.
 */
#include "AffineTransformRecord.h"

#include "imaging/CIVector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double eps = 1e-12;

void expectRecordNear(const NormalAffineTransformParams& actual, const NormalAffineTransformParams& expected)
{
    EXPECT_NEAR(actual.scale, expected.scale, eps);
    EXPECT_NEAR(actual.angle, expected.angle, eps);
    EXPECT_NEAR(actual.stretch, expected.stretch, eps);
    EXPECT_NEAR(actual.skew, expected.skew, eps);
    EXPECT_NEAR(actual.tx, expected.tx, eps);
    EXPECT_NEAR(actual.ty, expected.ty, eps);
}

bool allFinite(const NormalAffineTransformParams& p)
{
    return std::isfinite(p.scale) && std::isfinite(p.angle) && std::isfinite(p.stretch)
        && std::isfinite(p.skew) && std::isfinite(p.tx) && std::isfinite(p.ty);
}

TEST(AffineTransformRecord, ClearedRecordIsTheIdentity)
{
    // No field starts at its cleared value, so one that the clearing left out would show.
    NormalAffineTransformParams p { 3, 1, 2, 0.5, 7, 8 };
    clearNormalAffineTransformParams(&p);
    EXPECT_EQ(p, NormalAffineTransformParams {});
    EXPECT_TRUE(affineTransformFromNormalAffineTransformParams(p).isIdentity());
    EXPECT_EQ(normalAffineTransformParamsFromAffineTransform(QTransform()), NormalAffineTransformParams {});
}

// Matrices given as (m11, m12, m21, m22, tX, tY) and the record they split into.
TEST(AffineTransformRecord, SplitsMatricesIntoEditingFields)
{
    struct Case {
        const char* what;
        QTransform matrix;
        NormalAffineTransformParams expected;
    };
    // In these cases the second row (m21, m22) sets scale and angle, and the first row is measured
    // against it. For (3, 0, 0, 2) the second row has length 2, so scale is 2 and stretch is 3 / 2
    // = 1.5. A mirror gives a negative stretch while scale stays positive, which is why the top to
    // bottom mirror also needs an angle of pi. Angles are not negative: a turn by -90 degrees
    // reads as 3 * pi / 2.
    const Case cases[] = {
        { "turn by -90 degrees", QTransform().rotateRadians(-M_PI / 2), { 1, 3 * M_PI / 2, 1, 0, 0, 0 } },
        { "quarter turn", QTransform(0, 1, -1, 0, 0, 0), { 1, M_PI / 2, 1, 0, 0, 0 } },
        { "half turn", QTransform(-1, 0, 0, -1, 0, 0), { 1, M_PI, 1, 0, 0, 0 } },
        { "three quarter turn, scaled", QTransform(0, -2, 2, 0, 5, 6), { 2, 3 * M_PI / 2, 1, 0, 5, 6 } },
        { "mirror left to right", QTransform(-1, 0, 0, 1, 0, 0), { 1, 0, -1, 0, 0, 0 } },
        { "mirror top to bottom", QTransform(1, 0, 0, -1, 0, 0), { 1, M_PI, -1, 0, 0, 0 } },
        { "mirror on the diagonal", QTransform(0, 1, 1, 0, 0, 0), { 1, 3 * M_PI / 2, -1, 0, 0, 0 } },
        { "plain scale and move", QTransform(3, 0, 0, 2, -1, 4), { 2, 0, 1.5, 0, -1, 4 } },
        { "shear", QTransform(1, 0.5, 0, 1, 0, 0), { 1, 0, 1, 0.5, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NormalAffineTransformParams p = normalAffineTransformParamsFromAffineTransform(c.matrix);
        expectRecordNear(p, c.expected);
        // ... and back to the same matrix.
        const QTransform back = affineTransformFromNormalAffineTransformParams(p);
        const AffineMatrixEntries a = affineMatrixEntries(back), e = affineMatrixEntries(c.matrix);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(a[i], e[i], eps) << "entry " << i;
    }
}

TEST(AffineTransformRecord, RecordsSurviveTheRoundTrip)
{
    expectRecordNear(normalAffineTransformParamsFromAffineTransform(
                         standard_fields_to_transform(2, M_PI / 2, 1.5, 0.25, 10, -4)),
        { 2, M_PI / 2, 1.5, 0.25, 10, -4 });

    // Every quarter of the circle, both signs of stretch and skew.
    for (double angle : { 0.0, 0.3, M_PI / 2, 2.0, M_PI, 4.0, 3 * M_PI / 2, 6.0 })
        for (double stretch : { 1.0, 0.5, -2.0 })
            for (double skew : { 0.0, 0.75, -1.5 }) {
                // Scale is non-zero and the angles stay from 0 to below 2 * pi, since other
                // records need not come back as themselves: -pi / 2 would return as 3 * pi / 2.
                // The 8 * 3 * 3 = 72 combinations also show that a negative stretch keeps its
                // angle and is not traded for half a turn.
                const NormalAffineTransformParams in { 0.8, angle, stretch, skew, 3, -7 };
                SCOPED_TRACE(testing::Message() << angle << " " << stretch << " " << skew);
                expectRecordNear(normalAffineTransformParamsFromAffineTransform(
                                     affineTransformFromNormalAffineTransformParams(in)),
                    in);
            }
}

TEST(AffineTransformRecord, DegenerateMatricesGiveFiniteFields)
{
    // These have a zero second row, only zeros, and a zero first row. In the first two the scale
    // is 0, so a plain division by it would give infinities or NaN.
    for (const QTransform& m :
        { QTransform(1, 0, 0, 0, 2, 3), QTransform(0, 0, 0, 0, 0, 0), QTransform(0, 0, 0, 1, 0, 0) }) {
        const NormalAffineTransformParams p = normalAffineTransformParamsFromAffineTransform(m);
        EXPECT_TRUE(allFinite(p));
    }
    const NormalAffineTransformParams p
        = normalAffineTransformParamsFromAffineTransform(QTransform(1, 0, 0, 0, 2, 3));
    // With scale 0 the shape cannot be recovered, so stretch and skew fall back to 1 and 0, while
    // the offset is kept.
    EXPECT_EQ(p.scale, 0);
    EXPECT_EQ(p.stretch, 1);
    EXPECT_EQ(p.skew, 0);
    EXPECT_EQ(p.tx, 2);
    EXPECT_EQ(p.ty, 3);

    // Null outputs are skipped.
    double scale = 0;
    transform_to_standard_fields(
        QTransform(0, 1, -1, 0, 0, 0), &scale, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NEAR(scale, 1, eps);
}

TEST(AffineTransformRecord, SplitsTransformValuesAndVectors)
{
    // None of the results below is -1, so an output that was not written would show.
    double scale = -1, angle = -1, stretch = -1, skew = -1, tx = -1, ty = -1;
    transform_to_standard_fields(QVariant::fromValue(CIVector{0, 2, -2, 0, 3, 4}), &scale, &angle, &stretch, &skew,
                                 &tx, &ty);
    expectRecordNear({scale, angle, stretch, skew, tx, ty}, {2, M_PI / 2, 1, 0, 3, 4});
    transform_to_standard_fields(QVariant::fromValue(QTransform(1, 0, 0, 1, 5, 6)), &scale, &angle, &stretch, &skew,
                                 &tx, &ty);
    expectRecordNear({scale, angle, stretch, skew, tx, ty}, {1, 0, 1, 0, 5, 6});
    // A short vector reads its missing entries as 0; anything else splits as zeros.
    transform_to_standard_fields(QVariant::fromValue(CIVector{2, 0, 0, 2}), &scale, &angle, &stretch, &skew, &tx, &ty);
    expectRecordNear({scale, angle, stretch, skew, tx, ty}, {2, 0, 1, 0, 0, 0});
    // An invalid value acts like the all-zero matrix, so stretch is 1 here too.
    transform_to_standard_fields(QVariant(), &scale, &angle, &stretch, &skew, &tx, &ty);
    expectRecordNear({scale, angle, stretch, skew, tx, ty}, {0, 0, 1, 0, 0, 0});
}

TEST(AffineTransformRecord, DictionaryFillsOnlyTheKeysItHolds)
{
    NormalAffineTransformParams p { 2, 1, 3, 0.5, 4, 5 };
    // The text -8 converts to a number and is taken; a QSizeF does not convert, so ty keeps its 5;
    // the unknown key is ignored.
    normalAffineTransformParamsFromDict(&p,
        { { "angle", 0.25 }, { "tx", QStringLiteral("-8") }, { "ty", QVariant::fromValue(QSizeF(1, 1)) },
            { "other", 9 } });
    EXPECT_EQ(p, (NormalAffineTransformParams { 2, 0.25, 3, 0.5, -8, 5 }));
    normalAffineTransformParamsFromDict(&p, {});
    EXPECT_EQ(p, (NormalAffineTransformParams { 2, 0.25, 3, 0.5, -8, 5 }));
    // A null record has to be accepted; getting past this call is the whole check.
    normalAffineTransformParamsFromDict(nullptr, { { "scale", 1 } });
}

} // namespace
