#pragma once

#include "documents/DocumentUserInterface.h"

// The document layer's questions and panels as Qt dialogs: the save and open panels are
// Qt's own file choosers (so the accessory can sit below), the questions message boxes that
// are modal to the document's window.
class QtDocumentUserInterface : public DocumentUserInterface {
public:
    std::unique_ptr<SavePanel> makeSavePanel(QWidget* parent) override;
    QStringList runOpenPanel(QWidget* parent, const QStringList& nameFilters, const QString& directory) override;
    void askToSaveChanges(QWidget* window, const QString& documentName,
                          std::function<void(SaveChangesAnswer)> answer) override;
    bool askToRevert(QWidget* window, const QString& documentName) override;
    void reportError(QWidget* window, const QString& message, const QString& detail) override;
};
