/*
 * Turns locale-formatted text into numbers in two stages: the text is first normalised, then read
 * by a small scanner. The floating path cuts out a numeric prefix and hands just that to the C
 * locale's parser, while the integer path accumulates the digits itself so that it can saturate.
 * The float reading goes through the double one. Failure is not reported: unreadable text and a
 * typed 0 look the same to the caller.
 */
#include "LocaleNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

QString removeGropingSeparatorsFrom(const QString& text, const QLocale& locale)
{
    QString result = text;
    const QString group = locale.groupSeparator();
    // Grouping must go before the decimal separator is rewritten. With "." for grouping and ","
    // for decimals, "1.234,5" becomes "1234,5" and then "1234.5"; in the other order both periods
    // would be removed.
    if (!group.isEmpty())
        result.remove(group);
    const QString decimal = locale.decimalPoint();
    if (!decimal.isEmpty() && decimal != QLatin1String("."))
        result.replace(decimal, QLatin1String("."));
    return result;
}

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Index of the first character after leading white space.
qsizetype skipBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// The longest prefix of text[start...] that forms a number: sign, digits, an optional
// fraction and an optional exponent with at least one digit. Empty when no digit starts it.
QString numberPrefix(const QString& text, qsizetype start)
{
    qsizetype i = start;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && isAsciiDigit(text.at(i)))
        ++i, ++digits;
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && isAsciiDigit(text.at(i)))
            ++i, ++digits;
    }
    if (digits == 0)
        return QString();
    // The exponent is scanned with its own index, so an "e" without digits leaves i where it was:
    // "2em" yields "2".
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < text.size() && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        if (j < text.size() && isAsciiDigit(text.at(j))) {
            while (j < text.size() && isAsciiDigit(text.at(j)))
                ++j;
            i = j;
        }
    }
    return text.mid(start, i - start);
}

} // namespace

double plainDoubleValue(const QString& text)
{
    const QString number = numberPrefix(text, skipBlanks(text));
    if (number.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    // Tested before ok, because an overflowing conversion clears ok as well and would otherwise
    // read as 0.
    if (std::isinf(value))
        return std::copysign(std::numeric_limits<double>::max(), value);
    return ok ? value : 0.0; // an underflow reads as 0
}

qint64 plainIntegerValue(const QString& text)
{
    qsizetype i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    constexpr qint64 maximum = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    bool overflow = false;
    for (; i < text.size() && isAsciiDigit(text.at(i)); ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Checked before multiplying, since signed overflow is undefined. With value
        // 922337203685477580, a digit of 7 still fits and 8 does not.
        if (value > (maximum - digit) / 10)
            overflow = true;
        else
            value = value * 10 + digit;
    }
    // "-9223372036854775808" also comes through here, its magnitude being one above the maximum,
    // and still gives the exact value.
    if (overflow)
        return negative ? std::numeric_limits<qint64>::min() : maximum;
    return negative ? -value : value;
}

namespace Lumitrope {

double localeDoubleValue(const QString& text, const QLocale& locale)
{
    return plainDoubleValue(removeGropingSeparatorsFrom(text, locale));
}

float localeFloatValue(const QString& text, const QLocale& locale)
{
    const double value = localeDoubleValue(text, locale);
    constexpr double largest = std::numeric_limits<float>::max();
    // Clamped first, because converting a double beyond float's range is undefined.
    return static_cast<float>(std::clamp(value, -largest, largest));
}

qint64 localeIntegerValue(const QString& text, const QLocale& locale)
{
    return plainIntegerValue(removeGropingSeparatorsFrom(text, locale));
}

} // namespace Lumitrope
