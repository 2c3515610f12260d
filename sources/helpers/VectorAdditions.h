#pragma once

#include "imaging/CIVector.h"

#include <QPointF>

namespace LMAdditional {

// The point of the vector's first two components.
QPointF pointValue(const CIVector& vector);

// Replaces one component of the vector held in `vector` (vectors are values: copies made
// before stay as they were); an index outside the vector changes nothing.
void setValue(CIVector& vector, double value, int index);

} // namespace LMAdditional
