#pragma once

#include "documents/Document.h"
#include "documents/DocumentTypes.h"
#include "documents/DocumentUserInterface.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Knows every open document: makes untitled ones ("Untitled", "Untitled 2", ...), opens
// files by type, answers the current document, and asks about unsaved edits before the
// program quits. The first controller made is the shared one.
class DocumentController : public QObject {
    Q_OBJECT
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>(const QString& type)>;

    // `types` defaults to the application information's document types.
    explicit DocumentController(QObject* parent = nullptr);
    DocumentController(DocumentTypes types, QObject* parent = nullptr);
    ~DocumentController() override;

    static DocumentController* sharedDocumentController();

    const DocumentTypes& documentTypes() const { return types_; }
    DocumentUserInterface& userInterface() const { return *userInterface_; }
    void setUserInterface(std::unique_ptr<DocumentUserInterface> userInterface);

    // How documents are made; the default makes a plain Document.
    void setDocumentFactory(DocumentFactory factory) { factory_ = std::move(factory); }
    virtual std::unique_ptr<Document> makeDocumentOfType(const QString& type);

    // The type of new untitled documents: the first writable type.
    virtual QString defaultType() const;

    // --- making and opening
    Document* openUntitledDocumentAndDisplay(bool display);
    // Opens a file, or brings forward the document that already shows it. On failure null,
    // with `error` saying why (a failure the user has not seen yet is not reported here).
    Document* openDocumentWithContentsOfFile(const QString& path, bool display, QString* error);
    // The Open command: the open panel, then every chosen file; failures are reported.
    void openDocument();

    // --- the list
    Document* addDocument(std::unique_ptr<Document> document);
    // Forgets a document; a document the controller owns is deleted once control returns
    // to the event loop.
    void removeDocument(Document* document);
    QList<Document*> documents() const;
    bool hasEditedDocuments() const;
    Document* documentForWindow(const QWidget* window) const;
    Document* documentForFileName(const QString& path) const;
    // The document of the active window; while another window is active (a dialog), the
    // document whose window was active last; without one, the document added last.
    Document* currentDocument() const;
    // The lowest untitled number no open untitled document has.
    int nextUntitledNumber() const;

    // --- quitting
    // Asks each edited document in turn (Save / Don't Save / Cancel); a Cancel stops the
    // review. When every document may close, closes them all and answers true.
    void reviewUnsavedDocuments(std::function<void(bool mayQuit)> done);
    // The Quit command: the review, then QApplication::quit.
    void terminate();

    // --- type naming, which subclasses may adjust
    virtual QStringList fileExtensionsFromType(const QString& type) const;
    virtual QString displayNameForType(const QString& type) const;
    virtual QString typeFromFileExtension(const QString& extension) const;
    QString typeForFile(const QString& path) const;

signals:
    void documentAdded(Document* document);
    void documentRemoved(Document* document);

private:
    void reviewNext(std::vector<QPointer<Document>> pending, std::function<void(bool)> done);

    DocumentTypes types_;
    std::unique_ptr<DocumentUserInterface> userInterface_;
    DocumentFactory factory_;
    std::vector<std::unique_ptr<Document>> documents_;
    QString lastOpenDirectory_;
    QPointer<Document> lastActive_;
};
