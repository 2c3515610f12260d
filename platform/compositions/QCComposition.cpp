/*
 * Loads a composition from a file or from bytes in memory and answers questions about its
 * published ports. The file route reads the bytes and hands them to the bytes route, which has the
 * loader parse and check them. A refusal on either route goes through one helper, which logs the
 * message and passes it to the caller.
 */
#include "compositions/QCComposition.h"

#include "compositions/QCCompositionLoader.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace {

QCCompositionPtr refuse(const QString& sourceName, const QString& reason, QString* error)
{
    const QString message = sourceName + QStringLiteral(": ") + reason;
    qWarning().noquote() << QStringLiteral("Composition refused: ") + message;
    if (error)
        *error = message;
    return nullptr;
}

} // namespace

QCCompositionPtr QCComposition::compositionWithFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(path, QStringLiteral("cannot be read (%1)").arg(file.errorString()), error);
    // Read one byte beyond the limit so that a larger file is told apart without reading it whole.
    const QByteArray data = file.read(kMaxFileSize + 1);
    if (data.size() > kMaxFileSize)
        return refuse(path, QStringLiteral("is larger than 1 MB"), error);
    return compositionWithData(data, path, error);
}

QCCompositionPtr QCComposition::compositionWithData(const QByteArray& json, const QString& sourceName, QString* error)
{
    if (json.size() > kMaxFileSize)
        return refuse(sourceName, QStringLiteral("is larger than 1 MB"), error);
    QString reason;
    QCCompositionPtr composition = QCCompositionLoader::load(json, &reason);
    if (!composition)
        return refuse(sourceName, reason, error);
    // Clears the text an earlier failed load may have left, so a caller that reuses one string
    // does not take it for a new failure.
    if (error)
        error->clear();
    return composition;
}

QStringList QCComposition::inputKeys() const
{
    QStringList keys;
    for (const Port& port : m_ports)
        keys.append(port.key);
    return keys;
}

QVariantMap QCComposition::attributesForInputKey(const QString& key) const
{
    for (const Port& port : m_ports)
        if (port.key == key)
            return port.attributes;
    return {};
}

const QCComposition::Port* QCComposition::port(const QString& key) const
{
    // The answer points into m_ports, so it is valid only while this composition lives, and while
    // the loader is still adding ports the next one added may move it.
    for (const Port& p : m_ports)
        if (p.key == key)
            return &p;
    return nullptr;
}
