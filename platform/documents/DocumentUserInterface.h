#pragma once

#include "documents/SavePanel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// The answers to "Do you want to save the changes…?".
enum class SaveChangesAnswer { Save, DontSave, Cancel };

// Everything the document layer asks of the user: the save and open panels, the question
// before closing an edited document, the question before a revert, and the report of a
// failure. The program uses QtDocumentUserInterface; tests put a scripted one in its place.
class DocumentUserInterface {
public:
    virtual ~DocumentUserInterface();

    virtual std::unique_ptr<SavePanel> makeSavePanel(QWidget* parent) = 0;

    // The files chosen to open (absolute paths), none when cancelled.
    virtual QStringList runOpenPanel(QWidget* parent, const QStringList& nameFilters,
                                     const QString& directory) = 0;

    // Asks whether to save an edited document before it closes. The answer may come later
    // (the question is a sheet on the document's window); `answer` is called exactly once.
    virtual void askToSaveChanges(QWidget* window, const QString& documentName,
                                  std::function<void(SaveChangesAnswer)> answer) = 0;

    // True when the user confirms throwing away the changes since the last save.
    virtual bool askToRevert(QWidget* window, const QString& documentName) = 0;

    virtual void reportError(QWidget* window, const QString& message, const QString& detail) = 0;

    // The texts, shared by every implementation.
    static QString saveChangesQuestion(const QString& documentName);
    static QString saveChangesDetail();
    static QString revertQuestion(const QString& documentName);
    static QString revertDetail();
};
