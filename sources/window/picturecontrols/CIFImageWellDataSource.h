#pragma once

#include "graphics/Picture.h"

#include <QString>
#include <QStringList>

#include <functional>

class ICoreImageFilter;

// The picture list of an image well: an operation that names the pictures offered and one
// that gives the picture for such a name (null when it cannot be made). Either may be
// empty: a list without a names operation counts no pictures.
struct CIFImageWellDataSource {
    std::function<QStringList()> names;
    std::function<PicturePtr(const QString& name)> imageForName;

    // The content library's lists of the engine. The engine must outlive the wells that use
    // the list (a well lives as long as its panel, the engine as long as its window).
    static CIFImageWellDataSource shadingMaterials(const ICoreImageFilter& engine);
    static CIFImageWellDataSource masks(const ICoreImageFilter& engine);
    static CIFImageWellDataSource glassTextures(const ICoreImageFilter& engine);
    static CIFImageWellDataSource gradients(const ICoreImageFilter& engine);
    static CIFImageWellDataSource backgrounds(const ICoreImageFilter& engine);
};
