#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

// The markers a bound control gets in place of a value: the selected objects disagree, nothing
// is selected, or the key does not apply to them.
enum class SelectionMarker { MultipleValues, NoSelection, NotApplicable };
Q_DECLARE_METATYPE(SelectionMarker)

namespace BindingMarkers {
QVariant multipleValues();
QVariant noSelection();
QVariant notApplicable();
bool isMarker(const QVariant& value);
} // namespace BindingMarkers

// Turns a model value into what a control shows and, where allowed, back.
class ValueTransformer {
public:
    virtual ~ValueTransformer();
    virtual QVariant transformedValue(const QVariant& value) const = 0;
    virtual bool allowsReverseTransformation() const { return false; }
    virtual QVariant reverseTransformedValue(const QVariant& value) const { return value; }
    // The kind of value the transformation gives (QMetaType::UnknownType: any).
    virtual QMetaType::Type transformedValueClass() const { return QMetaType::UnknownType; }
};

// A yes/no value as one of two titles; anything that is not a yes/no value gives none.
class BoolTitleTransformer : public ValueTransformer {
public:
    BoolTitleTransformer(const QString& yesState, const QString& noState);
    static std::shared_ptr<BoolTitleTransformer> trasformerWithYesState(const QString& yesState, const QString& noState);
    QVariant transformedValue(const QVariant& value) const override;
    QMetaType::Type transformedValueClass() const override { return QMetaType::QString; }

private:
    QString yesState_, noState_;
};

// Yes exactly when the value equals the stored object.
class IsEqualTransformer : public ValueTransformer {
public:
    explicit IsEqualTransformer(const QVariant& object);
    static std::shared_ptr<IsEqualTransformer> transformerWithObject(const QVariant& object);
    QVariant transformedValue(const QVariant& value) const override;
    QMetaType::Type transformedValueClass() const override { return QMetaType::Bool; }

private:
    QVariant object_;
};

// The format ("%@" or "%1" standing for the value) filled with the value.
class InStringTransformer : public ValueTransformer {
public:
    explicit InStringTransformer(const QString& format);
    static std::shared_ptr<InStringTransformer> transformerWithFormat(const QString& format);
    QVariant transformedValue(const QVariant& value) const override;
    QMetaType::Type transformedValueClass() const override { return QMetaType::QString; }

private:
    QString format_;
};

// The value itself when the array holds it, else the other object.
class InArrayTransformer : public ValueTransformer {
public:
    InArrayTransformer(const QVariantList& array, const QVariant& otherObject);
    static std::shared_ptr<InArrayTransformer> transformerWithArray(const QVariantList& array, const QVariant& otherObject);
    QVariant transformedValue(const QVariant& value) const override;

private:
    QVariantList array_;
    QVariant otherObject_;
};

// Reads a selection summary {"value", "multipleValue"} (IArrayController) and shows its value
// through a built-in transform or another transformer:
//   1 radians as degrees; 2 a power of two as its step, round(log2(4 v)); 3 yes when the values
//   differ or the value is yes; 4 yes when they differ or it is no; 5 a mathematical angle in
//   radians as degrees measured from the top. Any other number leaves the value as it is.
// With `alwaysMultiMarker`, disagreeing values show the multiple-values marker.
class IValueTransformer : public ValueTransformer {
public:
    enum Transform { RadiansToDegrees = 1, PowerOfTwoStep = 2, YesOrSeveral = 3, NoOrSeveral = 4, AngleFromTop = 5 };

    IValueTransformer(bool alwaysMultiMarker, int transformType);
    IValueTransformer(bool alwaysMultiMarker, std::shared_ptr<const ValueTransformer> transformer);
    QVariant transformedValue(const QVariant& value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant& value) const override;
    QMetaType::Type transformedValueClass() const override { return QMetaType::Double; }

private:
    bool alwaysMultiMarker_;
    int transformType_ = 0; // used when there is no transformer
    std::shared_ptr<const ValueTransformer> transformer_;
};
