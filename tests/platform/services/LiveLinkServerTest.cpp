/*
 * Runs a LiveLinkServer on a real local socket and checks whom it serves, whom it drops and what
 * it logs. The fixture points XDG_RUNTIME_DIR at a temporary folder, where the server puts its
 * socket; a LiveLinkClient or a bare QLocalSocket then connects, and the server passes accepted
 * requests to the shared RecordingDelegate. Waiting is done with QTest::qWaitFor, which keeps
 * events running while it polls a condition. After a refusal, the tests of peers send one good
 * request to show that the server still works.
 */
#include "LogCapture.h"
#include "services/LiveLinkClient.h"
#include "services/LiveLinkServer.h"

#include <QBuffer>
#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocalSocket>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An upper bound, not a delay: a wait ends as soon as its condition holds, so only a failing test
// takes this long.
constexpr int waitLimitMs = 10000;
// The refusal test looks for this number in the log as text ("uid 65534"), so the two must change
// together.
constexpr uid_t nobody = 65534;

// Records what the server announces; answers each request with `replies` replies.
class RecordingDelegate : public LiveLinkServerDelegate {
public:
    // A QPointer turns null when its link is deleted, which is how the tests see that a link has
    // gone. Entries are not removed, so the size counts the requests made so far in the test.
    std::vector<QPointer<LiveLink>> requests;
    int closings = 0;
    void liveLinkEditRequested(LiveLink* link) override { requests.emplace_back(link); }
    void liveLinkClosed(LiveLink*) override { ++closings; }
};

QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A BMP header claiming `width` x `height`, with no pixels behind it.
QByteArray bmpHeaderClaiming(qint32 width, qint32 height)
{
    // 54 bytes are the 14 of the file header and the 40 of the info header; fields not set below
    // stay zero. The numbers are little-endian, unlike those of the frame header.
    QByteArray bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    qToLittleEndian<quint32>(54, bytes.data() + 10);   // pixels start
    qToLittleEndian<quint32>(40, bytes.data() + 14);   // info header size
    qToLittleEndian<qint32>(width, bytes.data() + 18);
    qToLittleEndian<qint32>(height, bytes.data() + 22);
    qToLittleEndian<quint16>(1, bytes.data() + 26);    // planes
    qToLittleEndian<quint16>(24, bytes.data() + 28);   // bits per pixel
    return bytes;
}

QByteArray editFrame(const QByteArray& picture, const QString& name = QStringLiteral("photo.png"))
{
    // A well-formed request around whatever bytes are passed as the picture, so a test can spoil
    // the picture alone.
    LiveLinkFrame::Message edit;
    edit.type = LiveLinkFrame::Type::Edit;
    edit.data = picture;
    edit.sourceName = name;
    edit.sourceApplication = QStringLiteral("Painter");
    return LiveLinkFrame::encode(edit);
}

// Lets a test claim a version or length that encode() would not write, with or without a payload
// behind it.
QByteArray header(const char* magicBytes, quint32 frameVersion, quint32 length)
{
    QByteArray bytes(magicBytes, 4);
    bytes.resize(LiveLinkFrame::headerSize);
    qToBigEndian<quint32>(frameVersion, bytes.data() + 4);
    qToBigEndian<quint32>(length, bytes.data() + 8);
    return bytes;
}

// Each test publishes in a runtime folder of its own (mode 0700, as a session gives).
class LiveLinkServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        // qgetenv gives an empty array for an unset variable as well as for an empty one. The flag
        // lets TearDown restore the right one of the two.
        hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    void TearDown() override
    {
        if (hadRuntime)
            qputenv("XDG_RUNTIME_DIR", previousRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    std::unique_ptr<LiveLinkServer> publishedServer(LiveLinkLimits limits = {})
    {
        auto server = std::make_unique<LiveLinkServer>(delegate, limits);
        // EXPECT, since ASSERT returns without a value and cannot be used in a function that
        // returns one. The tests go on to use the server even if this fails.
        EXPECT_TRUE(server->publish(QStringLiteral("Lumitrope")));
        return server;
    }

    // A connection to the server that writes raw bytes.
    std::unique_ptr<QLocalSocket> rawPeer(const LiveLinkServer& server)
    {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(server.fullServerName());
        // Being connected does not mean that the server has accepted yet: the system completes the
        // connection beforehand. Tests that need the link itself wait for linkCount().
        EXPECT_TRUE(socket->waitForConnected(waitLimitMs));
        return socket;
    }

    static bool waitUntilDisconnected(QLocalSocket& socket)
    {
        return QTest::qWaitFor([&socket] { return socket.state() == QLocalSocket::UnconnectedState; }, waitLimitMs);
    }

    // The server still takes a good request.
    void expectServing(const LiveLinkServer& server)
    {
        // Counted from here, because the delegate is shared by everything the test has done so
        // far.
        const size_t before = delegate.requests.size();
        LiveLinkClient client;
        // A failing ASSERT leaves this helper only; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(client.connectToServer(server.fullServerName()));
        ASSERT_TRUE(client.sendEdit(pngBytes(QSize(4, 3)), QStringLiteral("good.png"), QStringLiteral("Painter")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.requests.size() == before + 1; }, waitLimitMs));
        // The link may already have been deleted when the wait returns, so the pointer is checked
        // before it is used.
        ASSERT_TRUE(delegate.requests.back());
        EXPECT_EQ(delegate.requests.back()->sourceName(), QStringLiteral("good.png"));
        client.close();
    }

    QTemporaryDir runtime;
    QByteArray previousRuntime;
    bool hadRuntime = false;
    RecordingDelegate delegate;
};

TEST_F(LiveLinkServerTest, RepliesReachTheClientUntilEitherSideCloses)
{
    auto server = publishedServer();
    EXPECT_EQ(server->fullServerName(), runtime.filePath(QStringLiteral("Lumitrope.sock")));
    // The socket is the user's alone.
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(server->fullServerName()).constData(), &info), 0);
    // The mask covers the bits of group and others, and none of them may be set.
    EXPECT_EQ(info.st_mode & 077, 0u);

    LiveLinkClient client;
    std::vector<QByteArray> replies;
    QObject::connect(&client, &LiveLinkClient::replyReceived, [&](const QByteArray& data, const QString& name) {
        replies.push_back(data);
        EXPECT_EQ(name, QStringLiteral("Lumitrope"));
    });
    bool clientClosed = false;
    QObject::connect(&client, &LiveLinkClient::closed, [&] { clientClosed = true; });
    // The bare name is given here and the full path in expectServing, so both ways of naming a
    // server are used.
    ASSERT_TRUE(client.connectToServer(QStringLiteral("Lumitrope"))) << client.error().toStdString();
    const QByteArray picture = pngBytes(QSize(40, 30));
    ASSERT_TRUE(client.sendEdit(picture, QStringLiteral("photo.png"), QStringLiteral("Painter")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.requests.size() == 1; }, waitLimitMs));
    LiveLink* link = delegate.requests.front();
    EXPECT_EQ(link->applicationData(), picture);
    EXPECT_EQ(link->sourceApplicationName(), QStringLiteral("Painter"));

    // Two replies on one link: the first must not end it, and they must arrive in order.
    EXPECT_TRUE(link->sendEdit("first", QStringLiteral("Lumitrope")));
    EXPECT_TRUE(link->sendEdit("second", QStringLiteral("Lumitrope")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.size() == 2; }, waitLimitMs));
    EXPECT_EQ(replies[0], QByteArray("first"));
    EXPECT_EQ(replies[1], QByteArray("second"));

    // The object that edits the picture goes: the link ends, and the client hears of it.
    {
        // The inner block is there to destroy the editor at its end, while the link still refers
        // to it.
        QObject editor;
        link->setRepresentedObject(&editor);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientClosed; }, waitLimitMs));
    EXPECT_TRUE(client.error().isEmpty()) << client.error().toStdString();
    // The client can hear of the end before the link object is deleted, so this is waited for
    // separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.requests.front().isNull(); }, waitLimitMs));
    EXPECT_EQ(delegate.closings, 1);

    // A client that leaves ends its link on the server's side.
    LiveLinkClient leaving;
    ASSERT_TRUE(leaving.connectToServer(QStringLiteral("Lumitrope")));
    ASSERT_TRUE(leaving.sendEdit(picture, QStringLiteral("b.png"), QStringLiteral("Painter")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.requests.size() == 2; }, waitLimitMs));
    // Watches the link without keeping it alive. From here on only the client acts, so its leaving
    // must be what ends the link.
    QPointer<LiveLink> second = delegate.requests.back();
    leaving.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }, waitLimitMs));
    EXPECT_EQ(delegate.closings, 2);
}

TEST_F(LiveLinkServerTest, BrokenOrSilentPeersAreDroppedWithALogLineAndOthersAreStillServed)
{
    LiveLinkLimits limits;
    // Short, so that the silent peers are dropped soon; the good requests in between are sent at
    // once after connecting.
    limits.silenceTimeoutMs = 150;
    auto server = publishedServer(limits);
    QCborMap unknown;
    unknown.insert(QStringLiteral("type"), QStringLiteral("dance"));
    const QByteArray unknownPayload = QCborValue(unknown).toCbor();
    const QByteArray good = editFrame(pngBytes(QSize(8, 8)));
    struct Case {
        const char* name;
        QByteArray bytes;
        bool leaveAfterwards; // the peer hangs up after sending
        const char* logged;
    };
    // Some of these break the framing, others send sound frames at the wrong time or with a
    // picture too large. 20000 x 100 is just 2,000,000 pixels but has a long side, while 16000 x
    // 16001 makes 256,016,000 with shorter ones. Neither has pixel data, so the header alone must
    // be enough to refuse it. In the damaged map, 0xa2 promises two pairs that never come.
    const Case cases[] = {
        {"wrong magic", QByteArray("JUNKJUNKJUNK"), false, "magic"},
        {"wrong version", header("LMLK", 7, 10), false, "version 7"},
        {"oversized frame", header("LMLK", LiveLinkFrame::version, 0xFFFFFFF0u), false, "larger than"},
        {"truncated frame", good.left(good.size() / 2), true, "left in the middle of a frame"},
        {"damaged map", header("LMLK", LiveLinkFrame::version, 2) + QByteArray("\xa2\x61", 2), false, "damaged"},
        {"unknown frame", header("LMLK", LiveLinkFrame::version, quint32(unknownPayload.size())) + unknownPayload, false,
         "no known type"},
        {"reply from the peer", LiveLinkFrame::encode({LiveLinkFrame::Type::Reply, "x", {}, {}, {}}), false, "reply"},
        {"absurd picture size", editFrame(bmpHeaderClaiming(20000, 100)), false, "20000 x 100 pixels"},
        {"absurd pixel count", editFrame(bmpHeaderClaiming(16000, 16001)), false, "larger than allowed"},
        {"silent in the middle of a frame", good.left(good.size() - 3), false, "fell silent"},
        {"silent before any request", QByteArray(), false, "no edit request"},
        {"second request on one link", good + good, false, "second edit request"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a line logged for an earlier peer cannot satisfy
        // this one.
        LogCapture log;
        const size_t requestsBefore = delegate.requests.size();
        std::unique_ptr<QLocalSocket> peer = rawPeer(*server);
        if (!c.bytes.isEmpty())
            peer->write(c.bytes);
        if (c.leaveAfterwards) {
            // Hands the buffered half frame to the system before hanging up. The peer's own state
            // then says nothing about the server, so this branch waits for the log line instead.
            peer->flush();
            peer->disconnectFromServer();
            ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QLatin1String(c.logged)); }, waitLimitMs)) << c.name;
        } else {
            // The log is read right after the hang-up without another wait, so the server has to
            // log its reason before it closes the connection.
            ASSERT_TRUE(waitUntilDisconnected(*peer)) << c.name;
            EXPECT_TRUE(log.contains(QLatin1String(c.logged))) << c.name << ": " << log.lines().join('|').toStdString();
        }
        // Only the "second request" case gets its first request through.
        const size_t expected = std::string(c.name) == "second request on one link" ? 1 : 0;
        // The difference is used because expectServing adds a request of its own in every round.
        EXPECT_EQ(delegate.requests.size() - requestsBefore, expected) << c.name;
        expectServing(*server);
    }
}

TEST_F(LiveLinkServerTest, LinksOverTheCapAreRefusedUntilOneCloses)
{
    LiveLinkLimits limits;
    limits.maximumLinks = 3;
    auto server = publishedServer(limits);
    std::vector<std::unique_ptr<QLocalSocket>> held;
    // These peers send nothing, yet a silent link is dropped after a time. They stay because the
    // limits here keep the default timeout, which has to outlast the test.
    for (int i = 0; i < limits.maximumLinks; ++i)
        held.push_back(rawPeer(*server));
    // Without this wait the server might not have accepted the held peers yet, and the next one
    // could take a free place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->linkCount() == limits.maximumLinks; }, waitLimitMs));

    LogCapture log;
    // Connecting succeeds even over the cap, as rawPeer expects; the refusal shows as a hang-up
    // afterwards.
    std::unique_ptr<QLocalSocket> flood = rawPeer(*server);
    ASSERT_TRUE(waitUntilDisconnected(*flood));
    EXPECT_TRUE(log.contains(QStringLiteral("3 links are open already")));
    EXPECT_EQ(server->linkCount(), limits.maximumLinks);

    held.front()->disconnectFromServer();
    // The place is free only once the server has noticed the departure; a client arriving earlier
    // could be refused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->linkCount() == limits.maximumLinks - 1; }, waitLimitMs));
    expectServing(*server);
}

TEST_F(LiveLinkServerTest, FiftyPeersAtOnceAreKeptUpToTheCapAndTheRestRefused)
{
    // The default limits, of which the cap must be at most 50 for the count below to work out.
    const LiveLinkLimits limits;
    auto server = publishedServer(limits);
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    for (int i = 0; i < 50; ++i)
        peers.push_back(rawPeer(*server));
    // Counts from the peers' side: a refused one finds itself disconnected, a kept one stays
    // connected.
    const auto refused = [&] {
        return std::count_if(peers.begin(), peers.end(), [](const std::unique_ptr<QLocalSocket>& peer) {
            return peer->state() == QLocalSocket::UnconnectedState;
        });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused() == 50 - limits.maximumLinks; }, waitLimitMs));
    EXPECT_EQ(server->linkCount(), limits.maximumLinks);

    // When they all go, the server goes on serving.
    peers.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->linkCount() == 0; }, waitLimitMs));
    expectServing(*server);
}

TEST_F(LiveLinkServerTest, APeerOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "switching to another user needs root";
    auto server = publishedServer();
    // Let the other user reach the socket, so that only the peer check stands in its way.
    ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0711), 0);
    // The path and the frame are prepared before the fork, so that the child need not allocate
    // memory.
    const QByteArray path = QFile::encodeName(server->fullServerName());
    ASSERT_EQ(chmod(path.constData(), 0777), 0);
    const QByteArray frame = editFrame(pngBytes(QSize(4, 4)));
    LogCapture log;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls from here: the child of a threaded program.
        alarm(20);
        // The user is changed last, because dropping the groups needs the root rights that setuid
        // gives up. The exit codes 2, 3 and 4 tell the parent which step failed.
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
            _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A path as long as the field is refused too: the zeroed address must keep a zero byte
        // after it.
        if (path.size() >= qsizetype(sizeof address.sun_path))
            _exit(3);
        memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // Connecting has to succeed, since the modes set above allow it; otherwise the test would
        // show the file permissions at work and not the server's check.
        if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            _exit(4);
        // The server may hang up before the frame is written: no SIGPIPE then.
        if (send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL) < 0)
            _exit(0);
        char byte;
        // Blocks until the server hangs up or the read fails, and throws away whatever arrives.
        while (read(fd, &byte, 1) > 0) {
        }
        // _exit skips destructors and exit handlers; those belong to the parent, whose temporary
        // folder must survive.
        _exit(0);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.contains(QStringLiteral("uid 65534")); }, waitLimitMs))
        << log.lines().join('|').toStdString();
    int status = -1;
    // WNOHANG makes this a poll, so events go on being handled between the attempts. A blocking
    // waitpid would stop them while the child may still be waiting for its hang-up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, waitLimitMs));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(delegate.requests.empty());
    ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    expectServing(*server);
}

TEST_F(LiveLinkServerTest, AnUnsafeRuntimeFolderMeansNoServer)
{
    const QByteArray folder = QFile::encodeName(runtime.path());
    // The link lies beside the temporary folder, not in it, so it is not deleted along with the
    // folder and is removed by hand below.
    const QString linked = runtime.path() + QStringLiteral("-link");
    ASSERT_TRUE(QFile::link(runtime.path(), linked));
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* logged;
    };
    // Each entry spoils one thing about the folder and names the words the log must then hold. The
    // last one expects different words with and without root, since only root can give the folder
    // away.
    const std::vector<Case> cases = {
        {"no runtime folder", [] { qunsetenv("XDG_RUNTIME_DIR"); }, "names no folder"},
        {"a relative path", [] { qputenv("XDG_RUNTIME_DIR", "run/user"); }, "names no folder"},
        {"a folder others can read", [&] { chmod(folder.constData(), 0755); }, "mode 0755"},
        {"a link to a folder", [&] { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(linked)); }, "is not a folder"},
        {"another user's folder",
         [&] {
             if (geteuid() == 0) {
                 EXPECT_EQ(chown(folder.constData(), nobody, nobody), 0);
             } else {
                 chmod(folder.constData(), 0750); // without root, stands in as another unsafe folder
             }
         },
         geteuid() == 0 ? "belongs to another user" : "mode 0750"},
    };
    for (const Case& c : cases) {
        // Undoes the previous case first. Otherwise the mode 0755, for instance, would still be
        // there in the next round and could be the reason for the refusal.
        qputenv("XDG_RUNTIME_DIR", folder);
        chmod(folder.constData(), 0700);
        c.arrange();
        LogCapture log;
        LiveLinkServer server(delegate);
        EXPECT_FALSE(server.publish(QStringLiteral("Lumitrope"))) << c.name;
        EXPECT_FALSE(server.isPublished()) << c.name;
        EXPECT_TRUE(log.contains(QLatin1String(c.logged))) << c.name << ": " << log.lines().join('|').toStdString();
        if (geteuid() == 0) {
            // Takes the folder back after the case that gave it away; for the other cases this
            // changes nothing.
            EXPECT_EQ(chown(folder.constData(), 0, 0), 0);
        }
    }
    QFile::remove(linked);
    // The folder is made acceptable again, so that the refusals below can only be due to the
    // names.
    qputenv("XDG_RUNTIME_DIR", folder);
    chmod(folder.constData(), 0700);

    // Server names are bare names.
    LiveLinkServer named(delegate);
    // As part of a path, this name would put the socket outside the runtime folder.
    EXPECT_FALSE(named.publish(QStringLiteral("../elsewhere")));
    EXPECT_FALSE(named.publish(QString()));
}

TEST_F(LiveLinkServerTest, ARunningServerIsNotTakenOverAndAStaleSocketIs)
{
    auto first = publishedServer();
    LogCapture log;
    LiveLinkServer second(delegate);
    EXPECT_FALSE(second.publish(QStringLiteral("Lumitrope")));
    EXPECT_TRUE(log.contains(QStringLiteral("another program serves")));
    // The failed attempt must have left the first server's socket in place.
    expectServing(*first);

    // A socket file nobody answers at (left by a program that crashed) is replaced.
    first.reset();
    QFile stale(runtime.filePath(QStringLiteral("Lumitrope.sock")));
    // A socket file cannot be opened like this, so the open also shows that the first server
    // removed its own on destruction. The empty file made here has the name that the next server
    // needs.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    auto third = publishedServer();
    ASSERT_TRUE(third->isPublished());
    // Publishing alone is not enough: a client must reach the new server under the name the old
    // file had.
    expectServing(*third);
}

} // namespace
