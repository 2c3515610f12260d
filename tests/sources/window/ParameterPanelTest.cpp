// The parameter panel in the window: the layout and rows an effect gets, what each handler
// writes, what the refresh shows, bad typed values, and the commits (Apply with undo and
// redo, crop, Render, crop mode).
#include "WindowTestSupport.h"

#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "IImageEditorView.h"
#include "ui_Document.h"

#include "foundation/UndoManager.h"
#include "imaging/CIColor.h"
#include "imaging/CIVector.h"
#include "widgets/ColorPanel.h"
#include "widgets/ColorWell.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/IdentifiedStack.h"
#include "widgets/Stepper.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

// Each test changes a control or the attribute map, lets the matching handler or the event loop
// work, and then compares the controller's attributes with what the widgets and the document show.
// The engine's run counters tell whether a change led to a filter run, which the values alone
// would not reveal.
class ParameterPanelTest : public ::testing::Test {
protected:
    // The three raw pointers are shortcuts into objects reached through the window, so they hold
    // only as long as the window does. GoogleTest builds a new fixture for each test, which gives
    // every test its own window and document.
    void SetUp() override
    {
        window = std::make_unique<TestWindow>(environment);
        controller = window->controller;
        document = window->document.get();
        ui = &controller->ui();
    }

    // Goes through the outline's selection, as a click on a row would, instead of naming the
    // filter to the controller. The tests that need a group member directly call
    // selectFilterWithIdentifier instead.
    void choose(const QString& item)
    {
        controller->tableView()->selectIndex(controller->outlineModel().indexOfItem(item));
    }

    // Reads the live map at each call, so the result follows edits made since the last one. A key
    // that is missing gives an invalid QVariant, which converts to 0.
    QVariant parameter(const QString& key) const { return controller->attributes()->value(key); }
    QString shownTab() const { return ui->filterControlsTabView->selectedIdentifier(); }

    // Selecting the old text first makes the typed keys replace it instead of being added to it,
    // and Return ends the edit. The window has to be shown beforehand, because a hidden field
    // cannot take the focus.
    void type(FormattedNumberField* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Declared before the window because members are destroyed in reverse order: the window goes
    // first, while the environment it was built with still exists.
    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
    // Not owned: these point into the window above and must not be deleted here.
    CEWindowController* controller = nullptr;
    CEDocument* document = nullptr;
    Ui::Document* ui = nullptr;
};

// Starts from a filter with two numeric inputs, so rows 1 and 2 are filled and the later rows have
// to disappear. It then switches to a filter with a colour input to check the wells.
TEST_F(ParameterPanelTest, FixedLayoutShowsOneRowPerNumericInputAndHidesTheRest)
{
    choose(QStringLiteral("CIVignette"));
    EXPECT_EQ(shownTab(), QStringLiteral("0"));
    EXPECT_EQ(controller->editMode(), 1);
    EXPECT_EQ(controller->pointingMode(), pointingCenter); // catalogue style 1
    EXPECT_EQ(ui->labelTextField1->text(), QStringLiteral("Intensity:"));
    EXPECT_EQ(ui->labelTextField2->text(), QStringLiteral("Radius:"));
    // The ranges are the attribute description's.
    const QVariantMap radius = window->engine->CIFQueryAttributesForFilter(QStringLiteral("CIVignette"))
                                   ->value(QStringLiteral("inputRadius"))
                                   .toMap();
    // The limits are read from the engine's description instead of being written out, so the panel
    // is compared with the same source that describes the filter.
    const double low = radius.value(QStringLiteral("CIAttributeMin")).toDouble();
    const double high = radius.value(QStringLiteral("CIAttributeMax")).toDouble();
    EXPECT_DOUBLE_EQ(ui->slider2->minValue(), low);
    EXPECT_DOUBLE_EQ(ui->slider2->maxValue(), high);
    EXPECT_DOUBLE_EQ(ui->stepper2->maxValue(), high);
    // The step is a tenth of the two limits' absolute values added together, not of the distance
    // between them. For the radius, 0 to 2, this is (0 + 2) / 10 = 0.2; limits of 1 and 3 would
    // give 0.4, although they lie only 2 apart.
    EXPECT_DOUBLE_EQ(ui->stepper2->increment(), (std::abs(low) + std::abs(high)) / 10);
    EXPECT_EQ(ui->slider1->property("representedObject").toString(), QStringLiteral("inputIntensity"));
    // isVisibleTo asks whether the control would show if the tab view were shown. Plain isVisible
    // would be false for every control here, since this test does not show the window.
    EXPECT_FALSE(ui->slider3->isVisibleTo(ui->filterControlsTabView));
    EXPECT_FALSE(ui->labelTextField4->isVisibleTo(ui->filterControlsTabView));
    EXPECT_FALSE(ui->colorWell1->isVisibleTo(ui->filterControlsTabView));
    // The slider, the field and the stepper show the starting value.
    const double value = parameter(QStringLiteral("inputRadius")).toDouble();
    // All three controls of the row are compared with the stored attribute, so a control left at
    // its own initial value would be noticed.
    EXPECT_DOUBLE_EQ(ui->slider2->doubleValue(), value);
    EXPECT_DOUBLE_EQ(ui->stepper2->doubleValue(), value);
    EXPECT_EQ(ui->textField2->number(), value);
    EXPECT_EQ(ui->labelTextField1->toolTip(), QStringLiteral("Intensity:"));

    // A colour input gets the first well, keyed by its tag.
    choose(QStringLiteral("Tones"));
    choose(QStringLiteral("CIColorInvert"));
    // The filter is a member of a group, so the group's name is passed along with it.
    controller->selectFilterWithIdentifier(QStringLiteral("CIColorMonochrome"), QStringLiteral("Tones"));
    EXPECT_TRUE(ui->colorWell1->isVisibleTo(ui->filterControlsTabView));
    EXPECT_FALSE(ui->colorWell2->isVisibleTo(ui->filterControlsTabView));
    EXPECT_EQ(
        controller->colorsRepObjects().value(QStringLiteral("0")).toString(), QStringLiteral("inputColor"));
    EXPECT_EQ(ui->labelColorWell1->text(), QStringLiteral("Color:"));
    // The attribute holds a CIColor while the well holds a QColor, so the stored value is
    // converted before the two are compared.
    EXPECT_EQ(ui->colorWell1->color(), parameter(QStringLiteral("inputColor")).value<CIColor>().toQColor());
}

// The group keeps the name of its last member under groupFilterNameKey. Filling the pop-up reads
// that entry and choosing from the pop-up writes it, and the test follows it in both directions.
TEST_F(ParameterPanelTest, GroupLayoutFillsItsPopUpAndShowsTheRememberedMember)
{
    choose(QStringLiteral("Tones"));
    ASSERT_EQ(controller->groupName(), QStringLiteral("Tones"));
    // Has to come before the layout is selected: the entry is read while the pop-up is filled. The
    // remembered member is the second item, so index 1 below cannot come from a pop-up that merely
    // starts at its first item.
    controller->rememberParameters(QStringLiteral("Tones"),
        QVariantMap { { CEWindowController::groupFilterNameKey, QStringLiteral("CIColorMonochrome") } });
    // The layout's tag and the tab it shows are different things: tag 33 brings up the tab and the
    // rows of 30.
    controller->selectFilterControlsWithTag(33);
    EXPECT_EQ(shownTab(), QStringLiteral("30"));
    EXPECT_EQ(controller->currentRows(), QStringLiteral("30"));
    QComboBox* popUp = ui->filtersGroupPopUpButton30;
    ASSERT_EQ(popUp->count(), 2);
    EXPECT_EQ(popUp->itemText(0), QStringLiteral("Sepia Tone"));
    EXPECT_EQ(popUp->currentIndex(), 1);
    EXPECT_EQ(controller->filterName(), QStringLiteral("CIColorMonochrome"));

    // Choosing the other member makes it current and remembers it for the group.
    popUp->setCurrentIndex(0);
    // The handler takes the pop-up it is to read, so the new index has to be set before the call.
    controller->changeFilterFromPopUpControl(popUp);
    EXPECT_EQ(controller->filterName(), QStringLiteral("CISepiaTone"));
    EXPECT_EQ(controller->rememberedParameters(QStringLiteral("Tones"))
                  .toMap()
                  .value(CEWindowController::groupFilterNameKey),
        QStringLiteral("CISepiaTone"));

    // This layout has a pop-up of its own. Its index 0 comes from the Sepia Tone choice just
    // remembered for the group, which shows that the memory belongs to the group and not to one
    // pop-up.
    controller->selectFilterControlsWithTag(31);
    EXPECT_EQ(shownTab(), QStringLiteral("31"));
    EXPECT_EQ(ui->filtersGroupPopUpButton31->currentIndex(), 0);
}

// The crop tab depends on a selection being there: without one the empty tab 0 stays, with one tab
// 1 appears. The pop-up is then set from the selection's width divided by its height.
TEST_F(ParameterPanelTest, CropToolShowsItsFieldsAndTheSelectionsProportion)
{
    choose(QStringLiteral("Crop"));
    EXPECT_EQ(controller->editMode(), 0);
    EXPECT_EQ(controller->pointingMode(), pointingSelection);
    EXPECT_EQ(shownTab(), QStringLiteral("0")); // no selection yet

    struct Case {
        QRectF selection;
        int ratio;
    };
    // 400 by 300 is 4:3 and 1920 by 1080 is 16:9. 300 by 300.5 gives about 0.998, which still
    // counts as square, so the match has some tolerance. 500 by 260 gives about 1.92, which fits
    // no listed proportion and selects the item with the value 0.
    const Case cases[] = { { QRectF(10, 20, 400, 300), 3 }, { QRectF(0, 0, 1920, 1080), 4 },
        { QRectF(5, 5, 300, 300.5), 1 }, { QRectF(0, 0, 500, 260), 0 } };
    for (const Case& c : cases) {
        // The selection is set in code, so updateControls is called to bring the panel into line
        // with it.
        controller->pictureView()->setSelection(c.selection);
        controller->updateControls();
        EXPECT_EQ(shownTab(), QStringLiteral("1"));
        EXPECT_EQ(ui->cropPopUpButton->currentData().toInt(), c.ratio);
    }
    controller->pictureView()->setSelection(QRectF(10, 20, 400, 300));
    controller->updateControls();
    // X comes from the left edge and H from the height, so the two checks cover both the origin
    // and the size of the rectangle. Whole values are shown without decimals.
    EXPECT_EQ(ui->textFieldCropX->text(), QStringLiteral("10"));
    EXPECT_EQ(ui->textFieldCropH->text(), QStringLiteral("300"));
}

// Slider edits and filter runs are separate steps: the key press changes the value, and the
// preview run waits for the event loop. That gap is what lets several quick edits share one run.
TEST_F(ParameterPanelTest, SliderEditsStoreTheValueAndEveryControlOfTheRowFollows)
{
    choose(QStringLiteral("CIVignette"));
    // Later counts are taken relative to this one, because choosing the filter may already have
    // run it.
    const int runs = window->engine->filterRuns;
    ui->slider1->setFocus();
    const double low = ui->slider1->minValue(), high = ui->slider1->maxValue();
    QTest::keyClick(ui->slider1, Qt::Key_End);
    // Without this the deferred preview would not have run yet and the count below would still
    // equal the starting one.
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(parameter(QStringLiteral("inputIntensity")).toDouble(), high);
    EXPECT_EQ(ui->textField1->number(), high);
    EXPECT_DOUBLE_EQ(ui->stepper1->doubleValue(), high);
    EXPECT_EQ(window->engine->filterRuns, runs + 1);

    // A drag's steps that arrive together run the preview once, with the newest value.
    QTest::keyClick(ui->slider1, Qt::Key_Home);
    QTest::keyClick(ui->slider1, Qt::Key_PageUp);
    QTest::keyClick(ui->slider1, Qt::Key_PageUp);
    // Three key presses have been delivered, but no events were processed since, so the count has
    // not moved.
    EXPECT_EQ(window->engine->filterRuns, runs + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->engine->filterRuns, runs + 2);
    // Home goes to the lower limit and each Page Up adds a tenth of the range, so two of them end
    // at 20 % of it. With limits of 0 and 1 that would be 0.2.
    const double twoPages = low + 0.2 * (high - low);
    EXPECT_NEAR(parameter(QStringLiteral("inputIntensity")).toDouble(), twoPages, 1e-9);
    EXPECT_NEAR(ui->stepper1->doubleValue(), twoPages, 1e-9);

    // Remembered: chosen again, the filter starts from the value it last ran with.
    choose(QStringLiteral("CIColorInvert"));
    // The detour through another filter matters: choosing it replaces the current attributes, so
    // the value found afterwards must come from what was remembered for this filter.
    choose(QStringLiteral("CIVignette"));
    EXPECT_NEAR(parameter(QStringLiteral("inputIntensity")).toDouble(), twoPages, 1e-9);
    EXPECT_NEAR(ui->slider1->doubleValue(), twoPages, 1e-9);
}

// The radius runs from 0 to 2. A number outside that range is moved to the nearer limit, while
// text that is no finite number is dropped and the field goes back to the stored value.
TEST_F(ParameterPanelTest, SteppersAndTypedValuesAreClampedAndBadTextNeverReachesTheFilter)
{
    choose(QStringLiteral("CIVignette"));
    // 7 lies above the upper limit and ends as 2, and -3 below lies under the lower one and ends
    // as 0. The stepper is checked as well as the attribute, so the two cannot drift apart.
    ui->stepper2->setDoubleValue(7);
    controller->changeFilterDecimalControl(ui->stepper2);
    EXPECT_DOUBLE_EQ(parameter(QStringLiteral("inputRadius")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(ui->stepper2->doubleValue(), 2);
    ui->stepper2->setDoubleValue(-3);
    controller->changeFilterDecimalControl(ui->stepper2);
    EXPECT_DOUBLE_EQ(parameter(QStringLiteral("inputRadius")).toDouble(), 0);

    // The typed edits need keyboard focus, which a field in a hidden window does not get.
    controller->mainWindow()->show();
    type(ui->textField2, QStringLiteral("1.25"));
    EXPECT_DOUBLE_EQ(parameter(QStringLiteral("inputRadius")).toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(ui->slider2->doubleValue(), 1.25);
    type(ui->textField2, QStringLiteral("900"));
    EXPECT_DOUBLE_EQ(parameter(QStringLiteral("inputRadius")).toDouble(), 2);
    // The field is rewritten with the value really used; otherwise it would go on showing 900
    // while the filter runs with 2.
    EXPECT_EQ(ui->textField2->text(), QStringLiteral("2"));
    type(ui->textField2, QStringLiteral("-5"));
    EXPECT_DOUBLE_EQ(parameter(QStringLiteral("inputRadius")).toDouble(), 0);

    // The last valid edit left the radius at 0, so that is what each bad text has to leave in
    // place. The run count is needed as well: -inf clamped to the lower limit would also give 0,
    // and only an extra run would tell that apart from a refusal.
    const int runs = window->engine->filterRuns;
    for (const char* bad : { "abc", "nan", "inf", "-inf", "1e999" }) {
        SCOPED_TRACE(bad);
        type(ui->textField2, QLatin1String(bad));
        EXPECT_DOUBLE_EQ(parameter(QStringLiteral("inputRadius")).toDouble(), 0);
        EXPECT_EQ(ui->textField2->text(), QStringLiteral("0"));
    }
    EXPECT_EQ(window->engine->filterRuns, runs);

    // A whole-number input keeps the whole part.
    FormattedNumberField angles;
    // The handler learns the key from the representedObject property, so a field outside the panel
    // serves as well as one of its own.
    angles.setProperty("representedObject", QStringLiteral("GLIFCountAngle"));
    angles.setText(QStringLiteral("5.8"));
    controller->changeFilterDecimalControl(&angles);
    // The fraction is cut off, not rounded: 5.8 gives 5, where rounding would give 6.
    EXPECT_EQ(parameter(QStringLiteral("GLIFCountAngle")).toDouble(), 5);
}

// A vector field edits one component, so the handler has to read the current vector, replace one
// number and store the whole again. The property holds the input's key and the index of the
// component, 0 for x and 1 for y.
TEST_F(ParameterPanelTest, VectorFieldsReplaceOneComponent)
{
    choose(QStringLiteral("LMTestWindowPoints"));
    FormattedNumberField* x = ui->textFieldXin31;
    // No value yet: the edit starts from the filter's default (10, 20).
    controller->attributes()->remove(QStringLiteral("inputPoint0"));
    x->setProperty("representedObject", QVariantList { QStringLiteral("inputPoint0"), 0 });
    x->setText(QStringLiteral("33"));
    controller->changeFilterVectorControl(x);
    // Only x comes from the field; the 20 is the y of the default. The inner parentheses are
    // needed because the preprocessor would otherwise split the macro's arguments at the comma
    // inside the braces.
    EXPECT_EQ(parameter(QStringLiteral("inputPoint0")).value<CIVector>(), (CIVector { 33, 20 }));
    // Compares the two pointers: after the edit the remembered attributes are the same object as
    // the current ones, so later changes show in both.
    EXPECT_EQ(
        controller->rememberedAttributes(QStringLiteral("LMTestWindowPoints")), controller->attributes());

    // A centre is kept as a point value.
    controller->attributes()->insert(QStringLiteral("inputCenter"), QVariant::fromValue(CIVector { 1, 2 }));
    // Component 1 is y, so (1, 2) becomes (1, 7). The input goes in as a CIVector and comes out as
    // a QPointF, so code that reads a centre has to cope with both types.
    x->setProperty("representedObject", QVariantList { QStringLiteral("inputCenter"), 1 });
    x->setText(QStringLiteral("7"));
    controller->changeFilterVectorControl(x);
    EXPECT_EQ(parameter(QStringLiteral("inputCenter")).toPointF(), QPointF(1, 7));
}

// A centre can be stored in two types, and the refresh treats them differently: a CIVector is
// written to the fields, a QPointF is not.
TEST_F(ParameterPanelTest, RefreshShowsTheCentresVectorButLeavesAPointValueAlone)
{
    choose(QStringLiteral("CIVignette"));
    controller->attributes()->insert(QStringLiteral("inputCenter"), QVariant::fromValue(CIVector { 12, 34 }));
    controller->updateControls();
    EXPECT_EQ(ui->textFieldXin31->text(), QStringLiteral("12"));
    EXPECT_EQ(ui->textFieldYin31->text(), QStringLiteral("34"));
    controller->attributes()->insert(QStringLiteral("inputCenter"), QPointF(50, 60));
    controller->updateControls();
    // Still the 12 of the vector, not the 50 of the point: the refresh leaves the fields as they
    // were and does not clear them.
    EXPECT_EQ(ui->textFieldXin31->text(), QStringLiteral("12"));
}

// The colour panel is shared, so the receiver of a picked colour is decided by which well is
// active. The three picks cover no active well, a well of another purpose and the filter's own
// well.
TEST_F(ParameterPanelTest, ColourGoesToTheActiveWellElseToTheWellOfInputColor)
{
    controller->selectFilterWithIdentifier(QStringLiteral("CIColorMonochrome"), QStringLiteral("Tones"));
    // A reference to the one shared panel, which is not created or owned by this test.
    ColorPanel& panel = ColorPanel::sharedColorPanel();
    controller->mainWindow()->show();
    panel.pickColor(QColor(10, 200, 30));
    // No well has been activated yet, so the colour reaches inputColor by the fallback, and that
    // input's well follows.
    EXPECT_EQ(parameter(QStringLiteral("inputColor")).value<QColor>(), QColor(10, 200, 30));
    EXPECT_EQ(ui->colorWell1->color(), QColor(10, 200, 30));

    // Another well is active: the filter's colour stays.
    ui->backColorWell1->activate();
    // Red goes to the background well, so the filter has to keep the colour of the first pick.
    panel.pickColor(QColor(255, 0, 0));
    EXPECT_EQ(parameter(QStringLiteral("inputColor")).value<QColor>(), QColor(10, 200, 30));
    ui->colorWell1->activate();
    panel.pickColor(QColor(0, 0, 255));
    EXPECT_EQ(parameter(QStringLiteral("inputColor")).value<QColor>(), QColor(0, 0, 255));
    // The panel outlives this test's window, so it is closed here instead of being left open for
    // the next test.
    panel.close();
}

// Follows one picture through preview, commit, undo and redo. Identity is compared through the
// picture pointers and content through bitmaps, since a new picture object could still hold the
// old pixels.
TEST_F(ParameterPanelTest, ApplyCommitsOneUndoStepNamedAfterTheFilter)
{
    // Holding the pointer keeps the old picture alive, so the check after the undo can ask for the
    // very same object.
    const PicturePtr before = document->image();
    const QImage original = bitmapOf(before);
    choose(QStringLiteral("CIVignette"));
    controller->attributes()->insert(QStringLiteral("inputIntensity"), 1.0);
    // The intensity was put straight into the map, past the handlers, so the preview has to be run
    // by hand to take it in.
    controller->applyCurrentFilter();
    // Has to be taken before Apply, which clears the filter image.
    const QImage preview = bitmapOf(document->filterImage());
    controller->applyButton();

    const QImage applied = bitmapOf(document->image());
    EXPECT_NE(document->image(), before);
    // What is committed must match what the preview showed, pixel for pixel; the next check makes
    // sure the filter changed something at all.
    EXPECT_EQ(applied, preview);
    EXPECT_NE(applied, original);
    // After the commit the panel is back at rest: no preview, no filter, the empty tab and no
    // selected row.
    EXPECT_FALSE(document->filterImage());
    EXPECT_TRUE(controller->filterName().isEmpty());
    EXPECT_EQ(shownTab(), QStringLiteral("0"));
    EXPECT_FALSE(controller->tableView()->selectedIndex().isValid());
    UndoManager* undo = document->undoManager();
    QCoreApplication::processEvents(); // the event's undo group closes
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Vignette"));

    undo->undo();
    // Undo puts the old picture object back instead of making an equal copy.
    EXPECT_EQ(document->image(), before);
    EXPECT_EQ(bitmapOf(document->image()), original);
    EXPECT_FALSE(document->filterImage());
    undo->redo();
    // Redo is compared by pixels only, so it may bring back another picture object with the same
    // content.
    EXPECT_EQ(bitmapOf(document->image()), applied);
}

// The selection has its origin at the lower left while QImage counts rows from the top, so each
// expected copy turns y over with 600 - y - height, 600 being the picture's height.
TEST_F(ParameterPanelTest, CropKeepsTheSelectedPartAndUndoesIt)
{
    const PicturePtr before = document->image();
    const QImage original = bitmapOf(before);
    choose(QStringLiteral("Crop"));
    // Picture units run upwards from the lower left: this is the bitmap's rows 530 to 579.
    controller->pictureView()->setSelection(QRectF(10, 20, 100, 50));
    controller->applyButton();
    // Lets the event's undo group close before the action name is read and the step is undone.
    QCoreApplication::processEvents();
    ASSERT_EQ(document->image()->size(), QSizeF(100, 50));
    EXPECT_EQ(bitmapOf(document->image()), original.copy(10, 600 - 20 - 50, 100, 50));
    // Remembered: the selection as the view holds it on the cropped picture.
    EXPECT_EQ(controller->rememberedParameters(QStringLiteral("Crop")).toRectF(), QRectF(0, 0, 100, 50));
    EXPECT_FALSE(controller->pictureView()->isTouched());
    EXPECT_EQ(document->undoManager()->undoActionName(), QStringLiteral("apply crop"));
    document->undoManager()->undo();
    EXPECT_EQ(document->image(), before);

    // Through a frame drawn at half size the selection is taken back into the picture.
    choose(QStringLiteral("Crop"));
    // The undo above restored the full picture, so this crop starts from the same pixels as the
    // first one. The frame has to be on before its factor and origin count.
    document->setMaskIsFrame(true);
    controller->setBorderMagnifyFactor(0.5);
    controller->setBorderOrigin(QPointF(0, 0)); // a new factor moves the frame; put it back at the origin
    // At factor 0.5 everything is divided by 0.5 to get back to picture units: (110, 120, 100, 50)
    // becomes (220, 240, 200, 100). The top row is then 600 - 240 - 100 = 260.
    controller->pictureView()->setSelection(QRectF(110, 120, 100, 50));
    controller->applyButton();
    ASSERT_EQ(document->image()->size(), QSizeF(200, 100));
    EXPECT_EQ(bitmapOf(document->image()), original.copy(220, 600 - 240 - 100, 200, 100));
}

// Crop mode differs from choosing Crop in the list: there the edit mode becomes 0 and pointing
// makes a selection, while here the effect's edit mode stays at 1 and pointing is switched off.
TEST_F(ParameterPanelTest, CropModeKeepsTheParametersAndEditMode)
{
    choose(QStringLiteral("CIVignette"));
    // Keeps the pointer so that the later check can ask for the same attribute object, not merely
    // an equal one.
    const CIFAttributesPtr attributes = controller->attributes();
    controller->deselectControls();
    EXPECT_EQ(controller->filterName(), QStringLiteral("Crop"));
    EXPECT_EQ(shownTab(), QStringLiteral("60"));
    EXPECT_EQ(controller->editMode(), 1);
    EXPECT_EQ(controller->attributes(), attributes);
    EXPECT_EQ(controller->pointingMode(), pointingNone);
}

// The seed is held twice, as an attribute of the generator and in the controller, and both have to
// agree after a render.
TEST_F(ParameterPanelTest, RenderSeedsFromTheClockAndItsUndoBringsBackThePreviousSeed)
{
    controller->includeGenerators();
    ASSERT_EQ(controller->filterName(), QStringLiteral("GLIF_Plasma"));
    controller->generateButton();
    const qulonglong first = controller->attributes()->value(QStringLiteral("GLIFRandomSeed")).toULongLong();
    EXPECT_LT(first, 1000000u);
    EXPECT_EQ(controller->randomSeed(), first);
    // Closes the undo group of the first render. Without it both renders could fall into one
    // group, and a single undo would take back both.
    QCoreApplication::processEvents();
    controller->generateButton();
    QCoreApplication::processEvents();
    EXPECT_LT(controller->randomSeed(), 1000000u);
    document->undoManager()->undo();
    // Undoing the second render brings back the seed of the first, so the picture and the seed
    // that made it stay together.
    EXPECT_EQ(controller->randomSeed(), first);
}

// One edit has to count two generator runs. The count is read straight after the handler returns,
// without processing events, so both runs happen inside the call.
TEST_F(ParameterPanelTest, EditsOfTheThreeSlowGeneratorsRunThemTwice)
{
    controller->includeGenerators();
    ASSERT_EQ(controller->filterName(), QStringLiteral("GLIF_Plasma"));
    FormattedNumberField smoothness;
    smoothness.setProperty("representedObject", QStringLiteral("GLIFSmoothness"));
    smoothness.setText(QStringLiteral("3"));
    // Taken after the generators were included, so runs made while setting up do not count.
    const int runs = window->engine->generatorRuns;
    controller->changeFilterDecimalControl(&smoothness);
    EXPECT_EQ(window->engine->generatorRuns, runs + 2);
    EXPECT_EQ(controller->attributes()->value(QStringLiteral("GLIFSmoothness")).toDouble(), 3);
}

// One filter is asked for, but the group's pop-up puts the remembered one back. The attributes
// then have to belong to the filter that ended up current, or the rows would edit inputs it does
// not have.
TEST_F(ParameterPanelTest, AGroupPopUpThatPutsBackTheRememberedMemberSeedsThatMembersInputs)
{
    choose(QStringLiteral("Adjust"));
    ASSERT_EQ(controller->groupName(), QStringLiteral("Adjust"));
    EXPECT_EQ(shownTab(), QStringLiteral("30"));
    // Remembered before the selection, so the pop-up finds this member while the requested one is
    // being set up.
    controller->rememberParameters(QStringLiteral("Adjust"),
        QVariantMap { { CEWindowController::groupFilterNameKey, QStringLiteral("CIExposureAdjust") } });
    controller->selectFilterWithIdentifier(QStringLiteral("CIColorPosterize"));
    EXPECT_EQ(controller->filterName(), QStringLiteral("CIExposureAdjust"));
    EXPECT_EQ(ui->filtersGroupPopUpButton30->currentText(), QStringLiteral("Exposure"));
    EXPECT_TRUE(controller->attributes()->contains(QStringLiteral("inputEV")));
    // inputLevels belongs to the filter that was asked for; finding it here would mean the first
    // filter's inputs had stayed behind.
    EXPECT_FALSE(controller->attributes()->contains(QStringLiteral("inputLevels")));
    // The row also has to be bound to the new filter's key, because the handlers take the key from
    // this property.
    EXPECT_EQ(ui->slider1in30->property("representedObject").toString(), QStringLiteral("inputEV"));
}

// The tX field holds where the picture's centre ends up, not a distance to move. The angle turns
// the picture about that moved centre, so the two fields can be edited one after the other without
// disturbing each other.
TEST_F(ParameterPanelTest, TransformFieldsMoveTheCentreOrTurnAboutIt)
{
    choose(QStringLiteral("CIVignette"));
    const QSizeF size = controller->srcImage()->size();
    const QPointF centre(size.width() / 2, size.height() / 2);
    FormattedNumberField field;
    field.setProperty(
        "representedObject", QVariantList { QStringLiteral("inputTransform"), QStringLiteral("tX") });
    // Typing the centre's x less 100 therefore moves the picture 100 to the left.
    field.setText(QString::number(centre.x() - 100));
    controller->changeFilterTransformControl(&field);
    QTransform transform = parameter(QStringLiteral("inputTransform")).value<QTransform>();
    EXPECT_EQ(transform.map(centre), centre - QPointF(100, 0));
    EXPECT_DOUBLE_EQ(transform.m11(), 1); // from the identity, not from a flattening transform

    field.setProperty(
        "representedObject", QVariantList { QStringLiteral("inputTransform"), QStringLiteral("angle") });
    // Twelve digits are needed: the default of six would write 1.5708, about 4e-6 off, and m11,
    // the cosine of the angle, would miss its tolerance of 1e-9.
    field.setText(QString::number(M_PI / 2, 'g', 12));
    controller->changeFilterTransformControl(&field);
    transform = parameter(QStringLiteral("inputTransform")).value<QTransform>();
    const QPointF moved = transform.map(centre);
    EXPECT_NEAR(moved.x(), centre.x() - 100, 1e-6); // the transformed centre stays
    EXPECT_NEAR(moved.y(), centre.y(), 1e-6);
    EXPECT_NEAR(transform.m11(), 0, 1e-9);
    // A quarter turn gives 1 or -1 here depending on its direction, and the absolute value accepts
    // either.
    EXPECT_NEAR(std::abs(transform.m12()), 1, 1e-9);
}

// Controls belong together when they carry the same representedObject. An edit in one of them
// updates the others with that property, and a refresh fills the rest from the attributes.
TEST_F(ParameterPanelTest, GeneratedControlsKeepTheirSiblingsInStepAndFollowTheParameters)
{
    choose(QStringLiteral("CIVignetteEffect"));
    EXPECT_EQ(shownTab(), QStringLiteral("50"));
    QWidget* panel = ui->filterGeneratedControlsView;
    const QVariantList radius { QStringLiteral("inputOffset"), QStringLiteral("radius") };
    const QVariantList angle { QStringLiteral("inputOffset"), QStringLiteral("angle") };
    // Created as children of the generated controls view, which puts them where the controller
    // looks for siblings and also makes the view delete them.
    auto* radiusField = new FormattedNumberField(panel);
    auto* radiusSlider = new DoubleSlider(panel);
    auto* radiusStepper = new Stepper(panel);
    auto* angleField = new FormattedNumberField(panel);
    // Both need a range that contains the 5 typed below to be able to show it.
    radiusSlider->setMaxValue(100);
    radiusStepper->setMaxValue(100);
    for (QWidget* control : std::initializer_list<QWidget*> { radiusField, radiusSlider, radiusStepper })
        control->setProperty("representedObject", radius);
    angleField->setProperty("representedObject", angle);

    // The zero vector has radius 0 and angle 0. Setting the radius to 5 keeps the angle, which
    // gives (5, 0).
    controller->attributes()->insert(QStringLiteral("inputOffset"), QVariant::fromValue(CIVector { 0, 0 }));
    radiusField->setText(QStringLiteral("5"));
    controller->changeFilterOffsetControl(radiusField);
    EXPECT_EQ(parameter(QStringLiteral("inputOffset")).value<CIVector>(), (CIVector { 5, 0 }));
    EXPECT_DOUBLE_EQ(radiusSlider->doubleValue(), 5);
    EXPECT_DOUBLE_EQ(radiusStepper->doubleValue(), 5);
    // Now the radius is kept and the angle set: a quarter turn takes (5, 0) to (0, 5). The handler
    // works out the old radius and angle from the stored vector, as only x and y are kept.
    angleField->setText(QString::number(M_PI / 2, 'g', 12));
    controller->changeFilterOffsetControl(angleField);
    const CIVector offset = parameter(QStringLiteral("inputOffset")).value<CIVector>();
    EXPECT_NEAR(offset.X(), 0, 1e-9);
    EXPECT_NEAR(offset.Y(), 5, 1e-9);

    // The refresh shows a centre's components, a number and a transform's centre.
    auto* x = new FormattedNumberField(panel);
    auto* y = new FormattedNumberField(panel);
    auto* number = new FormattedNumberField(panel);
    auto* tX = new FormattedNumberField(panel);
    x->setProperty("representedObject", QVariantList { QStringLiteral("inputCenter"), 0 });
    y->setProperty("representedObject", QVariantList { QStringLiteral("inputCenter"), 1 });
    number->setProperty("representedObject", QStringLiteral("inputRadius"));
    tX->setProperty(
        "representedObject", QVariantList { QStringLiteral("inputTransform"), QStringLiteral("tX") });
    controller->attributes()->insert(
        QStringLiteral("inputCenter"), QVariant::fromValue(CIVector { 120, 80 }));
    controller->attributes()->insert(QStringLiteral("inputRadius"), 42.0);
    // The values went straight into the map, so the fields change only with this refresh.
    controller->updateControls();
    EXPECT_EQ(x->text(), QStringLiteral("120"));
    EXPECT_EQ(y->text(), QStringLiteral("80"));
    EXPECT_EQ(number->text(), QStringLiteral("42"));
    EXPECT_EQ(tX->text(), QStringLiteral("0")); // no transform stored
    controller->attributes()->insert(
        QStringLiteral("inputTransform"), QVariant::fromValue(QTransform::fromTranslate(10, 0)));
    controller->updateControls();
    // The same meaning as in the edit: the field shows the moved centre, half the width plus 10,
    // not the translation of 10 itself.
    EXPECT_EQ(tX->text(), QString::number(controller->srcImage()->size().width() / 2 + 10));
}

// Values that depend on the picture's size must not be carried over to another picture, while the
// others should stay as the user left them. The test sets one of each kind, clears, and then
// changes the size.
TEST_F(ParameterPanelTest, SizeDependentValuesAreForgottenAndComeBackForTheNewSize)
{
    // The defaults list gives the radius as 40 % of the picture's smaller side.
    choose(QStringLiteral("CIVignetteEffect"));
    const double smaller
        = std::min(controller->srcImage()->size().width(), controller->srcImage()->size().height());
    EXPECT_NEAR(parameter(QStringLiteral("inputRadius")).toDouble(), 0.4 * smaller, 1e-3);
    // 99 differs from the default, so finding it again later would show that the radius had not
    // been forgotten.
    controller->attributes()->insert(QStringLiteral("inputRadius"), 99.0);
    controller->attributes()->insert(QStringLiteral("inputIntensity"), 0.25);
    controller->rememberParameters(QStringLiteral("Crop"), QRectF(1, 2, 3, 4));

    // Drops the radius and the centre from what is remembered but keeps the intensity, and leaves
    // the remembered crop rectangle alone.
    controller->clearFilterAttributeChanges();
    const CIFAttributesPtr remembered = controller->rememberedAttributes(QStringLiteral("CIVignetteEffect"));
    ASSERT_TRUE(remembered);
    EXPECT_FALSE(remembered->contains(QStringLiteral("inputRadius")));
    EXPECT_FALSE(remembered->contains(QStringLiteral("inputCenter")));
    EXPECT_EQ(remembered->value(QStringLiteral("inputIntensity")).toDouble(), 0.25);
    EXPECT_EQ(controller->rememberedParameters(QStringLiteral("Crop")).toRectF(), QRectF(1, 2, 3, 4));

    // A smaller picture: the radius starts from the defaults list again, the rest as left.
    const PicturePtr small = filledPicture(QSize(200, 100), Qt::gray);
    document->setImage(small);
    // The document and the controller are each given the new picture, since the defaults are
    // worked out from the controller's source image.
    controller->setImage(small);
    choose(QStringLiteral("CIColorInvert"));
    // Choosing another filter first makes this a fresh selection, which fills the missing radius
    // from the defaults.
    choose(QStringLiteral("CIVignetteEffect"));
    EXPECT_NEAR(parameter(QStringLiteral("inputRadius")).toDouble(), 40, 1e-3);
    EXPECT_EQ(parameter(QStringLiteral("inputIntensity")).toDouble(), 0.25);
}

// Each item carries the key of the input in its data, and the stored value is the item's index.
// Choosing Hard, the second item, therefore stores 1 under inputShape.
TEST_F(ParameterPanelTest, PopUpStoresTheIndexOfItsChoiceUnderTheKeyItsItemNames)
{
    choose(QStringLiteral("CIVignette"));
    QComboBox popUp;
    popUp.addItem(QStringLiteral("Soft"), QStringLiteral("inputShape"));
    popUp.addItem(QStringLiteral("Hard"), QStringLiteral("inputShape"));
    popUp.addItem(QStringLiteral("None"));
    const int runs = window->engine->filterRuns;
    popUp.setCurrentIndex(1);
    controller->changeFilterPopUpControl(&popUp);
    EXPECT_EQ(parameter(QStringLiteral("inputShape")).toInt(), 1);
    EXPECT_EQ(window->engine->filterRuns, runs + 1);
    popUp.setCurrentIndex(2); // an item without a key changes nothing
    controller->changeFilterPopUpControl(&popUp);
    EXPECT_EQ(parameter(QStringLiteral("inputShape")).toInt(), 1);
    // The ignored choice must not run the filter either, so the count stays where the first choice
    // left it.
    EXPECT_EQ(window->engine->filterRuns, runs + 1);
}

// Two windows show the same filter, so both have a well for inputColor, and the shared panel has
// to reach only the one whose well is active.
TEST_F(ParameterPanelTest, APickedColourReachesOnlyTheWindowOfTheActiveWell)
{
    TestWindow other(environment);
    for (CEWindowController* each : { controller, other.controller }) {
        each->mainWindow()->show();
        each->selectFilterWithIdentifier(QStringLiteral("CIColorMonochrome"), QStringLiteral("Tones"));
    }
    // Taken after both windows have selected the filter, so it holds this window's starting
    // colour.
    const QVariant before = parameter(QStringLiteral("inputColor"));
    other.controller->ui().colorWell1->activate();
    ColorPanel::sharedColorPanel().pickColor(QColor(1, 2, 3));
    EXPECT_EQ(
        other.controller->attributes()->value(QStringLiteral("inputColor")).value<QColor>(), QColor(1, 2, 3));
    // This window also has an inputColor well that would accept the colour as a fallback, so its
    // unchanged value shows that the active well elsewhere takes precedence.
    EXPECT_EQ(parameter(QStringLiteral("inputColor")), before);
    ColorPanel::sharedColorPanel().close();
}

// The same buttons are checked for two generators in turn, so the hidden state and the new title
// must come from the second generator's selection.
TEST_F(ParameterPanelTest, GeneratorBitsHideRenderAndRetitleTheBackgroundBox)
{
    controller->includeGenerators();
    controller->mainWindow()->show();
    ASSERT_EQ(controller->filterName(), QStringLiteral("GLIF_Plasma"));
    // isHidden reports whether the button itself was hidden, whatever the state of the tab around
    // it.
    EXPECT_FALSE(ui->generateButton->isHidden());
    EXPECT_FALSE(ui->rotateLeftButton->isEnabled()); // no turns on the generators side

    // Bits 5: no Render buttons, and the background box names a line colour.
    controller->selectFilterWithIdentifier(QStringLiteral("GLIF_RadialPlasma"));
    EXPECT_TRUE(ui->generateButton->isHidden());
    EXPECT_TRUE(ui->generateButton2->isHidden());
    EXPECT_EQ(ui->useBackColorButton2->text(), QStringLiteral("Line Color:"));
    EXPECT_TRUE(ui->useBackColorButton2->isEnabled());
}

// A commit whose picture cannot be made has to leave no trace: the same picture object stays and
// no empty undo step is left behind.
TEST_F(ParameterPanelTest, ARenderThatFailsCommitsNothing)
{
    const PicturePtr before = document->image();
    choose(QStringLiteral("CIVignette"));
    // Set only after the filter was chosen, so the selection works normally and the failure meets
    // the commit.
    window->engine->failPictureRuns = true;
    controller->applyButton();
    QCoreApplication::processEvents();
    EXPECT_EQ(document->image(), before);
    EXPECT_FALSE(document->undoManager()->canUndo());
}

} // namespace
