// The window's interface file holds every outlet, page identifier, tag and action the
// window relies on, and the controller builds its control arrays from them.
#include "WindowTestSupport.h"

#include "ui_Document.h"

#include "CECustomScrollerView.h"
#include "CEScrollView.h"

#include "widgets/IdentifiedStack.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QMainWindow>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Looks up widgets of a freshly built window by object name and compares them with literal tables
// of names, classes, page identifiers, actions and tags. SetUp builds a new TestWindow for each
// test; outlet() then turns a name into a widget, and identifiers() builds on it to read a tab
// view's pages in order. The last test goes through the controller's control arrays instead and
// checks that their entries follow the numbered rows of a layout. A widget renamed in the
// interface therefore has to be renamed in these tables too.
class DocumentInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override { window = std::make_unique<TestWindow>(environment); }

    // Searches the whole widget tree below the main window, so nesting does not matter. The result
    // is null when no widget has the name; callers that use the result directly depend on the name
    // being present.
    QWidget* outlet(const QString& name) const
    {
        return window->controller->mainWindow()->findChild<QWidget*>(name);
    }

    // Reads page identifiers from either kind of container: an IdentifiedStack supplies its own
    // list, while a QTabWidget carries an "identifier" property on each page. A page without that
    // property adds an empty string, so the list still has one entry per page. A name that matches
    // neither kind gives an empty list.
    QStringList identifiers(const QString& tabView) const
    {
        // qobject_cast accepts null, so a missing widget falls through to the second cast and ends
        // as an empty list.
        if (auto* stack = qobject_cast<IdentifiedStack*>(outlet(tabView)))
            return stack->identifiers();
        QStringList found;
        auto* tabs = qobject_cast<QTabWidget*>(outlet(tabView));
        // Testing tabs inside the condition keeps the loop from touching a null tab widget.
        for (int index = 0; tabs && index < tabs->count(); ++index)
            found << tabs->widget(index)->property("identifier").toString();
        return found;
    }

    // Declared before the window built from it: members are destroyed in reverse order, so the
    // environment outlives the window.
    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
};

TEST_F(DocumentInterfaceTest, TabViewsHoldTheirPagesByIdentifier)
{
    // List equality includes order, so this also fixes "view" at index 0 and "opengl view" at
    // index 1, which the containment checks below rely on.
    EXPECT_EQ(identifiers(QStringLiteral("pictureTabView")), (QStringList { "view", "opengl view" }));
    EXPECT_EQ(identifiers(QStringLiteral("filtersTabView")), (QStringList { "filters", "generators" }));
    EXPECT_EQ(identifiers(QStringLiteral("buttonsTabView")), (QStringList { "0", "1" }));
    EXPECT_EQ(identifiers(QStringLiteral("filterControlsTabView")),
        (QStringList { "0", "1", "10", "20", "30", "31", "50", "60", "70" }));
    EXPECT_EQ(identifiers(QStringLiteral("GLIFColorControlsTabView")),
        (QStringList { "color scheme", "color gradient" }));
    const QStringList generatorPages = identifiers(QStringLiteral("GLIFControlsTabView"));
    // The size and the last page are fixed while the pages between are only sampled. A new
    // generator page needs a higher count here and must go before "dump".
    EXPECT_EQ(generatorPages.size(), 21);
    EXPECT_TRUE(generatorPages.contains(QStringLiteral("GLIF_Plasma")));
    EXPECT_EQ(generatorPages.last(), QStringLiteral("dump"));
    EXPECT_FALSE(identifiers(QStringLiteral("bordersTabView")).isEmpty());

    // The pages hold their views.
    Ui::Document& ui = window->controller->ui();
    // isAncestorOf accepts any depth of nesting, so a view may sit inside further containers as
    // long as it stays on the right page.
    EXPECT_TRUE(ui.pictureTabView->widget(0)->isAncestorOf(ui.scrollView));
    EXPECT_TRUE(ui.pictureTabView->widget(1)->isAncestorOf(ui.openGLScrollerView));
    EXPECT_TRUE(ui.filtersTabView->widget(0)->isAncestorOf(ui.filterControlsView));
    EXPECT_TRUE(ui.filtersTabView->widget(1)->isAncestorOf(ui.GLIFControlsView));
}

TEST_F(DocumentInterfaceTest, EveryOutletExistsWithItsClass)
{
    // One expected widget: its object name and the class it must be or derive from.
    struct Outlet {
        const char* name;
        const char* className;
    };
    const Outlet outlets[] = {
        { "scrollView", "CEScrollView" },
        { "openGLScrollerView", "CECustomScrollerView" },
        { "maskContainerView", "QWidget" },
        { "maskContentView", "QWidget" },
        { "filtersSplitView", "QSplitter" },
        { "masksDrawer", "QDockWidget" },
        { "padView", "QWidget" },
        { "tableView", "CWizardTypeTableView" },
        { "GLIFTableView", "CEFiltersTableView" },
        { "colorWell1", "QPushButton" },
        { "colorWell2", "QPushButton" },
        { "filtersImageView70", "QLabel" },
        { "filtersOpenButton70", "QPushButton" },
        { "openButton", "QToolButton" },
        { "pasteButton", "QToolButton" },
        { "iPhotoButton", "QToolButton" },
        { "copyButton", "QToolButton" },
        { "rotateLeftButton", "QToolButton" },
        { "rotateRightButton", "QToolButton" },
        { "sizeButton", "QToolButton" },
        { "maskToggleButton", "QToolButton" },
        { "maskImageButton", "QToolButton" },
        { "editButton", "QToolButton" },
        { "saveButton", "QToolButton" },
        { "applyButton", "QPushButton" },
        { "generateButton", "QPushButton" },
        { "generateButton2", "QPushButton" },
        { "borderShadowButton1", "QCheckBox" },
        { "borderShadowButton2", "QCheckBox" },
        { "borderShadowButton4", "QCheckBox" },
        { "windowTabSegmentButton", "QWidget" },
        { "filtersGeneratorsButtons", "QWidget" },
        { "useBackColorButton1", "QCheckBox" },
        { "useBackColorButton2", "QCheckBox" },
        { "backColorWell1", "QPushButton" },
        { "backColorWell2", "QPushButton" },
        { "colorSchemeSlider", "CCColorSlider" },
        { "colorGradientSlider", "CCColorSlider" },
        { "colorSchemePopUpButton", "QComboBox" },
        { "borderColorWell", "QPushButton" },
        { "borderColorWell4", "QPushButton" },
        { "borderMagnifySlider1", "QSlider" },
        { "borderMagnifySlider2", "QSlider" },
        { "borderMagnifySlider4", "QSlider" },
        { "maskCatalogMatrix", "CEPictCatalog" },
        { "maskCatalogScrollView", "QScrollArea" },
        { "borderPopUpButton", "QComboBox" },
        { "borderInsetSlider", "QSlider" },
        { "borderTransformRotateLeftButton", "QToolButton" },
        { "borderTransformFlipVertButton4", "QToolButton" },
        { "texturePopUpButton10", "QComboBox" },
        { "texturePopUpButton20", "QComboBox" },
        { "dabsTypePopUpButton", "QComboBox" },
        { "borderTitleColor1TextField", "QLabel" },
        { "borderTitleColor4TextField", "QLabel" },
        { "borderTitleTransform1TextField", "QLabel" },
        { "borderTitleTransform2TextField", "QLabel" },
        { "borderTitleTransform3TextField", "QLabel" },
        { "borderTitleTransform4TextField", "QLabel" },
        { "borderTitleZoom1TextField", "QLabel" },
        { "borderTitleZoom2TextField", "QLabel" },
        { "borderTitleZoom4TextField", "QLabel" },
        { "borderTitleInsetTextField", "QLabel" },
    };
    for (const Outlet& o : outlets) {
        // Adds the outlet's name to a failure message, since the checks in the loop share the same
        // source lines.
        SCOPED_TRACE(o.name);
        QWidget* widget = outlet(QLatin1String(o.name));
        // Stops the test at the first missing outlet, because the widget is dereferenced below;
        // the rows after it and the parameter layouts then go unchecked.
        ASSERT_TRUE(widget);
        // The picture views' containers have no meta-object of their own.
        if (QLatin1String(o.name) == QLatin1String("scrollView"))
            EXPECT_TRUE(dynamic_cast<CEScrollView*>(widget));
        else if (QLatin1String(o.name) == QLatin1String("openGLScrollerView"))
            EXPECT_TRUE(dynamic_cast<CECustomScrollerView*>(widget));
        else
            EXPECT_TRUE(widget->inherits(o.className));
    }
    // The fixed rows of every parameter layout.
    const std::pair<const char*, int> layouts[]
        = { { "", 4 }, { "in10", 1 }, { "in20", 2 }, { "in30", 3 }, { "in31", 2 } };
    // Rows count from 1 and the suffix ends the name. For { "in30", 3 } the names run from
    // "slider1in30" to "labelTextField3in30", 3 rows × 4 kinds = 12 widgets; the empty suffix
    // gives plain names such as "slider1". The five layouts have 12 rows together, so 48 names are
    // looked up.
    for (const auto& [suffix, rows] : layouts)
        for (int n = 1; n <= rows; ++n)
            for (const char* kind : { "slider", "textField", "stepper", "labelTextField" }) {
                const QString name = QLatin1String(kind) + QString::number(n) + QLatin1String(suffix);
                SCOPED_TRACE(name.toStdString());
                // A missing control does not end the loop, so one run reports all the absent
                // names.
                EXPECT_TRUE(outlet(name));
            }
}

TEST_F(DocumentInterfaceTest, ActionsTagsSizesAndColumns)
{
    EXPECT_EQ(
        outlet(QStringLiteral("applyButton"))->property("action").toString(), QStringLiteral("applyButton:"));
    EXPECT_EQ(outlet(QStringLiteral("generateButton"))->property("action").toString(),
        QStringLiteral("generateButton:"));
    // The second button carries the first one's action, so both lead to the same command.
    EXPECT_EQ(outlet(QStringLiteral("generateButton2"))->property("action").toString(),
        QStringLiteral("generateButton:"));
    EXPECT_EQ(outlet(QStringLiteral("filtersOpenButton70"))->property("representedObject").toString(),
        QStringLiteral("inputBackgroundImage"));
    EXPECT_EQ(outlet(QStringLiteral("padView"))->minimumSize(), QSize(200, 27));
    EXPECT_EQ(outlet(QStringLiteral("buttonsTabView"))->maximumHeight(), 70);
    // The segment tags match the page order of filtersTabView: filters at 0, generators at 1.
    EXPECT_EQ(outlet(QStringLiteral("windowTabFiltersSegment"))->property("tag").toInt(), 0);
    EXPECT_EQ(outlet(QStringLiteral("windowTabGeneratorsSegment"))->property("tag").toInt(), 1);
    // Compares pointers: the controller must hand out the very menu attached to the save button,
    // not an equal one.
    EXPECT_EQ(window->controller->sharingMenu(), window->controller->ui().saveButton->menu());

    for (const char* list : { "tableView", "GLIFTableView" }) {
        auto* view = qobject_cast<QAbstractItemView*>(outlet(QLatin1String(list)));
        // Covers a missing widget, a wrong class and an absent model at once, since the next lines
        // dereference both view and model.
        ASSERT_TRUE(view && view->model());
        EXPECT_EQ(view->model()->columnCount(), 2);
        EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal, Qt::UserRole + 4).toString(),
            QStringLiteral("title"));
    }
}

TEST_F(DocumentInterfaceTest, ControlArraysListTheirLayoutsRowsInOrder)
{
    CEWindowController& controller = *window->controller;
    // The argument is the layout's number without the "in" that appears in the object names.
    const auto sliders30 = controller.controlsDecimalSlider(QStringLiteral("30"));
    // The size must hold before the loop indexes the array.
    ASSERT_EQ(sliders30.size(), 3);
    // Array positions start at 0 and object names at 1, so sliders30[0] is "slider1in30" and
    // sliders30[2] is "slider3in30".
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(sliders30[n]->objectName(), QStringLiteral("slider%1in30").arg(n + 1));
    // An empty string selects the layout without a suffix, which has four rows.
    EXPECT_EQ(controller.controlsDecimalTextField(QString()).size(), 4);
    EXPECT_EQ(controller.controlsDecimalStepper(QStringLiteral("20")).size(), 2);
    EXPECT_EQ(controller.controlsLabelTextField(QStringLiteral("10")).size(), 1);
    // Layout 31 has two rows, so the last slider must be number 2; a reversed array would end in
    // "slider1in31".
    EXPECT_EQ(controller.controlsDecimalSlider(QStringLiteral("31")).last()->objectName(),
        QStringLiteral("slider2in31"));
    ASSERT_EQ(controller.controlsColorWell().size(), 2);
    EXPECT_EQ(controller.controlsColorWell()[1]->objectName(), QStringLiteral("colorWell2"));
    for (QMenu* menu :
        { controller.glassTextureMenu(), controller.shadedMaterialsMenu(), controller.brushesMenu() })
        EXPECT_TRUE(menu);
}

} // namespace
