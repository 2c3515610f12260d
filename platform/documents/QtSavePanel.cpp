/*
 * Runs a save dialog made of an embedded Qt file chooser with the accessory below it. runModal()
 * prepares folder, filter and proposed name, then blocks; pressing Save reaches the chooser's
 * accept(), which lets acceptChosenName() check the settings, fix the extension and ask about
 * replacing. Only a name that passes all of this is stored as the selected file and closes both
 * chooser and dialog. A refusal at any step leaves the panel open with the user's input in place.
 */
#include "documents/QtSavePanel.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

// The file chooser inside the panel's dialog; its accept goes through the panel's check.
class QtSavePanel::Chooser : public QFileDialog {
public:
    Chooser(QtSavePanel& panel, QWidget* parent)
        : QFileDialog(parent)
        , panel_(panel)
    {
    }

    void accept() override
    {
        if (panel_.acceptChosenName())
            QDialog::accept(); // skip QFileDialog's own overwrite question: ours asked about the fixed name
    }

private:
    QtSavePanel& panel_;
};

namespace {

// The default replace question. Cancel is both the default and the escape button, so only a click
// on Replace returns true.
bool askToReplace(QWidget* panel, const QString& path)
{
    const QFileInfo info(path);
    QMessageBox box(QMessageBox::Warning,
                    QCoreApplication::translate("SavePanel", "“%1” already exists. Do you want to replace it?")
                        .arg(info.fileName()),
                    QCoreApplication::translate("SavePanel",
                                                "A file with the same name already exists in “%1”. Replacing it "
                                                "will overwrite its current contents.")
                        .arg(info.absoluteDir().dirName()),
                    QMessageBox::NoButton, panel);
    QPushButton* replace = box.addButton(QCoreApplication::translate("SavePanel", "Replace"),
                                         QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == replace;
}

} // namespace

QtSavePanel::QtSavePanel(QWidget* parent)
    : replaceQuestion_(askToReplace)
{
    build(parent);
}

QtSavePanel::~QtSavePanel()
{
    // The dialog deletes the accessory with its children; the base must not delete it again.
    dialog_.reset();
}

void QtSavePanel::build(QWidget* parent)
{
    dialog_ = std::make_unique<QDialog>(parent);
    dialog_->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(dialog_.get());
    layout->setContentsMargins(0, 0, 0, 0);

    chooser_ = new Chooser(*this, dialog_.get());
    // A QFileDialog is a window by default; the Widget flag turns it into a plain child that the
    // layout can place.
    chooser_->setWindowFlags(Qt::Widget);
    // Embedding needs Qt's own widget-based chooser, and so does the search for its name field in
    // setAllowedExtension().
    chooser_->setOption(QFileDialog::DontUseNativeDialog);
    chooser_->setAcceptMode(QFileDialog::AcceptSave);
    chooser_->setFileMode(QFileDialog::AnyFile);
    layout->addWidget(chooser_);
    // The chooser finishes on its own Save or Cancel; passing its result to done() ends the outer
    // dialog's exec() with the same result.
    QObject::connect(chooser_, &QDialog::finished, dialog_.get(), &QDialog::done);
}

void QtSavePanel::setAccessoryView(QWidget* accessory)
{
    // The base deletes the previous accessory first, which also takes it out of the layout, so at
    // most one is shown.
    SavePanel::setAccessoryView(accessory);
    if (accessory)
        dialog_->layout()->addWidget(accessory);
}

void QtSavePanel::setAllowedExtension(const QString& extension, const QStringList& alternatives)
{
    SavePanel::setAllowedExtension(extension, alternatives);
    // Before the panel is shown, storing the values is enough, as runModal() applies them. While
    // it runs, the filter and the typed name change at once: "photo.png" turns into "photo.jpg" if
    // png is a known extension.
    if (dialog_ && dialog_->isVisible()) {
        applyNameFilter();
        // The chooser keeps its name field private; it is the one line edit by that name.
        if (auto* field = chooser_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            if (!field->text().isEmpty())
                field->setText(nameWithAllowedExtension(field->text()));
    }
}

void QtSavePanel::applyNameFilter()
{
    const QString extension = allowedExtension();
    if (!extension.isEmpty()) {
        // Both cases are listed for file systems that tell them apart: "jpg" with the alternative
        // "jpeg" gives "JPG (*.jpg *.JPG *.jpeg *.JPEG)".
        QStringList patterns{QStringLiteral("*.") + extension, QStringLiteral("*.") + extension.toUpper()};
        for (const QString& other : alternativeExtensions())
            patterns << QStringLiteral("*.") + other << QStringLiteral("*.") + other.toUpper();
        chooser_->setNameFilter(QStringLiteral("%1 (%2)").arg(extension.toUpper(), patterns.join(QLatin1Char(' '))));
    }
}

bool QtSavePanel::acceptChosenName()
{
    // Runs first, so the user isn't asked about replacing a file while the settings are still
    // refused.
    if (!acceptCheckPasses())
        return false;
    const QString typed = chooser_->selectedFiles().value(0);
    if (typed.isEmpty())
        return false;
    const QFileInfo typedInfo(typed);
    // Typing a folder's name opens that folder in the chooser instead of saving.
    if (typedInfo.isDir()) {
        chooser_->setDirectory(typedInfo.absoluteFilePath());
        return false;
    }
    const QString fileName = nameWithAllowedExtension(typedInfo.fileName());
    if (fileName.isEmpty())
        return false;
    const QString path = typedInfo.absoluteDir().filePath(fileName);
    const QFileInfo info(path);
    // The fixed name may be a folder even when the typed one was not: "photo" can become
    // "photo.png", and a folder may have that name.
    if (info.isDir())
        return false;
    // Tests the fixed path, the one that will be written. With no question set, an existing file
    // counts as not to be replaced.
    if (info.exists() && !(replaceQuestion_ && replaceQuestion_(dialog_.get(), path)))
        return false;
    setSelectedFile(QDir::cleanPath(info.absoluteFilePath()));
    return true;
}

bool QtSavePanel::runModal()
{
    // Clears the result of an earlier run, so a cancelled panel doesn't report the old file.
    setSelectedFile(QString());
    dialog_->setWindowTitle(title().isEmpty() ? QCoreApplication::translate("SavePanel", "Save") : title());
    // The document's folder, else the user's pictures, else home.
    QString folder = directory();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    chooser_->setDirectory(folder);
    applyNameFilter();
    chooser_->selectFile(nameWithAllowedExtension(nameFieldValue()));
    // Finishing hides the chooser itself, so a second run has to show it again inside the dialog.
    chooser_->show();
    return dialog_->exec() == QDialog::Accepted && !selectedFile().isEmpty();
}
