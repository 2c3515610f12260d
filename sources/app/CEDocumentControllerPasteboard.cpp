// New from Clipboard: a picture document made from what the clipboard holds.
#include "CEDocumentController.h"

#include "CEDocument.h"
#include "PasteboardPictures.h"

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

using PasteboardPictures::firstFileName;
using PasteboardPictures::pictureData;
using PasteboardPictures::pictureTypes;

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
        if (file.size() > PasteboardPictures::maximumFileBytes) {
            userInterface().reportError(nullptr, tr("The file “%1” could not be pasted.").arg(info.fileName()),
                                        tr("Files of more than 256 MB cannot be pasted."));
            return nullptr;
        }
        const QByteArray bytes = file.read(PasteboardPictures::maximumFileBytes);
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
