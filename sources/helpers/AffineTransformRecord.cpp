/*
 * Converts between a transform matrix and the scale, angle, stretch and skew a user edits. The
 * overload on six plain entries does the splitting; those for QTransform and QVariant gather the
 * entries and pass them on. standard_fields_to_transform is the reverse, so its formula and the
 * split have to change together.
 */
#include "AffineTransformRecord.h"

#include "imaging/CIVector.h"

#include <cmath>

AffineMatrixEntries affineMatrixEntries(const QTransform& t)
{
    // The perspective entries m13, m23 and m33 are left out, so a projective transform loses that
    // part here.
    return { t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy() };
}

void clearNormalAffineTransformParams(NormalAffineTransformParams* params)
{
    if (params)
        *params = NormalAffineTransformParams {};
}

void normalAffineTransformParamsFromDict(NormalAffineTransformParams* params, const QVariantMap& dict)
{
    if (!params)
        return;
    const auto copy = [&dict](const char* key, double& field) {
        const auto it = dict.constFind(QLatin1String(key));
        if (it == dict.constEnd())
            return;
        bool ok = false;
        const double value = it->toDouble(&ok);
        if (ok)
            field = value;
    };
    copy("scale", params->scale);
    copy("angle", params->angle);
    copy("stretch", params->stretch);
    copy("skew", params->skew);
    copy("tx", params->tx);
    copy("ty", params->ty);
}

NormalAffineTransformParams normalAffineTransformParamsFromAffineTransform(const QTransform& transform)
{
    NormalAffineTransformParams p;
    transform_to_standard_fields(transform, &p.scale, &p.angle, &p.stretch, &p.skew, &p.tx, &p.ty);
    return p;
}

void transform_to_standard_fields(const AffineMatrixEntries& m, double* scale, double* angle, double* stretch,
    double* skew, double* tx, double* ty)
{
    const double m11 = m[0], m12 = m[1], m21 = m[2], m22 = m[3];

    // The second row is scale · (−sin, cos), so its length is the scale and never negative; a
    // mirror shows up as a negative stretch. Entries (1, 0, 0, −1) split into scale 1, angle π and
    // stretch −1.
    const double s0 = std::hypot(m21, m22);
    double a = 0.0;
    if (!(m22 == 1.0 && m21 == 0.0)) {
        a = std::atan2(-m21, m22);
        if (a < 0.0)
            a += 2.0 * M_PI;
        // atan2 of a tiny negative value plus 2π rounds to 2π itself.
        // A negative zero (m21 = −0) reads as 0 as well.
        if (a >= 2.0 * M_PI || a == 0.0)
            a = 0.0;
    }
    const double c = std::cos(a), s = std::sin(a);

    // The first row is scale·stretch·(c − s·skew, s + c·skew). Projecting it onto the
    // rotated axes gives scale·stretch and −scale·stretch·skew without dividing by
    // (c − s·skew), which is 0 for every unskewed quarter turn.
    const double k = m11 * c + m12 * s;
    const double d = m11 * s - m12 * c;
    // With scale 0 the first row cannot be kept: recombining the fields gives four zeros, whatever
    // m11 and m12 were.
    const bool degenerate = (s0 == 0.0);

    if (scale)
        *scale = s0;
    if (angle)
        *angle = a;
    if (stretch)
        *stretch = degenerate ? 1.0 : k / s0;
    // k is 0 when the first row is zero or runs along the second; the quotient would then divide
    // by zero.
    if (skew)
        *skew = (degenerate || k == 0.0) ? 0.0 : -d / k;
    if (tx)
        *tx = m[4];
    if (ty)
        *ty = m[5];
}

void transform_to_standard_fields(const QTransform& transform, double* scale, double* angle, double* stretch,
    double* skew, double* tx, double* ty)
{
    transform_to_standard_fields(affineMatrixEntries(transform), scale, angle, stretch, skew, tx, ty);
}

void transform_to_standard_fields(const QVariant& object, double* scale, double* angle, double* stretch,
                                  double* skew, double* tx, double* ty)
{
    AffineMatrixEntries entries{};
    if (object.metaType() == QMetaType::fromType<QTransform>()) {
        entries = affineMatrixEntries(object.value<QTransform>());
    } else if (object.metaType() == QMetaType::fromType<CIVector>()) {
        const CIVector vector = object.value<CIVector>();
        for (int i = 0; i < 6; ++i)
            entries[std::size_t(i)] = vector.valueAtIndex(i);
    }
    transform_to_standard_fields(entries, scale, angle, stretch, skew, tx, ty);
}

QTransform affineTransformFromNormalAffineTransformParams(const NormalAffineTransformParams& p)
{
    return standard_fields_to_transform(p.scale, p.angle, p.stretch, p.skew, p.tx, p.ty);
}

QTransform standard_fields_to_transform(
    double scale, double angle, double stretch, double skew, double tx, double ty)
{
    const double c = std::cos(angle), s = std::sin(angle);
    // Scale 2, angle 0, stretch 1.5 and skew 0.5 give k = 3 and the rows (3, 1.5) and (0, 2),
    // which split back into the same fields.
    const double k = scale * stretch;
    return QTransform(k * (c - s * skew), k * (s + c * skew), -scale * s, scale * c, tx, ty);
}
