#include "compositions/QCComposition.h"

#include <QFile>

QCCompositionPtr QCComposition::compositionWithFile(const QString& path, QString* error)
{
    if (error)
        *error = path + QStringLiteral(": not loaded");
    return nullptr;
}

QCCompositionPtr QCComposition::compositionWithData(const QByteArray&, const QString& sourceName, QString* error)
{
    if (error)
        *error = sourceName + QStringLiteral(": not loaded");
    return nullptr;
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
