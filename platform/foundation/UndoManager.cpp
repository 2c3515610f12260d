/*
 * Records callbacks that reverse changes and replays them in groups, one group being one undo
 * step. registerUndo passes an entry to add, which puts it in the innermost open group;
 * endUndoGrouping moves the finished outermost group to a stack. undo and redo both go through
 * replay, which runs a step while a fresh group collects what its actions register, and that group
 * becomes the step for the opposite direction. state_ tells these phases apart and decides which
 * stack receives a group.
 */
#include "foundation/UndoManager.h"

#include "foundation/NotificationCenter.h"

#include <QDebug>
#include <QMetaObject>

#include <algorithm>

const QString UndoManager::didUndoNotification = QStringLiteral("UndoManagerDidUndoChangeNotification");
const QString UndoManager::didRedoNotification = QStringLiteral("UndoManagerDidRedoChangeNotification");

UndoManager::UndoManager(QObject* parent)
    : QObject(parent)
{
}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(Action action)
{
    if (action)
        add(Entry{false, nullptr, std::move(action)});
}

// The entry records that it had a target, so that replay can tell a target that has become null,
// whose action is skipped, from an action registered without one.
void UndoManager::registerUndo(QObject* target, Action action)
{
    if (target && action)
        add(Entry{true, target, std::move(action)});
}

void UndoManager::add(Entry entry)
{
    if (open_.empty()) {
        if (!groupsByEvent_) {
            qWarning("UndoManager: an undo registration outside any group was ignored");
            return;
        }
        open_.emplace_back();
        eventGroupOpen_ = true;
        // The queued call runs when control returns to the event loop, so registrations made until
        // then share one undo step.
        QMetaObject::invokeMethod(this, &UndoManager::closeEventGroup, Qt::QueuedConnection);
    }
    // A new change makes the undone steps unreachable; the calls an undo or redo registers
    // are those steps being rebuilt.
    if (state_ == State::Normal)
        redoStack_.clear();
    open_.back().entries.push_back(std::move(entry));
    emit changed();
}

void UndoManager::beginUndoGrouping()
{
    open_.emplace_back();
}

void UndoManager::endUndoGrouping()
{
    if (open_.empty()) {
        qWarning("UndoManager: endUndoGrouping without an open group");
        return;
    }
    Group group = std::move(open_.back());
    open_.pop_back();
    if (!open_.empty()) {
        // A nested group joins its parent: replaying the parent last-first replays it last-first too.
        Group& parent = open_.back();
        std::move(group.entries.begin(), group.entries.end(), std::back_inserter(parent.entries));
        if (!group.name.isEmpty())
            parent.name = group.name;
        return;
    }
    eventGroupOpen_ = false;
    if (group.entries.empty())
        return;
    // What an undo collects becomes a redo step; ordinary changes and what a redo collects become
    // undo steps.
    std::vector<Group>& stack = state_ == State::Undoing ? redoStack_ : undoStack_;
    stack.push_back(std::move(group));
    trim(stack);
    emit changed();
    if (state_ == State::Normal)
        emit stepRecorded();
}

void UndoManager::closeEventGroup()
{
    // A size of 1 means that no nested group is still open inside the event group. The state check
    // keeps a queued call from closing the group replay is collecting into, should an action run
    // the event loop.
    if (eventGroupOpen_ && open_.size() == 1 && state_ == State::Normal)
        endUndoGrouping();
}

void UndoManager::undo()
{
    replay(undoStack_, State::Undoing, didUndoNotification);
}

void UndoManager::redo()
{
    replay(redoStack_, State::Redoing, didRedoNotification);
}

void UndoManager::replay(std::vector<Group>& from, State state, const QString& notification)
{
    if (state_ != State::Normal) // an undo step cannot undo or redo in turn
        return;
    // Changes registered during the current event are still in an open group. Closing it first
    // puts them on the undo stack, so undo() reverses them and not the step before.
    closeEventGroup();
    if (!open_.empty()) {
        qWarning("UndoManager: undo or redo while a group is open was ignored");
        return;
    }
    if (from.empty())
        return;
    // The step is taken off its stack before it runs, because its actions may change the stacks.
    Group step = std::move(from.back());
    from.pop_back();

    state_ = state;
    open_.push_back(Group{step.name, {}}); // collects the way back, under the same name
    for (auto entry = step.entries.rbegin(); entry != step.entries.rend(); ++entry) {
        if (entry->hasTarget && !entry->target)
            continue;
        entry->action();
    }
    // An action may have cleared everything (removeAllActions); then there is nothing to close.
    if (!open_.empty()) {
        // Groups an action opened and left open are folded into the collecting group, so that one
        // step comes back as one step.
        while (open_.size() > 1)
            endUndoGrouping();
        endUndoGrouping();
    }
    state_ = State::Normal;
    emit changed();
    NotificationCenter::defaultCenter().postNotificationName(notification, this);
}

bool UndoManager::canUndo() const
{
    if (!undoStack_.empty())
        return true;
    return eventGroupOpen_ && state_ == State::Normal && !open_.empty() && !open_.front().entries.empty();
}

bool UndoManager::canRedo() const
{
    return !redoStack_.empty();
}

void UndoManager::setActionName(const QString& name)
{
    // While groups are open the name goes to the outermost one, which becomes the step. A nested
    // group closed later with a name of its own replaces it.
    if (!open_.empty())
        open_.front().name = name;
    else if (!undoStack_.empty())
        undoStack_.back().name = name;
    else
        return;
    emit changed();
}

QString UndoManager::undoActionName() const
{
    if (eventGroupOpen_ && state_ == State::Normal && !open_.front().entries.empty())
        return open_.front().name;
    return undoStack_.empty() ? QString() : undoStack_.back().name;
}

QString UndoManager::redoActionName() const
{
    return redoStack_.empty() ? QString() : redoStack_.back().name;
}

void UndoManager::removeAllActions()
{
    undoStack_.clear();
    redoStack_.clear();
    open_.clear();
    eventGroupOpen_ = false;
    emit changed();
}

void UndoManager::removeAllActionsWithTarget(const QObject* target)
{
    const auto strip = [target](std::vector<Group>& groups, bool dropEmpty) {
        for (Group& group : groups)
            std::erase_if(group.entries, [target](const Entry& e) { return e.hasTarget && e.target == target; });
        if (dropEmpty)
            std::erase_if(groups, [](const Group& g) { return g.entries.empty(); });
    };
    // Finished steps left without entries are dropped, since undoing them would do nothing. Open
    // groups stay even when empty, because a later endUndoGrouping still has to find them.
    strip(undoStack_, true);
    strip(redoStack_, true);
    strip(open_, false);
    emit changed();
}

void UndoManager::setLevelsOfUndo(int levels)
{
    levels_ = std::max(0, levels);
    trim(undoStack_);
    trim(redoStack_);
    emit changed();
}

// Drops the oldest steps, which lie at the front: with a limit of 3 and 5 steps the first 2 go. A
// limit of 0 means no limit.
void UndoManager::trim(std::vector<Group>& stack) const
{
    if (levels_ > 0 && stack.size() > static_cast<size_t>(levels_))
        stack.erase(stack.begin(), stack.end() - levels_);
}
