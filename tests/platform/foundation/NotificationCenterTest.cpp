/*
 * Posts notifications and checks which handlers ran, with name and sender filters and with
 * observers or senders that disappear or change during delivery. Each test keeps its own center,
 * and its handlers write to local variables captured by reference. The results are read right
 * after the post without an event loop, so delivery has to be finished when postNotificationName
 * returns.
 */
#include "foundation/NotificationCenter.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Copies the fields out of a notification so they can be checked after its handler has returned.
// The sender is a plain pointer and is not owned.
struct Received {
    QString name;
    QObject* sender;
    QVariantMap userInfo;
};

TEST(NotificationCenter, DeliversOnlyToMatchingNameAndSender)
{
    NotificationCenter center;
    QObject viewA, viewB, observer;
    std::vector<Received> fromA, fromAny, anyName;
    center.addObserver(&observer, "Moved", &viewA,
                       [&](const Notification& n) { fromA.push_back({n.name, n.sender, n.userInfo}); });
    // A null sender in a registration matches any sender; in the next one a null name matches any
    // name.
    center.addObserver(&observer, "Moved", nullptr,
                       [&](const Notification& n) { fromAny.push_back({n.name, n.sender, n.userInfo}); });
    center.addObserver(&observer, QString(), &viewB,
                       [&](const Notification& n) { anyName.push_back({n.name, n.sender, n.userInfo}); });

    // The first post reaches fromA and fromAny, the second fromAny and anyName, the third anyName
    // alone. The last reaches nobody, as no registration accepts Scaled from viewA.
    center.postNotificationName("Moved", &viewA, {{"deltaOrigin", 3}});
    center.postNotificationName("Moved", &viewB);
    center.postNotificationName("Scaled", &viewB);
    center.postNotificationName("Scaled", &viewA);

    ASSERT_EQ(fromA.size(), 1u);
    EXPECT_EQ(fromA[0].sender, &viewA);
    EXPECT_EQ(fromA[0].userInfo.value("deltaOrigin").toInt(), 3);
    ASSERT_EQ(fromAny.size(), 2u);
    EXPECT_EQ(fromAny[1].sender, &viewB);
    ASSERT_EQ(anyName.size(), 2u);
    EXPECT_EQ(anyName[0].name, "Moved");
    EXPECT_EQ(anyName[1].name, "Scaled");
}

TEST(NotificationCenter, NeverReachesADestroyedObserver)
{
    NotificationCenter center;
    int calls = 0;
    auto observer = std::make_unique<QObject>();
    center.addObserver(observer.get(), "Changed", nullptr, [&](const Notification&) { ++calls; });
    center.postNotificationName("Changed");
    // There is no call to removeObserver: destroying the object has to end its registration, or
    // the second post would raise the count to 2.
    observer.reset();
    center.postNotificationName("Changed");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, AnObserverDestroyedByAnEarlierHandlerIsSkipped)
{
    NotificationCenter center;
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    int secondCalls = 0;
    // The first handler runs while the second is still due in the same post. The center therefore
    // has to check that an observer is alive just before calling it, not when the post begins.
    center.addObserver(first.get(), "Close", nullptr, [&](const Notification&) { second.reset(); });
    center.addObserver(second.get(), "Close", nullptr, [&](const Notification&) { ++secondCalls; });
    center.postNotificationName("Close");
    EXPECT_EQ(secondCalls, 0);
}

TEST(NotificationCenter, ADestroyedSenderIsNoLongerMatched)
{
    NotificationCenter center;
    QObject observer;
    int calls = 0;
    auto sender = std::make_unique<QObject>();
    center.addObserver(&observer, "Changed", sender.get(), [&](const Notification&) { ++calls; });
    // The registration must not turn into one for any sender. If its stored sender simply became
    // null, the post below would match and calls would be 1.
    sender.reset();
    center.postNotificationName("Changed", nullptr); // a null sender is not the destroyed one
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, RemovingAndAddingDuringDelivery)
{
    NotificationCenter center;
    QObject a, b;
    std::vector<QString> log;
    // Removal takes effect at once, even for a handler still due in this post, while an addition
    // waits. If additions joined the running delivery, the log would read a, late.
    center.addObserver(&a, "Tick", nullptr, [&](const Notification&) {
        log.push_back("a");
        center.removeObserver(&b);
        center.addObserver(&b, "Tick", nullptr, [&](const Notification&) { log.push_back("late"); });
    });
    center.addObserver(&b, "Tick", nullptr, [&](const Notification&) { log.push_back("b"); });
    center.postNotificationName("Tick");
    EXPECT_EQ(log, (std::vector<QString>{"a"})); // b was removed, the new one waits for the next post

    log.clear();
    // Without this the second post would run the handler of a again, logging it and replacing the
    // registration of b once more.
    center.removeObserver(&a, "Tick");
    center.postNotificationName("Tick");
    EXPECT_EQ(log, (std::vector<QString>{"late"}));
}

TEST(NotificationCenter, RemoveObserverBySender)
{
    NotificationCenter center;
    QObject observer, viewA, viewB;
    int calls = 0;
    // The handlers add 1 and 10 so that the sum tells them apart: 10 means viewB alone was heard,
    // 11 that the removal did nothing, and 0 that it removed both.
    center.addObserver(&observer, "Moved", &viewA, [&](const Notification&) { ++calls; });
    center.addObserver(&observer, "Moved", &viewB, [&](const Notification&) { calls += 10; });
    center.removeObserver(&observer, "Moved", &viewA);
    center.postNotificationName("Moved", &viewA);
    center.postNotificationName("Moved", &viewB);
    EXPECT_EQ(calls, 10);
}

} // namespace
