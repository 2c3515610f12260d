/*
 * The constructor breaks the pattern down once into digit counts, a zero text and a negative
 * prefix, and both conversions work from these. Writing rounds first and then trims, pads and adds
 * the prefix; reading turns the text back into plain C notation before parsing it.
 */
#include "PatternNumberFormatter.h"

#include <cmath>

PatternNumberFormatter::PatternNumberFormatter(const QString& pattern, const QLocale& locale)
    : pattern_(pattern)
    , locale_(locale)
{
    const QStringList parts = pattern.split(QLatin1Char(';'));
    const QString positive = parts.value(0);
    const qsizetype point = positive.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? positive : positive.left(point);
    const QString fraction = point < 0 ? QString() : positive.mid(point + 1);
    // "#0.##" gives at least 1 integer digit and 0 to 2 fraction digits.
    minInteger_ = static_cast<int>(integer.count(QLatin1Char('0')));
    minFraction_ = static_cast<int>(fraction.count(QLatin1Char('0')));
    maxFraction_ = minFraction_ + static_cast<int>(fraction.count(QLatin1Char('#')));
    if (parts.size() > 1)
        zeroText_ = parts.value(1);
    if (parts.size() > 2) {
        const QString negative = parts.value(2);
        qsizetype digits = 0;
        // The prefix is what stands before the first digit sign, so "-#0.##" gives "-".
        while (digits < negative.size() && negative.at(digits) != QLatin1Char('#')
            && negative.at(digits) != QLatin1Char('0'))
            ++digits;
        negativePrefix_ = negative.left(digits);
    }
}

QString PatternNumberFormatter::stringFromNumber(double value) const
{
    if (!std::isfinite(value))
        return zeroText_.isEmpty() ? QStringLiteral("0") : zeroText_;
    // The sign is left out here and comes back as the prefix at the end.
    QString digits = QString::number(std::fabs(value), 'f', maxFraction_);
    // Trailing fraction zeros beyond the least number of fraction digits go.
    if (maxFraction_ > 0) {
        // With "#0.##", 1.5 is first "1.50" and loses one zero. 2 is first "2.00", loses both
        // zeros and then the bare point as well.
        qsizetype end = digits.size();
        const qsizetype point = digits.indexOf(QLatin1Char('.'));
        while (end > point + 1 + minFraction_ && digits.at(end - 1) == QLatin1Char('0'))
            --end;
        if (end == point + 1)
            end = point;
        digits.truncate(end);
    }
    // The rounded digits are tested, not the value: -0.001 rounds to "0.00" and so is written as
    // zero, without a prefix.
    const bool isZero = digits.count(QLatin1Char('0')) + digits.count(QLatin1Char('.')) == digits.size();
    if (isZero && !zeroText_.isEmpty())
        return zeroText_;
    qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = digits.size();
    // The least number of integer digits: "0.5" with no integer digit asked reads ".5".
    if (minInteger_ == 0 && digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    else if (point < minInteger_)
        digits.prepend(QString(minInteger_ - point, QLatin1Char('0')));
    // The separator is changed last because the steps above look for a plain point.
    digits.replace(QLatin1Char('.'), locale_.decimalPoint());
    return value < 0 && !isZero ? negativePrefix_ + digits : digits;
}

std::optional<double> PatternNumberFormatter::numberFromString(const QString& text) const
{
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    plain.replace(locale_.decimalPoint(), QLatin1String("."));
    // A prefix other than "-" has to become a minus sign, or the character test below could reject
    // a negative number this formatter wrote itself.
    if (!negativePrefix_.isEmpty() && negativePrefix_ != QLatin1String("-")
        && plain.startsWith(negativePrefix_))
        plain.replace(0, negativePrefix_.size(), QLatin1String("-"));
    // Only digits, one point, a sign and an exponent: "nan", "inf" and "0x10" are no numbers.
    for (const QChar c : plain)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')
                || c == QLatin1Char('e') || c == QLatin1Char('E')))
            return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    // A number too large for a double, such as "1e999", gives nothing.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
