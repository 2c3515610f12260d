// The effect's second pictures: the glass texture, shading material and brush the preview
// asks for, the pop-ups, wells and Open buttons that choose them, the open panels that load
// the user's own pictures, and the picture storage every window starts its wells from.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "BitmapDrawing.h"
#include "CIFContentLibrary.h"
#include "CIFMain.h"
#include "CIFPopUpImageView.h"
#include "GeneratedControlsBuilder.h"

#include "foundation/Random.h"
#include "widgets/IdentifiedStack.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>

namespace {

// The tag of the "Other..." item that lets the user choose a picture file.
constexpr int otherPictureTag = 100;
const QString kGeneratedPanel = QStringLiteral("50");

// The tag of a pop-up's selected item; -1 for none or for a sender that is no pop-up.
int selectedTag(const QObject* sender)
{
    const auto* popUp = qobject_cast<const QComboBox*>(sender);
    if (!popUp || popUp->currentIndex() < 0)
        return -1;
    const QVariant tag = popUp->itemData(popUp->currentIndex(), Qt::UserRole + 1);
    return tag.isValid() ? tag.toInt() : -1;
}

QString inputKeyOf(const QObject* sender)
{
    return sender ? sender->property("representedObject").toString() : QString();
}

} // namespace

// --- What the preview asks for

PicturePtr CEWindowController::textureImage()
{
    // The generated panel's texture wells keep their picture in the storage.
    if (selectedIdentifier(ui_->filterControlsTabView) == kGeneratedPanel)
        return CIFPlugInInstance_->CIFImageStorage().value(QStringLiteral("inputTexture"));
    QComboBox* popUp = ui_->texturePopUpButton10;
    if (selectedTag(popUp) == otherPictureTag)
        return customTextureImage_;
    if (popUp->currentIndex() < 0)
        return nullptr;
    return CIFPlugInInstance_->CIFGlassTextureWithName(popUp->currentData().toString());
}

PicturePtr CEWindowController::shadedMaterialImage()
{
    if (isGeneratedPanelShown()) {
        // The material well of the panel; a well still without a picture (a panel being
        // built) starts from the material of the fixed layout's pop-up.
        for (QWidget* child :
            ui_->filterGeneratedControlsView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (isPictureWell(child) && inputKeyOf(child) == QLatin1String("inputShadingImage"))
                if (const PicturePtr picture = pictureOfImageView(child)) {
                    shadedMaterialImage_ = picture;
                    return shadedMaterialImage_;
                }
    }
    QComboBox* popUp = ui_->texturePopUpButton20;
    if (selectedTag(popUp) == otherPictureTag || popUp->currentIndex() < 0)
        return shadedMaterialImage_;
    const QVariant represented = popUp->currentData();
    if (!represented.isValid())
        shadedMaterialImage_ = CIFPlugInInstance_->CIFShadingMaterialWithName(popUp->currentText());
    else if (represented.metaType() == QMetaType::fromType<QString>())
        shadedMaterialImage_ = CIFPlugInInstance_->CIFShadingMaterialWithName(represented.toString());
    return shadedMaterialImage_;
}

PicturePtr CEWindowController::brushImage()
{
    QComboBox* popUp = ui_->dabsTypePopUpButton;
    const int tag = selectedTag(popUp);
    if (tag == otherPictureTag) {
        // A grey picture of the user's draws as a mask: its grey becomes the brush's alpha.
        convertMaskImage2(customBrushImage_);
        return customBrushImage_;
    }
    if (tag < 0)
        return nullptr;
    return CIFPlugInInstance_->CIFBrushWithName(QStringLiteral("Stroke %1").arg(tag + 1));
}

// --- The pop-ups, wells and buttons

void CEWindowController::connectPictureInputs()
{
    connect(ui_->texturePopUpButton10, &QComboBox::activated, this,
        [this] { texturePopUpButton(ui_->texturePopUpButton10); });
    connect(ui_->texturePopUpButton20, &QComboBox::activated, this,
        [this] { shadedMaterialsPopUpButton(ui_->texturePopUpButton20); });
    connect(ui_->filtersOpenButton70, &QPushButton::clicked, this,
        [this] { additionalImageButton(ui_->filtersOpenButton70); });
}

bool CEWindowController::isGeneratedPanelShown() const
{
    return selectedIdentifier(ui_->filterControlsTabView) == kGeneratedPanel;
}

void CEWindowController::storePicture(const QString& key, const PicturePtr& picture, bool keep)
{
    // An emptied view changes nothing: the effect keeps running with the picture it had.
    if (key.isEmpty() || !picture)
        return;
    if (CIFAttributes_)
        CIFAttributes_->insert(key, QVariant::fromValue(picture));
    if (keep)
        CIFPlugInInstance_->CIFImageStorage().insert(key, picture);
}

void CEWindowController::takePictureOf(QObject* sender, const QString& key, bool keep)
{
    const PicturePtr picture = pictureOfImageView(sender);
    storePicture(key, picture, keep);
    if (picture && sender == backgroundWell())
        filtersImageView70Image_ = picture;
}

void CEWindowController::texturePopUpButton(QObject* sender)
{
    if (isGeneratedPanelShown())
        takePictureOf(sender, inputKeyOf(sender), true);
    if (selectedTag(sender) == otherPictureTag)
        runPictureOpenPanel(
            [this](int returnCode, const QString& path) { openTextureImagePanelDidEnd(returnCode, path); });
    else
        applyCurrentFilter();
    refreshMainPicture();
}

void CEWindowController::shadedMaterialsPopUpButton(QObject* sender)
{
    // A material chosen in a well lasts for this effect only: it is not stored for others.
    if (isGeneratedPanelShown() && isImageView(sender))
        takePictureOf(sender, inputKeyOf(sender), false);
    applyCurrentFilter();
    refreshMainPicture();
}

void CEWindowController::maskPopUpButton(QObject* sender)
{
    if (!isGeneratedPanelShown())
        return;
    takePictureOf(sender, QStringLiteral("inputMaskImage"), true);
    applyCurrentFilter();
    refreshMainPicture();
}

void CEWindowController::gradientPopUpButton(QObject* sender)
{
    if (!isGeneratedPanelShown())
        return;
    takePictureOf(sender, QStringLiteral("inputGradientImage"), true);
    applyCurrentFilter();
    refreshMainPicture();
}

void CEWindowController::backgroundPopUpButton(QObject* sender)
{
    takePictureOf(sender, inputKeyOf(sender), true);
    applyCurrentFilter();
    refreshMainPicture();
}

void CEWindowController::additionalImageButton(QObject* sender)
{
    if (isImageView(sender)) {
        takePictureOf(sender, inputKeyOf(sender), true);
        applyCurrentFilter();
    } else if (sender) {
        const QPointer<QObject> button(sender);
        runPictureOpenPanel([this, button](int returnCode, const QString& path) {
            openAdditionalImagePanelDidEnd(returnCode, path, button);
        });
    }
    refreshMainPicture();
}

void CEWindowController::brushPopup(QComboBox* sender)
{
    if (selectedTag(sender) == otherPictureTag) {
        runPictureOpenPanel(
            [this](int returnCode, const QString& path) { openBrushImagePanelDidEnd(returnCode, path); });
        return;
    }
    Random::srand(static_cast<unsigned int>(randomSeed_));
    applyCurrentFilter();
    refreshMainPicture();
}

void CEWindowController::pictureAction(const QString& action, QObject* sender)
{
    if (action == QLatin1String("texturePopUpButton"))
        texturePopUpButton(sender);
    else if (action == QLatin1String("shadedMaterialsPopUpButton"))
        shadedMaterialsPopUpButton(sender);
    else if (action == QLatin1String("maskPopUpButton"))
        maskPopUpButton(sender);
    else if (action == QLatin1String("gradientPopUpButton"))
        gradientPopUpButton(sender);
    else if (action == QLatin1String("backgroundPopUpButton"))
        backgroundPopUpButton(sender);
    else
        additionalImageButton(sender);
}

PicturePtr CEWindowController::ourDefaultImageKeyName(
    const QString& key, const QVariantMap& defaultParameters)
{
    const auto entry = defaultParameters.constFind(key);
    if (entry == defaultParameters.cend())
        return nullptr;
    const QString name = entry->toString();
    // A picture file below the content library (the loader refuses paths that leave it).
    if (PicturePtr picture
        = CIFContentLibrary::pictureAtRelativePath(name, CIFContentLibrary::sharedContentLibraryPath()))
        return picture;
    CIFMain& engine = *CIFPlugInInstance_;
    if (key == QLatin1String("CIFInputGradientImage"))
        return engine.CIFGradientWithName(name);
    if (key == QLatin1String("inputShadingImage"))
        return engine.CIFShadingMaterialWithName(name);
    if (key == QLatin1String("inputDisplacementImage") || key == QLatin1String("inputTexture"))
        return textureImage();
    if (key == QLatin1String("inputBackgroundImage") || key == QLatin1String("backgroundImage")
        || key == QLatin1String("inputTargetImage"))
        return engine.CIFBackgroundWithName(name);
    if (key == QLatin1String("inputMaskImage"))
        return engine.CIFMaskWithName(name);
    return nullptr;
}

// --- The open panels

void CEWindowController::runPictureOpenPanel(std::function<void(int, const QString&)> completion)
{
    auto* panel = new QFileDialog(window_.get(), tr("Select Image"));
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList patterns;
    for (const QString& type : CIFContentLibrary::imageFileTypes())
        patterns << QStringLiteral("*.") + type;
    panel->setNameFilter(tr("Pictures (%1)").arg(patterns.join(QLatin1Char(' '))));
    connect(panel, &QFileDialog::finished, this, [panel, completion = std::move(completion)](int result) {
        const QStringList chosen = panel->selectedFiles();
        panel->deleteLater();
        completion(result == QDialog::Accepted ? 1 : 0, chosen.value(0));
    });
    panel->open();
}

PicturePtr CEWindowController::openedPicture(const QString& path)
{
    // Through the same reader and limits as an opened document: a picture too large or not a
    // picture at all is refused with the reason, and nothing the window holds changes.
    QString error;
    PicturePtr picture = path.isEmpty() ? nullptr : Picture::fromFile(path, &error);
    if (!picture)
        reportError(tr("The picture “%1” could not be opened.").arg(QFileInfo(path).fileName()), error);
    return picture;
}

void CEWindowController::openTextureImagePanelDidEnd(int returnCode, const QString& path)
{
    if (returnCode != 1)
        return;
    if (PicturePtr picture = openedPicture(path)) {
        customTextureImage_ = std::move(picture);
        applyCurrentFilter();
        refreshMainPicture();
    }
}

void CEWindowController::openBrushImagePanelDidEnd(int returnCode, const QString& path)
{
    if (returnCode != 1) {
        // Cancelled: the user's brush goes and the first catalogue brush takes its place.
        customBrushImage_ = nullptr;
        if (ui_->dabsTypePopUpButton->count() > 0) {
            const QSignalBlocker blocker(ui_->dabsTypePopUpButton);
            ui_->dabsTypePopUpButton->setCurrentIndex(0);
        }
        applyCurrentFilter();
        refreshMainPicture();
        return;
    }
    if (PicturePtr picture = openedPicture(path)) {
        customBrushImage_ = std::move(picture);
        applyCurrentFilter();
        refreshMainPicture();
    }
}

void CEWindowController::openAdditionalImagePanelDidEnd(int returnCode, const QString& path, QObject* button)
{
    if (returnCode != 1 || !button)
        return;
    const QString key = inputKeyOf(button);
    QWidget* page = ui_->filterControlsTabView->currentWidget();
    if (key.isEmpty() || !page)
        return;
    QWidget* view = nullptr;
    for (QWidget* child : page->findChildren<QWidget*>())
        if (isImageView(child) && inputKeyOf(child) == key) {
            view = child;
            break;
        }
    if (!view)
        return; // no picture input of that key is shown: nothing is read
    const PicturePtr picture = openedPicture(path);
    if (!picture)
        return;
    showPictureInImageView(view, picture);
    storePicture(key, picture, true);
    if (view == backgroundWell())
        filtersImageView70Image_ = picture;
    applyCurrentFilter();
    refreshMainPicture();
}

// --- What the senders hold

QWidget* CEWindowController::backgroundWell() const
{
    if (backgroundImageWell_)
        return backgroundImageWell_;
    return ui_->filtersImageView70;
}

void CEWindowController::installBackgroundWell(const QVariantMap& documentDefaults)
{
    if (backgroundImageWell_)
        return;
    // The builder's last well for the effect's inputs takes the place of the plain view.
    QVariantMap colours;
    std::vector<GeneratedControl> built
        = CIFControlsForFilterName(*CIFPlugInInstance_, CIFFilterName_, 200, documentDefaults, colours);
    std::unique_ptr<QWidget> taken;
    for (auto it = built.rbegin(); it != built.rend() && !taken; ++it)
        if (qobject_cast<CIFPopUpImageView*>(it->widget.get()))
            taken = std::move(it->widget);
    if (!taken)
        return;
    auto* well = static_cast<CIFPopUpImageView*>(taken.get());
    QLabel* old = ui_->filtersImageView70;
    QWidget* page = old->parentWidget();
    well->setMinimumSize(old->minimumSize());
    well->setMaximumSize(old->maximumSize());
    well->setImage(filtersImageView70Image_);
    QLayoutItem* replaced = page && page->layout() ? page->layout()->replaceWidget(old, well) : nullptr;
    if (replaced) {
        delete replaced;
    } else {
        well->setParent(page);
        well->setGeometry(old->geometry());
    }
    taken.release(); // the page owns it now
    old->hide();
    well->setEnabled(true);
    well->show();
    backgroundImageWell_ = well;
    connect(well, &CIFPopUpImageView::edited, this, [this, well] { backgroundPopUpButton(well); });
    seedPictureWell(well, documentDefaults);
    filtersImageView70Image_ = well->image();
}

bool CEWindowController::isImageView(const QObject* object) const
{
    return object && (qobject_cast<const CIFPopUpImageView*>(object) || object == ui_->filtersImageView70);
}

bool CEWindowController::isPictureWell(const QObject* object) const
{
    return qobject_cast<const CIFPopUpImageView*>(object) != nullptr;
}

PicturePtr CEWindowController::pictureOfImageView(const QObject* view) const
{
    if (const auto* well = qobject_cast<const CIFPopUpImageView*>(view))
        return well->image();
    if (view && view == ui_->filtersImageView70)
        return filtersImageView70Image_;
    return nullptr;
}

void CEWindowController::showPictureInImageView(QWidget* view, const PicturePtr& picture)
{
    if (auto* well = qobject_cast<CIFPopUpImageView*>(view))
        well->setImage(picture);
    else if (view == ui_->filtersImageView70)
        setBackgroundWellImage(picture);
}
