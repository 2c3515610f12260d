#pragma once

#include "graphics/Picture.h"

#include <QColor>
#include <QString>

#include <optional>

class QMimeData;

// Reading the picture of something dropped on a picture view. A drop may name a catalogue
// picture, carry picture data (PNG, TIFF, JPEG, PDF, ... as other programs offer it) and
// name files; a file no picture reader opens is tried as a clip-art file. Files are read only
// when they are regular files within the picture limits.
namespace EditorDrops {

// Which probe wins: the OpenGL view prefers picture data, then a named picture, and reads a
// file only when neither gave one; the 2-D view lets a named file replace the others.
enum class Preference { pictureData, files };

struct DroppedPicture {
    PicturePtr picture;
    // Why nothing could be read from what was offered; empty when nothing was offered.
    QString error;
};

// Whether a drag carries anything a view takes.
bool canAccept(const QMimeData& data);
// A dropped colour, when the drag carries one.
std::optional<QColor> droppedColor(const QMimeData& data);
DroppedPicture loadPicture(const QMimeData& data, Preference preference);

} // namespace EditorDrops
