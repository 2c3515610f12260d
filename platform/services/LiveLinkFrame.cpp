#include "services/LiveLinkFrame.h"

#include <QCborValue>
#include <QtEndian>

#include <cstring>

namespace LiveLinkFrame {

namespace {

QString typeName(Type type)
{
    switch (type) {
    case Type::Edit:
        return QStringLiteral("edit");
    case Type::Reply:
        return QStringLiteral("reply");
    case Type::Close:
        return QStringLiteral("close");
    }
    return QString();
}

std::optional<Type> typeOf(const QString& name)
{
    for (Type type : {Type::Edit, Type::Reply, Type::Close})
        if (typeName(type) == name)
            return type;
    return std::nullopt;
}

bool isUnsafe(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

} // namespace

QByteArray encode(const Message& message)
{
    QCborMap map;
    map.insert(QStringLiteral("type"), typeName(message.type));
    switch (message.type) {
    case Type::Edit:
        map.insert(QStringLiteral("data"), message.data);
        map.insert(QStringLiteral("sourceName"), message.sourceName);
        map.insert(QStringLiteral("sourceApplication"), message.sourceApplication);
        break;
    case Type::Reply:
        map.insert(QStringLiteral("serverName"), message.serverName);
        map.insert(QStringLiteral("data"), message.data);
        break;
    case Type::Close:
        break;
    }
    const QByteArray payload = QCborValue(map).toCbor();
    QByteArray frame(headerSize, Qt::Uninitialized);
    std::memcpy(frame.data(), magic, sizeof magic);
    qToBigEndian<quint32>(version, frame.data() + 4);
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), frame.data() + 8);
    frame.append(payload);
    return frame;
}

QString sanitizedName(const QString& text)
{
    QString clean;
    clean.reserve(std::min<qsizetype>(text.size(), maximumNameLength));
    for (QChar c : text) {
        if (isUnsafe(c))
            continue;
        clean.append(c);
        if (clean.size() >= maximumNameLength * 2)
            break; // enough for the trimmed result
    }
    clean = clean.trimmed();
    if (clean.size() > maximumNameLength) {
        int cut = maximumNameLength;
        if (clean.at(cut - 1).isHighSurrogate())
            --cut; // never split a character in two
        clean.truncate(cut);
    }
    return clean;
}

std::optional<Message> decodeMap(const QByteArray& cbor, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<Message> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QCborParserError parseError;
    const QCborValue value = QCborValue::fromCbor(cbor, &parseError);
    if (parseError.error != QCborError::NoError)
        return fail(QStringLiteral("the frame's map is damaged (%1)").arg(parseError.errorString()));
    if (parseError.offset != cbor.size())
        return fail(QStringLiteral("the frame holds bytes after its map"));
    if (!value.isMap())
        return fail(QStringLiteral("the frame holds no map"));
    const QCborMap map = value.toMap();
    const std::optional<Type> type = typeOf(map.value(QStringLiteral("type")).toString());
    if (!type)
        return fail(QStringLiteral("the frame is of no known type"));
    Message message;
    message.type = *type;
    auto text = [&map](const char* key) { return sanitizedName(map.value(QLatin1String(key)).toString()); };
    switch (*type) {
    case Type::Edit:
    case Type::Reply:
        if (!map.value(QStringLiteral("data")).isByteArray())
            return fail(QStringLiteral("the frame carries no picture data"));
        message.data = map.value(QStringLiteral("data")).toByteArray();
        message.sourceName = text("sourceName");
        message.sourceApplication = text("sourceApplication");
        message.serverName = text("serverName");
        break;
    case Type::Close:
        break;
    }
    return message;
}

Reader::Status Reader::fail(const QString& why)
{
    failed_ = true;
    error_ = why;
    buffer_.clear();
    return Status::Error;
}

Reader::Status Reader::next(Message* message)
{
    if (failed_)
        return Status::Error;
    // Each part of the header is checked as soon as it has arrived.
    if (std::memcmp(buffer_.constData(), magic, std::min<qsizetype>(buffer_.size(), sizeof magic)) != 0)
        return fail(QStringLiteral("the frame does not start with the live-link magic"));
    if (buffer_.size() < 8)
        return Status::NeedMore;
    const quint32 frameVersion = qFromBigEndian<quint32>(buffer_.constData() + 4);
    if (frameVersion != version)
        return fail(QStringLiteral("the frame is of protocol version %1, not %2").arg(frameVersion).arg(version));
    if (buffer_.size() < headerSize)
        return Status::NeedMore;
    const qint64 length = qFromBigEndian<quint32>(buffer_.constData() + 8);
    if (length > maximumPayload_)
        return fail(QStringLiteral("the frame of %1 bytes is larger than the %2 bytes allowed")
                        .arg(length)
                        .arg(maximumPayload_));
    if (buffer_.size() < headerSize + length)
        return Status::NeedMore;
    QString why;
    std::optional<Message> decoded = decodeMap(buffer_.mid(headerSize, length), &why);
    if (!decoded)
        return fail(why);
    buffer_.remove(0, headerSize + length);
    if (message)
        *message = std::move(*decoded);
    return Status::Frame;
}

} // namespace LiveLinkFrame
