/*
 * Puts a rendered picture on a pasteboard twice: as plain PDF or TIFF data, and inside a live-link
 * record built from the same bytes. The picture's representations are searched first, since the
 * form they offer settles both the data and its type.
 */
#include "LiveLinkPasteboard.h"

#include "documents/ApplicationInfo.h"
#include "graphics/ImageRep.h"
#include "services/LiveLinkRecord.h"

#include <QMimeData>

namespace LiveLinkPasteboard {

bool writePicture(QMimeData& pasteboard, const PicturePtr& rendered, const ApplicationInfo& info)
{
    if (!rendered)
        return false;
    // The first vector representation decides for PDF.
    QString type = QStringLiteral("image/tiff");
    QByteArray data;
    bool vector = false;
    for (const ImageRepPtr& rep : rendered->representations())
        if (const auto drawing = std::dynamic_pointer_cast<VectorImageRep>(rep)) {
            type = QStringLiteral("application/pdf");
            data = drawing->PDFRepresentation();
            vector = true;
            break;
        }
    // The flag, not empty data, selects TIFF: a vector drawing that gives no bytes ends at the
    // next test.
    if (!vector)
        data = rendered->TIFFRepresentation();
    // Tested before the pasteboard is touched, so a picture without data leaves it unchanged.
    if (data.isEmpty())
        return false;

    const QString name = info.string(QStringLiteral("CFBundleName"));
    QVariantMap record = LiveLinkRecord::make(name, data);
    record.insert(QString::fromLatin1(LiveLinkRecord::serverApplicationNameKey), name);
    record.insert(QString::fromLatin1(LiveLinkRecord::serverNameKey), name);
    record.insert(QString::fromLatin1(LiveLinkRecord::serverKey), name);
    record.insert(QString::fromLatin1(LiveLinkRecord::bundleIdentifierKey), info.string(QStringLiteral("CFBundleIdentifier")));
    pasteboard.setData(type, data);
    return LiveLinkRecord::write(pasteboard, record);
}

} // namespace LiveLinkPasteboard
