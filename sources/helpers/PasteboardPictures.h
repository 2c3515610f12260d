#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QMimeData;

// Reading pictures out of clipboard and drag data as other Linux programs offer them: file
// names as local URLs, and picture data under MIME types.
namespace PasteboardPictures {

// The type under which the program's own catalogues name a picture.
extern const QString namedImageType;

// A file handed over whole is refused above this size.
constexpr qint64 maximumFileBytes = 256LL * 1024 * 1024;

// The first local file named, or an empty string.
QString firstFileName(const QMimeData& data);

// The picture types offered, in the offer's own order: TIFF first when it is there, as the
// program's own picture type, then every other type the picture readers decode (PDF
// included).
QStringList pictureTypes(const QMimeData& data);

// The bytes of a picture type; with an empty type, a picture held only inside this program
// is handed over as PNG.
QByteArray pictureData(const QMimeData& data, const QString& type);

} // namespace PasteboardPictures
