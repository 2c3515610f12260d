#pragma once

// Notifications by name: a poster announces that something happened (with itself as the
// sender and an optional map of details); observers ask for a name, from one sender or from
// any. An observation ends by itself when its observer object is destroyed, so a handler never
// runs for a destroyed observer. Delivery is synchronous, in the order the observations were
// added. Main thread only.

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

struct Notification {
    QString name;
    QObject* sender = nullptr; // the posting object; may be null
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide centre the program posts to.
    static NotificationCenter& defaultCenter();

    // Calls `handler` for every notification named `name` (an empty name: any name) posted by
    // `sender` (null: any sender) until `observer` is destroyed or removed. A named sender that
    // is destroyed is never matched again.
    void addObserver(QObject* observer, const QString& name, const QObject* sender, Handler handler);

    // Ends the observer's observations: all of them, or those of one name and/or one sender.
    void removeObserver(const QObject* observer, const QString& name = QString(),
                        const QObject* sender = nullptr);

    void postNotificationName(const QString& name, QObject* sender = nullptr,
                              const QVariantMap& userInfo = QVariantMap());

private:
    struct Observation;
    void prune();

    std::vector<std::shared_ptr<Observation>> observations_;
    int posting_ = 0; // nesting depth of postNotificationName; pruning waits until it is 0
};
