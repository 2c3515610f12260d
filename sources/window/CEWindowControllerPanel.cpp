// The parameter panel of a filter: the fixed layout chosen by the effect's catalogue tag, its
// group pop-ups, and the starting value of every input it knows how to seed.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "CEDocument.h"
#include "CIFPopUpImageView.h"
#include "CIFMain.h"
#include "CatalogKeys.h"
#include "Geometry.h"
#include "IImageEditorView.h"
#include "PanelLayout.h"
#include "ParameterSeeding.h"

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

namespace {

// Property under which a control remembers the input it edits: the key itself for a numeric row, a
// list of key and component number for the two centre fields.
const QString kRepresentedObject = QStringLiteral("representedObject");

// An attribute without a class gives an empty string, which matches no branch of seedFixedRows, so
// such an input is passed over.
QString attributeClass(const QVariantMap& attribute)
{
    return attribute.value(QStringLiteral("CIAttributeClass")).toString();
}

// The lists of sliders, fields, steppers and labels may differ in length; a row past the end of
// one gives null, and callers test for it. The row must not be negative.
template <class Widget> Widget* rowControl(const QList<Widget*>& controls, int row)
{
    return row < controls.size() ? controls[row] : nullptr;
}

} // namespace

QString CEWindowController::selectedIdentifier(const IdentifiedStack* stack)
{
    return stack ? stack->selectedIdentifier() : QString();
}

bool CEWindowController::selectTabWithIdentifier(IdentifiedStack* stack, const QString& identifier)
{
    return stack && stack->selectItemWithIdentifier(identifier);
}

// The name is what the user sees and the identifier is the item's data, which fillGroupPopUp
// searches. Signals are blocked because clearing and adding items change the current index, which
// would look like a choice by the user.
void CEWindowController::filtersMenuWithGroupDesc(QComboBox* popUp, const QVariantList& members)
{
    const QSignalBlocker blocker(popUp);
    popUp->clear();
    for (const QVariant& member : members) {
        const QVariantMap descriptor = member.toMap();
        popUp->addItem(descriptor.value(CIFKey::filterName).toString(),
            descriptor.value(CIFKey::filterIdentifier).toString());
    }
}

// Besides filling the list, this makes the chosen member current by setting CIFFilterName_.
// updateFilterControls later compares that name with the identifier it was asked for.
void CEWindowController::fillGroupPopUp(QComboBox* popUp)
{
    // An unknown group leaves both the pop-up and the current filter name as they were.
    const auto group = CIFPlugInInstance_->CIFDescriptorForFilterName(CIFGroupName_);
    if (!group)
        return;
    filtersMenuWithGroupDesc(popUp, group->value(CIFKey::descList).toList());
    const QString remembered
        = globaLastEditedFilterParams_.value(CIFGroupName_).toMap().value(groupFilterNameKey).toString();
    // With members A, B and C, a remembered B gives index 1. Nothing remembered, or a name no
    // longer in the list, gives -1 and then falls back to 0, the first member.
    int index = remembered.isEmpty() ? -1 : popUp->findData(remembered);
    if (index < 0)
        index = 0;
    // An empty group has no item 0; going on would overwrite CIFFilterName_ with an empty string.
    if (popUp->count() == 0)
        return;
    // The blocker inside filtersMenuWithGroupDesc ended with that call, so setting the index needs
    // its own.
    const QSignalBlocker blocker(popUp);
    popUp->setCurrentIndex(index);
    CIFFilterName_ = popUp->itemData(index).toString();
}

// Turns a catalogue tag into a visible panel. It also settles the state that the later seeding
// depends on: currentRows_ names the set of controls to fill, and a group pop-up may change
// CIFFilterName_.
void CEWindowController::selectFilterControlsWithTag(int tag)
{
    const PanelLayout layout = panelLayoutForTag(tag, photoEffectType_ == photoEffectQuartzCompositions);
    if (!layout.groupPopUp.isEmpty()) {
        // Any pop-up name other than "30" and "31" ends at the third one, so a new group layout
        // needs a branch here.
        QComboBox* popUp = layout.groupPopUp == QLatin1String("30") ? ui_->filtersGroupPopUpButton30
            : layout.groupPopUp == QLatin1String("31")              ? ui_->filtersGroupPopUpButton31
                                                                    : ui_->filtersGroupPopUpButton70;
        fillGroupPopUp(popUp);
    }
    // A layout without rows leaves the former set in place.
    if (layout.rows)
        currentRows_ = *layout.rows;
    selectTabWithIdentifier(ui_->filterControlsTabView, layout.tab);
    // Pages can want different sizes, so the surrounding layout is told to ask again.
    ui_->filterControlsTabView->updateGeometry();
}

void CEWindowController::hideFilterControls()
{
    selectTabWithIdentifier(ui_->filterControlsTabView, QStringLiteral("0"));
}

// Works on the page now showing, so it has to run after the tab is chosen and the labels have
// their texts. It reaches labels directly on the page and those one container deep.
void CEWindowController::correctToolTips()
{
    QWidget* page = ui_->filterControlsTabView->currentWidget();
    if (!page)
        return;
    // A tooltip the panel gave a label from its text follows the text; one set otherwise stays.
    const auto takeText = [](QLabel* label) {
        // The property marks a tooltip as derived. Without it, a label reused for another input
        // would keep the tooltip of the former one, because the second pass would find it already
        // filled.
        if (label->toolTip().isEmpty() || label->property("toolTipFromText").toBool()) {
            label->setToolTip(label->text());
            label->setProperty("toolTipFromText", true);
        }
    };
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* label = qobject_cast<QLabel*>(child)) {
            takeText(label);
            continue;
        }
        // A container with a tooltip of its own is left alone, together with the labels inside it.
        if (!child->toolTip().isEmpty())
            continue;
        for (QLabel* inner : child->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            takeText(inner);
    }
}

// Rebuilds the panel for an effect. The layout comes first, because a group pop-up may switch to
// another member; only then are inputs, remembered values and defaults looked up for the effect
// that is really current. Seeding the controls follows, and the refresh of the controls comes
// last.
void CEWindowController::updateFilterControls(
    const QString& identifier, const QStringList& passedKeys, const QVariantMap& passedDescriptions)
{
    if (identifier.isEmpty())
        return;
    QStringList inputKeys = passedKeys;
    QVariantMap attributeDescriptions = passedDescriptions;
    // A rebuild after a paste, a resize or a drop asks the engine for the inputs, which knows
    // none of a composition's: they come from the composition itself, so that the panel keeps
    // a parameter dictionary for its edits.
    if (const QCCompositionPtr composition = document_ ? document_->quartzComposition() : nullptr;
        composition && inputKeys.isEmpty() && photoEffectType_ == photoEffectQuartzCompositions
        && composition->identifier() == identifier) {
        // This applies only when the caller passed no keys; keys that were passed are used as they
        // are.
        inputKeys = composition->inputKeys();
        attributeDescriptions = quartzCompositionInputAttributes(*composition);
    }
    ColorPanel& colorPanel = ColorPanel::sharedColorPanel();
    if (colorPanel.isVisible())
        colorPanel.close();

    // Each rebuild starts a fresh dictionary, so a holder of the former one keeps its values. An
    // effect without inputs has none, and the store helpers then do nothing.
    CIFAttributes_ = inputKeys.isEmpty() ? nullptr : std::make_shared<CIFAttributes>();

    // Layout, edit mode and pointing mode from the catalogue entry.
    const auto descriptor = CIFPlugInInstance_->CIFDescriptorForFilterNameWithGroups(identifier);
    const bool compositions = photoEffectType_ == photoEffectQuartzCompositions;
    if (descriptor) {
        // An entry without a tag gets layout 0 and edit mode 1. Tag 1 alone sets edit mode 0 here,
        // the mode in which the last crop rectangle is put back further down.
        if (!descriptor->contains(CIFKey::tag)) {
            editMode_ = 1;
            if (pictureView_)
                pictureView_->setTouched(false);
            selectFilterControlsWithTag(0);
        } else if (const int tag = descriptor->value(CIFKey::tag).toInt(); tag == 1) {
            editMode_ = 0;
            selectFilterControlsWithTag(1);
        } else {
            editMode_ = 1;
            if (pictureView_)
                pictureView_->setTouched(false);
            selectFilterControlsWithTag(tag);
        }
        // An entry that names no style leaves the pointing mode of the previous effect in force.
        if (descriptor->contains(CIFKey::filterStyle)) {
            const int style = descriptor->value(CIFKey::filterStyle).toInt();
            // Masking out bit 2 accepts exactly the styles 1 and 3: 3 becomes 1, while 2 becomes 0
            // and 5 stays 5. For styles that match neither test, border pointing survives and
            // everything else is reset.
            if ((style & ~2) == 1)
                pointingMode_ = pointingCenter;
            else if (style == 255)
                pointingMode_ = pointingSelection;
            else if (pointingMode_ != pointingBorder)
                pointingMode_ = pointingNone;
        }
    } else if (compositions) {
        // Both coordinates must be present before a composition can be pointed at; one of them
        // alone does not count.
        if (attributeDescriptions.contains(QStringLiteral("_protocolInput_X"))
            && attributeDescriptions.contains(QStringLiteral("_protocolInput_Y")))
            pointingMode_ = pointingCenter;
        else if (pointingMode_ != pointingBorder)
            pointingMode_ = pointingNone;
        editMode_ = 1;
        selectFilterControlsWithTag(50);
    } else {
        // An identifier that is neither in the catalogue nor a composition gets layout 0 and
        // selection by rectangle.
        editMode_ = 0;
        pointingMode_ = pointingSelection;
        selectFilterControlsWithTag(0);
    }
    // The catalogue value is compared as text, so only the exact string "YES" turns this on.
    isMultiPoints_ = descriptor && descriptor->value(CIFKey::multiPoints).toString() == QLatin1String("YES");
    // A group pop-up that put back the group's remembered member makes that member current:
    // its own inputs are seeded, not those of the member asked for.
    const QString wanted = identifier;
    // If A was asked for and the pop-up restored B, CIFFilterName_ now says B. Tag 1 and Crop are
    // left out of this exchange.
    if (descriptor && !CIFFilterName_.isEmpty() && CIFFilterName_ != wanted
        && descriptor->value(CIFKey::tag).toInt() != 1 && CIFFilterName_ != QLatin1String("Crop")) {
        const QVariantMap member = CIFPlugInInstance_->CIFDescriptorForFilterNameWithGroups(CIFFilterName_)
                                       .value_or(QVariantMap());
        // The tags must agree, because the layout was already chosen for the effect asked for and
        // has to fit the member's inputs too.
        if (!member.isEmpty() && member.value(CIFKey::tag) == descriptor->value(CIFKey::tag)) {
            inputKeys
                = CIFPlugInInstance_->CIFQueryInputKeysForFilter(CIFFilterName_).value_or(QStringList());
            attributeDescriptions
                = CIFPlugInInstance_->CIFQueryAttributesForFilter(CIFFilterName_).value_or(QVariantMap());
            // The effect asked for may have had no inputs, in which case no dictionary was made
            // above, yet the member needs one.
            if (!inputKeys.isEmpty() && !CIFAttributes_)
                CIFAttributes_ = std::make_shared<CIFAttributes>();
        }
    }

    // What the effect was last used with.
    const QString current = CIFFilterName_.isEmpty() ? identifier : CIFFilterName_;
    // Remembered values come in two forms: a shared dictionary, which wins, or a plain map. An
    // entry of any other type, such as the rectangle kept for Crop, leaves this empty.
    QVariantMap remembered;
    if (const CIFAttributesPtr last = rememberedAttributes(current))
        remembered = *last;
    else if (const QVariant entry = globaLastEditedFilterParams_.value(current);
             entry.metaType() == QMetaType::fromType<QVariantMap>())
        remembered = entry.toMap();

    // The crop tool puts its last rectangle back.
    const QVariant crop = globaLastEditedFilterParams_.value(QStringLiteral("Crop"));
    if (editMode_ == 0 && pictureView_ && crop.metaType() == QMetaType::fromType<QRectF>()) {
        const QRectF rect = crop.toRectF();
        // A rectangle with no width or no height, say 0 by 40, counts as untouched and is not put
        // back as the selection.
        pictureView_->setTouched(rect.width() != 0 && rect.height() != 0);
        if (pictureView_->isTouched())
            pictureView_->setSelection(rect);
    }

    // Positions start at the picked point and at 15 % and 85 % of the picture.
    const auto store = [this](const QString& key, const QVariant& value) {
        if (CIFAttributes_ && value.isValid())
            CIFAttributes_->insert(key, value);
    };
    // This is a first value under the key; seedFixedRows replaces it when the input is described
    // as a vector and the seeding gives a valid result.
    if (inputKeys.contains(QStringLiteral("inputCenter")))
        store(QStringLiteral("inputCenter"), QVariant::fromValue(CIVector { point1_.x(), point1_.y() }));
    const QSizeF size = srcImage_ ? srcImage_->size() : QSizeF();
    // In a picture of 800 by 600 the first point starts at 120, 90 and the second at 680, 510.
    for (const auto& [key, share] : { std::pair { QStringLiteral("inputPoint0"), 0.15 },
             std::pair { QStringLiteral("inputPoint1"), 0.85 } }) {
        const QString type
            = attributeDescriptions.value(key).toMap().value(QStringLiteral("CIAttributeType")).toString();
        // An offset is a distance and not a place in the picture, so it gets no starting point
        // here.
        if (inputKeys.contains(key) && type != QLatin1String("CIAttributeTypeOffset"))
            store(key, QVariant::fromValue(CIVector { share * size.width(), share * size.height() }));
    }

    // The document defaults of the effect shown (a group pop-up may have chosen another member).
    const QVariantMap documentDefaults
        = CIFPlugInInstance_->CIFDefaultParametersForFilterName(CIFFilterName_, size).value_or(QVariantMap());

    // A composition outside the catalogue has no fixed rows, so this path ends before they are
    // seeded.
    if (compositions && !descriptor) {
        // The generated panel of a composition takes its remembered values as they are.
        installGeneratedControls(remembered, documentDefaults);
        correctToolTips();
        return;
    }
    // The composite layout's picture input becomes an image well the first time it is shown.
    if (descriptor && descriptor->value(CIFKey::tag).toInt() == 70)
        installBackgroundWell(documentDefaults);
    // Runs after the layout is chosen, since it fills the controls that currentRows_ names. An
    // effect without a catalogue entry passes an empty map and so has no maximum of its own.
    seedFixedRows(
        inputKeys, attributeDescriptions, remembered, documentDefaults, descriptor.value_or(QVariantMap()));
    // The generated panel replaces the fixed rows' colour keys and takes the remembered values.
    if (descriptor && descriptor->value(CIFKey::tag).toInt() == 50)
        installGeneratedControls(remembered, documentDefaults);

    correctToolTips();
    if (QWidget* page = ui_->filterControlsTabView->currentWidget())
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setEnabled(true);
    ui_->filterControlsTabView->updateGeometry();
    // Comes last, when the ranges of the controls and the values in CIFAttributes_ are both in
    // place.
    updateControls();
}

// Walks the inputs in the order of their keys and hands each number the next row and each colour
// the next well. The starting values go into CIFAttributes_, and the controls left over are hidden
// at the end.
void CEWindowController::seedFixedRows(const QStringList& inputKeys, const QVariantMap& attributeDescriptions,
    const QVariantMap& remembered, const QVariantMap& documentDefaults, const QVariantMap& descriptor)
{
    const QList<DoubleSlider*> sliders = controlsDecimalSlider_.value(currentRows_);
    const QList<FormattedNumberField*> fields = controlsDecimalTextField_.value(currentRows_);
    const QList<Stepper*> steppers = controlsDecimalStepper_.value(currentRows_);
    const QList<QLabel*> labels = controlsLabelTextField_.value(currentRows_);
    const auto store = [this](const QString& key, const QVariant& value) {
        if (CIFAttributes_ && value.isValid())
            CIFAttributes_->insert(key, value);
    };
    // Stays unset when the catalogue names no maximum. It is applied to the first numeric row
    // only; later rows take their range from their attributes.
    std::optional<double> filterMaxValue;
    if (descriptor.contains(CIFKey::filterMaxValue))
        filterMaxValue = descriptor.value(CIFKey::filterMaxValue).toDouble();

    // Rows and wells are counted apart, so number, colour, number fills rows 0 and 1 and well 0.
    int row = 0;
    int well = 0;
    // Forgets which input each well stood for in the previous effect.
    colorsRepObjects_.clear();
    for (const QString& key : inputKeys) {
        // An input without a description gets neither a control nor a seeded value.
        if (!attributeDescriptions.contains(key))
            continue;
        const QVariantMap attribute = attributeDescriptions.value(key).toMap();
        const QString kind = attributeClass(attribute);
        if (kind == QLatin1String("NSNumber")) {
            // The longest of the three lists sets the limit. With 3 sliders, 3 fields and 2
            // steppers a third number still fits, without a stepper; a fourth is skipped and its
            // value is not stored.
            if (row >= std::max({ sliders.size(), fields.size(), steppers.size() })) {
                ++row;
                continue; // more numeric inputs than the layout has rows
            }
            const NumericRowSetup setup = numericRowSetup(key, attribute,
                row == 0 ? filterMaxValue : std::nullopt, documentDefaults, remembered.value(key));
            const QString toolTip = attribute.value(QStringLiteral("CIAttributeName")).toString();
            // An input without a display name shows its key, passed through the same localization.
            if (QLabel* label = rowControl(labels, row)) {
                const QString name = attribute.value(QStringLiteral("CIAttributeDisplayName")).toString();
                label->setText(
                    CIFPlugInInstance_->localizedString(name.isEmpty() ? key : name) + QStringLiteral(":"));
                label->setEnabled(true);
                label->show();
            }
            if (DoubleSlider* slider = rowControl(sliders, row)) {
                slider->setProperty(kRepresentedObject.toUtf8().constData(), key);
                slider->setMinValue(setup.sliderMin);
                slider->setMaxValue(setup.sliderMax);
                slider->setToolTip(toolTip);
                slider->setEnabled(true);
                slider->show();
            }
            if (FormattedNumberField* field = rowControl(fields, row)) {
                field->setProperty(kRepresentedObject.toUtf8().constData(), key);
                // A typed value is brought into the row's declared range.
                field->setRange(setup.sliderMin, setup.sliderMax);
                field->setEnabled(true);
                field->show();
            }
            if (Stepper* stepper = rowControl(steppers, row)) {
                stepper->setProperty(kRepresentedObject.toUtf8().constData(), key);
                // The setup has bounds for the stepper apart from those shared by slider and
                // field.
                stepper->setIncrement(setup.increment);
                stepper->setMinValue(setup.stepperMin);
                stepper->setMaxValue(setup.stepperMax);
                stepper->setDoubleValue(setup.value);
                stepper->setEnabled(true);
                stepper->show();
            }
            // A centre remembered from the last use becomes the picked point again, whether it was
            // kept as a point or as a vector. Further numeric rows repeat this with the same
            // result.
            if (remembered.contains(QStringLiteral("inputCenter"))) {
                const QVariant center = remembered.value(QStringLiteral("inputCenter"));
                if (center.metaType() == QMetaType::fromType<QPointF>())
                    point1_ = center.toPointF();
                else if (center.canConvert<CIVector>())
                    point1_ = CIFPlugInInstance_->CIFValueForCIVector(center.value<CIVector>());
            }
            // The value is stored whichever controls the row has, so the effect receives it even
            // where the layout has no stepper or slider.
            store(key, QVariant::fromValue(setup.value));
            ++row;
        } else if (kind == QLatin1String("CIColor")) {
            // The colour is stored before a well is looked for, so a colour beyond the last well
            // still reaches the effect.
            const QVariant value = seededColor(attribute, documentDefaults.value(key), remembered.value(key));
            store(key, value);
            if (well < controlsColorWell_.size()) {
                ColorWell* colorWell = controlsColorWell_[well];
                colorWell->setProperty("tag", well);
                // Links the well's number to its input: the second colour is tagged 1 and found
                // again under the string "1".
                colorsRepObjects_.insert(QString::number(well), key);
                colorWell->setToolTip(attribute.value(QStringLiteral("CIAttributeName")).toString());
                colorWell->setEnabled(true);
                colorWell->show();
                colorWell->setColor(value.value<CIColor>().toQColor());
                ui_->labelColorWell1->setText(
                    QStringLiteral("%1:").arg(CIFPlugInInstance_->localizedString(QStringLiteral("Color"))));
                ColorPanel::sharedColorPanel().setShowsAlpha(true);
            }
            // Counts colours and not wells, so it can pass the number of wells; the loop that
            // hides the rest then has nothing to do.
            ++well;
        } else if (kind == QLatin1String("CIVector")) {
            // Whether this vector needs conversion depends on the current member, not on the
            // identifier first asked for, and the seeding has to know it.
            const bool polar = isNeedConvertAttr(key, CIFFilterName_, attributeDescriptions);
            const QVariant value
                = seededVector(attribute, documentDefaults.value(key), remembered.value(key), polar);
            // The two fields edit one vector between them, so each also remembers its component: 0
            // for x, 1 for y.
            if (key == QLatin1String("inputCenter")) {
                ui_->textFieldXin31->setProperty(
                    kRepresentedObject.toUtf8().constData(), QVariantList { key, 0 });
                ui_->textFieldYin31->setProperty(
                    kRepresentedObject.toUtf8().constData(), QVariantList { key, 1 });
            }
            store(key, value);
        } else if (kind == QLatin1String("NSAffineTransform")) {
            // The result goes under the fixed name "inputTransform", while the default and the
            // remembered value are looked up under the input's own key.
            store(QStringLiteral("inputTransform"),
                seededTransform(attribute, documentDefaults.value(key), remembered.value(key)));
        }
    }

    // Rows and wells the effect does not use are hidden.
    for (int n = row; n < std::max({ sliders.size(), fields.size(), steppers.size(), labels.size() }); ++n) {
        // The text is cleared as well as hidden, so that correctToolTips does not carry the former
        // input's name on as a tooltip.
        if (QLabel* label = rowControl(labels, n)) {
            label->setText(QString());
            label->setEnabled(false);
            label->hide();
        }
        if (DoubleSlider* slider = rowControl(sliders, n))
            slider->hide();
        if (FormattedNumberField* field = rowControl(fields, n))
            field->hide();
        if (Stepper* stepper = rowControl(steppers, n))
            stepper->hide();
    }
    for (int n = well; n < controlsColorWell_.size(); ++n) {
        controlsColorWell_[n]->setEnabled(false);
        controlsColorWell_[n]->hide();
    }
    // The wells share this one label, so it shows as soon as the effect has one colour.
    ui_->labelColorWell1->setVisible(well != 0);
}

// Forgets the remembered values that depend on the picture's size and keeps the rest, for every
// effect. An entry that is neither a dictionary nor a map, such as the crop rectangle, is not
// touched.
void CEWindowController::clearFilterAttributeChanges()
{
    for (auto it = globaLastEditedFilterParams_.begin(); it != globaLastEditedFilterParams_.end(); ++it) {
        const CIFAttributesPtr entry
            = it.value().canConvert<CIFAttributesPtr>() ? it.value().value<CIFAttributesPtr>() : nullptr;
        if (entry) {
            // The dictionary is shared, so the removal is seen by everyone who holds it, and
            // nothing needs writing back.
            for (const QString& key : entry->keys())
                if (CIFPlugInInstance_->sizeDependentParameter(key, it.key()))
                    entry->remove(key);
        } else if (it.value().metaType() == QMetaType::fromType<QVariantMap>()) {
            QVariantMap map = it.value().toMap();
            // A group's entry records which member was chosen, which does not depend on size;
            // fillGroupPopUp reads it.
            if (map.contains(groupFilterNameKey))
                continue;
            // The list of keys is a copy, so removing from the map does not disturb the loop.
            for (const QString& key : map.keys())
                if (CIFPlugInInstance_->sizeDependentParameter(key, it.key()))
                    map.remove(key);
            // The map was taken out by value, so without this assignment the removals would be
            // lost.
            it.value() = map;
        }
    }
}

// --- The picture of layout "70"

void CEWindowController::setBackgroundWellImage(const PicturePtr& picture)
{
    // The picture is kept before anything is drawn, so the member is up to date whichever widget
    // shows it, and null when the picture is taken away.
    filtersImageView70Image_ = picture;
    // Once an image well has been installed it takes the picture itself, and the plain label is no
    // longer used.
    if (backgroundImageWell_) {
        backgroundImageWell_->setImage(picture);
        return;
    }
    QLabel* well = ui_->filtersImageView70;
    if (!picture) {
        well->clear();
        return;
    }
    // The label shows a scaled copy that keeps its proportions: a picture of 800 by 400 in a label
    // of 100 by 100 is drawn at 100 by 50. It is scaled to the label's size at this moment and
    // does not follow later changes.
    const QImage bitmap = picture->renderedImage();
    well->setPixmap(
        QPixmap::fromImage(bitmap).scaled(well->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
