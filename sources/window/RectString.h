#pragma once

#include <QRectF>
#include <QString>

// Rectangles as text in the form the saved list states use: "{{x, y}, {w, h}}".
namespace RectString {

QString rectToString(const QRectF& rect);
// The first four numbers of the text as x, y, width and height; the empty rectangle
// (0, 0, 0, 0) when the text holds fewer.
QRectF rectFromString(const QString& text);

} // namespace RectString
