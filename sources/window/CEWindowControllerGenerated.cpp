// The generated panel: the rows the controls builder makes from the effect's inputs, put on
// the panel's page "50", wired to the change handlers and given the values the effect was
// last used with.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "CIFMain.h"
#include "CIFPopUpImageView.h"
#include "GeneratedCompositionControls.h"
#include "GeneratedControlsBuilder.h"

#include "Geometry.h"
#include "imaging/CIColor.h"
#include "imaging/CIVector.h"
#include "widgets/ColorWell.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/IdentifiedStack.h"
#include "widgets/Stepper.h"

#include "graphics/Picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>

namespace {

// Picks the setter by the control's class; a control of another class stays as it was. A check box
// is ticked for every value but 0, so 0.5 ticks it too.
void showValue(QWidget* control, double value)
{
    // Holds back whatever the setters would emit, so that filling in a stored value does not run a
    // change handler as if the user had edited it.
    const QSignalBlocker blocker(control);
    if (auto* slider = qobject_cast<DoubleSlider*>(control))
        slider->setDoubleValue(value);
    else if (auto* stepper = qobject_cast<Stepper*>(control))
        stepper->setDoubleValue(value);
    else if (auto* field = qobject_cast<FormattedNumberField*>(control))
        field->setDoubleValue(value);
    else if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setChecked(value != 0);
}

// Takes one number out of a compound value: by position from a vector or list, by name from a map.
// An empty result means that there is no such part, which the caller has to tell apart from a real
// 0.
std::optional<double> partOf(const QVariant& value, int index, const QString& part)
{
    // The type actually held decides, not what the variant could be converted to, so a plain
    // number or text falls through to the empty result.
    if (value.metaType() == QMetaType::fromType<CIVector>()) {
        const CIVector vector = value.value<CIVector>();
        if (vector.count() >= 2)
            return vector.valueAtIndex(index);
        return std::nullopt;
    }
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        const QVariantList list = value.toList();
        // With the list (3, 8), index 1 gives 8 and index 2 gives nothing.
        if (index >= 0 && index < list.size())
            return list[index].toDouble();
        return std::nullopt;
    }
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap map = value.toMap();
        // The name is lowered before the lookup, so the map's own keys must be in lower case:
        // "Angle" finds "angle".
        if (map.contains(part.toLower()))
            return map.value(part.toLower()).toDouble();
    }
    return std::nullopt;
}

} // namespace

// Needs CIFFilterName_ to name the new effect already and the engine to exist, as both are used
// without a check. The values arrive in layers: pictures are seeded first, each control is then
// restored from the remembered values, and those values go into the attributes last.
void CEWindowController::installGeneratedControls(const QVariantMap& remembered, const QVariantMap& documentDefaults)
{
    // The builder below is handed this collection again, so entries of the previous effect must be
    // gone before it runs.
    colorsRepObjects_.clear();
    ui_->labelColorWell1->setText(QString());
    const QString name = CIFFilterName_;
    const double height = CIFHeightForControlsOfFilterName(*CIFPlugInInstance_, name);

    // The panel gives the scroller room when the rows are taller than the pane that shows them.
    double width = ui_->filtersSplitView->width() - 3;
    const QWidget* pane = ui_->filtersSplitView->count() > 1 ? ui_->filtersSplitView->widget(1) : nullptr;
    // CISpotLight counts as 30 taller: with a pane 400 high, rows of 380 already take the narrower
    // width, since 410 is more than 400.
    const double extra = name == QLatin1String("CISpotLight") ? 30 : 0;
    // With a split view 300 wide and a scroll bar of 16, the rows get 297 - 12 = 285. Without a
    // second pane there is nothing to compare with, and the width stays at 297.
    if (pane && height + extra > pane->height())
        width -= ui_->filtersSplitView->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
    std::vector<GeneratedControl> built
        = CIFControlsForFilterName(*CIFPlugInInstance_, name, width, documentDefaults, colorsRepObjects_);

    // The old rows go first, without reaching any handler on their way out.
    QWidget* view = ui_->filterGeneratedControlsView;
    for (QWidget* old : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        old->disconnect(this);
        old->hide();
        old->setParent(nullptr); // out of the refresh's and the colour handler's reach at once
        // Deletion waits for the event loop, so a control whose own signal is still being handled
        // is not destroyed under it.
        old->deleteLater();
    }

    // The union of all frames gives the height for the flip below. It starts as a null rectangle,
    // which adds nothing to a union; with no controls it stays null and the view's minimum height
    // becomes 5.
    QRect bounds;
    for (const GeneratedControl& control : built)
        bounds = bounds.united(control.frame);
    // Seeding has to precede the restoring below, which replaces a seeded picture when the effect
    // remembers one of its own.
    for (const GeneratedControl& control : built)
        if (auto* well = qobject_cast<CIFPopUpImageView*>(control.widget.get()))
            seedPictureWell(well, documentDefaults);
    const QVariantMap descriptions = CIFPlugInInstance_->CIFQueryAttributesForFilter(name).value_or(QVariantMap());
    // Tab order: the effect list, the controls from the last made to the first, Apply.
    QWidget* previous = ui_->tableView;
    for (auto it = built.rbegin(); it != built.rend(); ++it) {
        QWidget* control = it->widget.get();
        // Rows were laid out upward from the bottom; widgets count downward from the top.
        const QRect& frame = it->frame;
        control->setParent(view);
        // With bounds from 0 to 99, a frame at y 70 and 20 high lands at 100 - 90 = 10, and one at
        // y 0 lands at 80.
        control->setGeometry(frame.x(), bounds.bottom() + 1 - (frame.y() + frame.height()), frame.width(),
            frame.height());
        control->setEnabled(true);
        // Restoring comes before connecting: the slider's new maximum and the well's picture are
        // set without a signal blocker, and no handler of this window may hear of them.
        restoreGeneratedControl(control, built, remembered, documentDefaults, descriptions);
        connectGeneratedControl(control);
        control->show();
        // Qt orders only widgets of the same window, so the control must have its parent by now.
        QWidget::setTabOrder(previous, control);
        previous = control;
        it->widget.release(); // the view owns it now
    }
    QWidget::setTabOrder(previous, ui_->applyButton);
    view->setMinimumHeight(bounds.height() + 5);
    view->updateGeometry();

    // Goes last so that a remembered value replaces the picture that seeding stored under the same
    // key.
    for (auto it = remembered.cbegin(); it != remembered.cend(); ++it)
        if (CIFAttributes_)
            CIFAttributes_->insert(it.key(), it.value());
}

// Looks in the engine's image storage first and then by the kind of input. An unknown key, an
// empty name list or a failed lookup all end at the sample picture.
PicturePtr CEWindowController::firstPictureForInput(const QString& key)
{
    CIFMain& engine = *CIFPlugInInstance_;
    if (const PicturePtr stored = engine.CIFImageStorage().value(key))
        return stored;
    // Guards the call of first() on the list, which must not be made when there are no names.
    const auto first = [](const QStringList& names, auto&& pictureNamed) -> PicturePtr {
        return names.isEmpty() ? PicturePtr() : pictureNamed(names.first());
    };
    PicturePtr picture;
    if (key == QLatin1String("CIFInputGradientImage") || key == QLatin1String("inputGradientImage"))
        picture = first(engine.CIFGradientNames(), [&](const QString& n) { return engine.CIFGradientWithName(n); });
    else if (key == QLatin1String("inputShadingImage"))
        picture = shadedMaterialImage();
    else if (key == QLatin1String("inputDisplacementImage") || key == QLatin1String("inputTexture"))
        picture = textureImage();
    else if (key == QLatin1String("inputBackgroundImage") || key == QLatin1String("backgroundImage")
        || key == QLatin1String("inputTargetImage"))
        picture
            = first(engine.CIFBackgroundNames(), [&](const QString& n) { return engine.CIFBackgroundWithName(n); });
    else if (key == QLatin1String("inputMaskImage"))
        picture = first(engine.CIFMaskNames(), [&](const QString& n) { return engine.CIFMaskWithName(n); });
    return picture ? picture : Picture::imageNamed(QStringLiteral("fish"));
}

void CEWindowController::seedPictureWell(CIFPopUpImageView* well, const QVariantMap& documentDefaults)
{
    // The stored picture of the key, else the content library's first picture of its kind,
    // else the bundle's sample picture; a document default picture goes before all of them.
    const QString key = well->controlParameterKey().toString();
    PicturePtr picture = ourDefaultImageKeyName(key, documentDefaults);
    if (!picture)
        picture = firstPictureForInput(key);
    // The well takes the result even when it is null, but the attributes receive only a real
    // picture.
    well->setImage(picture);
    if (CIFAttributes_ && picture)
        CIFAttributes_->insert(key, QVariant::fromValue(picture));
}

// Each connection has this window as its context object, which is what lets
// installGeneratedControls cut them all with disconnect(this).
void CEWindowController::connectGeneratedControl(QWidget* control)
{
    const QString action = control->property(kGeneratedActionProperty).toString();
    // Captures the action by value, because the connections outlive this call. An action name not
    // listed here ends at the decimal handler.
    const auto handler = [this, action](QObject* sender) {
        if (action == QLatin1String("changeFilterVectorControl"))
            changeFilterVectorControl(sender);
        else if (action == QLatin1String("changeFilterOffsetControl"))
            changeFilterOffsetControl(sender);
        else if (action == QLatin1String("changeFilterTransformControl"))
            changeFilterTransformControl(sender);
        else
            changeFilterDecimalControl(sender);
    };
    if (auto* slider = qobject_cast<DoubleSlider*>(control)) {
        // Only a decimal slider goes through the scheduler; a slider with another action, like the
        // steppers and fields, calls its handler directly.
        if (action == QLatin1String("changeFilterDecimalControl"))
            connect(slider, &DoubleSlider::edited, this, [this, slider] { scheduleDecimalChange(slider); });
        else
            connect(slider, &DoubleSlider::edited, this, [handler, slider] { handler(slider); });
    } else if (auto* stepper = qobject_cast<Stepper*>(control)) {
        connect(stepper, &Stepper::edited, this, [handler, stepper] { handler(stepper); });
    } else if (auto* field = qobject_cast<FormattedNumberField*>(control)) {
        connect(field, &FormattedNumberField::edited, this, [handler, field] { handler(field); });
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        // Qt sends clicked for the user's action and not for setChecked, so restoring a box cannot
        // start a change.
        connect(box, &QCheckBox::clicked, this, [handler, box] { handler(box); });
    } else if (auto* popUp = qobject_cast<QComboBox*>(control);
               popUp && action == QLatin1String("changeQuartzPopUpControl")) {
        connect(popUp, &QComboBox::activated, this, [this, popUp] { changeQuartzPopUpControl(popUp); });
    } else if (auto* well = qobject_cast<CIFPopUpImageView*>(control)) {
        connect(well, &CIFPopUpImageView::edited, this, [this, well, action] { pictureAction(action, well); });
    } else if (auto* open = qobject_cast<QPushButton*>(control)) {
        connect(open, &QPushButton::clicked, this, [this, open] { additionalImageButton(open); });
    }
}

// The form of the key decides: a text names a whole value, a pair of input and number names one
// component of a vector, and a pair of input and text names a part such as "angle" or "radius".
void CEWindowController::restoreGeneratedControl(QWidget* control, const std::vector<GeneratedControl>& built,
    const QVariantMap& remembered, const QVariantMap& documentDefaults, const QVariantMap& descriptions)
{
    if (auto* popUp = qobject_cast<QComboBox*>(control)) {
        selectQuartzMenuItem(popUp, remembered);
        return;
    }
    const QVariant key = control->property("representedObject");
    if (key.metaType() == QMetaType::fromType<QString>()) {
        const QVariant value = remembered.value(key.toString());
        if (!value.isValid())
            return;
        if (auto* well = qobject_cast<CIFPopUpImageView*>(control)) {
            // A null remembered picture is passed over, which leaves the seeded one in the well.
            if (value.canConvert<PicturePtr>() && value.value<PicturePtr>())
                well->setImage(value.value<PicturePtr>());
            return;
        }
        const bool colour
            = value.metaType() == QMetaType::fromType<CIColor>() || value.metaType() == QMetaType::fromType<QColor>();
        // The search sees only wells that stand before the label in the list: the caller walks the
        // list backwards and releases each control once it is done.
        if (colour && qobject_cast<QLabel*>(control)) {
            // The label carries its well's tag: the well shows the colour.
            for (const GeneratedControl& other : built)
                if (auto* well = qobject_cast<ColorWell*>(other.widget.get());
                    well && well->property("tag") == control->property("tag"))
                    well->setColor(value.metaType() == QMetaType::fromType<CIColor>()
                            ? value.value<CIColor>().toQColor()
                            : value.value<QColor>());
        } else if (!colour && value.canConvert<double>()) {
            showValue(control, value.toDouble());
        }
        return;
    }
    const QVariantList parts = key.toList();
    if (parts.size() != 2)
        return;
    const QString input = parts[0].toString();
    if (parts[1].metaType() != QMetaType::fromType<QString>()) {
        const int index = parts[1].toInt();
        const QVariant value = remembered.value(input);
        // For the pair (input, 1) and a remembered vector (150, 200) the control shows 200; a
        // vector with a single component leaves it alone.
        if (value.metaType() == QMetaType::fromType<CIVector>() && value.value<CIVector>().count() > index)
            showValue(control, value.value<CIVector>().valueAtIndex(index));
        return;
    }
    if (input == QLatin1String("inputTransform"))
        return; // the refresh fills the transform's fields
    const QString part = parts[1].toString().toLower();
    // For such inputs the vector is turned into radius and angle, in that order, which is why
    // "radius" reads index 0 and "angle" index 1 below.
    const bool polar = isNeedConvertAttr(input, CIFFilterName_, descriptions);
    const auto converted = [polar](const QVariant& value) {
        if (polar && value.metaType() == QMetaType::fromType<CIVector>())
            return QVariant::fromValue(polarFromDecart(value.value<CIVector>()));
        return value;
    };
    // Remembered value first, then the document's, then the effect's own default. The document's
    // value is taken as it stands, without the polar conversion.
    QVariant source;
    if (remembered.contains(input))
        source = converted(remembered.value(input));
    else if (documentDefaults.contains(input))
        source = documentDefaults.value(input);
    else
        source = converted(descriptions.value(input).toMap().value(QStringLiteral("CIAttributeDefault")));
    // A numeric text such as "1" becomes the index; any other text gives 0 until the names below
    // replace it.
    int index = part.toInt();
    if (part == QLatin1String("angle"))
        index = 1;
    else if (part == QLatin1String("radius")) {
        index = 0;
        const QString maxKey = input + QStringLiteral("_radius_max");
        // The maximum must be set before the value is shown, or a larger radius would be held to
        // the old range.
        if (auto* slider = qobject_cast<DoubleSlider*>(control); slider && documentDefaults.contains(maxKey))
            slider->setMaxValue(documentDefaults.value(maxKey).toDouble());
    }
    if (const std::optional<double> value = partOf(source, index, part))
        showValue(control, *value);
}
