#pragma once

#include <QString>

// The notifications the picture views post on the default NotificationCenter, with the view
// as the sender.
namespace EditorNotifications {

// After every zoom change (no details).
inline const QString scaleFactorDidChange = QStringLiteral("EditorViewDidChangeScaleFactorNotification");
// On every drag step of the pointer, with the step under `deltaOriginKey`.
inline const QString originDidChange = QStringLiteral("EditorViewDidChangeOriginNotification");
// A QPointF: the step in picture units.
inline const QString deltaOriginKey = QStringLiteral("deltaOrigin");

} // namespace EditorNotifications
