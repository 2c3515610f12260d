/*
 * Writes a rectangle as text with twelve significant digits a number, and reads one back by
 * picking out the numbers, whatever braces or commas surround them.
 */
#include "RectString.h"

#include <QRegularExpression>

#include <cmath>

namespace RectString {

QString rectToString(const QRectF& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.x(), 0, 'g', 12)
        .arg(rect.y(), 0, 'g', 12)
        .arg(rect.width(), 0, 'g', 12)
        .arg(rect.height(), 0, 'g', 12);
}

QRectF rectFromString(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    double values[4] = { 0, 0, 0, 0 };
    int found = 0;
    for (auto it = number.globalMatch(text); it.hasNext() && found < 4;) {
        bool ok = false;
        const double value = it.next().captured(0).toDouble(&ok);
        // A number too large for a double, such as 1e999, makes the whole result the empty
        // rectangle.
        if (!ok || !std::isfinite(value))
            return {};
        values[found++] = value;
    }
    if (found < 4)
        return {};
    return { values[0], values[1], values[2], values[3] };
}

} // namespace RectString
