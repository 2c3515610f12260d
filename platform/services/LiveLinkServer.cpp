/*
 * Publishes a local socket, takes in peers of the same user and runs one LiveLink per connection.
 * publish() settles the path and starts listening; acceptConnections() checks each peer and passes
 * the new link's signals on to the delegate. A link reads frames as they arrive, announces its one
 * edit request and sends replies through sendEdit(). Whether it ends by close(), by refuse() or by
 * the peer leaving, it goes through finish(), which acts once and leaves the deletion to the event
 * loop.
 */
#include "services/LiveLinkServer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTimer>
#include <QtDebug>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

LiveLinkServerDelegate::~LiveLinkServerDelegate() = default;

namespace {

// The uid of the process at the other end of a local socket, or -1 when it cannot be told.
qint64 peerUid(const QLocalSocket& socket)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return -1;
    // The kernel supplies these credentials, not the peer. Returned as 64 bits, even the largest
    // 32-bit uid stays distinct from the -1 of a failure.
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return -1;
    return credentials.uid;
}

bool isBareServerName(const QString& name)
{
    // A leading letter or digit is needed and a slash is not accepted, so the name stays a single
    // path component: "edit-1.2" passes, "../x" and ".x" do not.
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,63}$"));
    return bare.match(name).hasMatch();
}

} // namespace

// --- the link

LiveLink::LiveLink(QLocalSocket* socket, const LiveLinkLimits& limits, QObject* parent)
    : QObject(parent)
    , socket_(socket)
    , limits_(limits)
    , reader_(limits.maximumPayloadBytes)
    , silence_(new QTimer(this))
{
    // The socket comes as a child of the QLocalServer; from here on it lives and dies with the
    // link.
    socket_->setParent(this);
    silence_->setSingleShot(true);
    silence_->setInterval(limits_.silenceTimeoutMs);
    connect(silence_, &QTimer::timeout, this, [this] {
        refuse(reader_.isInsideFrame() ? QStringLiteral("the peer fell silent in the middle of a frame")
                                       : QStringLiteral("the peer sent no edit request in time"));
    });
    connect(socket_, &QLocalSocket::readyRead, this, &LiveLink::readFrames);
    connect(socket_, &QLocalSocket::disconnected, this, [this] {
        // What arrived before the peer left is still read.
        readFrames();
        if (!finished_ && reader_.isInsideFrame())
            refuse(QStringLiteral("the peer left in the middle of a frame"));
        // Does nothing after a refusal. A peer that left between two frames ends the link here
        // without a complaint.
        finish();
    });
    // The timer and the queued read below both act from the event loop, so acceptConnections() has
    // connected the signals before the link can emit one.
    silence_->start();
    // Bytes may have arrived before the link was made.
    QMetaObject::invokeMethod(this, &LiveLink::readFrames, Qt::QueuedConnection);
}

bool LiveLink::isOpen() const
{
    return !finished_ && socket_->state() == QLocalSocket::ConnectedState;
}

// Each arrival restarts the silence timer while the link waits for its request or the rest of a
// frame, so the limit applies to pauses, not to the whole transfer. With 10 seconds allowed, a
// picture that takes a minute gets through if no gap reaches 10 seconds. Between frames after the
// request, the link may stay idle.
void LiveLink::readFrames()
{
    if (finished_)
        return;
    reader_.readFrom(*socket_);
    LiveLinkFrame::Message message;
    // One arrival can complete several frames, such as an edit followed by a close.
    for (;;) {
        const LiveLinkFrame::Reader::Status status = reader_.next(&message);
        if (status == LiveLinkFrame::Reader::Status::NeedMore)
            break;
        if (status == LiveLinkFrame::Reader::Status::Error) {
            refuse(reader_.error());
            return;
        }
        switch (message.type) {
        case LiveLinkFrame::Type::Edit:
            if (requested_) {
                refuse(QStringLiteral("the peer sent a second edit request"));
                return;
            }
            takeRequest(message);
            break;
        case LiveLinkFrame::Type::Close:
            // Comes before the disconnect, so that the deletion finish() ties to disconnected() is
            // in place when the socket closes.
            finish();
            socket_->disconnectFromServer();
            return;
        case LiveLinkFrame::Type::Reply:
            refuse(QStringLiteral("the peer sent a reply, which only this program sends"));
            return;
        }
        // takeRequest() may have refused the picture, or the delegate may have closed the link
        // during editRequested(); frames still in the buffer are then ignored.
        if (finished_)
            return;
    }
    // A link that waits for its request, or is in the middle of a frame, must keep talking.
    if (!requested_ || reader_.isInsideFrame())
        silence_->start();
    else
        silence_->stop();
}

void LiveLink::takeRequest(LiveLinkFrame::Message& message)
{
    // The picture's size from its header, before anything decodes it. Formats whose size the
    // header reader does not know (PDF) are held to the same limits when they are read.
    QBuffer buffer(&message.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader header(&buffer);
    const QSize size = header.size();
    // With the default limits the side test decides alone, since 16000 x 16000 is exactly the
    // pixel limit; the area matters when maximumPicturePixels is set lower. The product is taken
    // in 64 bits because large sides would overflow an int.
    if (size.isValid()
        && (size.width() > limits_.maximumPictureSide || size.height() > limits_.maximumPictureSide
            || qint64(size.width()) * size.height() > limits_.maximumPicturePixels)) {
        refuse(QStringLiteral("the peer's picture of %1 x %2 pixels is larger than allowed")
                   .arg(size.width())
                   .arg(size.height()));
        return;
    }
    // Set, like the fields below, before the signal, so that the delegate finds the request
    // complete. A refused picture leaves nothing behind in the link.
    requested_ = true;
    applicationData_ = std::move(message.data);
    sourceName_ = message.sourceName;
    sourceApplicationName_ = message.sourceApplication;
    emit editRequested(this);
}

void LiveLink::setRepresentedObject(QObject* object)
{
    // Without this, a link given to another object would still end when the earlier one is
    // destroyed. Passing null only detaches.
    if (representedObject_)
        disconnect(representedObject_.data(), nullptr, this, nullptr);
    representedObject_ = object;
    if (object)
        connect(object, &QObject::destroyed, this, &LiveLink::close);
}

bool LiveLink::sendEdit(const QByteArray& data, const QString& serverName)
{
    if (!isOpen())
        return false;
    LiveLinkFrame::Message reply;
    reply.type = LiveLinkFrame::Type::Reply;
    reply.data = data;
    reply.serverName = serverName;
    const QByteArray frame = LiveLinkFrame::encode(reply);
    // True means that the socket has taken the whole frame for sending, not that the peer has
    // received it.
    return socket_->write(frame) == frame.size();
}

void LiveLink::close()
{
    if (finished_)
        return;
    const bool connected = socket_->state() == QLocalSocket::ConnectedState;
    // A default Message is of type Close. It is written before the disconnect, which waits for
    // queued bytes to go out.
    if (connected)
        socket_->write(LiveLinkFrame::encode(LiveLinkFrame::Message{}));
    finish();
    // Leaves once what is queued has been written.
    if (connected)
        socket_->disconnectFromServer();
}

void LiveLink::refuse(const QString& why)
{
    if (finished_)
        return;
    qWarning("live link: %s; the link is closed", qUtf8Printable(why));
    emit refused(why);
    finish();
    // Unlike close(), this sends no farewell and drops what is still queued. As finish() has
    // already run, the disconnected handler has nothing more to report.
    socket_->abort();
}

void LiveLink::finish()
{
    if (finished_)
        return;
    // Set before closed() is emitted: a delegate that calls close() or destroys the represented
    // object in response comes back to a finished link and changes nothing.
    finished_ = true;
    silence_->stop();
    emit closed(this);
    // The link goes once what is queued for the peer has been written, or once the peer has
    // not taken it for as long as a peer may stay silent.
    if (socket_->state() == QLocalSocket::UnconnectedState) {
        deleteLater();
        return;
    }
    connect(socket_, &QLocalSocket::disconnected, this, &QObject::deleteLater);
    // If the socket disconnects first, the link is deleted and this timer goes with it, as the
    // link is its context object.
    QTimer::singleShot(limits_.silenceTimeoutMs, this, [this] {
        socket_->abort();
        deleteLater();
    });
}

// --- the server

LiveLinkServer::LiveLinkServer(LiveLinkServerDelegate& delegate, LiveLinkLimits limits, QObject* parent)
    : QObject(parent)
    , delegate_(delegate)
    , limits_(limits)
{
}

LiveLinkServer::~LiveLinkServer()
{
    // The links go first, while the delegate can still hear of them.
    for (LiveLink* link : findChildren<LiveLink*>(Qt::FindDirectChildrenOnly)) {
        // Cut off first, so that nothing a link emits while it is deleted reaches the server or
        // its delegate.
        link->disconnect(this);
        delete link;
    }
}

QString LiveLinkServer::runtimeFolder(QString* why)
{
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return QString();
    };
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return fail(QStringLiteral("XDG_RUNTIME_DIR names no folder"));
    struct stat info {};
    // lstat() looks at the path itself, so a symbolic link fails the folder test even when it
    // points to a folder.
    if (lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return fail(QStringLiteral("the runtime folder %1 is not a folder").arg(folder));
    if (info.st_uid != geteuid())
        return fail(QStringLiteral("the runtime folder %1 belongs to another user").arg(folder));
    // The mask takes in the setuid, setgid and sticky bits, so 01700 is refused as well. The
    // message shows the mode as four octal digits, such as 0755.
    if ((info.st_mode & 07777) != 0700)
        return fail(QStringLiteral("the runtime folder %1 has mode %2, not 0700")
                        .arg(folder)
                        .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')));
    return folder;
}

QString LiveLinkServer::socketPath(const QString& serverName, QString* why)
{
    if (!isBareServerName(serverName)) {
        if (why)
            *why = QStringLiteral("the server name \"%1\" is not a bare name").arg(serverName);
        return QString();
    }
    const QString folder = runtimeFolder(why);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + serverName + QStringLiteral(".sock");
}

bool LiveLinkServer::publish(const QString& serverName)
{
    // A published server keeps its name: the same name again succeeds without any work, another
    // one is refused.
    if (isPublished())
        return serverName == serverName_;
    QString why;
    const QString path = socketPath(serverName, &why);
    if (path.isEmpty()) {
        qWarning("The live link is not available: %s.", qUtf8Printable(why));
        return false;
    }
    {
        // A program that answers there already keeps its socket.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(1000)) {
            qWarning("The live link is not available: another program serves %s.", qUtf8Printable(path));
            return false;
        }
    }
    // listen() fails where a socket file exists, and a program that crashed may have left one. The
    // path is cleared only after the probe got no answer.
    QLocalServer::removeServer(path);
    auto server = std::make_unique<QLocalServer>();
    // Must precede listen(), which creates the socket file with these access rights.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        qWarning("The live link is not available: %s.", qUtf8Printable(server->errorString()));
        return false;
    }
    connect(server.get(), &QLocalServer::newConnection, this, &LiveLinkServer::acceptConnections);
    // Stored only once it listens, so a failed attempt leaves nothing published and publish() can
    // be called again.
    server_ = std::move(server);
    serverName_ = serverName;
    return true;
}

bool LiveLinkServer::isPublished() const
{
    return server_ && server_->isListening();
}

QString LiveLinkServer::fullServerName() const
{
    return server_ ? server_->fullServerName() : QString();
}

int LiveLinkServer::linkCount() const
{
    int count = 0;
    // A finished link stays a child until its last bytes are out, but no longer takes up a place
    // under maximumLinks.
    for (const LiveLink* link : findChildren<LiveLink*>(Qt::FindDirectChildrenOnly))
        if (!link->finished_)
            ++count;
    return count;
}

void LiveLinkServer::refuseSocket(QLocalSocket* socket, const QString& why)
{
    qWarning("live link: %s; the connection is refused", qUtf8Printable(why));
    emit peerRefused(why);
    socket->abort();
    socket->deleteLater();
}

void LiveLinkServer::acceptConnections()
{
    // One signal may stand for several waiting peers, so the queue is emptied. A refused peer does
    // not stop the ones behind it.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        const qint64 uid = peerUid(*socket);
        if (uid != qint64(geteuid())) {
            refuseSocket(socket, QStringLiteral("a peer of uid %1 is not this user").arg(uid));
            continue;
        }
        if (linkCount() >= limits_.maximumLinks) {
            refuseSocket(socket, QStringLiteral("%1 links are open already").arg(limits_.maximumLinks));
            continue;
        }
        // The server as parent is what lets linkCount() and the destructor find the link.
        auto* link = new LiveLink(socket, limits_, this);
        connect(link, &LiveLink::editRequested, this, [this](LiveLink* asking) { delegate_.liveLinkEditRequested(asking); });
        connect(link, &LiveLink::refused, this, &LiveLinkServer::peerRefused);
        connect(link, &LiveLink::closed, this, [this](LiveLink* closing) { delegate_.liveLinkClosed(closing); });
    }
}
