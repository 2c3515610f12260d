#pragma once

// The program's scripting commands (offered on the session bus by ScriptingService).

#include <QString>
#include <QVariantMap>

class CEDocumentController;

namespace AppleScriptAdditional {

// The open command: "edt" asks for a window on the filters (tab "11"), "gen" for one on the
// generators (tab "12"); anything else does nothing. The work is queued onto the main thread.
void wizardOpenAssistantScriptCommand(CEDocumentController& controller, const QString& withType);

// {"tabID": "11" or "12"}: unless exactly one document is open, a new one opens; then the
// current document's window shows the filters ("11") or the generators ("12").
void openAssistantWithParameters(CEDocumentController& controller, const QVariantMap& parameters);

} // namespace AppleScriptAdditional
