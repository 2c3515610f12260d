#include "NumberField.h"

#include "LocaleNumbers.h"

NumberField::NumberField(QWidget* parent)
    : QLineEdit(parent)
{
}

double NumberField::localeDoubleValue() const
{
    return Lumitrope::localeDoubleValue(text());
}

float NumberField::localeFloatValue() const
{
    return Lumitrope::localeFloatValue(text());
}

qint64 NumberField::localeIntegerValue() const
{
    return Lumitrope::localeIntegerValue(text());
}

// Written with ASCII digits and sign, which the reading understands in every locale;
// only the decimal separator follows the locale.
void NumberField::setDoubleValue(double value, int significantDigits)
{
    QString text = QString::number(value, 'g', significantDigits);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    setText(text);
}

void NumberField::setIntegerValue(qint64 value)
{
    setText(QString::number(value));
}
