#pragma once

#include "documents/DocumentUserInterface.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// A scripted stand-in for the document layer's panels and questions, for tests that run
// without anyone at the screen. Each panel or question is recorded; the answers are set in
// advance, or (for the close question) given later with answerSaveChanges.
class FakeDocumentUserInterface : public DocumentUserInterface {
public:
    struct ShownPanel {
        QString title;
        QString directory;
        QString nameFieldValue;
        QString extension; // the allowed extension when the panel closed
        bool hadAccessory = false;
    };
    struct Error {
        QString message;
        QString detail;
        QWidget* window = nullptr;  // the window the message was shown over
        bool windowWasVisible = false;
    };

    // The save panel: the path "typed" (a file name, or a folder plus name); empty cancels.
    // The panel fixes its extension as the real one does.
    QString savePanelAnswer;
    // Runs while the panel is up, as a user would change the format pop-up.
    std::function<void(SavePanel&)> whileSavePanelRuns;
    std::vector<ShownPanel> savePanels;

    QStringList openPanelAnswer;
    int openPanelsShown = 0;

    // The close question: answered at once with this answer, or left waiting when empty.
    std::optional<SaveChangesAnswer> saveChangesAnswer;
    QStringList saveChangesAskedFor; // document names, in order
    int waitingQuestions() const { return static_cast<int>(waiting_.size()); }
    void answerSaveChanges(SaveChangesAnswer answer); // answers the oldest waiting question

    bool revertAnswer = true;
    QStringList revertAskedFor;

    std::vector<Error> errors;

    std::unique_ptr<SavePanel> makeSavePanel(QWidget* parent) override;
    QStringList runOpenPanel(QWidget* parent, const QStringList& nameFilters, const QString& directory) override;
    void askToSaveChanges(QWidget* window, const QString& documentName,
                          std::function<void(SaveChangesAnswer)> answer) override;
    bool askToRevert(QWidget* window, const QString& documentName) override;
    void reportError(QWidget* window, const QString& message, const QString& detail) override;

private:
    std::vector<std::function<void(SaveChangesAnswer)>> waiting_;
};
