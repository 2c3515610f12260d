/*
 * Builds picture lists by binding an engine to a pair of its member functions, one that names the
 * pictures and one that gets a picture by name; the five factories differ only in the pair they
 * pass.
 */
#include "CIFImageWellDataSource.h"

#include "ICoreImageFilter.h"

namespace {

template <typename Names, typename Image>
CIFImageWellDataSource listOf(const ICoreImageFilter& engine, Names names, Image image)
{
    // The closures hold this plain pointer and call the engine anew at each use, so nothing is
    // cached here. Calls go through a const pointer, so the member functions passed in must be
    // const.
    const ICoreImageFilter* source = &engine;
    return CIFImageWellDataSource {
        [source, names] { return (source->*names)(); },
        [source, image](const QString& name) { return (source->*image)(name); },
    };
}

} // namespace

CIFImageWellDataSource CIFImageWellDataSource::shadingMaterials(const ICoreImageFilter& engine)
{
    return listOf(engine, &ICoreImageFilter::CIFShadingMaterialNames, &ICoreImageFilter::CIFShadingMaterialWithName);
}

CIFImageWellDataSource CIFImageWellDataSource::masks(const ICoreImageFilter& engine)
{
    return listOf(engine, &ICoreImageFilter::CIFMaskNames, &ICoreImageFilter::CIFMaskWithName);
}

CIFImageWellDataSource CIFImageWellDataSource::glassTextures(const ICoreImageFilter& engine)
{
    return listOf(engine, &ICoreImageFilter::CIFGlassTextureNames, &ICoreImageFilter::CIFGlassTextureWithName);
}

CIFImageWellDataSource CIFImageWellDataSource::gradients(const ICoreImageFilter& engine)
{
    return listOf(engine, &ICoreImageFilter::CIFGradientNames, &ICoreImageFilter::CIFGradientWithName);
}

CIFImageWellDataSource CIFImageWellDataSource::backgrounds(const ICoreImageFilter& engine)
{
    return listOf(engine, &ICoreImageFilter::CIFBackgroundNames, &ICoreImageFilter::CIFBackgroundWithName);
}
