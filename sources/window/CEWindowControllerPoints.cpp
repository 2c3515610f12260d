// The effect's points on the picture: which points the picture views draw and let the user
// drag, a picked point turned into the effect's centre, point, transform or dragged point,
// and the two default points of an effect put back for a new picture size.
#include "CEWindowController.h"

#include "CEDocument.h"
#include "CIFMain.h"
#include "CatalogKeys.h"
#include "OnPicturePoints.h"

bool CEWindowController::isMultiPoints() const
{
    if (photoEffectType_ != photoEffectFilters || CIFFilterName_.isEmpty())
        return false;
    const std::optional<QVariantMap> descriptor
        = CIFPlugInInstance_->CIFDescriptorForFilterNameWithGroups(CIFFilterName_);
    return descriptor && descriptor->value(CIFKey::multiPoints).toString() == QLatin1String("YES");
}

std::optional<QVariantMap> CEWindowController::multiPoints() const
{
    if (!isMultiPoints())
        return std::nullopt;
    const QVariantMap defaults
        = CIFPlugInInstance_->CIFDefaultPointsForFilterName(CIFFilterName_).value_or(QVariantMap());
    return OnPicturePoints::pointsOfEffect(defaults, CIFAttributes_ ? *CIFAttributes_ : CIFAttributes());
}

void CEWindowController::setDraggedPointKey(const QString& key)
{
    draggedPointKey_ = key;
}

void CEWindowController::setCenterPoint(const QPointF& point)
{
    // The pick as the view gave it, frame or not: the panel seeds new centres from it.
    point1_ = point;
    if (!CIFAttributes_)
        return;
    OnPicturePoints::PickContext context;
    context.pointingMode = pointingMode_;
    context.effectKind = photoEffectType_;
    context.draggedPointKey = draggedPointKey_;
    if (photoEffectType_ != photoEffectQuartzCompositions && !CIFFilterName_.isEmpty())
        context.attributeDescriptions
            = CIFPlugInInstance_->CIFQueryAttributesForFilter(CIFFilterName_).value_or(QVariantMap());
    if (document_ && document_->maskIsFrame()) {
        context.frameOrigin = borderOrigin();
        context.frameMagnification = normalBorderMagnifyFactor();
    }
    if (srcImage_)
        context.pictureSize = srcImage_->size();
    const QVariantMap changes = OnPicturePoints::parametersForPick(point, context, *CIFAttributes_);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        CIFAttributes_->insert(it.key(), it.value());
}

void CEWindowController::resetMultiPointsForSize(const QSizeF& size)
{
    if (CIFFilterName_.isEmpty())
        return;
    const QVariantMap points = OnPicturePoints::defaultPointsForSize(
        CIFPlugInInstance_->CIFQueryAttributesForFilter(CIFFilterName_).value_or(QVariantMap()), size);
    if (points.isEmpty())
        return;
    // The effect's remembered parameters: the shared dictionary, or a plain copy.
    if (const CIFAttributesPtr remembered = rememberedAttributes(CIFFilterName_)) {
        for (auto it = points.cbegin(); it != points.cend(); ++it)
            remembered->insert(it.key(), it.value());
        return;
    }
    const auto entry = globaLastEditedFilterParams_.find(CIFFilterName_);
    if (entry == globaLastEditedFilterParams_.end()
        || entry->metaType() != QMetaType::fromType<QVariantMap>())
        return;
    QVariantMap remembered = entry->toMap();
    for (auto it = points.cbegin(); it != points.cend(); ++it)
        remembered.insert(it.key(), it.value());
    *entry = remembered;
}
