/*
 * Reads a vector as a point, and replaces a single component by building a new vector from an
 * edited copy of its values.
 */
#include "VectorAdditions.h"

#include <vector>

namespace LMAdditional {

QPointF pointValue(const CIVector& vector)
{
    return QPointF(vector.X(), vector.Y());
}

void setValue(CIVector& vector, double value, int index)
{
    if (index < 0 || index >= vector.count())
        return;
    std::vector<double> values = vector.values();
    values[std::size_t(index)] = value;
    vector = CIVector(std::move(values));
}

} // namespace LMAdditional
