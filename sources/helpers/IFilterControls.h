#pragma once

#include "EffectTypes.h"

#include "graphics/Picture.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

// What the picture views, the document and the effects engine use of a window's
// parameter panel (the panel itself belongs to the window controller).
class IFilterControls {
public:
    virtual ~IFilterControls() = default;

    // --- State the picture views read and set ---

    // A pointingModeType value.
    virtual int pointingMode() const = 0;
    // Stores the pointing mode; nothing else.
    virtual void setPointingMode(int mode) = 0;
    // 1 while a filter, composition or generator has its controls shown; 0 for the crop
    // tool or no effect.
    virtual int editMode() const = 0;
    // A photoEffectKind value.
    virtual int photoEffectType() const = 0;
    // True when the window edits filters and the current filter has several on-picture points.
    virtual bool isMultiPoints() const = 0;
    // Input key to point (QPointF, picture coordinates) of the current filter's points;
    // nothing unless isMultiPoints().
    virtual std::optional<QVariantMap> multiPoints() const = 0;
    // The key of the point being dragged; an empty key for none.
    virtual void setDraggedPointKey(const QString& key) = 0;
    // Moves the current effect's centre, point or dragged point to `point` (picture
    // coordinates) in the parameters; does not re-render.
    virtual void setCenterPoint(const QPointF& point) = 0;
    // Puts the current filter's two points at 15 % and 85 % of `size`.
    virtual void resetMultiPointsForSize(const QSizeF& size) = 0;

    // --- Building and refreshing the panel ---

    // Rebuilds the panel of a filter or composition from its input keys and attribute
    // descriptions; an empty identifier does nothing.
    virtual void updateFilterControls(
        const QString& identifier, const QStringList& inputKeys, const QVariantMap& attributeDescriptions)
        = 0;
    // Shows the panel layout for a catalogue tag.
    virtual void selectFilterControlsWithTag(int tag) = 0;
    // Brings the panel and the window's buttons into line with the current state.
    virtual void updateControls() = 0;
    // Forgets every remembered parameter that depends on the picture's size.
    virtual void clearFilterAttributeChanges() = 0;

    // --- The colour panel ---

    // A colour chosen in the colour panel.
    virtual void changeColor(const QColor& color) = 0;

    // --- Picture inputs (null when there is none) ---

    virtual PicturePtr textureImage() = 0;
    virtual PicturePtr brushImage() = 0;
    virtual PicturePtr shadedMaterialImage() = 0;
    // The default picture that the default parameters name for an input key.
    virtual PicturePtr ourDefaultImageKeyName(const QString& key, const QVariantMap& defaultParameters) = 0;
};
