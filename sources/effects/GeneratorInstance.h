#pragma once

#include "GLIFCoreObject.h"

#include "graphics/Picture.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

// The engine's one kept generator. It is made by class name and kept while the same
// class is asked for, so that a cached raster generator keeps its values from one run to
// the next and can recolour; asking for another class replaces it. Attribute queries and
// runs share it.
class GeneratorInstance {
public:
    // The kept generator when its class has that name, else a new generator of the named
    // class, which is kept from now on; null when no class has that name (the kept one is
    // dropped all the same).
    GLIFCoreObject* GLIFSmartInstanceFromName(const QString& className);
    GLIFCoreObject* current() const { return _GLIFGeneratorInstance.get(); }

    // Runs the named generator at a size in points, each side truncated toward zero. Null
    // for an unknown class, a size that is not finite or outside 1 to 16000 pixels a side,
    // or a generator that draws nothing.
    PicturePtr CIFGenerateLayer(const QString& className, const QVariantMap& attributes, QSizeF size);
    // The same at the size of a picture.
    PicturePtr CIFGenerateLayer(const QString& className, const QVariantMap& attributes, const Picture& image);

    // The kept generator's input keys, output keys or attribute description; none for an
    // unknown class.
    std::optional<QStringList> queryInputKeys(const QString& className);
    std::optional<QStringList> queryOutputKeys(const QString& className);
    std::optional<QVariantMap> queryAttributes(const QString& className);

private:
    std::unique_ptr<GLIFCoreObject> _GLIFGeneratorInstance;
};
