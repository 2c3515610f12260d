#include "foundation/NotificationCenter.h"
#include "foundation/UndoManager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A value whose setter registers its own inverse, the way the program's picture edits do.
struct Document {
    UndoManager undo;
    int value = 0;

    void set(int next)
    {
        const int old = value;
        undo.registerUndo([this, old] { set(old); });
        value = next;
    }
};

TEST(UndoManager, OneStepPerEventReplayedLastFirst)
{
    UndoManager undo;
    std::vector<int> log;
    undo.registerUndo([&] { log.push_back(1); });
    undo.registerUndo([&] { log.push_back(2); });
    EXPECT_TRUE(undo.canUndo());
    QCoreApplication::processEvents(); // the event ends: its registrations are one step
    undo.registerUndo([&] { log.push_back(3); });
    QCoreApplication::processEvents();

    undo.undo();
    EXPECT_EQ(log, (std::vector<int>{3}));
    undo.undo();
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(undo.canUndo());
    undo.undo(); // nothing left: nothing happens
    EXPECT_EQ(log.size(), 3u);
}

TEST(UndoManager, RegistrationsWhileUndoingBecomeRedoAndBack)
{
    Document doc;
    doc.set(5);
    QCoreApplication::processEvents();
    doc.set(7);
    QCoreApplication::processEvents();

    doc.undo.undo();
    EXPECT_EQ(doc.value, 5);
    EXPECT_TRUE(doc.undo.canRedo());
    doc.undo.undo();
    EXPECT_EQ(doc.value, 0);
    doc.undo.redo();
    EXPECT_EQ(doc.value, 5);
    doc.undo.redo();
    EXPECT_EQ(doc.value, 7);
    EXPECT_FALSE(doc.undo.canRedo());
    doc.undo.undo();
    EXPECT_EQ(doc.value, 5);

    // A new change after an undo drops the redo step.
    doc.set(9);
    EXPECT_FALSE(doc.undo.canRedo());
    doc.undo.undo(); // closes the step still open in this event and undoes it
    EXPECT_EQ(doc.value, 5);
    doc.undo.undo();
    EXPECT_EQ(doc.value, 0);
}

TEST(UndoManager, ActionNamesGoToTheOpenOrLastStepAndFollowUndo)
{
    Document doc;
    doc.set(1);
    doc.undo.setActionName("Rotate Left"); // the step of this event is still open
    QCoreApplication::processEvents();
    doc.set(2);
    QCoreApplication::processEvents();
    doc.undo.setActionName("CHANGE_IMAGE"); // after the event: names the last step

    EXPECT_EQ(doc.undo.undoActionName(), "CHANGE_IMAGE");
    doc.undo.undo();
    EXPECT_EQ(doc.undo.undoActionName(), "Rotate Left");
    EXPECT_EQ(doc.undo.redoActionName(), "CHANGE_IMAGE");
    doc.undo.undo();
    EXPECT_EQ(doc.undo.redoActionName(), "Rotate Left");
    EXPECT_EQ(doc.undo.undoActionName(), QString());
}

TEST(UndoManager, ExplicitGroupsNestIntoOneStep)
{
    UndoManager undo;
    undo.setGroupsByEvent(false);
    std::vector<int> log;
    undo.registerUndo([&] { log.push_back(0); }); // outside any group: ignored
    undo.beginUndoGrouping();
    undo.registerUndo([&] { log.push_back(1); });
    undo.beginUndoGrouping();
    undo.registerUndo([&] { log.push_back(2); });
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 1);
    undo.undo(); // refused while a group is open
    EXPECT_TRUE(log.empty());
    undo.endUndoGrouping();
    undo.beginUndoGrouping(); // an empty group makes no step
    undo.endUndoGrouping();

    undo.undo();
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, PostsDidUndoAndDidRedoWithItselfAsSender)
{
    Document doc;
    QObject observer;
    std::vector<QString> seen;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const QString& name : {UndoManager::didUndoNotification, UndoManager::didRedoNotification})
        center.addObserver(&observer, name, &doc.undo, [&](const Notification& n) {
            EXPECT_FALSE(doc.undo.isUndoing() || doc.undo.isRedoing());
            seen.push_back(n.name);
        });
    doc.set(3);
    doc.undo.undo();
    doc.undo.redo();
    doc.undo.redo(); // nothing to redo: no notification
    EXPECT_EQ(seen, (std::vector<QString>{UndoManager::didUndoNotification, UndoManager::didRedoNotification}));
}

TEST(UndoManager, LevelsRemovalAndDestroyedTargets)
{
    Document doc;
    doc.undo.setLevelsOfUndo(2);
    for (int v = 1; v <= 4; ++v) {
        doc.set(v);
        QCoreApplication::processEvents();
    }
    doc.undo.undo();
    doc.undo.undo();
    EXPECT_EQ(doc.value, 2);
    EXPECT_FALSE(doc.undo.canUndo()); // older steps were dropped

    doc.undo.removeAllActions();
    EXPECT_FALSE(doc.undo.canRedo());

    UndoManager undo;
    int calls = 0;
    auto view = std::make_unique<QObject>();
    QObject other;
    undo.registerUndo(view.get(), [&] { ++calls; });
    undo.registerUndo(&other, [&] { calls += 10; });
    QCoreApplication::processEvents();
    undo.registerUndo(&other, [&] { calls += 100; });
    QCoreApplication::processEvents();
    view.reset();
    undo.removeAllActionsWithTarget(&other);
    EXPECT_TRUE(undo.canUndo()); // the first step still holds the destroyed view's call
    undo.undo();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(undo.canUndo());
}

} // namespace
