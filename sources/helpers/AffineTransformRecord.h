#pragma once

#include <QTransform>
#include <QVariantMap>

#include <array>

// A transform as the user edits it: an overall scale, a rotation, a horizontal stretch,
// a skew along the rotated horizontal axis and a translation. Transform inputs of the
// effects are shown and edited in these terms and turned back into a matrix.
struct NormalAffineTransformParams {
    double scale = 1.0;
    double angle = 0.0; // radians, in [0, 2π) when made from a matrix
    double stretch = 1.0;
    double skew = 0.0;
    double tx = 0.0;
    double ty = 0.0;

    friend bool operator==(const NormalAffineTransformParams&, const NormalAffineTransformParams&) = default;
};

// The six matrix entries in the order m11, m12, m21, m22, tX, tY: a point (x, y) maps to
// (m11·x + m21·y + tX, m12·x + m22·y + tY). A six-component vector of a transform input
// holds the same six values in this order.
using AffineMatrixEntries = std::array<double, 6>;

AffineMatrixEntries affineMatrixEntries(const QTransform& transform);

// Sets the record to {scale 1, angle 0, stretch 1, skew 0, tx 0, ty 0}.
void clearNormalAffineTransformParams(NormalAffineTransformParams* params);

// Copies the keys "scale", "angle", "stretch", "skew", "tx" and "ty" that the dictionary
// holds into the record; absent keys and values that are not numbers leave fields as
// they are.
void normalAffineTransformParamsFromDict(NormalAffineTransformParams* params, const QVariantMap& dict);

NormalAffineTransformParams normalAffineTransformParamsFromAffineTransform(const QTransform& transform);

// Splits a matrix into the six editing fields. Any output pointer may be null. The split
// is exact for quarter turns and mirrors; a matrix whose second row is zero (scale 0)
// answers stretch 1 and skew 0, so no field is ever NaN for finite entries.
void transform_to_standard_fields(const AffineMatrixEntries& entries, double* scale, double* angle,
    double* stretch, double* skew, double* tx, double* ty);
void transform_to_standard_fields(const QTransform& transform, double* scale, double* angle, double* stretch,
    double* skew, double* tx, double* ty);

// The same for a transform value: a QTransform, or a vector whose components 0 to 5 are
// the matrix entries (missing ones read as 0); any other value splits as six zeros.
void transform_to_standard_fields(const QVariant& object, double* scale, double* angle, double* stretch,
                                  double* skew, double* tx, double* ty);

QTransform affineTransformFromNormalAffineTransformParams(const NormalAffineTransformParams& params);

QTransform standard_fields_to_transform(
    double scale, double angle, double stretch, double skew, double tx, double ty);
