// The outline's saved states, its one-shot scroll switch, rectangles as text and the cells'
// drawing.
#include "WindowTestSupport.h"

#include "CECategoryCell.h"
#include "CWizardTypeTableView.h"
#include "EffectListRoles.h"
#include "EffectOutlineModel.h"
#include "RectString.h"
#include "TZGradientViews.h"

#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// The saved states are filed under this preferences key, so the tests can read a stored state back
// directly or put another value in its place.
const QString stateName = QStringLiteral("LMTestOutlineState");

// The preferences belong to the environment and not to the window, so a state saved by one window
// can be restored by a second one built on the same environment.
class ListStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TestWindow>(environment);
        outline = window->controller->tableView();
        window->controller->window()->resize(900, 700);
        window->controller->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->controller->window()));
    }

    QModelIndex rowOf(const QString& item) const
    {
        return window->controller->outlineModel().indexOfItem(item);
    }

    // Declared before the window so that it is destroyed after it; the window is built on this
    // environment.
    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
    // Not owned: it points into the window and dangles once `window` is reset.
    CWizardTypeTableView* outline = nullptr;
};

TEST_F(ListStateTest, StateListsEveryVisibleRowAndOnlyTheSelectedOneAsSelected)
{
    outline->setDelegate(nullptr);
    outline->deselectAll();
    outline->collapse(rowOf(QStringLiteral("Color")));
    outline->saveStateWithName(stateName);
    const QVariantMap state = environment.preferences->objectForKey(stateName).toMap();
    // Crop, Color and Stylize give three rows. The entries of Color are not counted because it was
    // collapsed before saving, while those of Stylize are added from the model.
    const QVariantList rows = state.value(QStringLiteral("stateArray")).toList();
    // Crop, Color (closed), Stylize (open) and its entries.
    ASSERT_EQ(rows.size(), 3 + window->controller->outlineModel().rowCount(rowOf(QStringLiteral("Stylize"))));
    // The expansion flag is stored as the text YES or NO. A stored bool would read as "true" or
    // "false" here and fail.
    EXPECT_EQ(rows[1].toMap().value(QStringLiteral("isItemExpanded")).toString(), QStringLiteral("NO"));
    EXPECT_EQ(rows[2].toMap().value(QStringLiteral("isItemExpanded")).toString(), QStringLiteral("YES"));
    // Without a selection the key is missing from the rows altogether; it is not stored as NO.
    for (const QVariant& row : rows)
        EXPECT_FALSE(row.toMap().contains(QStringLiteral("isItemSelected")));
    EXPECT_TRUE(state.value(QStringLiteral("visibleRect")).toString().startsWith(QStringLiteral("{{")));

    // A row is selected after saving, so restoring has something to undo: a state without a
    // selected row clears the selection.
    outline->selectIndex(rowOf(QStringLiteral("CIThermal")));
    outline->restoreStateWithName(stateName);
    EXPECT_FALSE(outline->selectedIndex().isValid());
}

TEST_F(ListStateTest, StateComesBackInAnotherWindowWithItsSelectionAndScrollPosition)
{
    // At this height the rows must not all fit, otherwise the scroll maximum is 0 and the check of
    // `scrolled` below stops the test.
    window->controller->window()->resize(900, 420);
    QCoreApplication::processEvents();
    outline->setDelegate(nullptr);
    outline->collapse(rowOf(QStringLiteral("Color")));
    outline->expand(rowOf(QStringLiteral("Stylize")));
    outline->selectIndex(rowOf(QStringLiteral("CIXRay")));
    // Scrolled after the selection is made, because selecting a row may itself move the list.
    outline->verticalScrollBar()->setValue(outline->verticalScrollBar()->maximum());
    const int scrolled = outline->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    outline->saveStateWithName(stateName);
    // From here `outline` dangles, and the state lives on in the preferences alone.
    window.reset();

    TestWindow again(environment);
    // The same size as the first window gives the same scroll range; in a taller one the stored
    // position could be clamped to a smaller value.
    again.controller->window()->resize(900, 420);
    again.controller->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again.controller->window()));
    CWizardTypeTableView* restored = again.controller->tableView();
    const EffectOutlineModel& model = again.controller->outlineModel();
    // Counted before restoring, so that runs made while the window was opening do not matter.
    const int runs = again.engine->filterRuns;
    restored->restoreStateWithName(stateName);
    EXPECT_FALSE(restored->isExpanded(model.indexOfItem(QStringLiteral("Color"))));
    EXPECT_TRUE(restored->isExpanded(model.indexOfItem(QStringLiteral("Stylize"))));
    EXPECT_EQ(restored->selectedIndex(), model.indexOfItem(QStringLiteral("CIXRay")));
    EXPECT_EQ(restored->verticalScrollBar()->value(), scrolled);
    // Restoring reaches no one: the effect is not chosen again.
    EXPECT_EQ(again.engine->filterRuns, runs);
    EXPECT_EQ(again.controller->filterName(), QStringLiteral("Crop"));
}

TEST_F(ListStateTest, AStoredValueThatIsNoStateChangesNothing)
{
    const QVariant notStates[]
        = { QVariant(QStringLiteral("garbage")), QVariant(QVariantList { 1, 2 }), QVariant(7) };
    // Color open and Crop selected is how the window starts. The values are tried one after
    // another on the same list, so a change made by one would also show in the following rounds.
    for (const QVariant& value : notStates) {
        environment.preferences->setObject(value, stateName);
        outline->restoreStateWithName(stateName);
        EXPECT_TRUE(outline->isExpanded(rowOf(QStringLiteral("Color"))));
        EXPECT_EQ(outline->selectedIndex(), rowOf(QStringLiteral("Crop")));
    }
}

TEST_F(ListStateTest, ScrollSwitchSwallowsExactlyOneRequest)
{
    window->controller->window()->resize(900, 380);
    QCoreApplication::processEvents();
    outline->verticalScrollBar()->setValue(0);
    const QModelIndex last = rowOf(QStringLiteral("CIXRay"));
    // The switch is set once and never set back by the test. The first request leaves the bar at 0
    // and uses the switch up, so the second, identical request scrolls.
    outline->setScrollSelectedRowToVisible(false);
    outline->scrollTo(last);
    EXPECT_EQ(outline->verticalScrollBar()->value(), 0);
    outline->scrollTo(last);
    EXPECT_GT(outline->verticalScrollBar()->value(), 0);
}

TEST(RectStringTest, ReadsAndWritesRectanglesAsText)
{
    EXPECT_EQ(RectString::rectToString(QRectF(0, 12.5, 200, 300)), QStringLiteral("{{0, 12.5}, {200, 300}}"));
    struct Case {
        const char* text;
        QRectF rect;
    };
    // Numbers may be negative or have an exponent: "7e1" reads as 70. Text with too few numbers
    // gives an empty rectangle, not a partly filled one.
    const Case cases[] = {
        { "{{0, 12.5}, {200, 300}}", QRectF(0, 12.5, 200, 300) },
        { "{{-4, 5}, {6, 7e1}}", QRectF(-4, 5, 6, 70) },
        { "{{1, 2}}", QRectF() },
        { "", QRectF() },
        { "no rectangle", QRectF() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RectString::rectFromString(QString::fromLatin1(c.text)), c.rect);
    }
}

// Paints the cell of `row` of a one-column model into a white bitmap.
QImage paintCell(QStyledItemDelegate& cell, QStandardItemModel& model, const QRect& rect)
{
    // The bitmap is larger than the cells painted into it, so drawing outside `option.rect` can be
    // seen.
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = rect;
    option.state = QStyle::State_Enabled;
    cell.paint(&painter, option, model.index(0, 0));
    painter.end();
    return image;
}

TEST(CellDrawingTest, SeparatorBandReachesTheListsLeftEdgeAndEmptyTitleDrawsALine)
{
    QStandardItemModel model(1, 1);
    auto* item = new QStandardItem(QStringLiteral("STYLIZE"));
    item->setData(true, EffectListRoles::IsSeparator);
    // The model takes ownership of the item; the pointer stays good for changing it between the
    // paintings below.
    model.setItem(0, 0, item);
    CECategoryCell cell;
    const QImage band = paintCell(cell, model, QRect(40, 10, 150, 20));
    EXPECT_NE(band.pixel(2, 20), qRgb(255, 255, 255)); // left of the cell, still the band
    EXPECT_EQ(band.pixel(2, 2), qRgb(255, 255, 255)); // above the band

    item->setData(false, EffectListRoles::IsSeparator);
    item->setText(QString());
    const QImage line = paintCell(cell, model, QRect(0, 10, 150, 20));
    // The cell covers y 10 to 29, so the line is expected halfway down, at 10 + 20 / 2 = 20, while
    // y 14 stays white.
    EXPECT_LT(qRed(line.pixel(80, 20)), 200);
    EXPECT_EQ(line.pixel(80, 14), qRgb(255, 255, 255));

    CEImageCategoryCell badgeCell;
    // An invalid badge value and an empty string are different cases: the first draws the band,
    // the second leaves the middle of the cell white.
    item->setData(QVariant(), EffectListRoles::Badge);
    const QImage badgeBand = paintCell(badgeCell, model, QRect(40, 10, 20, 20));
    EXPECT_NE(badgeBand.pixel(50, 20), qRgb(255, 255, 255));
    item->setData(QString(), EffectListRoles::Badge);
    const QImage noBadge = paintCell(badgeCell, model, QRect(40, 10, 20, 20));
    EXPECT_EQ(noBadge.pixel(50, 20), qRgb(255, 255, 255));
}

} // namespace

namespace {

TEST(CellDrawingTest, BackgroundViewsShadeGreyAndShowThePadAtTheBottom)
{
    TZGradientContentView shading;
    // With a height of 101 the rows 0 and 100 are the two ends of the shading. The expected greys
    // are 0.82 * 255 = 209.1 and 0.59 * 255 = 150.5, give or take 2.
    shading.resize(40, 101);
    const QImage shaded = shading.grab().toImage();
    EXPECT_NEAR(qRed(shaded.pixel(20, 0)), 209, 2); // 0.82 at the top edge
    EXPECT_NEAR(qRed(shaded.pixel(20, 100)), 150, 2); // 0.59 at the bottom edge

    TZBottomGradientPadView pad;
    pad.resize(40, 100);
    QImage padded(40, 100, QImage::Format_ARGB32_Premultiplied);
    padded.fill(Qt::transparent);
    // Empty render flags leave out the window background and child widgets. With the default flags
    // the background would be filled too, and the alpha values could not tell what the view itself
    // paints.
    pad.render(&padded, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(qAlpha(padded.pixel(20, 10)), 0);
    EXPECT_EQ(qAlpha(padded.pixel(20, 90)), 255);
}

} // namespace
