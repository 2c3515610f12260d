#pragma once

#include <QLocale>
#include <QString>

// Numbers as the user types them in the current locale: every grouping separator is
// removed and every decimal separator read as ".", then the text is read the plain way,
// which skips leading blanks and stops at the first character that cannot continue a
// number ("12 px" reads as 12; text that starts with no number reads as 0).

// The text with the locale's grouping separator removed and its decimal separator
// replaced by ".". The locale defaults to the current one (QLocale()).
QString removeGropingSeparatorsFrom(const QString& text, const QLocale& locale = QLocale());

// Reading of already normalised text ("-1.5e3 units" gives -1500). An overflow gives the
// largest finite value of that sign, never an infinity; an integer saturates.
double plainDoubleValue(const QString& text);
qint64 plainIntegerValue(const QString& text);

namespace Lumitrope {

double localeDoubleValue(const QString& text, const QLocale& locale = QLocale());
float localeFloatValue(const QString& text, const QLocale& locale = QLocale());
qint64 localeIntegerValue(const QString& text, const QLocale& locale = QLocale());

} // namespace Lumitrope
