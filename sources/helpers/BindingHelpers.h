#pragma once

#include "ValueTransformers.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <memory>

class QAction;
class QTabWidget;
class QWidget;

// Helpers for settings panels: uniform labels, selection summaries of several selected
// objects, binding options, menu items, key paths, value checks and frame moves.

// --- labels
enum typeOfLabel { labelHeader = 0, labelColon = 1, labelEllipsis = 2 };

// The text with the suffix of its kind: a header gets a blank and a rule of 49 box-drawing
// lines, a colon label ":", an ellipsis label "…"; any other kind nothing.
QString lableFor(const QString& text, int type);
// Sets a label's text on a control (a button's or group's title, a label's or field's text)
// and styles it: a label that wraps keeps wrapping; a header is clipped and bold, others are
// shortened in the middle (the "lineBreakMode" property: 0 wrap, 2 clip, 5 middle).
void setLable(const QString& text, QWidget* control);

// --- selection summaries
// Told around every write to the selected objects (for example to group an undo step).
class ISubcomponents {
public:
    virtual ~ISubcomponents();
    virtual void willSetForSubcomponents() = 0;
    virtual void didSetForSubcomponents() = 0;
};

// The selected objects of a list, read and written through key paths. "selectedObjects.K"
// reads the summary {"value": the last selected object's non-null K, "multipleValue": whether
// another selected object's K differs}, or the no-selection marker when none holds one;
// writing it sets K on every selected object, between the stored components' notices.
class IArrayController {
public:
    void setSelectedObjects(const QList<QObject*>& objects);
    QList<QObject*> selectedObjects() const;
    // Stored as given; the same list again changes nothing.
    void setSuperComps(const QList<ISubcomponents*>& components);

    QVariant valueForKeyPath(const QString& keyPath) const;
    void setValueForKeyPath(const QVariant& value, const QString& keyPath);

private:
    static QString selectedKey(const QString& keyPath);
    QList<QPointer<QObject>> selected_;
    QList<ISubcomponents*> superComps_;
};

// --- binding options
enum placeholdersType { placeholdersEmptyString = 1, placeholdersWhite = 2, placeholdersMinusOne = 3 };

struct BindingOptions {
    bool validatesImmediately = true;
    std::shared_ptr<const ValueTransformer> valueTransformer;
    // Shown for multiple values, no selection, not applicable and null; invalid: none.
    QVariant placeholder;
};
BindingOptions makeOpt(int placeholders, bool alwaysMultiMarker, int transformType);

// --- menu items (each new, owned by the caller)
QAction* MenuItem2(const QString& title, const QVariant& representedObject);
// An item that invokes `action` (a method name) of `target`; without `showState` it shows
// no check mark. A target without that method is logged; the item is made all the same.
QAction* MenuItem(const QString& title, const char* action, QObject* target, const QKeySequence& keyEquivalent,
                  bool showState, int tag);

// --- key paths
QString selCompKey(const QString& key = QString());
QString selComp2Key(const QString& key = QString());
QString mainWCKey(const QString& key);
QString mainWCKey();
// None for the markers, the value otherwise.
QVariant nilInsteadOfMarker(const QVariant& value);
// The format ("%@" or "%1") filled with the program's name.
QString formatWithAppName(const QString& format, const QString& appName = QString());

// --- value checks: true when the value may be stored, possibly replaced by the stored form
// An angle in degrees becomes the same angle in radians within [0, 2π).
bool validateAngle(QVariant* value, QString* error);
// A number is brought into [min, max].
bool validateMinMax(QVariant* value, QString* error, double min, double max);

// --- tab views
void setSelectedTabIndex(QTabWidget* tabs, int index);
int selectedTabIndex(const QTabWidget* tabs);

// --- frame moves, in coordinates with y upwards
// Corner `corner` (0 top left, 1 bottom left, 2 bottom right, 3 top right) moves by (dx, dy)
// while the opposite corner stays; any other corner spans (0, 0) to (dx, dy).
QRectF moveFrameCorner(const QRectF& frame, int corner, double dx, double dy);
// The frame moved, keeping its size, so that its corner `own` lies on corner `other` of
// `target` (0 bottom left, 1 top left, 2 top right, 3 bottom right; any other: (0, 0)).
QRectF moveFrameByCorner(const QRectF& frame, int own, const QRectF& target, int other);
// The same for widgets in one parent (Qt's y-down geometry is turned around the parent).
void moveFrameByDx(QWidget* view, double dx, double dy);
void moveFrameCorner(QWidget* view, int corner, double dx, double dy);
void moveFrameByCorner(QWidget* view, int own, const QWidget* target, int other);
