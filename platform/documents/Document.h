#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class DocumentController;
class UndoManager;
class DocumentTypes;
class DocumentUserInterface;
class SavePanel;

// A document: the contents of one file (or of none yet), with its windows, its file name and
// type, and a change count that tells whether it holds unsaved edits.
//
// Subclasses read and write their contents by type (readFromData / dataRepresentationOfType, or the file
// forms), make their windows in makeWindowControllers, and may adjust the save panel in
// prepareSavePanel. Closing the document closes its windows (and deletes those it owns), and
// closing one of its windows asks first when there are unsaved edits.
// A revert forgets the undo steps.
class Document : public QObject {
    Q_OBJECT
public:
    enum class SaveOperation {
        Save,   // write to the document's own file
        SaveAs, // write to a new file, which becomes the document's file
        SaveTo, // write a copy; the document keeps its file and its edits
        Export, // like SaveTo, with the export options of the panel
    };
    enum class Change {
        Done,    // an edit
        Undone,  // a step taken back
        Redone,  // a step taken back is done again
        Cleared, // the document now matches its file
    };

    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    // The controller that knows this document (set when it is added), else the shared one.
    DocumentController* controller() const;
    void setController(DocumentController* controller);

    // --- file identity
    QString fileName() const { return fileName_; }
    virtual void setFileName(const QString& path);
    QString fileType() const { return fileType_; }
    virtual void setFileType(const QString& type) { fileType_ = type; }

    // The file's name, or "Untitled", "Untitled 2", ... for a document without a file. Window
    // titles and the questions about the document show it; a kind of document may name itself
    // otherwise.
    virtual QString displayName() const;
    int untitledNumber() const { return untitledNumber_; }
    void setUntitledNumber(int number);

    // --- unsaved edits
    // The document's own undo manager: each step recorded counts as an edit, each undo
    // takes one back and each redo does it again.
    UndoManager* undoManager() const { return undoManager_; }
    void updateChangeCount(Change change);
    int changeCount() const { return changeCount_; }
    bool isDocumentEdited() const { return changeCount_ != 0; }

    // --- windows
    enum class WindowOwner { Document, Caller };
    virtual void makeWindowControllers() {}
    // Shows the document in `window`: its title follows the document's name, its modified
    // marker the document's edits, and closing it closes the document (after the question).
    // The document deletes the window with itself unless the caller keeps it.
    void addWindow(QWidget* window, WindowOwner owner = WindowOwner::Document);
    QList<QWidget*> windows() const;
    QWidget* window() const; // the first window, or null
    void showWindows();
    // Titles every window with the display name (the platform's own titling).
    void synchronizeWindowTitles();
    // Sets a window's title keeping the modified marker; the title is shown as given.
    static void setWindowTitleOf(QWidget* window, const QString& title);
    static QString windowTitleOf(const QWidget* window);

    // --- reading
    // Reads the file `path` of type `type`. The default reads the bytes and passes them to
    // readFromData. On failure `error` says why.
    virtual bool readFromURL(const QString& path, const QString& type, QString* error);
    virtual bool readFromData(const QByteArray& data, const QString& type, QString* error);

    // --- writing
    // Writes the document's contents as `type` to `path`. The default asks dataRepresentationOfType and
    // writes through a QSaveFile, so a failed write leaves an existing file as it was.
    virtual bool writeToURL(const QString& path, const QString& type, SaveOperation operation, QString* error);
    virtual QByteArray dataRepresentationOfType(const QString& type, QString* error);

    // --- the commands. Each answers true when a file was written.
    virtual bool saveDocument();
    virtual bool saveDocumentAs();
    virtual bool saveDocumentTo();
    virtual bool exportDocument();

    // Runs the save panel for `operation` and writes to the chosen file.
    bool runSavePanel(SaveOperation operation);
    // Writes to `path`; a Save or Save As makes it the document's file, clears the change
    // count and titles the windows. A failure is reported to the user.
    bool saveToFile(const QString& path, const QString& type, SaveOperation operation);

    // Called with the save panel before it runs; answering false cancels the save.
    virtual bool prepareSavePanel(SavePanel& panel, SaveOperation operation);
    // The type the running panel will write; setting it also changes the panel's extension
    // (the accessory's format pop-up calls this).
    QString saveType() const { return saveType_; }
    void setSaveType(const QString& type);
    SavePanel* currentSavePanel() const { return savePanel_; }
    // The types a save panel offers for an operation; the default: every writable type.
    virtual QStringList writableTypesFor(SaveOperation operation) const;

    // --- revert
    bool canRevert() const { return !fileName_.isEmpty(); }
    // Asks, then reads the file again. True when the document was reverted.
    virtual bool revertDocumentToSaved();
    // Reads the file again and forgets the undo steps and the edits.
    virtual bool revertToContentsOfURL(const QString& path, const QString& type, QString* error);

    // --- closing
    // Decides whether the document may close: at once when it has no unsaved edits, else
    // after the Save / Don't Save / Cancel question (and the save, when asked for).
    // `done` is called exactly once, possibly later.
    void canClose(std::function<void(bool shouldClose)> done);
    // Closes the windows and leaves the controller; the document is deleted soon after.
    virtual void close();
    bool isClosing() const { return closing_; }

signals:
    void editedChanged(bool edited);
    void fileNameChanged(const QString& path);
    void closed(Document* document);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    DocumentUserInterface& userInterface() const;
    const DocumentTypes& documentTypes() const;
    void reportError(const QString& message, const QString& detail) const;

private:
    void updateWindowsModified();

    UndoManager* undoManager_; // a child of the document
    QPointer<DocumentController> controller_;
    QString fileName_;
    QString fileType_;
    int untitledNumber_ = 0;
    int changeCount_ = 0;
    QList<QPointer<QWidget>> windows_;
    QList<QPointer<QWidget>> ownedWindows_;
    QString saveType_;
    SavePanel* savePanel_ = nullptr;
    bool closing_ = false;
    bool askingToClose_ = false;
};
