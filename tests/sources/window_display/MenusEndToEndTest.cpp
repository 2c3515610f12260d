// The window's menus and toolbar as a new user meets them on a real display: choosing an
// effect from the menu bar, the window's title, and the cursor over the picture.
#include "WindowTestSupport.h"

#include "CWizardTypeTableView.h"
#include "IImageEditorView.h"
#include "ui_Document.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// The open pop-up menu whose title is `title` (mnemonics left out), waiting for it to show.
QMenu* shownMenu(const QString& title)
{
    QMenu* found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget);
                menu && menu->isVisible() && menu->title().remove(QLatin1Char('&')) == title)
                found = menu;
        return found != nullptr;
    });
    return found;
}

QAction* itemTitled(const QWidget* menu, const QString& title)
{
    for (QAction* item : menu->actions())
        if (item->text().remove(QLatin1Char('&')) == title)
            return item;
    return nullptr;
}

// Clicks the item of that title in an open menu (or the menu bar).
void clickItem(QWidget* menu, const QString& title)
{
    QAction* item = itemTitled(menu, title);
    ASSERT_TRUE(item) << qPrintable(title);
    QRect where;
    if (auto* bar = qobject_cast<QMenuBar*>(menu))
        where = bar->actionGeometry(item);
    else
        where = static_cast<QMenu*>(menu)->actionGeometry(item);
    QTest::mouseMove(menu, where.center());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, where.center());
}

void sendMouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// The cursor the picture view shows with the pointer at `at`.
QCursor cursorAt(QWidget* view, QPoint at)
{
    sendMouse(view, QEvent::MouseMove, at, Qt::NoButton);
    return view->cursor();
}

bool sameCursor(const QCursor& a, const QCursor& b)
{
    if (a.shape() != b.shape())
        return false;
    return a.shape() != Qt::BitmapCursor || a.pixmap().cacheKey() == b.pixmap().cacheKey();
}

void screenshot(const QImage& image, const char* name)
{
    const QByteArray folder = qgetenv("LUMITROPE_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(
            QDir(QString::fromLocal8Bit(folder)).filePath(QLatin1String(name) + QStringLiteral(".png")));
}

TEST(MenusEndToEnd, NewUserChoosesAnEffectFromTheMenuAndSeesTitleAndCursorFollow)
{
    WindowEnvironment environment;
    TestWindow window(environment);
    CEWindowController& controller = *window.controller;
    QMainWindow* main = controller.mainWindow();
    main->resize(1180, 760);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    main->activateWindow();

    // The title names the document.
    const QString documentName = window.document->displayName();
    EXPECT_TRUE(main->windowTitle().startsWith(documentName)) << qPrintable(main->windowTitle());
    ASSERT_TRUE(controller.toolbar() && controller.toolbar()->isVisible());

    // Effects > Filters > Stylize > Thermal, by mouse.
    QMenuBar* bar = controller.menuBar();
    clickItem(bar, QStringLiteral("Effects"));
    QMenu* effects = shownMenu(QStringLiteral("Effects"));
    ASSERT_TRUE(effects);
    clickItem(effects, QStringLiteral("Filters"));
    QMenu* filters = shownMenu(QStringLiteral("Filters"));
    ASSERT_TRUE(filters);
    // The effect menu lists the categories as the list does, the crop command checked.
    EXPECT_TRUE(itemTitled(filters, QStringLiteral("Color")));
    ASSERT_TRUE(itemTitled(filters, QStringLiteral("Crop")));
    EXPECT_TRUE(itemTitled(filters, QStringLiteral("Crop"))->isChecked());
    EXPECT_FALSE(itemTitled(filters, QStringLiteral("Hide Filter Effect"))->isEnabled());
    clickItem(filters, QStringLiteral("Stylize"));
    QMenu* stylize = shownMenu(QStringLiteral("Stylize"));
    ASSERT_TRUE(stylize);
    {
        // What the user sees: the bar, the toolbar and the open menus.
        QImage sheet(main->width(), 420, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.drawPixmap(0, 0, bar->grab());
        painter.drawPixmap(0, bar->height(), controller.toolbar()->grab());
        const int top = bar->height() + controller.toolbar()->height() + 8;
        painter.drawPixmap(8, top, effects->grab());
        painter.drawPixmap(16 + effects->width(), top, filters->grab());
        painter.drawPixmap(24 + effects->width() + filters->width(), top, stylize->grab());
        painter.end();
        screenshot(sheet, "window-menus");
    }
    clickItem(stylize, QStringLiteral("Thermal"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stylize->isVisible(); }));

    CWizardTypeTableView* outline = controller.tableView();
    EXPECT_EQ(controller.filterName(), QStringLiteral("CIThermal"));
    EXPECT_EQ(outline->itemAtRow(outline->selectedRow()), QStringLiteral("CIThermal"));
    EXPECT_TRUE(outline->selectionModel()->isSelected(outline->selectedIndex()));
    EXPECT_TRUE(main->windowTitle().startsWith(documentName));

    // With an effect that takes no point the picture shows the arrow.
    QWidget* view = controller.pictureView()->widget();
    const QPoint centre = view->rect().center();
    EXPECT_TRUE(sameCursor(cursorAt(view, centre), controller.cursorFromType(7)));

    // The crop command from the menu: crop mode, the box cursor; a drawn selection gives the
    // open hand inside it.
    clickItem(bar, QStringLiteral("Effects"));
    effects = shownMenu(QStringLiteral("Effects"));
    ASSERT_TRUE(effects);
    clickItem(effects, QStringLiteral("Filters"));
    filters = shownMenu(QStringLiteral("Filters"));
    ASSERT_TRUE(filters);
    clickItem(filters, QStringLiteral("Crop"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !filters->isVisible(); }));
    EXPECT_EQ(controller.editMode(), 0);
    EXPECT_EQ(outline->selectedRow(), 0);
    EXPECT_TRUE(sameCursor(cursorAt(view, centre), controller.cursorFromType(4)));
    sendMouse(view, QEvent::MouseButtonPress, centre - QPoint(60, 60), Qt::LeftButton);
    sendMouse(view, QEvent::MouseMove, centre, Qt::LeftButton);
    sendMouse(view, QEvent::MouseMove, centre + QPoint(60, 60), Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, centre + QPoint(60, 60), Qt::NoButton);
    EXPECT_TRUE(controller.pictureView()->isSelected());
    EXPECT_TRUE(sameCursor(cursorAt(view, centre), controller.cursorFromType(8)));

    // The generators side titles the window for the generated picture, and back.
    clickItem(bar, QStringLiteral("View"));
    QMenu* viewMenu = shownMenu(QStringLiteral("View"));
    ASSERT_TRUE(viewMenu);
    clickItem(viewMenu, QStringLiteral("Generators"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller.isGeneratorMode(); }));
    ASSERT_TRUE(controller.isGeneratorMode());
    EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("Generated Image")))
        << qPrintable(main->windowTitle());
    screenshot(main->grab().toImage(), "window-generators");
    clickItem(bar, QStringLiteral("View"));
    viewMenu = shownMenu(QStringLiteral("View"));
    ASSERT_TRUE(viewMenu);
    clickItem(viewMenu, QStringLiteral("Filters"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.isGeneratorMode(); }));
    EXPECT_TRUE(main->windowTitle().startsWith(documentName)) << qPrintable(main->windowTitle());
}

} // namespace
