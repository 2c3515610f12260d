#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// Numbers shown and read through a three-part pattern "positive;zero;negative" such as
// "#0.##;0;-#0.##": the positive part gives the least number of integer digits (the '0's
// before the point) and the least and most fraction digits ('0' and '#' after it), the zero
// part the text for every value that rounds to zero, the negative part its prefix. Without
// a zero or negative part, zero is written by the positive part and negatives get "-".
// Digits follow the locale's decimal separator and use no grouping.
class PatternNumberFormatter {
public:
    explicit PatternNumberFormatter(
        const QString& pattern = QStringLiteral("#0.##;0;-#0.##"), const QLocale& locale = QLocale());

    QString pattern() const { return pattern_; }
    int minimumIntegerDigits() const { return minInteger_; }
    int minimumFractionDigits() const { return minFraction_; }
    int maximumFractionDigits() const { return maxFraction_; }

    // A value that is not finite is written as the zero text.
    QString stringFromNumber(double value) const;
    // The whole text (blanks around it allowed) must be one finite number, written with the
    // locale's decimal separator or a point and no grouping; nothing otherwise.
    std::optional<double> numberFromString(const QString& text) const;

private:
    QString pattern_;
    QLocale locale_;
    int minInteger_ = 1, minFraction_ = 0, maxFraction_ = 0;
    QString zeroText_, negativePrefix_ = QStringLiteral("-");
};
