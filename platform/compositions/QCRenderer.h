// QCRenderer: renders a composition off screen, for one render.
//
// The inputs are set by key; renderAtTime builds the whole composition as one lazy engine
// graph (each node a filter whose inputs are the outputs of the nodes it reads) and the
// snapshot is that graph cropped to (0, 0, size). Nothing is computed until the snapshot
// is drawn.
#pragma once

#include "compositions/QCComposition.h"

#include "graphics/ImageRep.h"
#include "imaging/CIImage.h"

#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

class QCRenderer {
public:
    // nullptr for no composition or a size that is empty, not finite or beyond the
    // picture limits.
    static std::unique_ptr<QCRenderer> initOffScreenWithSize(const QSizeF& size, const QCCompositionPtr& composition);

    QCCompositionPtr composition() const { return m_composition; }
    QSizeF size() const { return m_size; }

    // Sets a published input; false (and nothing changes) for a key the composition does
    // not publish or a value that cannot be taken as the port's type.
    bool setValue(const QVariant& value, const QString& inputKey);
    // The value set, or the port's default until one is set.
    QVariant valueForInputKey(const QString& inputKey) const;

    // Builds the frame for the time; false when the composition gives no picture.
    bool renderAtTime(double time, const QVariantMap& arguments = {});
    // The last frame, extent (0, 0, size), or nullptr before a frame rendered.
    CIImagePtr snapshotImage() const { return m_snapshot; }

    // The largest side a renderer takes: that of the program's bitmaps.
    static constexpr double kMaxSide = maximumPixelSide;

private:
    QCRenderer(const QSizeF& size, QCCompositionPtr composition);
    double numberForInputKey(const QString& inputKey) const;
    // The value a node input gets: outputs holds the pictures of the nodes before it.
    QVariant resolve(const QCComposition::Value& value, double time, const std::vector<CIImagePtr>& outputs) const;

    QSizeF m_size;
    QCCompositionPtr m_composition;
    QVariantMap m_values;
    CIImagePtr m_snapshot;
};
