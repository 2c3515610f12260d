// The panel and the window's buttons brought into line with the current state: every
// control shows what the current effect's parameters hold, so that a slider, its text field
// and its stepper always agree. The program's writes into the controls send no signals.
#include "CEWindowController.h"

#include "CWizardTypeTableView.h"
#include "ui_Document.h"

#include "CEDocument.h"
#include "CIFMain.h"
#include "CatalogKeys.h"
#include "IImageEditorView.h"
#include "PanelLayout.h"

#include "AffineTransformRecord.h"
#include "DrawingAdditions.h"

#include "imaging/CIColor.h"
#include "imaging/CIVector.h"
#include "widgets/ColorWell.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/IdentifiedStack.h"
#include "widgets/Stepper.h"

#include <QCheckBox>
#include <QComboBox>

#include <cmath>

namespace {

// A number the value holds; nothing for anything else (colours, vectors, pictures).
std::optional<double> numberOf(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

// Component `index` of a vector, a list of numbers or a point value.
std::optional<double> componentOf(const QVariant& value, int index)
{
    if (value.metaType() == QMetaType::fromType<CIVector>())
        return value.value<CIVector>().valueAtIndex(index);
    // A point has two components, so each index other than 0 reads y.
    if (value.metaType() == QMetaType::fromType<QPointF>())
        return index == 0 ? value.toPointF().x() : value.toPointF().y();
    // An index past the end of the list reads as 0, because value() then gives an invalid
    // QVariant: index 2 of a list of two shows 0.
    if (value.metaType() == QMetaType::fromType<QVariantList>())
        return value.toList().value(index).toDouble();
    return std::nullopt;
}

void showNumber(QWidget* control, double value)
{
    // The blocker lasts until the function returns, so it covers whichever of the three writes is
    // made. A widget of another kind is left untouched.
    const QSignalBlocker blocker(control);
    if (auto* slider = qobject_cast<DoubleSlider*>(control))
        slider->setDoubleValue(value);
    else if (auto* stepper = qobject_cast<Stepper*>(control))
        stepper->setDoubleValue(value);
    else if (auto* field = qobject_cast<FormattedNumberField*>(control))
        field->setDoubleValue(value);
}

bool listHasSelection(const CWizardTypeTableView* list)
{
    return list && list->selectedIndex().isValid();
}

} // namespace

void CEWindowController::updateControls()
{
    // The refresh runs from the general to the particular: the list and buttons first, then the
    // crop panel or the engine's descriptor, and last the parameter controls. Crop returns early
    // because its panel shows the view's selection and not the parameters.
    CWizardTypeTableView* list = ui_->tableView;
    const bool hasPicture = pictureView_ && document_ && document_->srcImage();
    list->setEnabled(hasPicture);
    ui_->applyButton->setEnabled(hasPicture && listHasSelection(list));

    const QString side = selectedIdentifier(ui_->filtersTabView);
    const bool rotate = side != QLatin1String("generators");
    ui_->rotateLeftButton->setEnabled(rotate);
    ui_->rotateRightButton->setEnabled(rotate);

    if (CIFFilterName_ == QLatin1String("Crop") && photoEffectType_ == photoEffectFilters) {
        ui_->applyButton->setEnabled(listHasSelection(list));
        ui_->applyButton->show();
        selectTabWithIdentifier(ui_->buttonsTabView, QStringLiteral("0"));
        ui_->saveButton->setEnabled(true);
        updateCropControls();
        return;
    }

    // An effect the engine doesn't describe gives an empty map. Its tag then reads as 0 and
    // updateGeneratorButtons changes nothing.
    const QVariantMap descriptor
        = CIFPlugInInstance_->CIFDescriptorForFilterName(CIFFilterName_).value_or(QVariantMap());
    updateGeneratorButtons(descriptor);
    if (photoEffectType_ == photoEffectGenerators) {
        ui_->editButton->setEnabled(true);
    } else {
        ui_->applyButton->show();
    }
    ui_->saveButton->setEnabled(true);

    // The buttons are already up to date at this point; without parameters the controls keep what
    // they last showed.
    if (!CIFAttributes_)
        return;
    // This test must come before the prefix test below, because these effects show their
    // parameters in the generated view, whatever their name starts with.
    if (descriptor.value(CIFKey::tag).toInt() == 50 || photoEffectType_ == photoEffectQuartzCompositions) {
        updateGeneratedControls();
        return;
    }
    if (!CIFFilterName_.startsWith(QLatin1String("GLIF_")))
        updateFixedRows();
    else
        updateGeneratorControls();
}

void CEWindowController::updateCropControls()
{
    // Without a picture view the selection is the null rectangle, which is treated like no
    // selection and brings up tab 0. A rectangle of zero size at another origin, such as (5, 5),
    // is not equal to it and still fills the fields.
    const QRectF selection = pictureView_ ? pictureView_->getSelection() : QRectF();
    if (selection == QRectF()) {
        selectTabWithIdentifier(ui_->filterControlsTabView, QStringLiteral("0"));
        return;
    }
    selectTabWithIdentifier(ui_->filterControlsTabView, QStringLiteral("1"));
    const std::pair<FormattedNumberField*, double> fields[] = {
        { ui_->textFieldCropX, selection.x() },
        { ui_->textFieldCropY, selection.y() },
        { ui_->textFieldCropW, selection.width() },
        { ui_->textFieldCropH, selection.height() },
    };
    for (const auto& [field, value] : fields) {
        const QSignalBlocker blocker(field);
        // Only the shown number is held at 0 or above: a selection that starts at x = -12.5 shows
        // 0, while the selection itself stays as it is.
        field->setDoubleValue(std::max(0.0, value));
    }
    // The ratio comes from the selection's own size, not from the numbers in the fields. If no
    // entry of the pop-up carries the resulting tag, the pop-up keeps its present choice.
    const int ratio = cropRatioTag(selection.width(), selection.height());
    QComboBox* popUp = ui_->cropPopUpButton;
    const QSignalBlocker blocker(popUp);
    for (int index = 0; index < popUp->count(); ++index)
        if (popUp->itemData(index).toInt() == ratio)
            popUp->setCurrentIndex(index);
}

void CEWindowController::updateGeneratorButtons(const QVariantMap& descriptor)
{
    // Without this key the buttons keep the state the last descriptor gave them.
    if (!descriptor.contains(CIFKey::bits))
        return;
    // Each bit is tested by itself, so they combine. A value of 5 is 4 + 1: bit 1 hides the
    // render, undo and redo buttons, bit 2 is clear so the colour row stays visible, and bit 4
    // labels it "Line Color:".
    const int bits = descriptor.value(CIFKey::bits).toInt();
    for (QPushButton* button : { ui_->generateButton, ui_->generateButton2 }) {
        button->setEnabled(!(bits & 1));
        button->setVisible(!(bits & 1));
    }
    ui_->undoButton->setVisible(!(bits & 1));
    ui_->redoButton->setVisible(!(bits & 1));
    if (useBackColorButton_ && backColorWell_) {
        const bool noBackground = bits & 2;
        useBackColorButton_->setEnabled(!noBackground);
        useBackColorButton_->setVisible(!noBackground);
        backColorWell_->setEnabled(!noBackground);
        backColorWell_->setVisible(!noBackground);
        useBackColorButton_->setText(bits & 4 ? tr("Line Color:") : tr("Back Color:"));
    }
}

void CEWindowController::updateFixedRows()
{
    // The three lists belong to the row layout in use; a layout without an entry gives empty
    // lists. Each parameter is matched to its controls by the key in their representedObject
    // property, and every match gets the same number. A control whose key is not among the
    // parameters keeps its value and its enabled state.
    const QList<DoubleSlider*> sliders = controlsDecimalSlider_.value(currentRows_);
    const QList<FormattedNumberField*> fields = controlsDecimalTextField_.value(currentRows_);
    const QList<Stepper*> steppers = controlsDecimalStepper_.value(currentRows_);
    const auto keyOf = [](const QObject* control) { return control->property("representedObject"); };
    for (auto it = CIFAttributes_->cbegin(); it != CIFAttributes_->cend(); ++it) {
        const QString& key = it.key();
        if (const std::optional<double> number = numberOf(it.value())) {
            for (DoubleSlider* slider : sliders)
                if (slider && keyOf(slider).toString() == key) {
                    const QSignalBlocker blocker(slider);
                    slider->setDoubleValue(*number);
                    slider->setEnabled(true);
                }
            for (FormattedNumberField* field : fields)
                if (field && keyOf(field).toString() == key) {
                    const QSignalBlocker blocker(field);
                    field->setDoubleValue(*number);
                    field->setEnabled(true);
                }
            for (Stepper* stepper : steppers)
                if (stepper && keyOf(stepper).toString() == key) {
                    const QSignalBlocker blocker(stepper);
                    stepper->setDoubleValue(*number);
                    stepper->setEnabled(true);
                }
        } else if (key == QLatin1String("inputCenter")
            && it.value().metaType() == QMetaType::fromType<CIVector>()) {
            const CIVector center = it.value().value<CIVector>();
            // Both fields are blocked before either is written, so no handler can run while x is
            // new and y still old.
            const QSignalBlocker blockX(ui_->textFieldXin31);
            const QSignalBlocker blockY(ui_->textFieldYin31);
            ui_->textFieldXin31->setDoubleValue(center.X());
            ui_->textFieldYin31->setDoubleValue(center.Y());
        }
        for (ColorWell* well : controlsColorWell_)
            well->setEnabled(true);
    }
}

void CEWindowController::updateGeneratedControls()
{
    // The control itself says what it shows through its representedObject: a string names a
    // parameter that is one number, and a list of two names a parameter and the part of it to
    // show. The descriptions and defaults fetched here serve only the second kind.
    const QVariantMap descriptions
        = CIFPlugInInstance_->CIFQueryAttributesForFilter(CIFFilterName_).value_or(QVariantMap());
    const QSizeF size = srcImage_ ? srcImage_->size() : QSizeF();
    const std::optional<QVariantMap> documentDefaults
        = CIFPlugInInstance_->CIFDefaultParametersForFilterName(CIFFilterName_, size);
    // Only direct children are visited, so the inner widgets of a composed control are not taken
    // for controls of their own.
    for (QWidget* child :
        ui_->filterGeneratedControlsView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setEnabled(true);
        if (auto* well = qobject_cast<ColorWell*>(child)) {
            // A well finds its parameter in two steps: its tag looks up the key in
            // colorsRepObjects_, and the key looks up the colour.
            const QVariant color = CIFAttributes_->value(
                colorsRepObjects_.value(child->property("tag").toString()).toString());
            // A colour the user chose is already in the well.
            if (color.metaType() == QMetaType::fromType<CIColor>())
                well->setColor(color.value<CIColor>().toQColor());
            continue;
        }
        // Labels and other widgets have been enabled above and hold no number, so they stop here.
        if (!qobject_cast<DoubleSlider*>(child) && !qobject_cast<Stepper*>(child)
            && !qobject_cast<FormattedNumberField*>(child))
            continue;
        const QVariant key = child->property("representedObject");
        if (key.metaType() == QMetaType::fromType<QString>()) {
            if (const std::optional<double> number = numberOf(CIFAttributes_->value(key.toString())))
                showNumber(child, *number);
            continue;
        }
        // A value that doesn't convert to a list gives an empty one, so controls without a
        // represented object are skipped here as well.
        const QVariantList parts = key.toList();
        if (parts.size() != 2)
            continue;
        const QString input = parts[0].toString();
        const QVariantMap attribute = descriptions.value(input).toMap();
        const QString type = attribute.value(QStringLiteral("CIAttributeType")).toString();
        if (type == QLatin1String("CIAttributeTypePosition")
            || type == QLatin1String("CIAttributeTypePosition3")) {
            // A stored value wins. Failing that, a plain position takes the engine's default for
            // this picture size, or (0, 0) if those defaults lack the input; the attribute's own
            // default serves only when the engine has no defaults at all. A Position3 input falls
            // back to the attribute's default in both cases. The value found is only shown and not
            // written into the parameters.
            QVariant value = CIFAttributes_->value(input);
            if (!value.isValid() && type == QLatin1String("CIAttributeTypePosition"))
                value = documentDefaults
                    ? documentDefaults->value(input, QVariant::fromValue(CIVector { 0, 0 }))
                    : attribute.value(QStringLiteral("CIAttributeDefault"));
            else if (!value.isValid())
                value = documentDefaults && documentDefaults->contains(input)
                    ? documentDefaults->value(input)
                    : attribute.value(QStringLiteral("CIAttributeDefault"));
            // For a plain position the index is reduced to 0 or 1, so an index of 2 would show y.
            // A Position3 input passes it on unchanged, which lets 2 reach the third component.
            const int index = parts[1].toInt();
            const int component
                = type == QLatin1String("CIAttributeTypePosition") ? (index == 0 ? 0 : 1) : index;
            if (const std::optional<double> shown = componentOf(value, component))
                showNumber(child, *shown);
        } else if (input == QLatin1String("inputTransform")) {
            const QVariant stored = CIFAttributes_->value(input);
            // The array starts at zero so that each field has a defined value before the call
            // fills it. Only the first four are shown below; the translation fields take the
            // centre computed from the transform and the picture size instead.
            double fields[6] = {};
            transform_to_standard_fields(
                stored, &fields[0], &fields[1], &fields[2], &fields[3], &fields[4], &fields[5]);
            const QString part = parts[1].toString();
            const QPointF centre = stored.metaType() == QMetaType::fromType<QTransform>()
                ? LMAdditional::centerForImageSize(stored.value<QTransform>(), size)
                : QPointF();
            // The order must match the first four fields filled above, since a name's position is
            // used as the index: "stretch" is at 2 and shows fields[2].
            const QStringList names { QStringLiteral("scale"), QStringLiteral("angle"),
                QStringLiteral("stretch"), QStringLiteral("skew") };
            if (part == QLatin1String("tX"))
                showNumber(child, centre.x());
            else if (part == QLatin1String("tY"))
                showNumber(child, centre.y());
            else if (names.contains(part))
                showNumber(child, fields[names.indexOf(part)]);
        }
    }
}
