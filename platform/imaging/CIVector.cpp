/*
 * Converts number lists from and to text and tests them for finiteness; vectorWithString can read
 * back what stringRepresentation writes.
 */
#include "imaging/CIVector.h"

#include <QRegularExpression>

#include <cmath>

CIVector CIVector::vectorWithString(const QString& text)
{
    QString body = text.trimmed();
    if (body.startsWith(QLatin1Char('[')) && body.endsWith(QLatin1Char(']')))
        body = body.mid(1, body.size() - 2);
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    std::vector<double> values;
    for (const QString& part : body.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = part.toDouble(&ok);
        // One bad part discards the whole list: "1 x 3" gives the empty vector, not [1 3].
        if (!ok)
            return CIVector();
        values.push_back(v);
    }
    return CIVector(std::move(values));
}

QString CIVector::stringRepresentation() const
{
    QStringList parts;
    // Seventeen significant digits are enough to bring a finite double back exactly.
    for (double v : m_values)
        parts << QString::number(v, 'g', 17);
    return QLatin1Char('[') + parts.join(QLatin1Char(' ')) + QLatin1Char(']');
}

bool CIVector::isFinite() const
{
    for (double v : m_values)
        if (!std::isfinite(v))
            return false;
    return true;
}
