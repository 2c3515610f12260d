#pragma once

#include "BindingHelpers.h"

#include <QByteArray>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QString>

#include <limits>

class CCNumberFormatter;
class QAbstractSlider;
class QComboBox;
class QAbstractSpinBox;
class QDoubleSpinBox;
class QLineEdit;
class QAction;
class QWidget;

// Keeps a control's value (its user property: a slider's or spin box's value, a check box's
// state, a field's text, an action's check mark) equal to the property at a key path of a
// model object ("selection.zoom": each step but the last names an object property), in both
// directions. The options' transformer stands between the two; a marker or a missing value
// shows the options' placeholder. A field with a formatter shows and reads numbers through it.
class ValueBinding : public QObject {
    Q_OBJECT
public:
    // `controlProperty` names another property of the control to keep (an action's "text").
    ValueBinding(QObject* control, QObject* model, const QString& keyPath, BindingOptions options,
                 const CCNumberFormatter* formatter = nullptr, const char* controlProperty = nullptr);
    ~ValueBinding() override;

    // Shows the model's value in the control again.
    Q_INVOKABLE void modelChanged();
    // Stores the control's value in the model.
    Q_INVOKABLE void controlChanged();

private:
    QObject* ownerOfLastKey() const;
    QMetaProperty controlMetaProperty() const;

    QPointer<QObject> control_;
    QPointer<QObject> model_;
    QStringList path_;
    BindingOptions options_;
    const CCNumberFormatter* formatter_;
    QByteArray controlProperty_;
    bool updating_ = false;
};

// Wires a label, a control and a model key path in one call.
namespace GUIBinder {

// The label's text through setLable, then the control's value bound to the key path.
ValueBinding* bindTo(QObject* model, const QString& keyPath, QWidget* label, const QString& title, QObject* control,
                     const BindingOptions& options);

constexpr double noLimit = std::numeric_limits<double>::infinity();

// A slider, a text field with its formatter and a stepper bound to one key path: a round
// slider (a dial) steps by 45 with the page keys, a straight one shows `numberOfTickMarks`
// marks below; the formatter's and the stepper's range is teMin to teMax (an infinite limit:
// none for the formatter).
void bindTo(QObject* model, const QString& keyPath, QWidget* label, const QString& title, QAbstractSlider* slider,
            double slMin, double slMax, int numberOfTickMarks, const BindingOptions& slOptions, QLineEdit* textField,
            CCNumberFormatter* formatter, double teMin, double teMax, const BindingOptions& tfOptions,
            QDoubleSpinBox* stepper, double increment, bool valueWraps, const BindingOptions& stOptions);

// A pop-up listing `content` (maps whose `valuesKey` entry is the title and whose
// `objectsKey` entry is the item's object), its chosen item bound to the key path: the model
// holds the chosen object. The items are enabled by the program, not by validation.
void bindTo(QObject* model, const QString& keyPath, QWidget* label, const QString& title, QComboBox* control,
            const QVariantList& content, const BindingOptions& options, const QString& objectsKey,
            const QString& valuesKey);
// The same with the keys "id" and "lname".
void bindTo(QObject* model, const QString& keyPath, QWidget* label, const QString& title, QComboBox* control,
            const QVariantList& content, const BindingOptions& options);

} // namespace GUIBinder

// A menu item whose submenu lists `content` ({"id", "lname"} maps) as a choice of one, bound
// to the key path: the model holds the chosen item's "id".
QAction* RadioMenuItem(const QString& title, QObject* model, const QString& keyPath, const QVariantList& content);

// A menu item whose check mark is bound to the key path (its action does nothing else).
QAction* MenuItem(const QString& title, QObject* model, const QString& keyPath, const QKeySequence& keyEquivalent,
                  bool showState, const BindingOptions& options);
// The same, untitled and without a check mark, whose title is the yes or the no title by the
// value (the yes title also standing for no value).
QAction* MenuItem(const QString& yesTitle, const QString& noTitle, QObject* model, const QString& keyPath,
                  const QKeySequence& keyEquivalent);
