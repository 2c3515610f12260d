/*
 * Builds the clipboard record as a map and converts it to and from an XML property list, with
 * write() and read() as counterparts under one MIME type.
 */
#include "services/LiveLinkRecord.h"

#include "foundation/PropertyList.h"

#include <QMimeData>
#include <QtDebug>

namespace LiveLinkRecord {

QVariantMap make(const QString& serverName, const QByteArray& applicationData)
{
    return {
        {QString::fromLatin1(versionKey), qint64(1)},
        {QString::fromLatin1(serverNameKey), serverName},
        {QString::fromLatin1(applicationDataKey), applicationData},
    };
}

bool write(QMimeData& pasteboard, const QVariantMap& record)
{
    QString error;
    const QByteArray xml = PropertyList::toXml(record, &error);
    // Empty XML is taken as the failure, and the clipboard data is then left untouched.
    if (xml.isEmpty()) {
        qWarning("the live-link record could not be written: %s", qUtf8Printable(error));
        return false;
    }
    pasteboard.setData(QString::fromLatin1(mimeType), xml);
    return true;
}

QVariantMap read(const QMimeData& pasteboard)
{
    const QString type = QString::fromLatin1(mimeType);
    if (!pasteboard.hasFormat(type))
        return {};
    const QVariant value = PropertyList::fromXml(pasteboard.data(type));
    // A property list may also hold an array or a single value at its top; that counts as no
    // record.
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

} // namespace LiveLinkRecord
