/*
 * Puts the document layer's questions on screen as Qt dialogs. The open panel and the revert
 * question block in exec() and return the user's choice, while the save-changes question and the
 * error report are opened and left to run, so their callers continue at once. Those two boxes live
 * on the heap and delete themselves on closing; the save-changes answer arrives later through a
 * callback.
 */
#include "documents/QtDocumentUserInterface.h"

#include "documents/QtSavePanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// The interface is no QObject and has no tr() of its own; this one uses the same "Document"
// context as the shared texts.
QString tr(const char* text)
{
    return QCoreApplication::translate("Document", text);
}

} // namespace

std::unique_ptr<SavePanel> QtDocumentUserInterface::makeSavePanel(QWidget* parent)
{
    return std::make_unique<QtSavePanel>(parent);
}

QStringList QtDocumentUserInterface::runOpenPanel(QWidget* parent, const QStringList& nameFilters,
                                                  const QString& directory)
{
    QFileDialog dialog(parent, tr("Open"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(nameFilters);
    QString folder = directory;
    // An empty path or a folder that is gone fails this test, so the panel starts in the pictures
    // folder, and in the home folder if that is missing too.
    if (!QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

void QtDocumentUserInterface::askToSaveChanges(QWidget* window, const QString& documentName,
                                               std::function<void(SaveChangesAnswer)> answer)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(),
                                saveChangesQuestion(documentName), QMessageBox::NoButton, window);
    box->setInformativeText(saveChangesDetail());
    QPushButton* save = box->addButton(tr("Save"), QMessageBox::AcceptRole);
    QPushButton* dontSave = box->addButton(tr("Don’t Save"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // Answered once, whichever way the box goes away.
    auto pending = std::make_shared<std::function<void(SaveChangesAnswer)>>(std::move(answer));
    // The lambda's captures are const, so the callback sits behind a shared pointer where the
    // lambda can still empty it.
    QObject::connect(box, &QMessageBox::finished, box, [box, save, dontSave, pending] {
        if (!*pending)
            return;
        const auto clicked = box->clickedButton();
        // Whatever is neither Save nor Don’t Save counts as Cancel, including Escape, so the
        // document stays open unless the user says otherwise.
        const SaveChangesAnswer result = clicked == save       ? SaveChangesAnswer::Save
                                         : clicked == dontSave ? SaveChangesAnswer::DontSave
                                                               : SaveChangesAnswer::Cancel;
        // Moved out and cleared before the call, so that a second finished signal, even one raised
        // from inside the callback, finds nothing to call.
        auto callback = std::move(*pending);
        *pending = nullptr;
        callback(result);
    });
    box->open();
}

bool QtDocumentUserInterface::askToRevert(QWidget* window, const QString& documentName)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), revertQuestion(documentName),
                    QMessageBox::NoButton, window);
    box.setInformativeText(revertDetail());
    QPushButton* revert = box.addButton(tr("Revert"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Return and Escape both land on Cancel; losing the changes takes a deliberate click on
    // Revert.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == revert;
}

void QtDocumentUserInterface::reportError(QWidget* window, const QString& message, const QString& detail)
{
    auto* box = new QMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(), message,
                                QMessageBox::Ok, window);
    box->setInformativeText(detail);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // With no window to attach to, the box blocks the whole application instead of one window.
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}
