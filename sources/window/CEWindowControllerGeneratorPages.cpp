// The generators' pages of the parameter panel: each generator's rows of slider, text field
// and stepper, bound by position to its input keys, its shape or figure pop-up, and the shared
// hue, colour-scheme and background controls. The rows are made here from one table when the
// window is set up, into the pages the interface file provides.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "CEDocument.h"
#include "CIFMain.h"
#include "IImageEditorView.h"

#include "foundation/Random.h"
#include "widgets/ColorPanel.h"
#include "widgets/ColorWell.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/HueRangeSlider.h"
#include "widgets/Stepper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// When the remembered values and the defaults go into the attributes, relative to the pop-up.
enum class Defaults { BeforePopUp, AfterRows, AfterPopUp };

// One page of the table. A stem's position is the index of its row in the slider, field and
// stepper lists, and so of the key it is bound to; moving a stem binds its row to another key. The
// stem also names the widgets: "plasmaSmooth" gives "plasmaSmoothSlider", "plasmaSmoothTextField"
// and "plasmaSmoothStepper".
struct GeneratorPage {
    const char* identifier;
    // An empty stem makes no row but reserves its position for the pop-up, so a page with one must
    // also name a pop-up.
    std::initializer_list<const char*> stems;
    // The object name by which the pop-up is found on the page, or which it is given when it has
    // to be created.
    const char* popUp; // null for none
    const char* popUpKey;
    Defaults defaults;
};

// The pop-up of StarField stands third in its row arrays; ColourBars binds its rows to a fixed
// list of keys rather than to its input keys.
const GeneratorPage kPages[] = {
    { "GLIF_Plasma", { "plasmaSmooth", "plasmaResolution" }, "plasmaShapePopUpButton", "GLIFShapesType",
        Defaults::BeforePopUp },
    { "GLIF_TwistedSquares", { "twistedSquaresStep", "twistedSquaresSize" }, nullptr, nullptr,
        Defaults::AfterRows },
    { "GLIF_Biomorph", { "biomorphResolution", "biomorphC1", "biomorphC2" }, nullptr, nullptr,
        Defaults::AfterRows },
    { "GLIF_CircleRipples", { "circleRipplesResolution", "circleRipplesSize", "circleRipplesKoef" },
        "circleRipplesShapePopUpButton", "GLIFShapesType", Defaults::BeforePopUp },
    { "GLIF_HilbertCurve", { "hilbertCurveRange", "hilbertCurveSize" }, "hilbertCurveTypeCapsPopUpButton",
        "GLIFTypeCaps", Defaults::BeforePopUp },
    { "GLIF_FlashLines", { "flashLinesRange", "flashLinesWidthLine" }, nullptr, nullptr, Defaults::AfterRows },
    { "GLIF_ColourBars", { "colourBarsSize", "colourBarsAngle", "colourBarsDiff", "colourBarsWidthLine" },
        nullptr, nullptr, Defaults::AfterRows },
    { "GLIF_StarField", { "starFieldDensity", "starFieldSize", "", "starFieldCount" }, "starFieldPopUpButton",
        "GLIFShapesType", Defaults::BeforePopUp },
    { "GLIF_TwistPolygons",
        { "twistPolygonsAngles", "twistPolygonsPolygons", "twistPolygonsShift", "twistPolygonsSize" }, nullptr,
        nullptr, Defaults::AfterRows },
    { "GLIF_Shapes", {}, "shapesPopUpButton", "GLIFShapesType", Defaults::BeforePopUp },
    { "GLIF_Foam", { "foamQuantity", "foamSize", "foamQuality" }, "foamFigurePopUpButton", "GLIFIdFigure",
        Defaults::AfterPopUp },
    { "GLIF_Parquet", { "parquetWidth", "parquetHeight", "parquetResolution" }, "parquetFigurePopUpButton",
        "GLIFIdFigure", Defaults::AfterPopUp },
    { "GLIF_AbstractLines", { "abstractLinesCountLines", "abstractLinesWidthLine" },
        "abstractLinesFigurePopUpButton", "GLIFShapesType", Defaults::BeforePopUp },
    { "GLIF_SandGlass", { "sandGlassFactor" }, "sandGlassShapePopUpButton", "GLIFShapesType",
        Defaults::BeforePopUp },
    { "GLIF_Spiral", { "spiralFactor", "spiralRandomWind", "spiralCurvature" }, nullptr, nullptr,
        Defaults::AfterRows },
    { "GLIF_RadialPlasma", { "radialPlasmaFadeOut", "radialPlasmaRoughness" }, nullptr, nullptr,
        Defaults::AfterRows },
    { "GLIF_Dabs", { "dabsCount", "dabsLength", "dabsAngle" }, "dabsTypePopUpButton", "GLIFType",
        Defaults::AfterPopUp },
    { "GLIF_Texture", { "textureIter", "textureTile" }, "textureTypePopUpButton", "GLIFShapesType",
        Defaults::AfterPopUp },
    { "GLIF_Triangles", { "trianglesCount", "trianglesWidthLine" }, nullptr, nullptr, Defaults::AfterRows },
    { "GLIF_Cafel", { "cafelQuantity", "cafelQuality" }, "cafelFigurePopUpButton", "GLIFIdFigure",
        Defaults::BeforePopUp },
};

// Gives null for an identifier outside the table. The pointer leads into the constant table, so it
// stays valid and is not to be deleted.
const GeneratorPage* pageOf(const QString& identifier)
{
    for (const GeneratorPage& page : kPages)
        if (identifier == QLatin1String(page.identifier))
            return &page;
    return nullptr;
}

// The order has to match the stems of GLIF_ColourBars in the table: Size, Angle, Diff, WidthLine.
// The list is made once, so the returned reference stays valid.
const QStringList& colourBarsKeys()
{
    static const QStringList keys { QStringLiteral("GLIFSize"), QStringLiteral("GLIFAngle"),
        QStringLiteral("GLIFDiff"), QStringLiteral("GLIFWidthLine") };
    return keys;
}

// "plasmaSmooth" on the page "GLIF_Plasma" is titled "Smooth:"; capitals start new words.
QString rowTitle(const QString& stem, const QString& identifier)
{
    // Drops the five characters of "GLIF_", so "GLIF_AbstractLines" becomes "abstractLines" once
    // its first letter is lowered, the form in which the stems begin.
    QString name = identifier.mid(5);
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    // "abstractLinesCountLines" leaves "CountLines", which ends as "Count Lines:". A stem without
    // the page's name in front is kept whole.
    QString rest = stem.startsWith(name) ? stem.mid(name.size()) : stem;
    QString title;
    for (int i = 0; i < rest.size(); ++i) {
        // The first letter is left out of the test, as the title would otherwise start with a
        // space.
        if (i > 0 && rest[i].isUpper())
            title += QLatin1Char(' ');
        title += rest[i];
    }
    return title + QLatin1Char(':');
}

// Accepts only real number types and booleans. A missing value or a text such as "5" gives an
// empty result, so the callers can tell "no limit given" from a limit of 0.
std::optional<double> numberIn(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

// The generated panel reads its keys from the same property name, so the two have to change
// together.
void setRepresentedObject(QWidget* control, const QString& key)
{
    if (control)
        control->setProperty("representedObject", key);
}

} // namespace

// Both the set-up of the rows and their later refresh take the keys from here, so that a row shows
// the value of the key it was bound to.
QStringList CEWindowController::generatorRowKeys(const QString& identifier, const QStringList& inputKeys)
{
    return identifier == QLatin1String("GLIF_ColourBars") ? colourBarsKeys() : inputKeys;
}

// Meant to run once, after the interface is set up: a second run would add every row again and
// connect the existing pop-ups twice.
void CEWindowController::buildGeneratorPages()
{
    QTabWidget* pages = ui_->GLIFControlsTabView;
    for (const GeneratorPage& page : kPages) {
        const QString identifier = QLatin1String(page.identifier);
        QWidget* pageWidget = nullptr;
        // The page is found by its "identifier" property, not by its place in the tab view; if two
        // pages carried the same one, the later would be used.
        for (int index = 0; index < pages->count(); ++index)
            if (pages->widget(index)->property("identifier").toString() == identifier)
                pageWidget = pages->widget(index);
        auto* layout = pageWidget ? qobject_cast<QVBoxLayout*>(pageWidget->layout()) : nullptr;
        // A page without a vertical layout is passed over and gets no entry in generatorRows_, so
        // looking it up later yields empty lists.
        if (!layout)
            continue;
        GeneratorRows rows;
        if (page.popUp) {
            // A pop-up that the interface already provides is used as it is; only a missing one is
            // created, at the top of the page.
            rows.popUp = pageWidget->findChild<QComboBox*>(QLatin1String(page.popUp));
            if (!rows.popUp) {
                rows.popUp = new QComboBox(pageWidget);
                rows.popUp->setObjectName(QLatin1String(page.popUp));
                layout->insertWidget(0, rows.popUp);
            }
            QComboBox* popUp = rows.popUp;
            if (popUp == ui_->dabsTypePopUpButton) // the brushes: the brush goes in as a picture
                connect(popUp, &QComboBox::activated, this, [this, popUp] { brushPopup(popUp); });
            else
                connect(popUp, &QComboBox::activated, this, [this, popUp] { changeFilterPopUpControl(popUp); });
        }
        for (const char* stemText : page.stems) {
            const QString stem = QLatin1String(stemText);
            // For StarField the pop-up takes index 2 in all three lists, which keeps
            // starFieldCount at index 3, level with the fourth key. Without the placeholder the
            // count row would be bound to the third key.
            if (stem.isEmpty()) { // the pop-up's place in the row arrays
                rows.sliders.append(rows.popUp);
                rows.fields.append(rows.popUp);
                rows.steppers.append(rows.popUp);
                continue;
            }
            // The widgets are children of the page and the row joins the page's layout, so Qt
            // deletes them with the page; the lists hold plain pointers that own nothing.
            auto* row = new QHBoxLayout;
            auto* label = new QLabel(rowTitle(stem, identifier), pageWidget);
            auto* slider = new DoubleSlider(pageWidget);
            slider->setObjectName(stem + QLatin1String("Slider"));
            slider->setOrientation(Qt::Horizontal);
            auto* field = new FormattedNumberField(pageWidget);
            // The fields of GLIF_TwistedSquares end in "NSTextField", so a search by object name
            // has to allow for both endings.
            const bool ns = identifier == QLatin1String("GLIF_TwistedSquares");
            field->setObjectName(stem + (ns ? QLatin1String("NSTextField") : QLatin1String("TextField")));
            field->setMaximumWidth(60);
            auto* stepper = new Stepper(pageWidget);
            stepper->setObjectName(stem + QLatin1String("Stepper"));
            row->addWidget(label);
            // The stretch of 1 gives spare width to the slider alone.
            row->addWidget(slider, 1);
            row->addWidget(field);
            row->addWidget(stepper);
            // Each row goes right before the layout's last item, which therefore stays last: with
            // 3 items the first row is put at index 2 and the next at 3, in the order of the
            // table. The lower bound keeps the index from being -1 in an empty layout.
            layout->insertLayout(std::max(0, layout->count() - 1), row);
            // Dragging sends many edits, so the slider goes through the scheduler, while the field
            // and the stepper call the handler directly.
            connect(slider, &DoubleSlider::edited, this, [this, slider] { scheduleDecimalChange(slider); });
            connect(field, &FormattedNumberField::edited, this, [this, field] { changeFilterDecimalControl(field); });
            connect(stepper, &Stepper::edited, this, [this, stepper] { changeFilterDecimalControl(stepper); });
            rows.sliders.append(slider);
            rows.fields.append(field);
            rows.steppers.append(stepper);
        }
        generatorRows_.insert(identifier, rows);
    }

    // The colour controls are shared by all generators. They are set up after the loop, since
    // inside it each page would connect them once more.
    ui_->colorSchemeSlider->setKeyColorSelectionMode(true);
    connect(ui_->colorGradientSlider, &CCColorSlider::edited, this, [this] { changeColorRangeControl(); });
    connect(ui_->colorSchemeSlider, &CCColorSlider::edited, this, [this] { changeSchemeKeyColorControl(); });
    connect(ui_->colorSchemePopUpButton, &QComboBox::activated, this,
        [this] { changeFilterColorSchemeControl(ui_->colorSchemePopUpButton); });
}

// Returns a copy, with empty lists for an identifier that has no built page.
CEWindowController::GeneratorRows CEWindowController::generatorRows(const QString& identifier) const
{
    return generatorRows_.value(identifier);
}

// Binds each control to the key at its index and gives it the range and default from that key's
// description. The list of controls may be shorter than the keys or hold nulls; such keys are
// passed over.
void CEWindowController::updateControls(
    const QList<QWidget*>& controls, const QStringList& keys, const QVariantMap& attrs)
{
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString& key = keys[i];
        QWidget* control = i < controls.size() ? controls[i] : nullptr;
        if (!control)
            continue;
        // Comes before the test for a description, so a control is bound to its new key even when
        // there is no range or default to give it.
        setRepresentedObject(control, key);
        const QVariantMap description = attrs.value(key).toMap();
        if (description.isEmpty())
            continue;
        const std::optional<double> def = numberIn(description.value(QStringLiteral("GLIFDefValue")));
        const std::optional<double> min = numberIn(description.value(QStringLiteral("GLIFMinValue")));
        const std::optional<double> max = numberIn(description.value(QStringLiteral("GLIFMaxValue")));
        // Defaults are not edits: without the blocker, setting them could run the change handlers
        // halfway through the set-up.
        const QSignalBlocker blocker(control);
        if (auto* slider = qobject_cast<DoubleSlider*>(control)) {
            // The range first, so that the default is not clamped into the old one.
            if (min && max && *min > slider->maxValue()) {
                // When the new range lies wholly above the old one, the maximum goes first: from
                // 0..10 to 20..50 the slider passes through 0..50. In the other case the minimum
                // goes first: from 100..200 to 0..50 it passes through 0..200. Either way the
                // minimum does not exceed the maximum in between.
                slider->setMaxValue(*max);
                slider->setMinValue(*min);
            } else {
                if (min)
                    slider->setMinValue(*min);
                if (max)
                    slider->setMaxValue(*max);
            }
            if (def)
                slider->setDoubleValue(*def);
        } else if (auto* stepper = qobject_cast<Stepper*>(control)) {
            // A stepper steps freely; the value is kept in range by the slider and the handler.
            if (min)
                stepper->setMinValue(-9999.99);
            if (max)
                stepper->setMaxValue(9999.99);
            if (def)
                stepper->setDoubleValue(*def);
        } else if (auto* field = qobject_cast<FormattedNumberField*>(control)) {
            if (def)
                field->setDoubleValue(*def);
        } else if (auto* popUp = qobject_cast<QComboBox*>(control)) {
            // A default outside the list leaves the choice alone: with 5 items, 4 is the last one
            // taken.
            if (def && *def >= 0 && *def < popUp->count())
                popUp->setCurrentIndex(static_cast<int>(*def));
        }
    }
}

// Shows current values in controls that updateControls has already given their range. It stops at
// the end of the shorter list and enables each control it fills.
void CEWindowController::updateControlsWithValuesForKeys(
    const QList<QWidget*>& controls, const QStringList& keys, const CIFAttributes& values)
{
    for (qsizetype i = 0; i < keys.size() && i < controls.size(); ++i) {
        QWidget* control = controls[i];
        if (!control)
            continue;
        // A key that is missing or holds no number counts as 0, so the control does not keep the
        // value of the generator shown before.
        const double value = numberIn(values.value(keys[i])).value_or(0.0);
        const QSignalBlocker blocker(control);
        if (auto* slider = qobject_cast<DoubleSlider*>(control))
            slider->setDoubleValue(value);
        else if (auto* stepper = qobject_cast<Stepper*>(control))
            stepper->setDoubleValue(value);
        else if (auto* field = qobject_cast<FormattedNumberField*>(control))
            field->setDoubleValue(value);
        else if (auto* popUp = qobject_cast<QComboBox*>(control)) {
            if (value >= 0 && value < popUp->count())
                popUp->setCurrentIndex(static_cast<int>(value));
        }
        control->setEnabled(true);
    }
}

// Fills the attributes for each key with the remembered value, else with the described default. A
// key with neither gets no entry at all, so readers must expect it to be absent.
void CEWindowController::setFilterDefaultsAttr(
    const QString& identifier, const QStringList& keys, const QVariantMap& attrs)
{
    const CIFAttributesPtr remembered = rememberedAttributes(identifier);
    for (const QString& key : keys) {
        QVariant value = remembered ? remembered->value(key) : QVariant();
        if (!value.isValid())
            value = attrs.value(key).toMap().value(QStringLiteral("GLIFDefValue"));
        if (value.isValid() && CIFAttributes_)
            CIFAttributes_->insert(key, value);
    }
}

// The pop-up of a generator lists one item per value of its key, from the description's range.
static void fillGeneratorPopUp(QComboBox* popUp, const QString& key, const QVariantMap& description)
{
    if (key == QLatin1String("GLIFType"))
        return; // the brushes, filled with the resource menus
    // The limit is held between 0 and 99, so at most 100 items are made. A maximum of 4 gives 5
    // items for the values 0 to 4; a missing maximum reads as 0 and gives one.
    const int max = std::clamp(description.value(QStringLiteral("GLIFMaxValue")).toInt(), 0, 99);
    // The count alone decides whether the list is made again; when it already fits, the items and
    // the current choice stay.
    if (popUp->count() == max + 1)
        return;
    const QSignalBlocker blocker(popUp);
    popUp->clear();
    // The texts are only marked for translation here and are translated when an item is added, in
    // the language then in use.
    static const char* const caps[] = { QT_TR_NOOP("Butt"), QT_TR_NOOP("Round"), QT_TR_NOOP("Square") };
    // An item's index is the value itself, while its text counts from 1: value 0 reads "Figure 1".
    // A cap value beyond the three names falls through to the last branch, so 3 reads "Shape 4".
    for (int value = 0; value <= max; ++value) {
        if (key == QLatin1String("GLIFTypeCaps") && value < 3)
            popUp->addItem(CEWindowController::tr(caps[value]));
        else if (key == QLatin1String("GLIFIdFigure"))
            popUp->addItem(CEWindowController::tr("Figure %1").arg(value + 1));
        else
            popUp->addItem(CEWindowController::tr("Shape %1").arg(value + 1));
    }
}

// Starts a generator's panel afresh: new attributes, the seed, the rows, then the shared colour
// controls. An identifier outside the table skips the rows but still gets the rest.
void CEWindowController::updateGLIFControls(
    const QString& identifier, const QStringList& inputKeys, const QVariantMap& attributeDescriptions)
{
    // While the filters side is shown its own panel owns the edit state; a call without a
    // generator there only resets the shared generator controls.
    if (!identifier.isEmpty() || photoEffectType_ == photoEffectGenerators) {
        editMode_ = 1;
        // A new object rather than a cleared one: whoever still shares the old attributes keeps
        // them unchanged.
        CIFAttributes_ = std::make_shared<CIFAttributes>();
        isMultiPoints_ = false;
        pointingMode_ = pointingNone;
        if (pictureView_)
            pictureView_->setTouched(false);
    }

    const CIFAttributesPtr rememberedPtr = identifier.isEmpty() ? nullptr : rememberedAttributes(identifier);
    // A copy, empty when nothing is remembered, so the lookups below need no null test.
    const CIFAttributes remembered = rememberedPtr ? *rememberedPtr : CIFAttributes();
    // The seed is kept in the window because the colour handlers start the random sequence from it
    // again. Nothing remembered gives 0.
    randomSeed_ = remembered.value(QStringLiteral("GLIFRandomSeed")).toULongLong();
    // With a 32-bit unsigned int only the low half of the seed counts: 4294967301 seeds the same
    // sequence as 5.
    Random::srand(static_cast<unsigned int>(randomSeed_));

    if (const GeneratorPage* page = identifier.isEmpty() ? nullptr : pageOf(identifier)) {
        const GeneratorRows rows = generatorRows_.value(identifier);
        // For ColourBars the rows use their own four keys, while the attributes are still filled
        // for all of the generator's input keys.
        const QStringList rowKeys = generatorRowKeys(identifier, inputKeys);
        const QStringList defaultKeys = inputKeys;
        // The same keys go to all three lists, which ties the slider, field and stepper of one row
        // to one attribute.
        updateControls(rows.sliders, rowKeys, attributeDescriptions);
        updateControls(rows.fields, rowKeys, attributeDescriptions);
        updateControls(rows.steppers, rowKeys, attributeDescriptions);
        // On these pages the pop-up's value is written after the input keys and wins if its key is
        // among them. On the AfterPopUp pages the input keys are written last and may replace it.
        if (page->defaults == Defaults::BeforePopUp || page->defaults == Defaults::AfterRows)
            setFilterDefaultsAttr(identifier, defaultKeys, attributeDescriptions);
        if (rows.popUp) {
            const QString key = QLatin1String(page->popUpKey);
            const QVariantMap description = attributeDescriptions.value(key).toMap();
            if (!description.isEmpty())
                fillGeneratorPopUp(rows.popUp, key, description);
            // Has to follow the filling, since clearing the list drops the data of its items. Each
            // item carries the attribute key, while its index is the value.
            for (int index = 0; index < rows.popUp->count(); ++index)
                rows.popUp->setItemData(index, key);
            if (attributeDescriptions.contains(key)) {
                if (remembered.contains(key)) {
                    // The attributes need no null test here: this branch has an identifier, so a
                    // new set was made above.
                    CIFAttributes_->insert(key, remembered.value(key));
                } else if (description.contains(QStringLiteral("GLIFDefValue"))) {
                    const int index = description.value(QStringLiteral("GLIFDefValue")).toInt();
                    const QSignalBlocker blocker(rows.popUp);
                    rows.popUp->setCurrentIndex(index);
                    CIFAttributes_->insert(key, index);
                }
            }
        }
        if (page->defaults == Defaults::AfterPopUp)
            setFilterDefaultsAttr(identifier, defaultKeys, attributeDescriptions);
    }

    // A key without a description gives an invalid variant, which would read as 0; the tests below
    // keep that from moving the slider.
    const auto defaultOf = [&attributeDescriptions](const char* key) {
        return attributeDescriptions.value(QLatin1String(key)).toMap().value(QStringLiteral("GLIFDefValue"));
    };
    // The range goes to the described defaults, not to remembered values. updateGeneratorControls
    // shows what the attributes hold, so it has to run after this method or its values are
    // overwritten.
    if (attributeDescriptions.contains(QStringLiteral("GLIFColorRangeMin")))
        ui_->colorGradientSlider->setRangeMinValue(defaultOf("GLIFColorRangeMin").toDouble());
    if (attributeDescriptions.contains(QStringLiteral("GLIFColorRangeMax")))
        ui_->colorGradientSlider->setRangeMaxValue(defaultOf("GLIFColorRangeMax").toDouble());
    {
        const QSignalBlocker blocker(ui_->colorSchemePopUpButton);
        ui_->colorSchemePopUpButton->setCurrentIndex(0);
    }
    ui_->colorSchemeSlider->setRangeMinValue(0);

    if (useBackColorButton_) {
        const QSignalBlocker blocker(useBackColorButton_);
        // With nothing remembered the value reads as false and the box is cleared, so a tick does
        // not carry over from the previous generator.
        useBackColorButton_->setChecked(remembered.value(QStringLiteral("GLIFUseBackgroundColor")).toBool());
    }
    const QVariant background = remembered.value(QStringLiteral("GLIFBackgroundColor"));
    if (backColorWell_ && background.isValid()) {
        // The value may be present and still hold no usable colour; the well then keeps the one it
        // has.
        const QColor colour = background.value<QColor>();
        if (colour.isValid()) {
            const QSignalBlocker blocker(backColorWell_);
            backColorWell_->setColor(colour);
            ColorPanel::sharedColorPanel().setShowsAlpha(true);
        }
    }
}

// Brings the page in line with the attributes and writes nothing back to them. A row without a
// value goes to 0, whereas the colour sliders, the scheme and the background well keep their state
// when their key is absent.
void CEWindowController::updateGeneratorControls()
{
    if (!CIFAttributes_)
        return;
    const CIFAttributes& values = *CIFAttributes_;
    const GeneratorRows rows = generatorRows_.value(CIFFilterName_);
    // A failed query gives an empty list and leaves the rows untouched, except for ColourBars,
    // whose keys are fixed.
    const QStringList keys = generatorRowKeys(CIFFilterName_,
        CIFPlugInInstance_->CIFQueryInputKeysForFilter(CIFFilterName_).value_or(QStringList()));
    updateControlsWithValuesForKeys(rows.sliders, keys, values);
    updateControlsWithValuesForKeys(rows.fields, keys, values);
    updateControlsWithValuesForKeys(rows.steppers, keys, values);

    if (values.contains(QStringLiteral("GLIFColorRangeMin")))
        ui_->colorGradientSlider->setRangeMinValue(values.value(QStringLiteral("GLIFColorRangeMin")).toDouble());
    if (values.contains(QStringLiteral("GLIFColorRangeMax")))
        ui_->colorGradientSlider->setRangeMaxValue(values.value(QStringLiteral("GLIFColorRangeMax")).toDouble());
    // The scheme slider keeps its single key colour in the lower end of its range, the end that
    // changeSchemeKeyColorControl reads back.
    if (values.contains(QStringLiteral("GLIFSchemeKeyColor")))
        ui_->colorSchemeSlider->setRangeMinValue(values.value(QStringLiteral("GLIFSchemeKeyColor")).toDouble());
    if (values.contains(QStringLiteral("GLIFColorScheme"))) {
        const int scheme = values.value(QStringLiteral("GLIFColorScheme")).toInt();
        const QSignalBlocker blocker(ui_->colorSchemePopUpButton);
        // A scheme number beyond the list, such as 6 with 6 items, leaves the current choice.
        if (scheme >= 0 && scheme < ui_->colorSchemePopUpButton->count())
            ui_->colorSchemePopUpButton->setCurrentIndex(scheme);
    }
    if (useBackColorButton_) {
        const QSignalBlocker blocker(useBackColorButton_);
        useBackColorButton_->setChecked(values.value(QStringLiteral("GLIFUseBackgroundColor")).toBool());
    }
    const QColor background = values.value(QStringLiteral("GLIFBackgroundColor")).value<QColor>();
    if (backColorWell_ && background.isValid()) {
        const QSignalBlocker blocker(backColorWell_);
        backColorWell_->setColor(background);
    }
}

// Stores both ends of the range, whichever one was moved, and renders again. Without attributes
// nothing is applied, but the picture is still refreshed.
void CEWindowController::changeColorRangeControl()
{
    if (CIFAttributes_) {
        CIFAttributes_->insert(QStringLiteral("GLIFColorRangeMin"), ui_->colorGradientSlider->getRangeMinValue());
        CIFAttributes_->insert(QStringLiteral("GLIFColorRangeMax"), ui_->colorGradientSlider->getRangeMaxValue());
        // Restarting from the stored seed makes the generator draw the same random numbers, so the
        // figure stays and only its colours change. It has to come right before the effect is
        // applied.
        Random::srand(static_cast<unsigned int>(randomSeed_));
        applyCurrentFilter();
    }
    refreshMainPicture();
}

void CEWindowController::changeSchemeKeyColorControl()
{
    if (CIFAttributes_) {
        CIFAttributes_->insert(QStringLiteral("GLIFSchemeKeyColor"), ui_->colorSchemeSlider->getRangeMinValue());
        // The same seed again, so that choosing another key colour does not also produce another
        // random figure.
        Random::srand(static_cast<unsigned int>(randomSeed_));
        applyCurrentFilter();
    }
    refreshMainPicture();
}
