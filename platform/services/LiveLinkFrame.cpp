/*
 * Turns messages into the framed bytes of the link and puts frames together again from a stream
 * that arrives in arbitrary pieces. Outgoing, encode() writes header and map into one array and
 * fills in the length last. Incoming, a caller adds bytes with Reader::readFrom() and then calls
 * Reader::next() until it asks for more; next() checks the header and gives a complete map to
 * decodeMap(), which picks out the known keys and cleans the names. The reader's buffer begins at
 * the first byte of a frame, and one failure ends its reading for good.
 */
#include "services/LiveLinkFrame.h"

#include <QBuffer>
#include <QCborStreamReader>
#include <QCborStreamWriter>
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
    // Reached only for a value outside the enumeration. Without a default label, a compiler can
    // warn when a new type has no name here.
    return QString();
}

std::optional<Type> typeOf(const QString& name)
{
    // A new type has to join this list too, or its frames are refused as of no known type. The
    // empty text left by a map without "type" matches none of the names.
    for (Type type : {Type::Edit, Type::Reply, Type::Close})
        if (typeName(type) == name)
            return type;
    return std::nullopt;
}

bool isUnsafe(QChar c)
{
    // Tabs and newlines count as control characters; the two separator categories add U+2028 and
    // U+2029, which also break a line.
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

// A text or byte string of the stream, however it is chunked; nullopt on a damaged stream.
// Texts longer than any name are read to their end but kept only in part.
std::optional<QString> readText(QCborStreamReader& reader)
{
    if (!reader.isString())
        return std::nullopt;
    QString text;
    auto chunk = reader.readString();
    while (chunk.status == QCborStreamReader::Ok) {
        // The test comes before the append, so the chunk that crosses 2048 characters is still
        // added whole. Later chunks are read and dropped, because the reader must stand behind the
        // string before it can go on to the next item.
        if (text.size() < 8 * maximumNameLength)
            text += chunk.data;
        chunk = reader.readString();
    }
    if (chunk.status == QCborStreamReader::Error)
        return std::nullopt;
    return text;
}

std::optional<QByteArray> readBytes(QCborStreamReader& reader)
{
    QByteArray bytes;
    auto chunk = reader.readByteArray();
    while (chunk.status == QCborStreamReader::Ok) {
        // The first chunk is moved in, so a picture sent in one piece is not copied again here.
        if (bytes.isEmpty())
            bytes = std::move(chunk.data);
        else
            bytes += chunk.data;
        chunk = reader.readByteArray();
    }
    if (chunk.status == QCborStreamReader::Error)
        return std::nullopt;
    return bytes;
}

} // namespace

QByteArray encode(const Message& message)
{
    // The map is written straight after the header, the picture's bytes copied once.
    QByteArray frame;
    // The extra 1024 bytes are for the keys and names. Longer names only cost a reallocation.
    frame.reserve(headerSize + message.data.size() + 1024);
    frame.append(magic, sizeof magic);
    // Holds the place of the version and of the length, which is not known until the map is
    // written.
    frame.append(8, '\0');
    qToBigEndian<quint32>(version, frame.data() + 4);
    {
        QBuffer device(&frame);
        // Append makes the map start behind the 12 header bytes instead of over them.
        device.open(QIODevice::WriteOnly | QIODevice::Append);
        QCborStreamWriter writer(&device);
        const bool withData = message.type != Type::Close;
        const bool edit = message.type == Type::Edit;
        // The count must match the pairs appended below: 1 for a close, 3 for a reply, 4 for an
        // edit. A key added there without a change here makes the map malformed.
        writer.startMap(1 + (withData ? 2 : 0) + (edit ? 1 : 0));
        writer.append(QLatin1String("type"));
        writer.append(typeName(message.type));
        if (edit) {
            writer.append(QLatin1String("sourceName"));
            writer.append(message.sourceName);
            writer.append(QLatin1String("sourceApplication"));
            writer.append(message.sourceApplication);
        } else if (withData) {
            writer.append(QLatin1String("serverName"));
            writer.append(message.serverName);
        }
        if (withData) {
            writer.append(QLatin1String("data"));
            writer.append(message.data);
        }
        writer.endMap();
    }
    // The header is not counted. A close frame's map takes 12 bytes (1 for the map, 5 for "type",
    // 6 for "close"), so the field says 12 and the frame is 24 bytes long.
    qToBigEndian<quint32>(static_cast<quint32>(frame.size() - headerSize), frame.data() + 8);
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
        // The limit counts UTF-16 units. With a surrogate pair at indexes 255 and 256 the cut
        // moves back to 255, and both halves go.
        int cut = maximumNameLength;
        if (clean.at(cut - 1).isHighSurrogate())
            --cut; // never split a character in two
        clean.truncate(cut);
    }
    return clean;
}

// Keys may come in any order, and a repeated key replaces the earlier value. Unknown keys, and
// known ones with a value of the wrong kind, are skipped. A missing name stays empty.
std::optional<Message> decodeMap(const char* cbor, qsizetype size, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<Message> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Read in place: the picture's bytes are copied once, into the message.
    QCborStreamReader reader(cbor, size);
    if (!reader.isMap())
        return fail(reader.lastError() != QCborError::NoError
                        ? QStringLiteral("the frame's map is damaged (%1)").arg(reader.lastError().toString())
                        : QStringLiteral("the frame holds no map"));
    reader.enterContainer();
    Message message;
    QString typeText;
    bool hasData = false;
    while (reader.lastError() == QCborError::NoError && reader.hasNext()) {
        const std::optional<QString> key = readText(reader);
        if (!key)
            return fail(QStringLiteral("the frame's map is damaged (a key is no text)"));
        if (*key == QLatin1String("data") && reader.isByteArray()) {
            const std::optional<QByteArray> bytes = readBytes(reader);
            // Leaving the loop is enough: the reader keeps its error, and the check after the loop
            // reports it.
            if (!bytes)
                break;
            message.data = *bytes;
            hasData = true;
        } else if (reader.isString() && (*key == QLatin1String("type") || *key == QLatin1String("sourceName")
                                         || *key == QLatin1String("sourceApplication") || *key == QLatin1String("serverName"))) {
            const std::optional<QString> text = readText(reader);
            if (!text)
                break;
            if (*key == QLatin1String("type"))
                typeText = *text;
            else if (*key == QLatin1String("sourceName"))
                message.sourceName = sanitizedName(*text);
            else if (*key == QLatin1String("sourceApplication"))
                message.sourceApplication = sanitizedName(*text);
            else
                message.serverName = sanitizedName(*text);
        } else if (!reader.next()) {
            break; // a value of no interest, skipped whole
        }
    }
    if (reader.lastError() == QCborError::NoError)
        reader.leaveContainer();
    if (reader.lastError() != QCborError::NoError)
        return fail(QStringLiteral("the frame's map is damaged (%1)").arg(reader.lastError().toString()));
    // The map must fill the announced length exactly: 12 bytes of map in a frame that announces 20
    // are refused.
    if (reader.currentOffset() != size)
        return fail(QStringLiteral("the frame holds bytes after its map"));
    const std::optional<Type> type = typeOf(typeText);
    if (!type)
        return fail(QStringLiteral("the frame is of no known type"));
    message.type = *type;
    // What counts is that the key was there; an empty byte string passes.
    if (*type != Type::Close && !hasData)
        return fail(QStringLiteral("the frame carries no picture data"));
    return message;
}

void Reader::readFrom(QIODevice& device)
{
    const qint64 available = device.bytesAvailable();
    if (available <= 0)
        return;
    // Once failed, the reader still empties the device, so that unread bytes do not pile up in it.
    if (failed_) {
        device.skip(available);
        return;
    }
    // Once the header has told the frame's length, room for the whole frame is made at once
    // (address space only: pages are taken as the bytes arrive).
    if (buffer_.size() >= headerSize) {
        // A length above the maximum reserves nothing; next() is what refuses it.
        const qint64 length = qFromBigEndian<quint32>(buffer_.constData() + 8);
        if (length <= maximumPayload_ && buffer_.capacity() < headerSize + length)
            buffer_.reserve(headerSize + length);
    }
    const qsizetype old = buffer_.size();
    // Grown by what the device reports, then cut back to what was really read; a failed read (-1)
    // leaves the buffer as it was.
    buffer_.resize(old + available);
    const qint64 read = device.read(buffer_.data() + old, available);
    buffer_.resize(old + std::max<qint64>(read, 0));
}

Reader::Status Reader::fail(const QString& why)
{
    failed_ = true;
    error_ = why;
    // With the buffer empty, isInsideFrame() is false after a failure.
    buffer_.clear();
    return Status::Error;
}

// Hands out one frame per call, so callers repeat it: two frames may arrive together. The magic is
// compared only as far as it has arrived, so "LM" waits for more while "LX" fails at once.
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
    std::optional<Message> decoded = decodeMap(buffer_.constData() + headerSize, length, &why);
    if (!decoded)
        return fail(why);
    // Removed only after decoding, which reads the map in place. What is left is the start of the
    // next frame.
    buffer_.remove(0, headerSize + length);
    if (message)
        *message = std::move(*decoded);
    return Status::Frame;
}

} // namespace LiveLinkFrame
