#pragma once

// The peer side of the live link: hands a picture to the running program and hears of each
// Save, which sends the edited picture back, until the program closes the link.

#include "services/LiveLinkFrame.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalSocket;

class LiveLinkClient : public QObject {
    Q_OBJECT
public:
    explicit LiveLinkClient(QObject* parent = nullptr);
    ~LiveLinkClient() override;

    // Connects to the server published under `serverName` in the user's runtime folder, or to
    // the socket `serverName` names when it is a path. False, with `error()`, when nothing
    // answers there within `timeoutMs`.
    bool connectToServer(const QString& serverName, int timeoutMs = 5000);
    // Sends the picture to edit: its file bytes, its name and this program's name.
    bool sendEdit(const QByteArray& pictureData, const QString& sourceName, const QString& sourceApplication);
    // Ends the link from this side.
    void close();
    bool isConnected() const;
    QString error() const { return error_; }

signals:
    // The edited picture, as TIFF, after a Save in the program.
    void replyReceived(const QByteArray& tiff, const QString& serverName);
    // The program closed the link (its document closed), or the connection broke (`error()`).
    void closed();

private:
    void readFrames();
    void finish(const QString& error);

    QLocalSocket* socket_;
    LiveLinkFrame::Reader reader_;
    QString error_;
    bool finished_ = false;
};
