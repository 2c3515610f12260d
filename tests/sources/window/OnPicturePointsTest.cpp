// Points on the picture: a pick turned into the effect's centre, point, transform or dragged
// point (frames, compositions, bad sizes), the points the views may grab, the default points
// put back for a new picture size, the pointing modes, and the panel following a pick.
#include "WindowTestSupport.h"

#include "CEPictCatalog.h"
#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "OnPicturePoints.h"
#include "ui_Document.h"

#include "imaging/CIVector.h"
#include "widgets/FormattedNumberField.h"

#include <QComboBox>
#include <QTest>
#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace windowtest;
using OnPicturePoints::PickContext;

namespace {

// Builds input descriptions in the nested form the picks are matched against: { "inputCenter",
// "CIAttributeTypePosition" } becomes the key inputCenter with a map whose CIAttributeType is that
// text.
QVariantMap typed(std::initializer_list<std::pair<const char*, const char*>> inputs)
{
    QVariantMap descriptions;
    for (const auto& [key, type] : inputs)
        descriptions.insert(QString::fromLatin1(key),
            QVariantMap { { QStringLiteral("CIAttributeType"), QString::fromLatin1(type) } });
    return descriptions;
}

// Wraps the numbers as a CIVector, since the expected maps are compared as variants and a QPointF
// with the same coordinates would be a different type.
QVariant vector(std::initializer_list<double> values)
{
    return QVariant::fromValue(CIVector(values));
}

// A pick's context, written field by field in the table.
struct Context : PickContext {
    // The setters return the context itself so that a table entry can chain the fields it needs;
    // the others keep the defaults of PickContext. No data is added, so a Context can be passed
    // wherever a PickContext is read.
    Context& mode(int value)
    {
        pointingMode = value;
        return *this;
    }
    Context& kind(int value)
    {
        effectKind = value;
        return *this;
    }
    Context& dragged(const char* key)
    {
        draggedPointKey = QString::fromLatin1(key);
        return *this;
    }
    Context& inputs(const QVariantMap& value)
    {
        attributeDescriptions = value;
        return *this;
    }
    Context& frame(QPointF origin, double factor)
    {
        frameOrigin = origin;
        frameMagnification = factor;
        return *this;
    }
    Context& picture(QSizeF value)
    {
        pictureSize = value;
        return *this;
    }
};

TEST(OnPicturePoints, PicksBecomeTheEffectsParameters)
{
    const double inf = std::numeric_limits<double>::infinity();
    const QVariantMap centre = typed({ { "inputCenter", "CIAttributeTypePosition" } });
    const QVariantMap both
        = typed({ { "inputTransform", "" }, { "inputCenter", "CIAttributeTypePosition" } });
    const QVariantMap points = typed({ { "inputPoint0", "CIAttributeTypePosition" },
        { "inputPoint1", "CIAttributeTypePosition3" }, { "inputAngle", "CIAttributeTypeAngle" } });
    // This maps (x, y) to (-2y + 7, 2x + 9). The offsets 7 and 9 are there to show that a pick
    // replaces the old translation and does not add to it.
    const CIFAttributes withTransform { { QStringLiteral("inputTransform"),
        QVariant::fromValue(QTransform(0, 2, -2, 0, 7, 9)) } }; // a quarter turn scaled by 2
    const CIFAttributes withPoint3 { { QStringLiteral("inputPoint1"), vector({ 1, 2, 3 }) } };
    struct Case {
        const char* what;
        QPointF pick;
        Context context;
        // The effect's values before the pick. They matter where a part is carried over, such as a
        // transform's linear part or a point's third component.
        CIFAttributes current;
        // Holds just the inputs that the pick changes; an empty map means that nothing is to be
        // changed.
        QVariantMap expected;
    };
    // The framed pick (300, 250) with origin (100, 50) and factor 0.5 becomes (200 / 0.5, 200 /
    // 0.5) = (400, 400); a factor of 0 would have no such result. For the transform, the
    // translation is that target minus the mapped centre: 400 - (-200) = 600 and 400 - 400 = 0.
    // The composition's fractions are 100 / 400 and 50 / 200.
    const std::vector<Case> cases {
        { "a centre takes the pick", { 30, 40 }, Context().inputs(centre), {},
            { { "inputCenter", vector({ 30, 40 }) } } },
        { "inside a frame the pick is brought into the picture", { 300, 250 },
            Context().inputs(centre).frame(QPointF(100, 50), 0.5), {},
            { { "inputCenter", vector({ 400, 400 }) } } },
        { "a frame magnification of 0 maps nothing", { 300, 250 },
            Context().inputs(centre).frame(QPointF(100, 50), 0), {}, {} },
        { "the transform moves, not the centre: the picture's centre lands on the pick", { 300, 250 },
            Context().inputs(both).frame(QPointF(100, 50), 0.5).picture(QSizeF { 400, 200 }), withTransform,
            // The linear part maps the centre (200, 100) to (-200, 400); it must land on (400, 400).
            { { "inputTransform", QVariant::fromValue(QTransform(0, 2, -2, 0, 600, 0)) } } },
        { "a transform input without a stored transform changes nothing", { 1, 1 }, Context().inputs(both),
            {}, {} },
        { "a lone point input takes the pick", { 5, 6 },
            Context().inputs(typed({ { "inputPoint", "CIAttributeTypePosition" } })), {},
            { { "inputPoint", vector({ 5, 6 }) } } },
        { "an effect without a position input changes nothing", { 5, 6 }, Context().inputs(points), {}, {} },
        { "a composition takes fractions of the picture", { 100, 50 },
            Context().kind(photoEffectQuartzCompositions).picture(QSizeF { 400, 200 }), {},
            { { "_protocolInput_X", 0.25 }, { "_protocolInput_Y", 0.25 } } },
        { "a composition without a picture takes nothing", { 100, 50 },
            Context().kind(photoEffectQuartzCompositions), {}, {} },
        { "a composition on a picture without height takes nothing", { 100, 50 },
            Context().kind(photoEffectQuartzCompositions).picture(QSizeF { 400, 0 }), {}, {} },
        { "a dragged position moves", { 11, 12 },
            Context().mode(pointingMultiPoint).dragged("inputPoint0").inputs(points), {},
            { { "inputPoint0", vector({ 11, 12 }) } } },
        { "a dragged 3-D position keeps its third component", { 11, 12 },
            Context().mode(pointingMultiPoint).dragged("inputPoint1").inputs(points), withPoint3,
            { { "inputPoint1", vector({ 11, 12, 3 }) } } },
        { "a 3-D position without a value stays unset", { 11, 12 },
            Context().mode(pointingMultiPoint).dragged("inputPoint1").inputs(points), {}, {} },
        { "a dragged input of another type changes nothing", { 11, 12 },
            Context().mode(pointingMultiPoint).dragged("inputAngle").inputs(points), {}, {} },
        { "no grabbed point, no change (not even the centre)", { 11, 12 },
            Context().mode(pointingMultiPoint).inputs(centre), {}, {} },
        { "a pick at infinity changes nothing", { inf, 0 }, Context().inputs(centre), {}, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnPicturePoints::parametersForPick(c.pick, c.context, c.current), c.expected) << c.what;
}

TEST(OnPicturePoints, GrabbablePointsShowTheCurrentValues)
{
    // The defaults decide which inputs count as points. That is why inputRadius is left out of the
    // result below, and why empty defaults give no points even when a value exists.
    const QVariantMap defaults { { "inputPoint0", QPointF(1, 2) }, { "inputPoint1", QPointF(3, 4) } };
    const QVariantMap shown = OnPicturePoints::pointsOfEffect(
        defaults, { { "inputPoint1", vector({ 30, 40, 5 }) }, { "inputRadius", 9.0 } });
    EXPECT_EQ(shown, (QVariantMap { { "inputPoint0", QPointF(1, 2) }, { "inputPoint1", QPointF(30, 40) } }));
    EXPECT_TRUE(OnPicturePoints::pointsOfEffect({}, { { "inputPoint1", vector({ 1, 2 }) } }).isEmpty());

    // A new picture: the plain positions go to 15 % and 85 %; offsets and 3-D points stay.
    EXPECT_EQ(OnPicturePoints::defaultPointsForSize(typed({ { "inputPoint0", "CIAttributeTypePosition" },
                                                        { "inputPoint1", "CIAttributeTypePosition" } }),
                  QSizeF(1000, 500)),
        (QVariantMap { { "inputPoint0", vector({ 150, 75 }) }, { "inputPoint1", vector({ 850, 425 }) } }));
    // An offset is no place in the picture and a 3-D point is not a plain position, so neither is
    // moved, although their keys are the same as above.
    EXPECT_TRUE(OnPicturePoints::defaultPointsForSize(
        typed({ { "inputPoint0", "CIAttributeTypeOffset" }, { "inputPoint1", "CIAttributeTypePosition3" } }),
        QSizeF(1000, 500))
                    .isEmpty());
}

class OnPicturePointsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<TestWindow>(environment);
        controller = window->controller;
        document = window->document.get();
        // The picture is set on the document and then handed to the controller as well, so the two
        // work with the same 400 by 300 image.
        document->setImage(filledPicture(QSize(400, 300), Qt::green));
        controller->setImage(document->image());
    }

    void choose(const QString& item)
    {
        controller->tableView()->selectIndex(controller->outlineModel().indexOfItem(item));
    }

    // Reads from the attributes of the effect chosen at the moment of the call, so choosing
    // another effect changes what this returns.
    QVariant parameter(const QString& key) const { return controller->attributes()->value(key); }

    WindowEnvironment environment;
    std::unique_ptr<TestWindow> window;
    // Neither pointer owns its object; they are valid as long as `window` is.
    CEWindowController* controller = nullptr;
    CEDocument* document = nullptr;
};

TEST_F(OnPicturePointsWindowTest, PointingModesFollowTheChosenEffect)
{
    struct Case {
        const char* item;
        // The mode set by hand just before the choice. It matters because an effect without a
        // point keeps pointingBorder but ends pointingCenter.
        int before;
        int expected;
    };
    for (const Case& c : std::vector<Case> {
             { "CIVignette", pointingNone, pointingCenter }, // style 1: the effect takes a point
             { "CIColorInvert", pointingCenter, pointingNone }, // style 0
             { "CIColorInvert", pointingBorder, pointingBorder }, // the frames panel keeps its mode
             { "Crop", pointingNone, pointingSelection }, // style 255
             { "CIVignetteEffect", pointingBorder, pointingCenter } }) {
        // Another effect first, so that the list reports the next choice.
        choose(QString::fromLatin1(c.item) == QLatin1String("Crop") ? QStringLiteral("CIThermal")
                                                                    : QStringLiteral("Crop"));
        // Set after the preparatory choice, which changes the mode itself and would otherwise
        // overwrite the starting value.
        controller->setPointingMode(c.before);
        choose(QString::fromLatin1(c.item));
        EXPECT_EQ(controller->pointingMode(), c.expected) << c.item << " after " << c.before;
    }
}

TEST_F(OnPicturePointsWindowTest, OnlyFiltersWithSeveralPointsOfferThem)
{
    choose(QStringLiteral("CIVignette"));
    EXPECT_FALSE(controller->isMultiPoints());
    // This effect takes a single point, which is not offered here: the result is an empty
    // optional, not an empty map.
    EXPECT_FALSE(controller->multiPoints());

    choose(QStringLiteral("LMTestWindowPoints"));
    ASSERT_TRUE(controller->isMultiPoints());
    // The panel seeded the point from the input's default; the views see it as a point.
    std::optional<QVariantMap> points = controller->multiPoints();
    ASSERT_TRUE(points);
    EXPECT_EQ(*points, (QVariantMap { { "inputPoint0", QPointF(10, 20) } }));

    // Grabbing and dragging it moves that input only.
    controller->setPointingMode(pointingMultiPoint);
    // In multi-point mode the key says which input a pick moves, so it has to be set before the
    // centre point is.
    controller->setDraggedPointKey(QStringLiteral("inputPoint0"));
    controller->setCenterPoint(QPointF(70, 80));
    EXPECT_EQ(parameter(QStringLiteral("inputPoint0")), vector({ 70, 80 }));
    EXPECT_EQ(controller->multiPoints()->value(QStringLiteral("inputPoint0")), QPointF(70, 80));
    EXPECT_EQ(controller->point1(), QPointF(70, 80));
    // Released: a further pick moves nothing.
    controller->setDraggedPointKey(QString());
    // The mode is still pointingMultiPoint, but without a key the pick has no target and is not
    // redirected to another input.
    controller->setCenterPoint(QPointF(5, 5));
    EXPECT_EQ(parameter(QStringLiteral("inputPoint0")), vector({ 70, 80 }));

    // A dropped picture of another size puts the remembered point at 15 % of it.
    controller->resetMultiPointsForSize(QSizeF(1000, 500));
    // The new position is in the attributes remembered for the effect: 0.15 * 1000 = 150 and 0.15
    // * 500 = 75.
    EXPECT_EQ(controller->rememberedAttributes(QStringLiteral("LMTestWindowPoints"))
                  ->value(QStringLiteral("inputPoint0")),
        vector({ 150, 75 }));

    // On the generators' side nothing offers points.
    controller->includeGenerators();
    // The effect with several points was chosen last on the filters side, yet that does not count
    // while generators are shown.
    EXPECT_FALSE(controller->isMultiPoints());
    EXPECT_FALSE(controller->multiPoints());
}

TEST_F(OnPicturePointsWindowTest, ThePanelsCentreFieldsFollowAPick)
{
    choose(QStringLiteral("CIVignetteEffect"));
    ASSERT_EQ(controller->pointingMode(), pointingCenter);
    controller->setCenterPoint(QPointF(123, 77));
    EXPECT_EQ(parameter(QStringLiteral("inputCenter")), vector({ 123, 77 }));
    controller->applyCurrentFilter(); // as the picture views do after each pick

    // Collects the numbers shown for the centre, by component: 0 for x and 1 for y.
    std::map<int, double> shown;
    for (auto* field : controller->ui().filterGeneratedControlsView->findChildren<FormattedNumberField*>()) {
        // Each field of interest carries its input key and component number in this property;
        // fields whose property has another form or key are skipped. An empty field is recorded as
        // -1 and so fails the comparison.
        const QVariantList key = field->property("representedObject").toList();
        if (key.size() == 2 && key[0] == QStringLiteral("inputCenter"))
            shown[key[1].toInt()] = field->number().value_or(-1);
    }
    // Comparing whole maps also catches a missing field or one for a further component.
    EXPECT_EQ(shown, (std::map<int, double> { { 0, 123 }, { 1, 77 } }));
}

TEST_F(OnPicturePointsWindowTest, InsideAFrameThePickIsMeasuredInThePicture)
{
    QComboBox* categories = controller->ui().borderPopUpButton;
    const int frames = categories->findData(QStringLiteral("Frames"));
    ASSERT_GE(frames, 0);
    categories->setCurrentIndex(frames);
    // Setting the index from code does not emit `activated`, which Qt sends for a user's choice,
    // so the signal is sent by hand.
    emit categories->activated(frames);
    CEPictCatalog* catalog = controller->maskCatalogMatrix();
    // The click takes the first picture of the category, and the assertion after it makes sure
    // that it really is a frame.
    QTest::mouseClick(catalog, Qt::LeftButton, {}, catalog->cellFrameAtRow(0, 0).center().toPoint());
    ASSERT_TRUE(document->maskIsFrame());

    // Choosing this effect leads to pointingCenter even from pointingBorder, so the pick below
    // goes to the centre.
    choose(QStringLiteral("CIVignetteEffect"));
    const QPointF origin = controller->borderOrigin();
    const double factor = controller->normalBorderMagnifyFactor();
    ASSERT_GT(factor, 0);
    // Built backwards from the wanted result: (pick - origin) / factor gives (40, 30) whatever the
    // frame's position and scale are, so the test needs no knowledge of the frame.
    const QPointF pick = origin + QPointF(40, 30) * factor;
    controller->setCenterPoint(pick);
    const CIVector centre = parameter(QStringLiteral("inputCenter")).value<CIVector>();
    // Multiplying and dividing by the factor can round, hence the small tolerance.
    EXPECT_NEAR(centre.X(), 40, 1e-9);
    EXPECT_NEAR(centre.Y(), 30, 1e-9);
    // The controller keeps the pick as it was made, in the framed view's coordinates; only the
    // effect's parameter is converted to the picture's.
    EXPECT_EQ(controller->point1(), pick);
}

} // namespace
