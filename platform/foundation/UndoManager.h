#pragma once

// Undo and redo for one document. Changes register their inverse as a call (a closure); the
// calls registered during one user event form one step, unless a group is opened explicitly.
// Undo replays the last step's calls last-first; whatever those calls register while undoing
// becomes the redo step (and while redoing, the next undo step), so an inverse that registers
// its own inverse gives working redo. After an undo or a redo the manager posts
// `didUndoNotification` or `didRedoNotification` through the default NotificationCenter with
// itself as the sender. Main thread only.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class UndoManager : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static const QString didUndoNotification;
    static const QString didRedoNotification;

    explicit UndoManager(QObject* parent = nullptr);
    ~UndoManager() override;

    // Registers an inverse call. The target form skips the call when `target` has been
    // destroyed by the time it would run, and lets removeAllActionsWithTarget find it.
    void registerUndo(Action action);
    void registerUndo(QObject* target, Action action);

    // Explicit groups; they nest, and only the outermost one becomes a step.
    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return static_cast<int>(open_.size()); }

    // On (the default): a registration outside any group opens one that closes when control
    // returns to the event loop. Off: registrations need an explicit group.
    bool groupsByEvent() const { return groupsByEvent_; }
    void setGroupsByEvent(bool on) { groupsByEvent_ = on; }

    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return state_ == State::Undoing; }
    bool isRedoing() const { return state_ == State::Redoing; }

    // Names the step being built (the open group, or the one an undo or redo is collecting),
    // else the last undo step.
    void setActionName(const QString& name);
    QString undoActionName() const;
    QString redoActionName() const;

    void removeAllActions();
    void removeAllActionsWithTarget(const QObject* target);

    // The most steps kept on each of the undo and redo stacks; 0 keeps all.
    int levelsOfUndo() const { return levels_; }
    void setLevelsOfUndo(int levels);

signals:
    // Something that canUndo, canRedo or the action names answer may have changed (for menus).
    void changed();
    // A new step went onto the undo stack: a change was made, not rebuilt by an undo or a
    // redo (a document counts its unsaved edits from this and the two notifications).
    void stepRecorded();

private:
    struct Entry {
        bool hasTarget = false;
        QPointer<QObject> target;
        Action action;
    };
    struct Group {
        QString name;
        std::vector<Entry> entries;
    };
    enum class State { Normal, Undoing, Redoing };

    void add(Entry entry);
    void closeEventGroup();
    void replay(std::vector<Group>& from, State state, const QString& notification);
    void trim(std::vector<Group>& stack) const;

    std::vector<Group> undoStack_;
    std::vector<Group> redoStack_;
    std::vector<Group> open_; // open groups, outermost first
    bool eventGroupOpen_ = false; // the outermost open group was opened by a registration
    bool groupsByEvent_ = true;
    State state_ = State::Normal;
    int levels_ = 0;
};
