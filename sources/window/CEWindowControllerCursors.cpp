// The cursors the picture views ask for by number, and the name of a document kind by its
// file extension.
#include "CEWindowController.h"

#include "documents/ApplicationInfo.h"
#include "documents/DocumentTypes.h"
#include "foundation/ResourceLocator.h"

#include <QHash>
#include <QPixmap>

namespace {

struct CursorPicture {
    const char* picture;
    int hotX, hotY;
};

// The picture cursors by number; the numbers missing here are the platform's own cursors.
const QHash<int, CursorPicture>& cursorPictures()
{
    static const QHash<int, CursorPicture> table {
        { 0, { "resizeHCursor", 7, 7 } },
        { 1, { "resizeVCursor", 7, 7 } },
        { 2, { "resizeD1Cursor", 7, 7 } },
        { 3, { "resizeD2Cursor", 7, 7 } },
        { 4, { "boxCursor", 5, 6 } },
        { 5, { "sepCursor", 6, 6 } },
        { 8, { "openhandCursor", 5, 6 } },
        { 9, { "handCursor", 5, 6 } },
        { 10, { "textContinueCursor", 0, 0 } },
        { 267, { "pricelCursor", 5, 6 } },
    };
    return table;
}

} // namespace

QCursor CEWindowController::cursorFromType(int type)
{
    if (type == 6)
        return QCursor(Qt::IBeamCursor);
    const auto entry = cursorPictures().constFind(type);
    if (entry == cursorPictures().constEnd())
        return QCursor(Qt::ArrowCursor);
    // Made the first time and shared by every window for the rest of the process.
    static QHash<int, QCursor> made;
    if (const auto found = made.constFind(type); found != made.constEnd())
        return found.value();
    const QString path
        = ResourceLocator::pathForResource(QLatin1String(entry->picture), QStringLiteral("png"));
    QPixmap picture;
    if (path.isEmpty() || !picture.load(path))
        return QCursor(Qt::ArrowCursor); // asked again next time: the picture may yet appear
    const QCursor cursor(picture, entry->hotX, entry->hotY);
    made.insert(type, cursor);
    return cursor;
}

QString CEWindowController::localizedFormatDescriptorFor(const QString& extension, const DocumentTypes* types)
{
    const DocumentTypes& table = types ? *types : ApplicationInfo::shared().documentTypes();
    for (const DocumentType& type : table.all())
        if (type.extensions.contains(extension, Qt::CaseSensitive))
            return type.displayName.isEmpty() ? QString() : tr(type.displayName.toUtf8().constData());
    return QString();
}
