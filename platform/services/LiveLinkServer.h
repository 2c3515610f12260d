#pragma once

// The server side of the live link: a local socket in the user's runtime folder through which
// another program of the same user hands over a picture to edit (see LiveLinkFrame.h). One
// connection is one link; the link lives until either side closes it.

#include "services/LiveLinkFrame.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;
class LiveLink;

// Where links are announced. The server's owner implements it.
class LiveLinkServerDelegate {
public:
    virtual ~LiveLinkServerDelegate();
    // A peer asks to edit the picture its link carries (`applicationData`).
    virtual void liveLinkEditRequested(LiveLink* link) = 0;
    // The link has ended; it is deleted once what it still had to send has gone out.
    virtual void liveLinkClosed(LiveLink* link) = 0;
};

// The limits a peer is held to.
struct LiveLinkLimits {
    qint64 maximumPayloadBytes = LiveLinkFrame::maximumPayloadBytes;
    int maximumPictureSide = 16000;
    qint64 maximumPicturePixels = 16000LL * 16000;
    int maximumLinks = 16;
    // A peer that stops in the middle of a frame, or never sends its request, is dropped.
    int silenceTimeoutMs = 10000;
};

// One link to one peer.
class LiveLink : public QObject {
    Q_OBJECT
public:
    // The peer's picture (its file bytes, checked to be a picture within the limits).
    QByteArray applicationData() const { return applicationData_; }
    // The peer's name for the picture and its own name, made safe to show.
    QString sourceName() const { return sourceName_; }
    QString sourceApplicationName() const { return sourceApplicationName_; }

    // The object that edits this link's picture (a document). When it goes, the link ends.
    QObject* representedObject() const { return representedObject_.data(); }
    void setRepresentedObject(QObject* object);

    bool isOpen() const;
    // Sends the edited picture back; false when the peer has gone.
    bool sendEdit(const QByteArray& data, const QString& serverName);
    // Ends the link: the peer is told, then the connection closes.
    void close();

signals:
    // The peer's edit request has arrived and passed the checks.
    void editRequested(LiveLink* link);
    // The peer broke the rules or fell silent; the link closes.
    void refused(const QString& why);
    void closed(LiveLink* link);

private:
    friend class LiveLinkServer;
    LiveLink(QLocalSocket* socket, const LiveLinkLimits& limits, QObject* parent);
    void readFrames();
    void takeRequest(LiveLinkFrame::Message& message);
    void refuse(const QString& why);
    void finish();

    QLocalSocket* socket_;
    LiveLinkLimits limits_;
    LiveLinkFrame::Reader reader_;
    QTimer* silence_;
    bool requested_ = false;
    bool finished_ = false;
    QByteArray applicationData_;
    QString sourceName_;
    QString sourceApplicationName_;
    QPointer<QObject> representedObject_;
};

class LiveLinkServer : public QObject {
    Q_OBJECT
public:
    explicit LiveLinkServer(LiveLinkServerDelegate& delegate, LiveLinkLimits limits = {}, QObject* parent = nullptr);
    ~LiveLinkServer() override;

    // The user's runtime folder ($XDG_RUNTIME_DIR) when it is safe to publish in: a folder
    // (not a link) of this user with mode 0700. Empty, with `why` set, when it is not.
    static QString runtimeFolder(QString* why = nullptr);
    // The socket of a server name: "<runtime folder>/<name>.sock"; empty when the folder is
    // not safe or the name is not a bare name.
    static QString socketPath(const QString& serverName, QString* why = nullptr);

    // Starts serving under `serverName`. False, with a log line, when the runtime folder is
    // not safe, the name is no bare name, or another running program serves the name already.
    bool publish(const QString& serverName);
    bool isPublished() const;
    QString serverName() const { return serverName_; }
    QString fullServerName() const;
    int linkCount() const;

signals:
    // For observers (the tests): a connection or a link was refused, with the reason.
    void peerRefused(const QString& why);

private:
    void acceptConnections();
    void refuseSocket(QLocalSocket* socket, const QString& why);

    LiveLinkServerDelegate& delegate_;
    LiveLinkLimits limits_;
    std::unique_ptr<QLocalServer> server_;
    QString serverName_;
};
