#pragma once

#include "EffectTypes.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <optional>

class ICoreImageFilter;

// How a point picked on the picture becomes the current effect's position parameters, and
// which of the effect's points the picture views draw and let the user drag.
namespace OnPicturePoints {

// What a pick depends on besides the point itself.
struct PickContext {
    int pointingMode = pointingSelection;
    int effectKind = photoEffectFilters;
    // The input of the point grabbed in pointingMultiPoint; empty for none.
    QString draggedPointKey;
    // The effect's attribute descriptions, input key to description.
    QVariantMap attributeDescriptions;
    // Set while the picture is shown inside a frame: where the picture's (0, 0) is drawn and
    // the magnification at which it is drawn there.
    std::optional<QPointF> frameOrigin;
    double frameMagnification = 1;
    // The size of the picture the effect works on (empty without one).
    QSizeF pictureSize;
};

// The parameters to store for a pick at `point` (picture coordinates, y up), given the
// parameters the effect has now; empty when the pick changes nothing.
QVariantMap parametersForPick(const QPointF& point, const PickContext& context, const CIFAttributes& current);

// The effect's draggable points, input key to QPointF: the engine's default points with the
// current value of every one that `current` holds.
QVariantMap pointsOfEffect(const QVariantMap& defaultPoints, const CIFAttributes& current);

// The remembered default points of an effect for a new picture size: "inputPoint0" at 15 %
// and "inputPoint1" at 85 % of each side, for each of the two that is a plain position. They
// are vectors, as the engine takes them, since a generated panel hands remembered values on
// as they are.
QVariantMap defaultPointsForSize(const QVariantMap& attributeDescriptions, const QSizeF& size);

} // namespace OnPicturePoints
