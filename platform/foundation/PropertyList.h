#pragma once

// XML property lists (the program's resource lists such as "Borders" and "LMDefaultParameters")
// read into and written from QVariant: dict <-> QVariantMap, array <-> QVariantList,
// string <-> QString, integer <-> qint64, real <-> double, true/false <-> bool,
// data <-> QByteArray, date <-> QDateTime (UTC, whole microseconds).
// A damaged, truncated or oversized list is an error with a message, never a crash.

#include <QString>
#include <QVariant>

namespace PropertyList {

// Lists larger than this are refused unread.
inline constexpr qint64 maximumSize = 64 * 1024 * 1024;

// The value of the list, or an invalid QVariant with `error` set.
QVariant fromXml(const QByteArray& xml, QString* error = nullptr);
QVariant readFile(const QString& path, QString* error = nullptr);

// The XML text of `value`, or an empty array with `error` set when the value holds something
// a property list cannot (an invalid value, a colour, a picture, ...).
QByteArray toXml(const QVariant& value, QString* error = nullptr);
// Writes the list atomically: a failed write leaves the old file as it was.
bool writeFile(const QVariant& value, const QString& path, QString* error = nullptr);

} // namespace PropertyList
