// The generators' pages: every generator's rows bound by position to its input keys with the
// ranges and defaults of its description, the pop-ups and the hue sliders; and the window used
// as a user would: generators chosen, recoloured, resized, reseeded, and back to the filters.
#include "WindowTestSupport.h"

#include "CEFiltersTableView.h"
#include "ui_Document.h"

#include "foundation/Random.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/HueRangeSlider.h"
#include "widgets/Stepper.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace windowtest;

namespace {

class GeneratorPagesTest : public ::testing::Test {
protected:
    // The size preferences are set before the window is built. The user's picture is 60 by 40 and
    // generated ones are 80 by 60, so the two can be told apart by size. If the window is not
    // exposed in time, the fatal failure here keeps the test body from running.
    void SetUp() override
    {
        // The size of new generated pictures.
        environment.preferences->setInteger(80, CEDocument::generatorWidthKey);
        environment.preferences->setInteger(60, CEDocument::generatorHeightKey);
        window = std::make_unique<TestWindow>(environment);
        window->document->setImage(filledPicture(QSize(60, 40), Qt::darkGray));
        controller().mainWindow()->resize(1100, 760);
        controller().mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller().mainWindow()));
    }

    CEWindowController& controller() const { return *window->controller; }

    // The generator is picked by its shown title through the list's selection, as a user would. A
    // title that matches no row leaves the selection alone, so callers check the result
    // afterwards.
    void chooseGenerator(const QString& title)
    {
        CEFiltersTableView* list = controller().GLIFTableView();
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, 0).data(Qt::DisplayRole).toString() == title)
                list->selectRow(row);
    }

    QImage generated() const { return bitmapOf(window->document->generatorImage()); }

    // Members are destroyed in reverse order, so the window goes before the environment it was
    // built on.
    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
};

// A missing control gives an empty key instead of a crash, and the comparison with the expected
// key then reports it.
QString keyOf(const QWidget* control)
{
    return control ? control->property("representedObject").toString() : QString();
}

TEST_F(GeneratorPagesTest, EveryGeneratorsRowsTakeTheirKeysRangesAndDefaults)
{
    struct Case {
        const char* identifier;
        int rows; // including StarField's pop-up in third place
        // Null stands for a generator whose page has no pop-up, and the test then requires that
        // none is reported.
        const char* popUp;
    };
    const Case cases[] = {
        { "GLIF_Plasma", 2, "plasmaShapePopUpButton" },
        { "GLIF_TwistedSquares", 2, nullptr },
        { "GLIF_Biomorph", 3, nullptr },
        { "GLIF_CircleRipples", 3, "circleRipplesShapePopUpButton" },
        { "GLIF_HilbertCurve", 2, "hilbertCurveTypeCapsPopUpButton" },
        { "GLIF_FlashLines", 2, nullptr },
        { "GLIF_ColourBars", 4, nullptr },
        { "GLIF_StarField", 4, "starFieldPopUpButton" },
        { "GLIF_TwistPolygons", 4, nullptr },
        { "GLIF_Shapes", 0, "shapesPopUpButton" },
        { "GLIF_Foam", 3, "foamFigurePopUpButton" },
        { "GLIF_Parquet", 3, "parquetFigurePopUpButton" },
        { "GLIF_AbstractLines", 2, "abstractLinesFigurePopUpButton" },
        { "GLIF_SandGlass", 1, "sandGlassShapePopUpButton" },
        { "GLIF_Spiral", 3, nullptr },
        { "GLIF_RadialPlasma", 2, nullptr },
        { "GLIF_Dabs", 3, "dabsTypePopUpButton" },
        { "GLIF_Texture", 2, "textureTypePopUpButton" },
        { "GLIF_Triangles", 2, nullptr },
        { "GLIF_Cafel", 2, "cafelFigurePopUpButton" },
    };
    controller().includeGenerators();
    CIFMain& engine = controller().engine();
    for (const Case& c : cases) {
        const QString identifier = QLatin1String(c.identifier);
        SCOPED_TRACE(c.identifier);
        const QStringList keys = engine.CIFQueryInputKeysForFilter(identifier).value_or(QStringList());
        const QVariantMap descriptions = engine.CIFQueryAttributesForFilter(identifier).value_or(QVariantMap());
        ASSERT_FALSE(keys.isEmpty());
        // The page is filled by a direct call with the engine's keys and descriptions, so the
        // generator need not be selected in the list. The rows are fetched after it, because this
        // is the call under test for their keys and ranges.
        controller().updateGLIFControls(identifier, keys, descriptions);

        const CEWindowController::GeneratorRows rows = controller().generatorRows(identifier);
        // The counts are fatal checks since the loop below indexes these lists up to the expected
        // number of rows.
        ASSERT_EQ(rows.sliders.size(), c.rows);
        ASSERT_EQ(rows.steppers.size(), c.rows);
        const QStringList rowKeys = CEWindowController::generatorRowKeys(identifier, keys);
        for (int i = 0; i < c.rows; ++i) {
            const QString key = rowKeys.value(i);
            SCOPED_TRACE(key.toStdString());
            EXPECT_EQ(keyOf(rows.sliders[i]), key);
            EXPECT_EQ(keyOf(rows.fields[i]), key);
            EXPECT_EQ(keyOf(rows.steppers[i]), key);
            const QVariantMap d = descriptions.value(key).toMap();
            // The cast leaves out a row whose first control is not a slider, such as StarField's
            // pop-up, and the second condition leaves out a key without a description. Only the
            // key binding is checked for those.
            if (auto* slider = qobject_cast<DoubleSlider*>(rows.sliders[i]); slider && !d.isEmpty()) {
                EXPECT_DOUBLE_EQ(slider->minValue(), d.value(QStringLiteral("GLIFMinValue")).toDouble());
                EXPECT_DOUBLE_EQ(slider->maxValue(), d.value(QStringLiteral("GLIFMaxValue")).toDouble());
                EXPECT_DOUBLE_EQ(slider->doubleValue(), d.value(QStringLiteral("GLIFDefValue")).toDouble());
                auto* stepper = qobject_cast<Stepper*>(rows.steppers[i]);
                ASSERT_TRUE(stepper);
                // The stepper's limits are the same wide pair for every described row and do not
                // follow the slider's range, which comes from the description.
                EXPECT_DOUBLE_EQ(stepper->minValue(), -9999.99);
                EXPECT_DOUBLE_EQ(stepper->maxValue(), 9999.99);
            }
        }
        // Comparing the two null tests catches an unexpected pop-up as well as a missing one; the
        // name is looked at only when one is expected.
        EXPECT_EQ(rows.popUp != nullptr, c.popUp != nullptr);
        if (c.popUp) {
            ASSERT_TRUE(rows.popUp);
            EXPECT_EQ(rows.popUp->objectName(), QLatin1String(c.popUp));
        }
        // No remembered values: the attributes hold every described default, the seed is 0.
        const CIFAttributesPtr attributes = controller().attributes();
        ASSERT_TRUE(attributes);
        // Keys without a described default are passed over. For the others only their presence is
        // checked here; the values were compared through the sliders above.
        for (const QString& key : keys) {
            const QVariant def = descriptions.value(key).toMap().value(QStringLiteral("GLIFDefValue"));
            if (def.isValid()) {
                EXPECT_TRUE(attributes->contains(key)) << key.toStdString();
            }
        }
        EXPECT_EQ(controller().randomSeed(), 0u);
        EXPECT_EQ(controller().editMode(), 1);
    }
}

TEST_F(GeneratorPagesTest, ARememberedSeedKeepsAllBitsAndTheBackgroundFollowsIt)
{
    controller().includeGenerators();
    auto remembered = std::make_shared<CIFAttributes>();
    // The seed needs more than 32 bits: 7 shifted by 40 plus 1234 is 7696581395666, and its low 32
    // bits are just 1234. A seed cut to 32 bits anywhere on the way would come back as 1234 and
    // fail the first check below.
    const quint64 seed = (quint64 { 7 } << 40) | 1234u;
    remembered->insert(QStringLiteral("GLIFRandomSeed"), QVariant::fromValue<qulonglong>(seed));
    remembered->insert(QStringLiteral("GLIFUseBackgroundColor"), true);
    remembered->insert(QStringLiteral("GLIFShapesType"), 2);
    controller().rememberParameters(QStringLiteral("GLIF_Plasma"), QVariant::fromValue(remembered));
    CIFMain& engine = controller().engine();
    const QString plasma = QStringLiteral("GLIF_Plasma");
    controller().updateGLIFControls(plasma, engine.CIFQueryInputKeysForFilter(plasma).value_or(QStringList()),
        engine.CIFQueryAttributesForFilter(plasma).value_or(QVariantMap()));
    EXPECT_EQ(controller().randomSeed(), seed);
    // The first number after seeding with 1234 is noted, which also moves the sequence on. The
    // page is then updated again, and only if that update seeds the sequence anew does the next
    // number equal the noted one.
    Random::srand(1234u);
    const int expected = Random::rand();
    controller().updateGLIFControls(plasma, engine.CIFQueryInputKeysForFilter(plasma).value_or(QStringList()),
        engine.CIFQueryAttributesForFilter(plasma).value_or(QVariantMap()));
    EXPECT_EQ(Random::rand(), expected); // seeded with the low 32 bits
    EXPECT_EQ(controller().attributes()->value(QStringLiteral("GLIFShapesType")).toInt(), 2);
    // Either of the two buttons may carry the setting, so one being checked is enough here, while
    // both have to be unchecked once the setting is off.
    EXPECT_TRUE(controller().ui().useBackColorButton1->isChecked()
        || controller().ui().useBackColorButton2->isChecked());

    // The remembered entry was handed over as a shared pointer to this same set, so the change is
    // made in place without remembering it a second time.
    remembered->insert(QStringLiteral("GLIFUseBackgroundColor"), false);
    controller().updateGLIFControls(plasma, engine.CIFQueryInputKeysForFilter(plasma).value_or(QStringList()),
        engine.CIFQueryAttributesForFilter(plasma).value_or(QVariantMap()));
    EXPECT_FALSE(controller().ui().useBackColorButton1->isChecked());
    EXPECT_FALSE(controller().ui().useBackColorButton2->isChecked());
}

TEST_F(GeneratorPagesTest, AUserGeneratesRecoloursResizesReseedsAndGoesBack)
{
    CEDocument& document = *window->document;
    const PicturePtr original = document.image();
    // The document is marked as edited so that the end of the test can tell whether this state
    // survives the visit to the generators.
    document.updateChangeCount(Document::Change::Done);
    ASSERT_TRUE(document.isDocumentEdited());

    controller().includeGenerators();
    EXPECT_EQ(CEWindowController::selectedIdentifier(controller().ui().filtersTabView), QLatin1String("generators"));
    chooseGenerator(QStringLiteral("Plasma"));
    ASSERT_EQ(controller().filterName(), QLatin1String("GLIF_Plasma"));
    EXPECT_EQ(CEWindowController::selectedIdentifier(controller().ui().GLIFControlsTabView),
        QLatin1String("GLIF_Plasma"));
    const QImage first = generated();
    ASSERT_FALSE(first.isNull());

    // The hue range recolours.
    CCColorSlider* hues = controller().ui().colorGradientSlider;
    // The new range is set on the slider and the handler is then called directly, so the check
    // covers the path from the slider through the attributes to the picture.
    hues->setRangeMinValue(0.5);
    hues->setRangeMaxValue(0.7);
    controller().changeColorRangeControl();
    EXPECT_DOUBLE_EQ(controller().attributes()->value(QStringLiteral("GLIFColorRangeMin")).toDouble(), 0.5);
    const QImage recoloured = generated();
    EXPECT_NE(recoloured, first);

    // A row edit reaches the attributes and the picture.
    auto* resolution = qobject_cast<DoubleSlider*>(controller().generatorRows(QStringLiteral("GLIF_Plasma")).sliders.value(1));
    ASSERT_TRUE(resolution);
    const QString key = keyOf(resolution);
    // The slider goes to its maximum, or to its minimum if it already stood at the maximum, so the
    // edit is a real change either way.
    resolution->setDoubleValue(resolution->maxValue() == resolution->doubleValue() ? resolution->minValue()
                                                                                    : resolution->maxValue());
    controller().changeFilterDecimalControl(resolution);
    EXPECT_DOUBLE_EQ(controller().attributes()->value(key).toDouble(), resolution->doubleValue());
    const QImage resized = generated();
    // Each picture is compared with the one just before it, so a difference comes from the latest
    // step and not from an earlier one.
    EXPECT_NE(resized, recoloured);

    // Another seed gives another picture; the first seed gives the same picture again.
    const quint64 seed = controller().randomSeed();
    controller().initRandomSeedWithValue(seed + 4242);
    controller().applyCurrentFilter();
    EXPECT_NE(generated(), resized);
    controller().initRandomSeedWithValue(seed);
    controller().applyCurrentFilter();
    EXPECT_EQ(generated(), resized);

    // A generator of another kind, with its own page and the gradient colour page.
    chooseGenerator(QStringLiteral("Radial Distortion"));
    EXPECT_EQ(CEWindowController::selectedIdentifier(controller().ui().GLIFColorControlsTabView),
        QLatin1String("color gradient"));
    EXPECT_FALSE(generated().isNull());
    // One without a page of its own shows "dump".
    chooseGenerator(QStringLiteral("Nowhere"));
    EXPECT_EQ(CEWindowController::selectedIdentifier(controller().ui().GLIFControlsTabView), QLatin1String("dump"));

    // Back on the filters side: the user's picture and its edited state are there again.
    controller().includeFilters();
    EXPECT_EQ(CEWindowController::selectedIdentifier(controller().ui().filtersTabView), QLatin1String("filters"));
    // This compares the picture objects and not their pixels: the document has to hold the very
    // picture it had before the generators were shown.
    EXPECT_EQ(document.image(), original);
    EXPECT_TRUE(document.isDocumentEdited());
}

TEST_F(GeneratorPagesTest, EditWithoutUnsavedWorkHandsTheGeneratedPictureToTheFilters)
{
    CEDocument& document = *window->document;
    // Clearing the change count sets the condition of this test, as the steps in the fixture may
    // have left the document marked as edited.
    document.updateChangeCount(Document::Change::Cleared);
    controller().includeGenerators();
    chooseGenerator(QStringLiteral("Plasma"));
    const QImage made = generated();
    // 80 by 60 is the size from the preferences. The user's 60 by 40 picture would fail here, so
    // the picture is known to be the generated one before it is handed over.
    ASSERT_EQ(made.size(), QSize(80, 60));

    controller().editButton();
    EXPECT_FALSE(controller().isGeneratorMode());
    EXPECT_EQ(CEWindowController::selectedIdentifier(controller().ui().filtersTabView), QLatin1String("filters"));
    // No filter is chosen after the hand-over, so there is nothing to apply and the button has to
    // be disabled.
    EXPECT_TRUE(controller().filterName().isEmpty());
    EXPECT_FALSE(controller().ui().applyButton->isEnabled());
    ASSERT_TRUE(document.image());
    // The pixels are compared with the copy taken before the button was used. The reserve has to
    // be the same object as the image, so the filters start from the generated picture and not
    // from the user's earlier one.
    EXPECT_EQ(bitmapOf(document.image()), made);
    EXPECT_EQ(document.reserveImage(), document.image());
}

} // namespace
