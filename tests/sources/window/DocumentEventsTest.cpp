// The kind pad driving the window's two sides, the round trip between them (header, reserve
// picture, modified flag, undo history), Edit with unsaved filter work, and the window's
// answers to undo and redo, resizes, preferences and its pages.
#include "WindowTestSupport.h"

#include "CEFiltersTableView.h"
#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "ui_Document.h"

#include "CEImageEditorView.h"
#include "CEPictCatalog.h"
#include "IImageEditorView.h"

#include "foundation/UndoManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMessageBox>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>

using namespace windowtest;

// Takes the addresses the program asks the desktop to open.
class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    // The desktop services call the slot by its name, so it must stay a slot called "open" that
    // takes one address. The file scheme is taken too, because the photo library opens as a local
    // folder.
    OpenedAddresses()
    {
        for (const char* scheme : { "http", "https", "file" })
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // The handlers are registered for the whole process. They must be removed before this object
    // is gone, or a later request to open an address would be sent to a dead receiver.
    ~OpenedAddresses() override
    {
        for (const char* scheme : { "http", "https", "file" })
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

namespace {

// An upper limit for waiting on a dialog to appear or close. The wait ends as soon as its
// condition holds, so only a failing test takes this long.
constexpr int waitLimitMs = 5000;

// One undo step that changes nothing.
void recordStep(CEDocument& document)
{
    // The group is opened and closed by hand because openWindow() turns off grouping by event; the
    // step is complete and can be undone as soon as this returns.
    UndoManager* undo = document.undoManager();
    undo->beginUndoGrouping();
    undo->registerUndo(&document, [] {});
    undo->endUndoGrouping();
}

// The pad's item rectangles count y from the bottom edge, while mouse events count from the top,
// so y is turned over: in a pad 100 high, a centre at y 30 is clicked at y 70. The item must be a
// valid index into the map, as nothing checks it here.
QPoint padItemCentre(const CEFiltersPadView* pad, int item)
{
    const QRectF r = CEFiltersPadView::padItemRectMap()[static_cast<size_t>(item)];
    return QPointF(r.center().x(), pad->height() - r.center().y()).toPoint();
}

class DocumentEventsTest : public ::testing::Test {
protected:
    // The generator size is stored before the window opens, so that generated pictures come out at
    // 80 by 60, the size the Edit test relies on.
    void SetUp() override
    {
        environment.preferences->setInteger(80, CEDocument::generatorWidthKey);
        environment.preferences->setInteger(60, CEDocument::generatorHeightKey);
        window = openWindow();
    }

    // Opens a shown window whose document, reserve and controller all hold the same picture
    // object. Tests compare these pointers to tell whether a picture was kept or replaced. The
    // window has to be on screen before it is returned, since later clicks and fit checks depend
    // on its real layout.
    std::unique_ptr<TestWindow> openWindow()
    {
        auto opened = std::make_unique<TestWindow>(environment);
        const PicturePtr picture = filledPicture(QSize(60, 40), Qt::darkGray);
        opened->document->setImage(picture);
        opened->document->setReserveImage(picture);
        opened->controller->setImage(picture);
        // With grouping by event off, a step does not wait for the event loop to close its group,
        // so a test can undo within the same function that recorded it.
        opened->document->undoManager()->setGroupsByEvent(false);
        opened->controller->mainWindow()->resize(1100, 760);
        opened->controller->mainWindow()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(opened->controller->mainWindow()));
        return opened;
    }

    // Gives false when the window does not become active within Qt's own waiting time. Callers
    // assert on it, since their results depend on which window is the main one.
    static bool activate(TestWindow& which)
    {
        which.controller->mainWindow()->activateWindow();
        return QTest::qWaitForWindowActive(which.controller->mainWindow());
    }

    CEWindowController& controller() const { return *window->controller; }
    CEDocument& document() const { return *window->document; }

    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
};

// How a user goes to one side or the other.
enum class Way { PadClick, Include, ViewMenu };

// Pad item 2 is the generators and item 0 the filters. The three ways enter at different points, a
// real mouse click, a direct call and a menu action, yet each must leave the window in the same
// state.
void goToSide(CEWindowController& controller, bool generators, Way way)
{
    switch (way) {
    case Way::PadClick:
        QTest::mouseClick(controller.padView(), Qt::LeftButton, Qt::NoModifier,
            padItemCentre(controller.padView(), generators ? 2 : 0));
        break;
    case Way::Include:
        if (generators)
            controller.includeGenerators();
        else
            controller.includeFilters();
        break;
    case Way::ViewMenu:
        controller.menuItem(generators ? QStringLiteral("showGenerators") : QStringLiteral("showFilters"))
            ->trigger();
        break;
    }
}

// Each case goes to the generators and back in a new window. The pointer to the first picture is
// kept throughout, so the return is checked to restore that very object and not merely an equal
// one. The preferences belong to the fixture and carry over from case to case.
TEST_F(DocumentEventsTest, TheSideRoundTripKeepsHeaderPictureAndModifiedFlag)
{
    struct Case {
        const char* name;
        Way way;
        bool edited;
        bool withFile;
    };
    const Case cases[] = {
        { "pad, unedited, untitled", Way::PadClick, false, false },
        { "pad, edited, with a file", Way::PadClick, true, true },
        { "include, edited, untitled", Way::Include, true, false },
        { "menu, unedited, with a file", Way::ViewMenu, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = openWindow();
        const QString path = QDir(environment.folder.path()).filePath(QStringLiteral("holiday.png"));
        if (c.withFile)
            document().setFileName(path);
        const PicturePtr original = document().image();
        // A step of the filters side that choosing a generator forgets.
        recordStep(document());
        ASSERT_TRUE(document().undoManager()->canUndo());
        // Set after the undo step is recorded, so that the modified flag going into the round trip
        // is exactly the one the case names.
        document().updateChangeCount(c.edited ? Document::Change::Done : Document::Change::Cleared);

        goToSide(controller(), true, c.way);
        EXPECT_TRUE(controller().isGeneratorMode());
        EXPECT_EQ(controller().padView()->selectedPadItemInex(), 2);
        EXPECT_EQ(CEWindowController::selectedIdentifier(controller().ui().filtersTabView),
            QLatin1String("generators"));
        EXPECT_EQ(controller().filterName(), QLatin1String("GLIF_Plasma")); // the first generator
        EXPECT_EQ(controller().pictureView(), static_cast<IImageEditorView*>(controller().editorView()));
        EXPECT_TRUE(document().fileName().isEmpty());
        EXPECT_EQ(document().windowTitle(), QLatin1String("Generated Image"));
        // While the generators show, the filters side's picture waits in reserve and the working
        // picture is the generated one. Going back depends on this, as the reserve is where the
        // original is still held.
        EXPECT_EQ(document().reserveImage(), original);
        EXPECT_NE(document().image(), original);
        EXPECT_FALSE(document().undoManager()->canUndo());
        EXPECT_EQ(environment.preferences->integerForKey(CEWindowController::recentWindowTabKey), 0);

        goToSide(controller(), false, c.way);
        EXPECT_FALSE(controller().isGeneratorMode());
        EXPECT_EQ(controller().padView()->selectedPadItemInex(), 0);
        EXPECT_EQ(controller().photoEffectType(), photoEffectFilters);
        EXPECT_EQ(document().image(), original);
        EXPECT_EQ(document().isDocumentEdited(), c.edited);
        // The file name was emptied on the generators' side, so this shows that it was set aside
        // and put back; an untitled document must come back untitled.
        EXPECT_EQ(document().fileName(), c.withFile ? path : QString());
        EXPECT_EQ(environment.preferences->integerForKey(CEWindowController::recentWindowTabKey), 0);
    }
}

// Three clicks follow one another on the pad: the item already chosen, the compositions, then the
// filters again. The filter chosen in the list has to survive all of them.
TEST_F(DocumentEventsTest, ThePadTellsTheWindowOnEveryChoiceEvenOfTheSameItem)
{
    CountingEngine& engine = *window->engine;
    // The user's choice in the list.
    CWizardTypeTableView* outline = controller().tableView();
    outline->selectIndex(controller().outlineModel().indexOfItem(QStringLiteral("CIColorInvert")));
    ASSERT_EQ(controller().filterName(), QLatin1String("CIColorInvert"));
    CEFiltersPadView* pad = controller().padView();
    ASSERT_EQ(pad->delegate(), static_cast<CEFiltersPadViewDelegate*>(&controller()));

    // The item already chosen: the effect is forgotten and chosen anew from the list.
    const int runs = engine.filterRuns;
    const QString chosen = controller().filterName();
    QTest::mouseClick(pad, Qt::LeftButton, Qt::NoModifier, padItemCentre(pad, 0));
    EXPECT_EQ(controller().photoEffectType(), photoEffectFilters);
    EXPECT_EQ(controller().filterName(), chosen);
    // The filter name is the same before and after, so only the engine's run count shows that
    // clicking the chosen item did something.
    EXPECT_GT(engine.filterRuns, runs);

    // The compositions share the filters side; with none on this system the list is empty
    // and nothing is chosen. Going back finds the filters as they were left.
    QTest::mouseClick(pad, Qt::LeftButton, Qt::NoModifier, padItemCentre(pad, 1));
    EXPECT_EQ(controller().photoEffectType(), photoEffectQuartzCompositions);
    EXPECT_EQ(
        CEWindowController::selectedIdentifier(controller().ui().filtersTabView), QLatin1String("filters"));
    EXPECT_FALSE(controller().isGeneratorMode());
    QTest::mouseClick(pad, Qt::LeftButton, Qt::NoModifier, padItemCentre(pad, 0));
    EXPECT_EQ(controller().photoEffectType(), photoEffectFilters);
    EXPECT_EQ(controller().filterName(), chosen);
    // On the filters side without a committed change, the working picture and the reserve are one
    // and the same object.
    EXPECT_EQ(document().image(), document().reserveImage());
}

// Both cases start alike, with a changed filters side and a generated picture, and differ only in
// the button clicked. Don't Save hands the generated picture to the filters side, while Cancel
// returns to the generators with nothing handed over.
TEST_F(DocumentEventsTest, EditWithUnsavedFilterWorkAsksAndFollowsTheAnswer)
{
    struct Case {
        const char* name;
        const char* button; // the answer the user clicks
        bool handedOver;
    };
    const Case cases[] = {
        { "don't save", "Don’t Save", true },
        { "cancel", "Cancel", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = openWindow();
        ASSERT_TRUE(activate(*window));
        const PicturePtr filtersPicture = document().image();
        // This marks the filters side as having unsaved work, the condition under which Edit asks
        // its question.
        document().updateChangeCount(Document::Change::Done);
        controller().includeGenerators();
        ASSERT_EQ(controller().filterName(), QLatin1String("GLIF_Plasma"));
        // The pixels are copied before Edit leaves the generators, so that the handed-over picture
        // can be compared by its content later.
        const QImage made = bitmapOf(document().generatorImage());
        ASSERT_EQ(made.size(), QSize(80, 60));

        controller().editButton();
        // The question is on screen; meanwhile the filters side shows its own picture.
        QMessageBox* question = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The cast gives null while no dialog is up or when another kind of window is
                // modal, so the wait continues until a visible message box is found.
                question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return question && question->isVisible();
            },
            waitLimitMs));
        EXPECT_FALSE(controller().isGeneratorMode());
        EXPECT_EQ(document().image(), filtersPicture);
        QAbstractButton* answer = nullptr;
        // The button is found by its label, which holds a curly apostrophe; the text must
        // therefore be read as UTF-8 to match.
        for (QAbstractButton* button : question->buttons())
            if (button->text() == QString::fromUtf8(c.button))
                answer = button;
        ASSERT_TRUE(answer);
        answer->click();
        // The side and pictures are checked only once the dialog has gone, and the next case
        // cannot mistake this question for its own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, waitLimitMs));

        if (c.handedOver) {
            EXPECT_FALSE(controller().isGeneratorMode());
            EXPECT_EQ(bitmapOf(document().image()), made);
            // After the handover the generated picture serves as both working picture and reserve,
            // so the filters side starts afresh from it with no filter chosen.
            EXPECT_EQ(document().reserveImage(), document().image());
            EXPECT_TRUE(controller().filterName().isEmpty());
        } else {
            // Back with the generators; the filters side's picture is kept in reserve.
            EXPECT_TRUE(controller().isGeneratorMode());
            EXPECT_EQ(document().reserveImage(), filtersPicture);
            EXPECT_TRUE(document().isDocumentEdited());
        }
    }
}

// A refresh needs both conditions at once: the undo happened in the window's own document, and
// that window is the main one. Each case breaks at most one of them.
TEST_F(DocumentEventsTest, AnUndoRefreshesOnlyTheMainWindow)
{
    std::unique_ptr<TestWindow> other = openWindow();
    for (TestWindow* each : { window.get(), other.get() }) {
        // A filter must be chosen in both windows, otherwise a refresh would have nothing to
        // render and the run counts could not show it.
        each->controller->selectFilterWithIdentifier(QStringLiteral("CIColorInvert"));
        each->document->updateChangeCount(Document::Change::Cleared);
    }

    struct Case {
        const char* name;
        TestWindow* undoneIn;
        TestWindow* main;
        bool refreshes; // the first window renders again
    };
    const Case cases[] = {
        { "its own undo while main", window.get(), window.get(), true },
        { "another window's undo", other.get(), window.get(), false },
        { "its own undo while another window is main", window.get(), other.get(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(activate(*c.main));
        UndoManager* undo = c.undoneIn->document->undoManager();
        recordStep(*c.undoneIn->document);
        // Cleared after the step is recorded, so the count starts at 0 and the undo alone brings
        // it to -1. A refresh that counted as an edit would bring it back to 0.
        c.undoneIn->document->updateChangeCount(Document::Change::Cleared);
        // Read after the activation and just before the undo, so that renders caused by switching
        // windows are not taken for a refresh.
        const int runs = window->engine->filterRuns;
        const int otherRuns = other->engine->filterRuns;
        undo->undo();
        EXPECT_EQ(window->engine->filterRuns > runs, c.refreshes);
        // The second window never renders: in the first case it has no part, in the second it is
        // undone but not main, and in the third it is main but the undo belongs to the other
        // document.
        EXPECT_EQ(other->engine->filterRuns, otherRuns);
        // Laying the frame or mask on again is no edit: the undo's own count stands.
        EXPECT_EQ(c.undoneIn->document->changeCount(), -1);
    }
}

// Laying the frame on again after an undo changes the document, and a change recorded as a new
// step would discard the redo. The test turns a framed picture, undoes and redoes it, and expects
// both pictures back pixel for pixel.
TEST_F(DocumentEventsTest, TheRefreshAfterAnUndoLaysTheFrameOnAgainAndKeepsTheRedo)
{
    ASSERT_TRUE(activate(*window));
    QComboBox* categories = controller().ui().borderPopUpButton;
    // The category is found by its stored data, not by its shown title; a missing one gives -1,
    // which the next check stops.
    const int frames = categories->findData(QStringLiteral("Frames"));
    ASSERT_GE(frames, 0);
    categories->setCurrentIndex(frames);
    // Qt sends this signal only for a user's choice, not when the index is set from code, so the
    // test has to send it itself.
    emit categories->activated(frames);
    controller().maskCatalogMatrix()->selectCell(0, 0);
    controller().maskImageButton(true);
    const QString frame = document().maskFullName();
    ASSERT_FALSE(frame.isEmpty());
    // Taken with the frame already laid on, so the comparison after the undo also shows that the
    // frame came back.
    const QImage before = bitmapOf(document().image());

    UndoManager* undo = document().undoManager();
    controller().rotateRight();
    const QImage turned = bitmapOf(document().image());
    // A quarter turn swaps width and height, so the size alone proves that the rotation took
    // place.
    ASSERT_EQ(turned.size(), before.size().transposed());
    undo->undo();
    EXPECT_EQ(bitmapOf(document().image()), before);
    EXPECT_EQ(document().maskFullName(), frame);
    EXPECT_TRUE(document().maskIsFrame());
    // The refresh recorded no step of its own: the turn can be redone.
    ASSERT_TRUE(undo->canRedo());
    undo->redo();
    EXPECT_EQ(bitmapOf(document().image()), turned);
    EXPECT_EQ(document().maskFullName(), frame);
    EXPECT_TRUE(undo->canUndo());
}

TEST_F(DocumentEventsTest, AWindowResizeFitsAgainOrKeepsTheZoom)
{
    IImageEditorView* view = controller().pictureView();
    QWidget* container = view->widget()->parentWidget();
    const QSizeF picture = document().image()->size();
    // Reads the container's size at each call, so it must be called after the resize has been
    // handled. For example, a 60 by 40 picture in a 600 by 600 view allows factors 10 and 15; the
    // smaller one counts, giving 0.97 * 10 = 9.7.
    const auto fitted = [&] {
        return 0.97 * std::min(container->width() / picture.width(), container->height() / picture.height());
    };
    // With fit on the picture fills 97 % of the view, small pictures enlarged too.
    controller().mainWindow()->resize(900, 700);
    // Lets pending resize events be delivered, so that the factor read next belongs to the new
    // size.
    QCoreApplication::processEvents();
    ASSERT_TRUE(controller().isFitToPage());
    EXPECT_NEAR(view->getScaleFactor(), fitted(), 1e-9);
    EXPECT_GT(view->getScaleFactor(), 1.0);

    // A manual zoom turns fit off; a resize keeps the factor then.
    controller().zoomToActualSize();
    ASSERT_FALSE(controller().isFitToPage());
    controller().mainWindow()->resize(1000, 720);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(view->getScaleFactor(), 1.0);
}

TEST_F(DocumentEventsTest, RevertAndThePanelsSlideBringTheViewInLine)
{
    IImageEditorView* view = controller().pictureView();
    QWidget* container = view->widget()->parentWidget();
    // The document read its file again: its picture becomes the working one.
    const PicturePtr reread = filledPicture(QSize(90, 30), Qt::blue);
    document().setImage(reread);
    controller().documentDidRevert();
    EXPECT_EQ(controller().srcImage(), reread);

    // The frames panel slid: fitted again while fit is on, the zoom kept otherwise.
    for (const bool fit : { true, false }) {
        SCOPED_TRACE(fit ? "fit on" : "fit off");
        // The menu item is a toggle, so it is triggered only when the state differs from the one
        // wanted.
        if (controller().isFitToPage() != fit)
            controller().menuItem(QStringLiteral("fitPage"))->trigger();
        // A factor set by hand that fit would not choose here: with fit on it must be replaced,
        // with fit off it must still be 0.5 afterwards.
        view->setScaleFactor(0.5);
        controller().animationDidEnd();
        const double fitted = 0.97 * std::min(container->width() / 90.0, container->height() / 30.0);
        EXPECT_NEAR(view->getScaleFactor(), fit ? fitted : 0.5, 1e-9);
    }
}

TEST_F(DocumentEventsTest, FitUsesTheTighterAxisAndAFramesOwnProportions)
{
    struct Case {
        const char* name;
        QSize picture;
    };
    const Case cases[]
        = { { "wide", QSize(2000, 100) }, { "tall", QSize(100, 2000) }, { "small", QSize(30, 20) } };
    IImageEditorView* view = controller().pictureView();
    QWidget* container = view->widget()->parentWidget();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PicturePtr picture = filledPicture(c.picture, Qt::gray);
        document().setImage(picture);
        controller().setImage(picture);
        controller().adobtZoomToFit();
        // The extreme shapes make a different axis decide each time. In an 800 by 600 view the
        // wide picture gets 0.97 * 0.4 = 0.388 from its width, and the tall one 0.97 * 0.3 = 0.291
        // from its height.
        const double expected = 0.97
            * std::min(container->width() / double(c.picture.width()),
                container->height() / double(c.picture.height()));
        // The expected factor is held to the range 0.02 to 80, so the check also stands when the
        // test window is very small or very large.
        EXPECT_NEAR(view->getScaleFactor(), std::clamp(expected, 0.02, 80.0), 1e-9);
    }
}

TEST_F(DocumentEventsTest, TheFitToggleAndTheViewSizeZoom)
{
    IImageEditorView* view = controller().pictureView();
    // Fit off leaves the factor; on again fits at once.
    controller().zoomToActualSize();
    ASSERT_FALSE(controller().isFitToPage());
    controller().fitPage();
    EXPECT_TRUE(controller().isFitToPage());
    const double fitted = view->getScaleFactor();
    EXPECT_NE(fitted, 1.0);
    controller().fitPage();
    EXPECT_FALSE(controller().isFitToPage());
    // Turning fit off must not move the picture: the fitted factor stays as an ordinary zoom, and
    // the choice is written to the preferences at once.
    EXPECT_DOUBLE_EQ(view->getScaleFactor(), fitted);
    EXPECT_FALSE(environment.preferences->boolForKey(QStringLiteral("LMXFitPage")));

    // The view-size zoom: 80 % of what the scroll view holds with both scroll bars shown.
    QScrollArea* scrollView = controller().ui().scrollView;
    const int bar = scrollView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollView);
    // At least one pixel is counted for each side, even when the style reports a frame width of 0.
    const int border = 2 * std::max(1, scrollView->frameWidth());
    // In a scroll view of 820 by 620 with a bar of 14 and a border of 2, the room is 804 by 604. A
    // 60 by 40 picture then allows 13.4 and 15.1, and the zoom is 0.8 * 13.4 = 10.72.
    const QSizeF room(scrollView->width() - bar - border, scrollView->height() - bar - border);
    const QSizeF picture = controller().srcImage()->size();
    controller().adobtZoomToViewSize();
    EXPECT_NEAR(view->getScaleFactor(),
        0.8 * std::min(room.width() / picture.width(), room.height() / picture.height()), 1e-9);
}

TEST_F(DocumentEventsTest, TheRotateButtonTurnsTheWayThePreferencesSay)
{
    // A picture with one red corner shows which way it turned.
    QImage corner(3, 2, QImage::Format_ARGB32);
    // The sides differ, 3 by 2, so a quarter turn shows in the size as well as in the place of the
    // red corner.
    corner.fill(Qt::white);
    corner.setPixel(0, 0, qRgb(255, 0, 0));
    for (const bool clockwise : { true, false }) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        // The preferences as the user left them when the window opens.
        window.reset();
        environment.preferences->setBool(clockwise, QStringLiteral("LMXRotateClockwise"));
        // Built anew once the setting is stored and before the window opens, so that the button's
        // tooltip and direction follow the case's value from the start.
        environment.preferencesController
            = std::make_unique<CEPreferencesController>(*environment.preferences, *environment.updater);
        window = openWindow();
        const PicturePtr picture = Picture::fromImage(corner);
        document().setImage(picture);
        controller().setImage(picture);
        QToolButton* rotate = controller().ui().rotateRightButton;
        EXPECT_EQ(
            rotate->toolTip(), clockwise ? QLatin1String("Rotate Right") : QLatin1String("Rotate Left"));
        QTest::mouseClick(rotate, Qt::LeftButton);
        const QImage turned = bitmapOf(document().image());
        ASSERT_EQ(turned.size(), QSize(2, 3));
        // Clockwise the top-left corner goes to the top right, else to the bottom left.
        const QPoint red = clockwise ? QPoint(1, 0) : QPoint(0, 2);
        EXPECT_EQ(turned.pixel(red), qRgb(255, 0, 0));
        EXPECT_EQ(document().undoManager()->undoActionName(),
            clockwise ? QLatin1String("Rotate Right") : QLatin1String("Rotate Left"));
        // A trackpad rotation turns the whole picture too.
        controller().rotateLeftTP();
        // A second quarter turn in either direction brings 2 by 3 back to 3 by 2, so this check
        // holds for both settings.
        EXPECT_EQ(bitmapOf(document().image()).size(), QSize(3, 2));
    }
}

TEST_F(DocumentEventsTest, PagesAndThePhotoLibraryOpenThroughTheDesktop)
{
    // Must exist before the calls below, or they would open real pages and folders on the machine
    // running the test.
    OpenedAddresses opened;
    controller().onlineUpdate();
    controller().goToProductPage();
    controller().iPhoto();
    // Checked before the entries are read, since an index past the end of the list is not allowed.
    // The addresses stand in the order of the three calls.
    ASSERT_EQ(opened.urls.size(), 3);
    EXPECT_EQ(opened.urls[0], QUrl(QStringLiteral("https://orravane.org/lumitrope/update?version=100")));
    EXPECT_EQ(opened.urls[1], QUrl(QStringLiteral("https://orravane.org/lumitrope/")));
    // No photo application here: the picture folder is the photo library.
    EXPECT_EQ(opened.urls[2],
        QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
}

} // namespace

#include "DocumentEventsTest.moc"
