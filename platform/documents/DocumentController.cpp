/*
 * Owns the open documents and takes each one from creation to removal. Opening a file finds its
 * type, makes a document for it, reads the contents and only then adds the document to the list,
 * so a failed read leaves no trace there. The other lookups, such as the current document, the
 * document of a window and the next untitled number, are worked out from that list on demand.
 * Quitting walks the edited documents through a chain of callbacks and closes documents only after
 * the last one agrees. The application object must exist before a controller is made, because the
 * constructor listens to its focus changes.
 */
#include "documents/DocumentController.h"

#include "documents/ApplicationInfo.h"
#include "documents/QtDocumentUserInterface.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace {

// A QPointer turns null by itself when the shared controller is destroyed. The next controller
// constructed then becomes the shared one; others that already exist are not promoted.
QPointer<DocumentController> gShared;

} // namespace

DocumentController::DocumentController(QObject* parent)
    : DocumentController(ApplicationInfo::shared().documentTypes(), parent)
{
}

DocumentController::DocumentController(DocumentTypes types, QObject* parent)
    : QObject(parent)
    , types_(std::move(types))
    , userInterface_(std::make_unique<QtDocumentUserInterface>())
{
    if (!gShared)
        gShared = this;
    // Remember the document whose window was active last, for commands given from dialogs.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        // When the active window belongs to no document, lastActive_ keeps its value. That is how
        // a dialog can still be matched to the document used before it.
        if (Document* active = documentForWindow(QApplication::activeWindow()))
            lastActive_ = active;
    });
}

DocumentController::~DocumentController()
{
    // Documents may still point at this controller while they go.
    for (const auto& document : documents_)
        document->setController(nullptr);
    documents_.clear();
}

DocumentController* DocumentController::sharedDocumentController()
{
    return gShared.data();
}

void DocumentController::setUserInterface(std::unique_ptr<DocumentUserInterface> userInterface)
{
    // A null argument is ignored, because userInterface() dereferences the pointer without a
    // check.
    if (userInterface)
        userInterface_ = std::move(userInterface);
}

std::unique_ptr<Document> DocumentController::makeDocumentOfType(const QString& type)
{
    // A factory may return null to decline a type; both callers here test for that.
    return factory_ ? factory_(type) : std::make_unique<Document>();
}

QString DocumentController::defaultType() const
{
    // writableTypes lists identifiers while documents carry type names, so the first entry is
    // looked up again to get its name. With nothing writable, the first type of the table serves,
    // and an empty table gives an empty string.
    const QStringList writable = types_.writableTypes();
    if (!writable.isEmpty())
        return types_.find(writable.first())->name;
    return types_.isEmpty() ? QString() : types_.all().front().name;
}

Document* DocumentController::openUntitledDocumentAndDisplay(bool display)
{
    const QString type = defaultType();
    std::unique_ptr<Document> made = makeDocumentOfType(type);
    if (!made)
        return nullptr;
    made->setFileType(type);
    Document* document = addDocument(std::move(made));
    if (display) {
        document->makeWindowControllers();
        document->showWindows();
    }
    return document;
}

Document* DocumentController::openDocumentWithContentsOfFile(const QString& path, bool display, QString* error)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A file that is already open is not read again, so its unsaved edits stay as they are. The
    // absolute path is also what the new document gets as its file name below.
    if (Document* open = documentForFileName(absolute)) {
        if (display)
            open->showWindows();
        return open;
    }
    const QString type = typeForFile(absolute);
    if (type.isEmpty() || !types_.isReadable(type)) {
        if (error)
            *error = tr("%1 cannot open files of this type.").arg(QCoreApplication::applicationName());
        return nullptr;
    }
    std::unique_ptr<Document> made = makeDocumentOfType(type);
    if (!made) {
        if (error)
            *error = tr("%1 cannot open files of this type.").arg(QCoreApplication::applicationName());
        return nullptr;
    }
    // Set before the read, so that reading code can already reach this controller and its types;
    // addDocument sets it again later.
    made->setController(this);
    QString readError;
    if (!made->readFromURL(absolute, type, &readError)) {
        if (error)
            *error = readError;
        return nullptr;
    }
    // Type and name are set only once the read has succeeded. The name must be there before
    // addDocument, which would otherwise hand out an untitled number.
    made->setFileType(type);
    made->setFileName(absolute);
    Document* document = addDocument(std::move(made));
    if (display) {
        document->makeWindowControllers();
        document->showWindows();
    }
    return document;
}

void DocumentController::openDocument()
{
    Document* current = currentDocument();
    QString folder = lastOpenDirectory_;
    // The panel starts in the folder of the current document's file; if that document has no file,
    // or there is no document, it starts in the folder last opened from.
    if (current && !current->fileName().isEmpty())
        folder = QFileInfo(current->fileName()).absolutePath();
    const QStringList paths = userInterface_->runOpenPanel(current ? current->window() : nullptr,
                                                           types_.openPanelNameFilters(), folder);
    // Each path is handled by itself: a failure is reported and the loop goes on to the next file.
    // The folder is remembered even when opening fails.
    for (const QString& path : paths) {
        lastOpenDirectory_ = QFileInfo(path).absolutePath();
        QString error;
        if (!openDocumentWithContentsOfFile(path, true, &error))
            userInterface_->reportError(current ? current->window() : nullptr,
                                        tr("The document “%1” could not be opened.").arg(QFileInfo(path).fileName()),
                                        error);
    }
}

Document* DocumentController::addDocument(std::unique_ptr<Document> document)
{
    if (!document)
        return nullptr;
    Document* added = document.get();
    added->setController(this);
    // The number is chosen before the document joins the list, so the document does not count
    // itself. One that already has a nonzero number keeps it.
    if (added->fileName().isEmpty() && added->untitledNumber() == 0)
        added->setUntitledNumber(nextUntitledNumber());
    documents_.push_back(std::move(document));
    emit documentAdded(added);
    return added;
}

void DocumentController::removeDocument(Document* document)
{
    auto found = std::find_if(documents_.begin(), documents_.end(),
                              [document](const auto& owned) { return owned.get() == document; });
    if (found == documents_.end())
        return;
    // release() gives up ownership first, so that erase drops an empty pointer and not the
    // document. Receivers of documentRemoved therefore get a live object that is no longer in the
    // list, and deleteLater lets a document that is still running its own close() finish.
    Document* removed = found->release();
    documents_.erase(found);
    emit documentRemoved(removed);
    removed->deleteLater();
}

QList<Document*> DocumentController::documents() const
{
    QList<Document*> list;
    for (const auto& document : documents_)
        list.append(document.get());
    return list;
}

bool DocumentController::hasEditedDocuments() const
{
    return std::any_of(documents_.begin(), documents_.end(),
                       [](const auto& document) { return document->isDocumentEdited(); });
}

Document* DocumentController::documentForWindow(const QWidget* window) const
{
    if (!window)
        return nullptr;
    for (const auto& document : documents_)
        for (QWidget* own : document->windows())
            if (own == window || own->isAncestorOf(window))
                return document.get();
    return nullptr;
}

Document* DocumentController::documentForFileName(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    // Both sides are made absolute, so with /docs as the working directory "a.txt" and
    // "/docs/a.txt" count as the same file.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (const auto& document : documents_)
        if (!document->fileName().isEmpty() && QFileInfo(document->fileName()).absoluteFilePath() == wanted)
            return document.get();
    return nullptr;
}

Document* DocumentController::currentDocument() const
{
    if (Document* active = documentForWindow(QApplication::activeWindow()))
        return active;
    // A removed document lives on until its deferred deletion, so a non-null lastActive_ does not
    // prove that it is still open; the list decides.
    if (lastActive_ && documents().contains(lastActive_.data()))
        return lastActive_.data();
    return documents_.empty() ? nullptr : documents_.back().get();
}

int DocumentController::nextUntitledNumber() const
{
    // Only documents without a file hold a number, so saving one to a file frees its number. With
    // 1 and 3 taken the result is 2; with none taken it is 1.
    std::set<int> taken;
    for (const auto& document : documents_)
        if (document->fileName().isEmpty())
            taken.insert(document->untitledNumber());
    int number = 1;
    while (taken.count(number))
        ++number;
    return number;
}

void DocumentController::reviewUnsavedDocuments(std::function<void(bool)> done)
{
    // The review works on a copy of the list, with guarded pointers, because documents may be
    // removed or deleted while a question is waiting for its answer.
    std::vector<QPointer<Document>> pending;
    for (const auto& document : documents_)
        pending.emplace_back(document.get());
    reviewNext(std::move(pending), std::move(done));
}

// Handles one edited document per call and continues from the callback of canClose. With A edited,
// B unedited and C edited, it asks about A, skips B, asks about C, and then closes all three.
// Because closing waits for the end, a Cancel at C leaves A open too, even if its answer was Don't
// Save.
void DocumentController::reviewNext(std::vector<QPointer<Document>> pending, std::function<void(bool)> done)
{
    while (!pending.empty() && (!pending.front() || !pending.front()->isDocumentEdited()))
        pending.erase(pending.begin());
    if (pending.empty()) {
        // documents() returns a separate list, so close() can take documents out of documents_
        // without upsetting this loop.
        for (Document* document : documents())
            document->close();
        done(true);
        return;
    }
    Document* next = pending.front();
    // Taken off before asking, since the callback captures the remaining list. A document answered
    // with Don't Save is still edited and would otherwise be asked about again.
    pending.erase(pending.begin());
    QPointer<DocumentController> self(this);
    next->canClose([self, pending, done](bool shouldClose) {
        // The answer may arrive after the controller is gone; that counts as a refusal, so `done`
        // still gets its call.
        if (!self || !shouldClose) {
            done(false);
            return;
        }
        self->reviewNext(pending, done);
    });
}

void DocumentController::terminate()
{
    reviewUnsavedDocuments([](bool mayQuit) {
        if (mayQuit)
            QCoreApplication::quit();
    });
}

QStringList DocumentController::fileExtensionsFromType(const QString& type) const
{
    return types_.extensions(type);
}

QString DocumentController::displayNameForType(const QString& type) const
{
    return types_.displayName(type);
}

QString DocumentController::typeFromFileExtension(const QString& extension) const
{
    return types_.typeForExtension(extension);
}

QString DocumentController::typeForFile(const QString& path) const
{
    // The extension goes through the virtual typeFromFileExtension first, so a subclass can
    // redirect it. Only when that gives nothing does the table decide, by extension and then by
    // content.
    const QString byExtension = typeFromFileExtension(QFileInfo(path).suffix());
    return byExtension.isEmpty() ? types_.typeForFile(path) : byExtension;
}
