/*
 * Supports binding widgets to the properties of selected objects, with small aids for labels, menu
 * items, value checks and moving frames. IArrayController answers a key path with one value for
 * the whole selection, and writes a value back to the selected objects between two notices to the
 * registered components. The frame functions calculate with y upwards and convert from and to Qt's
 * downward widget coordinates around that.
 */
#include "BindingHelpers.h"

#include "Geometry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QTabWidget>
#include <QWidget>
#include <QtDebug>

#include <cmath>
#include <numbers>

namespace {

const QChar boxLine(0x2500);

// setLable treats text ending in the line character as a header, so both have to use the same
// character.
QString headerSuffix()
{
    // Made once and shared by every header label.
    static const QString suffix = QLatin1Char(' ') + QString(49, boxLine);
    return suffix;
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString fill(const QString& format, const QString& text)
{
    QString filled = format;
    // %@ wins over %1, and just the first occurrence is replaced. Both marks are two characters
    // long, hence the 2 below; text without a mark comes back unchanged.
    const qsizetype at = filled.indexOf(QLatin1String("%@")) >= 0 ? filled.indexOf(QLatin1String("%@"))
                                                                   : filled.indexOf(QLatin1String("%1"));
    if (at >= 0)
        filled.replace(at, 2, text);
    return filled;
}

QPointF cornerOf(const QRectF& r, int corner)
{
    // Runs top left, bottom left, bottom right, top right, so corner (n + 2) % 4 is the opposite
    // one, which moveFrameCorner relies on.
    switch (corner) {
    case 0:
        return {r.left(), r.top() + r.height()}; // y up: the top is the larger y
    case 1:
        return r.topLeft();
    case 2:
        return {r.left() + r.width(), r.top()};
    case 3:
        return {r.left() + r.width(), r.top() + r.height()};
    default:
        return {};
    }
}

QPointF placementCornerOf(const QRectF& r, int corner)
{
    // Runs bottom left, top left, top right, bottom right. These numbers are not interchangeable
    // with those of cornerOf, where 0 is the top left.
    switch (corner) {
    case 0:
        return r.topLeft(); // the origin
    case 1:
        return {r.left(), r.top() + r.height()};
    case 2:
        return {r.left() + r.width(), r.top() + r.height()};
    case 3:
        return {r.left() + r.width(), r.top()};
    default:
        return {};
    }
}

QRectF spanned(QPointF a, QPointF b)
{
    return QRectF(a, b).normalized();
}

// A widget's frame with y upwards inside its parent, and back.
QRectF upwardFrame(const QWidget* view)
{
    const QRect g = view->geometry();
    const int parentHeight = view->parentWidget() ? view->parentWidget()->height() : 0;
    // In a parent 200 high, a widget at y 30 and 20 high has its lower edge at 200 − 30 − 20 =
    // 150. Without a parent the height counts as 0 here and in setUpwardFrame, so the two still
    // undo each other.
    return QRectF(g.x(), parentHeight - g.y() - g.height(), g.width(), g.height());
}

void setUpwardFrame(QWidget* view, const QRectF& frame)
{
    const int parentHeight = view->parentWidget() ? view->parentWidget()->height() : 0;
    view->setGeometry(QRectF(frame.x(), parentHeight - frame.y() - frame.height(), frame.width(), frame.height())
                          .toRect());
}

} // namespace

// --- labels

QString lableFor(const QString& text, int type)
{
    switch (type) {
    case labelHeader:
        return text + headerSuffix();
    case labelColon:
        return text + QLatin1Char(':');
    case labelEllipsis:
        return text + QChar(0x2026);
    default:
        return text;
    }
}

void setLable(const QString& text, QWidget* control)
{
    if (!control)
        return;
    if (!text.isEmpty()) {
        const bool header = text.endsWith(boxLine);
        auto* label = qobject_cast<QLabel*>(control);
        control->setProperty("lineBreakMode", label && label->wordWrap() ? 0 : header ? 2 : 5);
        if (header) {
            QFont bold = QApplication::font(control);
            bold.setBold(true);
            control->setFont(bold);
        }
    }
    if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* field = qobject_cast<QLineEdit*>(control))
        field->setText(text);
}

// --- selection summaries

ISubcomponents::~ISubcomponents() = default;

void IArrayController::setSelectedObjects(const QList<QObject*>& objects)
{
    // The list holds QPointers: the controller does not own the objects, and one deleted later
    // reads as null, which selectedObjects drops.
    selected_.clear();
    for (QObject* object : objects)
        selected_.append(object);
}

QList<QObject*> IArrayController::selectedObjects() const
{
    QList<QObject*> alive;
    for (const QPointer<QObject>& object : selected_)
        if (object)
            alive.append(object.data());
    return alive;
}

void IArrayController::setSuperComps(const QList<ISubcomponents*>& components)
{
    if (components == superComps_)
        return;
    // These are plain pointers that setValueForKeyPath calls, so a component has to stay alive
    // while it is in the list.
    superComps_ = components;
}

QString IArrayController::selectedKey(const QString& keyPath)
{
    const QStringList parts = keyPath.split(QLatin1Char('.'));
    // "selectedObjects.width" gives "width" and further parts are ignored. Another first part or a
    // missing second gives an empty string, which the callers take as a path they do not handle.
    return parts.size() >= 2 && parts[0] == QLatin1String("selectedObjects") ? parts[1] : QString();
}

QVariant IArrayController::valueForKeyPath(const QString& keyPath) const
{
    const QString key = selectedKey(keyPath);
    if (key.isEmpty())
        return QVariant(); // no key path of its own besides the selection's
    const QByteArray name = key.toUtf8();
    const QList<QObject*> objects = selectedObjects();
    QVariant first;
    // Runs from the last object to the first, so the value reported is that of the last object
    // that has one: 3, 5, 5 reports 5 with multipleValue true. Objects without a value are passed
    // over and do not count as a difference.
    for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
        const QVariant value = (*it)->property(name.constData());
        if (!value.isValid() || value.isNull())
            continue;
        if (!first.isValid()) {
            first = value;
        } else if (value != first) {
            return QVariantMap{{QStringLiteral("value"), first}, {QStringLiteral("multipleValue"), true}};
        }
    }
    // Reached with an empty selection, but also when no selected object has a value for the key.
    if (!first.isValid())
        return BindingMarkers::noSelection();
    return QVariantMap{{QStringLiteral("value"), first}, {QStringLiteral("multipleValue"), false}};
}

void IArrayController::setValueForKeyPath(const QVariant& value, const QString& keyPath)
{
    const QString key = selectedKey(keyPath);
    if (key.isEmpty())
        return;
    // The components are told before the first property is written and again after the last, so
    // one pair of notices covers the whole selection.
    for (ISubcomponents* component : std::as_const(superComps_))
        component->willSetForSubcomponents();
    const QByteArray name = key.toUtf8();
    for (QObject* object : selectedObjects())
        object->setProperty(name.constData(), value);
    for (ISubcomponents* component : std::as_const(superComps_))
        component->didSetForSubcomponents();
}

// --- binding options

BindingOptions makeOpt(int placeholders, bool alwaysMultiMarker, int transformType)
{
    BindingOptions options;
    options.valueTransformer = std::make_shared<IValueTransformer>(alwaysMultiMarker, transformType);
    switch (placeholders) {
    case placeholdersEmptyString:
        options.placeholder = QString(QLatin1String(""));
        break;
    case placeholdersWhite:
        options.placeholder = QColor(Qt::white);
        break;
    case placeholdersMinusOne:
        options.placeholder = -1;
        break;
    default:
        break;
    }
    return options;
}

// --- menu items

QAction* MenuItem2(const QString& title, const QVariant& representedObject)
{
    // Made without a parent, so the caller has to take ownership; the same goes for MenuItem.
    auto* item = new QAction(title);
    item->setData(representedObject);
    return item;
}

QAction* MenuItem(const QString& title, const char* action, QObject* target, const QKeySequence& keyEquivalent,
                  bool showState, int tag)
{
    auto* item = new QAction(title);
    item->setShortcut(keyEquivalent);
    item->setCheckable(showState);
    item->setProperty("tag", tag);
    const QByteArray name(action ? action : "");
    bool answers = false;
    if (target) {
        const QMetaObject* meta = target->metaObject();
        // Looks among the methods known to the meta-object system, by bare name and without
        // parameters, since the later call passes none.
        for (int i = 0; i < meta->methodCount() && !answers; ++i)
            answers = meta->method(i).name() == name && meta->method(i).parameterCount() == 0;
    }
    // A null target or an unknown method still yields an item, titled and tagged but connected to
    // nothing.
    if (!answers) {
        qWarning("MenuItem: target %s not respond to selector: %s", target ? target->metaObject()->className() : "(null)",
                 name.constData());
        return item;
    }
    // The lambda keeps a guarded pointer and its own copy of the name, so neither the target nor
    // the action string has to outlive the item.
    QPointer<QObject> receiver(target);
    QObject::connect(item, &QAction::triggered, item, [receiver, name] {
        if (receiver)
            QMetaObject::invokeMethod(receiver, name.constData());
    });
    return item;
}

// --- key paths

QString selCompKey(const QString& key)
{
    const QString path = QStringLiteral("delegate.mainWCController.selection.selectedComponentsController.selectedObjects");
    return key.isEmpty() ? path : path + QLatin1Char('.') + key;
}

QString selComp2Key(const QString& key)
{
    const QString path = QStringLiteral("delegate.mainWCController.selection.selectedComponents2Controller.selectedObjects");
    return key.isEmpty() ? path : path + QLatin1Char('.') + key;
}

QString mainWCKey(const QString& key)
{
    return QStringLiteral("delegate.mainWCController.selection.") + key;
}

QString mainWCKey()
{
    return QStringLiteral("delegate.mainWCController.content");
}

QVariant nilInsteadOfMarker(const QVariant& value)
{
    return BindingMarkers::isMarker(value) ? QVariant() : value;
}

QString formatWithAppName(const QString& format, const QString& appName)
{
    return fill(format, appName.isEmpty() ? QCoreApplication::applicationName() : appName);
}

// --- value checks

bool validateAngle(QVariant* value, QString* error)
{
    if (!value || !value->isValid())
        return true;
    // Takes degrees and leaves radians: 90 becomes π/2 before normalising. Running it again on its
    // own result would convert twice.
    if (!isNumber(*value)) {
        if (error)
            *error = QCoreApplication::translate("BindingHelpers", "An angle must be a number.");
        return false;
    }
    *value = KQNormalizeMathAngle(value->toDouble() / 180 * std::numbers::pi);
    return true;
}

bool validateMinMax(QVariant* value, QString* error, double min, double max)
{
    if (!value || !value->isValid())
        return true;
    if (!isNumber(*value)) {
        if (error)
            *error = QCoreApplication::translate("BindingHelpers", "The value must be a number.");
        return false;
    }
    // A value inside the range keeps its type; one outside becomes the limit as a double, so
    // integer 12 against a maximum of 10 turns into 10.0.
    const double number = value->toDouble();
    if (number < min)
        *value = min;
    else if (number > max)
        *value = max;
    return true;
}

// --- tab views

void setSelectedTabIndex(QTabWidget* tabs, int index)
{
    // An index out of range, such as the −1 that selectedTabIndex gives for a null widget, leaves
    // the current tab as it is.
    if (tabs && index >= 0 && index < tabs->count())
        tabs->setCurrentIndex(index);
}

int selectedTabIndex(const QTabWidget* tabs)
{
    return tabs ? tabs->currentIndex() : -1;
}

// --- frame moves

QRectF moveFrameCorner(const QRectF& frame, int corner, double dx, double dy)
{
    if (corner < 0 || corner > 3)
        return spanned(QPointF(0, 0), QPointF(dx, dy));
    // The opposite corner stays put: moving corner 3 of (0, 0, 10, 10) by (5, 5) spans (15, 15)
    // and corner 1 at (0, 0), giving 15 × 15.
    const QPointF moved = cornerOf(frame, corner) + QPointF(dx, dy);
    return spanned(moved, cornerOf(frame, (corner + 2) % 4));
}

QRectF moveFrameByCorner(const QRectF& frame, int own, const QRectF& target, int other)
{
    // Shifts without resizing until the two corners meet: corner 0 of (0, 0, 10, 10) onto corner 1
    // of (50, 50, 20, 20) is an offset of (50, 70).
    const QPointF offset = placementCornerOf(target, other) - placementCornerOf(frame, own);
    return frame.translated(offset);
}

void moveFrameByDx(QWidget* view, double dx, double dy)
{
    if (view)
        setUpwardFrame(view, upwardFrame(view).translated(dx, dy));
}

void moveFrameCorner(QWidget* view, int corner, double dx, double dy)
{
    if (view)
        setUpwardFrame(view, moveFrameCorner(upwardFrame(view), corner, dx, dy));
}

void moveFrameByCorner(QWidget* view, int own, const QWidget* target, int other)
{
    // Each frame is measured in its own parent, so the corners meet on screen when both widgets
    // share one.
    if (view && target)
        setUpwardFrame(view, moveFrameByCorner(upwardFrame(view), own, upwardFrame(target), other));
}
