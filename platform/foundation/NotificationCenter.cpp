/*
 * Keeps a list of observations and calls the handlers that match a posted name and sender.
 * Observers and senders are held through guarded pointers, so an observation goes dead when either
 * object is destroyed. Dead entries are skipped at once but erased only by prune(), which runs on
 * adding, removing and after the outermost post.
 */
#include "foundation/NotificationCenter.h"

#include <algorithm>

struct NotificationCenter::Observation {
    QPointer<QObject> observer;
    QString name;
    // Kept apart from the sender pointer, because a null pointer alone could mean either "any
    // sender" or "a sender that was destroyed".
    bool anySender = true;
    QPointer<const QObject> sender;
    Handler handler;
    bool removed = false;

    bool alive() const { return !removed && observer && (anySender || sender); }
    bool matches(const QString& posted, const QObject* from) const
    {
        // The alive() test comes first: without it, an observation of a destroyed sender would
        // match a post with a null sender.
        return alive() && (name.isEmpty() || name == posted) && (anySender || sender.data() == from);
    }
};

NotificationCenter::NotificationCenter() = default;
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, const QObject* sender,
                                     Handler handler)
{
    if (!observer || !handler)
        return;
    auto observation = std::make_shared<Observation>();
    observation->observer = observer;
    observation->name = name;
    observation->anySender = sender == nullptr;
    observation->sender = sender;
    observation->handler = std::move(handler);
    // Adding the same observation twice keeps both, and the handler then runs twice per post.
    prune();
    observations_.push_back(std::move(observation));
}

void NotificationCenter::removeObserver(const QObject* observer, const QString& name,
                                        const QObject* sender)
{
    for (const auto& observation : observations_) {
        if (observation->observer.data() != observer)
            continue;
        // Given a name, this leaves observations of any name alone, since their stored name is
        // empty; the sender test below treats observations of any sender alike.
        if (!name.isEmpty() && observation->name != name)
            continue;
        if (sender && (observation->anySender || observation->sender.data() != sender))
            continue;
        // The flag also reaches the snapshot of a post in progress, so a handler removed by an
        // earlier one is not called.
        observation->removed = true;
    }
    prune();
}

void NotificationCenter::postNotificationName(const QString& name, QObject* sender,
                                              const QVariantMap& userInfo)
{
    const Notification notification{name, sender, userInfo};
    // A handler may add or remove observations, destroy observers or post again: work on a
    // snapshot and check each observation just before its call.
    std::vector<std::shared_ptr<Observation>> matching;
    // Handlers added during this post are not in the snapshot and first hear the next one.
    for (const auto& observation : observations_)
        if (observation->matches(name, sender))
            matching.push_back(observation);

    ++posting_;
    for (const auto& observation : matching) {
        if (observation->matches(name, sender)) {
            const Handler handler = observation->handler; // survives its own removal
            handler(notification);
        }
    }
    --posting_;
    prune();
}

void NotificationCenter::prune()
{
    // A handler that posts again raises the depth to 2; the inner post brings it back to 1 and
    // erases nothing, and the outer one cleans up at 0.
    if (posting_ > 0)
        return;
    std::erase_if(observations_, [](const auto& observation) { return !observation->alive(); });
}
