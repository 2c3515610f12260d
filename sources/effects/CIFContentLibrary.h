#pragma once

#include "graphics/Picture.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The picture currently chosen for each picture input, by input key ("inputTexture", ...).
using CIFImageStorageMap = QMap<QString, PicturePtr>;

// The content library: the picture folders of the resources folder, their listings for the
// menus and image wells, loading a picture by the name its listing gave, and the
// process-wide state (loaded base-name pictures, the mask names, the image storage).
//
// Two kinds of name: base names (glass textures, brushes, shading materials) are file names
// without extension directly inside their folder; relative paths (masks, gradients,
// backgrounds) keep their extension and may lie at any depth. Names come from menus, drops
// and property lists, so the loaders refuse any name that could leave its folder.
//
// Listings are sorted naturally and case-insensitively ("Stroke 2" before "Stroke 10"), so
// that a menu built from a listing and a picture loaded by position agree.
//
// Main thread only.
namespace CIFContentLibrary {

// --- Folders, built anew on every call from the resources folder in use ---
QString sharedContentLibraryPath();
QString sharedGlassTexturesPath();
QString sharedShadingMaterialsPath();
QString sharedBrushTexturesPath();
QString sharedMaskPath();
QString sharedBordersPath();
QString sharedGradientsPath();
QString sharedBackgroundsPath();

// The mask list file in the library root and the key of its array of mask paths.
inline constexpr char maskListFileName[] = "LMImageWellMaskList.plist";
inline constexpr char maskListKey[] = "List";
// Prefix of the keys under which loaded base-name pictures are registered as named pictures.
inline constexpr char pictureTablePrefix[] = "CIF_RES_";

// --- Names ---

// True for a bare file name: no separator, not "." or "..".
bool isSafeBaseName(const QString& name);
// True for a path that stays below its folder: relative, no "." or ".." component, no
// empty component.
bool isSafeRelativePath(const QString& path);

// The natural, case-insensitive order of listings; names equal but for case fall back to
// a plain comparison so that the order is total.
bool naturalLessThan(const QString& a, const QString& b);
// The order of the shading materials: "Sand" first, the rest as naturalLessThan.
bool shadingMaterialLessThan(const QString& a, const QString& b);

// The file name extensions of the pictures Qt reads, each in lower and in upper case.
const QStringList& imageFileTypes();

// --- Listings ---

// The base names of the picture files (extension compared ignoring case) directly in the
// folder, sorted. None when the folder cannot be read or has no entries; an empty list when
// it has entries but no pictures.
std::optional<QStringList> resourceContentDirectoryAtPath(const QString& folder);
// The paths, relative to the folder, of the picture files at any depth below it (extension
// compared exactly against imageFileTypes), sorted. None when the folder is missing.
std::optional<QStringList> relativePicturePaths(const QString& folder);

// --- Pictures ---

// The base-name picture `name` of the folder, loaded once and kept for the process: the
// file with no extension, then with "jpg", "jp2", "jpeg", "tif", "tiff", "png", then any
// picture file of that base name whose extension differs only in case. Null when none
// loads (and nothing is kept, so the next call tries again) or the name is not bare.
PicturePtr resourceImageWithName(const QString& name, const QString& folder);
// A new picture read from the file at `relativePath` below the folder; null when it cannot
// be read or the path would leave the folder.
PicturePtr pictureAtRelativePath(const QString& relativePath, const QString& folder);

// --- Masks and the image storage ---

// The mask paths relative to the mask folder, worked out on the first call and kept: the
// mask list file's entries whose files exist, in the list's order; when that gives none,
// every picture below the mask folder whose path begins with "Images" in any case.
const QStringList& maskNames();

// The process-wide storage, made on the first call with the first gradient, glass texture
// (under two keys, one picture), background (under two keys, two pictures) and mask.
CIFImageStorageMap& imageStorage();

// Forgets the kept mask names and the image storage, so that a test can point the library
// at another folder. Pictures already registered under their folder's key stay registered.
void forgetProcessStateForTesting();

} // namespace CIFContentLibrary
