#pragma once

#include "documents/SavePanel.h"

#include <functional>
#include <memory>

class QDialog;
class QFileDialog;

// The save panel on screen: Qt's own (non-native) file chooser in a dialog, with the
// accessory view below it. The chooser fixes the extension of the typed name before it
// accepts, and asks about replacing the file of the fixed name, so that typing "photo"
// with PNG chosen never replaces an existing "photo.png" unasked.
class QtSavePanel : public SavePanel {
public:
    explicit QtSavePanel(QWidget* parent);
    ~QtSavePanel() override;

    void setAllowedExtension(const QString& extension, const QStringList& alternatives = {}) override;
    void setAccessoryView(QWidget* accessory) override;
    bool runModal() override;

    // Asked before an existing file is replaced; true replaces it. The default is a
    // question on the panel.
    using ReplaceQuestion = std::function<bool(QWidget* panel, const QString& path)>;
    void setReplaceQuestion(ReplaceQuestion question) { replaceQuestion_ = std::move(question); }

    // The dialog while the panel exists (for tests that drive it).
    QDialog* dialog() const { return dialog_.get(); }
    QFileDialog* fileChooser() const { return chooser_; }

private:
    class Chooser;
    friend class Chooser;

    void build(QWidget* parent);
    bool acceptChosenName();
    void applyNameFilter();

    std::unique_ptr<QDialog> dialog_;
    QFileDialog* chooser_ = nullptr;
    ReplaceQuestion replaceQuestion_;
};
