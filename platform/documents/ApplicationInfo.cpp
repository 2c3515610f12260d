/*
 * Supplies the application's information from a JSON resource that is read at most once. shared
 * keeps the result of loadShared, which reads the file and leaves the parsing to fromJson; that
 * fills a map with every top-level entry and parses the document types separately.
 */
#include "documents/ApplicationInfo.h"

#include "foundation/ResourceLocator.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

namespace {

// The resource is a few kilobytes; anything far larger is not ours.
constexpr qint64 maximumResourceSize = 1 << 20;

ApplicationInfo loadShared()
{
    const QString path = ResourceLocator::pathForResource(QString::fromLatin1(ApplicationInfo::resourceName));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read the application information %s", ApplicationInfo::resourceName);
        return {};
    }
    QString error;
    ApplicationInfo info = ApplicationInfo::fromJson(file.read(maximumResourceSize), &error);
    if (!error.isEmpty())
        qWarning() << "application information:" << error;
    return info;
}

} // namespace

const ApplicationInfo& ApplicationInfo::shared()
{
    // The static is initialised on the first call, and a failed load is kept as well: the file is
    // not tried again.
    static const ApplicationInfo info = loadShared();
    return info;
}

ApplicationInfo ApplicationInfo::fromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Valid JSON with an array at the top lands here without a parse error, hence the second
    // message.
    if (!document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a JSON object");
        return {};
    }
    ApplicationInfo info;
    const QJsonObject object = document.object();
    info.values_ = object.toVariantMap();
    info.types_ = DocumentTypes::fromJson(object.value(QStringLiteral("DocumentTypes")).toArray(), error);
    return info;
}

QString ApplicationInfo::string(const QString& key) const
{
    // A number is not turned into text: 42 under the key gives an empty string.
    const QVariant value = values_.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
