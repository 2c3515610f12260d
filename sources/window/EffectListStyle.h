#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

// The look the effect lists share. Sizes are in the platform's points (one pixel each).
namespace EffectListStyle {

// Entry titles: the system font at 12 points.
QFont entryFont();
// Category bands: the bold system font at 11 points in grey 64/255.
QFont separatorFont();
QColor separatorColor();
// A resource picture by name, loaded once; a null pixmap when there is none.
QPixmap picture(const QString& name);
// The band drawn behind category rows.
inline const QString separatorPictureName = QStringLiteral("filtersTableViewSeparatorGradientImage");

} // namespace EffectListStyle
