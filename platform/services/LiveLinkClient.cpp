/*
 * Runs the client end of a local socket link: it connects, sends edit frames and turns incoming
 * bytes into replyReceived signals. The reader collects bytes and yields whole messages. A close
 * message, a bad frame and a disconnect all end in finish(), where finished_ lets just the first
 * of them emit closed.
 */
#include "services/LiveLinkClient.h"

#include "services/LiveLinkServer.h"

#include <QLocalSocket>

LiveLinkClient::LiveLinkClient(QObject* parent)
    : QObject(parent)
    , socket_(new QLocalSocket(this))
{
    connect(socket_, &QLocalSocket::readyRead, this, &LiveLinkClient::readFrames);
    connect(socket_, &QLocalSocket::disconnected, this, [this] {
        // Bytes that arrived just before the disconnect are still read, so a last reply is
        // delivered ahead of closed.
        if (!finished_)
            readFrames();
        finish(QString());
    });
}

LiveLinkClient::~LiveLinkClient() = default;

bool LiveLinkClient::connectToServer(const QString& serverName, int timeoutMs)
{
    QString path = serverName;
    // A name containing a slash is used as the socket path itself.
    if (!serverName.contains(QLatin1Char('/'))) {
        path = LiveLinkServer::socketPath(serverName, &error_);
        if (path.isEmpty())
            return false;
    }
    finished_ = false;
    socket_->connectToServer(path);
    if (!socket_->waitForConnected(timeoutMs)) {
        error_ = socket_->errorString();
        return false;
    }
    return true;
}

bool LiveLinkClient::sendEdit(const QByteArray& pictureData, const QString& sourceName,
                              const QString& sourceApplication)
{
    if (!isConnected())
        return false;
    LiveLinkFrame::Message edit;
    edit.type = LiveLinkFrame::Type::Edit;
    edit.data = pictureData;
    edit.sourceName = sourceName;
    edit.sourceApplication = sourceApplication;
    const QByteArray frame = LiveLinkFrame::encode(edit);
    // True means the socket took the whole frame for writing, not that the server has read it.
    return socket_->write(frame) == frame.size();
}

void LiveLinkClient::close()
{
    if (!isConnected())
        return;
    socket_->write(LiveLinkFrame::encode(LiveLinkFrame::Message{}));
    // Pending bytes are written out before the socket closes; abort() would drop the frame just
    // queued.
    socket_->disconnectFromServer();
}

bool LiveLinkClient::isConnected() const
{
    return socket_->state() == QLocalSocket::ConnectedState;
}

void LiveLinkClient::readFrames()
{
    if (finished_)
        return;
    reader_.readFrom(*socket_);
    LiveLinkFrame::Message message;
    // One read can bring several frames or part of one, so this loops until the reader needs more
    // bytes.
    for (;;) {
        const LiveLinkFrame::Reader::Status status = reader_.next(&message);
        if (status == LiveLinkFrame::Reader::Status::NeedMore)
            return;
        if (status == LiveLinkFrame::Reader::Status::Error) {
            // Finishing comes before the abort, whose disconnected signal would otherwise end the
            // link before this error is recorded.
            finish(reader_.error());
            socket_->abort();
            return;
        }
        switch (message.type) {
        case LiveLinkFrame::Type::Reply:
            emit replyReceived(message.data, message.serverName);
            break;
        case LiveLinkFrame::Type::Close:
            finish(QString());
            socket_->disconnectFromServer();
            return;
        case LiveLinkFrame::Type::Edit:
            finish(QStringLiteral("the server sent an edit request"));
            socket_->abort();
            return;
        }
    }
}

void LiveLinkClient::finish(const QString& error)
{
    if (finished_)
        return;
    // Set before the signal, so a slot that closes the socket cannot cause a second closed.
    finished_ = true;
    if (!error.isEmpty())
        error_ = error;
    emit closed();
}
