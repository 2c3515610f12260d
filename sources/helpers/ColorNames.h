#pragma once

#include <QColor>
#include <QString>

namespace LMAdditional {

// The colour of that name from the first of the colour lists "Basic", "System" and
// "Crayons" that holds it; an invalid QColor when none does. Names are matched exactly,
// as the lists spell them ("Blue", "whiteColor", "Sea Foam").
QColor colorFromString(const QString& name);

} // namespace LMAdditional
