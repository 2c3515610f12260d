// The parameter panel of a composition, made from its published input ports.
#include "GeneratedCompositionControls.h"
#include "GeneratedControlMaking.h"

#include "OwnFilters.h"

#include "compositions/QCCompositionConstants.h"
#include "compositions/QCCompositionRepository.h"
#include "compositions/QCRenderer.h"
#include "imaging/CIColor.h"
#include "widgets/ColorWell.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/PatternNumberFormatter.h"
#include "widgets/Stepper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QtDebug>

#include <algorithm>

namespace {

// The row an input port gets. The values index the per-kind lists in CIFControlsForComposition,
// whose number is taken from noControl, so noControl has to stay last. A port of kind none is
// reported in the log, while noControl is left out silently.
enum class Kind { color, picture, boolean, menu, number, none, noControl };

Kind kindOf(const QString& key, const QVariantMap& port)
{
    // The picture the composition filters is the document's; its on-picture point is a pair of
    // ordinary number rows as well as a point to drag.
    if (key == QCCompositionInputImageKey)
        return Kind::noControl;
    const QString type = port.value(QCPortAttributeTypeKey).toString();
    if (type == QCPortTypeColor)
        return Kind::color;
    if (type == QCPortTypeBoolean)
        return Kind::boolean;
    // Has to come before the number test, which accepts index ports too: an index port with menu
    // items becomes a pop-up, one without them a number row.
    if (type == QCPortTypeIndex && port.contains(QCPortAttributeMenuItemsKey))
        return Kind::menu;
    if (type == QCPortTypeNumber || type == QCPortTypeIndex)
        return Kind::number;
    if (type == QCPortTypeImage)
        return Kind::picture;
    return Kind::none;
}

// Each height has to equal what the matching row method of CompositionRows adds to y, because the
// panel's height is worked out without making the controls. Kinds without a row count 0.
double rowHeight(Kind kind)
{
    switch (kind) {
    case Kind::color:
        return 22;
    case Kind::picture:
        return 55;
    case Kind::boolean:
        return 20;
    case Kind::menu:
    case Kind::number:
        return 27;
    default:
        return 0;
    }
}

// The range a number row's slider gets when the port gives none or half of one.
std::pair<double, double> numberRange(const QString& identifier, const QVariantMap& port, double value)
{
    // With no limits, a value of 3 gives 0 to 6, and a value of -4 gives -4 to 1. A minimum of 2
    // alone, with the value 5, gives 2 to 32. The 1.0 keeps the range open when the value is 0.
    const QVariant minimum = port.value(QCPortAttributeMinimumValueKey);
    const QVariant maximum = port.value(QCPortAttributeMaximumValueKey);
    const double low = minimum.isValid() ? minimum.toDouble() : std::min(0.0, value);
    double high;
    if (maximum.isValid())
        high = maximum.toDouble();
    else if (minimum.isValid())
        high = std::max({ value, 16 * minimum.toDouble(), 1.0 });
    else if (identifier == QLatin1String("/motion blur"))
        high = 360;
    else
        high = std::max({ 2 * value, value, 1.0 });
    return { low, high };
}

// Lays out the rows from the panel's bottom upwards: each row method places its controls at y and
// then raises y by the row's height, so the order of the calls is the order on the panel.
class CompositionRows {
public:
    // The composition must not be null and has to outlive this object, which keeps a reference to
    // it. The one-by-one renderer serves to read the inputs' current values; nothing is drawn with
    // it here.
    CompositionRows(const QCCompositionPtr& composition, double width, const QVariantMap& defaults)
        : composition_(*composition)
        , w_(int(width))
        , defaults_(defaults)
        , renderer_(QCRenderer::initOffScreenWithSize(QSizeF(1, 1), composition))
    {
    }

    std::vector<GeneratedControl> controls;
    int y = 0;

    void colorRow(const QString& key, const QVariantMap& port, int tag, QVariantMap& colorRepObjects)
    {
        ColorWell* well = add<ColorWell>(QRect(16, y, 40, 20), key, "changeColor");
        well->setProperty("tag", tag);
        // Records which input a tag stands for, under the tag written as text, such as "1000". The
        // well and its label carry the same tag.
        colorRepObjects.insert(QString::number(tag), key);
        const QVariant value = valueOf(key, port);
        // The colour may come as either class; a value of another type leaves the well with its
        // initial colour.
        if (value.metaType() == QMetaType::fromType<CIColor>())
            well->setColor(value.value<CIColor>().toQColor());
        else if (value.metaType() == QMetaType::fromType<QColor>())
            well->setColor(value.value<QColor>());
        QLabel* name = label(QRect(61, y, w_ - 61, 16), labelText(key, port), key);
        name->setProperty("tag", tag);
        y += 22;
    }

    void pictureRow(const QString& key, const QVariantMap& port)
    {
        label(QRect(66, y + 22, w_ - 66, 20), labelText(key, port), key);
        y += 55;
    }

    void booleanRow(const QString& key, const QVariantMap& port)
    {
        QCheckBox* box = add<QCheckBox>(QRect(16, y, 155, 16), key, "changeFilterDecimalControl");
        box->setText(labelText(key, port));
        box->setChecked(valueOf(key, port).toBool());
        y += 20;
    }

    void menuRow(const QString& key, const QVariantMap& port)
    {
        label(QRect(11, y, 120, 20), labelText(key, port) + QStringLiteral(": "));
        // The pop-up itself gets no input key, unlike the other controls: each titled item carries
        // it instead, which is where selectQuartzMenuItem looks for it.
        QComboBox* popUp = add<QComboBox>(QRect(w_ - 100, y, 100, 22), QVariant(), "changeQuartzPopUpControl");
        // Counts the titled items alone. For the items A, "-", B the positions are 0, 1, 2, but A
        // has tag 0 and B tag 1.
        int tag = 0;
        for (const QVariant& item : port.value(QCPortAttributeMenuItemsKey).toList()) {
            const QString title = item.toString();
            if (title == QLatin1String("-")) {
                popUp->insertSeparator(popUp->count());
                continue;
            }
            popUp->addItem(title, key);
            popUp->setItemData(popUp->count() - 1, tag++, kQuartzMenuItemTagRole);
        }
        // The value counts the separators too.
        const int position = valueOf(key, port).toInt();
        // A value outside the list leaves the choice as adding the items left it.
        if (position >= 0 && position < popUp->count())
            popUp->setCurrentIndex(position);
        y += 27;
    }

    void numberRow(const QString& key, const QVariantMap& port)
    {
        const double value = valueOf(key, port).toDouble();
        auto [low, high] = numberRange(composition_.identifier(), port, value);
        const QString maxKey = key + QStringLiteral("_max");
        // The document can replace the upper limit: for a key "inputRadius" it does so under
        // "inputRadius_max". The lower limit stays as numberRange gave it.
        if (defaults_.contains(maxKey))
            high = double(defaults_.value(maxKey).toFloat());
        const bool index = port.value(QCPortAttributeTypeKey).toString() == QCPortTypeIndex;
        const char* action = "changeFilterDecimalControl";

        Stepper* stepper = add<Stepper>(QRect(w_ - 15, y + 1, 15, 22), key, action);
        auto* field = add<FormattedNumberField>(QRect(w_ - 58, y + 3, 43, 19), key, action);
        field->setAlignment(Qt::AlignRight);
        field->setFormatter(
            PatternNumberFormatter(index ? QStringLiteral("#0;0;-#0") : QStringLiteral("###0.##;0;-###0.##")));
        label(QRect(11, y + 17, w_ - 73, 13), labelText(key, port) + QStringLiteral(": "));
        auto* slider = add<DoubleSlider>(QRect(11, y + 4, w_ - 73, 15), key, action);
        slider->setMinValue(low);
        slider->setMaxValue(high);
        slider->setDoubleValue(value);
        // The stepper takes over the limits the slider reports, so both controls cover the same
        // range. Index ports move by whole steps; other numbers by a tenth of the range, so 0 to 6
        // gives steps of 0.6.
        stepper->setMinValue(slider->minValue());
        stepper->setMaxValue(slider->maxValue());
        stepper->setIncrement(index ? 1 : (high - low) / 10);
        stepper->setDoubleValue(value);
        field->setDoubleValue(value);
        y += 27;
    }

private:
    template <typename T> T* add(QRect frame, const QVariant& key = QVariant(), const char* action = nullptr)
    {
        return addGeneratedControl<T>(controls, frame, key, action);
    }

    QLabel* label(QRect frame, const QString& text, const QVariant& key = QVariant())
    {
        return addGeneratedLabel(controls, frame, text, key);
    }

    static QString labelText(const QString& key, const QVariantMap& port)
    {
        const QString name = port.value(QCPortAttributeNameKey).toString();
        return name.isEmpty() ? key : name;
    }

    // The input's current value: the renderer's, or the port's default without a renderer.
    QVariant valueOf(const QString& key, const QVariantMap& port) const
    {
        return renderer_ ? renderer_->valueForInputKey(key) : port.value(QCPortAttributeDefaultValueKey);
    }

    const QCComposition& composition_;
    int w_;
    // Read for the "_max" entries; the values shown come from valueOf.
    QVariantMap defaults_;
    std::unique_ptr<QCRenderer> renderer_;
};

} // namespace

QCCompositionRepository* programCompositionRepository()
{
    OwnFilters::registerCompositionFilters();
    return QCCompositionRepository::sharedCompositionRepository();
}

QCCompositionPtr compositionForControls(const QString& identifier)
{
    // Goes through programCompositionRepository rather than straight to the shared repository, so
    // that the program's filters are registered before this lookup too.
    const QCCompositionRepository* repository = programCompositionRepository();
    return repository ? repository->compositionWithIdentifier(identifier) : nullptr;
}

// Sorts the ports by kind first, then makes the rows one section at a time. The colour tags are
// added to colorRepObjects, whose other entries stay. A null composition gives no controls and
// leaves the map alone.
std::vector<GeneratedControl> CIFControlsForComposition(const QCCompositionPtr& composition, double width,
    const QVariantMap& documentDefaults, QVariantMap& colorRepObjects)
{
    if (!composition)
        return {};
    std::vector<std::pair<QString, QVariantMap>> byKind[int(Kind::noControl) + 1];
    for (const QString& key : composition->inputKeys()) {
        const QVariantMap port = composition->attributesForInputKey(key);
        const Kind kind = kindOf(key, port);
        if (kind == Kind::none)
            qWarning().noquote() << QStringLiteral("bad inputKey %1 in filter ").arg(key);
        // Ports of the kinds none and noControl are collected too, but no section below reads
        // them.
        byKind[int(kind)].emplace_back(key, port);
    }
    CompositionRows rows(composition, width, documentDefaults);
    // Since y grows upwards, the last input has to be placed first for the section to read in
    // input order from the top. Colours A, B, C are made as C at y = 0 with tag 1000, B at 22 with
    // 1001 and A at 44 with 1002.
    const auto backwards = [&](Kind kind, auto&& make) {
        const auto& inputs = byKind[int(kind)];
        for (auto it = inputs.rbegin(); it != inputs.rend(); ++it)
            make(it->first, it->second);
    };
    int tag = 1000;
    backwards(Kind::color, [&](const QString& key, const QVariantMap& port) {
        rows.colorRow(key, port, tag++, colorRepObjects);
    });
    backwards(Kind::picture, [&](const QString& key, const QVariantMap& port) { rows.pictureRow(key, port); });
    backwards(Kind::boolean, [&](const QString& key, const QVariantMap& port) { rows.booleanRow(key, port); });
    backwards(Kind::menu, [&](const QString& key, const QVariantMap& port) { rows.menuRow(key, port); });
    backwards(Kind::number, [&](const QString& key, const QVariantMap& port) { rows.numberRow(key, port); });
    // A plain return would copy a member, so the move is spelled out.
    return std::move(rows.controls);
}

void selectQuartzMenuItem(QComboBox* popUp, const QVariantMap& values)
{
    // The first item with a key speaks for the whole pop-up, because menuRow gives all its titled
    // items the same key. The search ends with that item, whether or not a tag matches.
    for (int i = 0; i < popUp->count(); ++i) {
        const QString key = popUp->itemData(i, kQuartzMenuItemKeyRole).toString();
        if (key.isEmpty())
            continue; // a separator
        const QVariant value = values.value(key);
        if (!value.isValid())
            return;
        // Compares tags, not positions. The key test leaves out separators, whose missing tag
        // would read as 0 and match a value of 0.
        for (int j = 0; j < popUp->count(); ++j)
            if (!popUp->itemData(j, kQuartzMenuItemKeyRole).toString().isEmpty()
                && popUp->itemData(j, kQuartzMenuItemTagRole).toInt() == value.toInt()) {
                popUp->setCurrentIndex(j);
                return;
            }
        return;
    }
}

double CIFHeightForControlsOfComposition(const QCComposition& composition)
{
    double sum = 0;
    for (const QString& key : composition.inputKeys())
        sum += rowHeight(kindOf(key, composition.attributesForInputKey(key)));
    // The 11 points are added once, and just when there is a row: a colour and two numbers take 22
    // + 27 + 27 + 11 = 87.
    return sum > 0 ? sum + 11 : 0;
}
