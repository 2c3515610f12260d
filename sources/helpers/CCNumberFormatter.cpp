/*
 * Converts between model values and the text of a settings field. setFormat splits a pattern into
 * prefix, suffix and number of decimals; stringForObjectValue multiplies by the factor and joins
 * these parts, while getObjectValue strips them, checks the limits and divides. The limits are
 * stored already multiplied, so the factor has to be set before them. The subclasses configure the
 * same parts in their constructors, and the angle formatter also wraps what it has read into one
 * turn.
 */
#include "CCNumberFormatter.h"

#include "Geometry.h"
#include "LocaleNumbers.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CCNumberFormatter", text);
}

// Works on the stored type, not on whether the value could be converted: a string "12" is no
// number here and is shown unscaled, while a bool is one.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

CCNumberFormatter::CCNumberFormatter() = default;
CCNumberFormatter::~CCNumberFormatter() = default;

std::unique_ptr<CCNumberFormatter> CCNumberFormatter::formatter()
{
    return std::make_unique<CCNumberFormatter>();
}

std::unique_ptr<CCNumberFormatter> CCNumberFormatter::formatterWithFormat(const QString& format)
{
    auto made = formatter();
    made->setFormat(format);
    return made;
}

void CCNumberFormatter::setFormat(const QString& format)
{
    format_ = format;
    // The first alternative wants a 0 in the whole part, the second also accepts patterns of # and
    // commas alone. "0.0 pt" splits into an empty prefix, one decimal and the suffix " pt".
    static const QRegularExpression pattern(QStringLiteral("[#0,]*0(\\.[0#]*)?|[#0,]+(\\.[0#]*)?"));
    const QRegularExpressionMatch match = pattern.match(format);
    if (!match.hasMatch()) {
        // Without a number pattern the whole format becomes the prefix, and the number follows
        // with up to 15 significant digits.
        prefix_ = format;
        suffix_.clear();
        decimals_ = -1;
        return;
    }
    prefix_ = format.left(match.capturedStart());
    suffix_ = format.mid(match.capturedEnd());
    const QString number = match.captured();
    const int point = number.indexOf(QLatin1Char('.'));
    decimals_ = point < 0 ? 0 : int(number.size()) - point - 1;
}

void CCNumberFormatter::setMinimum(std::optional<double> minimum)
{
    // Scaled with the factor of this moment; a later setFactor does not rescale it.
    minimum_ = minimum ? std::optional<double>(*minimum * factor_) : std::nullopt;
}

void CCNumberFormatter::setMaximum(std::optional<double> maximum)
{
    maximum_ = maximum ? std::optional<double>(*maximum * factor_) : std::nullopt;
}

QString CCNumberFormatter::stringForObjectValue(const QVariant& value) const
{
    if (!isNumber(value))
        return value.toString();
    const double shown = value.toDouble() * factor_;
    const QLocale locale;
    QString number = decimals_ < 0 ? locale.toString(shown, 'g', 15) : locale.toString(shown, 'f', decimals_);
    // The locale may group thousands, which would put separators into a text meant for editing.
    number.remove(locale.groupSeparator());
    return prefix_ + number + suffix_;
}

bool CCNumberFormatter::getObjectValue(QVariant* value, const QString& text, QString* error) const
{
    QString body = text.trimmed();
    if (body.isEmpty())
        return false;
    // Prefix and suffix are optional in the input and compared without their outer blanks, so
    // "25%", "25 %" and "25" all read as 25 under the format "0%".
    if (!prefix_.trimmed().isEmpty() && body.startsWith(prefix_.trimmed()))
        body = body.mid(prefix_.trimmed().size());
    if (!suffix_.trimmed().isEmpty() && body.endsWith(suffix_.trimmed()))
        body.chop(suffix_.trimmed().size());
    body = removeGropingSeparatorsFrom(body.trimmed());
    bool ok = false;
    const double shown = body.toDouble(&ok);
    if (!ok || !std::isfinite(shown)) {
        if (error)
            *error = tr("“%1” is not a number.").arg(text);
        return false;
    }
    // Both sides are shown values: with factor 100 and a maximum of 1, an entry of 120 is compared
    // with 100 and refused.
    if ((minimum_ && shown < *minimum_) || (maximum_ && shown > *maximum_)) {
        if (error)
            *error = tr("“%1” is out of range.").arg(text);
        return false;
    }
    // The stored value is written after all checks have passed, so a refused entry leaves it
    // alone. A factor of 0 skips the division.
    if (value)
        *value = factor_ != 0 ? shown / factor_ : shown;
    return true;
}

CCPercentFormatter::CCPercentFormatter()
{
    setFormat(QStringLiteral("0%"));
    // Has to come before the limits, or the maximum would be kept as 1 instead of 100.
    setFactor(100);
    setMinimum(0.0);
    setMaximum(1.0);
}

CCPointsFormatter::CCPointsFormatter()
{
    setFormat(QStringLiteral("0.0 pt"));
    setMinimum(0.0);
}

CCAngleFormatter::CCAngleFormatter()
{
    setFormat(QStringLiteral("0.0") + QChar(176));
}

bool CCAngleFormatter::getObjectValue(QVariant* value, const QString& text, QString* error) const
{
    QVariant degrees;
    if (!CCNumberFormatter::getObjectValue(&degrees, text, error))
        return false;
    // The wrap works in radians, so the degrees go there and back: -90 becomes 270.
    const double radians = KQNormalizeMathAngle(degrees.toDouble() / 180 * std::numbers::pi);
    double normalised = radians / std::numbers::pi * 180;
    if (normalised >= 360) // a value a hair below a whole turn rounds up to it
        normalised = 0;
    if (value)
        *value = normalised;
    return true;
}
