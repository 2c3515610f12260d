#pragma once

// The frames of the live link, the local socket through which another program hands a picture
// to this one and receives the edited picture back.
//
// A frame is a 12-byte header, then a CBOR map:
//   bytes 0-3   the magic "LMLK"
//   bytes 4-7   the protocol version, big-endian (1)
//   bytes 8-11  the length of the map in bytes, big-endian
// The map's "type" says what the frame is:
//   "edit"   from the peer: "data" (the picture's file bytes), "sourceName", "sourceApplication"
//   "reply"  to the peer, at each Save: "serverName", "data" (the edited picture as TIFF)
//   "close"  either way: the link ends (the document closed, or the peer gives up)
// Everything the peer sends is checked against the limits below before it is used.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

namespace LiveLinkFrame {

inline constexpr char magic[4] = {'L', 'M', 'L', 'K'};
inline constexpr quint32 version = 1;
inline constexpr int headerSize = 12;

// The largest map a frame may carry: a picture of at most 256 MiB and a little room for the
// rest of the map.
inline constexpr qint64 maximumPayloadBytes = 256LL * 1024 * 1024 + 64 * 1024;
// Names a peer sends are cut to this many characters.
inline constexpr int maximumNameLength = 256;

enum class Type { Edit, Reply, Close };

struct Message {
    Type type = Type::Close;
    QByteArray data;           // edit, reply
    QString sourceName;        // edit
    QString sourceApplication; // edit
    QString serverName;        // reply
};

// The whole frame of `message`.
QByteArray encode(const Message& message);

// A peer's text made safe to show: control characters and line breaks removed, surrounding
// blanks trimmed, at most `maximumNameLength` characters.
QString sanitizedName(const QString& text);

// Reads frames from a byte stream as it arrives, however it is split. After an error the
// reader stays failed: the stream cannot be trusted to find the next frame.
class Reader {
public:
    enum class Status { NeedMore, Frame, Error };

    explicit Reader(qint64 maximumPayload = maximumPayloadBytes)
        : maximumPayload_(maximumPayload)
    {
    }

    // Adds bytes that arrived.
    void append(const QByteArray& bytes) { buffer_.append(bytes); }
    // Adds what `device` holds now, read straight into the frame being put together.
    void readFrom(QIODevice& device);
    // The next frame when one is complete; Error (with `error()`) for a frame that breaks the
    // rules, as soon as the first bytes that break them have arrived.
    Status next(Message* message);
    // True while part of a frame has arrived and the rest has not.
    bool isInsideFrame() const { return !buffer_.isEmpty(); }
    QString error() const { return error_; }

private:
    Status fail(const QString& why);

    qint64 maximumPayload_;
    QByteArray buffer_;
    QString error_;
    bool failed_ = false;
};

// The message of a complete map; nullopt with `error` set when it is not a frame map.
std::optional<Message> decodeMap(const char* cbor, qsizetype size, QString* error);

} // namespace LiveLinkFrame
