#pragma once

// The live-link record that goes on the clipboard beside a copied picture, so that another
// program can paste the picture as a linked one: a property list (XML) under its own MIME type.

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class QMimeData;

namespace LiveLinkRecord {

inline constexpr const char* mimeType = "application/x-lumitrope-live-link";

// The keys of the record.
inline constexpr const char* versionKey = "LiveLinkVersion";
inline constexpr const char* serverNameKey = "ServerName";
inline constexpr const char* applicationDataKey = "ApplicationData";
inline constexpr const char* serverApplicationNameKey = "ServerApplicationName";
inline constexpr const char* serverKey = "LiveLinkServer";
inline constexpr const char* bundleIdentifierKey = "BundleIdentifier";

// The standard record of a server name and the application data (the picture's bytes).
QVariantMap make(const QString& serverName, const QByteArray& applicationData);

// Puts `record` on `pasteboard` under the record's MIME type; false when it cannot be written.
bool write(QMimeData& pasteboard, const QVariantMap& record);
// The record on `pasteboard`; empty when there is none or it is damaged.
QVariantMap read(const QMimeData& pasteboard);

} // namespace LiveLinkRecord
