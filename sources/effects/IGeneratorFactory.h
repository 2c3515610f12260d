#pragma once

#include "graphics/Picture.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The engine's generator side: generators made by class name ("GLIF_Plasma"), asked for
// their keys and attribute descriptions, and run. A factory keeps one generator and
// replaces it when another class is asked for, so queries and runs share it. An unknown
// class answers nothing.
class IGeneratorFactory {
public:
    virtual ~IGeneratorFactory() = default;

    virtual std::optional<QStringList> queryInputKeys(const QString& className) = 0;
    virtual std::optional<QStringList> queryOutputKeys(const QString& className) = 0;
    virtual std::optional<QVariantMap> queryAttributes(const QString& className) = 0;
    // A new picture at a size in points (each side truncated), or at a picture's size.
    virtual PicturePtr generateLayer(const QString& className, const QVariantMap& attributes, QSizeF size) = 0;
    virtual PicturePtr generateLayer(const QString& className, const QVariantMap& attributes,
                                     const Picture& image) = 0;
};
