// The user's edits of the parameter panel: each handler finds the input its control stands
// for, writes the new value into the current effect's parameters, re-runs the preview (which
// refreshes every control from the parameters) and redraws. Only the controls' user signals
// reach these handlers.
#include "CEWindowController.h"

#include "ui_Document.h"

#include "CEDocument.h"
#include "CIFMain.h"
#include "IImageEditorView.h"
#include "ParameterSeeding.h"

#include "foundation/Random.h"
#include "imaging/CIVector.h"
#include "widgets/ColorPanel.h"
#include "widgets/ColorWell.h"
#include "widgets/DoubleSlider.h"
#include "widgets/FormattedNumberField.h"
#include "widgets/IdentifiedStack.h"
#include "widgets/Stepper.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

// The property holds a plain string for decimal controls and a list of input name and component
// number for vector fields. A control without it gives an invalid variant, which reads as an empty
// string or list.
QVariant keyOf(const QObject* control)
{
    return control ? control->property("representedObject") : QVariant();
}

// The document window in which the user worked last.
QPointer<QWidget> gLastDocumentWindow;

// The generators that run twice after an edit before the picture is redrawn.
bool runsTwice(const QString& name)
{
    return name == QLatin1String("GLIF_Plasma") || name == QLatin1String("GLIF_Spiral")
        || name == QLatin1String("GLIF_RadialPlasma");
}

} // namespace

// The control tables are walked once here, so they must be filled before this call, and a second
// call would connect everything twice.
void CEWindowController::connectPanelActions()
{
    pendingDecimalChange_ = new QTimer(this);
    pendingDecimalChange_->setSingleShot(true);
    pendingDecimalChange_->setInterval(0);
    connect(pendingDecimalChange_, &QTimer::timeout, this, [this] {
        if (QObject* sender = pendingDecimalSender_)
            changeFilterDecimalControl(sender);
    });
    // Sliders go through the timer because a drag reports many edits; fields and steppers apply
    // theirs at once.
    for (const auto& sliders : std::as_const(controlsDecimalSlider_))
        for (DoubleSlider* slider : sliders)
            connect(slider, &DoubleSlider::edited, this, [this, slider] { scheduleDecimalChange(slider); });
    for (const auto& fields : std::as_const(controlsDecimalTextField_))
        for (FormattedNumberField* field : fields)
            connect(field, &FormattedNumberField::edited, this,
                [this, field] { changeFilterDecimalControl(field); });
    for (const auto& steppers : std::as_const(controlsDecimalStepper_))
        for (Stepper* stepper : steppers)
            connect(
                stepper, &Stepper::edited, this, [this, stepper] { changeFilterDecimalControl(stepper); });
    for (FormattedNumberField* field : { ui_->textFieldXin31, ui_->textFieldYin31 })
        connect(
            field, &FormattedNumberField::edited, this, [this, field] { changeFilterVectorControl(field); });
    // activated comes only from a choice by the user, so setting a pop-up's index from code does
    // not run the handler.
    for (QComboBox* popUp :
        { ui_->filtersGroupPopUpButton30, ui_->filtersGroupPopUpButton31, ui_->filtersGroupPopUpButton70 })
        connect(popUp, &QComboBox::activated, this, [this, popUp] { changeFilterFromPopUpControl(popUp); });
    // The colour panel serves every window: a colour goes to the window of the active well,
    // else to the document window the user worked in last.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus leaving the application arrives with a null widget and keeps the last window on
        // record.
        if (now && now->window() == window_.get())
            gLastDocumentWindow = window_.get();
    });
    connect(&ColorPanel::sharedColorPanel(), &ColorPanel::colorChanged, this, [this](const QColor& color) {
        const ColorWell* active = ColorWell::activeWell();
        // Each window's controller gets this signal and decides for itself. If no well is active
        // and no document window is on record, or the recorded one is gone, each visible window
        // takes the colour.
        const bool mine = active  ? active->window() == window_.get()
            : gLastDocumentWindow ? gLastDocumentWindow == window_.get()
                                  : window_->isVisible();
        if (mine)
            changeColor(color);
    });
    for (QCheckBox* box : { ui_->useBackColorButton1, ui_->useBackColorButton2 })
        connect(box, &QCheckBox::clicked, this, [this, box] { useBackColorButton(box); });
    connect(ui_->applyButton, &QPushButton::clicked, this, [this] { applyButton(); });
    for (QPushButton* render : { ui_->generateButton, ui_->generateButton2 })
        connect(render, &QPushButton::clicked, this, [this] { generateButton(); });
    // The crop pop-up's items carry the proportion tags the refresh selects by.
    const std::pair<const char*, int> ratios[]
        = { { "Free", 0 }, { "1:1", 1 }, { "2:1", 2 }, { "4:3", 3 }, { "16:9", 4 }, { "16:10", 5 } };
    for (const auto& [title, tag] : ratios)
        ui_->cropPopUpButton->addItem(tr(title), tag);
}

// The value is read when the timer fires, not here, so a burst of edits from one slider within a
// turn of the event loop ends in one update with the latest position. A running timer is not
// restarted, and a later sender replaces an earlier one.
void CEWindowController::scheduleDecimalChange(QObject* sender)
{
    pendingDecimalSender_ = sender;
    if (!pendingDecimalChange_->isActive())
        pendingDecimalChange_->start();
}

// Reads the number in the way the control's type needs, stores it under the control's key and runs
// the preview. A control without a key or of an unknown type changes nothing.
void CEWindowController::changeFilterDecimalControl(QObject* sender)
{
    const QString key = keyOf(sender).toString();
    if (key.isEmpty())
        return;
    // A direct call for the control that is waiting cancels the queued run, which would otherwise
    // apply the same edit again.
    if (pendingDecimalSender_ == sender)
        pendingDecimalChange_->stop();

    double value = 0;
    if (auto* stepper = qobject_cast<Stepper*>(sender)) {
        // The limited value is written back with signals blocked, so the stepper shows what is
        // stored and does not report another edit.
        value = clampedValue(stepper->doubleValue(), stepper->minValue(), stepper->maxValue());
        const QSignalBlocker blocker(stepper);
        stepper->setDoubleValue(value);
    } else if (auto* slider = qobject_cast<DoubleSlider*>(sender)) {
        value = slider->doubleValue();
    } else if (auto* field = qobject_cast<FormattedNumberField*>(sender)) {
        const std::optional<double> typed = field->number();
        if (!typed) {
            // Text that is no number changes nothing: the field shows the stored value again.
            updateControls();
            return;
        }
        value = *typed;
    } else if (auto* box = qobject_cast<QCheckBox*>(sender)) {
        value = box->isChecked() ? 1 : 0;
    } else {
        return;
    }
    // This input keeps only its whole part, cut towards zero: 5.9 becomes 5.
    if (key == QLatin1String("GLIFCountAngle"))
        value = std::trunc(value);
    if (!std::isfinite(value))
        return;

    if (CIFAttributes_)
        CIFAttributes_->insert(key, value);
    // Starting from the kept seed gives each edit the same random sequence, so a change in the
    // picture comes from the parameter and not from new random numbers.
    Random::srand(static_cast<unsigned int>(randomSeed_));
    bHideFilterEffect_ = false;
    applyCurrentFilter();
    // Choosing the same effect again refills its controls and runs the preview once more; on the
    // generators side it also empties the undo history.
    if (ui_->maskCatalogMatrix->hasFocus())
        selectFilterWithIdentifier(CIFFilterName_);
    setBordersFocus(false);
    if (runsTwice(CIFFilterName_))
        applyCurrentFilter();
    refreshMainPicture();
}

// Changes one component of a point or vector input and leaves the others as they were. Text that
// holds no number brings the stored values back through updateControls and runs no preview.
void CEWindowController::changeFilterVectorControl(QObject* sender)
{
    const QVariantList key = keyOf(sender).toList();
    auto* field = qobject_cast<FormattedNumberField*>(sender);
    if (key.size() != 2 || !field) {
        refreshMainPicture();
        return;
    }
    const QString input = key[0].toString();
    const int component = key[1].toInt();
    const std::optional<double> number = field->number();
    if (!number) {
        updateControls();
        return;
    }
    QVariant old = CIFAttributes_ ? CIFAttributes_->value(input) : QVariant();
    // An input not set yet starts from the default in the filter's description, so that the
    // components not being edited take their default values.
    if (!old.isValid())
        old = CIFPlugInInstance_->CIFQueryAttributesForFilter(CIFFilterName_)
                  .value_or(QVariantMap())
                  .value(input)
                  .toMap()
                  .value(QStringLiteral("CIAttributeDefault"));
    CIVector vector = old.metaType() == QMetaType::fromType<QPointF>()
        ? CIFPlugInInstance_->CIFVectorFromPointValue(old.toPointF())
        : old.value<CIVector>();
    QVariant value;
    // Inputs whose names begin with inputCenter are stored as points, the rest as vectors; the old
    // value may have either form. Component 0 is x and any other number is y: (150, 150) with
    // component 1 set to 200 becomes (150, 200).
    if (input.startsWith(QLatin1String("inputCenter"))) {
        QPointF point = vector.CGPointValue();
        (component == 0 ? point.rx() : point.ry()) = *number;
        value = QVariant::fromValue(point);
    } else {
        value = QVariant::fromValue(CIFPlugInInstance_->CIFMergeCIVectorWithComponentNum(
            component, static_cast<float>(*number), vector));
    }
    if (CIFAttributes_) {
        CIFAttributes_->insert(input, value);
        globaLastEditedFilterParams_.insert(CIFFilterName_, QVariant::fromValue(CIFAttributes_));
    }
    bHideFilterEffect_ = false;
    applyCurrentFilter();
    refreshMainPicture();
}

void CEWindowController::changeFilterPopUpControl(QComboBox* sender)
{
    // A pop-up's selected item names the input it sets.
    const QString key = sender ? sender->currentData().toString() : QString();
    if (!key.isEmpty() && CIFAttributes_) {
        // The item's position is what gets stored, so the order of the items is part of the
        // parameter's meaning.
        CIFAttributes_->insert(key, sender->currentIndex());
        Random::srand(static_cast<unsigned int>(randomSeed_));
        bHideFilterEffect_ = false;
        applyCurrentFilter();
    }
    if (runsTwice(CIFFilterName_))
        applyCurrentFilter();
    refreshMainPicture();
}

void CEWindowController::changeFilterFromPopUpControl(QComboBox* sender)
{
    const QString member = sender ? sender->currentData().toString() : QString();
    if (!member.isEmpty()) {
        // The choice is recorded under the group's name, so that selecting the group's row in a
        // list later brings back this member instead of the first. The same map also holds whole
        // parameter sets under filter names.
        globaLastEditedFilterParams_.insert(CIFGroupName_, QVariantMap { { groupFilterNameKey, member } });
        bHideFilterEffect_ = false;
        selectFilterWithIdentifier(member, CIFGroupName_);
    }
    refreshMainPicture();
}

void CEWindowController::changeFilterColorSchemeControl(QComboBox* sender)
{
    if (sender && CIFAttributes_) {
        CIFAttributes_->insert(QStringLiteral("GLIFColorScheme"), sender->currentIndex());
        Random::srand(static_cast<unsigned int>(randomSeed_));
        applyCurrentFilter();
    }
    refreshMainPicture();
}

void CEWindowController::useBackColorButton(QCheckBox* sender)
{
    const bool on = sender && sender->isChecked();
    if (CIFAttributes_) {
        CIFAttributes_->insert(QStringLiteral("GLIFUseBackgroundColor"), on);
        // Switching the background on also stores the colour the well shows; switching it off
        // leaves the stored colour for later.
        if (on && backColorWell_ && backColorWell_->color().isValid())
            CIFAttributes_->insert(QStringLiteral("GLIFBackgroundColor"), backColorWell_->color());
    }
    Random::srand(static_cast<unsigned int>(randomSeed_));
    applyCurrentFilter();
    refreshMainPicture();
}

// One colour can have several takers: a well tied to an input, the background well of the
// generators, and the border tint, which is passed each colour whether or not a well took it.
void CEWindowController::changeColor(const QColor& color)
{
    // The colour goes to the well the user made active; only while no well at all is active
    // does the fixed well of "inputColor" take it.
    ColorWell* active = ColorWell::activeWell();
    ColorWell* chosen = nullptr;
    // The generated panel's wells come first: while it is shown the fixed wells are hidden.
    QList<ColorWell*> wells
        = ui_->filterGeneratedControlsView->findChildren<ColorWell*>(Qt::FindDirectChildrenOnly);
    wells += controlsColorWell_;
    for (ColorWell* well : std::as_const(wells)) {
        if (well == active) {
            chosen = well;
            break;
        }
        if (!active
            && colorsRepObjects_.value(well->property("tag").toString()).toString()
                == QLatin1String("inputColor")) {
            chosen = well;
            break;
        }
    }
    if (chosen) {
        const QString key = colorsRepObjects_.value(chosen->property("tag").toString()).toString();
        // A disabled well, or one whose tag leads to no input, still shows the colour but changes
        // no parameter.
        if (chosen->isEnabled() && !key.isEmpty() && CIFAttributes_) {
            CIFAttributes_->insert(key, color);
            bHideFilterEffect_ = false;
            applyCurrentFilter();
        }
        chosen->setColor(color);
    }
    // The background well must itself be the active one; choosing its colour also switches the
    // background on.
    if (selectedIdentifier(ui_->filtersTabView) == QLatin1String("generators") && backColorWell_
        && backColorWell_ == active && backColorWell_->isEnabled()) {
        backColorWell_->setColor(color);
        if (CIFAttributes_) {
            CIFAttributes_->insert(QStringLiteral("GLIFBackgroundColor"), color);
            CIFAttributes_->insert(QStringLiteral("GLIFUseBackgroundColor"), true);
        }
        Random::srand(static_cast<unsigned int>(randomSeed_));
        bHideFilterEffect_ = false;
        applyCurrentFilter();
    }
    changeBorderTintColor(color);
    refreshMainPicture();
}
