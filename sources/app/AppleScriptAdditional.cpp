// Scripting: the application's open command and the documents' commands.
#include "AppleScriptAdditional.h"

#include "CEDocument.h"
#include "CEDocumentController.h"
#include "services/ScriptingService.h"

#include <QMetaObject>
#include <QPointer>
#include <QtDebug>

namespace AppleScriptAdditional {

namespace {

const QString tabKey = QStringLiteral("tabID");
const QString filtersTab = QStringLiteral("11");
const QString generatorsTab = QStringLiteral("12");

// The documents the open command counts: a linked document belongs to the program that sent
// its picture, not to the scripts.
int scriptedDocumentCount(const CEDocumentController& controller)
{
    int count = 0;
    for (Document* document : controller.documents()) {
        // Documents of another type count as well; only live links are left out.
        const auto* picture = qobject_cast<const CEDocument*>(document);
        if (!picture || !picture->isLiveLink())
            ++count;
    }
    return count;
}

} // namespace

void wizardOpenAssistantScriptCommand(CEDocumentController& controller, const QString& withType)
{
    QString tab;
    if (withType == QLatin1String("edt"))
        tab = filtersTab;
    else if (withType == QLatin1String("gen"))
        tab = generatorsTab;
    else
        return;
    // The lambda takes its own copy of the parameters, since it runs after this function has
    // returned.
    const QVariantMap parameters{{tabKey, tab}};
    QPointer<CEDocumentController> target(&controller);
    // Queuing lets the script's call return before a window opens. The controller may be gone by
    // the time the lambda runs, so it is held by a guarded pointer.
    QMetaObject::invokeMethod(
        &controller,
        [target, parameters] {
            if (target)
                openAssistantWithParameters(*target, parameters);
        },
        Qt::QueuedConnection);
}

void openAssistantWithParameters(CEDocumentController& controller, const QVariantMap& parameters)
{
    // A missing key reads as an empty text and matches neither tab. The test comes before the
    // count, so a wrong tab opens no document.
    const QString tab = parameters.value(tabKey).toString();
    if (tab != filtersTab && tab != generatorsTab)
        return;
    // A new document is the current one: its window comes to the front (which the window
    // system may tell the program only later).
    Document* current = scriptedDocumentCount(controller) != 1 ? controller.openUntitledDocumentAndDisplay(true)
                                                                : controller.currentDocument();
    // With no or several counted documents this is the new one, with exactly one the current one.
    // A null pointer or a document of another type passes through the cast as null and ends the
    // command below.
    auto* document = qobject_cast<CEDocument*>(current);
    IWindowController* window = document ? document->windowController() : nullptr;
    if (!window)
        return;
    if (tab == filtersTab)
        window->includeFilters();
    else
        window->includeGenerators();
}

} // namespace AppleScriptAdditional

// --- the documents' commands

void CEDocument::scriptGenerator(const QString& generatorName)
{
    // The name is an argument, never a format.
    qWarning("generate %s", qUtf8Printable(generatorName));
}

void CEDocument::handleApplyFilterScriptCommand()
{
    qWarning("apply filter");
}

void CEDocument::handleCloseScriptCommand()
{
    qWarning("close");
    QPointer<CEDocument> self(this);
    // The answer comes through a callback, so the document is checked again before it is closed;
    // on a refusal it stays open.
    canClose([self](bool shouldClose) {
        if (self && shouldClose)
            self->close();
    });
}

// --- the controller's service

void CEDocumentController::publishScriptingService()
{
    // Publishing happens once. When the start fails the member stays empty, so a later call can
    // try again.
    if (scripting_)
        return;
    auto service = std::make_unique<ScriptingService>();
    ScriptingService::ApplicationCommands commands;
    commands.openAssistant = [this](const QString& withType) {
        AppleScriptAdditional::wizardOpenAssistantScriptCommand(*this, withType);
    };
    if (!service->start(std::move(commands)))
        return;
    // The service has to be stored before the first document is published, because the lambda
    // below reaches it through the member.
    scripting_ = std::move(service);
    auto publish = [this](Document* document) {
        auto* picture = qobject_cast<CEDocument*>(document);
        if (!picture || !scripting_)
            return;
        // The commands hold the document by a guarded pointer, so a command that arrives after its
        // document is gone does nothing.
        QPointer<CEDocument> target(picture);
        ScriptingService::DocumentCommands commands;
        commands.close = [target] {
            if (target)
                target->handleCloseScriptCommand();
        };
        commands.applyFilter = [target] {
            if (target)
                target->handleApplyFilterScriptCommand();
        };
        commands.generate = [target](const QString& name) {
            if (target)
                target->scriptGenerator(name);
        };
        scripting_->addDocument(picture, std::move(commands));
    };
    // Documents already open are published here; later ones arrive through the signal, by the same
    // lambda.
    for (Document* document : documents())
        publish(document);
    // The service is the context object of both connections, so they end with it and the lambdas
    // are not called once it is destroyed.
    connect(this, &DocumentController::documentAdded, scripting_.get(), publish);
    connect(this, &DocumentController::documentRemoved, scripting_.get(),
            [this](Document* document) { scripting_->removeDocument(document); });
}
