/*
 * Keeps controls and menu items equal to properties of model objects named by dotted key paths. A
 * ValueBinding does the work: its constructor connects the notify signals of both ends and copies
 * the model's value into the control; from then on modelChanged carries values one way and
 * controlChanged the other, with updating_ stopping the echo. ChoiceBinding puts a holder object
 * between such a binding and a pop-up or radio menu. The set-up functions prepare ranges, items
 * and check states first and create the binding afterwards, because creating it already writes to
 * the control.
 */
#include "GUIBinder.h"

#include "CCNumberFormatter.h"

#include <QAbstractSlider>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QDial>
#include <QEvent>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMetaProperty>
#include <QSlider>

#include <cmath>

namespace {

// The property a binding keeps: a checkable action's check mark, a plain action's "value"
// (a dynamic property), else the control's user property.
QMetaProperty userPropertyOf(const QObject* object)
{
    if (const auto* action = qobject_cast<const QAction*>(object)) {
        const QMetaObject* meta = action->metaObject();
        return action->isCheckable() ? meta->property(meta->indexOfProperty("checked")) : QMetaProperty();
    }
    return object->metaObject()->userProperty();
}

// Connects through the meta-object, since the property is known only at run time. The slot takes
// no arguments and so fits any notify signal; its text must be the normalised signature, which
// indexOfMethod looks up. A property that is invalid or has no notify signal is left unconnected.
void followChanges(QObject* sender, const QMetaProperty& property, ValueBinding* binding, const char* slot)
{
    if (!sender || !property.hasNotifySignal())
        return;
    const int index = binding->metaObject()->indexOfMethod(slot);
    QObject::connect(sender, property.notifySignal(), binding, binding->metaObject()->method(index));
}

} // namespace

// The control becomes the parent, so the binding is deleted with it and callers need not keep the
// pointer. An empty path, or one made only of dots, leaves the binding unconnected.
ValueBinding::ValueBinding(QObject* control, QObject* model, const QString& keyPath, BindingOptions options,
                           const CCNumberFormatter* formatter, const char* controlProperty)
    : QObject(control)
    , control_(control)
    , model_(model)
    , path_(keyPath.split(QLatin1Char('.'), Qt::SkipEmptyParts))
    , options_(std::move(options))
    , formatter_(formatter)
    , controlProperty_(controlProperty ? controlProperty : "")
{
    if (!control || !model || path_.isEmpty())
        return;
    if (QObject* owner = ownerOfLastKey()) {
        const QMetaObject* meta = owner->metaObject();
        followChanges(owner, meta->property(meta->indexOfProperty(path_.last().toUtf8().constData())), this,
                      "modelChanged()");
    }
    followChanges(control, controlMetaProperty(), this, "controlChanged()");
    modelChanged();
}

ValueBinding::~ValueBinding() = default;

QMetaProperty ValueBinding::controlMetaProperty() const
{
    if (!control_)
        return QMetaProperty();
    if (controlProperty_.isEmpty())
        return userPropertyOf(control_);
    const QMetaObject* meta = control_->metaObject();
    return meta->property(meta->indexOfProperty(controlProperty_.constData()));
}

// Follows the keys before the last, anew at each call: "a.b.c" gives the object held by property b
// of the object held by a. The result is null as soon as a step holds no QObject; a path of one
// key gives the model itself.
QObject* ValueBinding::ownerOfLastKey() const
{
    QObject* owner = model_;
    for (int i = 0; owner && i + 1 < path_.size(); ++i)
        owner = owner->property(path_[i].toUtf8().constData()).value<QObject*>();
    return owner;
}

void ValueBinding::modelChanged()
{
    if (updating_ || !control_)
        return;
    QObject* owner = ownerOfLastKey();
    QVariant value = owner ? owner->property(path_.last().toUtf8().constData()) : BindingMarkers::notApplicable();
    // The transformer also sees markers and nulls, and it is its result that is tested below. When
    // that is still no real value and there is no placeholder, the control keeps what it shows.
    if (options_.valueTransformer)
        value = options_.valueTransformer->transformedValue(value);
    if (BindingMarkers::isMarker(value) || !value.isValid() || value.isNull()) {
        if (!options_.placeholder.isValid())
            return;
        value = options_.placeholder;
    }
    if (formatter_ && !BindingMarkers::isMarker(value))
        value = formatter_->stringForObjectValue(value);
    // Writing sets off the control's notify signal. Without the flag controlChanged would run and
    // store the displayed value, perhaps rounded or a placeholder, in the model.
    updating_ = true;
    const QMetaProperty property = controlMetaProperty();
    if (property.isValid())
        property.write(control_, value);
    else
        control_->setProperty("value", value);
    updating_ = false;
}

// Takes modelChanged's steps in reverse order: the formatter parses the text first, then the
// transformer is undone.
void ValueBinding::controlChanged()
{
    if (updating_ || !control_)
        return;
    QObject* owner = ownerOfLastKey();
    if (!owner)
        return;
    const QMetaProperty property = controlMetaProperty();
    QVariant value = property.isValid() ? property.read(control_) : control_->property("value");
    if (formatter_) {
        QVariant number;
        if (!formatter_->getObjectValue(&number, value.toString()))
            return; // not a number the field accepts: the model keeps its value
        value = number;
    }
    if (options_.valueTransformer && options_.valueTransformer->allowsReverseTransformation())
        value = options_.valueTransformer->reverseTransformedValue(value);
    updating_ = true;
    owner->setProperty(path_.last().toUtf8().constData(), value);
    updating_ = false;
}

namespace GUIBinder {

ValueBinding* bindTo(QObject* model, const QString& keyPath, QWidget* label, const QString& title, QObject* control,
                     const BindingOptions& options)
{
    setLable(title, label);
    return control ? new ValueBinding(control, model, keyPath, options) : nullptr;
}

// Each control gets its own binding to the same key. Moving the slider changes the model, and the
// property's notify signal, if it has one, then refreshes the field and the stepper.
void bindTo(QObject* model, const QString& keyPath, QWidget* label, const QString& title, QAbstractSlider* slider,
            double slMin, double slMax, int numberOfTickMarks, const BindingOptions& slOptions, QLineEdit* textField,
            CCNumberFormatter* formatter, double teMin, double teMax, const BindingOptions& tfOptions,
            QDoubleSpinBox* stepper, double increment, bool valueWraps, const BindingOptions& stOptions)
{
    setLable(title, label);
    if (slider) {
        // The range must be set before the binding writes the first value: a slider starts with 0
        // to 99, so a model value of 150 would be clamped to 99.
        slider->setRange(static_cast<int>(std::lround(slMin)), static_cast<int>(std::lround(slMax)));
        if (qobject_cast<QDial*>(slider)) {
            slider->setPageStep(45);
        } else if (auto* straight = qobject_cast<QSlider*>(slider); straight && numberOfTickMarks > 1) {
            straight->setTickPosition(QSlider::TicksBelow);
            // 0 to 100 with 5 marks gives an interval of 25. 0 to 2 with 11 marks would round to
            // 0, which leaves the choice of interval to Qt, hence the lower bound of 1.
            straight->setTickInterval(std::max(1, static_cast<int>(std::lround((slMax - slMin) / (numberOfTickMarks - 1)))));
        }
        new ValueBinding(slider, model, keyPath, slOptions);
    }
    if (textField) {
        if (formatter) {
            // An infinite limit becomes no limit at all for the formatter.
            formatter->setMinimum(std::isinf(teMin) ? std::nullopt : std::optional<double>(teMin));
            formatter->setMaximum(std::isinf(teMax) ? std::nullopt : std::optional<double>(teMax));
        }
        new ValueBinding(textField, model, keyPath, tfOptions, formatter);
    }
    if (stepper) {
        stepper->setSingleStep(increment);
        stepper->setRange(teMin, teMax);
        stepper->setWrapping(valueWraps);
        new ValueBinding(stepper, model, keyPath, stOptions);
    }
}

// Keeps a choice (a pop-up's chosen item, or the checked item of a group) and a model key path
// equal. The model side is a value binding on a holder's "value"; each change of it reaches
// the holder as a property-change event, which shows the choice.
class ChoiceBinding : public QObject {
public:
    using Show = std::function<void(const QVariant& chosen)>;

    ChoiceBinding(QObject* owner, QObject* model, const QString& keyPath, const BindingOptions& options, Show show)
        : QObject(owner)
        , holder_(new QObject(this))
        , show_(std::move(show))
    {
        // The filter must be in place before the binding is made: the binding's constructor writes
        // the holder's "value", and that event shows the first choice.
        holder_->installEventFilter(this);
        binding_ = new ValueBinding(holder_, model, keyPath, options);
    }

    // The user chose `chosen`.
    void choose(const QVariant& chosen)
    {
        holder_->setProperty("value", chosen);
        // The holder is a plain QObject, so the binding uses the dynamic "value", which has no
        // notify signal; it has to be told of the change by hand.
        binding_->controlChanged();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == holder_ && event->type() == QEvent::DynamicPropertyChange)
            show_(holder_->property("value"));
        return QObject::eventFilter(watched, event);
    }

private:
    QObject* holder_;
    ValueBinding* binding_ = nullptr;
    Show show_;
};

void bindTo(QObject* model, const QString& keyPath, QWidget* label, const QString& title, QComboBox* control,
            const QVariantList& content, const BindingOptions& options, const QString& objectsKey,
            const QString& valuesKey)
{
    setLable(title, label);
    if (!control)
        return;
    control->clear();
    for (const QVariant& entry : content) {
        const QVariantMap map = entry.toMap();
        control->addItem(map.value(valuesKey).toString(), map.value(objectsKey));
    }
    QPointer<QComboBox> pop(control);
    // A value that no item carries gives index -1, which leaves the pop-up without a chosen item.
    auto* choice = new ChoiceBinding(control, model, keyPath, options, [pop](const QVariant& chosen) {
        if (pop)
            pop->setCurrentIndex(pop->findData(chosen));
    });
    // activated comes from the user's choice and not from setCurrentIndex, so showing a model
    // value does not write it back.
    QObject::connect(control, &QComboBox::activated, choice,
                     [choice, pop](int index) { choice->choose(pop->itemData(index)); });
}

void bindTo(QObject* model, const QString& keyPath, QWidget* label, const QString& title, QComboBox* control,
            const QVariantList& content, const BindingOptions& options)
{
    bindTo(model, keyPath, label, title, control, content, options, QStringLiteral("id"), QStringLiteral("lname"));
}

} // namespace GUIBinder

QAction* RadioMenuItem(const QString& title, QObject* model, const QString& keyPath, const QVariantList& content)
{
    auto* item = new QAction(title);
    auto* menu = new QMenu;
    item->setMenu(menu);
    // setMenu does not take ownership, so the menu's end is tied to the item's here; the group and
    // the choice binding are the menu's children and go with it. The item itself has no parent, so
    // the caller must see to its deletion.
    QObject::connect(item, &QObject::destroyed, menu, &QObject::deleteLater);
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const QVariant& entry : content) {
        const QVariantMap map = entry.toMap();
        QAction* choiceItem = menu->addAction(map.value(QStringLiteral("lname")).toString());
        choiceItem->setCheckable(true);
        choiceItem->setData(map.value(QStringLiteral("id")));
        group->addAction(choiceItem);
    }
    QPointer<QMenu> shown(menu);
    BindingOptions options = makeOpt(placeholdersMinusOne, true, 0);
    options.valueTransformer = nullptr; // the model holds plain ids
    auto* choice = new GUIBinder::ChoiceBinding(menu, model, keyPath, options, [shown](const QVariant& chosen) {
        if (!shown)
            return;
        for (QAction* candidate : shown->actions())
            candidate->setChecked(candidate->data() == chosen);
    });
    // setChecked does not emit triggered, so the marks set above do not write back to the model.
    QObject::connect(group, &QActionGroup::triggered, choice, [choice](QAction* chosen) { choice->choose(chosen->data()); });
    return item;
}

QAction* MenuItem(const QString& title, QObject* model, const QString& keyPath, const QKeySequence& keyEquivalent,
                  bool showState, const BindingOptions& options)
{
    auto* item = new QAction(title);
    item->setShortcut(keyEquivalent);
    // Without a shown state the value is kept, but no check mark appears.
    item->setCheckable(showState);
    // setCheckable must come before this: the binding's constructor decides by isCheckable whether
    // it follows the check mark.
    new ValueBinding(item, model, keyPath, options);
    return item;
}

QAction* MenuItem(const QString& yesTitle, const QString& noTitle, QObject* model, const QString& keyPath,
                  const QKeySequence& keyEquivalent)
{
    QAction* item = MenuItem(QString(), model, keyPath, keyEquivalent, false, BindingOptions());
    // The title follows the same value through the two titles; the yes title stands for none.
    BindingOptions titles;
    titles.valueTransformer = BoolTitleTransformer::trasformerWithYesState(yesTitle, noTitle);
    titles.placeholder = yesTitle;
    // A second binding on the same item: the first keeps the plain value in the dynamic "value",
    // while this one names "text" and so writes the title.
    new ValueBinding(item, model, keyPath, titles, nullptr, "text");
    return item;
}
