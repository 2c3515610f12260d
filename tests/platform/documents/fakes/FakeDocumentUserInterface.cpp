/*
 * Answers the document layer's panels and questions from values set in advance and records each
 * request for the test to inspect. A FakeSavePanel keeps a reference to the object that made it,
 * reads its script there and adds its record there, so it must not outlive that object.
 */
#include "FakeDocumentUserInterface.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

class FakeSavePanel : public SavePanel {
public:
    explicit FakeSavePanel(FakeDocumentUserInterface& ui)
        : ui_(ui)
    {
    }

    bool runModal() override
    {
        // The hook runs before the record is taken, so an extension it changes shows both in
        // savePanels and in the selected file. A cancelled panel is recorded as well.
        if (ui_.whileSavePanelRuns)
            ui_.whileSavePanelRuns(*this);
        ui_.savePanels.push_back({title(), directory(), nameFieldValue(), allowedExtension(), accessoryView() != nullptr});
        if (ui_.savePanelAnswer.isEmpty())
            return false;
        const QFileInfo typed(ui_.savePanelAnswer);
        const QString folder = typed.isAbsolute() ? typed.absolutePath() : directory();
        setSelectedFile(QDir(folder).absoluteFilePath(nameWithAllowedExtension(typed.fileName())));
        return true;
    }

private:
    FakeDocumentUserInterface& ui_;
};

} // namespace

std::unique_ptr<SavePanel> FakeDocumentUserInterface::makeSavePanel(QWidget*)
{
    return std::make_unique<FakeSavePanel>(*this);
}

QStringList FakeDocumentUserInterface::runOpenPanel(QWidget*, const QStringList&, const QString&)
{
    ++openPanelsShown;
    return openPanelAnswer;
}

void FakeDocumentUserInterface::askToSaveChanges(QWidget*, const QString& documentName,
                                                 std::function<void(SaveChangesAnswer)> answer)
{
    saveChangesAskedFor << documentName;
    if (saveChangesAnswer)
        answer(*saveChangesAnswer);
    else
        waiting_.push_back(std::move(answer));
}

void FakeDocumentUserInterface::answerSaveChanges(SaveChangesAnswer answer)
{
    if (waiting_.empty())
        return;
    // The callback is moved out and its slot erased before the call, because it may ask another
    // question and so change waiting_ while it runs.
    auto callback = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    callback(answer);
}

bool FakeDocumentUserInterface::askToRevert(QWidget*, const QString& documentName)
{
    revertAskedFor << documentName;
    return revertAnswer;
}

void FakeDocumentUserInterface::reportError(QWidget* window, const QString& message, const QString& detail)
{
    // Visibility is noted now, since the window may be hidden or gone when the test looks.
    errors.push_back({message, detail, window, window && window->isVisible()});
}
