/*
 * Converts colours between text, QColor and four double components. Text that cannot be parsed
 * gives the default colour, while components outside 0 to 1 are kept until toQColor limits them.
 */
#include "imaging/CIColor.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

CIColor CIColor::colorWithString(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("\\s+"));
    const QStringList parts = text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 3 && parts.size() != 4)
        return CIColor();
    double c[4] = {0.0, 0.0, 0.0, 1.0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        c[i] = parts[i].toDouble(&ok);
        if (!ok)
            return CIColor();
    }
    return CIColor(c[0], c[1], c[2], c[3]);
}

CIColor CIColor::fromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return CIColor(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

QString CIColor::stringRepresentation() const
{
    // Seventeen significant digits bring back exactly the same double, so colorWithString restores
    // finite components without loss.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(m_red, 0, 'g', 17)
        .arg(m_green, 0, 'g', 17)
        .arg(m_blue, 0, 'g', 17)
        .arg(m_alpha, 0, 'g', 17);
}

QColor CIColor::toQColor() const
{
    auto unit = [](double v) {
        // The finite test comes first because clamp would let NaN through. Infinity therefore
        // becomes 0, not 1, while 1.5 becomes 1.
        return std::isfinite(v) ? float(std::clamp(v, 0.0, 1.0)) : 0.0f;
    };
    return QColor::fromRgbF(unit(m_red), unit(m_green), unit(m_blue), unit(m_alpha));
}

bool CIColor::isFinite() const
{
    return std::isfinite(m_red) && std::isfinite(m_green) && std::isfinite(m_blue)
        && std::isfinite(m_alpha);
}
