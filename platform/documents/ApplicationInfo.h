#pragma once

#include "documents/DocumentTypes.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// The application information resource ("ApplicationInfo.json" among the resources): version
// strings, copyright, the program's addresses, the live-link server name and the document
// types. Keys are those the program reads: "CFBundleVersion", "CFBundleShortVersionString",
// "NSHumanReadableCopyright", "KQFeedbackMailURL", "KQProductPageURL", "KQUsefulRecourcesURL",
// "JDUpdateURL", "LiveLinkServerName" and "DocumentTypes".
class ApplicationInfo {
public:
    static constexpr const char* resourceName = "ApplicationInfo.json";
    static constexpr const char* liveLinkServerNameKey = "LiveLinkServerName";

    ApplicationInfo() = default;

    // The resource of the running program, read once. A missing or damaged resource gives an
    // empty information (every string empty, no document types) and a log line.
    static const ApplicationInfo& shared();

    // Parses the resource's text; on failure answers an empty information and fills `error`.
    static ApplicationInfo fromJson(const QByteArray& json, QString* error = nullptr);

    bool isEmpty() const { return values_.isEmpty(); }

    // The value under `key`, or an empty string when it is missing or not a string.
    QString string(const QString& key) const;
    QVariant value(const QString& key) const { return values_.value(key); }

    const DocumentTypes& documentTypes() const { return types_; }

    QString version() const { return string(QStringLiteral("CFBundleVersion")); }
    QString shortVersion() const { return string(QStringLiteral("CFBundleShortVersionString")); }
    QString liveLinkServerName() const { return string(QString::fromLatin1(liveLinkServerNameKey)); }

private:
    QVariantMap values_;
    DocumentTypes types_;
};
