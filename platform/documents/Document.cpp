/*
 * Ties contents in memory to a file, to the windows that show them and to a count of unsaved
 * edits. Undo steps move the count, and a switch of the edited state is passed to the windows and
 * to listeners. The save commands meet in saveToFile, reached directly or through the save panel.
 * Closing runs from a window's close event through canClose, which may ask the user and save, to
 * close, which shuts the windows and has the controller drop the document. Answers may arrive
 * late, so the callbacks hold the document through a QPointer.
 */
#include "documents/Document.h"

#include "documents/ApplicationInfo.h"
#include "documents/DocumentController.h"
#include "documents/DocumentTypes.h"
#include "documents/QtDocumentUserInterface.h"
#include "documents/SavePanel.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UndoManager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Document", text);
}

// The plain title a window was given, kept beside the title Qt shows with its marker.
constexpr const char* plainTitleProperty = "documentWindowTitle";

QString panelTitle(Document::SaveOperation operation)
{
    switch (operation) {
    case Document::SaveOperation::Save:
        return tr("Save");
    case Document::SaveOperation::SaveAs:
        return tr("Save As");
    case Document::SaveOperation::SaveTo:
        return tr("Save To");
    case Document::SaveOperation::Export:
        return tr("Export");
    }
    return QString();
}

} // namespace

Document::Document(QObject* parent)
    : QObject(parent)
    , undoManager_(new UndoManager(this))
{
    // New, undone and redone steps all end in updateChangeCount. The first arrives as a Qt signal,
    // the other two as notifications from this document's undo manager.
    connect(undoManager_, &UndoManager::stepRecorded, this, [this] { updateChangeCount(Change::Done); });
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, UndoManager::didUndoNotification, undoManager_,
                       [this](const Notification&) { updateChangeCount(Change::Undone); });
    center.addObserver(this, UndoManager::didRedoNotification, undoManager_,
                       [this](const Notification&) { updateChangeCount(Change::Redone); });
}

Document::~Document()
{
    // Only windows added with WindowOwner::Document are deleted. One already destroyed elsewhere
    // reads as null through its QPointer, and deleting null does nothing.
    for (const QPointer<QWidget>& window : std::as_const(ownedWindows_))
        delete window.data();
}

DocumentController* Document::controller() const
{
    return controller_ ? controller_.data() : DocumentController::sharedDocumentController();
}

void Document::setController(DocumentController* controller)
{
    controller_ = controller;
}

DocumentUserInterface& Document::userInterface() const
{
    if (DocumentController* owner = controller())
        return owner->userInterface();
    static QtDocumentUserInterface fallback;
    return fallback;
}

const DocumentTypes& Document::documentTypes() const
{
    if (DocumentController* owner = controller())
        return owner->documentTypes();
    return ApplicationInfo::shared().documentTypes();
}

void Document::reportError(const QString& message, const QString& detail) const
{
    userInterface().reportError(window(), message, detail);
}

// --- file identity

void Document::setFileName(const QString& path)
{
    // displayName reads fileName_, so it is set before listeners and window titles ask for the
    // name. A number already given is kept; only 0 asks for a new one.
    fileName_ = path;
    // A document that loses its file is untitled again, under a number of its own.
    if (path.isEmpty() && untitledNumber_ == 0)
        untitledNumber_ = controller() ? controller()->nextUntitledNumber() : 1;
    emit fileNameChanged(path);
    synchronizeWindowTitles();
}

QString Document::displayName() const
{
    if (!fileName_.isEmpty())
        return QFileInfo(fileName_).fileName();
    // The first untitled document shows no number: 0 and 1 give “Untitled”, 2 gives “Untitled 2”.
    if (untitledNumber_ <= 1)
        return tr("Untitled");
    return tr("Untitled %1").arg(untitledNumber_);
}

void Document::setUntitledNumber(int number)
{
    untitledNumber_ = number;
    if (fileName_.isEmpty())
        synchronizeWindowTitles();
}

// --- unsaved edits

void Document::updateChangeCount(Change change)
{
    // Remembered so that windows and listeners hear only of a switch in the edited state, not of
    // each step. From a cleared count, two edits and one undo leave 1.
    const bool wasEdited = isDocumentEdited();
    switch (change) {
    case Change::Done:
    case Change::Redone:
        ++changeCount_;
        break;
    case Change::Undone:
        --changeCount_;
        break;
    case Change::Cleared:
        changeCount_ = 0;
        break;
    }
    if (wasEdited != isDocumentEdited()) {
        updateWindowsModified();
        emit editedChanged(isDocumentEdited());
    }
}

// --- windows

void Document::addWindow(QWidget* window, WindowOwner owner)
{
    if (!window || windows().contains(window))
        return;
    windows_.append(window);
    if (owner == WindowOwner::Document)
        ownedWindows_.append(window);
    window->installEventFilter(this);
    // The title goes first because Qt shows the modified state at the title's [*] placeholder.
    setWindowTitleOf(window, displayName());
    window->setWindowModified(isDocumentEdited());
}

QList<QWidget*> Document::windows() const
{
    // Windows may be destroyed elsewhere; their QPointers turn null and are skipped, so the result
    // can be shorter than windows_.
    QList<QWidget*> alive;
    for (const QPointer<QWidget>& window : windows_)
        if (window)
            alive.append(window.data());
    return alive;
}

QWidget* Document::window() const
{
    const QList<QWidget*> all = windows();
    return all.isEmpty() ? nullptr : all.first();
}

void Document::showWindows()
{
    for (QWidget* window : windows()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void Document::synchronizeWindowTitles()
{
    for (QWidget* window : windows())
        setWindowTitleOf(window, displayName());
}

void Document::setWindowTitleOf(QWidget* window, const QString& title)
{
    if (!window)
        return;
    window->setProperty(plainTitleProperty, title);
    // "[*]" is Qt's marker; a title that holds the same three characters keeps them doubled.
    QString shown = title;
    // The title “a[*]b” becomes “a[*][*]b[*]”: Qt shows the pair as plain text and puts its marker
    // at the end.
    shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    window->setWindowTitle(shown + QStringLiteral("[*]"));
}

QString Document::windowTitleOf(const QWidget* window)
{
    if (!window)
        return QString();
    // A window never titled through setWindowTitleOf lacks this property and answers with Qt's own
    // title.
    const QVariant plain = window->property(plainTitleProperty);
    return plain.isValid() ? plain.toString() : window->windowTitle();
}

void Document::updateWindowsModified()
{
    for (QWidget* window : windows())
        window->setWindowModified(isDocumentEdited());
}

bool Document::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && !closing_ && windows().contains(qobject_cast<QWidget*>(watched))) {
        // The event is refused and swallowed at once, since the answer may come only after this
        // call returns. The QPointer covers a document destroyed in the meantime.
        event->ignore();
        QPointer<Document> self(this);
        canClose([self](bool shouldClose) {
            if (self && shouldClose)
                self->close();
        });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- reading

bool Document::readFromURL(const QString& path, const QString& type, QString* error)
{
    const QFileInfo info(path);
    // Only plain files: a device or a pipe would never end or never answer.
    if (!info.isFile()) {
        if (error)
            *error = tr("“%1” is not a file.").arg(info.fileName());
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return readFromData(file.readAll(), type, error);
}

bool Document::readFromData(const QByteArray&, const QString& type, QString* error)
{
    if (error)
        *error = tr("Documents of type “%1” cannot be read.").arg(type);
    return false;
}

// --- writing

QByteArray Document::dataRepresentationOfType(const QString& type, QString* error)
{
    // writeToURL takes an empty result as failure, so a successful encoding must hold at least one
    // byte.
    if (error)
        *error = tr("Documents cannot be written as “%1”.").arg(type);
    return QByteArray();
}

bool Document::writeToURL(const QString& path, const QString& type, SaveOperation, QString* error)
{
    QString encodeError;
    // Encoding comes before the file is opened, so a type that cannot be written leaves the disk
    // untouched.
    const QByteArray data = dataRepresentationOfType(type, &encodeError);
    if (data.isEmpty()) {
        if (error)
            *error = encodeError.isEmpty() ? tr("The picture could not be encoded.") : encodeError;
        return false;
    }
    // QSaveFile collects the data in a temporary file and replaces the target only in commit, so a
    // failure before that keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(data) != data.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// --- the commands

bool Document::saveDocument()
{
    // A document whose type can be read but not written cannot go back into its own file, so
    // saving asks for a new name and type.
    if (fileName_.isEmpty() || !documentTypes().isWritable(fileType_))
        return runSavePanel(SaveOperation::SaveAs);
    return saveToFile(fileName_, fileType_, SaveOperation::Save);
}

bool Document::saveDocumentAs()
{
    return runSavePanel(SaveOperation::SaveAs);
}

bool Document::saveDocumentTo()
{
    return runSavePanel(SaveOperation::SaveTo);
}

bool Document::exportDocument()
{
    return runSavePanel(SaveOperation::Export);
}

QStringList Document::writableTypesFor(SaveOperation) const
{
    return documentTypes().writableTypes();
}

bool Document::prepareSavePanel(SavePanel&, SaveOperation)
{
    return true;
}

void Document::setSaveType(const QString& type)
{
    // Recorded even without a panel. runSavePanel writes with the latest value, so a type picked
    // while the panel is open takes effect.
    saveType_ = type;
    if (!savePanel_)
        return;
    QStringList extensions = documentTypes().extensions(type);
    // The first extension is the preferred one and the rest are alternatives: jpg and jpeg give
    // “jpg” with “jpeg” as the other.
    const QString preferred = extensions.isEmpty() ? QString() : extensions.takeFirst();
    savePanel_->setAllowedExtension(preferred, extensions);
}

bool Document::runSavePanel(SaveOperation operation)
{
    const QStringList types = writableTypesFor(operation);
    if (types.isEmpty()) {
        reportError(tr("The document “%1” cannot be saved.").arg(displayName()), QString());
        return false;
    }
    std::unique_ptr<SavePanel> panel = userInterface().makeSavePanel(window());
    if (!panel)
        return false;

    // The document's present type is preselected when it is among the writable ones, otherwise the
    // first of them.
    QString initialType = types.first();
    for (const QString& type : types)
        if (documentTypes().sameType(type, fileType_))
            initialType = type;

    QStringList known;
    for (const DocumentType& type : documentTypes().all())
        known << type.extensions;
    panel->setKnownExtensions(known);
    panel->setTitle(panelTitle(operation));
    if (!fileName_.isEmpty()) {
        const QFileInfo info(fileName_);
        panel->setDirectory(info.absolutePath());
        // completeBaseName drops only the last suffix, so “a.b.png” offers “a.b”.
        panel->setNameFieldValue(info.completeBaseName());
    } else {
        panel->setNameFieldValue(displayName());
    }

    // Set before setSaveType and prepareSavePanel so that the type's extensions reach the panel,
    // and reset below because the panel dies with this call.
    savePanel_ = panel.get();
    setSaveType(initialType);
    bool written = false;
    if (prepareSavePanel(*panel, operation) && panel->runModal()) {
        // The panel (and its accessory, which the write may still read) lives until here.
        written = saveToFile(panel->selectedFile(), saveType_, operation);
    }
    savePanel_ = nullptr;
    return written;
}

bool Document::saveToFile(const QString& path, const QString& type, SaveOperation operation)
{
    if (path.isEmpty())
        return false;
    QString error;
    if (!writeToURL(path, type, operation, &error)) {
        // An empty reason means the user has been told already (or chose to stop).
        if (!error.isEmpty())
            reportError(tr("The document “%1” could not be saved as “%2”.")
                            .arg(displayName(), QFileInfo(path).fileName()),
                        error);
        return false;
    }
    // Save To and Export write a copy: the document keeps its file, type and edited state.
    if (operation == SaveOperation::Save || operation == SaveOperation::SaveAs) {
        setFileType(type);
        setFileName(QFileInfo(path).absoluteFilePath());
        updateChangeCount(Change::Cleared);
    }
    return true;
}

// --- revert

bool Document::revertDocumentToSaved()
{
    if (!canRevert() || !userInterface().askToRevert(window(), displayName()))
        return false;
    QString error;
    if (!revertToContentsOfURL(fileName_, fileType_, &error)) {
        reportError(tr("The document “%1” could not be reverted.").arg(displayName()), error);
        return false;
    }
    return true;
}

bool Document::revertToContentsOfURL(const QString& path, const QString& type, QString* error)
{
    // History and edited state are cleared only after a successful read. The old undo steps belong
    // to contents that have been replaced, while a failed read leaves both as they were.
    if (!readFromURL(path, type, error))
        return false;
    undoManager_->removeAllActions();
    updateChangeCount(Change::Cleared);
    return true;
}

// --- closing

void Document::canClose(std::function<void(bool)> done)
{
    // An unedited or already closing document agrees without asking, and done then runs before
    // canClose returns.
    if (!isDocumentEdited() || closing_) {
        done(true);
        return;
    }
    if (askingToClose_) {
        done(false); // the question is already on screen; that answer decides
        return;
    }
    askingToClose_ = true;
    if (QWidget* front = window()) {
        front->show();
        front->raise();
        front->activateWindow();
    }
    QPointer<Document> self(this);
    userInterface().askToSaveChanges(window(), displayName(), [self, done](SaveChangesAnswer answer) {
        if (!self) {
            done(false);
            return;
        }
        self->askingToClose_ = false;
        switch (answer) {
        case SaveChangesAnswer::Save:
            // A save that fails or is cancelled in the panel answers false, so the document stays
            // open with its edits.
            done(self->saveDocument());
            break;
        case SaveChangesAnswer::DontSave:
            done(true);
            break;
        case SaveChangesAnswer::Cancel:
            done(false);
            break;
        }
    });
}

void Document::close()
{
    if (closing_)
        return;
    // Must be set before the loop: the windows' close events pass through eventFilter, which would
    // otherwise refuse them. It also makes a second call return at once.
    closing_ = true;
    for (QWidget* window : windows())
        window->close();
    // Emitted before the controller removes the document, so directly connected listeners run
    // while it is still registered there.
    emit closed(this);
    if (DocumentController* owner = controller())
        owner->removeDocument(this);
}
