/*
 * Checks the framing of messages by encoding them, or by building frames byte by byte, feeding
 * them to a Reader and comparing what next() hands back. A frame is a header of magic, version and
 * payload length, the numbers big-endian, followed by one CBOR map. The Reader keeps bytes between
 * calls, so a test appends first and then calls next(). The last test leaves the stream aside and
 * checks how names from a peer are cut and stripped.
 */
#include "services/LiveLinkFrame.h"

#include <QCborMap>
#include <QCborValue>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using namespace LiveLinkFrame;

QByteArray header(const char* magicBytes, quint32 frameVersion, quint32 length)
{
    // Copies exactly four bytes and grows to headerSize before the numbers go in at offsets 4 and
    // 8. Nothing ties the length to a real payload, which the broken frames rely on.
    QByteArray bytes(magicBytes, 4);
    bytes.resize(headerSize);
    qToBigEndian<quint32>(frameVersion, bytes.data() + 4);
    qToBigEndian<quint32>(length, bytes.data() + 8);
    return bytes;
}

QByteArray frameOf(const QCborMap& map)
{
    const QByteArray payload = QCborValue(map).toCbor();
    return header("LMLK", version, static_cast<quint32>(payload.size())) + payload;
}

TEST(LiveLinkFrameTest, FramesArriveWholeHoweverTheStreamIsSplit)
{
    Message edit;
    edit.type = Type::Edit;
    // The length is given because the data holds a zero byte, where the constructor would
    // otherwise stop.
    edit.data = QByteArray("\x89PNG\0\1\2", 7);
    edit.sourceName = QStringLiteral("photo.png");
    edit.sourceApplication = QStringLiteral("Painter");
    Message reply;
    reply.type = Type::Reply;
    reply.data = QByteArray(5000, 'x');
    reply.serverName = QStringLiteral("Lumitrope");
    const QByteArray stream = encode(edit) + encode(reply) + encode(Message{});

    // Chunks of 1 cut through header and payload alike; the last size brings the three frames in
    // one append, so next() must yield them without new bytes.
    for (int chunk : {1, 7, 13, int(stream.size())}) {
        Reader reader;
        std::vector<Message> frames;
        for (qsizetype at = 0; at < stream.size(); at += chunk) {
            reader.append(stream.mid(at, chunk));
            Message message;
            Reader::Status status;
            while ((status = reader.next(&message)) == Reader::Status::Frame)
                frames.push_back(message);
            ASSERT_EQ(status, Reader::Status::NeedMore) << chunk;
        }
        ASSERT_EQ(frames.size(), 3u) << chunk;
        EXPECT_EQ(frames[0].type, Type::Edit);
        EXPECT_EQ(frames[0].data, edit.data);
        EXPECT_EQ(frames[0].sourceName, edit.sourceName);
        EXPECT_EQ(frames[0].sourceApplication, edit.sourceApplication);
        EXPECT_EQ(frames[1].type, Type::Reply);
        EXPECT_EQ(frames[1].data, reply.data);
        EXPECT_EQ(frames[1].serverName, reply.serverName);
        EXPECT_EQ(frames[2].type, Type::Close);
        EXPECT_FALSE(reader.isInsideFrame());
    }
}

TEST(LiveLinkFrameTest, MapsFromOtherWritersAreReadToo)
{
    // An indefinite map, the picture in two chunks, a key of no interest, names as chunked text.
    auto bytes = [](std::initializer_list<int> values) {
        // Bytes stay apart from the letters because a hex escape swallows the hex digits after it:
        // "\x64edit" would not end its escape before the "ed".
        QByteArray out;
        for (int value : values)
            out.append(char(value));
        return out;
    };
    // 0x64 announces four letters of text; 0x5f opens a byte string whose pieces of two and one
    // bytes (0x42, 0x41) end at 0xff. The array [1, 2] under "extra" must be skipped whole to
    // reach "data".
    const QByteArray map = bytes({0xbf, 0x64}) + "type" + bytes({0x64}) + "edit"
        + bytes({0x65}) + "extra" + bytes({0x82, 0x01, 0x02})
        + bytes({0x64}) + "data" + bytes({0x5f, 0x42}) + "ab" + bytes({0x41}) + "c" + bytes({0xff})
        + bytes({0x6a}) + "sourceName" + bytes({0x7f, 0x62}) + "ph" + bytes({0x63}) + "oto" + bytes({0xff})
        + bytes({0xff});
    Reader reader;
    reader.append(header("LMLK", version, quint32(map.size())) + map);
    Message message;
    ASSERT_EQ(reader.next(&message), Reader::Status::Frame) << reader.error().toStdString();
    EXPECT_EQ(message.type, Type::Edit);
    EXPECT_EQ(message.data, QByteArray("abc"));
    EXPECT_EQ(message.sourceName, QStringLiteral("photo"));
    EXPECT_TRUE(message.sourceApplication.isEmpty());
}

TEST(LiveLinkFrameTest, BrokenFramesFailAsSoonAsTheyBreakTheRules)
{
    QCborMap noData;
    noData.insert(QStringLiteral("type"), QStringLiteral("edit"));
    QCborMap unknown;
    unknown.insert(QStringLiteral("type"), QStringLiteral("dance"));
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error;
    };
    // The first three cases carry no payload, so the error has to come from the header, or from
    // the one byte of it that is there. 0x05 is sound CBOR, but a number. In the last case 0xa0 is
    // an empty map: the stray byte after it is reported, not the missing type.
    const Case cases[] = {
        {"wrong magic, seen in its first byte", QByteArray("X"), "magic"},
        {"wrong version", header("LMLK", 2, 0), "version 2"},
        {"larger than allowed, before its body", header("LMLK", version, 0xFFFFFFF0u), "larger than"},
        {"damaged map", header("LMLK", version, 3) + QByteArray("\xff\x00\x13", 3), "damaged"},
        {"empty payload", header("LMLK", version, 0), "damaged"},
        {"not a map", header("LMLK", version, 1) + QByteArray("\x05", 1), "no map"},
        {"unknown type", frameOf(unknown), "no known type"},
        {"edit without picture", frameOf(noData), "no picture data"},
        {"bytes after the map", header("LMLK", version, 2) + QByteArray("\xa0\x00", 2), "after its map"},
    };
    for (const Case& c : cases) {
        Reader reader;
        reader.append(c.bytes);
        Message message;
        const Reader::Status status = reader.next(&message);
        EXPECT_EQ(status, Reader::Status::Error) << c.name;
        EXPECT_TRUE(reader.error().contains(QLatin1String(c.error))) << c.name << ": " << reader.error().toStdString();
        // A failed stream stays failed, even when good frames follow.
        reader.append(encode(Message{}));
        EXPECT_EQ(reader.next(&message), Reader::Status::Error) << c.name;
    }
}

TEST(LiveLinkFrameTest, PeerNamesAreMadeSafeToShow)
{
    const QString longName(1000, QLatin1Char('a'));
    struct Case {
        QString sent;
        QString shown;
    };
    // Control characters vanish without leaving a space; of the escape sequence only the escape
    // itself goes, and "[31m" stays as text.
    const Case cases[] = {
        {QStringLiteral("photo.png"), QStringLiteral("photo.png")},
        {QStringLiteral("two\nlines\r\tand\x07 bell\x1b[31m"), QStringLiteral("twolinesand bell[31m")},
        {QStringLiteral("  spaced  "), QStringLiteral("spaced")},
        {QStringLiteral("50%1 %2"), QStringLiteral("50%1 %2")},
        {QString(QChar(0x2028)) + QStringLiteral("x"), QStringLiteral("x")},
        {longName, QString(maximumNameLength, QLatin1Char('a'))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sanitizedName(c.sent), c.shown) << c.sent.left(40).toStdString();
    // A character outside the basic plane is never cut in two.
    const QString emoji = QString(maximumNameLength - 1, QLatin1Char('b')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    // The emoji takes two UTF-16 units, so the name is one unit over the limit. A plain cut would
    // keep half of the pair; the whole character has to go, which leaves one unit less than the
    // limit.
    const QString cut = sanitizedName(emoji);
    EXPECT_EQ(cut.size(), maximumNameLength - 1);
    EXPECT_FALSE(cut.back().isHighSurrogate());
}

} // namespace
