// What a new window shows and how it goes.
#include "WindowTestSupport.h"

#include "CWizardTypeTableView.h"
#include "ui_Document.h"

#include "CEImageEditorView.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UndoManager.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QStandardPaths>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Builds documents with window controllers and checks the state they have once joined, under
// different preferences, and what remains after they are destroyed. The tests that open a window
// first make a WindowEnvironment, which holds the preferences, the updater and the preferences
// controller and has to outlive the window. Preferences are written before the controller is
// built, because the start state is what is checked. The desktop file test needs no window, only a
// folder on disk.
TEST(WindowSetUpTest, NewDocumentShowsTheSamplePictureOnTheFiltersSide)
{
    WindowEnvironment environment;
    TestWindow window(environment);
    CEWindowController& controller = *window.controller;
    // The assertion ends the test on a null picture, before the next line dereferences it.
    ASSERT_TRUE(window.document->image());
    EXPECT_EQ(window.document->image()->size(), QSizeF(800, 600));
    EXPECT_EQ(window.document->reserveImage(), window.document->image());
    EXPECT_EQ(controller.srcImage(), window.document->image());
    EXPECT_TRUE(window.document->bFilter());
    EXPECT_EQ(CEWindowController::selectedIdentifier(controller.filtersTabView()), QStringLiteral("filters"));
    EXPECT_EQ(
        CEWindowController::selectedIdentifier(controller.ui().filterControlsTabView), QStringLiteral("0"));
    // The outline is open and its first row, the crop tool, is chosen.
    EXPECT_EQ(controller.tableView()->selectedRow(), 0);
    EXPECT_EQ(controller.filterName(), QStringLiteral("Crop"));
    EXPECT_TRUE(controller.tableView()->isExpanded(controller.tableView()->indexOfRow(1)));
    EXPECT_EQ(controller.zoomSliderRange(), 1000);
    EXPECT_TRUE(controller.isFitToPage());
}

TEST(WindowSetUpTest, DocumentWithItsOwnPictureOrALiveLinkGetsNoSamplePicture)
{
    WindowEnvironment environment;
    for (bool liveLink : { false, true }) {
        SCOPED_TRACE(liveLink);
        auto document = std::make_unique<CEDocument>(*environment.preferences);
        const PicturePtr own = filledPicture(QSize(30, 20), Qt::blue);
        if (liveLink) {
            document->setLiveLink(true);
        } else {
            document->setImage(own);
            document->setReserveImage(own);
        }
        // The picture or the live link is already set here, so adding the controller must neither
        // replace the one nor fill in a sample for the other.
        document->addWindowController(std::make_unique<CEWindowController>(std::make_unique<CountingEngine>(),
            environment.preferences.get(), environment.preferencesController.get()));
        EXPECT_EQ(document->image(), liveLink ? nullptr : own);
    }
}

TEST(WindowSetUpTest, WithoutAcceleratedDisplayTheWindowUsesThe2DView)
{
    WindowEnvironment environment;
    for (bool openGL : { false, true }) {
        environment.preferences->setBool(openGL, CEPreferencesController::useOpenGLKey);
        // Built anew in each pass, after the preference is written, and declared before the
        // document so that it outlives the controller that is given its address.
        CEPreferencesController preferences(*environment.preferences, *environment.updater);
        auto document = std::make_unique<CEDocument>(*environment.preferences);
        auto controller = std::make_unique<CEWindowController>(
            std::make_unique<CountingEngine>(), environment.preferences.get(), &preferences);
        // The raw pointer is taken before the move, which leaves the unique_ptr empty; the
        // document owns the controller from then on.
        CEWindowController* window = controller.get();
        document->addWindowController(std::move(controller));
        EXPECT_FALSE(window->isOpenGL());
        EXPECT_EQ(window->ui().pictureTabView->currentIndex(), 0);
        // The cast makes both sides pointers to the same interface type, so the comparison is one
        // of identity.
        EXPECT_EQ(window->pictureView(), static_cast<IImageEditorView*>(window->editorView()));
    }
}

TEST(WindowSetUpTest, HiddenMasksPanelStartsHidden)
{
    WindowEnvironment environment;
    environment.preferences->setBool(true, CEWindowController::hideMasksKey);
    TestWindow window(environment);
    EXPECT_TRUE(window.controller->hidesMasks());
    // isHidden tells of an explicit hide. A check of isVisible would prove nothing, since it is
    // also false for a panel whose window was never shown.
    EXPECT_TRUE(window.controller->ui().maskContainerView->isHidden());
}

TEST(WindowSetUpTest, ClosingTheDocumentReleasesTheWindowAndItsObservations)
{
    WindowEnvironment environment;
    auto window = std::make_unique<TestWindow>(environment);
    // A QPointer turns null when its object is destroyed, so both can be tested after the reset
    // without touching freed memory.
    QPointer<CEWindowController> controller = window->controller;
    QPointer<QMainWindow> mainWindow = window->controller->mainWindow();
    window.reset();
    EXPECT_FALSE(controller);
    EXPECT_FALSE(mainWindow);
    // Nothing observes for the window any more.
    NotificationCenter::defaultCenter().postNotificationName(UndoManager::didUndoNotification);
    EXPECT_TRUE(environment.preferences->contains(CEWindowController::frameAutosaveName));
}

} // namespace

namespace {

TEST(WindowSetUpTest, AnApplicationIsInstalledWhenItsDesktopFileIsFound)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile entry(QDir(folder).filePath(QStringLiteral("org.example.PhotoLibrary.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Photo Library\nExec=true\n");
    entry.close();
    EXPECT_TRUE(CEWindowController::isAppInstalled(QStringLiteral("org.example.PhotoLibrary")));
    EXPECT_FALSE(CEWindowController::isAppInstalled(QStringLiteral("org.example.Missing")));
    // This path could lead back to the entry just written, yet it must not count: the argument is
    // an identifier, not a path.
    EXPECT_FALSE(
        CEWindowController::isAppInstalled(QStringLiteral("../applications/org.example.PhotoLibrary")));
    entry.remove();
}

} // namespace
