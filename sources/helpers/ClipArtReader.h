#pragma once

#include "graphics/Picture.h"

#include <QString>
#include <QStringList>

// Clip-art pictures ("Hemera Photo Objects", extension "hpi"): one file holds a picture and a
// separate grey mask that cuts the object out of its background.
//
// The file starts with seven unsigned 32-bit little-endian words: two signature words (the
// bytes 89 48 50 49 0D 0A 1A 0A), one unused word, then the offset and length of the picture
// block and the offset and length of the mask block. Each block is a complete picture file in
// any format the image reader opens; the mask is 8-bit grey, white opaque and black transparent.

namespace ClipArt {

inline constexpr int headerSize = 28;
// A clip-art file is read whole into memory; larger files are refused.
inline constexpr qint64 maximumFileSize = 256LL * 1024 * 1024;

// The folders where full-size clip-art pictures are looked for: "Orravane Software/ClipArt/Images"
// in each of the user's and the system's data folders, those that exist, the user's first.
QStringList folders();
// Replaces the folders searched (tests); an empty list restores the standard ones.
void setFoldersForTesting(const QStringList& folders);

// The picture of a clip-art file's bytes, as loadHemeraImage2 reads it; `fileName` names the
// file in messages.
PicturePtr pictureFromData(const QByteArray& bytes, const QString& fileName, QString* error = nullptr);

} // namespace ClipArt

// Reads a clip-art file: a picture of the mask's size whose colour is the picture's (stretched
// to the mask) and whose alpha is the mask's grey value; the picture alone when the mask
// cannot be decoded; null when the file cannot be used (unreadable, too large, a wrong
// signature, a block that does not lie wholly inside the file, an undecodable picture).
PicturePtr loadHemeraImage2(const QString& path);
// The same, saying in `error` why a file could not be used.
PicturePtr loadHemeraImage2(const QString& path, QString* error);

// The full-size picture of a catalogue picture name: the named picture "FULLSIZE_" + name (a
// name that already starts with "FULLSIZE_" is taken as it stands), else the file of that name
// in the clip-art folders, which is then registered under the full name so that the next
// request finds it at once. Only bare file names are looked up; null when nothing is found.
PicturePtr loadFullSizedImage(const QString& name);
