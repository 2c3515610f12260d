/*
 * Runs the program's document side: it makes picture documents, performs the launch steps and
 * builds the menus and their commands. The constructor prepares the document factory, the updater
 * and one set of shared actions; installMainMenu then lays those same actions into the menu bar it
 * is given. Menu state is worked out as a menu opens, from the current document and the clipboard,
 * so commands carry no document of their own. finishLaunching ties the start together: Help menu,
 * live link and scripting, then the files or an untitled document.
 */
#include "CEDocumentController.h"

#include "CCAboutController.h"
#include "CEDocument.h"
#include "CEPreferencesController.h"
#include "HelpLinks.h"
#include "documents/ApplicationInfo.h"
#include "foundation/Preferences.h"
#include "foundation/UndoManager.h"
#include "services/ScriptingService.h"
#include "services/Updater.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QtDebug>

#include <vector>

// These strings are the names the values are stored under, so changing one loses sight of whatever
// was saved under the old name.
const QString CEDocumentController::borderShadowKey = QStringLiteral("RecentBorderShadow");
const QString CEDocumentController::fitPageKey = QStringLiteral("LMXFitPage");
const QString CEDocumentController::lastRunningPathKey = QStringLiteral("KQLastRunningPath");

void CEDocumentController::writeStartupDefaults(Preferences& preferences)
{
    // Only a missing key is written, so a switch the user has turned off stays off at the next
    // start.
    for (const QString& key : {borderShadowKey, fitPageKey})
        if (!preferences.contains(key))
            preferences.setString(QStringLiteral("YES"), key);
}

CEDocumentController* CEDocumentController::sharedDocumentController()
{
    if (auto* shared = qobject_cast<CEDocumentController*>(DocumentController::sharedDocumentController()))
        return shared;
    if (DocumentController::sharedDocumentController())
        return nullptr; // another kind of controller runs this process (a test)
    // The application object becomes the parent and deletes the controller with itself, so a
    // QApplication must exist before the first call.
    return new CEDocumentController(qApp);
}

CEDocumentController::CEDocumentController(QObject* parent)
    : CEDocumentController(Preferences::standardUserDefaults(), Updater::sharedUpdater(), ApplicationInfo::shared(),
                           parent)
{
}

// The preferences, updater and application info are kept as references, not copies, so all three
// must outlive the controller. The shorter constructor passes the process-wide ones; this one lets
// a caller supply its own.
CEDocumentController::CEDocumentController(Preferences& preferences, Updater& updater, const ApplicationInfo& info,
                                           QObject* parent)
    : DocumentController(info.documentTypes(), parent)
    , preferences_(preferences)
    , updater_(updater)
    , info_(info)
{
    setDocumentFactory([this](const QString&) { return std::make_unique<CEDocument>(preferences_); });
    setUpUpdater();
    // The menu comes before the clipboard connection below, because that handler uses
    // newFromPasteboardAction_, which is null until the menu is built.
    buildMainMenu();
    // The New-from-Clipboard item follows what the clipboard holds.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] {
            newFromPasteboardAction_->setEnabled(validateMenuItem(newFromPasteboardAction_));
        });
}

// Defined here rather than in the header, which only forward-declares ScriptingService: the
// unique_ptr that holds it needs the complete type to delete it.
CEDocumentController::~CEDocumentController() = default;

void CEDocumentController::setUpUpdater()
{
    updater_.setUpdateAddress(info_.string(QStringLiteral("JDUpdateURL")), info_.shortVersion());
    const QVariant choice = updater_.storedAutomaticChecksChoice();
    // An invalid QVariant stands for "nothing stored", which differs from a stored refusal; only
    // the first gets the daily default.
    if (!choice.isValid()) {
        // The user has never chosen: check once a day.
        updater_.setAutomaticallyChecksForUpdates(true);
        updater_.setUpdateCheckInterval(86400);
    } else if (choice.typeId() == QMetaType::QString && choice.toString() == QLatin1String("YES")) {
        // A choice held as the text "YES" is passed on through the setter. Any other stored value
        // is left alone, and the interval is not touched in this branch.
        updater_.setAutomaticallyChecksForUpdates(true);
    }
}

// --- launching

void CEDocumentController::applicationWillFinishLaunching()
{
    // The Help menu is the one after the Windows menu (the first menu when there is none).
    const QList<QAction*> items = mainMenu_->actions();
    // Starting at -1 lets one increment serve both cases. With File, Edit, Window, Help the loop
    // finds 2 and the increment gives 3, the Help menu; with no Window menu, -1 becomes 0, the
    // first menu. If Window came last, the index would equal the size and helpMenu_ would stay
    // null.
    int index = -1;
    for (int i = 0; i < items.size(); ++i)
        if (windowsMenu_ && items[i]->menu() == windowsMenu_)
            index = i;
    ++index;
    if (index < items.size())
        helpMenu_ = items[index]->menu();
}

void CEDocumentController::applicationDidFinishLaunching()
{
    if (didFinishLaunching_)
        return;
    // Set before the services are published, so a further call, even one made during publishing,
    // returns at once and nothing is published twice.
    didFinishLaunching_ = true;
    publishLiveLinkServer(info_.liveLinkServerName());
    publishScriptingService();
    preferences_.setString(QCoreApplication::applicationDirPath(), lastRunningPathKey);
}

void CEDocumentController::finishLaunching(const QStringList& files)
{
    applicationWillFinishLaunching();
    applicationDidFinishLaunching();
    struct Failure {
        QString file;
        QString error;
    };
    // A file that fails does not stop the ones after it; its error is kept until the loop and the
    // window below are done.
    std::vector<Failure> failures;
    for (const QString& file : files) {
        QString error;
        if (!openDocumentWithContentsOfFile(file, true, &error))
            failures.push_back({file, error});
    }
    // Covers both an empty file list and one in which no file could be opened, so the program does
    // not start without a document just because of a bad path.
    if (documents().isEmpty())
        openUntitledDocumentAndDisplay(true);
    // The messages wait until a window is on screen and sit over it: reported before, they
    // would open on their own and end up under the window that follows.
    QWidget* shown = documents().isEmpty() ? nullptr : documents().last()->window();
    for (const Failure& failure : failures)
        userInterface().reportError(shown,
                                    tr("The document “%1” could not be opened.").arg(QFileInfo(failure.file).fileName()),
                                    failure.error);
}

// --- commands

void CEDocumentController::showPreferences()
{
    CEPreferencesController::sharedPreferencesController().showDialog();
}

void CEDocumentController::checkForUpdates(QObject* sender)
{
    updater_.checkForUpdates(sender);
}

void CEDocumentController::gotoUsefulResources()
{
    const QString address = HelpLinks::helpAddress(info_);
    if (!address.isEmpty())
        HelpLinks::open(address);
}

void CEDocumentController::sendFeedBack()
{
    const QString address = HelpLinks::feedbackAddress(info_);
    if (!address.isEmpty())
        HelpLinks::open(address);
}

void CEDocumentController::showAboutPanel()
{
    CCAboutController::orderFrontStandardAboutPanel(info_);
}

// Goes from the cheapest test to the most detailed: a ready image, then a format Qt has a reader
// for, then a local file with a readable type. Files are judged by their extension alone and not
// opened, so a yes here does not promise a picture; newFromPasteboard still has to handle a failed
// read.
bool CEDocumentController::canReadPasteboard(const QMimeData* data) const
{
    if (!data)
        return false;
    if (data->hasImage())
        return true;
    // Qt lists these MIME types as byte arrays while the clipboard's formats are QStrings, hence
    // the toLatin1 conversion for each comparison.
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& format : data->formats())
        if (readable.contains(format.toLatin1()))
            return true;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && documentTypes().isReadable(typeFromFileExtension(QFileInfo(url.toLocalFile()).suffix())))
            return true;
    return false;
}

// Both the clipboard signal and validateMenu ask this method, so the item's state follows one rule
// whether or not a menu is opened.
bool CEDocumentController::validateMenuItem(const QAction* item) const
{
    if (item == newFromPasteboardAction_) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard && canReadPasteboard(clipboard->mimeData());
    }
    return true;
}

// --- type naming

QStringList CEDocumentController::fileExtensionsFromType(const QString& type) const
{
    // Replaces the inherited list for this one type, leaving "jpg" as its single extension; other
    // types go to the base class.
    if (type == QLatin1String("JPEG Image"))
        return {QStringLiteral("jpg")};
    return DocumentController::fileExtensionsFromType(type);
}

QString CEDocumentController::displayNameForType(const QString& type) const
{
    // Built once, on the first call. A type that is not in the table keeps the name the base class
    // gives it.
    static const QHash<QString, QString> shortNames{
        {QStringLiteral("com.adobe.pdf"), QStringLiteral("pdf")},
        {QStringLiteral("public.tiff"), QStringLiteral("tiff")},
        {QStringLiteral("com.compuserve.gif"), QStringLiteral("gif")},
        {QStringLiteral("public.jpeg"), QStringLiteral("jpg")},
        {QStringLiteral("public.png"), QStringLiteral("png")},
    };
    const auto found = shortNames.constFind(type);
    return found != shortNames.constEnd() ? found.value() : DocumentController::displayNameForType(type);
}

// --- windows

IWindowController* CEDocumentController::frontWindowController()
{
    // Being static, this goes through the shared controller, which may be absent or of another
    // kind. Null comes back when there is no controller, no current document, or one that is not a
    // CEDocument.
    DocumentController* controller = DocumentController::sharedDocumentController();
    auto* document = controller ? qobject_cast<CEDocument*>(controller->currentDocument()) : nullptr;
    return document ? document->windowController() : nullptr;
}

std::vector<IWindowController*> CEDocumentController::allWindowControllers()
{
    // Windows are grouped by document, in the order of documents(); documents of other kinds are
    // skipped.
    std::vector<IWindowController*> all;
    if (DocumentController* controller = DocumentController::sharedDocumentController())
        for (Document* document : controller->documents())
            if (auto* picture = qobject_cast<CEDocument*>(document))
                for (IWindowController* window : picture->windowControllers())
                    all.push_back(window);
    return all;
}

// --- the main menu

void CEDocumentController::buildMainMenu()
{
    // Makes an action owned by the controller rather than by a menu, so it can sit in several menu
    // bars at once and outlive any of them. The slot may be a member function or a lambda.
    auto action = [this](const QString& text, const QKeySequence& keys, auto slot) {
        auto* made = new QAction(text, this);
        made->setShortcut(keys);
        connect(made, &QAction::triggered, this, slot);
        return made;
    };
    // The document is looked up when the command is triggered, not when the menu is built, so one
    // action serves whichever document is current then. With none, the command does nothing.
    auto onDocument = [this](auto command) {
        return [this, command] {
            if (Document* document = currentDocument())
                command(document);
        };
    };

    QAction* newDocument = action(tr("&New"), QKeySequence::New, [this] { openUntitledDocumentAndDisplay(true); });
    newFromPasteboardAction_ = action(tr("New from &Clipboard"), QKeySequence(tr("Shift+Ctrl+N")),
                                      [this] { newFromPasteboard(); });
    QAction* open = action(tr("&Open…"), QKeySequence::Open, &CEDocumentController::openExisting);
    // Closing goes through the window's own close(), so its close event can still refuse.
    QAction* close = action(tr("&Close"), QKeySequence::Close, onDocument([](Document* d) {
                                if (QWidget* window = d->window())
                                    window->close();
                            }));
    QAction* save = action(tr("&Save"), QKeySequence::Save, onDocument([](Document* d) { d->saveDocument(); }));
    QAction* saveAs = action(tr("Save &As…"), QKeySequence::SaveAs, onDocument([](Document* d) { d->saveDocumentAs(); }));
    QAction* exportAs = action(tr("&Export…"), QKeySequence(tr("Shift+Ctrl+E")),
                               onDocument([](Document* d) { d->exportDocument(); }));
    revertAction_ = action(tr("Re&vert to Saved"), QKeySequence(),
                           onDocument([](Document* d) { d->revertDocumentToSaved(); }));
    QAction* quit = action(tr("&Quit"), QKeySequence::Quit, &CEDocumentController::terminate);
    QAction* undo = action(tr("&Undo"), QKeySequence::Undo, onDocument([](Document* d) { d->undoManager()->undo(); }));
    QAction* redo = action(tr("&Redo"), QKeySequence::Redo, onDocument([](Document* d) { d->undoManager()->redo(); }));
    QAction* preferences = action(tr("Prefere&nces…"), QKeySequence(tr("Ctrl+,")), &CEDocumentController::showPreferences);
    QAction* minimize = action(tr("&Minimize"), QKeySequence(tr("Ctrl+M")), [] {
        if (QWidget* window = QApplication::activeWindow())
            window->showMinimized();
    });
    QAction* help = action(tr("%1 &Help").arg(QCoreApplication::applicationName()), QKeySequence::HelpContents,
                           &CEDocumentController::gotoUsefulResources);
    QAction* feedback = action(tr("Send &Feedback…"), QKeySequence(), &CEDocumentController::sendFeedBack);
    QAction* updates = action(tr("Check for &Updates…"), QKeySequence(), [this] { checkForUpdates(this); });
    QAction* about = action(tr("&About %1").arg(QCoreApplication::applicationName()), QKeySequence(),
                            &CEDocumentController::showAboutPanel);
    about->setMenuRole(QAction::AboutRole);
    // validateMenu finds these two by object name, since their visible text is translated and
    // changes with the action to be undone. Both places must use the same names.
    undo->setObjectName(QStringLiteral("undo"));
    redo->setObjectName(QStringLiteral("redo"));
    // Actions enabled merely by having a current document. Revert is left out because it also
    // needs canRevert().
    documentActions_ = {close, save, saveAs, exportAs, undo, redo};

    // Each window's menu bar is made from these lists; the controller's own bar is the model.
    menuItems_.file = {newDocument, newFromPasteboardAction_, open, nullptr, close, save, saveAs, exportAs,
                       revertAction_, nullptr, quit};
    menuItems_.edit = {undo, redo, nullptr, preferences};
    menuItems_.window = {minimize};
    menuItems_.help = {help, feedback, nullptr, updates, nullptr, about};
    // mainMenu_ must be set before the install call, which compares the bar with it to decide
    // whether to record windowsMenu_.
    mainMenu_ = std::make_unique<QMenuBar>();
    installMainMenu(mainMenu_.get());
}

void CEDocumentController::installMainMenu(QMenuBar* bar)
{
    if (!bar)
        return;
    auto addMenu = [this, bar](const QString& title, const QList<QAction*>& actions) {
        QMenu* menu = bar->addMenu(title);
        for (QAction* item : actions) {
            if (item)
                menu->addAction(item);
            else
                menu->addSeparator();
        }
        // Validation runs just before the menu shows. As the actions are shared, the new state
        // applies to them in every bar.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
        return menu;
    };
    addMenu(tr("&File"), menuItems_.file);
    addMenu(tr("&Edit"), menuItems_.edit);
    QMenu* windows = addMenu(tr("&Window"), menuItems_.window);
    addMenu(tr("&Help"), menuItems_.help);
    // Only the model bar's Window menu is remembered: applicationWillFinishLaunching searches that
    // bar for it, and a menu from a window's bar would not be found there.
    if (bar == mainMenu_.get())
        windowsMenu_ = windows;
    // The Window menu lists the document windows each time it opens.
    connect(windows, &QMenu::aboutToShow, this, [this, windows] {
        // Removes what the previous opening added, separator included, and keeps Minimize, which
        // lacks the property. actions() returns a list by value, so deleting an action, which also
        // takes it out of the menu, does not upset the loop.
        for (QAction* item : windows->actions())
            if (item->property("documentWindow").toBool())
                delete item;
        bool separated = false;
        for (Document* document : documents()) {
            QWidget* window = document->window();
            if (!window)
                continue;
            // The separator is added with the first window found, so a menu without document
            // windows does not end in a stray line.
            if (!separated) {
                windows->addSeparator()->setProperty("documentWindow", true);
                separated = true;
            }
            QAction* item = windows->addAction(Document::windowTitleOf(window));
            item->setProperty("documentWindow", true);
            item->setCheckable(true);
            item->setChecked(window->isActiveWindow());
            // The window may be destroyed while its item still exists; the QPointer then turns
            // null and the click does nothing.
            QPointer<QWidget> target(window);
            connect(item, &QAction::triggered, this, [target] {
                if (target) {
                    // showNormal brings back a minimized window, which raise and activateWindow
                    // alone would not do.
                    target->showNormal();
                    target->raise();
                    target->activateWindow();
                }
            });
        }
    });
}

void CEDocumentController::validateMenu(QMenu* menu)
{
    Document* current = currentDocument();
    for (QAction* item : menu->actions()) {
        if (item == newFromPasteboardAction_)
            item->setEnabled(validateMenuItem(item));
        else if (item == revertAction_)
            item->setEnabled(current && current->canRevert());
        else if (std::find(documentActions_.begin(), documentActions_.end(), item) != documentActions_.end())
            item->setEnabled(current != nullptr);
        // Undo and Redo have already been enabled above for having a document; this second step
        // narrows that to whether there is something to undo or redo. An action named "Crop" makes
        // the item read "Undo Crop", and an empty name gives the plain word.
        if (current && item->objectName() == QLatin1String("undo")) {
            item->setEnabled(current->undoManager()->canUndo());
            const QString name = current->undoManager()->undoActionName();
            item->setText(name.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(name));
        } else if (current && item->objectName() == QLatin1String("redo")) {
            item->setEnabled(current->undoManager()->canRedo());
            const QString name = current->undoManager()->redoActionName();
            item->setText(name.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(name));
        }
    }
}
