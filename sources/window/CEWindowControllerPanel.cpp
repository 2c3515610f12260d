// The parameter panel as the window calls it. This is the least the window needs while the
// panel's own layouts and controls are not built: choosing an effect makes its parameters
// (the ones it last ran with, else its defaults), shows the layout of its tag and puts the
// window in edit mode; the picture inputs answer none.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "CIFMain.h"
#include "CatalogKeys.h"
#include "EffectOutlineModel.h"

namespace {

// The starting parameters of an effect from its attribute descriptions: every input's
// default except the pictures, which the pipeline and the picture wells supply.
CIFAttributesPtr defaultParameters(
    const QStringList& inputKeys, const QVariantMap& descriptions, const QString& defaultKey)
{
    auto parameters = std::make_shared<CIFAttributes>();
    for (const QString& key : inputKeys) {
        const QVariantMap description = descriptions.value(key).toMap();
        if (description.value(QStringLiteral("CIAttributeClass")).toString() == QLatin1String("CIImage"))
            continue;
        const QVariant value = description.value(defaultKey);
        if (value.isValid())
            parameters->insert(key, value);
    }
    return parameters;
}

} // namespace

void CEWindowController::updateFilterControls(
    const QString& identifier, const QStringList& inputKeys, const QVariantMap& attributeDescriptions)
{
    if (identifier.isEmpty())
        return;
    if (identifier == EffectOutlineModel::cropItem) {
        // The crop tool has no parameters; its rectangle is remembered under its own name.
        CIFAttributes_.reset();
        editMode_ = 0;
        pointingMode_ = pointingSelection;
        selectFilterControlsWithTag(60);
        return;
    }
    CIFAttributes_ = rememberedAttributes(identifier);
    if (!CIFAttributes_)
        CIFAttributes_
            = defaultParameters(inputKeys, attributeDescriptions, QStringLiteral("CIAttributeDefault"));
    const auto descriptor = CIFPlugInInstance_->CIFDescriptorForFilterNameWithGroups(identifier);
    const int tag = descriptor ? descriptor->value(CIFKey::tag).toInt() : 0;
    selectFilterControlsWithTag(tag);
    isMultiPoints_ = descriptor && descriptor->value(CIFKey::multiPoints).toString() == QLatin1String("YES");
    pointingMode_ = inputKeys.contains(QStringLiteral("inputCenter")) ? pointingCenter : pointingNone;
    editMode_ = 1;
}

void CEWindowController::updateGLIFControls(
    const QString& identifier, const QStringList& inputKeys, const QVariantMap& attributeDescriptions)
{
    if (identifier.isEmpty())
        return;
    CIFAttributes_ = rememberedAttributes(identifier);
    if (!CIFAttributes_)
        CIFAttributes_ = defaultParameters(inputKeys, attributeDescriptions, QStringLiteral("GLIFDefValue"));
    isMultiPoints_ = false;
    pointingMode_ = pointingNone;
    editMode_ = 1;
}

void CEWindowController::selectFilterControlsWithTag(int tag)
{
    if (!selectTabWithIdentifier(ui_->filterControlsTabView, QString::number(tag)))
        selectTabWithIdentifier(ui_->filterControlsTabView, QStringLiteral("0"));
}

void CEWindowController::updateControls() { }

void CEWindowController::clearFilterAttributeChanges() { }

void CEWindowController::changeColor(const QColor&) { }

std::optional<QVariantMap> CEWindowController::multiPoints() const
{
    return std::nullopt;
}

void CEWindowController::setCenterPoint(const QPointF& point)
{
    point1_ = point;
}

void CEWindowController::resetMultiPointsForSize(const QSizeF&) { }

PicturePtr CEWindowController::textureImage()
{
    return textureImage_;
}

PicturePtr CEWindowController::brushImage()
{
    return customBrushImage_;
}

PicturePtr CEWindowController::shadedMaterialImage()
{
    return shadedMaterialImage_;
}

PicturePtr CEWindowController::ourDefaultImageKeyName(const QString&, const QVariantMap&)
{
    return nullptr;
}

void CEWindowController::setBackgroundWellImage(const PicturePtr& picture)
{
    filtersImageView70Image_ = picture;
    QLabel* well = ui_->filtersImageView70;
    if (!picture) {
        well->clear();
        return;
    }
    const QImage bitmap = picture->renderedImage();
    well->setPixmap(
        QPixmap::fromImage(bitmap).scaled(well->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
