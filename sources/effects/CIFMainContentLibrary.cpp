// The engine's content library operations: its folders, names and pictures come from
// CIFContentLibrary, whose state is shared by every engine of the process.
#include "CIFMain.h"

#include "CIFContentLibrary.h"

#include <algorithm>

namespace {

// Turns a missing or empty folder into an empty list, so the name methods below have no failure to
// report. These names fit resourceImageWithName, which takes a base name and its folder.
QStringList baseNames(const QString& folder)
{
    return CIFContentLibrary::resourceContentDirectoryAtPath(folder).value_or(QStringList());
}

// The counterpart for gradients and backgrounds, whose names are paths relative to the folder.
// They must be looked up with pictureAtRelativePath and the same folder, or a listed name would
// not lead back to its picture.
QStringList relativePaths(const QString& folder)
{
    return CIFContentLibrary::relativePicturePaths(folder).value_or(QStringList());
}

} // namespace

QString CIFMain::sharedContentLibraryPath()
{
    return CIFContentLibrary::sharedContentLibraryPath();
}

QString CIFMain::sharedGlassTexturesPath()
{
    return CIFContentLibrary::sharedGlassTexturesPath();
}

QString CIFMain::sharedShadingMaterialsPath()
{
    return CIFContentLibrary::sharedShadingMaterialsPath();
}

QString CIFMain::sharedBrushTexturesPath()
{
    return CIFContentLibrary::sharedBrushTexturesPath();
}

QString CIFMain::sharedMaskPath()
{
    return CIFContentLibrary::sharedMaskPath();
}

QString CIFMain::sharedBordersPath()
{
    return CIFContentLibrary::sharedBordersPath();
}

QString CIFMain::sharedGradientsPath()
{
    return CIFContentLibrary::sharedGradientsPath();
}

QString CIFMain::sharedBackgroundsPath()
{
    return CIFContentLibrary::sharedBackgroundsPath();
}

// Here the missing list is passed on as it is; baseNames is what replaces it with an empty one.
std::optional<QStringList> CIFMain::resourceContentDirectoryAtPath(const QString& folder)
{
    return CIFContentLibrary::resourceContentDirectoryAtPath(folder);
}

PicturePtr CIFMain::resourceImageWithName(const QString& name, const QString& folder)
{
    return CIFContentLibrary::resourceImageWithName(name, folder);
}

// Lists the same folder that CIFGlassTextureWithName reads, and the brush and shading material
// pairs below do likewise. Change a folder in both methods of a pair.
QStringList CIFMain::CIFGlassTextureNames() const
{
    return baseNames(sharedGlassTexturesPath());
}

PicturePtr CIFMain::CIFGlassTextureWithName(const QString& name) const
{
    return resourceImageWithName(name, sharedGlassTexturesPath());
}

QStringList CIFMain::CIFBrushNames() const
{
    return baseNames(sharedBrushTexturesPath());
}

PicturePtr CIFMain::CIFBrushWithName(const QString& name) const
{
    return resourceImageWithName(name, sharedBrushTexturesPath());
}

QStringList CIFMain::CIFShadingMaterialNames() const
{
    // Sorts its own copy of the list with the library's comparison; the other name methods return
    // the order the library gives them.
    QStringList names = baseNames(sharedShadingMaterialsPath());
    std::sort(names.begin(), names.end(), CIFContentLibrary::shadingMaterialLessThan);
    return names;
}

PicturePtr CIFMain::CIFShadingMaterialWithName(const QString& name) const
{
    return resourceImageWithName(name, sharedShadingMaterialsPath());
}

// The library picks the folder for the list itself, while CIFMaskWithName resolves a name as a
// path under sharedMaskPath.
QStringList CIFMain::CIFMaskNames() const
{
    return CIFContentLibrary::maskNames();
}

PicturePtr CIFMain::CIFMaskWithName(const QString& name) const
{
    return CIFContentLibrary::pictureAtRelativePath(name, sharedMaskPath());
}

QStringList CIFMain::CIFGradientNames() const
{
    return relativePaths(sharedGradientsPath());
}

PicturePtr CIFMain::CIFGradientWithName(const QString& name) const
{
    return CIFContentLibrary::pictureAtRelativePath(name, sharedGradientsPath());
}

QStringList CIFMain::CIFBackgroundNames() const
{
    return relativePaths(sharedBackgroundsPath());
}

PicturePtr CIFMain::CIFBackgroundWithName(const QString& name) const
{
    return CIFContentLibrary::pictureAtRelativePath(name, sharedBackgroundsPath());
}

// The method is const, yet the caller gets a reference it can write through: the map belongs to
// the library, so a change reaches every engine.
CIFImageStorageMap& CIFMain::CIFImageStorage() const
{
    return CIFContentLibrary::imageStorage();
}
