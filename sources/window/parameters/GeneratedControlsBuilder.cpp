// The parameter panel of an effect without a fixed layout, made from the effect's attributes.
#include "GeneratedControlsBuilder.h"
#include "GeneratedControlMaking.h"
#include "GeneratedCompositionControls.h"

#include "ICoreImageFilter.h"

#include "CIFPopUpImageView.h"

#include "AffineTransformRecord.h"
#include "Geometry.h"
#include "imaging/CIColor.h"
#include "imaging/CIVector.h"
#include "widgets/ColorWell.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/PatternNumberFormatter.h"
#include "widgets/Stepper.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QtDebug>

#include <numbers>

namespace {

// The row an input gets. The values index the per-kind lists in CIFControlsForFilterName, whose
// number is taken from none, so none has to stay last.
enum class Kind { color, boolean, number, picture, offset, vector, transform, none };

const QString kClass = QStringLiteral("CIAttributeClass");
const QString kType = QStringLiteral("CIAttributeType");
const QString kDisplayName = QStringLiteral("CIAttributeDisplayName");
const QString kDefault = QStringLiteral("CIAttributeDefault");

// Asked both when the rows are made and when the height is summed, so that an extent left out of
// the panel takes no space in it either.
bool isExtentWithoutRow(const QString& name, const QString& key)
{
    return key == QLatin1String("inputExtent")
        && (name == QLatin1String("CICopyMachineTransition") || name == QLatin1String("CIFlashTransition")
            || name == QLatin1String("CIPageCurlTransition") || name == QLatin1String("CIRippleTransition"));
}

// The attribute class decides first and the type refines it: a number becomes a check box when its
// type is boolean, and a slider row otherwise. The filter's own inputImage and any class not
// listed here come out as none.
Kind kindOf(const QString& name, const QString& key, const QVariantMap& attribute)
{
    const QString kind = attribute.value(kClass).toString();
    const QString type = attribute.value(kType).toString();
    if (kind == QLatin1String("CIColor"))
        return Kind::color;
    if (kind == QLatin1String("NSNumber"))
        return type == QLatin1String("CIAttributeTypeBoolean") ? Kind::boolean : Kind::number;
    if (kind == QLatin1String("CIImage"))
        return key == QLatin1String("inputImage") ? Kind::none : Kind::picture;
    if (kind == QLatin1String("CIVector")) {
        // These two filters show their vectors as plain number fields even where the type says
        // offset, which would otherwise give an angle and a radius row.
        const bool vectorShown
            = name == QLatin1String("CIToneCurve") || name == QLatin1String("CITemperatureAndTint");
        return type == QLatin1String("CIAttributeTypeOffset") && !vectorShown ? Kind::offset : Kind::vector;
    }
    if (kind == QLatin1String("NSAffineTransform"))
        return Kind::transform;
    return Kind::none;
}

// Builds the rows of one filter's panel from the bottom upwards. The row methods place their
// controls at y and then raise y past the row, so the caller sets the layout by the order of its
// calls. The engine is held by reference and has to outlive the builder.
class Builder {
public:
    Builder(ICoreImageFilter& engine, QString name, double width, const QVariantMap& defaults)
        : engine_(engine)
        , name_(std::move(name))
        , w_(int(width))
        , defaults_(defaults)
    {
    }

    std::vector<GeneratedControl> controls;
    int y = 0;

    template <typename T> T* add(QRect frame, const QVariant& key = QVariant(), const char* action = nullptr)
    {
        return addGeneratedControl<T>(controls, frame, key, action);
    }

    QLabel* label(QRect frame, const QString& text, const QVariant& key = QVariant())
    {
        return addGeneratedLabel(controls, frame, text, key);
    }

    QString displayName(const QString& key, const QVariantMap& attribute) const
    {
        const QString name = attribute.value(kDisplayName).toString();
        // Without a display name the input key itself is looked up for translation.
        return engine_.localizedString(name.isEmpty() ? key : name);
    }

    // Stepper, field, label and slider of one row at y, in that order.
    void sliderRow(int rowY, const QVariant& key, const char* action, double low, double high, double value,
        double increment, const QString& pattern, const QString& text, int labelHeight = 13)
    {
        // The three controls share one key and one action, so an edit in any of them reaches the
        // same handler for the same input. In a panel 200 wide the slider runs from 11 to 138, the
        // field from 142 to 185 and the stepper from 185 to 200.
        Stepper* stepper = add<Stepper>(QRect(w_ - 15, rowY + 1, 15, 22), key, action);
        FormattedNumberField* field = add<FormattedNumberField>(QRect(w_ - 58, rowY + 3, 43, 19), key, action);
        // An empty pattern, which numberRow passes for types it doesn't list, leaves the field
        // with its own formatting.
        if (!pattern.isEmpty())
            field->setFormatter(PatternNumberFormatter(pattern));
        label(QRect(11, rowY + 17, w_ - 73, labelHeight), text);
        DoubleSlider* slider = add<DoubleSlider>(QRect(11, rowY + 4, w_ - 73, 15), key, action);
        slider->setMinValue(low);
        slider->setMaxValue(high);
        slider->setDoubleValue(value);
        // Read back from the slider rather than taken from low and high, so the stepper covers the
        // range the slider reports.
        stepper->setMinValue(slider->minValue());
        stepper->setMaxValue(slider->maxValue());
        stepper->setIncrement(increment);
        stepper->setDoubleValue(value);
        field->setDoubleValue(value);
    }

    void colorRow(const QString& key, const QVariantMap& attribute, int tag, QVariantMap& colorRepObjects)
    {
        ColorWell* well = add<ColorWell>(QRect(16, y, 40, 20), key, "changeColor");
        well->setProperty("tag", tag);
        // Ties the tag, as text, to the input key, so that the input can be found from the tag
        // shared by the well and its label.
        colorRepObjects.insert(QString::number(tag), key);
        // As soon as the document has any defaults, the colour is looked up there alone. The
        // attribute's default counts only when the document has none at all.
        const QVariant initial = defaults_.isEmpty() ? attribute.value(kDefault) : defaults_.value(key);
        if (initial.metaType() == QMetaType::fromType<CIColor>())
            well->setColor(initial.value<CIColor>().toQColor());
        else if (initial.metaType() == QMetaType::fromType<QColor>())
            well->setColor(initial.value<QColor>());
        else if (initial.metaType() == QMetaType::fromType<QString>()) {
            const QColor parsed = CIColor::colorWithString(initial.toString()).toQColor();
            // Text that yields no valid colour leaves the well as it was.
            if (parsed.isValid())
                well->setColor(parsed);
        }
        QLabel* name = label(QRect(61, y, w_ - 61, 16), displayName(key, attribute), key);
        name->setProperty("tag", tag);
        y += 22;
    }

    void booleanRow(const QString& key, const QVariantMap& attribute)
    {
        QCheckBox* box = add<QCheckBox>(QRect(16, y, 155, 16), key, "changeFilterDecimalControl");
        box->setText(displayName(key, attribute));
        // The box starts from the attribute's default; the document's defaults are not consulted
        // here.
        box->setChecked(attribute.value(kDefault).toBool());
        y += 20;
    }

    // An image well, its label and (but for a material) its Open button. Inputs of the content
    // library's kinds get its pictures in the well's pop-up and their own action; any other
    // picture input gets a well with an empty list, which takes dropped, pasted and opened
    // pictures like the others.
    void pictureRow(const QString& key, const QVariantMap& attribute)
    {
        // The key alone settles the well's action, its type and the list behind its pop-up.
        const PictureInputKind kind = CIFImageInputKinds(key);
        auto* well = add<CIFPopUpImageView>(QRect(11, y, 50, 50), key, kind.action);
        well->setDelegate(well);
        QString title = attribute.value(kDisplayName).toString();
        // Falls back to the name attribute that composition ports use. With neither name the well
        // gets no title, while the label below still shows the key through displayName.
        if (title.isEmpty())
            title = attribute.value(QStringLiteral("QCPortAttributeNameKey")).toString();
        if (!title.isEmpty())
            well->setTitle(title);
        well->setType(kind.type);
        // The list function is null for picture inputs outside the content library's kinds, and
        // the well then gets no data source.
        if (kind.list)
            well->setDataSource(kind.list(engine_));
        label(QRect(66, y + 22, w_ - 66, 20), displayName(key, attribute));
        // A material input gets neither an Open button nor a starting picture here. A gradient
        // input starts with the first of the engine's gradients, or with no picture if there are
        // none; other inputs start with the picture "fish".
        if (key != QLatin1String("inputShadingImage")) {
            auto* open = add<QPushButton>(QRect(66, y + 3, 50, 20), key, "additionalImageButton");
            open->setText(engine_.localizedString(QStringLiteral("Open")) + QStringLiteral("..."));
            if (key == QLatin1String("inputGradientImage")) {
                const QStringList gradients = engine_.CIFGradientNames();
                if (!gradients.isEmpty())
                    well->setImage(engine_.CIFGradientWithName(gradients.first()));
            } else {
                well->setImage(Picture::imageNamed(QStringLiteral("fish")));
            }
        }
        y += 55;
    }

    void vectorRow(const QString& key, const QVariantMap& attribute)
    {
        // An entry in the document takes the place of the attribute's default, even one that is
        // not a vector; a default-made CIVector is then used instead.
        const QVariant value = defaults_.contains(key) ? defaults_.value(key) : attribute.value(kDefault);
        const CIVector vector = value.metaType() == QMetaType::fromType<CIVector>() ? value.value<CIVector>()
                                                                                     : CIVector();
        const int n = vector.count();
        const QString text = displayName(key, attribute) + QStringLiteral(": ");
        // Each field takes 44 points from the right. At width 200 two fields leave the label 101
        // points beside them, but four would leave 13, so from three on the label goes above the
        // fields.
        if (n >= 3)
            label(QRect(11, y + 19, w_ - 22, 16), text);
        else if (n > 0)
            label(QRect(11, y, w_ - 44 * n - 11, 19), text);
        else
            label(QRect(11, y, w_ - 11, 19), text);
        const bool position = attribute.value(kType).toString() == QLatin1String("CIAttributeTypePosition");
        const PatternNumberFormatter format(position ? QStringLiteral("#0;0;-#0") : QStringLiteral("#0.##;0;-#0.##"));
        // Made from right to left: with two components, 1 sits at w_ - 44 and 0 at w_ - 88. As the
        // key-view chain leads from each control to the one made before it, this order makes it
        // run from left to right.
        for (int j = n - 1; j >= 0; --j) {
            auto* field = add<FormattedNumberField>(
                QRect(w_ - 44 * (n - j), y + 1, 42, 19), QVariantList { key, j }, "changeFilterVectorControl");
            field->setProperty("tag", j);
            field->setFormatter(format);
            field->setDoubleValue(vector.valueAtIndex(j));
        }
        if (n >= 3)
            y += 19;
        y += 20;
    }

    void offsetRow(const QString& key, const QVariantMap& attribute)
    {
        double radius = 0, angle = 0;
        const QVariant entry = defaults_.value(key);
        // The document may give the offset as a list of x and y, or as a map of polar or of
        // cartesian parts. Without a usable entry, or with a list shorter than two, radius and
        // angle stay 0; the attribute's own default is not read.
        if (entry.metaType() == QMetaType::fromType<QVariantList>()) {
            const QVariantList xy = entry.toList();
            if (xy.size() >= 2)
                decart_to_polar(xy[0].toDouble(), xy[1].toDouble(), &radius, &angle);
        } else if (entry.metaType() == QMetaType::fromType<QVariantMap>()) {
            const QVariantMap parts = entry.toMap();
            // One polar part is enough for the map to be read as polar, and the other then counts
            // as 0. The cartesian parts are looked at just when both polar ones are missing, with
            // the same rule for a missing x or y.
            if (parts.contains(QStringLiteral("radius")) || parts.contains(QStringLiteral("angle"))) {
                radius = parts.value(QStringLiteral("radius")).toDouble();
                angle = parts.value(QStringLiteral("angle")).toDouble();
            } else if (parts.contains(QStringLiteral("x")) || parts.contains(QStringLiteral("y"))) {
                decart_to_polar(parts.value(QStringLiteral("x")).toDouble(),
                    parts.value(QStringLiteral("y")).toDouble(), &radius, &angle);
            }
        }
        const QString name = displayName(key, attribute);
        // The angle takes the lower row and the radius the one 27 points above it, which together
        // make the 54 points added to y. Each key pairs the input with the part being edited, as
        // both rows share one action.
        sliderRow(y, QVariantList { key, QStringLiteral("angle") }, "changeFilterOffsetControl", 0,
            2 * std::numbers::pi, angle, 0.1, QStringLiteral("#0.##;0;-#0.##"), name + QStringLiteral(" Angle"));
        sliderRow(y + 27, QVariantList { key, QStringLiteral("radius") }, "changeFilterOffsetControl", 0, 100,
            radius, 5, QStringLiteral("##0.#;0;-##0.#"), name + QStringLiteral(" Radius"), 16);
        y += 54;
    }

    void numberRow(const QString& key, const QVariantMap& attribute)
    {
        // Prefers the first attribute and falls back to the second, so the slider's own limits
        // count just where the general limit is missing. With neither present the limit is 0.
        const auto read = [&](const char* first, const char* second) {
            const QVariant value = attribute.value(QLatin1String(first));
            return (value.isValid() ? value : attribute.value(QLatin1String(second))).toDouble();
        };
        const double low = read("CIAttributeMin", "CIAttributeSliderMin");
        double high = read("CIAttributeMax", "CIAttributeSliderMax");
        // The document can replace the upper limit under the input's key with "_max" added. This
        // comes before the increment is worked out, so the step follows the replaced limit.
        const QString maxKey = key + QStringLiteral("_max");
        if (defaults_.contains(maxKey))
            high = double(defaults_.value(maxKey).toFloat());
        // The value shown is the attribute's default; the document supplies no more than the upper
        // limit in this row.
        const double value = attribute.value(kDefault).toDouble();
        const QString type = attribute.value(kType).toString();
        // A tenth of the range is the step for scalars, distances and types not listed below: 0 to
        // 100 moves by 10. Times, angles and whole numbers replace it with a fixed step.
        double increment = (high - low) / 10;
        QString pattern;
        if (type == QLatin1String("CIAttributeTypeTime")) {
            increment = 0.01;
            pattern = QStringLiteral("#0.##;0;-#0.##");
        } else if (type == QLatin1String("CIAttributeTypeScalar") || type == QLatin1String("CIAttributeTypeDistance")) {
            pattern = QStringLiteral("###0.##;0;-###0.##");
        } else if (type == QLatin1String("CIAttributeTypeAngle")) {
            increment = 0.05;
            pattern = QStringLiteral("##0.##;0;-##0.##");
        } else if (type == QLatin1String("CIAttributeTypeInteger") || type == QLatin1String("CIAttributeTypeCount")) {
            increment = 1;
            pattern = QStringLiteral("#0;0;-#0");
        }
        sliderRow(y, key, "changeFilterDecimalControl", low, high, value, increment, pattern,
            displayName(key, attribute) + QStringLiteral(": "));
        y += 27;
    }

    void transformGroup(const QString& key, const QVariantMap& attribute)
    {
        // Starts from the transform that changes nothing, then takes the attribute's default, then
        // the document's entry.
        double scale = 1, angle = 0, stretch = 1, skew = 0, tx = 0, ty = 0;
        transform_to_standard_fields(attribute.value(kDefault), &scale, &angle, &stretch, &skew, &tx, &ty);
        // An entry that is no map reads as an empty one and changes nothing. Parts are taken
        // singly: an entry with just "angle" keeps the scale, stretch, skew and shift found so
        // far.
        const QVariantMap entry = defaults_.value(key).toMap();
        const auto take = [&](const char* part, double& field) {
            if (entry.contains(QLatin1String(part)))
                field = entry.value(QLatin1String(part)).toDouble();
        };
        take("scale", scale);
        take("angle", angle);
        take("stretch", stretch);
        take("skew", skew);
        take("tx", tx);
        take("ty", ty);
        const char* action = "changeFilterTransformControl";
        label(QRect(11, y + 8, w_ - 73, 13), engine_.localizedString(QStringLiteral("Center")));
        const PatternNumberFormatter whole(QStringLiteral("###0;0;-###0"));
        // The y field is made first and sits at the right, so the key-view chain leads from x on
        // to y.
        for (const auto& [part, x, value] : { std::tuple { "tY", w_ - 45, ty }, std::tuple { "tX", w_ - 92, tx } }) {
            auto* field = add<FormattedNumberField>(
                QRect(x, y + 3, 43, 19), QVariantList { key, QString::fromLatin1(part) }, action);
            field->setFormatter(whole);
            field->setDoubleValue(value);
        }
        // Places one slider row above the centre fields. The offsets go up by 27, the height of a
        // slider row, and a new row has to keep that spacing.
        const auto row = [&](int offset, const char* part, double low, double high, double value,
                             const char* pattern, const char* text, int labelHeight) {
            sliderRow(y + offset, QVariantList { key, QString::fromLatin1(part) }, action, low, high, value, 0.1,
                QString::fromLatin1(pattern), engine_.localizedString(QString::fromLatin1(text)), labelHeight);
        };
        row(27, "skew", -2, 2, skew, "#0.##;0;-#0.##", "Skew", 13);
        // The lower limits of stretch and scale lie just above 0, so that the slider has no
        // position that would flatten the picture to nothing.
        row(54, "stretch", 0.01, 10, stretch, "##0.##;0;-##0.##", "Stretch", 13);
        row(81, "angle", 0, 2 * std::numbers::pi, angle, "#0.##;0;-#0.##", "Angle", 13);
        row(108, "scale", 0.02, 10, scale, "##0.##;0;-##0.##", "Scale", 16);
    }

    const QString& name() const { return name_; }

private:
    ICoreImageFilter& engine_;
    QString name_;
    // Whole points: a width of 200.8 is laid out as 200.
    int w_;
    QVariantMap defaults_;
};

} // namespace

PictureInputKind CIFImageInputKinds(const QString& key)
{
    using List = CIFImageWellDataSource (*)(const ICoreImageFilter&);
    // The list is handed over as a function and not called here. pictureRow calls it with its
    // engine when it makes the well, so asking for an input's kind loads no pictures.
    const auto kind = [](const char* action, const QString& type, List list) {
        return PictureInputKind { action, type, list };
    };
    if (key == QLatin1String("inputShadingImage"))
        return kind("shadedMaterialsPopUpButton", CIFPopUpImageView::shadingType,
            &CIFImageWellDataSource::shadingMaterials);
    if (key == QLatin1String("inputMaskImage"))
        return kind("maskPopUpButton", QString(), &CIFImageWellDataSource::masks);
    if (key == QLatin1String("inputDisplacementImage") || key == QLatin1String("inputTexture"))
        return kind("texturePopUpButton", QString(), &CIFImageWellDataSource::glassTextures);
    if (key == QLatin1String("inputGradientImage"))
        return kind(
            "gradientPopUpButton", CIFPopUpImageView::gradientType, &CIFImageWellDataSource::gradients);
    if (key == QLatin1String("inputBackgroundImage") || key == QLatin1String("inputTargetImage")
        || key == QLatin1String("backgroundImage"))
        return kind("backgroundPopUpButton", QString(), &CIFImageWellDataSource::backgrounds);
    // Any other key. The null list tells pictureRow to set no data source, and the action is the
    // one the Open button uses.
    return kind("additionalImageButton", QString(), nullptr);
}

std::vector<GeneratedControl> CIFControlsForFilterName(ICoreImageFilter& engine, const QString& name,
    double width, const QVariantMap& documentDefaults, QVariantMap& colorRepObjects)
{
    // A name the engine has no filter for may be a composition's identifier.
    if (!engine.CIFQueryInputKeysForFilter(name))
        return CIFControlsForComposition(compositionForControls(name), width, documentDefaults, colorRepObjects);
    const QStringList keys = engine.CIFQueryInputKeysForFilter(name).value_or(QStringList());
    const QVariantMap attributes = engine.CIFQueryAttributesForFilter(name).value_or(QVariantMap());
    std::vector<std::pair<QString, QVariantMap>> byKind[int(Kind::none) + 1];
    for (const QString& key : keys) {
        // A key without attributes gives an empty map, which kindOf sorts under none.
        const QVariantMap attribute = attributes.value(key).toMap();
        const Kind kind = kindOf(name, key, attribute);
        // inputImage has no row on purpose, since it is the picture being filtered, and so it is
        // kept out of the warning.
        if (kind == Kind::none && key != QLatin1String("inputImage"))
            qWarning().noquote() << QStringLiteral("bad inputKey %1 in filter ").arg(key);
        byKind[int(kind)].emplace_back(key, attribute);
    }
    Builder builder(engine, name, width, documentDefaults);
    const auto section = [&](Kind kind) -> const auto& { return byKind[int(kind)]; };
    // Colour tags count up from the bottom row: with the colours A and B in input order, B gets
    // 1000 at y = 0 and A gets 1001 at y = 22.
    int tag = 1000;
    // The sections are stacked from the bottom up, and each is walked backwards so that its first
    // input ends up highest. Changing the order of these loops moves the sections on the panel.
    for (auto it = section(Kind::color).rbegin(); it != section(Kind::color).rend(); ++it)
        builder.colorRow(it->first, it->second, tag++, colorRepObjects);
    for (auto it = section(Kind::picture).rbegin(); it != section(Kind::picture).rend(); ++it)
        builder.pictureRow(it->first, it->second);
    for (auto it = section(Kind::boolean).rbegin(); it != section(Kind::boolean).rend(); ++it)
        builder.booleanRow(it->first, it->second);
    // The extent is left out here and not in kindOf, where it still counts as a vector and so
    // raises no warning.
    for (auto it = section(Kind::vector).rbegin(); it != section(Kind::vector).rend(); ++it)
        if (!isExtentWithoutRow(name, it->first))
            builder.vectorRow(it->first, it->second);
    for (auto it = section(Kind::offset).rbegin(); it != section(Kind::offset).rend(); ++it)
        builder.offsetRow(it->first, it->second);
    for (auto it = section(Kind::number).rbegin(); it != section(Kind::number).rend(); ++it)
        builder.numberRow(it->first, it->second);
    // Has to come last: transformGroup places its rows from y but doesn't raise y, so a row made
    // after it would land on top of it.
    if (!section(Kind::transform).empty())
        builder.transformGroup(section(Kind::transform).front().first, section(Kind::transform).front().second);

    // The key-view chain (each control leading on to the one made before it) is set by the
    // installer, once the controls share a window.
    return std::move(builder.controls);
}

// Works out the height from the attributes alone, without making controls. It tests class and type
// itself instead of calling kindOf, so a new kind of row needs an entry here as well.
double CIFHeightForControlsOfFilterName(ICoreImageFilter& engine, const QString& name)
{
    if (!engine.CIFQueryInputKeysForFilter(name)) {
        const QCCompositionPtr composition = compositionForControls(name);
        // A name known neither to the engine nor to the composition repository takes no height.
        return composition ? CIFHeightForControlsOfComposition(*composition) : 0;
    }
    const QStringList keys = engine.CIFQueryInputKeysForFilter(name).value_or(QStringList());
    const QVariantMap attributes = engine.CIFQueryAttributesForFilter(name).value_or(QVariantMap());
    double sum = 0;
    for (const QString& key : keys) {
        const QVariantMap attribute = attributes.value(key).toMap();
        const QString kind = attribute.value(kClass).toString();
        const QString type = attribute.value(kType).toString();
        if (kind == QLatin1String("CIColor"))
            sum += 22;
        else if (kind == QLatin1String("NSNumber"))
            sum += type == QLatin1String("CIAttributeTypeBoolean") ? 20 : 27;
        else if (kind == QLatin1String("CIImage") && key != QLatin1String("inputImage"))
            sum += 55;
        else if (kind == QLatin1String("CIVector"))
            sum += type == QLatin1String("CIAttributeTypeOffset") ? 54 : isExtentWithoutRow(name, key) ? 0 : 20;
        else if (kind == QLatin1String("NSAffineTransform"))
            sum += 128;
    }
    // The 11 points are added once, and just when some row takes space: a colour, a check box and
    // two numbers need 22 + 20 + 27 + 27 + 11 = 107.
    return sum > 0 ? sum + 11 : 0;
}
