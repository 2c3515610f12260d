// New from Clipboard: a picture document made from what the clipboard holds.
#include "CEDocumentController.h"

#include "CEDocument.h"
#include "graphics/ImageEncoding.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace {

// The pasteboard types a clipboard document carries as its type; none of them is a type the
// program writes, so the first Save of such a document asks for a file.
const QString fileNamesType = QStringLiteral("NSFilenamesPboardType");
const QString tiffType = QStringLiteral("NSTIFFPboardType");
const QString tiffMimeType = QStringLiteral("image/tiff");

// A pasted file is read whole; larger files are refused.
constexpr qint64 maximumPastedFileBytes = 256LL * 1024 * 1024;

// The first local file the clipboard names, or an empty string.
QString firstFileName(const QMimeData& data)
{
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

// The clipboard's picture types in its own order: TIFF first when it is offered, as the
// program's own picture type, then every other type a picture reader decodes.
QStringList pictureTypes(const QMimeData& data)
{
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    QStringList types;
    for (const QString& format : data.formats())
        if (format != tiffMimeType && readable.contains(format.toLatin1()))
            types << format;
    if (data.hasFormat(tiffMimeType))
        types.prepend(tiffMimeType);
    return types;
}

// The bytes of a picture type; a picture only held inside this program is handed over as PNG.
QByteArray pictureData(const QMimeData& data, const QString& type)
{
    if (!type.isEmpty())
        return data.data(type);
    const QImage image = qvariant_cast<QImage>(data.imageData());
    return image.isNull() ? QByteArray() : encodePNG(image);
}

} // namespace

CEDocument* CEDocumentController::newFromPasteboard()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? newFromPasteboard(clipboard->mimeData()) : nullptr;
}

CEDocument* CEDocumentController::newFromPasteboard(const QMimeData* data)
{
    if (!data || !canReadPasteboard(data))
        return nullptr;
    const auto makeDocument = [this](const QString& type) -> std::unique_ptr<CEDocument> {
        std::unique_ptr<Document> made = makeDocumentOfType(type);
        if (!qobject_cast<CEDocument*>(made.get()))
            return nullptr;
        made->setController(this);
        made->setFileType(type);
        return std::unique_ptr<CEDocument>(static_cast<CEDocument*>(made.release()));
    };
    QStringList types = pictureTypes(*data);
    if (types.isEmpty() && data->hasImage())
        types << QString(); // only Qt's own picture of this program

    std::unique_ptr<CEDocument> document;
    bool edited = false;
    const QString path = firstFileName(*data);
    if (!path.isEmpty()) {
        // A copied file: only a plain file, read up to a limit (a device or a pipe would never
        // end or never answer).
        const QFileInfo info(path);
        QFile file(path);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly))
            return nullptr;
        if (file.size() > maximumPastedFileBytes) {
            userInterface().reportError(nullptr, tr("The file “%1” could not be pasted.").arg(info.fileName()),
                                        tr("Files of more than 256 MB cannot be pasted."));
            return nullptr;
        }
        const QByteArray bytes = file.read(maximumPastedFileBytes);
        document = makeDocument(fileNamesType);
        if (!document)
            return nullptr;
        QString error;
        if (!document->readFromData(bytes, fileNamesType, &error) && !types.isEmpty())
            document->readFromData(pictureData(*data, types.first()), fileNamesType, nullptr);
        if (!document->image()) {
            userInterface().reportError(nullptr, tr("The file “%1” could not be pasted.").arg(info.fileName()), error);
            return nullptr;
        }
        edited = true;
    } else {
        if (types.isEmpty())
            return nullptr;
        const QString type = types.first() == tiffMimeType ? tiffType : types.first();
        document = makeDocument(type.isEmpty() ? QStringLiteral("image/png") : type);
        const QByteArray bytes = pictureData(*data, types.first());
        if (!document || bytes.isEmpty())
            return nullptr;
        QString error;
        if (!document->readFromData(bytes, document->fileType(), &error)) {
            userInterface().reportError(nullptr, tr("The picture on the clipboard could not be read."), error);
            return nullptr;
        }
    }

    auto* added = static_cast<CEDocument*>(addDocument(std::move(document)));
    if (edited)
        added->updateChangeCount(Document::Change::Done);
    added->makeWindowControllers();
    added->showWindows();
    return added;
}
