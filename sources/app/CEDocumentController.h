#pragma once

#include "documents/DocumentController.h"
#include "services/LiveLinkServer.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class ApplicationInfo;
class CEDocument;
class IWindowController;
class Preferences;
class QAction;
class QMenuBar;
class QMimeData;
class ScriptingService;
class Updater;

// The program's document controller and application delegate: it makes picture documents,
// runs the start-up steps, sets up the updater, owns the main menu and its commands, and
// names the file types the way the save panel shows them. One per process.
class CEDocumentController : public DocumentController, public LiveLinkServerDelegate {
    Q_OBJECT
public:
    static const QString borderShadowKey;     // "RecentBorderShadow"
    static const QString fitPageKey;          // "LMXFitPage"
    static const QString lastRunningPathKey;  // "KQLastRunningPath"

    // The first step of the program, before anything else reads the preferences: the two
    // switches that start on are written as "YES" when they have no value.
    static void writeStartupDefaults(Preferences& preferences);

    // The program's controller; made on first use when nothing has made one yet.
    static CEDocumentController* sharedDocumentController();

    explicit CEDocumentController(QObject* parent = nullptr);
    CEDocumentController(Preferences& preferences, Updater& updater, const ApplicationInfo& info,
                         QObject* parent = nullptr);
    ~CEDocumentController() override;

    // --- launching
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void applicationWillTerminate() {}
    // Both launching steps, then the files given to the program, or one untitled document.
    void finishLaunching(const QStringList& files = {});
    bool filtersFlag() const { return true; }

    // --- the main menu (each window shows it in its own menu bar)
    QMenuBar* mainMenu() const { return mainMenu_.get(); }
    void installMainMenu(QMenuBar* bar);
    QMenu* helpMenu() const { return helpMenu_; }
    QMenu* windowsMenu() const { return windowsMenu_; }
    QAction* newFromPasteboardAction() const { return newFromPasteboardAction_; }

    // --- commands
    void openExisting() { openDocument(); }
    // New from Clipboard (CEDocumentControllerPasteboard.cpp): a document made from the
    // clipboard's first file, else from its TIFF, else from any picture type it offers. Null
    // when nothing could be made; a file that holds no picture is reported.
    CEDocument* newFromPasteboard();
    CEDocument* newFromPasteboard(const QMimeData* data);
    void showPreferences();
    void checkForUpdates(QObject* sender = nullptr);
    void gotoUsefulResources();
    void sendFeedBack();
    // The program's own About panel, until a key or click closes it.
    void showAboutPanel();
    // Every item is enabled except New from Clipboard while the clipboard holds no picture.
    bool validateMenuItem(const QAction* item) const;
    // Whether the clipboard (or `data`) offers something a picture can be made from.
    bool canReadPasteboard(const QMimeData* data) const;

    // --- type naming
    QStringList fileExtensionsFromType(const QString& type) const override;
    QString displayNameForType(const QString& type) const override;

    // --- the windows of the picture documents
    static IWindowController* frontWindowController();
    static std::vector<IWindowController*> allWindowControllers();

    // --- platform-version tests (CEDocumentControllerVersion.cpp): the running platform's
    // application-kit version against the releases the program knows; all answer yes on Linux.
    static bool isLeopardOrBetter();
    static bool isSnowLeopardOrBetter();
    static bool isLionOrBetter();
    static bool isMountainLionOrBetter();
    static bool isMavericksOrBetter();
    static bool isElCapitanOrBetter();
    static bool isSierraOrBetter();

    // --- live link (CEDocumentLiveLink.cpp)
    // The published server, or null when it could not be published.
    LiveLinkServer* liveLinkServer() const { return liveLinkServer_.get(); }
    // A peer's picture opens as a linked document, known to the controller like any other
    // (so quitting asks about its edits); a picture that cannot be read ends the link.
    void liveLinkEditRequested(LiveLink* link) override;
    // The controller keeps no link of its own: a linked document hears of its link's end.
    void liveLinkClosed(LiveLink* link) override;

    // --- scripting (AppleScriptAdditional.cpp)
    // The D-Bus service, or null before launching finished or without a session bus.
    ScriptingService* scriptingService() const { return scripting_.get(); }

protected:
    // Serves the live link under `serverName` in the user's runtime folder; without a safe
    // runtime folder there is no live link (and a log line says why).
    virtual void publishLiveLinkServer(const QString& serverName);
    // Offers the scripting commands on the session bus, with an object for each document.
    virtual void publishScriptingService();

private:
    void setUpUpdater();
    void buildMainMenu();
    void validateMenu(QMenu* menu);

    std::unique_ptr<LiveLinkServer> liveLinkServer_;
    std::unique_ptr<ScriptingService> scripting_;
    Preferences& preferences_;
    Updater& updater_;
    const ApplicationInfo& info_;
    bool didFinishLaunching_ = false;

    std::unique_ptr<QMenuBar> mainMenu_;
    QPointer<QMenu> helpMenu_;
    QPointer<QMenu> windowsMenu_;
    QAction* newFromPasteboardAction_ = nullptr;
    QAction* revertAction_ = nullptr;
    std::vector<QAction*> documentActions_; // need a current document
    struct MenuItems {
        QList<QAction*> file, edit, window, help; // null: a separator
    } menuItems_;
};
