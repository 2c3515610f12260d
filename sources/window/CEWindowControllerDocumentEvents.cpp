// The window's answers to events from outside the effect road: Edit (the picture a generator
// made becomes the working picture of the filters side; unsaved work on the filters side is
// never dropped silently: the user saves or discards it first, or cancels and stays with the
// generators), undo and redo, window resizes, the end of the frames panel's slide, the
// preferences and the update page.
#include "CEWindowController.h"

#include "CEPictCatalog.h"
#include "CWizardTypeTableView.h"
#include "HelpLinks.h"
#include "ui_Document.h"

#include "BitmapDrawing.h"
#include "CEDocument.h"
#include "CEPreferencesController.h"
#include "CIFMain.h"
#include "IImageEditorView.h"

#include "documents/ApplicationInfo.h"
#include "foundation/Preferences.h"
#include "foundation/UndoManager.h"

#include <QDesktopServices>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QtDebug>

void CEWindowController::editButton()
{
    if (!document_)
        return;
    document_->setGeneratorToEditImage(document_->generatorImage());
    if (!isChangedFilterImage_) {
        editButton2();
        return;
    }
    // The question may be answered later; the filters side is shown meanwhile.
    window_->setWindowModified(true);
    includeFilters();
    document_->setImage(document_->reserveImage());
    QPointer<CEWindowController> self(this);
    document_->canClose([self](bool shouldClose) {
        if (!self)
            return;
        if (shouldClose)
            self->editButton2();
        else
            self->includeGenerators();
    });
    setFilterEmpty();
    refreshMainPicture();
}

void CEWindowController::editButton2()
{
    document_->setGeneratorImage(document_->generatorToEditImage());
    const QSizeF size(preferences_.doubleForKey(CEDocument::generatorWidthKey),
        preferences_.doubleForKey(CEDocument::generatorHeightKey));
    document_->setBFilter(true);
    const PicturePtr picture
        = document_->generatorImage() ? rasterizeImage(document_->generatorImage(), size) : nullptr;
    CIFFilterName_.clear();
    if (picture) {
        document_->setReserveImage(picture);
        document_->setImage(picture);
    }
    document_->initFiltersHeader();
    includeFilters();
    setFilterEmpty();
    centerBorderOrigin();
    dFilterBorderMagnifyFactor_ = 1.0;
    if (bFitPage_)
        adobtZoomToFit();
    refreshMainPicture();
}

void CEWindowController::setFilterEmpty()
{
    CIFFilterName_.clear();
    ui_->tableView->deselectAll();
    CIFFilterName_.clear();
    ui_->applyButton->setEnabled(false);
    if (pictureView_)
        pictureView_->setTouched(false);
    hideFilterControls();
}

// --- Undo and redo

void CEWindowController::undoDidChange(QObject* undoManager)
{
    // Whoever undid, this window's own buttons follow its history.
    updateUndoRedoButtons();
    // Undo managers of every window post; only the main window brings itself in line, and
    // only for a step of its own document: another window's undo leaves its picture as it is.
    if (!qobject_cast<UndoManager*>(undoManager) || !document_ || undoManager != document_->undoManager()
        || !window_ || !window_->isActiveWindow())
        return;
    // Laying the frame or mask on again is no edit of the user's: the change count stays as
    // the undo or redo left it, so that undoing back to the saved picture shows it unmodified.
    const int changes = document_->changeCount();
    borderPopUpButton(this);
    const bool maskOn = ui_->maskImageButton->isChecked();
    maskImageButton(maskOn);
    if (maskOn) {
        maskImageWithImageNamed(ui_->maskCatalogMatrix->selectedImageName());
        setBordersFocus(true);
        adobtZoomToViewSize();
    } else {
        document_->setMaskIsFrame(false);
        maskImageWithImageNamed(QString());
        setBordersFocus(false);
    }
    while (document_->changeCount() > changes)
        document_->updateChangeCount(Document::Change::Undone);
    applyCurrentFilter();
    if (pictureView_)
        pictureView_->adobtPositionToCenter();
    refreshMainPicture();
}

// --- Window events

bool CEWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_.get() && event->type() == QEvent::Resize && loaded_)
        windowDidResize();
    return QObject::eventFilter(watched, event);
}

void CEWindowController::windowDidResize()
{
    if (!pictureView_)
        return;
    if (bFitPage_)
        adobtZoomToFit();
    else
        pictureView_->setScaleFactor(pictureView_->getScaleFactor());
    pictureView_->resetTrackingRect();
}

void CEWindowController::animationDidEnd()
{
    if (bFitPage_)
        adobtZoomToFit();
}

// --- Preferences

void CEWindowController::updateView()
{
    const QColor background = preferencesController_->backgroundColor().toRgb();
    CIFPlugInInstance_->CIFSetBackgroundColor(background);
    if (QScrollArea* scrollView = ui_->scrollView) {
        QPalette palette = scrollView->palette();
        palette.setColor(QPalette::Window, background);
        scrollView->setPalette(palette);
        scrollView->setBackgroundRole(QPalette::Window);
        scrollView->setAutoFillBackground(true);
        scrollView->viewport()->setAutoFillBackground(true);
        scrollView->viewport()->setPalette(palette);
    }
    // The window's rotate button turns the way the preferences say, and shows it.
    const bool clockwise = preferencesController_->isRotateClockwise();
    QToolButton* rotate = ui_->rotateRightButton;
    const PicturePtr picture
        = Picture::imageNamed(clockwise ? QStringLiteral("rotate_right") : QStringLiteral("rotate_left"));
    const PicturePtr selected = Picture::imageNamed(
        clockwise ? QStringLiteral("rotate_right_selected") : QStringLiteral("rotate_left_selected"));
    const QIcon own = picture
        ? QIcon(QPixmap::fromImage(picture->renderedImage()))
        : window_->style()->standardIcon(clockwise ? QStyle::SP_ArrowForward : QStyle::SP_ArrowBack);
    QIcon icon = QIcon::fromTheme(
        clockwise ? QStringLiteral("object-rotate-right") : QStringLiteral("object-rotate-left"), own);
    if (selected)
        icon.addPixmap(QPixmap::fromImage(selected->renderedImage()), QIcon::Active);
    rotate->setIcon(icon);
    rotate->setToolTip(clockwise ? tr("Rotate Right") : tr("Rotate Left"));
    refreshMainPicture();
}

// --- The update page

void CEWindowController::onlineUpdate()
{
    const ApplicationInfo& info = ApplicationInfo::shared();
    const QString address = info.string(QStringLiteral("JDUpdateURL")) + info.version();
    const QUrl url = HelpLinks::openableAddress(address);
    // Only a web page is opened, whatever the information file holds.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        qWarning() << "not an update page to open:" << address;
        return;
    }
    QDesktopServices::openUrl(url);
}
