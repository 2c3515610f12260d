#pragma once

#include <QLineEdit>

// The text field for every number the user types: it reads its text in the current
// locale (grouping separators ignored, the locale's decimal separator accepted) and
// writes numbers in the same form, so that what it shows reads back unchanged.
class NumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberField(QWidget* parent = nullptr);

    // The numeric reading of the field; every numeric field of the program reads through it.
    double doubleValue() const { return localeDoubleValue(); }

    double localeDoubleValue() const;
    float localeFloatValue() const;
    qint64 localeIntegerValue() const;

    // Shows the value in the current locale, without grouping separators, with up to
    // `significantDigits` significant digits and no trailing zeros.
    void setDoubleValue(double value, int significantDigits = 12);
    void setIntegerValue(qint64 value);
};
