// The live link on the document's side: a picture another program sent, edited here, and sent
// back at each Save; and the controller that publishes the server and opens linked documents.
#include "CEDocument.h"
#include "CEDocumentController.h"

#include "documents/ApplicationInfo.h"
#include "foundation/UndoManager.h"
#include "graphics/ImageEncoding.h"

#include <QtDebug>

const QString CEDocument::liveLinkType = QStringLiteral("LiveLinkPboardType");

// --- the document

void CEDocument::initWithLiveLinkObject(LiveLink* link)
{
    link_ = link;
    if (link) {
        link->setRepresentedObject(this);
        liveLinkName_ = liveLinkTitle(link->sourceName(), link->sourceApplicationName());
    }
    undoManager()->removeAllActions();
    updateChangeCount(Change::Cleared);
}

QString CEDocument::liveLinkTitle(const QString& sourceName, const QString& sourceApplicationName)
{
    const QString source = sourceName.isEmpty() ? tr("Linked Picture") : sourceName;
    const QString application = sourceApplicationName.isEmpty() ? tr("another application") : sourceApplicationName;
    // One call fills both places: a "%1" inside the peer's names stays as it is.
    return QStringLiteral("%1 (%2)").arg(source, application);
}

QString CEDocument::displayName() const
{
    return liveLink_ && !liveLinkName_.isEmpty() ? liveLinkName_ : Document::displayName();
}

bool CEDocument::sendLiveLinkEdit()
{
    if (!link_ || !link_->isOpen()) {
        reportError(tr("The picture could not be sent back."),
                    tr("The application that sent it has closed the link. Choose a file to save the picture "
                       "in instead."));
        if (!saveDocumentAs())
            return false;
        // Saved into a file: from now on an ordinary document, named after its file.
        setLiveLink(false);
        synchronizeWindowTitles();
        return true;
    }
    // The source picture goes back: a previewed effect that was not applied does not.
    const PicturePtr rendered = renderImage(image(), true);
    if (!rendered) {
        qWarning("error rendering image");
        reportError(tr("The picture could not be sent back."), tr("The picture could not be rendered."));
        return false;
    }
    // The reply carries the resolution of the picture that was read.
    const QSizeF factor(sourceDPI_.width() > 0 ? sourceDPI_.width() : 1, sourceDPI_.height() > 0 ? sourceDPI_.height() : 1);
    rendered->setSize(QSizeF(rendered->size().width() / factor.width(), rendered->size().height() / factor.height()));
    const QByteArray tiff = rendered->TIFFRepresentation(TiffCompression::None);
    if (tiff.isEmpty() || !link_->sendEdit(tiff, ApplicationInfo::shared().liveLinkServerName())) {
        reportError(tr("The picture could not be sent back."), tr("The picture could not be encoded."));
        return false;
    }
    // The other program holds the edits now.
    updateChangeCount(Change::Cleared);
    return true;
}

// --- the controller

void CEDocumentController::publishLiveLinkServer(const QString& serverName)
{
    if (liveLinkServer_)
        return;
    auto server = std::make_unique<LiveLinkServer>(*this);
    if (server->publish(serverName))
        liveLinkServer_ = std::move(server);
}

void CEDocumentController::liveLinkEditRequested(LiveLink* link)
{
    std::unique_ptr<Document> made = makeDocumentOfType(CEDocument::liveLinkType);
    auto* document = qobject_cast<CEDocument*>(made.get());
    if (!document) {
        link->close();
        return;
    }
    made->setController(this);
    made->setFileType(CEDocument::liveLinkType);
    document->initWithLiveLinkObject(link);
    // The picture is worked on with the filters, as any picture that was read.
    document->setBFilter(true);
    QString error;
    if (!document->readFromData(link->applicationData(), CEDocument::liveLinkType, &error)) {
        qWarning("live link: the picture from %s could not be read (%s); the link is closed",
                 qUtf8Printable(link->sourceApplicationName()), qUtf8Printable(error));
        link->close();
        return;
    }
    document->setLiveLink(true);
    addDocument(std::move(made));
    document->makeWindowControllers();
    document->synchronizeWindowTitles(); // the window takes the linked document's name
    document->pushFiltersHeader();
    document->showWindows();
}

void CEDocumentController::liveLinkClosed(LiveLink*)
{
}
